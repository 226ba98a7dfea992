#include "platform/widgets/AlertBox.h"

#include "platform/Seams.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

namespace platform {

namespace {

// Text lays out only at word boundaries: a run with no blank wider than the box (a long path, a
// name from a server) would be cut off at the box's edge. Such a run may break after any
// character; the mark that allows it takes no room.
QString breakableAnywhere(const QString& text) {
    constexpr qsizetype kLongRun = 24;
    constexpr QChar kBreak(0x200B);
    QString shown;
    shown.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        const QStringView run = QStringView(text).sliced(runStart, i - runStart);
        if (run.size() <= kLongRun) {
            shown += run;
        } else {
            for (qsizetype k = 0; k < run.size(); ++k) {
                shown += run[k];
                // A pair of surrogates stays whole.
                if (k + 1 < run.size() && !run[k].isHighSurrogate()) shown += kBreak;
            }
        }
        if (i < text.size()) shown += text[i];
        runStart = i + 1;
    }
    return shown;
}

} // namespace

void setUpAlert(QMessageBox& box, const QString& heading, const QString& explanation) {
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    box.setText(heading);
    // Cell, file and server text is shown as it is, never as markup.
    box.setInformativeText(plainTextAsHtml(breakableAnywhere(explanation)));
    // Left alone, the box is as wide as its short heading and a sentence below it wraps every
    // few words.
    if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        text->setMinimumWidth(kAlertTextWidth);
}

} // namespace platform
