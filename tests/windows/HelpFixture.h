#pragma once
// A Help window per test, shown offscreen, with speech, printing and messages recorded.
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/widgets/Printers.h"
#include "support/Recorders.h"
#include "windows/tbHelp.h"
#include "windows/wHelp.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Answers the print dialog with a printer writing a PDF file on Letter paper; no path: cancelled.
class PrintAnswer : public platform::Printers {
public:
    std::unique_ptr<QPrinter> OpenPrinterDialog() override {
        ++*asked;
        if (path.isEmpty()) return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        return printer;
    }
    QString path;
    std::shared_ptr<int> asked = std::make_shared<int>(0);
};

class HelpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedSpeech = mGeneralSettings::GETpUseSpeech();
        useSpeech(true);
        printTo(pdfPath());
    }
    void TearDown() override {
        // Deleted, not closed: the close plays a one-second transition.
        delete wHelp::Existing();
        platform::waitForThreads(10000);
        platform::setSpeech(nullptr);
        platform::setPrinters(nullptr);
        mGeneralSettings::SETpUseSpeech(savedSpeech);
    }
    void useSpeech(bool engine) {
        auto recorder = std::make_unique<SpeechRecorder>(engine);
        spoken = recorder->log;
        platform::setSpeech(std::move(recorder));
    }
    // Empty: the dialog is cancelled.
    void printTo(const QString& path) {
        auto printer = std::make_unique<PrintAnswer>();
        printer->path = path;
        printAsked = printer->asked;
        platform::setPrinters(std::move(printer));
    }
    wHelp& open() {
        wHelp& h = wHelp::Instance();
        h.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&h));
        return h;
    }
    static void choose(wHelp& h, const QString& topic) {
        const int row = h.popupHELP->findText(topic);
        ASSERT_GE(row, 0) << topic.toStdString();
        h.popupHELP->setCurrentIndex(row);
    }
    static QString text(wHelp& h) { return h.edtHelpText->toPlainText(); }
    QString pdfPath() const { return folder.filePath("help.pdf"); }

    QTemporaryDir folder;
    RecordMessages messages;
    std::shared_ptr<QStringList> spoken;
    std::shared_ptr<int> printAsked;
    QString savedSpeech;
};
