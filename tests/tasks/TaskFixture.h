#pragma once
// The real main window offscreen with every job registered, a small grid, and recorders for the
// status line (every text the frame writes) and the message boxes.
#include "app/mCodeBaseGlv.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/Seams.h"
#include "program/JobRegistration.h"
#include "support/PrintQString.h"
#include "support/Recorders.h"
#include "tasks/frame/TaskRun.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using Rows = std::vector<std::vector<QString>>;

struct StatusWrite {
    QString text;
    int bar;
    bool progressShown;  // wheel and bar both showing as the text was written
};

// Every reading is a second later, so that the status line is never held back.
class SteppingClock : public platform::Clock {
public:
    double seconds() const override { return now_ += 1.0; }

private:
    mutable double now_ = 0;
};

class TaskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("L"));
        ActionTable::clear();
        registerAllJobs();
        platform::setClock(std::make_unique<SteppingClock>());
        tasks::setStatusObserver([this](const QString& text, int bar) {
            status.push_back({text, bar, !w->pw1->isHidden() && !w->proB1->isHidden()});
        });
        w = &wMain::Instance();
        w->lstGrid->DeleteAllRows();
        w->lstGrid->SetColumnCount(1);
        oneColumn(0);
        w->lblInfo->clear();
        w->lblCount->clear();
        w->pDupesFound = 0;
        w->pEncoding.clear();
    }

    void TearDown() override {
        platform::waitForThreads(60000);
        tasks::setStatusObserver({});
        platform::setClock(nullptr);
        w->closeTaskDialogs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (w->busy()) w->endJob();
        ActionTable::clear();
        mCodeBaseGlv::resetAll();
    }

    // Rows of data cells; column 0 gets the row numbers 1, 2, ... as an import writes them.
    void setGrid(const Rows& rows, int dataColumns = -1) {
        int width = dataColumns;
        if (width < 0) {
            width = 0;
            for (const auto& r : rows) width = std::max<int>(width, r.size());
        }
        w->lstGrid->DeleteAllRows();
        w->lstGrid->SetColumnCount(width + 1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::vector<QString> cells{QString::number(i + 1)};
            cells.insert(cells.end(), rows[i].begin(), rows[i].end());
            w->lstGrid->store().AddRow(std::span<const QString>(cells));
        }
    }

    void select(std::initializer_list<int> rows) {
        for (int r : rows) w->lstGrid->SetSelected(r, true);
    }
    void selectAll() { w->lstGrid->store().SelectAll(); }

    void allColumns() {
        w->rb1[0]->setChecked(true);
        w->pAllColumns = true;
    }
    void oneColumn(int column) {
        w->rb1[1]->setChecked(true);
        w->pAllColumns = false;
        w->pCurrentColumn = column;
    }

    // A double click on the item, as the action list delivers it, then the job to its end.
    void run(const QString& item) {
        w->sListSelected(item, 1);
        w->sListSelected(item, 2);
        w->sListSelected(item, 1);
        ASSERT_TRUE(platform::waitForThreads(60000));
    }
    // Proceed on a task dialog, with its texts, then the job to its end.
    void runDialog(ActionTable::Dialog dialog, int number, const QString& text, const QString& replacement = {},
                   QWidget* origin = nullptr) {
        ActionTable::runDialogTask(dialog, number, *w, {text, replacement, origin});
        ASSERT_TRUE(platform::waitForThreads(60000));
    }
    void runInsert(int number, const QString& text) { runDialog(ActionTable::Dialog::Insert, number, text); }
    void runFind(int number, const QString& text, const QString& replacement = {}) {
        runDialog(ActionTable::Dialog::Find, number, text, replacement);
    }

    // Data cells (from column 1) of every row.
    Rows data() const {
        Rows out;
        for (int r = 0; r < w->lstGrid->ListCount(); ++r) {
            std::vector<QString> row;
            for (int c = 1; c < w->lstGrid->ColumnCount(); ++c) row.push_back(w->lstGrid->Cell(r, c));
            out.push_back(row);
        }
        return out;
    }
    std::vector<QString> rowNumbers() const {
        std::vector<QString> out;
        for (int r = 0; r < w->lstGrid->ListCount(); ++r) out.push_back(w->lstGrid->Cell(r, 0));
        return out;
    }
    std::vector<int> selectedRows() const {
        std::vector<int> out;
        for (int r = 0; r < w->lstGrid->ListCount(); ++r)
            if (w->lstGrid->Selected(r)) out.push_back(r);
        return out;
    }

    std::vector<QString> statusTexts() const {
        std::vector<QString> out;
        for (const StatusWrite& s : status) out.push_back(s.text);
        return out;
    }
    // The completion text without its seconds, which are checked for their form.
    QString completion() const {
        const QString text = w->lblInfo->text();
        static const QRegularExpression seconds(QStringLiteral("  \\[\\d+\\.\\d\\ds\\]$"));
        const QRegularExpressionMatch m = seconds.match(text);
        EXPECT_TRUE(m.hasMatch()) << text.toStdString();
        return m.hasMatch() ? text.left(m.capturedStart()) : text;
    }

    // The messages shown since the last call.
    std::vector<RecordedMessage> takeMessages() {
        std::vector<RecordedMessage> all = messages.all();
        messages.clear();
        return all;
    }
    // One information message with this text, and no other.
    void expectOnlyInformation(const QString& text) {
        const std::vector<RecordedMessage> seen = takeMessages();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, QStringLiteral("information"));
        EXPECT_EQ(seen[0].text, text);
    }

    // Nothing of a job is left showing.
    void expectIdle() const {
        EXPECT_FALSE(w->busy());
        EXPECT_TRUE(w->pw1->isHidden());
        EXPECT_TRUE(w->proB1->isHidden());
    }

    wMain* w = nullptr;
    std::vector<StatusWrite> status;
    RecordMessages messages;
};
