/*
 * Registers the Remove jobs in the action table. kImmediate holds the items that start at once,
 * and kWithText holds the text-entry dialog's tasks. Every entry sets exactly one of a cut
 * function and a rewrite function and leaves the other null. A cut gives the part of the cell that
 * stays, while a rewrite gives the new text; the one that is set is wrapped by cutTask or
 * rewriteTask and run on workers. The two whole-row items go straight to their start functions in
 * RowRemoval.
 */
#include "tasks/remove/Register.h"

#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "tasks/frame/GridTask.h"
#include "tasks/remove/RemoveOps.h"
#include "tasks/remove/RowRemoval.h"

namespace tasks::remove {

namespace {

using namespace ActionNames;

using CellCutter = Part (*)(QAnyStringView);
using CellRewrite = NewText (*)(QAnyStringView);
using CellCutterWith = Part (*)(QAnyStringView, const QString&);
using CellRewriteWith = NewText (*)(QAnyStringView, const QString&);

// Each task either cuts its cells or rewrites them.
struct ImmediateTask {
    const char* item;
    const char* startText;
    // When cut is set, rewrite is ignored; rewrite is used only when cut is null.
    CellCutter cut;
    CellRewrite rewrite;
};

const ImmediateTask kImmediate[] = {
    {Item::kRemoveLeadingSpaces, "Removing Leading Spaces:  Selected Rows / Column", trimLeadingPart, nullptr},
    {Item::kRemoveTrailingSpaces, "Removing Trailing Spaces:  Selected Rows / Column", trimTrailingPart, nullptr},
    {Item::kRemoveLeadingAndTrailingSpaces, "Removing Leading and Trailing Spaces:  Selected Rows / Column",
     trimBothPart, nullptr},
    {Item::kRemovePunctuationFromEnd, "Removing Punctuation ...:  Selected Rows / Column",
     removePunctuationFromEndPart, nullptr},
    {Item::kRemoveControlCharacters, "Removing Control Characters ...", nullptr, removeControlCharacters},
};

// The text-entry dialog's remove tasks, by hand-over number.
struct TextTask {
    int number;
    CellCutterWith cut;
    CellRewriteWith rewrite;
};

const TextTask kWithText[] = {
    {InsertNumber::kRemoveText, nullptr, removeText},
    {InsertNumber::kRemoveFromStart, removeTextFromStartPart, nullptr},
    {InsertNumber::kRemoveFromEnd, removeTextFromEndPart, nullptr},
    {InsertNumber::kRemoveBefore, removeTextBeforePart, nullptr},
    {InsertNumber::kRemoveAfter, removeTextAfterPart, nullptr},
};

// A null cut picks rewriteTask. For example, the control-character entry has a nullptr cut and so
// passes removeControlCharacters.
GridTask taskOf(const QString& startText, CellCutter cut, CellRewrite rewrite) {
    return onWorkers(cut ? cutTask(startText, cut) : rewriteTask(startText, rewrite));
}

} // namespace

void registerJobs() {
    for (const ImmediateTask& t : kImmediate) {
        ActionTable::addTask(QLatin1String(t.item), [t](wMain& w) {
            startGridTask(w, taskOf(QLatin1String(t.startText), t.cut, t.rewrite));
        });
    }
    for (const TextTask& t : kWithText) {
        // All five dialog tasks share one start text and the origin the dialog hands over.
        auto start = [t](wMain& w, const ActionTable::DialogInput& in) {
            const QString startText = QStringLiteral("Removing Text ...:  Selected Rows / Column");
            // The dialog's text is copied into the closure so that each worker's call still sees
            // it after the DialogInput is gone. Both branches then produce a plain GridTask.
            GridTask task = t.cut ? cutTask(startText, [f = t.cut, text = in.text](QAnyStringView c) { return f(c, text); })
                                  : rewriteTask(startText, [f = t.rewrite, text = in.text](QAnyStringView c) {
                                        return f(c, text);
                                    });
            startGridTask(w, onWorkers(std::move(task)), in.origin);
        };
        ActionTable::addDialogTask(ActionTable::Dialog::Insert, t.number, start);
    }
    ActionTable::addTask(QLatin1String(Item::kRemoveSelectedRows), [](wMain& w) { startRemoveSelectedRows(w); });
    ActionTable::addTask(QLatin1String(Item::kRemoveBlankRows), [](wMain& w) { startRemoveBlankRows(w); });
}

} // namespace tasks::remove
