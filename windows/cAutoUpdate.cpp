#include "windows/cAutoUpdate.h"

#include "app/UpdateEntry.h"
#include "app/mCodebaseStd.h"
#include "app/mProgramInfo.h"
#include "platform/files/CheckedFile.h"
#include "platform/net/HttpGet.h"
#include "platform/widgets/MessageDialog.h"
#include "platform/Seams.h"
#include "windows/ShownText.h"
#include "windows/VersionNumbers.h"
#include "windows/wAutoUpdate.h"

#include <QLabel>

namespace {

int& pageLimitMs() {
    static int ms = 5000;
    return ms;
}

qint64& downloadCapBytes() {
    static qint64 bytes = qint64(2) << 30;
    return bytes;
}

// An update page is a few lines; anything far larger is not one.
constexpr qint64 kMaxPageBytes = 1 << 20;
// A download that brings no byte for this long has stopped.
constexpr int kDownloadQuietMs = 60000;

// What the offer shows of the host's texts: enough for a name and a few lines of news.
constexpr int kNameChars = 100;
constexpr int kDescriptionLines = 12;
constexpr int kDescriptionChars = 600;

platform::MessageButton showStop(const QString& message, const QString& explanation, const QString& action,
                                 const QString& cancel, QWidget* window) {
    platform::MessageDialogText text;
    text.icon = platform::MessageDialogText::Stop;
    text.message = message;
    text.explanation = explanation;
    text.actionCaption = action;
    text.cancelCaption = cancel;
    return platform::messageDialogs().show(text, window);
}

void showNoNews(const QString& key, const QString& news, const QString& explanation, QWidget* window) {
    showStop("Version Download for " + key.toUpper() + platform::EndOfLine() + news, explanation,
             QStringLiteral("Close"), QString(), window);
}

} // namespace

void cAutoUpdate::CancelLater::operator()(platform::HttpGet* get) const {
    // Its signals may be on their way into one of our handlers; it goes when they are done.
    get->cancel();
    get->disconnect();
    get->deleteLater();
}

cAutoUpdate::cAutoUpdate() = default;
cAutoUpdate::~cAutoUpdate() = default;

void cAutoUpdate::sRegister() {
    mCodebaseStd::setUpdateCheck([](QWidget* parent, const QString& key, bool showMessages) {
        std::make_shared<cAutoUpdate>()->sCheckVersion(parent, key, showMessages);
    });
}

void cAutoUpdate::setPageLimitMs(int ms) { pageLimitMs() = ms; }
void cAutoUpdate::setDownloadCapBytes(qint64 bytes) { downloadCapBytes() = bytes; }

void cAutoUpdate::sCheckVersion(QWidget* window, const QString& key, bool messages) {
    window_ = window;
    key_ = key;
    messages_ = messages;
    const QUrl address(mCodebaseStd::GETpUpdateHost() + "/autoupdate/" + key + ".html");
    page_.reset(new platform::HttpGet(address, {.wholeMs = pageLimitMs(), .maxBodyBytes = kMaxPageBytes}));
    // The request holds the check until its answer has been dealt with; the answer is dealt with
    // from the event loop, not from inside the network's signal, as it may open modal dialogs.
    QObject::connect(
        page_.get(), &platform::HttpGet::finished, page_.get(),
        [self = shared_from_this()] {
            const bool ok = self->page_->errorCode() == 0;
            const QString page = ok ? QString::fromUtf8(self->page_->body()) : QString();
            self->page_.reset();
            self->sPageArrived(page);
        },
        Qt::QueuedConnection);
}

