/*
 * Fills the action table with the insert-and-format jobs: case changes, text insertion and
 * padding, number-base conversion, email checking, plus blank-row insertion and transposing from
 * other files. Fixed tables of function pointers (kCase, kInsert, kPad) are walked by
 * registerJobs, and each entry is captured by value into a start lambda that the table calls later
 * with the main window. Each lambda builds a GridTask from a start text, a per-cell rewrite or
 * match, an optional growth and a completion text, then passes it to startGridTask. Dialog tasks
 * also pass the dialog's origin.
 */
#include "tasks/insertformat/Register.h"

#include "app/Links.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/wMain.h"
#include "platform/Seams.h"
#include "tasks/frame/GridTask.h"
#include "tasks/insertformat/BlankRow.h"
#include "tasks/insertformat/CaseOps.h"
#include "tasks/insertformat/InsertOps.h"
#include "tasks/insertformat/NumberOps.h"
#include "tasks/insertformat/Transpose.h"

#include <memory>

namespace tasks::insertformat {

namespace {

using namespace ActionNames;
using ActionTable::Dialog;
using ActionTable::DialogInput;
using CellRewrite = std::optional<QString> (*)(QAnyStringView);

// One case-change item. The item is the action name it is registered under, startText is the
// status text at the start, and tail is handed to rowsCompletion for the completion text.
struct CaseTask {
    const char* item;
    const char* startText;
    const char* tail;
    CellRewrite rewrite;
};

const CaseTask kCase[] = {
    {Item::kUpperCase, "Converting to: UPPER CASE ...:  Selected Rows / Column", " Rows: UPPER CASE ...",
     upperCase},
    {Item::kLowerCase, "Converting to: lower case ...:  Selected Rows / Column", " Rows:  lower case ...",
     lowerCase},
    {Item::kTitleCase, "Converting to: Title Case ...:  Selected Rows / Column", " Rows: Title Case ...",
     titleCase},
};

// The insert dialog's insert tasks, by hand-over number.
struct InsertTask {
    int number;
    // Takes the cell and the dialog's text, and returns the optional new text.
    std::optional<QString> (*insert)(QAnyStringView, const QString&);
};

const InsertTask kInsert[] = {
    {InsertNumber::kAtBeginning, insertAtBeginning},
    {InsertNumber::kAtEnd, insertAtEnd},
};

// The alignment is the side the text ends up on: padding on the left leaves the text
// right-aligned, so kPadLeft maps to Align::Right.
struct PadTask {
    int number;
    Align align;
};

const PadTask kPad[] = {
    {InsertNumber::kPadLeft, Align::Right},
    {InsertNumber::kPadRight, Align::Left},
    {InsertNumber::kPadBoth, Align::Centre},
};

// Every task here reads nothing but its cell and inputs fixed at its start, so its rows go to the
// worker threads.

// The chosen column of the selected rows, whatever the scope option says.
GridTask currentColumnTask(const QString& startText, Rewrite rewrite, Growth growth) {
    // Whatever the scope option says, columns is forced to Current after rewriteTask has set the
    // start text and the rewrite.
    GridTask task = rewriteTask(startText, std::move(rewrite));
    task.columns = ColumnRule::Current;
    task.growth = std::move(growth);
    return onWorkers(std::move(task));
}

void startInsert(wMain& w, const InsertTask& t, const DialogInput& in) {
    // The dialog's text is copied into the closure so that rows run on workers can still use it
    // after the DialogInput is gone.
    auto rewrite = [f = t.insert, text = in.text](QAnyStringView c) { return f(c, text); };
    // Each cell grows by the inserted text's length, whatever the cell holds: inserting "ab" adds
    // 2 to every cell.
    auto growth = [added = in.text.size()](QAnyStringView) { return qint64(added); };
    startGridTask(w, currentColumnTask(QStringLiteral("Inserting Text ...:  Selected Rows / Column"), rewrite, growth),
                  in.origin);
}

void startPad(wMain& w, const PadTask& t, const DialogInput& in) {
    // The width comes from the dialog's text. When it does not parse, a message shows and no task
    // starts.
    const std::optional<int> width = parseWidth(in.text);
    if (!width) {
        mCodebaseStd::sDisplayInformationMessage(widthRefusalText());
        return;
    }
    // The pad text is read once here and captured by value, so every row uses the setting as it
    // was at the start.
    const QString padText = mGeneralSettings::GETpPadChar();
    auto rewrite = [align = t.align, width = *width, padText](QAnyStringView c) { return pad(c, align, width, padText); };
    // Unlike insertion, the growth here depends on the cell, and padGrowth is given the same width
    // and pad text as the rewrite.
    auto growth = [width = *width, padText](QAnyStringView c) { return padGrowth(c, width, padText); };
    startGridTask(w, currentColumnTask(QStringLiteral("Inserting Padding ..."), rewrite, growth), in.origin);
}

// "Action Complete ...": the number-base tasks count nothing.
QString plainCompletion(const Counts&) { return QStringLiteral("Action Complete ..."); }

// Shared by the three base conversions. "Octal" gives the start text "Converting to: Octal ...:
// Selected Rows / Column", and the completion ignores the counts.
GridTask numberTask(const char* base, Rewrite rewrite, Growth growth) {
    GridTask task = rewriteTask(QStringLiteral("Converting to: ") + QLatin1String(base) +
                                    QStringLiteral(" ...:  Selected Rows / Column"),
                                std::move(rewrite));
    task.growth = std::move(growth);
    task.completion = plainCompletion;
    return onWorkers(std::move(task));
}

void startHex(wMain& w) {
    // The encoding is the one chosen when the task starts.
    auto hex = std::make_shared<HexConverter>(w.pEncoding);
    GridTask task = numberTask(
        "Hexadecimal", [hex](QAnyStringView c) { return hex->convert(c); },
        [hex](QAnyStringView c) { return hex->growth(c); });
    task.afterwards = [hex] {
        // When every character could be encoded, nothing is shown.
        if (hex->unencodableCharacters() == 0) return;
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Some Characters Cannot Be Held in the Chosen Encoding ...") + platform::EndOfLine() +
            QStringLiteral("Characters Converted as ?: %1 ...").arg(hex->unencodableCharacters()));
    };
    startGridTask(w, std::move(task));
}

// This task matches cells instead of rewriting them. A cell counts when CheckEmailValid rejects
// it, and the completion reports Counts::cells as the number found.
GridTask emailTask() {
    GridTask task;
    task.startText = QStringLiteral("Validating Email Addresses ...:  Selected Rows / Column");
    task.rows = RowRule::All;
    task.operation.match = [](QAnyStringView cell) { return !mCodebaseStd::CheckEmailValid(cell); };
    task.completion = [](const Counts& c) {
        return QStringLiteral("Action Complete: ") + QString::number(c.cells) +
               QStringLiteral(" Potentially Invalid Email Addresses Found ... ");
    };
    return onWorkers(std::move(task));
}

} // namespace

