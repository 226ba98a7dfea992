/*
 * Shows the real message dialog as a QMessageBox laid out by setUpAlert, and maps the button
 * clicked back to a MessageButton. messageDialogs, setMessageDialogs and setDefaultMessageDialogs
 * forward to Slot, the SeamSlot built with BoxDialogs.
 */
#include "platform/widgets/MessageDialog.h"

#include "platform/widgets/AlertBox.h"
#include "platform/SeamSlot.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Note, and any value outside the three enumerators, falls through to Information.
QMessageBox::Icon boxIcon(MessageDialogText::Icon icon) {
    switch (icon) {
    case MessageDialogText::Caution: return QMessageBox::Warning;
    case MessageDialogText::Stop: return QMessageBox::Critical;
    case MessageDialogText::Note: break;
    }
    return QMessageBox::Information;
}

class BoxDialogs : public MessageDialogs {
public:
    MessageButton show(const MessageDialogText& t, QWidget* window) override {
        // Both texts start empty because setUpAlert fills them in as plain text.
        QMessageBox box(boxIcon(t.icon), QString(), QString(), QMessageBox::NoButton, window);
        setUpAlert(box, t.message, t.explanation);
        // With no parent the modality is left alone, and exec() makes the box application-modal.
        if (window) box.setWindowModality(Qt::WindowModal);
        QPushButton* action = box.addButton(t.actionCaption, QMessageBox::AcceptRole);
        // An empty caption adds no button, so the pointer stays null and can never match the
        // clicked button.
        QPushButton* alternate =
            t.alternateCaption.isEmpty() ? nullptr : box.addButton(t.alternateCaption, QMessageBox::ActionRole);
        QPushButton* cancel =
            t.cancelCaption.isEmpty() ? nullptr : box.addButton(t.cancelCaption, QMessageBox::RejectRole);
        // The action button answers the Return key.
        box.setDefaultButton(action);
        if (cancel) box.setEscapeButton(cancel);
        box.exec();
        // Escape, closing the window, or the cancel button all fall through to Cancel; the null
        // check keeps a missing alternate from matching.
        if (box.clickedButton() == action) return MessageButton::Action;
        if (alternate && box.clickedButton() == alternate) return MessageButton::Alternate;
        return MessageButton::Cancel;
    }
};

using Slot = SeamSlot<MessageDialogs, BoxDialogs>;

} // namespace

MessageDialogs& messageDialogs() { return Slot::get(); }
void setMessageDialogs(std::unique_ptr<MessageDialogs> dialogs) { Slot::set(std::move(dialogs)); }

void setDefaultMessageDialogs(std::function<std::unique_ptr<MessageDialogs>()> factory) {
    Slot::setDefault(std::move(factory));
}

} // namespace platform