void cAutoUpdate::sPageArrived(const QString& page) {
    QWidget* window = window_.data();
    UpdateVersion = mCodebaseStd::fParseXMLTypeFile(page, QStringLiteral("version")).trimmed();
    const auto offered = VersionNumbers::fParse(UpdateVersion);
    const auto installed = VersionNumbers::fParse(mProgramInfo::GETpProgramVersion());
    if (!offered || !installed) {
        if (messages_)
            showNoNews(key_, QStringLiteral("Currently Unavailable ..."), QStringLiteral("Please Try Again Later ..."),
                       window);
        return;
    }
    if (VersionNumbers::fCompare(*offered, *installed) <= 0) {
        if (messages_)
            showNoNews(key_, QStringLiteral("You Currently Have the Latest Version ..."),
                       QStringLiteral("Please Try Again at a Later Date ..."), window);
        return;
    }
    UpdateURL = mCodebaseStd::fParseXMLTypeFile(page, QStringLiteral("url"));
    UpdateName = ShownText::fBounded(mCodebaseStd::fParseXMLTypeFile(page, QStringLiteral("name")), 1, kNameChars);
    UpdateDescription = ShownText::fBounded(mCodebaseStd::fParseXMLTypeFile(page, QStringLiteral("description")),
                                            kDescriptionLines, kDescriptionChars);
    // Only a download over https (or from this machine) is offered at all.
    if (!platform::isAllowedDownloadAddress(QUrl(UpdateURL.trimmed(), QUrl::StrictMode))) {
        if (messages_)
            showNoNews(key_, QStringLiteral("Currently Unavailable ..."), QStringLiteral("Please Try Again Later ..."),
                       window);
        return;
    }
    const QString eol = platform::EndOfLine();
    const platform::MessageButton answer =
        showStop("Version Available:  " + UpdateVersion,
                 UpdateName + eol + "Version: " + UpdateVersion + eol + eol + UpdateDescription,
                 QStringLiteral("Download Now"), QStringLiteral("Cancel"), nullptr);
    if (answer != platform::MessageButton::Action) return;
    if (fDownloadRunsElsewhere()) {
        // One download at a time: the running one stays in front.
        wAutoUpdate::Existing()->raise();
        wAutoUpdate::Existing()->activateWindow();
        return;
    }
    window = window_.data();
    SaveItem = platform::fileDialogs().saveFile(window, QStringLiteral("Select the Save Location"),
                                                platform::desktopFolder() + "/" + key_ + ".zip",
                                                QStringLiteral("Zip (*.zip)"));
    if (!SaveItem.isEmpty() && !fDownloadRunsElsewhere()) sUpdate(SaveItem, window);
}

bool cAutoUpdate::fDownloadRunsElsewhere() const {
    wAutoUpdate* w = wAutoUpdate::Existing();
    return w && w->Updater() && w->Updater()->downloading();
}

void cAutoUpdate::sUpdate(const QString& file, QWidget* /*window*/) {
    wAutoUpdate& w = wAutoUpdate::Instance();
    w.Associate(shared_from_this());
    w.sShowName(UpdateName);
    // Written beside the chosen file and put in its place only when the whole file has come.
    file_ = std::make_unique<platform::CheckedFile>(file);
    if (!file_->open(QIODevice::WriteOnly)) {
        file_.reset();
        Event_Error(platform::HttpGet::kWriteFailed);
        return;
    }
    download_.reset(new platform::HttpGet(QUrl(UpdateURL.trimmed(), QUrl::StrictMode),
                                          {.quietMs = kDownloadQuietMs, .maxBodyBytes = downloadCapBytes()},
                                          file_.get()));
    QObject::connect(download_.get(), &platform::HttpGet::progress, download_.get(),
                     [this](qint64 received, qint64 total) { Event_ReceiveProgress(received, total); });
    QObject::connect(download_.get(), &platform::HttpGet::finished, download_.get(), [this] {
        int code = download_->errorCode();
        download_.reset();
        if (code == 0 && !file_->commit()) code = platform::HttpGet::kWriteFailed;
        file_.reset();  // an uncommitted file takes its partial data with it
        if (code == 0) Event_DownloadComplete();
        else Event_Error(code);
    });
}

bool cAutoUpdate::downloading() const { return download_ != nullptr; }

void cAutoUpdate::Close() {
    download_.reset();
    file_.reset();
}

void cAutoUpdate::Event_ReceiveProgress(qint64 received, qint64 total) {
    if (wAutoUpdate* w = wAutoUpdate::Existing()) w->sShowProgress(received, total);
}

void cAutoUpdate::Event_DownloadComplete() {
    if (wAutoUpdate* w = wAutoUpdate::Existing()) w->close();
}

void cAutoUpdate::Event_Error(int code) {
    if (wAutoUpdate* w = wAutoUpdate::Existing()) w->sShowError(code);
}
