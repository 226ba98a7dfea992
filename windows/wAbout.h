#pragma once
// The About window: the application picture, the program's name and subtitle, the version line
// and the maker's notice. Its place is kept under "About".
#include "app/SingleWindow.h"
#include "windows/PlacedWindow.h"

class QLabel;

class wAbout : public PlacedWindow, public SingleWindow<wAbout> {
    Q_OBJECT
public:
    wAbout();

    QLabel* sttProgramName = nullptr;
    QLabel* sttVersion = nullptr;
    QLabel* sttCopyright = nullptr;
    QLabel* sttProgramSubName = nullptr;
    QLabel* canIcon = nullptr;

    // "Version: " + version + " - " + platform letter + " - " + build.
    static QString fVersionLine(const QString& version, const QString& platform, const QString& build);

private:
    void _CreateControls0();
    void Event_Open();
    void forgetInstance() override { forget(); }
};
