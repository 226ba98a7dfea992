#include "tasks/remove/Register.h"

#include "mainwindow/ActionTable.h"
#include "tasks/frame/GridTask.h"
#include "tasks/remove/RemoveOps.h"
#include "tasks/remove/RowRemoval.h"

namespace tasks::remove {

namespace {

using CellRewrite = NewText (*)(QAnyStringView);
using CellRewriteWith = NewText (*)(QAnyStringView, const QString&);

struct ImmediateTask {
    const char* item;
    const char* startText;
    CellRewrite rewrite;
};

const ImmediateTask kImmediate[] = {
    {"Remove Leading Spaces", "Removing Leading Spaces:  Selected Rows / Column", trimLeading},
    {"Remove Trailing Spaces", "Removing Trailing Spaces:  Selected Rows / Column", trimTrailing},
    {"Remove Leading and Trailing Spaces", "Removing Leading and Trailing Spaces:  Selected Rows / Column", trimBoth},
    {"Remove Punctuation from End of Column", "Removing Punctuation ...:  Selected Rows / Column",
     removePunctuationFromEnd},
    {"Remove Control Characters", "Removing Control Characters ...", removeControlCharacters},
};

// The text-entry dialog's remove tasks, by hand-over number.
struct TextTask {
    int number;
    CellRewriteWith rewrite;
};

const TextTask kWithText[] = {
    {3, removeText}, {4, removeTextFromStart}, {5, removeTextFromEnd}, {6, removeTextBefore}, {7, removeTextAfter},
};

} // namespace

void registerJobs() {
    for (const ImmediateTask& t : kImmediate) {
        ActionTable::addTask(QLatin1String(t.item), [t](wMain& w) {
            startGridTask(w, onWorkers(rewriteTask(QLatin1String(t.startText), t.rewrite)));
        });
    }
    for (const TextTask& t : kWithText) {
        auto start = [t](wMain& w, const ActionTable::DialogInput& in) {
            auto rewrite = [f = t.rewrite, text = in.text](QAnyStringView c) { return f(c, text); };
            startGridTask(
                w, onWorkers(rewriteTask(QStringLiteral("Removing Text ...:  Selected Rows / Column"), rewrite)),
                in.origin);
        };
        ActionTable::addDialogTask(ActionTable::Dialog::Insert, t.number, start);
    }
    ActionTable::addTask(QStringLiteral("Remove Selected Row(s)"), [](wMain& w) { startRemoveSelectedRows(w); });
    ActionTable::addTask(QStringLiteral("Remove Blank Rows"), [](wMain& w) { startRemoveBlankRows(w); });
}

} // namespace tasks::remove
