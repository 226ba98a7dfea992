// The imports and exports through the real main window, with recorded dialogs and messages.
#include "IoTestSupport.h"
#include "support/FileChanges.h"
#include "support/FileFaults.h"
#include "support/PrintQString.h"
#include "support/Recorders.h"
#include "support/SaveTargets.h"

#include "app/FileTypes.h"
#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "io/Jobs.h"
#include "io/Register.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/text/TextCodec.h"
#include "platform/threads/WorkerPool.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets fresh global settings: comma as the CSV character and "~" as the custom
// delimiter. It also gets newly registered jobs, recorded dialog answers and a shown wMain.
// messages and dir are declared first, so they outlive TearDown.
class IoJobs : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("L"));
        mGeneralSettings::SETpCSVChar(QStringLiteral(","));
        mGeneralSettings::SETpCustomDelim(QStringLiteral("~"));
        ActionTable::clear();
        io::registerJobs();
        auto d = std::make_unique<FileDialogAnswers>();
        // The raw pointer is taken before ownership moves, so each test can still set openPath,
        // savePath and read captions after installation.
        dialogs = d.get();
        platform::setFileDialogs(std::move(d));
        w = new wMain;
        w->show();
    }

    void TearDown() override {
        // Waiting for threads before the delete keeps a job still running from touching a
        // destroyed wMain.
        platform::waitForThreads();
        delete w;
        platform::setFileDialogs(nullptr);
        ActionTable::clear();
    }

    // A starter name that is not registered fails the test at once. Waiting afterwards makes every
    // check below see the job's finished state, even for jobs that run on workers.
    void run(const char* starter) {
        ASSERT_TRUE(ActionTable::runStarter(QLatin1String(starter), *w)) << starter;
        ASSERT_TRUE(platform::waitForThreads(60000));
    }

    void open(const char* starter, const QByteArray& bytes) {
        // Every open rewrites the same in.txt, so a test that opens twice reads only the newest
        // bytes.
        dialogs->openPath = iotest::writeFile(dir, QStringLiteral("in.txt"), bytes);
        run(starter);
    }

    // Saves to a fresh file and returns its bytes ("<missing>" when none was written).
    QByteArray save(const char* starter) {
        dialogs->savePath = dir.filePath(QStringLiteral("out.txt"));
        // The old out.txt is removed first, so a job that writes nothing reads as "<missing>" and
        // not as the previous case's bytes.
        QFile::remove(dialogs->savePath);
        run(starter);
        return iotest::readFile(dialogs->savePath);
    }

    QStringList rows() const { return iotest::rowsOf(w->lstGrid->store()); }
    QString status() const { return w->lblInfo->text(); }

    void expectIdle() const {
        EXPECT_FALSE(w->busy());
        EXPECT_TRUE(w->pw1->isHidden());
        EXPECT_TRUE(w->proB1->isHidden());
    }

    // The prefix is escaped and must be followed by the elapsed seconds with two decimals and "s]"
    // at the end. So "Finished Import ...  [0.42s]" matches, while "[1.5s]" or trailing text does
    // not.
    static bool isCompletion(const QString& status, const char* prefix) {
        const QRegularExpression re(QRegularExpression::escape(QLatin1String(prefix)) +
                                    QStringLiteral("\\d+\\.\\d\\ds\\]$"));
        return re.match(status).hasMatch();
    }

    RecordMessages messages;
    QTemporaryDir dir;
    FileDialogAnswers* dialogs = nullptr;
    wMain* w = nullptr;
};

TEST_F(IoJobs, OpenFillsTheGridAndReports) {
    struct Case {
        const char* starter;
        QByteArray bytes;
        const char* type;
        QStringList rows;
        int columns;
        const FileType& (*fileType)();
    } cases[] = {
        {"OpenCSV", "a,b,\rc,d,\r", "CSV", {"1|a|b", "2|c|d"}, 3, FileTypes::pCSV},
        {"OpenTAB", "a\t\"b\tc\"\r\nd\r\n", "TAB", {"1|a|b\tc", "2|d|"}, 3, FileTypes::ptab},
        {"OpenText", "a,b\tc\rx", "Text", {"1|a,b\tc", "2|x"}, 2, FileTypes::pText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        // Filters are cleared per case, so the check below sees only the filter offered by this
        // open.
        dialogs->filters.clear();
        open(c.starter, c.bytes);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(w->lstGrid->ColumnCount(), c.columns);
        EXPECT_EQ(w->pOpenedType, c.type);
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("Rows: %1").arg(c.rows.size()));
        EXPECT_TRUE(isCompletion(status(), "Finished Import ...  [")) << status().toStdString();
        EXPECT_TRUE(w->lstGrid->HasHeading());
        EXPECT_EQ(dialogs->filters, QStringList{c.fileType().dialogFilter()});
        EXPECT_TRUE(messages.all().empty());
        expectIdle();
    }
}

