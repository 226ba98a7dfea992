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

// Prints what would have been shown, so an unexpected message is visible in the test log.
class PrintingMessages : public platform::MessageSink {
public:
    void information(const QString& t) override { print("INFORMATION", t); }
    void warning(const QString& t) override { print("WARNING", t); }
    void plain(const QString& t) override { print("MESSAGE", t); }

private:
    static void print(const char* kind, const QString& t) {
        std::fprintf(stderr, "[%s] %s\n", kind, qPrintable(t));
    }
};

// The same for the three-button dialog, answered with its cancel button.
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
    platform::setDefaultMessages([] { return std::make_unique<PrintingMessages>(); });
    platform::setDefaultFileDialogs([] { return std::make_unique<FileDialogAnswers>(); });
    platform::setDefaultMessageDialogs([] { return std::make_unique<PrintingMessageDialogs>(); });
    // Settings, file names and platform code as the program has them after its start.
    Startup::sRunSteps(Startup::sSteps());
    return RUN_ALL_TESTS();
}
