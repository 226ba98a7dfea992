// The update check: the page it asks for, the three dialogs, and silence at start-up.
#include "RawHttpServer.h"
#include "UpdateFixture.h"

#include "platform/Seams.h"
#include "support/ModalBox.h"

#include <QScreen>
#include <QTimer>

namespace {

using platform::MessageButton;
using platform::MessageDialogText;

// These are the two texts of the "no news" dialog: no usable version, or one no newer than 1.10.0.
const QString kNoVersion = "Version Download for VELLUMAX_LINUX\nCurrently Unavailable ...";
const QString kLatest = "Version Download for VELLUMAX_LINUX\nYou Currently Have the Latest Version ...";

} // namespace

TEST_F(UpdateFixture, AsksForThisPlatformsPageOnTheHost) {
    servePage(page("1.10.0", server.url("/v.zip")));
    // Here true marks a check asked for from the menu. The start-up tests below pass false.
    check(true);
    EXPECT_EQ(server.requested, QStringList{kPage});
}

// Versions are compared by number. "1.9.0" is older than "1.10.0" even though it sorts after it as
// text. "2.0-beta" is not a version at all.
TEST_F(UpdateFixture, NoNewsDialogsFromTheMenu) {
    const QString url = server.url("/v.zip");
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString message;
    } cases[] = {
        {"no version tag", "<html><url>x</url></html>", 200, kNoVersion},
        {"empty page", "", 200, kNoVersion},
        {"version tags in the wrong order", "</version>2.0.0<version>", 200, kNoVersion},
        {"closing tag missing", "<version>2.0.0", 200, kNoVersion},
        {"not a version", page("2.0-beta", url), 200, kNoVersion},
        {"the same version", page("1.10.0", url), 200, kLatest},
        {"an older version, by number", page("1.9.0", url), 200, kLatest},
        {"a newer version on a 404 page", page("2.0.0", url), 404, kNoVersion},
        {"a newer version on a 500 page", page("2.0.0", url), 500, kNoVersion},
        {"a newer version to fetch over plain http elsewhere", page("2.0.0", "http://example.invalid/v.zip"), 200,
         kNoVersion},
        {"a newer version with no address", page("2.0.0", ""), 200, kNoVersion},
        {"a page past 1 MiB", page("2.0.0", url) + QByteArray(1 << 20, ' '), 200, kNoVersion},
    };
    // Every no-news dialog must be attached to this widget, while the offer below is shown with no
    // window.
    QWidget parent;
    for (const Case& c : cases) {
        // The dialog recorder is emptied each round, so size 1 means this case alone showed
        // exactly one dialog.
        shown->clear();
        servePage(c.body, c.status);
        check(true, &parent);
        ASSERT_EQ(shown->size(), 1u) << c.name;
        const ShownDialog& d = shown->front();
        EXPECT_EQ(d.text.message, c.message) << c.name;
        // Only the "latest" text pairs with "at a Later Date". Every other failure uses the
        // shorter wording.
        EXPECT_EQ(d.text.explanation, c.message == kLatest ? "Please Try Again at a Later Date ..."
                                                           : "Please Try Again Later ...")
            << c.name;
        EXPECT_EQ(d.text.icon, MessageDialogText::Stop) << c.name;
        EXPECT_EQ(d.text.actionCaption, "Close") << c.name;
        EXPECT_TRUE(d.text.cancelCaption.isEmpty()) << c.name;
        EXPECT_TRUE(d.text.alternateCaption.isEmpty()) << c.name;
        EXPECT_EQ(d.window, &parent) << c.name;
        // A no-news dialog never leads to the save-location dialog.
        EXPECT_TRUE(saveDialog->captions.isEmpty()) << c.name;
    }
}

