/*
 * Fills the main window's source list with task folders, encodings and grid layouts, and turns
 * picks in it into work. Every pick reaches sListSelected as the item's text. That text is looked
 * up in ActionList as an encoding first, then as a grid layout, then as a task. Encodings and grid
 * layouts apply at once. A task only shows its scope on a single selection and starts on a double
 * click, and a task that opens a dialog may first ask for a chosen column heading.
 */
#include "mainwindow/wMain.h"

#include "app/Pictures.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "controls/sourcelist/SourceList.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActionTable.h"

#include <QLabel>

#include <memory>
#include <vector>

// Builds three titled sections, each closed by a divider. The item texts set here are the keys
// that sListSelected looks up.
void wMain::qList_Open() {
    auto actions = std::make_unique<SourceListTitle>(qList, QLatin1String(ActionList::kActionsTitle), false);
    qList->setDefaultFolderIcon(Pictures::folder());
    qList->setDefaultItemIcon(Pictures::item1());
    std::vector<std::unique_ptr<SourceListFolder>> folders;
    for (const ActionList::Folder& f : ActionList::folders())
        folders.push_back(std::make_unique<SourceListFolder>(qList, QLatin1String(f.name)));
    SourceListTitle* title = qList->AddTitle(std::move(actions));
    std::vector<SourceListFolder*> added;
    // AddFolder takes ownership of each folder and hands back its pointer, so added[i] is the
    // folder made from ActionList::folders()[i] and the next loop pairs them by index.
    for (auto& f : folders) added.push_back(title->AddFolder(std::move(f)));
    for (std::size_t i = 0; i < added.size(); ++i)
        for (const ActionList::TaskItem& item : ActionList::folders()[i].items)
            added[i]->AddItem(QLatin1String(item.text));
    qList->AddDivider();

    title = qList->AddTitle(std::make_unique<SourceListTitle>(qList, QLatin1String(ActionList::kEncodingsTitle), true));
    for (const ActionList::EncodingItem& e : ActionList::encodings()) title->AddItem(QLatin1String(e.text));
    // An empty pEncoding goes with the system-default label until an encoding item is picked.
    pEncoding = QByteArray();
    sttEncoding->setText(QLatin1String(ActionList::kSystemDefaultEncoding));
    qList->AddDivider();

    title = qList->AddTitle(std::make_unique<SourceListTitle>(qList, QLatin1String(ActionList::kGridTitle), true));
    for (const ActionList::GridItem& g : ActionList::gridItems()) title->AddItem(QLatin1String(g.text));
    qList->AddDivider();
}

void wMain::qList_FolderDoubleClicked(SourceListFolder* folder) { folder->setExpanded(!folder->expanded()); }
// Kind 1 is a single selection and kind 2 a double click.
void wMain::qList_ItemSelected(SourceListItem* item) { sListSelected(item->text(), 1); }
void wMain::qList_ItemDoubleClicked(SourceListItem* item) { sListSelected(item->text(), 2); }

void wMain::sListSelected(const QString& itemText, int kind) {
    // Encoding and grid items act on every call, also while a job runs.
    if (const ActionList::EncodingItem* e = ActionList::findEncoding(itemText)) {
        pEncoding = e->iconvName;
        sttEncoding->setText(itemText);
        return;
    }
    if (const ActionList::GridItem* g = ActionList::findGrid(itemText)) {
        sSetColumnWidths(QLatin1String(g->widthPerColumn));
        return;
    }

    const ActionList::TaskItem* task = ActionList::findTask(itemText);
    if (!task) return;
    // A single selection only describes the task; nothing runs.
    if (kind != 2) {
        sttInfo->setText(ActionList::scopeText(*task));
        return;
    }
    if (busy()) return;
    using ActionList::Opens;
    // A window-modal dialog would block the heading press it needs: ask for the column first.
    if (task->opens != Opens::Starter && ActionList::needsChosenColumn(*task, pAllColumns) && !requireChosenColumn())
        return;
    // The grid's row selection is cleared before the task's window or starter runs.
    if (task->clearsSelection) lstGrid->SetListIndex(-1);
    switch (task->opens) {
    case Opens::Starter:
        // With no ActionTable entry for the text, or an entry without start, the double click does
        // nothing.
        if (const ActionTable::Entry* e = ActionTable::find(QLatin1String(task->text)); e && e->start) e->start(*this);
        break;
    case Opens::FindDialog:
        mCodeBaseGlv::SETpFindNumber(task->number);
        sOpenFindWindow();
        break;
    case Opens::InsertDialog:
        mCodeBaseGlv::SETpInsertNumber(task->number);
        sOpenInsertWindow(QLatin1String(task->prompt));
        break;
    case Opens::InsertDialogForRemove:
        mCodeBaseGlv::SETpInsertNumber(task->number);
        sOpenInsertWindowForRemove();
        break;
    case Opens::ColumnsDialog:
        sOpenColumnWindow();
        break;
    }
}

bool wMain::requireChosenColumn() const {
    // Column 0 is the row numbers' heading, so with 5 columns only columns 1 to 4 count.
    if (pCurrentColumn >= 1 && pCurrentColumn < lstGrid->ColumnCount()) return true;
    mCodebaseStd::sDisplayInformationMessage(QStringLiteral("Please Click a Column Heading to Choose a Column ..."));
    return false;
}
