#pragma once
// The update check against a server of the test's own on 127.0.0.1, with its dialogs and the save
// dialog answered by recorders.
#include "LocalHttpServer.h"
#include "app/UpdateEntry.h"
#include "app/mProgramInfo.h"
#include "platform/widgets/MessageDialog.h"
#include "platform/Seams.h"
#include "support/PrintQString.h"
#include "support/Recorders.h"
#include "windows/cAutoUpdate.h"
#include "windows/wAutoUpdate.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct ShownDialog {
    platform::MessageDialogText text;
    QWidget* window;
};

// Records each dialog and answers it from a list (Cancel when the list is empty).
class MessageDialogRecorder : public platform::MessageDialogs {
public:
    platform::MessageButton show(const platform::MessageDialogText& t, QWidget* w) override {
        log->push_back({t, w});
        if (answers->empty()) return platform::MessageButton::Cancel;
        const platform::MessageButton b = answers->front();
        answers->pop_front();
        return b;
    }
    std::shared_ptr<std::vector<ShownDialog>> log = std::make_shared<std::vector<ShownDialog>>();
    std::shared_ptr<std::deque<platform::MessageButton>> answers =
        std::make_shared<std::deque<platform::MessageButton>>();
};

// Keeps each time limit asked for; the test ends it.
class LimitRecorder : public platform::Timers {
public:
    struct Limit {
        int ms;
        QPointer<QObject> owner;
        std::function<void()> expire;
    };
    void singleShot(int ms, QObject* owner, std::function<void()> expire) override {
        limits->push_back({ms, owner, std::move(expire)});
    }
    std::shared_ptr<std::vector<Limit>> limits = std::make_shared<std::vector<Limit>>();
};

class UpdateFixture : public ::testing::Test {
protected:
    static inline const QString kPage = QStringLiteral("/autoupdate/Vellumax_linux.html");

    void SetUp() override {
        ASSERT_EQ(mProgramInfo::GETpProgramVersion(), "1.10.0");
        cAutoUpdate::sRegister();
        mCodebaseStd::SETpUpdateHost(server.base());
        auto dialogs = std::make_unique<MessageDialogRecorder>();
        shown = dialogs->log;
        answers = dialogs->answers;
        platform::setMessageDialogs(std::move(dialogs));
        auto files = std::make_unique<FileDialogAnswers>();
        saveDialog = files.get();
        platform::setFileDialogs(std::move(files));
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        if (wAutoUpdate* w = wAutoUpdate::Existing()) w->close();
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No other test reaches for the network.
        mCodebaseStd::setUpdateCheck({});
        mCodebaseStd::SETpUpdateHost(QString());
        cAutoUpdate::setPageLimitMs(5000);
        cAutoUpdate::setDownloadCapBytes(qint64(2) << 30);
        platform::setTimers(nullptr);
        platform::setMessageDialogs(nullptr);
        platform::setFileDialogs(nullptr);
    }

    // A page with the four tags.
    static QByteArray page(const QString& version, const QString& url, const QString& name = "Vellumax 2",
                           const QString& description = "Faster.") {
        return QString("<html><version>" + version + "</version><url>" + url + "</url><name>" + name +
                       "</name><description>" + description + "</description></html>")
            .toUtf8();
    }
    void servePage(const QByteArray& body, int status = 200) {
        LocalHttpServer::Reply r;
        r.status = status;
        r.body = body;
        server.route(kPage, r);
    }

    // Runs one check and waits until it has ended (its object is gone) or a download holds it.
    void check(bool messages, QWidget* window = nullptr) {
        auto c = std::make_shared<cAutoUpdate>();
        std::weak_ptr<cAutoUpdate> alive = c;
        c->sCheckVersion(window, mCodebaseStd::fUpdateKey(), messages);
        c.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.expired() || wAutoUpdate::Existing(); }, 10000));
        last = alive;
    }
    // The dialogs' messages, in order.
    QStringList messages() const {
        QStringList m;
        for (const ShownDialog& d : *shown) m << d.text.message;
        return m;
    }
    QString target(const QString& name = "new.zip") const { return folder.filePath(name); }
    // Files in the download folder, leftovers of a write included.
    QStringList filesLeft() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    LocalHttpServer server;
    QTemporaryDir folder;
    std::shared_ptr<std::vector<ShownDialog>> shown;
    std::shared_ptr<std::deque<platform::MessageButton>> answers;
    FileDialogAnswers* saveDialog = nullptr;
    std::weak_ptr<cAutoUpdate> last;
};
