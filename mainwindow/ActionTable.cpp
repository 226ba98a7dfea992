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

const Entry* find(const QString& itemText) {
    auto it = table().constFind(itemText.toCaseFolded());
    return it == table().constEnd() ? nullptr : &it.value();
}

QHash<QString, std::function<void(wMain&)>>& starters() {
    static QHash<QString, std::function<void(wMain&)>> t;
    return t;
}

void clear() {
    table().clear();
    starters().clear();
}

void addStarter(const QString& name, std::function<void(wMain&)> start) { starters().insert(name, std::move(start)); }

bool runStarter(const QString& name, wMain& w) {
    auto it = starters().constFind(name);
    if (it == starters().constEnd() || !it.value()) return false;
    it.value()(w);
    return true;
}

bool hasStarter(const QString& name) { return starters().contains(name); }

} // namespace ActionTable
