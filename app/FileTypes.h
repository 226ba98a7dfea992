#pragma once
// The four file types, used as open and save dialog filters.
#include <QString>

struct FileType {
    QString Name;
    QString Extensions;  // separated by ";"
    QString MacType;     // kept as data; no effect on Linux
    QString MacCreator;
    // Qt name filter, e.g. "CSV (*.csv)".
    QString dialogFilter() const;
};

namespace FileTypes {

// Fills and registers the four types; later calls change nothing.
void _Initialize();
const FileType& pText();
const FileType& pCSV();
const FileType& ptab();
const FileType& pExcel();

// The registered type of that name, ignoring case; nullptr when none has it ("txt", "exce").
const FileType* fFind(const QString& name);
// The dialog filter for a type name; all files when no type has the name.
QString fDialogFilter(const QString& name);

} // namespace FileTypes