// The first redirect stays on the test server and is followed to a page with the same version,
// which gives the "latest" text. The second points to plain http on another host, is not followed,
// and ends as "no version".
TEST_F(UpdateFixture, RedirectsAreFollowedOnlyToAddressesThatWouldBeTaken) {
    LocalHttpServer::Reply moved;
    moved.status = 302;
    moved.headers = "Location: " + server.url("/moved.html").toUtf8() + "\r\n";
    server.route(kPage, moved);
    server.route("/moved.html", {200, page("1.10.0", server.url("/v.zip"))});
    check(true);
    EXPECT_EQ(messages(), QStringList{kLatest});

    shown->clear();
    moved.headers = "Location: http://updates.example.invalid/page.html\r\n";
    server.route(kPage, moved);
    check(true);
    EXPECT_EQ(messages(), QStringList{kNoVersion});
}

TEST_F(UpdateFixture, OfferOfANewerVersionWithServerTextAsWritten) {
    // "1.10.1" is newer than "1.10.0"; the texts come through unchanged, entities and markup too.
    servePage(page("1.10.1", server.url("/v.zip"), "Vellumax <b>Next</b>", "Fixes &amp; more\nand speed"));
    QWidget parent;
    check(true, &parent);
    ASSERT_EQ(shown->size(), 1u);
    const ShownDialog& d = shown->front();
    // Two spaces follow the colon. The explanation is the name, the version line, a blank line,
    // then the description.
    EXPECT_EQ(d.text.message, "Version Available:  1.10.1");
    EXPECT_EQ(d.text.explanation, "Vellumax <b>Next</b>\nVersion: 1.10.1\n\nFixes &amp; more\nand speed");
    EXPECT_EQ(d.text.icon, MessageDialogText::Stop);
    EXPECT_EQ(d.text.actionCaption, "Download Now");
    EXPECT_EQ(d.text.cancelCaption, "Cancel");
    EXPECT_EQ(d.window, nullptr);  // on its own, not attached to the main window
    // Answered with Cancel: no save dialog, nothing fetched.
    EXPECT_TRUE(saveDialog->captions.isEmpty());
    EXPECT_EQ(server.requested, QStringList{kPage});
    // No download window exists after Cancel.
    EXPECT_EQ(wAutoUpdate::Existing(), nullptr);
}

TEST_F(UpdateFixture, StartupCheckIsSilentUnlessThereIsANewerVersion) {
    // A 300 ms page limit lets the "never answers" and "cut off" cases end quickly instead of
    // waiting the full limit.
    cAutoUpdate::setPageLimitMs(300);
    const QString url = server.url("/v.zip");
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
    } cases[] = {
        {"no version", {200, "<html></html>"}},
        {"the same version", {200, page("1.10.0", url)}},
        {"an older version", {200, page("1.9.0", url)}},
        {"404", {404, page("2.0.0", url)}},
        {"500", {500, page("2.0.0", url)}},
        {"a plain http download elsewhere", {200, page("2.0.0", "http://example.invalid/v.zip")}},
        {"never answers", {.answer = false}},
        {"cut off", {200, page("2.0.0", url), true, 5000}},
    };
    for (const Case& c : cases) {
        server.route(kPage, c.reply);
        check(false);
        // In every failure case the start-up check shows nothing, not even the no-news dialog that
        // the menu check shows.
        EXPECT_TRUE(shown->empty()) << c.name;
    }
    // With the server shut, the connection is refused outright.
    server.shut();
    check(false);
    EXPECT_TRUE(shown->empty()) << "nobody listening";

    // Changing the host to plain http on another host must also end in silence.
    mCodebaseStd::SETpUpdateHost("http://updates.example.invalid");
    check(false);
    EXPECT_TRUE(shown->empty()) << "plain http to another host";
}

TEST_F(UpdateFixture, StartupCheckOffersANewerVersion) {
    servePage(page("2.0.0", server.url("/v.zip")));
    check(false);
    EXPECT_EQ(messages(), QStringList{"Version Available:  2.0.0"});
}

