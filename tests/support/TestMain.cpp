// Shared main of the test programs: a QApplication offscreen, a private data folder, the
// program's start-up steps, and seams that never wait on a modal dialog.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "Recorders.h"
#include "platform/MessageDialog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The three-button dialog printed as the messages are (so an unexpected one shows in the test
// log), answered with its cancel button.
class PrintingMessageDialogs : public platform::MessageDialogs {
public:
    platform::MessageButton show(const platform::MessageDialogText& t, QWidget*) override {
        std::fprintf(stderr, "[DIALOG] %s | %s\n", qPrintable(t.message), qPrintable(t.explanation));
        return platform::MessageButton::Cancel;
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
    Vellumax app(argc, argv);
    platform::setDefaultMessages([] { return std::make_unique<platform::PrintingMessages>(); });
    platform::setDefaultFileDialogs([] { return std::make_unique<FileDialogAnswers>(); });
    platform::setDefaultMessageDialogs([] { return std::make_unique<PrintingMessageDialogs>(); });
    // Settings, file names and platform code as the program has them after its start.
    Startup::sRunSteps(Startup::sSteps());
    return RUN_ALL_TESTS();
}
