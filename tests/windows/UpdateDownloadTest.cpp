// The download of a new version and its progress window.
#include "LoopbackCertificate.h"
#include "RawHttpServer.h"
#include "UpdateFixture.h"

#include "app/mCodeBaseGlv.h"
#include "support/FileFaults.h"
#include "support/PrintQString.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>

#include <zlib.h>

#include <algorithm>
#include <thread>

namespace {

constexpr qint64 kMB = 1048576;

QByteArray bytes(qint64 n) {
    QByteArray b(n, '\0');
    for (qint64 i = 0; i < n; ++i) b[i] = static_cast<char>(i * 7 + i / 251);
    return b;
}

// The bytes as one gzip member.
QByteArray gzipped(const QByteArray& data) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray contentLength(qint64 n) { return "Content-Length: " + QByteArray::number(n) + "\r\n"; }

using Line = RawHttpServer::Line;

// A script that sends the bytes and closes the line, or ends it with a reset.
RawHttpServer::Script sends(const QByteArray& wire, bool reset = false) {
    return [=](Line& line) {
        line.send(wire);
        if (reset) line.reset();
    };
}

} // namespace

class UpdateDownload : public UpdateFixture {
protected:
    // Offers 2.0.0 at `path`, answers Download Now and saves to target().
    wAutoUpdate* start(const LocalHttpServer::Reply& file, const QString& path = "/v.zip") {
        server.route(path, file);
        servePage(page("2.0.0", server.url(path), "Vellumax 2.0 <Linux>"));
        answers->push_back(platform::MessageButton::Action);
        saveDialog->savePath = target();
        check(false);
        return wAutoUpdate::Existing();
    }

