#pragma once
// What the action list holds: the task folders and their items with the scope each item shows,
// the encodings and the grid options. Items are matched by text alone, ignoring letter case.
#include <QByteArray>
#include <QString>

#include <span>

namespace ActionList {

// What a double click on a task item does once the selection is cleared (when it is).
enum class Opens {
    Starter,                // the job registered for the item's text, started at once
    FindDialog,             // hand over `number` as pFindNumber, then sOpenFindWindow
    InsertDialog,           // hand over `number` as pInsertNumber, then sOpenInsertWindow(prompt)
    InsertDialogForRemove,  // hand over `number` as pInsertNumber, then sOpenInsertWindowForRemove
    ColumnsDialog,          // sOpenColumnWindow
};

struct TaskItem {
    const char* text;
    const char* rowsLine;
    const char* columnsLine;
    bool clearsSelection;
    Opens opens;
    int number;
    const char* prompt;
};

struct Folder {
    const char* name;
    std::span<const TaskItem> items;
};

struct EncodingItem {
    const char* text;
    const char* iconvName;
};

struct GridItem {
    const char* text;
    const char* widthPerColumn;
};

inline constexpr const char* kActionsTitle = "ACTIONS";
inline constexpr const char* kEncodingsTitle = "ENCODINGS";
inline constexpr const char* kGridTitle = "GRID";
inline constexpr const char* kSystemDefaultEncoding = "Encoding: System Default";

std::span<const Folder> folders();
std::span<const EncodingItem> encodings();
std::span<const GridItem> gridItems();

const TaskItem* findTask(const QString& text);
const EncodingItem* findEncoding(const QString& text);
const GridItem* findGrid(const QString& text);

// The two scope lines shown when a task item is selected.
QString scopeText(const TaskItem& item);

// Whether the task acts on the chosen column alone, given the scope buttons' choice.
bool needsChosenColumn(const TaskItem& item, bool allColumns);

} // namespace ActionList
