#pragma once
// The main window: grid, action list, toolbar, options, status controls, and the host of every job.
#include "app/SingleWindow.h"
#include "app/WindowPlacement.h"
#include "platform/grid/ListBox.h"

#include <QMainWindow>
#include <QString>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTimer;
class SourceList;
class SourceListScroller;
class ProgressWheel;
class tbMain;

class wMain : public QMainWindow, public SingleWindow<wMain> {
    Q_OBJECT
public:
    explicit wMain(QWidget* parent = nullptr);
    ~wMain() override;

    // Controls, in the order they are created.
    tbMain* tbMain1 = nullptr;
    QGroupBox* grpData = nullptr;
    platform::ListBox* lstGrid = nullptr;
    QComboBox* popupFONTNAME = nullptr;
    QComboBox* popupFONTSIZE = nullptr;
    QLabel* lblInfo = nullptr;     // status line
    QGroupBox* grpOutput = nullptr;
    std::array<QRadioButton*, 5> rb2{};  // output format: XLS, TAB, CSV, CDL, TXT
    QCheckBox* chkSRO = nullptr;
    QLabel* lblCount = nullptr;    // row count
    QLabel* sttInfo = nullptr;     // scope text under the action list
    SourceList* qList = nullptr;
    SourceListScroller* SourceListScroller1 = nullptr;
    platform::ListBox* lstTranspose = nullptr;  // hidden, unused: the transpose works in the grid's store
    ProgressWheel* pw1 = nullptr;
    QCheckBox* chkLargeText = nullptr;
    QCheckBox* chkGridEdit = nullptr;
    std::array<QRadioButton*, 2> rb1{};  // 0 all columns, 1 selected column
    QProgressBar* proB1 = nullptr;
    QLabel* sttEncoding = nullptr; // the text encoding of import and export
    QCheckBox* chkHoverbox = nullptr;
    QTimer* timCheckUpdates = nullptr;
    QLabel* canImage = nullptr;    // the logo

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
    // How many jobs have begun since the window was made: whether a request started one.
    int jobsBegun() const { return jobsBegun_; }
    // How many saves have put their file in place since the window was made: whether a save
    // wrote its file, by its own account.
    int filesSaved() const { return filesSaved_; }
    void noteFileSaved() { ++filesSaved_; }

    // The format the toolbar's Save passes on for an output choice: "XLS", "TAB", "CSV", "Custom",
    // "Text"; empty for any other value.
    static QString fSaveFormat(int output);

    // Grid and view options (wMain_View.cpp).
    bool lstGrid_HeaderPressed(int column);
    bool lstGrid_CellClick(int row, int column);
    // The pointer at `globalPos` is over (row, column); -1: over no row or right of the last column.
    void lstGrid_MouseMove(int row, int column, QPoint globalPos);
    void lstGrid_MouseExit();
    // The hover box follows a move of the pointer that no motion reported (asked while the box is
    // shown and when the pointer enters the grid).
    void lstGrid_PointerCheck();
    // A scroll brings another cell under a resting pointer: the box shows that one.
    void lstGrid_Scrolled();
    void popupFONTNAME_Open();
    void popupFONTNAME_Change();
    void popupFONTSIZE_Open();
    void popupFONTSIZE_Change();
    void chkLargeText_Action();
    void rb1_Action(int index);
    void rb2_Action(int index);
    void sZoomIn();
    void sZoomOut();
    // The grid options of the action list: every column, the row numbers' included, gets the width
    // `widthPerColumn` ("100", "*").
    void sSetColumnWidths(const QString& widthPerColumn);

    // Toolbar and menus (wMain_Menus.cpp).
    void tbMain1_Action(QAction* item);
    bool _QorPreferences_Action();
    // Opens the Help window, or brings the open one to the front.
    void sHelp();
    bool _HelpVellumaxHelp_Action();
    bool _HelpSendFeedback_Action();
    bool _HelpVisitOurWebsite_Action();
    bool _HelpAboutVellumax_Action();
    bool _FileOpenCSV_Action();
    bool _FileOpenTAB_Action();
    bool _FileSaveCDL_Action();
    bool _FileSaveCSV_Action();
    bool _FileSaveTAB_Action();
    bool _FileSaveXLS_Action();
    bool _FileOpenText_Action();
    bool _FileSaveText_Action();
    bool _HelpTwittertessaline_Action();
    bool _HelpProductWebsiteEnglish_Action();
    bool _HelpTessalineBlog_Action();
    bool _HelpTessalineWebsite_Action();
    bool _UtilitiesFullScrteenToggle_Action();
    bool _ActionsViewWindowSettings_Action();
    bool _FileCheckForUpdates_Action();

    void timCheckUpdates_Action();

    // Action list, dispatch and task dialogs (wMain_Dispatch.cpp, wMain_Dialogs.cpp).
    // Builds the action list's titles, folders and items; the encoding starts as the system's.
    void qList_Open();
    // The action list's events: a folder double click toggles it; item events go to sListSelected.
    void qList_FolderDoubleClicked(class SourceListFolder* folder);
    void qList_ItemSelected(class SourceListItem* item);
    void qList_ItemDoubleClicked(class SourceListItem* item);
    // The action-list dispatcher: kind 2 double click, any other kind a selection.
    void sListSelected(const QString& itemText, int kind);
    // True when pCurrentColumn is a data column (1 .. ColumnCount-1); otherwise says "Please
    // Click a Column Heading to Choose a Column ..." and answers false.
    bool requireChosenColumn() const;
    // Each opener closes the other dialogs it answers for, then shows or closes its own.
    void sOpenFindWindow();
    void sOpenInsertWindow(const QString& prompt);
    void sOpenInsertWindowForRemove();
    void sOpenColumnWindow();
    // Closes the task dialogs that exist (the main window's close); the flags stay as they are.
    void closeTaskDialogs();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _CreateControls0();
    void connectControls();
    void AddMenuHandlers();
    void sSetupWindow();
    void sGetWindowPosition();
    void sCloseWindow();
    void refreshToolbarEnabling();
    // Two-colour rows follow the setting p2ColourGrid ("TRUE" in any letter case).
    void sApplyTwoColourSetting();
    // The hover box shows the cell under the pointer where the window system has it now, or hides
    // where the pointer is on no cell.
    void sHoverToPointer();

    const QString pWindowName = QStringLiteral("Main");
    WindowPlace place_{this, pWindowName};
    bool busy_ = false;
    int jobsBegun_ = 0;
    int filesSaved_ = 0;
    QPoint hoverSeen_;  // the pointer's place when the hover box last followed it
};
