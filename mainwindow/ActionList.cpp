/*
 * Holds the action list's content as constant tables of task folders, encodings and grid options,
 * and looks items up by their text. Each TaskItem carries the two scope lines shown on selection,
 * whether a double click clears the selection, what it opens, and the hand-over number and prompt
 * for that dialog. Lookups compare whole texts ignoring letter case and return a pointer into
 * these static tables, or nullptr.
 */
#include "mainwindow/ActionList.h"

#include "mainwindow/ActionNames.h"
#include "platform/Seams.h"

namespace ActionList {

namespace {

using namespace ActionNames;

// needsChosenColumn compares these pointers, so items must use the constants themselves, not
// copies of the same text.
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
constexpr Opens kFindDialog = Opens::FindDialog;
constexpr Opens kInsertDialog = Opens::InsertDialog;
constexpr Opens kRemoveDialog = Opens::InsertDialogForRemove;

namespace Find = FindNumber;
namespace Ins = InsertNumber;

// Starter items carry number 0 and an empty prompt; dialog items carry the number the dialog's
// Proceed looks up. Every item in this folder acts on selected rows and keeps the selection.
constexpr TaskItem kRemove[] = {
    {Item::kRemoveLeadingSpaces, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kRemoveTrailingSpaces, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kRemoveLeadingAndTrailingSpaces, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Remove Text", kSelectedRows, kScopeColumns, false, kRemoveDialog, Ins::kRemoveText, ""},
    {Item::kRemoveSelectedRows, kSelectedRows, kAllColumnsOnly, false, kStart, 0, ""},
    {"Remove Text from Start of Column", kSelectedRows, kScopeColumns, false, kRemoveDialog, Ins::kRemoveFromStart, ""},
    {"Remove Text from End of Column", kSelectedRows, kScopeColumns, false, kRemoveDialog, Ins::kRemoveFromEnd, ""},
    {Item::kRemovePunctuationFromEnd, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {"Remove Text Before ...", kSelectedRows, kScopeColumns, false, kRemoveDialog, Ins::kRemoveBefore, ""},
    {"Remove Text After ...", kSelectedRows, kScopeColumns, false, kRemoveDialog, Ins::kRemoveAfter, ""},
    {Item::kRemoveBlankRows, kSelectedRows, kAllColumnsOnly, false, kStart, 0, ""},
    {Item::kRemoveControlCharacters, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
};

constexpr TaskItem kReplace[] = {
    {"Replace Text", kSelectedRows, kScopeColumns, false, kFindDialog, Find::kReplace, ""},
    {Item::kReverseText, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
};

// Every item scoped to all rows clears the selection; Count Occurences works on selected rows and
// keeps it.
constexpr TaskItem kFind[] = {
    {"Find Contains", kAllRows, kScopeColumns, true, kFindDialog, Find::kContains, ""},
    {"Find Text at Beginning of Column", kAllRows, kScopeColumns, true, kFindDialog, Find::kBeginning, ""},
    {"Find Text - Only", kAllRows, kScopeColumns, true, kFindDialog, Find::kOnly, ""},
    {Item::kShowDuplicateRows, kAllRows, kAllColumnsOnly, true, kStart, 0, ""},
    {"Show Duplicate Rows - Specific Columns", kAllRows, kSpecifiedColumns, true, Opens::ColumnsDialog, kColumnsNumber,
     ""},
    {Item::kFindEmptyStrings, kAllRows, kScopeColumns, true, kStart, 0, ""},
    {"Count Occurences", kSelectedRows, kScopeColumns, false, kFindDialog, Find::kCount, ""},
};

// Only the padding items carry a prompt; Insert Blank Row acts on the current row alone.
constexpr TaskItem kInsert[] = {
    {"Insert at the Beginning of the Column", kSelectedRows, kSelectedColumn, false, kInsertDialog, Ins::kAtBeginning,
     ""},
    {"Insert at the End of the Column", kSelectedRows, kSelectedColumn, false, kInsertDialog, Ins::kAtEnd, ""},
    {Item::kInsertBlankRow, kCurrentRow, kAllColumnsOnly, false, kStart, 0, ""},
    {"Insert Left Padding, Align Right", kSelectedRows, kSelectedColumn, false, kInsertDialog, Ins::kPadLeft,
     kWidthPrompt},
    {"Insert Right Padding, Align Left", kSelectedRows, kSelectedColumn, false, kInsertDialog, Ins::kPadRight,
     kWidthPrompt},
    {"Insert Both Sides Padding, Align Centre", kSelectedRows, kSelectedColumn, false, kInsertDialog, Ins::kPadBoth,
     kWidthPrompt},
};

constexpr TaskItem kFormat[] = {
    {Item::kUpperCase, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kLowerCase, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kTitleCase, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kHexadecimal, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kOctal, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kBinary, kSelectedRows, kScopeColumns, false, kStart, 0, ""},
    {Item::kTranspose, kAllRows, kAllColumns, true, kStart, 0, ""},
    {Item::kValidateEmail, kAllRows, kScopeColumns, true, kStart, 0, ""},
};

// Folder order is search order: findTask returns the first match, so a text repeated in a later
// folder would never be found there.
constexpr Folder kFolders[] = {
    {"Remove", kRemove}, {"Replace", kReplace}, {"Find", kFind}, {"Insert", kInsert}, {"Format", kFormat},
};

// Matched by the left text; the right column is the encoding name kept in iconvName.
constexpr EncodingItem kEncodings[] = {
    {"ASCII", "ASCII"},
    {"ISOLatin1", "ISO-8859-1"},
    {"MacRoman", "MACINTOSH"},
    {"MacCentralEurRoman", "MAC-CENTRALEUROPE"},
    {"UTF8", "UTF-8"},
    {"UTF16", "UTF-16"},
    {"WindowsANSI", "CP1252"},
};

// The width is kept as text, a number or "*", for the caller to read.
constexpr GridItem kGridItems[] = {
    {"Activate the Horizontal Scrollbar", "100"},
    {"Fit Columns to Grid Width", "*"},
};

// QLatin1String reads the key byte by byte; example: "find contains" matches "Find Contains",
// while a mere prefix such as "Find" does not.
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

// The template argument is spelt out because an array cannot deduce a span parameter; findTask
// needs none, its items already being a span.
const EncodingItem* findEncoding(const QString& text) { return findIn<EncodingItem>(kEncodings, text); }
const GridItem* findGrid(const QString& text) { return findIn<GridItem>(kGridItems, text); }

QString scopeText(const TaskItem& item) {
    // Example: Remove Text gives "Selected Rows Only", the platform's end of line, then "Selected
    // Column / All Columns".
    return QLatin1String(item.rowsLine) + platform::EndOfLine() + QLatin1String(item.columnsLine);
}

// Example: an Insert at the End item gives true whatever the buttons say; Remove Text gives true
// only when allColumns is false; Remove Blank Rows, on all columns only, gives false.
bool needsChosenColumn(const TaskItem& item, bool allColumns) {
    // The texts are the same constants, so comparing addresses suffices.
    return item.columnsLine == kSelectedColumn || (item.columnsLine == kScopeColumns && !allColumns);
}

} // namespace ActionList
