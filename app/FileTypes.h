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

void _Initialize();
const FileType& pText();
const FileType& pCSV();
const FileType& ptab();
const FileType& pExcel();

} // namespace FileTypes
