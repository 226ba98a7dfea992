#include "platform/AlertBox.h"

#include "platform/Seams.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

namespace platform {

void setUpAlert(QMessageBox& box, const QString& heading, const QString& explanation) {
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    box.setText(heading);
    // Cell, file and server text is shown as it is, never as markup.
    box.setInformativeText(plainTextAsHtml(explanation));
    // Left alone, the box is as wide as its short heading and a sentence below it wraps every
    // few words.
    if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        text->setMinimumWidth(kAlertTextWidth);
}

} // namespace platform
