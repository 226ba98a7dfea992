#include "mainwindow/ActionTable.h"

#include <QHash>

namespace ActionTable {

namespace {
QHash<QString, Entry>& table() {
    static QHash<QString, Entry> t;
    return t;
}
} // namespace

void add(Entry entry) {
    const QString key = entry.itemText.toCaseFolded();
    table().insert(key, std::move(entry));
}

void addTask(const QString& itemText, std::function<void(wMain&)> start) {
    Entry& e = table()[itemText.toCaseFolded()];
    if (e.itemText.isEmpty()) e.itemText = itemText;
    e.start = std::move(start);
}

const Entry* find(const QString& itemText) {
    auto it = table().constFind(itemText.toCaseFolded());
    return it == table().constEnd() ? nullptr : &it.value();
}

QHash<QString, std::function<void(wMain&)>>& starters() {
    static QHash<QString, std::function<void(wMain&)>> t;
    return t;
}

void clearDialogTasks();

void clear() {
    table().clear();
    starters().clear();
    clearDialogTasks();
}

void addStarter(const QString& name, std::function<void(wMain&)> start) { starters().insert(name, std::move(start)); }

bool runStarter(const QString& name, wMain& w) {
    auto it = starters().constFind(name);
    if (it == starters().constEnd() || !it.value()) return false;
    it.value()(w);
    return true;
}

bool hasStarter(const QString& name) { return starters().contains(name); }

namespace {
using DialogStart = std::function<void(wMain&, const DialogInput&)>;
QHash<QPair<int, int>, DialogStart>& dialogTasks() {
    static QHash<QPair<int, int>, DialogStart> t;
    return t;
}
} // namespace

void addDialogTask(Dialog dialog, int number, DialogStart start) {
    dialogTasks().insert({static_cast<int>(dialog), number}, std::move(start));
}

bool runDialogTask(Dialog dialog, int number, wMain& w, const DialogInput& input) {
    auto it = dialogTasks().constFind({static_cast<int>(dialog), number});
    if (it == dialogTasks().constEnd() || !it.value()) return false;
    it.value()(w, input);
    return true;
}

} // namespace ActionTable

namespace ActionTable {
void clearDialogTasks() { dialogTasks().clear(); }
} // namespace ActionTable
