// The download of a new version and its progress window.
#include "UpdateFixture.h"

#include "app/mCodeBaseGlv.h"
#include "support/FileFaults.h"
#include "support/PrintQString.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr qint64 kMB = 1048576;

QByteArray bytes(qint64 n) {
    QByteArray b(n, '\0');
    for (qint64 i = 0; i < n; ++i) b[i] = static_cast<char>(i * 7 + i / 251);
    return b;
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

    // Waits for an error in the window's title line. A download that succeeds instead closes the
    // window, which deletes itself: that fails here, without reading the window.
    static ::testing::AssertionResult showsAnError(const QPointer<wAutoUpdate>& w) {
        if (!QTest::qWaitFor([&] { return !w || w->stTitle->text().startsWith("Error"); }, 5000) && w)
            return ::testing::AssertionFailure() << "no error shown: " << w->stTitle->text().toStdString();
        if (!w) return ::testing::AssertionFailure() << "the window closed itself: the download succeeded";
        return ::testing::AssertionSuccess();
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
    wAutoUpdate* w = start(file);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->stProgress->text() == "1.5MB of 10 MB"; }, 5000))
        << w->stProgress->text().toStdString() << " | " << w->stTitle->text().toStdString();
    EXPECT_EQ(w->pbDownload->maximum(), 10 * kMB);
    EXPECT_EQ(w->pbDownload->value(), 3 * kMB / 2);
    EXPECT_FALSE(QFile::exists(target()));  // only a whole file takes the chosen name

    QPointer<wAutoUpdate> window = w;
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
    file.body = bytes(kMB);
    file.withLength = false;
    file.sendFirst = kMB / 2;
    file.stallAfterFirst = true;
    wAutoUpdate* w = start(file);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->stProgress->text() == "0.5MB"; }, 5000))
        << w->stProgress->text().toStdString();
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->stProgress->text() == "1MB of 2 MB"; }, 5000));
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