void registerJobs() {
    for (const CaseTask& t : kCase) {
        // The entry is copied into the lambda because the lambda outlives the loop. The const
        // char* and function pointers inside it point to static data.
        ActionTable::addTask(QLatin1String(t.item), [t](wMain& w) {
            GridTask task = rewriteTask(QLatin1String(t.startText), t.rewrite);
            task.completion = rowsCompletion(QLatin1String(t.tail));
            startGridTask(w, onWorkers(std::move(task)));
        });
    }
    // The insert and pad tasks all share Dialog::Insert and are told apart only by their hand-over
    // number.
    for (const InsertTask& t : kInsert)
        ActionTable::addDialogTask(Dialog::Insert, t.number,
                                   [t](wMain& w, const DialogInput& in) { startInsert(w, t, in); });
    for (const PadTask& t : kPad)
        ActionTable::addDialogTask(Dialog::Insert, t.number, [t](wMain& w, const DialogInput& in) { startPad(w, t, in); });
    ActionTable::addTask(QLatin1String(Item::kInsertBlankRow), aInsertBlankRow);
    ActionTable::addTask(QLatin1String(Item::kHexadecimal), startHex);
    ActionTable::addTask(QLatin1String(Item::kOctal), [](wMain& w) {
        startGridTask(w, numberTask("Octal", toOctal, octalGrowth));
    });
    ActionTable::addTask(QLatin1String(Item::kBinary), [](wMain& w) {
        startGridTask(w, numberTask("Binary", toBinary, binaryGrowth));
    });
    ActionTable::addTask(QLatin1String(Item::kTranspose), startTranspose);
    ActionTable::addTask(QLatin1String(Item::kValidateEmail), [](wMain& w) { startGridTask(w, emailTask()); });
}

} // namespace tasks::insertformat
