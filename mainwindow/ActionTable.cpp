/*
 * Keeps three registries filled by the job folders: list-item text to starter, named starters, and
 * dialog tasks keyed by dialog and hand-over number. hasJob checks an action-list item against
 * whichever registry its Opens value points to.
 */
#include "mainwindow/ActionTable.h"

#include "mainwindow/ActionList.h"

#include <QHash>

namespace ActionTable {

namespace {
using Start = std::function<void(wMain&)>;
using DialogStart = std::function<void(wMain&, const DialogInput&)>;

// Function-local statics are built on first use, so registrations made during other static
// initialisation find the tables ready.
QHash<QString, Entry>& table() {
    static QHash<QString, Entry> t;
    return t;
}

QHash<QString, Start>& starters() {
    static QHash<QString, Start> t;
    return t;
}

QHash<QPair<int, int>, DialogStart>& dialogTasks() {
    static QHash<QPair<int, int>, DialogStart> t;
    return t;
}
} // namespace

void add(Entry entry) {
    // Only item texts are case-folded; starter names and dialog numbers match exactly.
    const QString key = entry.itemText.toCaseFolded();
    table().insert(key, std::move(entry));
}

void addTask(const QString& itemText, Start start) { add({itemText, std::move(start)}); }

const Entry* find(const QString& itemText) {
    // The pointer refers into the hash, so a later add or clear can leave it dangling.
    auto it = table().constFind(itemText.toCaseFolded());
    return it == table().constEnd() ? nullptr : &it.value();
}

void clear() {
    table().clear();
    starters().clear();
    dialogTasks().clear();
}

void addStarter(const QString& name, Start start) { starters().insert(name, std::move(start)); }

bool runStarter(const QString& name, wMain& w) {
    auto it = starters().constFind(name);
    // An empty function counts as nothing registered.
    if (it == starters().constEnd() || !it.value()) return false;
    it.value()(w);
    return true;
}

bool hasStarter(const QString& name) { return starters().contains(name); }

void addDialogTask(Dialog dialog, int number, DialogStart start) {
    dialogTasks().insert({static_cast<int>(dialog), number}, std::move(start));
}

bool runDialogTask(Dialog dialog, int number, wMain& w, const DialogInput& input) {
    auto it = dialogTasks().constFind({static_cast<int>(dialog), number});
    if (it == dialogTasks().constEnd() || !it.value()) return false;
    it.value()(w, input);
    return true;
}

bool hasDialogTask(Dialog dialog, int number) {
    auto it = dialogTasks().constFind({static_cast<int>(dialog), number});
    return it != dialogTasks().constEnd() && it.value();
}

bool hasJob(const ActionList::TaskItem& item) {
    using ActionList::Opens;
    // Both insert dialogs share Dialog::Insert; their numbers differ, so remove and insert tasks
    // do not collide.
    switch (item.opens) {
    case Opens::Starter: {
        const Entry* e = find(QLatin1String(item.text));
        return e && e->start;
    }
    case Opens::FindDialog: return hasDialogTask(Dialog::Find, item.number);
    case Opens::InsertDialog:
    case Opens::InsertDialogForRemove: return hasDialogTask(Dialog::Insert, item.number);
    case Opens::ColumnsDialog: return hasDialogTask(Dialog::Columns, item.number);
    }
    // Reached only for a value outside the listed Opens cases.
    return false;
}

} // namespace ActionTable