    // As start(), with the file served by the raw server, over a file of 1,200 bytes at the target.
    wAutoUpdate* startRaw(RawHttpServer::Script script) {
        writeOldFile();
        raw.route("/v.zip", std::move(script));
        servePage(page("2.0.0", raw.url("/v.zip")));
        answers->push_back(platform::MessageButton::Action);
        saveDialog->savePath = target();
        check(false);
        return wAutoUpdate::Existing();
    }
    void writeOldFile() {
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(old.write(oldFile), oldFile.size());
    }
    QByteArray saved() const {
        QFile f(target());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }
    // Waits for the download to end: "" when the window closed itself, as it does when the file
    // has come whole, else the title line with its error.
    static QString outcome() {
        (void)QTest::qWaitFor([] {
            const wAutoUpdate* w = wAutoUpdate::Existing();
            return !w || w->stTitle->text().startsWith("Error");
        }, 20000);
        const wAutoUpdate* w = wAutoUpdate::Existing();
        return w ? w->stTitle->text() : QString();
    }
    static void closeWindow() {
        if (wAutoUpdate* w = wAutoUpdate::Existing()) QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RawHttpServer raw;
    const QByteArray oldFile = QByteArray(1200, 'o');

    // Waits for an error in the window's title line. A download that succeeds instead closes the
    // window, which deletes itself: that fails here, without reading the window.
    static ::testing::AssertionResult showsAnError(const QPointer<wAutoUpdate>& w) {
        if (!QTest::qWaitFor([&] { return !w || w->stTitle->text().startsWith("Error"); }, 5000) && w)
            return ::testing::AssertionFailure() << "no error shown: " << w->stTitle->text().toStdString();
        if (!w) return ::testing::AssertionFailure() << "the window closed itself: the download succeeded";
        return ::testing::AssertionSuccess();
    }

    // Waits for the bar to stand at exactly `bytes`. The megabyte line is rounded, so it reads its
    // final text while the last few kilobytes are still on their way.
    static ::testing::AssertionResult barReaches(const QPointer<wAutoUpdate>& w, qint64 bytes) {
        if (QTest::qWaitFor([&] { return !w || w->pbDownload->value() == bytes; }, 20000) && w)
            return ::testing::AssertionSuccess();
        if (!w) return ::testing::AssertionFailure() << "the window closed before the bar reached " << bytes;
        return ::testing::AssertionFailure() << "the bar stands at " << w->pbDownload->value() << " of "
                                             << w->pbDownload->maximum() << ", not " << bytes << " | "
                                             << w->stProgress->text().toStdString() << " | "
                                             << w->stTitle->text().toStdString();
    }
};

TEST_F(UpdateDownload, WindowDesign) {
    LocalHttpServer::Reply silent;
    silent.answer = false;
    wAutoUpdate* w = start(silent);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Downloading ...");
    EXPECT_EQ(w->size(), QSize(400, 160));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->pbDownload->geometry(), QRect(20, 70, 360, 20));
    EXPECT_EQ(w->stTitle->geometry(), QRect(20, 38, 360, 20));
    EXPECT_EQ(w->stProgress->geometry(), QRect(20, 92, 360, 20));
    ASSERT_EQ(mCodeBaseGlv::GETpPlatform(), "L");
    EXPECT_EQ(w->btnCancel->geometry(), QRect(300, 124, 80, 30));
    EXPECT_EQ(w->btnCancel->text(), "Cancel");
    EXPECT_TRUE(w->stTitle->font().bold());
    EXPECT_FALSE(w->stProgress->font().bold());
    // Before any data: the name at once (as plain text), the bar at 0 of 100, no megabyte line.
    EXPECT_EQ(w->stTitle->text(), "Vellumax 2.0 <Linux>");
    EXPECT_EQ(w->stTitle->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->pbDownload->maximum(), 100);
    EXPECT_EQ(w->pbDownload->value(), 0);
    EXPECT_TRUE(w->stProgress->text().isEmpty());
    EXPECT_EQ(saveDialog->captions, QStringList{"Select the Save Location"});
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(UpdateDownload, KnownSizeShowsMegabytesAndTheFileAppearsWhole) {
    LocalHttpServer::Reply file;
    file.body = bytes(10 * kMB);
    file.sendFirst = 3 * kMB / 2;
    file.stallAfterFirst = true;
    const QPointer<wAutoUpdate> window = start(file);
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(barReaches(window, 3 * kMB / 2));
    EXPECT_EQ(window->pbDownload->maximum(), 10 * kMB);
    EXPECT_EQ(window->stProgress->text(), "1.5MB of 10 MB");
    EXPECT_EQ(window->stTitle->text(), "Vellumax 2.0 <Linux>");
    EXPECT_FALSE(QFile::exists(target()));  // only a whole file takes the chosen name

    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wAutoUpdate::Existing(); }, 5000));
    QFile saved(target());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == file.body);
    EXPECT_EQ(filesLeft(), QStringList{"new.zip"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(last.expired());  // the window held the update object, and it is gone with it
    EXPECT_EQ(messages(), QStringList{"Version Available:  2.0.0"});
}

TEST_F(UpdateDownload, UnknownSizeShowsABusyBar) {
    LocalHttpServer::Reply file;
    // No bar counts the bytes of a size not known, so the first part is the smallest count shown
    // as 0.5MB: the line reads that only once every byte of it has come.
    constexpr qint64 kFirst = 519046;
    ASSERT_EQ(wAutoUpdate::fMegabytes(kFirst - 1), "0.49");
    ASSERT_EQ(wAutoUpdate::fMegabytes(kFirst), "0.5");
    file.body = bytes(kMB);
    file.withLength = false;
    file.chunked = true;
    file.sendFirst = kFirst;
    file.stallAfterFirst = true;
    wAutoUpdate* w = start(file);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->stProgress->text() == "0.5MB"; }, 20000))
        << w->stProgress->text().toStdString() << " | " << w->stTitle->text().toStdString();
    EXPECT_EQ(w->pbDownload->minimum(), 0);
    EXPECT_EQ(w->pbDownload->maximum(), 0);
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wAutoUpdate::Existing(); }, 5000));
    QFile saved(target());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == file.body);
}