TEST_F(UpdateFixture, ASilentServerIsGivenUpAfterFiveSecondsWhileTheProgramRunsOn) {
    LocalHttpServer::Reply silent;
    silent.answer = false;
    server.route(kPage, silent);
    // The recorder stands in for the platform timers, so the 5000 ms limit is recorded and not
    // run. The test fires it itself with expire().
    auto recorder = std::make_unique<LimitRecorder>();
    const auto limits = recorder->limits;
    platform::setTimers(std::move(recorder));
    auto c = std::make_shared<cAutoUpdate>();
    std::weak_ptr<cAutoUpdate> alive = c;
    c->sCheckVersion(nullptr, mCodebaseStd::fUpdateKey(), true);
    // After reset, only the pending request can keep the check object alive, and alive tracks when
    // it goes.
    c.reset();
    ASSERT_EQ(limits->size(), 1u);
    EXPECT_EQ(limits->front().ms, 5000);
    // The server has the request, and the event loop goes on while the check waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requested.isEmpty(); }, 60000));
    int ticks = 0;
    // A zero-interval timer that ticks three times shows the event loop keeps running while the
    // request waits.
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 60000));
    EXPECT_FALSE(alive.expired());
    EXPECT_TRUE(shown->empty());
    // Five seconds are up.
    ASSERT_TRUE(limits->front().owner);
    // Firing the recorded limit ends the check. The object is then released, and the no-news
    // dialog is shown.
    limits->front().expire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.expired(); }, 60000));
    EXPECT_EQ(messages(), QStringList{kNoVersion});
}

TEST_F(UpdateFixture, ACheckReturnsBeforeItsAnswer) {
    servePage(page("1.10.0", server.url("/v.zip")));
    auto c = std::make_shared<cAutoUpdate>();
    c->sCheckVersion(nullptr, mCodebaseStd::fUpdateKey(), true);
    // No dialog exists yet, so sCheckVersion has returned before any answer arrived.
    EXPECT_TRUE(shown->empty());
    std::weak_ptr<cAutoUpdate> alive = c;
    c.reset();
    EXPECT_FALSE(alive.expired());  // the pending request holds it
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.expired(); }, 5000));
    EXPECT_EQ(messages(), QStringList{kLatest});
}

TEST_F(UpdateFixture, DownloadNowAsksWhereToSaveOnTheDesktop) {
    servePage(page("2.0.0", server.url("/files/Vellumax-2.0.0-x86_64.tar.gz")));
    // Action is the "Download Now" answer to the offer. The recorded save dialog then returns no
    // location.
    answers->push_back(MessageButton::Action);
    QWidget parent;
    check(true, &parent);
    ASSERT_EQ(saveDialog->captions, QStringList{"Select the Save Location"});
    // The suggested name is the key and ".zip", whatever the address ends in.
    EXPECT_EQ(saveDialog->suggested, QStringList{platform::desktopFolder() + "/Vellumax_linux.zip"});
    // The save dialog was cancelled: nothing fetched, no window.
    EXPECT_EQ(server.requested, QStringList{kPage});
    EXPECT_EQ(wAutoUpdate::Existing(), nullptr);
    EXPECT_TRUE(last.expired());
}

