// Shared main of the test programs: a QApplication offscreen on a test screen, a private data
// folder, the program's start-up steps, and seams that never wait on a modal dialog.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "Recorders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The offscreen platform's one screen, as large as a common laptop's (its own default is 800 x 800,
// smaller than the main window), so that windows open where their stored places say.
void sUseTestScreen(const QTemporaryDir& dir) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1600, "height": 900,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
    sUseTestScreen(data);
    Vellumax app(argc, argv);
    platform::setDefaultMessages([] { return std::make_unique<platform::PrintingMessages>(); });
    platform::setDefaultFileDialogs([] { return std::make_unique<FileDialogAnswers>(); });
    platform::setDefaultMessageDialogs([] { return std::make_unique<PrintingMessageDialogs>(); });
    // Settings, file names and platform code as the program has them after its start.
    Startup::sRunSteps(Startup::sSteps());
    return RUN_ALL_TESTS();
}