TEST_F(IoJobs, OpenedFileShowsItsFirstRowAndColumn) {
    w->resize(900, 600);
    QByteArray large;
    // 5000 rows of 12 tab-separated fields each (the number and 11 "cell"), ending in \r. With
    // 300-pixel columns the grid has room to scroll both ways.
    for (int r = 0; r < 5000; ++r) large += QByteArray::number(r) + QByteArray("\tcell").repeated(11) + '\r';
    open("OpenTAB", large);
    platform::ListBox& grid = *w->lstGrid;
    w->sSetColumnWidths(QStringLiteral("300"));
    grid.UpdateNow();
    // Scrolled down and right, once the view has laid the wide columns out.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        grid.verticalScrollBar()->setValue(60);
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        return grid.rowAt(0) == 60 && grid.columnAt(0) > 0;
    }));

    // A small file: a few rows more than the grid shows.
    open("OpenCSV", QByteArray("a,b\r").repeated(50));
    grid.UpdateNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.ListCount(), 50);
    // A maximum above zero shows the 50 rows overflow the view, so finding row 0 at the top really
    // shows the new open reset the scroll.
    EXPECT_GT(grid.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid.rowAt(0), 0);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid.columnAt(0), 0);
}

TEST_F(IoJobs, TextImportSwitchesToAllColumns) {
    // The second radio button is checked first, so the switch to the first one is seen as done by
    // the text import.
    w->rb1[1]->setChecked(true);
    open("OpenText", "one\ntwo\nthree\n");
    EXPECT_EQ(rows(), QStringList({"1|one", "2|two", "3|three"}));
    EXPECT_EQ(w->lstGrid->ColumnWidths(), "50,*");
    EXPECT_TRUE(w->pAllColumns);
    EXPECT_TRUE(w->rb1[0]->isChecked());
}

TEST_F(IoJobs, CsvScopeAndEncodingAreTakenFromTheWindowAndSettings) {
    // With the CSV character setting cleared, the open still splits at the comma. ISO-8859-1 turns
    // byte 0xE9 into é.
    mGeneralSettings::SETpCSVChar(QString());
    w->pEncoding = "ISO-8859-1";
    open("OpenCSV", "caf\xE9,b");
    EXPECT_EQ(rows(), QStringList({u"1|café|b"_qs}));
    EXPECT_FALSE(w->pAllColumns);

    // Once ";" is set, the comma stays inside the cell.
    mGeneralSettings::SETpCSVChar(QStringLiteral(";"));
    open("OpenCSV", "a;b,c");
    EXPECT_EQ(rows(), QStringList({"1|a|b,c"}));
}

TEST_F(IoJobs, CancelledOrUnreadableOpenChangesNothing) {
    open("OpenCSV", "a,b\n");
    const QStringList before = rows();
    const QString statusBefore = status();

    // An empty answer is a cancelled dialog: nothing happens and no message is shown.
    dialogs->openPath.clear();
    run("OpenText");
    EXPECT_TRUE(messages.all().empty());

    dialogs->openPath = dir.filePath(QStringLiteral("no-such-file.csv"));
    run("OpenTAB");
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    // The warning starts with the heading and the path, each on its own line; the reason follows
    // them and is not compared.
    EXPECT_TRUE(messages.all()[0].text.startsWith("The File Could Not Be Opened ...\n" + dialogs->openPath + "\n"));

    EXPECT_EQ(rows(), before);
    EXPECT_EQ(status(), statusBefore);
    EXPECT_EQ(w->pOpenedType, "CSV");
    EXPECT_EQ(w->lblCount->text(), "Rows: 1");
    expectIdle();

    open("OpenCSV", "x\n");
    EXPECT_EQ(rows(), QStringList({"1|x"}));
}

// What is not a regular file is refused at once by every open: a FIFO (here with a writer that
// never closes it, which once left the program waiting for good), a folder and devices.
TEST_F(IoJobs, PathsThatAreNotRegularFilesAreRefusedAtOnce) {
    open("OpenCSV", "a,b\n");
    const QStringList before = rows();
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // O_RDWR opens the FIFO without waiting for a reader and keeps a writer on it. The 4 bytes
    // written give a reader data but never an end of file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "a,b\n", 4), 4);
    // Each of the 4 paths is tried with each of the 3 opens; every pair must give exactly one
    // warning and leave the grid as it was.
    for (const QString& path : {fifo, dir.path(), QStringLiteral("/dev/null"), QStringLiteral("/dev/zero")})
        for (const char* starter : {"OpenCSV", "OpenTAB", "OpenText"}) {
            SCOPED_TRACE(path.toStdString() + " " + starter);
            messages.clear();
            dialogs->openPath = path;
            run(starter);
            ASSERT_EQ(messages.all().size(), 1u);
            EXPECT_EQ(messages.all()[0].kind, "warning");
            EXPECT_TRUE(messages.all()[0].text.startsWith("The File Could Not Be Opened ...\n" + path + "\n"))
                << messages.all()[0].text.toStdString();
            EXPECT_EQ(rows(), before);
            expectIdle();
        }
    ::close(writer);
}