TEST_F(UpdateDownload, CancelAndCloseStopTheTransferAndLeaveNoFile) {
    LocalHttpServer::Reply file;
    file.body = bytes(2 * kMB);
    file.sendFirst = kMB;
    file.stallAfterFirst = true;
    for (bool closeBox : {false, true}) {
        wAutoUpdate* w = start(file);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(barReaches(w, kMB)) << closeBox;
        EXPECT_EQ(w->stProgress->text(), "1MB of 2 MB") << closeBox;
        if (closeBox) w->close();
        else QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        EXPECT_EQ(wAutoUpdate::Existing(), nullptr) << closeBox;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(last.expired()) << closeBox;
        // Whatever the server still sends finds no one to write it.
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.openLines() == 0; }, 60000)) << closeBox;
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(",").toStdString();
    }
}

TEST_F(UpdateDownload, FailuresShowTheirCodeAndLeaveNoFile) {
    LocalHttpServer::Reply cutOff;
    cutOff.body = bytes(kMB);
    cutOff.announced = 2 * kMB;
    LocalHttpServer::Reply missing;
    missing.status = 404;
    missing.body = "no such file";
    LocalHttpServer::Reply broken;
    broken.status = 500;
    broken.body = "oops";
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        QString title;
    } cases[] = {
        {"cut off mid-way", cutOff, "Error: 2"},  // the host closed the line early
        {"404", missing, "Error: 404"},
        {"500", broken, "Error: 500"},
    };
    for (const Case& c : cases) {
        shown->clear();
        const QPointer<wAutoUpdate> w = start(c.reply);
        ASSERT_FALSE(w.isNull()) << c.name;
        ASSERT_TRUE(showsAnError(w)) << c.name;
        EXPECT_EQ(w->stTitle->text(), c.title) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
        EXPECT_TRUE(filesLeft().isEmpty()) << c.name << filesLeft().join(",").toStdString();
        // Cancel then closes the window.
        QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        EXPECT_EQ(wAutoUpdate::Existing(), nullptr) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UpdateDownload, AFileThatCannotBeWrittenIsAnError) {
    LocalHttpServer::Reply file;
    file.body = bytes(1000);
    server.route("/v.zip", file);
    servePage(page("2.0.0", server.url("/v.zip")));
    answers->push_back(platform::MessageButton::Action);
    saveDialog->savePath = folder.filePath("no/such/folder/new.zip");
    check(false);
    wAutoUpdate* w = wAutoUpdate::Existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->stTitle->text(), "Error: -1");
    EXPECT_TRUE(filesLeft().isEmpty());
}

// A disk that fills or fails on the way, up to the final sync: an error, and no file at all.
TEST_F(UpdateDownload, AWriteOrSyncThatFailsIsAnErrorAndLeavesNoFile) {
    LocalHttpServer::Reply file;
    file.body = bytes(100000);
    for (const WriteFailure& failure : writeFailures()) {
        SCOPED_TRACE(failure.name);
        shown->clear();
        failure.apply([&] {
            const QPointer<wAutoUpdate> w = start(file);
            ASSERT_FALSE(w.isNull());
            ASSERT_TRUE(showsAnError(w));
            EXPECT_EQ(w->stTitle->text(), "Error: -1");
        });
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(",").toStdString();
        if (wAutoUpdate* w = wAutoUpdate::Existing()) QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UpdateDownload, ASecondDownloadWhileOneRunsIsRefused) {
    LocalHttpServer::Reply file;
    file.body = bytes(2 * kMB);
    file.sendFirst = kMB;
    file.stallAfterFirst = true;
    wAutoUpdate* w = start(file);
    ASSERT_NE(w, nullptr);
    const std::shared_ptr<cAutoUpdate> first = w->Updater();
    ASSERT_TRUE(first && first->downloading());

    answers->push_back(platform::MessageButton::Action);
    auto c = std::make_shared<cAutoUpdate>();
    std::weak_ptr<cAutoUpdate> second = c;
    c->sCheckVersion(nullptr, mCodebaseStd::fUpdateKey(), false);
    c.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.expired(); }, 5000));
    EXPECT_EQ(messages().size(), 2);                  // both checks offered the version
    EXPECT_EQ(saveDialog->captions.size(), 1);        // only the first asked where to save
    EXPECT_EQ(wAutoUpdate::Existing(), w);
    EXPECT_EQ(w->Updater(), first);
    EXPECT_EQ(server.requested.count("/v.zip"), 1);
}