TEST(DesktopFolder, IsTheDesktopOrElseHome) {
    // HOME and XDG_CONFIG_HOME are pointed into a fresh temporary folder. With no Desktop folder
    // there, the answer is home itself.
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    EXPECT_EQ(platform::desktopFolder(), home.path());
    QDir(home.path()).mkdir("Desktop");
    EXPECT_EQ(platform::desktopFolder(), home.filePath("Desktop"));
    // EXPECT failures do not return early, so both variables are always put back.
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

// A check that ends by its time limit or its page cap closes its line at once, and the next check
// reaches the host afresh.
TEST_F(UpdateFixture, AFloodingOrEndlessAnswerIsClosedAndTheNextCheckStartsAfresh) {
    RawHttpServer raw;
    mCodebaseStd::SETpUpdateHost(raw.base());
    auto recorder = std::make_unique<LimitRecorder>();
    const auto limits = recorder->limits;
    platform::setTimers(std::move(recorder));
    // One 1000-byte header line is sent forever. The 64 KiB block is the repeated page body, sent
    // either raw or as chunks.
    const QByteArray fill = "X-Fill: " + QByteArray(1000, 'a') + "\r\n";
    const QByteArray block(64 * 1024, 'x');
    struct Case {
        const char* name;
        RawHttpServer::Script script;
        // Only the slow, unfinished header needs the time limit. The three floods must be stopped
        // by the page cap without it.
        bool endsByTime;
    } cases[] = {
        {"header lines without end", [&](RawHttpServer::Line& l) { l.send("HTTP/1.1 200 OK\r\n"); l.sendForever(fill); }, false},
        {"an endless page in chunks",
         [&](RawHttpServer::Line& l) { l.send(wireHead(200, "Transfer-Encoding: chunked\r\n")); l.sendForever(wireChunk(block)); },
         false},
        {"an endless page without a length", [&](RawHttpServer::Line& l) { l.send(wireHead(200)); l.sendForever(block); }, false},
        {"a header that never ends, slowly",
         [&](RawHttpServer::Line& l) { l.send("HTTP/1.1 200 OK\r\nX-Fill: a"); l.holdUntilClosed(); }, true},
    };
    const QByteArray latest = page("1.10.0", raw.url("/v.zip"));
    int closed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown->clear();
        limits->clear();
        raw.route(kPage, c.script);
        auto check = std::make_shared<cAutoUpdate>();
        std::weak_ptr<cAutoUpdate> alive = check;
        check->sCheckVersion(nullptr, mCodebaseStd::fUpdateKey(), true);
        check.reset();
        if (c.endsByTime) {
            // Each earlier case made two requests: the flooding one and the follow-up check. With
            // closed at 2, the third case waits for request 5.
            ASSERT_TRUE(QTest::qWaitFor([&] { return raw.requests(kPage) == 2 * closed + 1; }, 20000));
            ASSERT_EQ(limits->size(), 1u);
            ASSERT_TRUE(limits->front().owner);
            limits->front().expire();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive.expired(); }, 20000));
        EXPECT_EQ(messages(), QStringList{kNoVersion});
        // The client, not the server, must close the connection, once for each case.
        EXPECT_TRUE(QTest::qWaitFor([&] { return raw.closedByClient() == closed + 1; }, 20000));
        ++closed;

        shown->clear();
        // The follow-up page has an exact Content-Length, so the "latest" text shows that the new
        // request reached the host cleanly.
        raw.route(kPage, [&](RawHttpServer::Line& l) { l.send(wireHead(200, "Content-Length: " + QByteArray::number(latest.size()) + "\r\n") + latest); });
        // this-> is needed because the local shared_ptr named check hides the fixture's check
        // method here.
        this->check(true);
        EXPECT_EQ(messages(), QStringList{kLatest});
        EXPECT_EQ(raw.requests(kPage), 2 * closed);
    }
}