// An exception on the worker path (a worker thread that cannot start, a chunk whose writing
// throws) ends the job as every unhandled exception does, with its clean-up, and the next job
// runs as usual.
TEST_F(IoJobs, AnExceptionOnTheWorkerPathEndsTheJobAndTheNextOneRuns) {
    // On leaving the test, even by a failed ASSERT, the destructor clears the start failure and
    // sets the worker count back to 0.
    struct Threads {
        Threads() { platform::setWorkerThreadsForTests(4); }
        ~Threads() {
            platform::setWorkerStartFailsForTests(false);
            platform::setWorkerThreadsForTests(0);
        }
    } threads;
    QByteArray lines;
    // Each line is 11 bytes. Saved as CSV each row becomes "cell,other,\r", 12 bytes, which gives
    // the 10000 * 12 expected below.
    for (int i = 0; i < 10000; ++i) lines += "cell,other\n";
    const QString heading = QStringLiteral("Error: 1999\nAn Unhandled Exception Occurred ...\n");
    const QString target = dir.filePath(QStringLiteral("keep.csv"));
    dialogs->savePath = target;
    w->pOutput = 2;   // the toolbar's Save: CSV, on a thread of its own
    struct Case {
        const char* name;
        const char* starter;
        std::function<void()> fault;
    } cases[] = {
        {"open, no worker thread", "OpenCSV", [] { platform::setWorkerStartFailsForTests(true); }},
        {"save, no worker thread", "SaveChoice", [] { platform::setWorkerStartFailsForTests(true); }},
        {"save, a chunk's write throws", "SaveChoice",
         [] {
             platform::setFileFaultForTests([](platform::FileStep step, qint64 at) -> int {
                 // A Write with at 0 passes, so the save gets under way before a later chunk
                 // throws.
                 if (step == platform::FileStep::Write && at > 0) throw std::runtime_error("disk gone");
                 return 0;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a full grid loaded without faults and from keep.csv holding the
        // old bytes. Only the fault set next acts on the run.
        open("OpenCSV", lines);
        ASSERT_EQ(w->lstGrid->ListCount(), 10000);
        iotest::writeFile(dir, QStringLiteral("keep.csv"), "OLD DATA");
        messages.clear();
        if (c.starter == std::string("OpenCSV")) dialogs->openPath = iotest::writeFile(dir, "in.txt", lines);
        c.fault();
        run(c.starter);
        // Faults are cleared before any check, so a failed ASSERT cannot leave them set for the
        // recovery runs or later tests.
        platform::setWorkerStartFailsForTests(false);
        platform::setFileFaultForTests(nullptr);
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_TRUE(messages.all()[0].text.startsWith(heading)) << messages.all()[0].text.toStdString();
        EXPECT_EQ(iotest::readFile(target), "OLD DATA");
        // Hidden files are listed too, so a temporary file left beside keep.csv would fail this.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"in.txt", "keep.csv"}));
        expectIdle();

        // The next open and save run as usual, on the workers.
        messages.clear();
        open("OpenCSV", lines);
        EXPECT_EQ(w->lstGrid->ListCount(), 10000);
        run("SaveChoice");
        EXPECT_TRUE(isCompletion(status(), "CSV Save Complete ...  [")) << status().toStdString();
        EXPECT_EQ(iotest::readFile(target).size(), 10000 * 12);
        EXPECT_TRUE(messages.all().empty());
        expectIdle();
    }
}

TEST_F(IoJobs, DroppedDataWarnsOnceAfterTheImport) {
    QByteArrayList wide;
    for (int i = 1; i <= 70; ++i) wide << QByteArray::number(i);
    // The first line has 70 fields, so 10 are dropped. The second line starts with a byte the
    // chosen encoding cannot read. Both are named in one warning, shown after the import
    // completes.
    open("OpenCSV", wide.join(',') + "\n\xFF,b\n");
    EXPECT_EQ(w->lstGrid->ColumnCount(), 61);
    EXPECT_EQ(w->lstGrid->Cell(0, 60), "60");
    EXPECT_EQ(w->lstGrid->Cell(0, 61), "");
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    EXPECT_EQ(messages.all()[0].text,
              "Some Data Could Not Be Imported ...\n"
              "Lines With More Than 60 Fields, the Rest Dropped: 1 ...\n"
              "Bytes Not Readable in the Chosen Encoding: 1 ...");
    EXPECT_TRUE(isCompletion(status(), "Finished Import ...  ["));
}

// Another program cuts the file short while it is read, inside a line: the rows of the whole lines
// read before stay, the line cut in two gives none, and one warning says the file could not be
// read to the end. UTF-8 files are read in blocks on the workers, UTF-32 files line by line.
TEST_F(IoJobs, AFileCutShortWhileReadKeepsTheRowsReadAndWarns) {
    const struct {
        const char* starter;
        QString delimiter;
        QChar inRows;  // between the two parts in rows(): a column, or the same line's space
    } opens[] = {{"OpenCSV", ",", u'|'}, {"OpenTAB", "\t", u'|'}, {"OpenText", " ", u' '}};
    constexpr int kLines = 40000, kKept = 25000;
    for (const char* encoding : {"UTF-8", "UTF-32"})
        for (const auto& o : opens) {
            SCOPED_TRACE(std::string(o.starter) + ", " + encoding);
            QString text, kept;
            QStringList expected;
            for (int i = 1; i <= kLines; ++i) {
                const QString a = QStringLiteral("r%1").arg(i), b = QStringLiteral("x%1").arg(i);
                text += a + o.delimiter + b + u'\n';
                if (i == kKept) kept = text;
                // For the text open the delimiter is a space and the line goes whole into one
                // cell, so the expected cell is "r1 x1" and not two columns.
                if (i <= kKept) expected << QString::number(i) + u'|' + a + o.inRows + b;
            }
            // Encoding the same text in the chosen encoding makes the byte offset of the cut right
            // for UTF-8 and UTF-32 alike.
            auto bytes = [&](const QString& t) {
                platform::TextEncoder encoder(encoding);
                QByteArray out;
                encoder.encode(t, out);
                return out;
            };
            messages.clear();
            w->pEncoding = encoding;
            dialogs->openPath = iotest::writeFile(dir, QStringLiteral("in.txt"), bytes(text));
            {
                const CutFileWhenRead cut(dialogs->openPath, bytes(kept + "r250").size());
                run(o.starter);
                // changed() confirms the file really was cut while it was read, so the checks
                // below are not met by a file read whole.
                EXPECT_TRUE(cut.changed());
            }
            EXPECT_EQ(rows(), expected);
            EXPECT_EQ(w->lblCount->text(), "Rows: 25000");
            EXPECT_TRUE(isCompletion(status(), "Finished Import ...  [")) << status().toStdString();
            ASSERT_EQ(messages.all().size(), 1u);
            EXPECT_EQ(messages.all()[0].kind, "warning");
            EXPECT_EQ(messages.all()[0].text,
                      "Some Data Could Not Be Imported ...\nThe File Could Not Be Read to the End ...");
            expectIdle();
        }
    w->pEncoding.clear();
}

// A file whose reads end before the size it reports while it stays as it is (a pseudo-file such
// as /sys/kernel/mm/transparent_hugepage/enabled: 23 bytes, 4096 reported) opens without a warning.
TEST_F(IoJobs, AFileWhoseReadsEndBeforeItsSizeOpensWithoutAWarning) {
    const ReadsEndAt pseudo(23);
    // The 23 bytes of text plus 4073 '\0' bytes make a 4096-byte file, so the size reported is
    // 4096 while reads end at 23.
    open("OpenText", "always [madvise] never\n" + QByteArray(4073, '\0'));
    EXPECT_EQ(rows(), QStringList{"1|always [madvise] never"});
    EXPECT_TRUE(messages.all().empty());
    EXPECT_TRUE(isCompletion(status(), "Finished Import ...  [")) << status().toStdString();
}

TEST_F(IoJobs, RowLimitStopsTheImportAndSaysHowMuchWasLeft) {
    Vellumax& app = AppOrThrow();
    const int limit = app.GETpMaxRows();
    // The old limit is restored right after the open and before any check, so a failed ASSERT
    // leaves no limit of 2 for later tests.
    app.SETpMaxRows(2);
    open("OpenTAB", "a\nb\nc\nd\n");
    app.SETpMaxRows(limit);
    EXPECT_EQ(rows(), QStringList({"1|a", "2|b"}));
    EXPECT_EQ(w->lblCount->text(), "Rows: 2");
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text,
              "Some Data Could Not Be Imported ...\nRows Beyond the Limit of 2, Not Read: 2 ...");
}

TEST_F(IoJobs, OneJobAtATime) {
    dialogs->openPath = iotest::writeFile(dir, QStringLiteral("in.txt"), "a\n");
    // The three calls come back to back without waiting. The first takes the job, and the other
    // two start nothing: only one dialog caption is recorded and the opened type stays CSV.
    io::sOpenChoice(*w, QStringLiteral("CSV"));
    io::sOpenChoice(*w, QStringLiteral("Text"));
    io::sSaveChoice(*w, QStringLiteral("CSV"));
    EXPECT_TRUE(w->busy());
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(dialogs->captions.size(), 1);
    EXPECT_EQ(w->pOpenedType, "CSV");

    // A running grid task holds the same state: neither the toolbar nor the File menu starts.
    ASSERT_TRUE(w->tryBeginJob());
    dialogs->captions.clear();
    for (const char* starter : {"OpenCSV", "SaveChoice", "SaveCSV", "SaveXLS"}) run(starter);
    EXPECT_TRUE(dialogs->captions.isEmpty());
    w->endJob();

    // Unknown format names start nothing and leave the state free.
    io::sOpenChoice(*w, QStringLiteral("csv"));
    io::sSaveChoice(*w, QStringLiteral("XLSX"));
    EXPECT_FALSE(w->busy());
}

TEST_F(IoJobs, SavesWriteTheExactBytes) {
    // Every line ends with the delimiter, so the grid holds "a|b" and "|c". Every save below
    // writes a delimiter after each cell and \r after each row.
    open("OpenCSV", "a,b,\r,c,\r");
    struct Case {
        const char* starter;
        int output;  // pOutput for the toolbar's Save
        QByteArray bytes;
        const char* completion;
    } cases[] = {
        {"SaveCSV", 0, "a,b,\r,c,\r", "CSV Save Complete ...  ["},
        {"SaveTAB", 0, "a\tb\t\r\tc\t\r", "TAB Save Complete ...  ["},
        {"SaveCDL", 0, "a~b~\r~c~\r", "CUSTOM Save Complete ...  ["},
        {"SaveText", 0, "a\r\r", "TEXT Save Complete ...  ["},
        {"SaveChoice", 1, "a\tb\t\r\tc\t\r", "TAB Save Complete ...  ["},
        {"SaveChoice", 2, "a,b,\r,c,\r", "CSV Save Complete ...  ["},
        {"SaveChoice", 3, "a~b~\r~c~\r", "CUSTOM Save Complete ...  ["},
        {"SaveChoice", 4, "a\r\r", "TEXT Save Complete ...  ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.starter) + " " + std::to_string(c.output));
        w->pOutput = c.output;
        EXPECT_EQ(save(c.starter), c.bytes);
        EXPECT_TRUE(isCompletion(status(), c.completion)) << status().toStdString();
        expectIdle();
    }
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(IoJobs, SpreadsheetFileHasTitleHeadingsAndTabbedRows) {
    open("OpenCSV", "a,b\n\xC3\xA9,\n");
    const QByteArray title = "Output from Vellumax Professional by Tessaline Version: " +
                             mProgramInfo::GETpProgramVersion().toUtf8() + "\r\r";
    dialogs->filters.clear();
    // The title ends with "\r\r", then comes an empty heading cell per data column, "\t\t\r". Rows
    // follow with a tab after each cell, and é keeps its UTF-8 bytes.
    EXPECT_EQ(save("SaveXLS"), title + "\t\t\r" + "a\tb\t\r\xC3\xA9\t\t\r");
    EXPECT_TRUE(isCompletion(status(), "XLS Save Complete ...  ["));
    EXPECT_EQ(dialogs->filters, QStringList{FileTypes::pExcel().dialogFilter()});

    // pOutput 0 makes SaveChoice write the spreadsheet file. Selected rows only with row 1
    // selected leaves just the é row below the title and heading.
    w->pOutput = 0;
    w->chkSRO->setChecked(true);
    w->lstGrid->SetSelected(1, true);
    EXPECT_EQ(save("SaveChoice"), title + "\t\t\r" + "\xC3\xA9\t\t\r");
    expectIdle();
}

// Cells holding a tab or a line break are quoted as in the TAB export: every row stays one line,
// and the file opened as TAB gives the grid back below the title and heading lines.
TEST_F(IoJobs, SpreadsheetFileReopensAsTheSameGrid) {
    open("OpenTAB", "\"a\tb\"\t\"two\nlines\"\t\r\"\"\"q\"\"\"\tcr\t\r\"x\rx\"\t\r");
    const QStringList grid = rows();
    ASSERT_EQ(grid, QStringList({"1|a\tb|two\nlines", "2|\"q\"|cr", "3|x\rx|"}));
    save("SaveXLS");
    open("OpenTAB", iotest::readFile(dialogs->savePath));
    // The title line, the empty line from "\r\r" and the heading line come first, so the 3 grid
    // rows read back at rows 3 to 5.
    ASSERT_EQ(w->lstGrid->ListCount(), 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c < 3; ++c) EXPECT_EQ(w->lstGrid->Cell(r + 3, c), grid[r].split(u'|')[c]) << r << "," << c;
}

TEST_F(IoJobs, SelectedRowsOnly) {
    open("OpenCSV", "r0\nr1\nr2\nr3\nr4\nr5\n");
    w->chkSRO->setChecked(true);
    w->lstGrid->SetSelected(2, true);
    w->lstGrid->SetSelected(5, true);
    EXPECT_EQ(save("SaveCSV"), "r2,\rr5,\r");

    // No row selected: nothing is written, the old file stays, and the user is told why.
    w->lstGrid->SetListIndex(-1);
    const QString statusBefore = status();
    dialogs->captions.clear();
    for (const char* starter : {"SaveCSV", "SaveTAB", "SaveCDL", "SaveXLS"}) {
        SCOPED_TRACE(starter);
        messages.clear();
        dialogs->savePath = iotest::writeFile(dir, QStringLiteral("old.csv"), "old");
        run(starter);
        // old.csv is rewritten before each starter, so "old" here shows that this starter wrote
        // nothing.
        EXPECT_EQ(iotest::readFile(dialogs->savePath), "old");
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].kind, "information");
        EXPECT_EQ(messages.all()[0].text, "No Rows Are Selected, Nothing Was Saved ...");
        expectIdle();
    }
    EXPECT_TRUE(dialogs->captions.isEmpty());
    EXPECT_EQ(status(), statusBefore);
}

// Our own export reads back as the same grid: a second save gives the same bytes, whatever the
// width (up to the 60 data columns a grid holds).
TEST_F(IoJobs, SavedGridsSurviveTwoRoundTrips) {
    for (int fields : {1, 59, 60, 61}) {
        SCOPED_TRACE(fields);
        QByteArray file;
        for (int r = 0; r < 3; ++r) {
            QByteArrayList cells;
            // Column 2 is left empty in every row, so the round trip also checks empty cells. With
            // 1 field there is no column 2 and nothing is empty.
            for (int c = 1; c <= fields; ++c) cells << (c == 2 ? QByteArray("") : QByteArray::number(r * 100 + c));
            file += cells.join(',') + '\n';
        }
        messages.clear();
        open("OpenCSV", file);
        // 61 fields exceed the 60 a grid holds. For 61, one warning is expected and only 60
        // columns are kept.
        const int kept = std::min(fields, 60);
        EXPECT_EQ(w->lstGrid->ColumnCount(), kept + 1);
        EXPECT_EQ(messages.all().size(), fields > 60 ? 1u : 0u);
        const QStringList grid = rows();
        const QByteArray first = save("SaveCSV");
        open("OpenCSV", first);
        EXPECT_EQ(rows(), grid);
        EXPECT_EQ(w->lstGrid->ColumnCount(), kept + 1);
        const QByteArray second = save("SaveCSV");
        EXPECT_EQ(second, first);
        // Each row writes a comma after each kept cell, so 3 rows give 3 * kept commas: 180 for 61
        // fields.
        EXPECT_EQ(second.count(','), 3 * kept);
    }
}

TEST_F(IoJobs, UnclosedQuoteIsNamedInOneWarning) {
    open("OpenCSV", "a,b\nc,\"d\ne,f\n\xFF\n");
    EXPECT_EQ(rows(), QStringList({"1|a|b", "2|c|\"d", "3|e|f", u"4|\uFFFD|"_qs}));
    EXPECT_EQ(w->lblCount->text(), "Rows: 4");
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    EXPECT_EQ(messages.all()[0].text,
              "Some Data Could Not Be Imported ...\n"
              "Bytes Not Readable in the Chosen Encoding: 1 ...\n"
              "The Quote Opened in Line 2 Is Never Closed: It Was Read as an Ordinary Character ...");
}

TEST_F(IoJobs, RefusalsAndGuards) {
    // An empty grid: no dialog, no message.
    for (const char* starter : {"SaveCSV", "SaveTAB", "SaveCDL", "SaveText", "SaveXLS"}) run(starter);
    EXPECT_TRUE(dialogs->captions.isEmpty());
    EXPECT_TRUE(messages.all().empty());

    open("OpenText", "line\n");
    dialogs->captions.clear();
    const QString statusBefore = status();
    struct Case {
        const char* starter;
        const char* message;
    } cases[] = {
        {"SaveCSV", "You Cannot Save a Text File as a CSV ..."},
        {"SaveTAB", "You Cannot Save a Text File as TAB ..."},
        {"SaveCDL", "You Cannot Save a Text File as CUSTOM ..."},
        {"SaveXLS", "You Cannot Save a Text File as XLS ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        messages.clear();
        EXPECT_EQ(save(c.starter), "<missing>");
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].kind, "information");
        EXPECT_EQ(messages.all()[0].text, c.message);
    }
    EXPECT_TRUE(dialogs->captions.isEmpty());
    EXPECT_EQ(status(), statusBefore);
    // After the refusals the text save still works on the same grid.
    EXPECT_EQ(save("SaveText"), "line\r");

    open("OpenCSV", "a\n");
    // A cleared custom delimiter stops SaveCDL before the dialog, with a warning and no file.
    mGeneralSettings::SETpCustomDelim(QString());
    messages.clear();
    dialogs->captions.clear();
    EXPECT_EQ(save("SaveCDL"), "<missing>");
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    EXPECT_EQ(messages.all()[0].text, "You Have Not Setup a Custom Delimiter ...");
    EXPECT_TRUE(dialogs->captions.isEmpty());
    expectIdle();
}

TEST_F(IoJobs, CancelledSaveWritesNothing) {
    open("OpenCSV", "a\n");
    const QString statusBefore = status();
    // An empty save path is a cancelled dialog.
    dialogs->savePath.clear();
    run("SaveChoice");
    EXPECT_EQ(status(), statusBefore);
    EXPECT_TRUE(messages.all().empty());
    expectIdle();
}

TEST_F(IoJobs, SaveIntoAnUnwritablePlaceWarnsAndKeepsTheStatus) {
    open("OpenCSV", "a\n");
    const QString statusBefore = status();
    dialogs->savePath = dir.filePath(QStringLiteral("no-such-folder/out.csv"));
    run("SaveCSV");
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    EXPECT_TRUE(messages.all()[0].text.startsWith("The File Could Not Be Saved ...\n" + dialogs->savePath + "\n"));
    EXPECT_EQ(status(), statusBefore);
    expectIdle();
}

// Writes that fail half-way (here: the file-size limit) leave the old file as it was.
TEST_F(IoJobs, FailedWriteKeepsThePreviousFile) {
    QByteArray big;
    // Each line is 27 bytes, so the file is 540000 bytes, far above the 65536-byte limit set
    // below. Both saves fail part-way, and each gives its own warning.
    for (int i = 0; i < 20000; ++i) big += "some,text,to,fill,the,file\n";
    open("OpenCSV", big);
    const QString target = iotest::writeFile(dir, QStringLiteral("keep.csv"), "old");
    const QString statusBefore = status();

    dialogs->savePath = target;
    {
        FileSizeLimit limit(64 * 1024);
        for (const char* starter : {"SaveCSV", "SaveXLS"}) run(starter);
    }

    EXPECT_EQ(iotest::readFile(target), "old");
    ASSERT_EQ(messages.all().size(), 2u);
    for (const RecordedMessage& m : messages.all()) EXPECT_TRUE(m.text.startsWith("The File Could Not Be Saved ..."));
    EXPECT_EQ(status(), statusBefore);
    expectIdle();
}

// A small save onto a full disk (where every byte once sat in a buffer until the file was
// replaced, unchecked): each format keeps the old file, warns and reports no success.
TEST_F(IoJobs, SaveOntoAFullDiskKeepsTheOldFileInEveryFormat) {
    open("OpenCSV", "alpha,b\n1,2\n");
    const QString target = dir.filePath(QStringLiteral("old.csv"));
    dialogs->savePath = target;
    for (const bool named : {false, true})
        for (const WriteFailure& failure : writeFailures(named))
            for (const char* starter : {"SaveCSV", "SaveTAB", "SaveCDL", "SaveText", "SaveXLS"}) {
                SCOPED_TRACE(failure.name + " " + starter + (named ? ", named" : ""));
                iotest::writeFile(dir, QStringLiteral("old.csv"), "OLD DATA");
                // The status is set to a known text, so any completion message written by a failed
                // save would show up.
                w->lblInfo->setText(QStringLiteral("before"));
                messages.clear();
                failure.apply([&] { run(starter); });
                EXPECT_EQ(iotest::readFile(target), "OLD DATA");
                ASSERT_EQ(messages.all().size(), 1u);
                EXPECT_EQ(messages.all()[0].kind, "warning");
                EXPECT_TRUE(messages.all()[0].text.startsWith("The File Could Not Be Saved ...\n" + target + "\n"))
                    << messages.all()[0].text.toStdString();
                EXPECT_EQ(status(), "before");
                // Listing hidden files catches a temporary file left behind by any failure.
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"in.txt", "old.csv"}));
                expectIdle();
            }
}