TEST(DownloadProgressText, MegabytesWithAtMostTwoDecimals) {
    struct Case {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0"}, {1234567, "1.18"}, {3 * kMB / 2, "1.5"}, {10 * kMB, "10"}, {5243, "0.01"}, {5242, "0"},
        {5 * 1024 * kMB, "5120"}, {(qint64(1) << 40) + kMB / 4, "1048576.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(wAutoUpdate::fMegabytes(c.bytes), c.text) << c.bytes;
}

TEST_F(UpdateDownload, SizesPastTwoGigabytesStillShow) {
    wAutoUpdate& w = wAutoUpdate::Instance();
    w.sShowProgress(5 * 512 * kMB, 5 * 1024 * kMB);
    EXPECT_EQ(w.stProgress->text(), "2560MB of 5120 MB");
    EXPECT_GT(w.pbDownload->maximum(), 0);
    EXPECT_EQ(w.pbDownload->value(), w.pbDownload->maximum() / 2);
    w.close();
}

// Only a whole 200 replaces the old file: its end confirmed by the line (the declared length or
// the last chunk), decoded to its end, and not empty. Anything else keeps the old file byte for
// byte and leaves nothing beside it.
TEST_F(UpdateDownload, OnlyAWhole200ReplacesTheOldFile) {
    cAutoUpdate::setDownloadCapBytes(3 * kMB);
    const QByteArray file = bytes(2 * kMB);
    const QByteArray gz = gzipped(file);
    const QByteArray half = gz.left(gz.size() / 2);
    QByteArray garbled = gz;
    garbled[gz.size() / 2] = static_cast<char>(garbled[gz.size() / 2] ^ 0x55);
    const QByteArray big = bytes(4 * kMB);
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    const QByteArray gzip = "Content-Encoding: gzip\r\n";
    struct Case {
        const char* name;
        RawHttpServer::Script script;
        QString title;     // the error shown; empty: the file lands
        QByteArray lands{};
    } cases[] = {
        {"no length, then a reset", sends(wireHead(200) + file.left(kMB), true), "Error: 2"},
        {"no length, then the line closes", sends(wireHead(200) + file.left(kMB)), "Error: 2"},
        {"a length, then a reset", sends(wireHead(200, contentLength(file.size())) + file.left(kMB), true), "Error: 2"},
        {"cut off in a chunk", sends(wireHead(200, chunked) + wireChunk(file).left(kMB)), "Error: 2"},
        {"cut off between chunks", sends(wireHead(200, chunked) + wireChunk(file.left(kMB))), "Error: 2"},
        {"a range never asked for",
         sends(wireHead(206, "Content-Range: bytes 0-1048575/2097152\r\n" + contentLength(kMB)) + file.left(kMB)),
         "Error: 206"},
        {"204", sends(wireHead(204)), "Error: 204"},
        {"an empty 200", sends(wireHead(200, contentLength(0))), "Error: -4"},
        {"an empty 200 in chunks", sends(wireHead(200, chunked) + wireChunk({})), "Error: -4"},
        {"half a gzip stream, its length declared", sends(wireHead(200, gzip + contentLength(half.size())) + half),
         "Error: 399"},
        {"half a gzip stream in whole chunks", sends(wireHead(200, gzip + chunked) + wireChunk(half) + wireChunk({})),
         "Error: 399"},
        {"a garbled gzip stream", sends(wireHead(200, gzip + contentLength(gz.size())) + garbled), "Error: 399"},
        {"an encoding never asked for", sends(wireHead(200, "Content-Encoding: br\r\n" + contentLength(1000)) + file.left(1000)),
         "Error: 399"},
        {"two lengths", sends(wireHead(200, contentLength(1000) + contentLength(file.size())) + file), "Error: 399"},
        {"two lengths in one field", sends(wireHead(200, "Content-Length: 1000, 2097152\r\n") + file), "Error: 399"},
        {"a negative length", sends(wireHead(200, "Content-Length: -5\r\n") + file.left(1000)), "Error: 399"},
        {"a length beside chunks", sends(wireHead(200, contentLength(1000) + chunked) + wireChunk(file.left(1000)) + wireChunk({})),
         "Error: 399"},
        {"more than the declared length", sends(wireHead(200, contentLength(1000)) + file.left(2000)), "Error: -2"},
        {"an undeclared size past the cap", sends(wireHead(200, chunked) + wireChunk(big) + wireChunk({})), "Error: -2"},
        {"gzip past the cap, though its coded length is declared",
         sends(wireHead(200, gzip + contentLength(gzipped(big).size())) + gzipped(big)), "Error: -2"},

        {"whole, its length declared", sends(wireHead(200, contentLength(file.size())) + file), {}, file},
        {"whole, its length declared twice alike", sends(wireHead(200, contentLength(file.size()) + contentLength(file.size())) + file),
         {}, file},
        {"whole, in chunks with an extension and a trailer",
         sends(wireHead(200, chunked) + wireChunk(file.left(kMB)) + "100000;part=2\r\n" + file.mid(kMB) +
               "\r\n0\r\nX-Sum: 1\r\n\r\n"),
         {}, file},
        {"whole, after an interim answer", sends("HTTP/1.1 100 Continue\r\n\r\n" + wireHead(200, contentLength(file.size())) + file),
         {}, file},
        {"whole gzip, its length declared", sends(wireHead(200, gzip + contentLength(gz.size())) + gz), {}, file},
        {"whole gzip of two members in chunks",
         sends(wireHead(200, gzip + chunked) + wireChunk(gzipped(file.left(kMB))) + wireChunk(gzipped(file.mid(kMB))) + wireChunk({})),
         {}, file},
        {"a declared size past the cap", sends(wireHead(200, contentLength(big.size())) + big), {}, big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(startRaw(c.script), nullptr);
        EXPECT_EQ(outcome(), c.title);
        EXPECT_TRUE(saved() == (c.title.isEmpty() ? c.lands : oldFile));
        EXPECT_EQ(filesLeft(), QStringList{"new.zip"});
        closeWindow();
    }
}

// A download that brings no byte for 60 seconds ends with an error; each byte starts the 60
// seconds again.
TEST_F(UpdateDownload, SixtySecondsWithoutAByteEndTheDownload) {
    auto recorder = std::make_unique<LimitRecorder>();
    const auto limits = recorder->limits;
    platform::setTimers(std::move(recorder));
    double now = 1000;
    std::unique_ptr<platform::Clock> previous = platform::setClock(std::make_unique<TestClock>(&now));
    const auto putBack = qScopeGuard([&] { platform::setClock(std::move(previous)); });
    const QByteArray file = bytes(2 * kMB);
    wAutoUpdate* w = startRaw([&](Line& line) {
        line.send(wireHead(200, contentLength(file.size())) + file.left(kMB));
        line.waitForGo(1);
        line.send(file.mid(kMB, kMB / 2));
        line.holdUntilClosed();
    });
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(barReaches(w, kMB));
    EXPECT_EQ(w->stProgress->text(), "1MB of 2 MB");
    ASSERT_EQ(limits->size(), 2u);  // the page's, then the download's
    EXPECT_EQ(limits->back().ms, 60000);

    // Expires the last limit asked for, as its time would.
    const auto expireLast = [&] {
        ASSERT_TRUE(limits->back().owner);
        const std::function<void()> expire = limits->back().expire;
        expire();
    };
    now = 1040;
    raw.go();
    // All of it taken while the clock reads 1040.
    ASSERT_TRUE(barReaches(w, 3 * kMB / 2));
    EXPECT_EQ(w->stProgress->text(), "1.5MB of 2 MB");
    now = 1060;
    expireLast();
    // 20 s since the last byte: 40 s are left.
    ASSERT_EQ(limits->size(), 3u);
    EXPECT_EQ(limits->back().ms, 40000);
    EXPECT_EQ(w->stTitle->text(), "Vellumax 2");

    now = 1100;
    expireLast();
    EXPECT_EQ(outcome(), "Error: 4");
    EXPECT_TRUE(saved() == oldFile);
    EXPECT_EQ(filesLeft(), QStringList{"new.zip"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.closedByClient() == 1; }, 20000));
}

// On a disk slower than the line, the program holds no more of the body than a bounded buffer.
// The first writes each wait, with the event loop running, until the host can send no more: what
// it has sent beyond what was written stays under a fixed bound.
// The host counts as stuck only when the client, its event loop turning again and again, takes
// nothing of the bytes waiting at its end while the host has no room: a client that reads without
// bound takes them in its next turn, however late its thread runs.
TEST_F(UpdateDownload, AFastEndlessBodyIsReadNoFasterThanItIsWritten) {
    constexpr qint64 kBound = 32 * kMB;
    constexpr int kIdleTurns = 100;
    qint64 mostAhead = 0;
    qint64 written = 0;
    InjectFileFault slowDisk([&](platform::FileStep step, qint64 offset) {
        if (step != platform::FileStep::Write) return 0;
        written = offset;
        if (offset < 4 * kMB) {
            int idleTurns = 0;
            qint64 taken = -1;
            // Past twice the bound the fault is plain; waiting longer would only take memory.
            while (idleTurns < kIdleTurns && raw.closedByClient() == 0 && raw.sent() - offset < 2 * kBound) {
                QCoreApplication::processEvents();
                const RawHttpServer::LineState line = raw.lineState();
                const bool idle = line.full && line.waiting > 0 && line.taken >= 0 && line.taken == taken;
                idleTurns = idle ? idleTurns + 1 : 0;
                taken = line.taken;
            }
            mostAhead = std::max(mostAhead, raw.sent() - offset);
        }
        return 0;
    });
    const QByteArray block = bytes(64 * 1024);
    wAutoUpdate* w = startRaw([&](Line& line) {
        line.send(wireHead(200));
        line.sendForever(block);
    });
    ASSERT_NE(w, nullptr);
    // On, now at the disk's full speed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return written >= 64 * kMB; }, 300000));
    EXPECT_LT(mostAhead, kBound);
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.closedByClient() == 1; }, 20000));
    EXPECT_EQ(filesLeft(), QStringList{"new.zip"});
    EXPECT_TRUE(saved() == oldFile);
}