// The version, name and description come from the host: a version of more than 64 characters is
// none, and the offer shows at most a line of the name and twelve lines of the description.
TEST_F(UpdateFixture, LongTextsFromTheHostAreRefusedOrCut) {
    const QString url = server.url("/v.zip");
    const QString ellipsis = QString(QChar(0x2026));
    // "2." plus 62 zeros is 64 characters and is accepted, while 63 zeros is refused. The name
    // keeps "Name " ×19 plus "Name", which is 99 characters, because the blank before the ellipsis
    // is dropped. The description keeps "word " ×119 plus "word", and "line\n" ×11 plus "line" is
    // twelve lines.
    struct Case {
        const char* name;
        QByteArray page;
        QString message;
        QString explanation;  // of the offer
    } cases[] = {
        {"a version of 800 KB", page("2" + QString(".0").repeated(400000), url), kNoVersion, {}},
        {"a version of 65 characters", page("2." + QString(63, '0'), url), kNoVersion, {}},
        {"a version of 64 characters", page("2." + QString(62, '0'), url), "Version Available:  2." + QString(62, '0'),
         "Vellumax 2\nVersion: 2." + QString(62, '0') + "\n\nFaster."},
        {"a version among blanks", page(QString(100000, ' ') + "2.0" + QString(100000, '\n'), url), "Version Available:  2.0",
         "Vellumax 2\nVersion: 2.0\n\nFaster."},
        {"a name of 900,000 characters", page("2.0", url, QString("Name ").repeated(180000)), "Version Available:  2.0",
         QString("Name ").repeated(19) + "Name" + ellipsis + "\nVersion: 2.0\n\nFaster."},
        {"a name of many lines", page("2.0", url, "Vellumax 2\nfor Linux\n"), "Version Available:  2.0",
         "Vellumax 2" + ellipsis + "\nVersion: 2.0\n\nFaster."},
        {"a description of 1 MB", page("2.0", url, "Vellumax 2", QString("word ").repeated(200000)), "Version Available:  2.0",
         "Vellumax 2\nVersion: 2.0\n\n" + QString("word ").repeated(119) + "word" + ellipsis},
        {"a description of 200,000 lines", page("2.0", url, "Vellumax 2", QString("line\n").repeated(200000)),
         "Version Available:  2.0", "Vellumax 2\nVersion: 2.0\n\n" + QString("line\n").repeated(11) + "line" + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown->clear();
        servePage(c.page);
        check(true);
        ASSERT_EQ(messages().size(), 1) << messages().join(" | ").left(300).toStdString();
        EXPECT_EQ(shown->front().text.message, c.message);
        // An empty explanation marks the no-version cases, where only the heading is checked.
        if (!c.explanation.isEmpty()) {
            EXPECT_EQ(shown->front().text.explanation, c.explanation);
        }
    }
}

// The real offer dialog with the longest texts the host can make it show lies wholly on the screen.
TEST_F(UpdateFixture, TheOfferOfLongTextsFitsOnTheScreen) {
    const QString url = server.url("/v.zip");
    // Each word is 47 W's plus a blank, so it can wrap only at its end.
    const QString word = QString("W").repeated(47) + " ";
    struct Case {
        const char* name;
        QByteArray page;
    } cases[] = {
        {"long words", page("2." + QString(62, '0'), url, word.repeated(8000), word.repeated(12000))},
        {"one run without a blank", page("2.0", url, QString(400000, 'W'), QString(600000, 'W'))},
        {"many lines", page("2.0", url, QString("W\n").repeated(1000), QString("W\n").repeated(400000))},
    };
    // The real dialog, not the recorder; it is looked at once it is up, then cancelled.
    platform::setDefaultMessageDialogs({});
    platform::setMessageDialogs(nullptr);
    const auto putBack = qScopeGuard([] {
        platform::setDefaultMessageDialogs([] { return std::make_unique<PrintingMessageDialogs>(); });
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servePage(c.page);
        QRect frame;
        QRect screen;
        QString heading;
        // The box is measured while it is shown, then rejected, which answers the offer with
        // Cancel so nothing is downloaded.
        whileModalBoxShown([this] { check(true); }, [&](QMessageBox& box) {
            frame = box.frameGeometry();
            heading = box.text();
            screen = box.screen()->availableGeometry();
            box.reject();
        });
        // A null frame means the box never appeared.
        ASSERT_FALSE(frame.isNull());
        EXPECT_TRUE(heading.startsWith("Version Available:  2.")) << heading.toStdString();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height() << " on " << screen.width() << "x" << screen.height();
    }
}
