/*
 * Fills the four file types on first use and hands them out by fixed slot or by name. Each
 * accessor and fFind calls _Initialize first, so it does not matter which one is asked first.
 * dialogFilter turns a type's extension list into a Qt name filter.
 */
#include "app/FileTypes.h"

#include <QStringList>

#include <array>

QString FileType::dialogFilter() const {
    QStringList patterns;
    for (QString extension : Extensions.split(u';', Qt::SkipEmptyParts)) {
        // A leading dot is dropped, so ".txt" and "txt" give the same pattern; the tab type's
        // "tab;.txt" gives "TAB (*.tab *.txt)".
        if (extension.startsWith(u'.')) extension.remove(0, 1);
        patterns << "*." + extension;
    }
    return Name + " (" + patterns.join(u' ') + ")";
}

namespace FileTypes {

namespace {

enum { kText, kCSV, kTab, kExcel };

std::array<FileType, 4>& registered() {
    static std::array<FileType, 4> types;
    return types;
}

const FileType& type(int which) {
    _Initialize();
    return registered()[which];
}

} // namespace

void _Initialize() {
    auto& types = registered();
    // An empty text name means the table is not filled yet; later calls return here and change
    // nothing.
    if (!types[kText].Name.isEmpty()) return;
    types[kText] = {"text/plain", ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt",
                    "TEXT", "????"};
    types[kCSV] = {"CSV", "csv", "text", "????"};
    types[kTab] = {"TAB", "tab;.txt", "text", "????"};
    types[kExcel] = {"excel", ".xl;.xls", "XLS", "XCEL"};
}

const FileType& pText() { return type(kText); }
const FileType& pCSV() { return type(kCSV); }
const FileType& ptab() { return type(kTab); }
const FileType& pExcel() { return type(kExcel); }

// Slots are searched in order and the first name equal ignoring case wins; "csv" finds the CSV
// type.
const FileType* fFind(const QString& name) {
    _Initialize();
    for (const FileType& t : registered())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString fDialogFilter(const QString& name) {
    const FileType* t = fFind(name);
    return t ? t->dialogFilter() : QStringLiteral("All Files (*)");
}

} // namespace FileTypes
