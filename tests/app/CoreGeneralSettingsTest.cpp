// The general settings file: six tagged lines, read by position, written byte for byte.
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "support/FifoAtPath.h"
#include "support/FileFaults.h"
#include "support/OwnFileLinks.h"
#include "support/PrintQString.h"
#include "support/Recorders.h"
#include "support/SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

namespace {

using Values = std::array<QString, 6>;

const QByteArray kDefaultFile = "<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
                                "<pUseSpeech>TRUE</pUseSpeech>\n"
                                "<p2ColourGrid>TRUE</p2ColourGrid>\n"
                                "<pCustomDelim>~</pCustomDelim>\n"
                                "<pPadChar>*</pPadChar>\n"
                                "<pCSVChar>,</pCSVChar>\n";
const Values kDefaults{"TRUE", "TRUE", "TRUE", "~", "*", ","};

// A user's own settings, and what reading them gives.
const QByteArray kCustomFile = "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>FALSE</pUseSpeech>\n"
                               "<p2ColourGrid>FALSE</p2ColourGrid>\n<pCustomDelim>;</pCustomDelim>\n"
                               "<pPadChar>-</pPadChar>\n<pCSVChar>|</pCSVChar>\n";
const Values kCustom{"FALSE", "FALSE", "FALSE", ";", "-", "|"};

// Keeps the messages, and what the folder holds as a warning shows.
struct FolderAtWarning : MessageRecorder {
    explicit FolderAtWarning(const QDir& folder) : folder(folder) {}
    void warning(const QString& t) override {
        MessageRecorder::warning(t);
        atWarning = folder.entryList(QDir::Files | QDir::Hidden);
    }
    QDir folder;
    QStringList atWarning;
};

Values current() {
    using namespace mGeneralSettings;
    return {GETpUpdateAtStartup(), GETpUseSpeech(), GETp2ColourGrid(), GETpCustomDelim(), GETpPadChar(), GETpCSVChar()};
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

std::string show(const Values& v) {
    QString out;
    for (const QString& s : v) out += "[" + s + "]";
    return out.toStdString();
}

class CoreGeneralSettings : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mCodebaseStd::sSetFileNameConstants();
        path = mGeneralSettings::fSettingsFilePath();
        QFile::remove(path);
        QDir().rmdir(path);
    }
    void TearDown() override {
        QDir().rmdir(path);
        QFile::remove(path);
    }
    void writeFile(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile() { return contents(path); }

    QString path;
    RecordMessages messages;
};

} // namespace

