// Printing the help text through the print seam to a PDF file, and speaking it through the speech seam.
#include "HelpFixture.h"

#include "platform/widgets/StyledTextPrinter.h"
#include "windows/HelpPrint.h"
#include "windows/HelpTopics.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "support/PrintQString.h"

namespace {

struct PdfPages {
    int count = 0;
    QStringList mediaBoxes;
};

// Qt writes each page object's dictionary in plain text, with its media box.
PdfPages readPdf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString pdf = QString::fromLatin1(f.readAll());
    PdfPages pages;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    pages.count = static_cast<int>(pdf.count(page));
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    for (auto it = box.globalMatch(pdf); it.hasNext();) {
        QStringList points;
        for (const QString& n : it.next().captured(1).simplified().split(' '))
            points << QString::number(qRound(n.toDouble()));
        pages.mediaBoxes << points.join(' ');
    }
    return pages;
}

QString numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("Line %1").arg(i);
    return lines.join('\n');
}

// Bands of inked pixel rows, each one line of text.
int inkedBands(const QImage& image) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 200;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

using HelpPrinting = HelpFixture;
using HelpSpeaking = HelpFixture;

} // namespace

TEST_F(HelpPrinting, PromptAndEachTopicPrintOnOneLetterPage) {
    wHelp& h = open();
    const auto printOnce = [&] {
        QFile::remove(pdfPath());
        h.tbHelp1->tooPrint->trigger();
        return readPdf(pdfPath());
    };
    PdfPages prompt = printOnce();
    EXPECT_EQ(prompt.count, 1);
    EXPECT_EQ(prompt.mediaBoxes, QStringList{"0 0 612 792"});
    for (const char* topic : {"Introduction", "Quick Start", "Windows", "Menus", "Removing Vellumax"}) {
        choose(h, topic);
        EXPECT_EQ(printOnce().count, 1) << topic;
    }
    EXPECT_EQ(*printAsked, 6);
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(HelpPrinting, LongTextPrintsOnAsManyPagesAsItNeeds) {
    wHelp& h = open();
    const int lines = 160;
    h.edtHelpText->setPlainText(numberedLines(lines) + "\n\n\n\n");
    const qreal lineHeight = QFontMetricsF(h.edtHelpText->font()).height();
    const int perPage = static_cast<int>(HelpPrint::kBlockHeight / lineHeight);
    h.tbHelp1->tooPrint->trigger();
    const PdfPages pages = readPdf(pdfPath());
    // Trailing blank lines make no page of their own.
    EXPECT_EQ(pages.count, (lines + perPage - 1) / perPage);
    EXPECT_GE(pages.count, 3);
    EXPECT_EQ(pages.mediaBoxes.size(), pages.count);
}

TEST_F(HelpPrinting, BlocksTakeWholeLinesOnly) {
    const QFont font = [] {
        QFont f;
        f.setPixelSize(12);
        return f;
    }();
    // Enough lines that the text is laid out in more than one go.
    const int lines = 400;
    for (qreal height : {600.0, 100.0, 37.0}) {
        platform::StyledTextPrinter blocks(numberedLines(lines), font, Qt::black, 200);
        int drawnLines = 0;
        int blockCount = 0;
        while (!blocks.Eof() && blockCount < lines) {
            QImage page(200, static_cast<int>(height) + 20, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter g(&page);
            blocks.DrawBlock(g, 0, 10, height);
            g.end();
            const int bands = inkedBands(page);
            EXPECT_GE(bands, 1) << "empty block at height " << height;
            drawnLines += bands;
            ++blockCount;
        }
        // A line cut between two blocks would show in both.
        EXPECT_EQ(drawnLines, lines) << "height " << height;
    }
}

TEST_F(HelpPrinting, EmptyTextIsRefusedCancelPrintsNothingAndAFailedPrinterSaysSo) {
    wHelp& h = open();
    h.edtHelpText->setPlainText({});
    h.tbHelp1->tooPrint->trigger();
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "information");
    EXPECT_EQ(messages.all()[0].text, "There is Nothing to Print ...");
    EXPECT_EQ(*printAsked, 0);
    EXPECT_FALSE(QFile::exists(pdfPath()));

    messages.clear();
    printTo({});
    choose(h, "Menus");
    h.tbHelp1->tooPrint->trigger();
    EXPECT_EQ(*printAsked, 1);
    EXPECT_TRUE(messages.all().empty());
    EXPECT_FALSE(QFile::exists(pdfPath()));

    // A printer that cannot be opened is not passed over in silence.
    printTo(folder.filePath("missing/help.pdf"));
    h.tbHelp1->tooPrint->trigger();
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    EXPECT_EQ(messages.all()[0].text, "The Help Text Could Not Be Printed ...");
}

TEST_F(HelpSpeaking, SpeaksTheWholeTextEachPressWhateverTheSetting) {
    wHelp& h = open();
    mGeneralSettings::SETpUseSpeech("FALSE");
    choose(h, "Removing Vellumax");
    h.tbHelp1->tooSpeak->trigger();
    h.tbHelp1->tooSpeak->trigger();
    platform::waitForThreads(10000);
    const QString page = HelpTopics::fPage(HelpTopics::Remove());
    EXPECT_EQ(*spoken, (QStringList{page, page}));
    // An empty text is handed on as it is.
    h.edtHelpText->setPlainText({});
    h.tbHelp1->tooSpeak->trigger();
    platform::waitForThreads(10000);
    EXPECT_EQ(spoken->size(), 3);
    EXPECT_EQ(spoken->last(), QString());
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(HelpSpeaking, WithoutAnEngineWarnsAndSpeaksNothing) {
    useSpeech(false);
    wHelp& h = open();
    h.tbHelp1->tooSpeak->trigger();
    platform::waitForThreads(10000);
    EXPECT_TRUE(spoken->isEmpty());
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    EXPECT_EQ(messages.all()[0].text, "Sorry: Speech is Not Supported on Linux ...");
}
