#pragma once
// The platform's message dialog with up to three buttons (action, cancel, alternate), for the few
// places that need their own icon and captions; the program uses the real one, tests a recorder.
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

struct MessageDialogText {
    enum Icon { Note = 0, Caution = 1, Stop = 2 };
    Icon icon = Note;
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption;     // empty: no cancel button
    QString alternateCaption;  // empty: no alternate button
};

enum class MessageButton { Action, Cancel, Alternate };

class MessageDialogs {
public:
    virtual ~MessageDialogs() = default;
    // Modal within `window`, or on its own when it is nullptr; returns the button pressed (closing
    // the dialog any other way counts as Cancel). All texts are shown as plain text.
    virtual MessageButton show(const MessageDialogText& text, QWidget* window) = 0;
};

MessageDialogs& messageDialogs();
// Passing nullptr restores the default: the real dialog unless a test program set another.
void setMessageDialogs(std::unique_ptr<MessageDialogs> dialogs);
void setDefaultMessageDialogs(std::function<std::unique_ptr<MessageDialogs>()> factory);

} // namespace platform