TEST_F(CoreGeneralSettings, FirstStartWritesTheDefaultsByteForByte) {
    mGeneralSettings::sLoadPrefs();
    EXPECT_EQ(readFile(), kDefaultFile);
    EXPECT_EQ(current(), kDefaults);
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(CoreGeneralSettings, FileIsReadLineByLineByPosition) {
    struct Case {
        const char* name;
        QByteArray file;
        Values expected;
    } cases[] = {
        {"defaults", kDefaultFile, {"TRUE", "TRUE", "TRUE", "~", "*", ","}},
        {"user values",
         "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>FALSE</pUseSpeech>\n"
         "<p2ColourGrid>FALSE</p2ColourGrid>\n<pCustomDelim>|</pCustomDelim>\n<pPadChar>#</pPadChar>\n"
         "<pCSVChar>;</pCSVChar>\n",
         {"FALSE", "FALSE", "FALSE", "|", "#", ";"}},
        {"four lines leave the last two empty",
         "<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n<pUseSpeech>TRUE</pUseSpeech>\n"
         "<p2ColourGrid>TRUE</p2ColourGrid>\n<pCustomDelim>~</pCustomDelim>\n",
         {"TRUE", "TRUE", "TRUE", "~", "", ""}},
        {"lines after the sixth are ignored", kDefaultFile + "<pPadChar>!</pPadChar>\nrubbish\n",
         {"TRUE", "TRUE", "TRUE", "~", "*", ","}},
        {"tags in capitals, value case kept",
         "<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n<PUSESPEECH>false</PUSESPEECH>\n"
         "<p2ColourGrid>TRUE</p2ColourGrid>\n<pCustomDelim>~</pCustomDelim>\n<pPadChar>*</pPadChar>\n"
         "<pCSVChar>,</pCSVChar>\n",
         {"TRUE", "false", "TRUE", "~", "*", ","}},
        {"a line holding another setting's tags reads empty",
         "<pUseSpeech>FALSE</pUseSpeech>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n",
         {"", "", "", "", "", ""}},
        {"CRLF line ends", QByteArray(kDefaultFile).replace("\n", "\r\n"), {"TRUE", "TRUE", "TRUE", "~", "*", ","}},
        {"value holding the closing tag stops at the first one",
         "<pUpdateAtStartup>TR</pUpdateAtStartup>UE</pUpdateAtStartup>\n", {"TR", "", "", "", "", ""}},
        {"empty file", "", {"", "", "", "", "", ""}},
        {"non-ASCII pad text", "\n\n\n\n<pPadChar>\xC2\xB7</pPadChar>\n", {"", "", "", "", QString(QChar(0xB7)), ""}},
    };
    for (const auto& c : cases) {
        writeFile(c.file);
        mGeneralSettings::sLoadPrefs();
        EXPECT_EQ(current(), c.expected) << c.name << ": " << show(current());
        EXPECT_EQ(readFile(), c.file) << c.name << ": reading must not rewrite the file";
    }
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(CoreGeneralSettings, SaveRewritesTheWholeFileAndReadsBack) {
    writeFile(kDefaultFile + "<extra>line</extra>\n");
    mGeneralSettings::sLoadPrefs();
    mGeneralSettings::sSavePrefs("FALSE", "TRUE", "FALSE", "\t", "ab", "");
    EXPECT_EQ(readFile(), "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>TRUE</pUseSpeech>\n"
                          "<p2ColourGrid>FALSE</p2ColourGrid>\n<pCustomDelim>\t</pCustomDelim>\n"
                          "<pPadChar>ab</pPadChar>\n<pCSVChar></pCSVChar>\n");
    // Values are written as they are, even when they look like placeholders or markup.
    const Values odd{"%1", "%2", "<b>", "&amp;", QString(QChar(0xE9)), " "};
    mGeneralSettings::sSavePrefs(odd[0], odd[1], odd[2], odd[3], odd[4], odd[5]);
    EXPECT_EQ(readFile(), "<pUpdateAtStartup>%1</pUpdateAtStartup>\n<pUseSpeech>%2</pUseSpeech>\n"
                          "<p2ColourGrid><b></p2ColourGrid>\n<pCustomDelim>&amp;</pCustomDelim>\n"
                          "<pPadChar>\xC3\xA9</pPadChar>\n<pCSVChar> </pCSVChar>\n");
    mGeneralSettings::sLoadPrefs();
    EXPECT_EQ(current(), odd) << show(current());
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(CoreGeneralSettings, FailedSaveWarnsAndTheValuesStayInEffect) {
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be: it cannot be written
    mGeneralSettings::sSavePrefs("FALSE", "FALSE", "TRUE", ";", "-", "|");
    EXPECT_EQ(current(), (Values{"FALSE", "FALSE", "TRUE", ";", "-", "|"}));
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    EXPECT_EQ(messages.all()[0].text, "Unable to Save the General Settings ...\n" + path + "\nIs a directory");

    messages.clear();
    mGeneralSettings::sLoadPrefs();
    EXPECT_EQ(current(), kDefaults);
    EXPECT_EQ(messages.all().size(), 1u);
}

// A settings file that cannot be written whole (a full data folder, a broken disk) is not
// written at all: the old file stays as it was, with a warning that gives the reason, and the next
// start reads it. Nothing of the new file is there as the warning shows, on any file system.
TEST_F(CoreGeneralSettings, AFailedWriteKeepsTheOldFile) {
    const QDir folder = QFileInfo(path).dir();
    auto recorder = std::make_unique<FolderAtWarning>(folder);
    const FolderAtWarning& seen = *recorder;
    platform::setMessages(std::move(recorder));
    for (const bool named : {false, true})
        for (const WriteFailure& failure : writeFailures(named)) {
            SCOPED_TRACE(failure.name + (named ? ", named" : ""));
            writeFile(kCustomFile);
            const QStringList folderBefore = folder.entryList(QDir::Files | QDir::Hidden);
            seen.log->clear();
            failure.apply([] { EXPECT_FALSE(mGeneralSettings::sSavePrefs("TRUE", "TRUE", "TRUE", "~", "*", ",")); });
            EXPECT_EQ(readFile(), kCustomFile);
            ASSERT_EQ(seen.log->size(), 1u);
            const QStringList lines = seen.log->at(0).text.split(u'\n');
            ASSERT_EQ(lines.size(), 3) << seen.log->at(0).text.toStdString();
            EXPECT_EQ(lines[0], "Unable to Save the General Settings ...");
            EXPECT_EQ(lines[1], path);
            EXPECT_EQ(lines[2], failure.reason);
            EXPECT_EQ(seen.atWarning, folderBefore);
            EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), folderBefore);
            mGeneralSettings::sLoadPrefs();
            EXPECT_EQ(current(), kCustom) << show(current());

            // A first start that cannot write the defaults leaves no file, not an empty one.
            QFile::remove(path);
            seen.log->clear();
            failure.apply([] { mGeneralSettings::sLoadPrefs(); });
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(seen.log->size(), 1u);
            EXPECT_EQ(current(), kDefaults);
        }
}

// The file is written where the links at its path lead; a target that is not a file, or a loop of
// links, is refused with the reason and left as it was.
TEST_F(CoreGeneralSettings, SavedWhereItsLinksLeadOrRefusedWithTheReason) {
    QTemporaryDir targets;
    const QByteArray link = QFile::encodeName(path);
    for (const LinkedTarget& t : linkedTargets(targets.path())) {
        SCOPED_TRACE(t.name);
        QFile::remove(path);
        ASSERT_EQ(::symlink(QFile::encodeName(t.path).constData(), link.constData()), 0);
        EXPECT_TRUE(mGeneralSettings::sSavePrefs("TRUE", "TRUE", "TRUE", "~", "*", ","));
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        QFile written(t.written);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), kDefaultFile);
    }
    EXPECT_TRUE(messages.all().empty());
    for (const RefusedTarget& t : refusedTargets(targets.path())) {
        SCOPED_TRACE(t.name);
        QFile::remove(path);
        ASSERT_EQ(::symlink(QFile::encodeName(t.path).constData(), link.constData()), 0);
        const QStringList before = folderPicture(targets.path());
        messages.clear();
        EXPECT_FALSE(mGeneralSettings::sSavePrefs("TRUE", "TRUE", "TRUE", "~", "*", ","));
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].text, "Unable to Save the General Settings ...\n" + path + "\n" + t.reason);
        EXPECT_EQ(folderPicture(targets.path()), before);
    }
}

