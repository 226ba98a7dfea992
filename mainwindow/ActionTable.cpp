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

void clear() { table().clear(); }

} // namespace ActionTable
