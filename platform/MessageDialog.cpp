/*
 * Hands out one process-wide MessageDialogs: a QMessageBox-based one unless a default factory was
 * set, or one set by setMessageDialogs. The slot is filled on first use; setDefaultMessageDialogs
 * empties it, so the next call builds from the new factory.
 */
#include "platform/MessageDialog.h"

#include "platform/Seams.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon boxIcon(MessageDialogText::Icon icon) {
    switch (icon) {
    case MessageDialogText::Caution: return QMessageBox::Warning;
    case MessageDialogText::Stop: return QMessageBox::Critical;
    case MessageDialogText::Note: break;
    }
    // Note, and any value not listed, shows the information icon.
    return QMessageBox::Information;
}

class BoxDialogs : public MessageDialogs {
public:
    MessageButton show(const MessageDialogText& t, QWidget* window) override {
        QMessageBox box(boxIcon(t.icon), QCoreApplication::applicationName(), t.message, QMessageBox::NoButton,
                        window);
        box.setTextFormat(Qt::PlainText);
        // The explanation is HTML-escaped and wrapped so that its line breaks show, while the
        // message itself stays plain text.
        box.setInformativeText(plainTextAsHtml(t.explanation));
        // Window-modal only when there is a window to attach to.
        if (window) box.setWindowModality(Qt::WindowModal);
        QPushButton* action = box.addButton(t.actionCaption, QMessageBox::AcceptRole);
        QPushButton* alternate =
            t.alternateCaption.isEmpty() ? nullptr : box.addButton(t.alternateCaption, QMessageBox::ActionRole);
        QPushButton* cancel =
            t.cancelCaption.isEmpty() ? nullptr : box.addButton(t.cancelCaption, QMessageBox::RejectRole);
        box.setDefaultButton(action);
        if (cancel) box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == action) return MessageButton::Action;
        if (alternate && box.clickedButton() == alternate) return MessageButton::Alternate;
        // Any other ending, such as the cancel button or closing the box, counts as Cancel.
        return MessageButton::Cancel;
    }
};

std::function<std::unique_ptr<MessageDialogs>()>& defaultFactory() {
    static std::function<std::unique_ptr<MessageDialogs>()> f;
    return f;
}

std::unique_ptr<MessageDialogs>& slot() {
    static std::unique_ptr<MessageDialogs> s;
    // Built on first use after a reset: the factory's dialogs when one is set, else message boxes.
    if (!s) s = defaultFactory() ? defaultFactory()() : std::make_unique<BoxDialogs>();
    return s;
}

} // namespace

MessageDialogs& messageDialogs() { return *slot(); }
// A null argument makes the next call build again from the default.
void setMessageDialogs(std::unique_ptr<MessageDialogs> dialogs) { slot() = std::move(dialogs); }

void setDefaultMessageDialogs(std::function<std::unique_ptr<MessageDialogs>()> factory) {
    defaultFactory() = std::move(factory);
    slot() = nullptr;
}

} // namespace platform