// A path that names no file is not read and is left as it is: a FIFO at the path itself (holding
// settings, with a writer that stays, so that reading it would wait for ever), or a link to any node
// a read must refuse. The start goes on at once on the defaults, with the warning of the save of
// them, which is refused in turn.
TEST_F(CoreGeneralSettings, APathThatIsNoFileIsNotReadAndLeftAsItIs) {
    {
        FifoAtPath fifo(path, kCustomFile);
        ASSERT_TRUE(fifo.ready());
        EXPECT_TRUE(fifo.runsWithoutWaiting([] { mGeneralSettings::sLoadPrefs(); }));
        EXPECT_EQ(current(), kDefaults) << show(current());
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].text, "Unable to Save the General Settings ...\n" + path + "\nNot a regular file");
        EXPECT_TRUE(fifo.stillThere());
    }
    QTemporaryDir targets;
    for (const RefusedTarget& t : refusedTargets(targets.path())) {
        SCOPED_TRACE(t.name);
        QFile::remove(path);
        ASSERT_EQ(::symlink(QFile::encodeName(t.path).constData(), QFile::encodeName(path).constData()), 0);
        const QStringList before = folderPicture(targets.path());
        messages.clear();
        EXPECT_TRUE(runsWithoutWaitingOn(targets.path() + "/fifo", [] { mGeneralSettings::sLoadPrefs(); }));
        EXPECT_EQ(current(), kDefaults) << show(current());
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].text, "Unable to Save the General Settings ...\n" + path + "\n" + t.reason);
        EXPECT_EQ(folderPicture(targets.path()), before);
    }
}

