#pragma once
// The Preferences window: the six general settings as three check boxes and three one-character
// fields; Save, Cancel and Delete Preferences. Its place is kept under "Preferences".
#include "app/SingleWindow.h"
#include "windows/PlacedWindow.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class wGeneralSettings : public PlacedWindow, public SingleWindow<wGeneralSettings> {
    Q_OBJECT
public:
    wGeneralSettings();

    // Controls, in the order they are created.
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* chkUseSpeech = nullptr;
    QCheckBox* chkUpdateStartup = nullptr;
    QCheckBox* chk2ColourGrid = nullptr;
    QLabel* sttDelim = nullptr;
    QLineEdit* edtCustomDelim = nullptr;
    QLabel* sttPadChar = nullptr;
    QLineEdit* edtPadChar = nullptr;
    QLineEdit* edtCSVChar = nullptr;
    QLabel* sttDelimCSV = nullptr;
    QPushButton* btnDelPrefs = nullptr;

    void btnSave_Action();
    void btnCancel_Action();
    void btnDelPrefs_Action();

    // Delete Preferences' message, naming the folder that holds the program's data.
    static QString fDeletedMessage();

private:
    void _CreateControls0();
    void Event_Open();
    void forgetInstance() override { forget(); }
};
