#pragma once
// A fresh main window with recording starters for every task, for the dispatch and dialog tests.
#include "app/mCodeBaseGlv.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/wMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

struct DialogStart {
    ActionTable::Dialog dialog;
    int number;
    ActionTable::DialogInput input;
};

class DispatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("L"));
        ActionTable::clear();
        w = new wMain;
        w->lstGrid->SetColumnCount(4);
        for (int r = 1; r <= 3; ++r) w->lstGrid->AddRow(QString::number(r));
        w->pCurrentColumn = 1;  // as after a heading press: single-column items open their dialogs
        for (const ActionList::Folder& f : ActionList::folders())
            for (const ActionList::TaskItem& item : f.items) {
                const QString text = QLatin1String(item.text);
                ActionTable::addTask(text, [this, text](wMain& m) {
                    if (!m.tryBeginJob()) return;
                    started << text;
                });
            }
        const struct {
            ActionTable::Dialog dialog;
            int count;
        } dialogTasks[] = {
            {ActionTable::Dialog::Find, 5}, {ActionTable::Dialog::Insert, 10}, {ActionTable::Dialog::Columns, 1}};
        for (const auto& tasks : dialogTasks)
            for (int n = 1; n <= tasks.count; ++n)
                ActionTable::addDialogTask(tasks.dialog, n,
                                           [this, dialog = tasks.dialog, n](wMain& m, const ActionTable::DialogInput& in) {
                                               if (refuseDialogTasks || !m.tryBeginJob()) return;
                                               dialogStarts.push_back({dialog, n, in});
                                           });
    }

    void TearDown() override {
        delete w;
        flushDeletes();
        ActionTable::clear();
        mCodeBaseGlv::resetAll();
    }

    // Closed dialogs are deleted later; let that happen.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // What a double click on the list delivers: selected, double-clicked, selected.
    void doubleClick(const QString& text) {
        w->sListSelected(text, 1);
        w->sListSelected(text, 2);
        w->sListSelected(text, 1);
    }

    wMain* w = nullptr;
    QStringList started;                  // item texts whose starter ran
    std::vector<DialogStart> dialogStarts;
    bool refuseDialogTasks = false;       // the registered task declines to start (as on a bad scope)
};
