// The program as main() makes it (its jobs registered, its main window shown), then a user's choice
// of all columns and double click on "Replace Text", which opens the Find dialog with its Find and Replace boxes. Run by the
// screen-reader test over the real accessibility bus. When its standard input ends it prints what
// the two boxes hold, as one line of JSON ({"find": ..., "replace": ...}), and quits.
// Messages are printed on standard error, not shown.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wMain.h"
#include "program/JobRegistration.h"
#include "support/Recorders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

void printBoxes() {
    const wFind* find = wFind::Existing();
    const QJsonObject boxes{{QStringLiteral("find"), find ? find->edtFind->text() : QString()},
                            {QStringLiteral("replace"), find ? find->edtReplace->text() : QString()}};
    std::printf("%s\n", QJsonDocument(boxes).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    Vellumax app(argc, argv);
    platform::setDefaultMessages([] { return std::make_unique<platform::PrintingMessages>(); });
    platform::setMessages(nullptr);
    platform::setDefaultMessageDialogs([] { return std::make_unique<PrintingMessageDialogs>(); });
    registerAllJobs();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) return;
        input.setEnabled(false);
        printBoxes();
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, [] {
        wMain& main = wMain::Instance();
        // All columns, so that the item needs no chosen column.
        main.rb1[0]->setChecked(true);
        for (const int kind : {1, 2, 1}) main.sListSelected(QStringLiteral("Replace Text"), kind);
    });
    return Startup::sRun(app, [] { wMain::Instance().show(); });
}