// A body that unpacks to far more than it is is written in bounded steps, with the event loop
// running between them, so the window goes on answering.
TEST_F(UpdateDownload, AnUnpackingBodyIsWrittenInBoundedSteps) {
    const QByteArray file(64 * kMB, '\0');
    const QByteArray gz = gzipped(file);
    // Turns of the event loop, counted by a call that posts itself again each time.
    int ticks = 0;
    QObject turns;
    std::function<void()> tick = [&] {
        ++ticks;
        QMetaObject::invokeMethod(&turns, tick, Qt::QueuedConnection);
    };
    tick();
    // Each write is seen as it starts: a step's bytes are known when the next step starts.
    int tickAtStep = -1;
    qint64 stepStart = 0;
    qint64 mostInAStep = 0;
    const auto stepEndsAt = [&](qint64 offset) { mostInAStep = std::max(mostInAStep, offset - stepStart); };
    InjectFileFault watch([&](platform::FileStep step, qint64 offset) {
        if (step == platform::FileStep::Write && ticks != tickAtStep) {
            stepEndsAt(offset);
            tickAtStep = ticks;
            stepStart = offset;
        }
        return 0;
    });
    ASSERT_NE(startRaw(sends(wireHead(200, "Content-Encoding: gzip\r\n" + contentLength(gz.size())) + gz)), nullptr);
    EXPECT_EQ(outcome(), "");
    EXPECT_EQ(QFileInfo(target()).size(), file.size());
    stepEndsAt(file.size());
    // The writes between two turns of the event loop: one step's, at most a few megabytes.
    EXPECT_LT(mostInAStep, 4 * kMB);
}

