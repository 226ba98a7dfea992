#pragma once
// Action-list item text -> starter, named starters and dialog tasks; filled by the job folders at start.
// The list's content and scope texts live in ActionList, the names both sides use in ActionNames.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class wMain;

namespace ActionList {
struct TaskItem;
}

namespace ActionTable {

struct Entry {
    QString itemText;
    std::function<void(wMain&)> start;    // what a double click does
};

// Later registrations of the same text replace earlier ones.
void add(Entry entry);
// What a job folder registers for an item that a double click starts at once: only its starter.
void addTask(const QString& itemText, std::function<void(wMain&)> start);
// Whole-text match, ignoring letter case; nullptr when the text is unknown.
const Entry* find(const QString& itemText);
void clear();

// Named starters that are not list items (ActionNames::Starter). runStarter returns false when
// nothing is registered under the name.
void addStarter(const QString& name, std::function<void(wMain&)> start);
bool runStarter(const QString& name, wMain& w);
bool hasStarter(const QString& name);

// Tasks started by a dialog's Proceed, by dialog and hand-over number (ActionNames::FindNumber,
// InsertNumber, kColumnsNumber). The input is taken when Proceed is pressed.
enum class Dialog { Find, Insert, Columns };
struct DialogInput {
    QString text;          // find text, insert/remove text, or the typed column list
    QString replacement;   // the find dialog's replace text
    QPointer<QWidget> origin;  // the dialog that started the task: hidden at start, closed at the end
};
void addDialogTask(Dialog dialog, int number, std::function<void(wMain&, const DialogInput&)> start);
// False when nothing is registered for that number.
bool runDialogTask(Dialog dialog, int number, wMain& w, const DialogInput& input);
bool hasDialogTask(Dialog dialog, int number);

// Whether a job is registered behind a list item: its starter, or the task its dialog's Proceed runs.
bool hasJob(const ActionList::TaskItem& item);

} // namespace ActionTable