// Every format writes through links to the file they finally name, whatever its name's length,
// and refuses at once, with the reason, a target that is not a regular file, leaving it as it was.
TEST_F(IoJobs, EveryFormatSavesWhereThePathLeadsOrSaysWhyNot) {
    open("OpenCSV", "alpha,b\n1,2\n");
    QTemporaryDir targets;
    const std::vector<LinkedTarget> linked = linkedTargets(targets.path());
    const std::vector<RefusedTarget> refused = refusedTargets(targets.path());
    ASSERT_FALSE(linked.empty());
    const long longest = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    // The name is the maximum length the folder allows: 4 fewer 'n's than that, plus ".csv". With
    // a maximum of 255 that is 251 'n's and 4 characters of suffix.
    const QString longName = dir.filePath(QString(longest - 4, u'n') + ".csv");
    for (const char* starter : {"SaveCSV", "SaveTAB", "SaveCDL", "SaveText", "SaveXLS"}) {
        SCOPED_TRACE(starter);
        // The first save to out.txt gives the bytes each later target must hold.
        const QByteArray saved = save(starter);
        ASSERT_NE(saved, "<missing>");
        for (const LinkedTarget& t : linked) {
            SCOPED_TRACE(t.name);
            iotest::writeFile(targets, QStringLiteral("real/data.csv"), "old");
            QFile::remove(targets.filePath(QStringLiteral("real/new.csv")));
            const QStringList links = folderPicture(targets.filePath(QStringLiteral("links")));
            messages.clear();
            dialogs->savePath = t.path;
            run(starter);
            EXPECT_TRUE(messages.all().empty());
            EXPECT_EQ(iotest::readFile(t.written), saved);
            // The links folder must look the same after the save, so the links themselves were
            // followed and not replaced.
            EXPECT_EQ(folderPicture(targets.filePath(QStringLiteral("links"))), links);
        }
        for (const RefusedTarget& t : refused) {
            SCOPED_TRACE(t.name);
            const QStringList before = folderPicture(targets.path());
            w->lblInfo->setText(QStringLiteral("before"));
            messages.clear();
            dialogs->savePath = t.path;
            run(starter);
            ASSERT_EQ(messages.all().size(), 1u);
            EXPECT_EQ(messages.all()[0].text, "The File Could Not Be Saved ...\n" + t.path + "\n" + t.reason);
            EXPECT_EQ(folderPicture(targets.path()), before);
            EXPECT_EQ(status(), "before");
            expectIdle();
        }
        messages.clear();
        dialogs->savePath = longName;
        run(starter);
        EXPECT_TRUE(messages.all().empty());
        EXPECT_EQ(iotest::readFile(longName), saved);
    }
}