// Cancel, the close box and quitting end a download that floods the line: its line closes, and
// the old file stays.
TEST_F(UpdateDownload, CancelCloseAndQuitCloseTheLineOfAFastDownload) {
    const QByteArray block = bytes(64 * 1024);
    const std::function<void(wAutoUpdate*)> ways[] = {
        [](wAutoUpdate* w) { QTest::mouseClick(w->btnCancel, Qt::LeftButton); },
        [](wAutoUpdate* w) { w->close(); },
        [](wAutoUpdate*) { QApplication::closeAllWindows(); },
    };
    int closed = 0;
    for (const auto& end : ways) {
        SCOPED_TRACE(closed);
        // Counted from here: an earlier line sends on until it sees the close, so the sum over all
        // lines can pass a later mark before that download's request has even come.
        const qint64 before = raw.sent();
        wAutoUpdate* w = startRaw([&](Line& line) {
            line.send(wireHead(200));
            line.sendForever(block);
        });
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return raw.sent() - before > 8 * kMB; }, 60000));
        EXPECT_EQ(raw.requests("/v.zip"), closed + 1);
        end(w);
        EXPECT_EQ(wAutoUpdate::Existing(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return raw.closedByClient() == closed + 1; }, 20000));
        ++closed;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(last.expired());
        EXPECT_TRUE(saved() == oldFile);
        EXPECT_EQ(filesLeft(), QStringList{"new.zip"});
    }
}

