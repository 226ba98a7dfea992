#include "mainwindow/ActionList.h"

#include "platform/Seams.h"

namespace ActionList {

namespace {

constexpr const char* kSelectedRows = "Selected Rows Only";
constexpr const char* kAllRows = "All Rows Only";
constexpr const char* kCurrentRow = "Current Row Only";
constexpr const char* kScopeColumns = "Selected Column / All Columns";
constexpr const char* kSelectedColumn = "Selected Column Only";
constexpr const char* kAllColumnsOnly = "All Columns Only";
constexpr const char* kSpecifiedColumns = "Specified Columns Only";
constexpr const char* kAllColumns = "All Columns";
constexpr const char* kWidthPrompt = "Insert Desired Width, ie: 20";

constexpr Opens kStart = Opens::Starter;

constexpr TaskItem kRemove[] = {
    {"Remove Leading Spaces", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Remove Trailing Spaces", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Remove Leading and Trailing Spaces", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Remove Text", kSelectedRows, kScopeColumns, false, Opens::InsertDialogForRemove, 3, ""},
    {"Remove Selected Row(s)", kSelectedRows, kAllColumnsOnly, false, kStart, 0, ""},
    {"Remove Text from Start of Column", kSelectedRows, kScopeColumns, false, Opens::InsertDialogForRemove, 4, ""},
    {"Remove Text from End of Column", kSelectedRows, kScopeColumns, false, Opens::InsertDialogForRemove, 5, ""},
    {"Remove Punctuation from End of Column", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Remove Text Before ...", kSelectedRows, kScopeColumns, false, Opens::InsertDialogForRemove, 6, ""},
    {"Remove Text After ...", kSelectedRows, kScopeColumns, false, Opens::InsertDialogForRemove, 7, ""},
    {"Remove Blank Rows", kSelectedRows, kAllColumnsOnly, false, kStart, 0, ""},
    {"Remove Control Characters", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
};

constexpr TaskItem kReplace[] = {
    {"Replace Text", kSelectedRows, kScopeColumns, false, Opens::FindDialog, 1, ""},
    {"Reverse Text", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
};

constexpr TaskItem kFind[] = {
    {"Find Contains", kAllRows, kScopeColumns, true, Opens::FindDialog, 2, ""},
    {"Find Text at Beginning of Column", kAllRows, kScopeColumns, true, Opens::FindDialog, 4, ""},
    {"Find Text - Only", kAllRows, kScopeColumns, true, Opens::FindDialog, 5, ""},
    {"Show Duplicate Rows", kAllRows, kAllColumnsOnly, true, kStart, 0, ""},
    {"Show Duplicate Rows - Specific Columns", kAllRows, kSpecifiedColumns, true, Opens::ColumnsDialog, 0, ""},
    {"Find Empty Strings", kAllRows, kScopeColumns, true, kStart, 0, ""},
    {"Count Occurences", kSelectedRows, kScopeColumns, false, Opens::FindDialog, 3, ""},
};

constexpr TaskItem kInsert[] = {
    {"Insert at the Beginning of the Column", kSelectedRows, kSelectedColumn, false, Opens::InsertDialog, 1, ""},
    {"Insert at the End of the Column", kSelectedRows, kSelectedColumn, false, Opens::InsertDialog, 2, ""},
    {"Insert Blank Row", kCurrentRow, kAllColumnsOnly, false, kStart, 0, ""},
    {"Insert Left Padding, Align Right", kSelectedRows, kSelectedColumn, false, Opens::InsertDialog, 8, kWidthPrompt},
    {"Insert Right Padding, Align Left", kSelectedRows, kSelectedColumn, false, Opens::InsertDialog, 9, kWidthPrompt},
    {"Insert Both Sides Padding, Align Centre", kSelectedRows, kSelectedColumn, false, Opens::InsertDialog, 10,
     kWidthPrompt},
};

constexpr TaskItem kFormat[] = {
    {"Format as UPPER CASE", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Format as lower case", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Format as Title Case", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Format as Hexadecimal", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Format as Octal", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Format as Binary", kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Transpose Columns / Rows", kAllRows, kAllColumns, true, kStart, 0, ""},
    {"Validate Email Addresses", kAllRows, kScopeColumns, true, kStart, 0, ""},
};

constexpr Folder kFolders[] = {
    {"Remove", kRemove}, {"Replace", kReplace}, {"Find", kFind}, {"Insert", kInsert}, {"Format", kFormat},
};

constexpr EncodingItem kEncodings[] = {
    {"ASCII", "ASCII"},
    {"ISOLatin1", "ISO-8859-1"},
    {"MacRoman", "MACINTOSH"},
    {"MacCentralEurRoman", "MAC-CENTRALEUROPE"},
    {"UTF8", "UTF-8"},
    {"UTF16", "UTF-16"},
    {"WindowsANSI", "CP1252"},
};

constexpr GridItem kGridItems[] = {
    {"Activate the Horizontal Scrollbar", "100"},
    {"Fit Columns to Grid Width", "*"},
};

bool sameText(const char* key, const QString& text) {
    return QString::compare(QLatin1String(key), text, Qt::CaseInsensitive) == 0;
}

template <class T>
const T* findIn(std::span<const T> rows, const QString& text) {
    for (const T& row : rows)
        if (sameText(row.text, text)) return &row;
    return nullptr;
}

} // namespace

std::span<const Folder> folders() { return kFolders; }
std::span<const EncodingItem> encodings() { return kEncodings; }
std::span<const GridItem> gridItems() { return kGridItems; }

const TaskItem* findTask(const QString& text) {
    for (const Folder& folder : kFolders)
        if (const TaskItem* item = findIn(folder.items, text)) return item;
    return nullptr;
}

const EncodingItem* findEncoding(const QString& text) { return findIn<EncodingItem>(kEncodings, text); }
const GridItem* findGrid(const QString& text) { return findIn<GridItem>(kGridItems, text); }

QString scopeText(const TaskItem& item) {
    return QLatin1String(item.rowsLine) + platform::EndOfLine() + QLatin1String(item.columnsLine);
}

bool needsChosenColumn(const TaskItem& item, bool allColumns) {
    // The texts are the same constants, so comparing addresses suffices.
    return item.columnsLine == kSelectedColumn || (item.columnsLine == kScopeColumns && !allColumns);
}

} // namespace ActionList