// The settings file is read and written only through the user's own links below the data root.
// Another user's link (at the file's name, at the data folder's, or reached through the user's
// own) makes it a file that cannot be saved: the start goes on on the defaults with the usual
// warning, and nothing at the link's far end is made or changed.
TEST_F(CoreGeneralSettings, WrittenOnlyThroughTheUsersOwnLinks) {
    const OwnFileLinkCases links = ownFileLinks();
    const QByteArray saved = "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>TRUE</pUseSpeech>\n"
                             "<p2ColourGrid>FALSE</p2ColourGrid>\n<pCustomDelim>\t</pCustomDelim>\n"
                             "<pPadChar>ab</pPadChar>\n<pCSVChar></pCSVChar>\n";
    const auto texts = [this] {
        QStringList out;
        for (const RecordedMessage& m : messages.all()) out << m.kind + ": " + m.text;
        return out;
    };
    for (const OwnFileLink& c : links.cases) {
        SCOPED_TRACE(c.name);
        const PlantedLink link(c, mCodeBaseGlv::GETpGeneralSettingsFileName(), kCustomFile);
        ASSERT_TRUE(link.ready());
        const QStringList farEnd = link.farEnd();
        messages.clear();
        mGeneralSettings::sLoadPrefs();
        if (c.refused()) {
            const QString warning = "warning: Unable to Save the General Settings ...\n" + path + "\nPermission denied";
            EXPECT_EQ(current(), kDefaults) << show(current());
            EXPECT_FALSE(mGeneralSettings::sSavePrefs("FALSE", "TRUE", "FALSE", "\t", "ab", ""));
            EXPECT_EQ(texts(), (QStringList{warning, warning}));
            EXPECT_EQ(link.farEnd(), farEnd);
        } else {
            EXPECT_EQ(current(), c.targetExists ? kCustom : kDefaults) << show(current());
            EXPECT_EQ(contents(link.target()), c.targetExists ? kCustomFile : kDefaultFile);
            EXPECT_TRUE(mGeneralSettings::sSavePrefs("FALSE", "TRUE", "FALSE", "\t", "ab", ""));
            EXPECT_EQ(contents(link.target()), saved);
            EXPECT_EQ(texts(), QStringList{});
        }
        EXPECT_EQ(link.linkNow(), link.linkBefore());
    }
    if (!links.skipped.empty()) GTEST_SKIP() << links.skipped;
}

TEST(CoreTagReader, TakesTheTextBetweenTheFirstTags) {
    struct Case {
        const char* name;
        QString source, tag, expected;
    } cases[] = {
        {"plain", "<a>x</a>", "a", "x"},
        {"surrounding text", "head <pCSVChar>;</pCSVChar> tail", "pCSVChar", ";"},
        {"untrimmed", "<a>  x  </a>", "a", "  x  "},
        {"empty value", "<a></a>", "a", ""},
        {"case of tags ignored, value kept", "<PUSESPEECH>True</pusespeech>", "pUseSpeech", "True"},
        {"first occurrences count", "<a>1</a><a>2</a>", "a", "1"},
        {"whole text with lines", "<a>1</a>\n<b>2</b>\n", "b", "2"},
        {"no opening tag", "xxxxxxxxxx</a>", "a", ""},
        {"no closing tag", "<a>x", "a", ""},
        {"closing tag first", "</a>x<a>", "a", ""},
        {"closing tag overlapping the opening one", "<a>", "a", ""},
        {"other tag only", "<b>x</b>", "a", ""},
        {"empty source", "", "a", ""},
        {"tag is a prefix of another", "<ab>x</ab><a>y</a>", "a", "y"},
    };
    for (const auto& c : cases) EXPECT_EQ(mCodebaseStd::fParseXMLTypeFile(c.source, c.tag), c.expected) << c.name;
}