TEST_F(UpdateDownload, ALongNameIsCutToTheTitleLine) {
    LocalHttpServer::Reply silent;
    silent.answer = false;
    server.route("/v.zip", silent);
    servePage(page("2.0.0", server.url("/v.zip"), QString("Vellumax ").repeated(100000)));
    answers->push_back(platform::MessageButton::Action);
    saveDialog->savePath = target();
    check(false);
    wAutoUpdate* w = wAutoUpdate::Existing();
    ASSERT_NE(w, nullptr);
    const QString title = w->stTitle->text();
    EXPECT_TRUE(title.startsWith("Vellumax Vellumax ")) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QChar(0x2026))) << title.toStdString();
    EXPECT_LE(w->stTitle->fontMetrics().horizontalAdvance(title), w->stTitle->width());
}

// Over https the host's certificate is checked: an untrusted one is a failed handshake, a
// trusted one brings the file.
TEST_F(UpdateDownload, HttpsTakesOnlyATrustedCertificate) {
    const QSslCertificate certificate{QByteArray(kLoopbackCertificate)};
    const QSslKey key(QByteArray(kLoopbackKey), QSsl::Ec);
    ASSERT_FALSE(certificate.isNull());
    ASSERT_FALSE(key.isNull());
    QSslServer tls;
    QSslConfiguration own = QSslConfiguration::defaultConfiguration();
    own.setLocalCertificate(certificate);
    own.setPrivateKey(key);
    tls.setSslConfiguration(own);
    ASSERT_TRUE(tls.listen(QHostAddress::LocalHost));
    const QByteArray file = bytes(kMB);
    QObject::connect(&tls, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* s = tls.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(s, &QIODevice::readyRead, s, [s, request, &file] {
                *request += s->readAll();
                if (!request->contains("\r\n\r\n")) return;
                s->write(wireHead(200, contentLength(file.size())) + file);
                s->disconnectFromHost();
            });
        }
    });
    const QString address = QStringLiteral("https://127.0.0.1:%1/v.zip").arg(tls.serverPort());
    const QSslConfiguration plain = QSslConfiguration::defaultConfiguration();
    const auto putBack = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(plain); });
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        QSslConfiguration client = plain;
        if (trusted) client.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(client);
        writeOldFile();
        servePage(page("2.0.0", address));
        answers->push_back(platform::MessageButton::Action);
        saveDialog->savePath = target();
        check(false);
        ASSERT_NE(wAutoUpdate::Existing(), nullptr);
        EXPECT_EQ(outcome(), trusted ? "" : "Error: 6");
        EXPECT_TRUE(saved() == (trusted ? file : oldFile));
        EXPECT_EQ(filesLeft(), QStringList{"new.zip"});
        closeWindow();
    }
}
