#pragma once
// The main window: grid, action list, status controls, and the host of every job.
#include "platform/ListBox.h"

#include <QMainWindow>
#include <QString>

#include <array>

class QLabel;
class QProgressBar;
class QRadioButton;
class QCheckBox;
class SourceList;
class ProgressWheel;

class wMain : public QMainWindow {
    Q_OBJECT
public:
    // The single instance: the open main window, or a new one.
    static wMain& Instance();
    // The open main window, or nullptr.
    static wMain* Existing();

    explicit wMain(QWidget* parent = nullptr);
    ~wMain() override;

    // Controls the jobs use.
    platform::ListBox* lstGrid = nullptr;
    QLabel* lblInfo = nullptr;     // status line
    QLabel* lblCount = nullptr;    // row count
    QLabel* sttInfo = nullptr;     // scope text under the action list
    QProgressBar* proB1 = nullptr;
    ProgressWheel* pw1 = nullptr;
    std::array<QRadioButton*, 2> rb1{};  // 0 all columns, 1 selected column
    std::array<QRadioButton*, 5> rb2{};  // output format: XLS, TAB, CSV, CDL, TXT
    QCheckBox* chkSRO = nullptr;
    QCheckBox* chkGridEdit = nullptr;
    SourceList* qList = nullptr;

    // Scope and format properties.
    bool pAllColumns = false;
    int pCurrentColumn = 0;
    QString pOpenedType;
    QByteArray pEncoding;   // iconv name; empty is the system default
    int pOutput = 0;
    int pDupesFound = 0;

    // One job at a time: set when a job is asked for, cleared when it ends in any way.
    bool busy() const { return busy_; }
    bool tryBeginJob();
    void endJob();

    // --- Action list, dispatch and task dialogs (wMain_Dispatch.cpp, wMain_Dialogs.cpp) ---
    // Builds the action list's titles, folders and items.
    void qList_Open();
    // The action-list dispatcher: kind 1 single click, kind 2 double click.
    void sListSelected(const QString& itemText, int kind);
    void sOpenFindWindow();
    void sOpenInsertWindow();
    void sOpenInsertWindowForRemove();
    void sOpenColumnWindow();
    // --- end of dispatch block ---

private:
    bool busy_ = false;
};