// A large old file is held open while the new one takes its name and freed afterwards.
TEST_F(IoJobs, SavingOverALargeFileReplacesIt) {
    open("OpenCSV", "a,b\r");
    // 9 << 20 bytes of 'x' make the old file far larger than the one written over it.
    const QString target = iotest::writeFile(dir, QStringLiteral("large.csv"), QByteArray(9 << 20, 'x'));
    dialogs->savePath = target;
    run("SaveCSV");
    EXPECT_EQ(iotest::readFile(target), "a,b,\r");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("in.txt"), QStringLiteral("large.csv")}));
    EXPECT_TRUE(messages.all().empty());
    expectIdle();
}

TEST_F(IoJobs, CharactersTheEncodingCannotHoldAreReported) {
    open("OpenCSV", "caf\xC3\xA9,\xE2\x82\xAC\n");
    w->pEncoding = "ASCII";
    // é and € do not exist in ASCII. Each is written as '?' and counted, giving 2, and the save
    // still completes.
    EXPECT_EQ(save("SaveCSV"), "caf?,?,\r");
    EXPECT_TRUE(isCompletion(status(), "CSV Save Complete ...  ["));
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text,
              "Some Characters Cannot Be Written in the Chosen Encoding ...\nCharacters Written as ?: 2 ...");

    w->pEncoding = "UTF-16";
    // UTF-16 writes the mark FF FE and then little-endian units. The text save keeps only "café"
    // and \r, which comes to 2 + 5 * 2 = 12 bytes.
    EXPECT_EQ(save("SaveText"), QByteArray("\xFF\xFE" "c\0a\0f\0\xE9\0\r\0", 12));
}

// The File menu's saves run on the main thread: the file is there when the starter returns.
TEST_F(IoJobs, FileMenuSavesRunAtOnce) {
    open("OpenCSV", "a\n");
    dialogs->savePath = dir.filePath(QStringLiteral("now.csv"));
    // runStarter is called directly, without run's wait for threads, so the checks that follow
    // show the save finished before the starter returned.
    ASSERT_TRUE(ActionTable::runStarter(QStringLiteral("SaveCSV"), *w));
    EXPECT_EQ(platform::runningThreadCount(), 0);
    EXPECT_EQ(iotest::readFile(dialogs->savePath), "a,\r");
    expectIdle();
}

} // namespace
