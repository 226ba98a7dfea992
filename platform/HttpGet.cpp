/*
 * Runs one GET and reports on it through signals. The constructor checks the address, starts the
 * request on a shared network manager and wires up the reply's redirect, readyRead and finished
 * signals. take() moves each arriving chunk into the target device or into the in-memory body.
 * Every failure and the reply's end go through end(), which drops the reply with cancel() and then
 * emits finished(). reply_ being null marks the transfer as over, so each handler returns early
 * once it is cleared, and finished() comes at most once.
 */
#include "platform/HttpGet.h"

#include "platform/Seams.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

namespace {

QNetworkAccessManager& manager() {
    // Made once, on first use, as a child of the application object; a single manager serves every
    // HttpGet.
    static QNetworkAccessManager* m = new QNetworkAccessManager(QCoreApplication::instance());
    return *m;
}

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isAllowedDownloadAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(url.host()));
}

HttpGet::HttpGet(const QUrl& url, int limitMs, QIODevice* target, qint64 maxBodyBytes, QObject* parent)
    : QObject(parent), target_(target), maxBodyBytes_(maxBodyBytes) {
    if (!isAllowedDownloadAddress(url)) {
        errorCode_ = kRefused;
        // Queued, so finished() arrives after the constructor has returned and the caller has
        // connected to it; reply_ stays null, so running() is false.
        QMetaObject::invokeMethod(this, &HttpGet::finished, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    // A redirect is followed only to an address that would be taken to begin with.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    reply_ = manager().get(request);
    connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (!reply_) return;
        // Under UserVerifiedRedirectPolicy, Qt follows a redirect only once redirectAllowed is
        // emitted on the reply.
        if (isAllowedDownloadAddress(target)) emit reply_->redirectAllowed();
        else fail(kRefused);
    });
    connect(reply_, &QIODevice::readyRead, this, &HttpGet::take);
    connect(reply_, &QNetworkReply::finished, this, &HttpGet::onFinished);
    // Once the transfer has ended, the limit's end does nothing.
    if (limitMs > 0) timers().singleShot(limitMs, this, [this] { fail(kTimedOut); });
}

HttpGet::~HttpGet() { cancel(); }

void HttpGet::cancel() {
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

void HttpGet::take() {
    if (!reply_) return;
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    if (target_) {
        // A short write counts as a failure, just as an error does.
        if (target_->write(chunk) != chunk.size()) {
            fail(kWriteFailed);
            return;
        }
    } else if (maxBodyBytes_ >= 0 && body_.size() + chunk.size() > maxBodyBytes_) {
        fail(kTooLarge);
        return;
    } else {
        body_ += chunk;
    }
    // Counted here rather than taken from Qt's own progress signal, which skips updates that
    // come close together.
    received_ += chunk.size();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    emit progress(received_, length.isValid() ? length.toLongLong() : -1);
}

void HttpGet::fail(int code) {
    if (!reply_) return;
    errorCode_ = code;
    // Stays 0 when no reply headers arrived before the failure.
    status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    end();
}

void HttpGet::onFinished() {
    if (!reply_) return;
    // Reads the last chunk before judging the reply, because finished can come without a separate
    // readyRead.
    take();
    if (!reply_) return;  // the last chunk failed and ended the transfer
    status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Example: status 200 with no network error gives 0; a 404 gives 404; status 0 gives Qt's
    // error number.
    const bool httpOk = status_ >= 200 && status_ < 300;
    const QNetworkReply::NetworkError error = reply_->error();
    if (httpOk && error == QNetworkReply::NoError) errorCode_ = 0;
    else if (status_ != 0 && !httpOk) errorCode_ = status_;
    // A 2xx reply cut off on the way ends with the network's error.
    else errorCode_ = error != QNetworkReply::NoError ? error : QNetworkReply::ProtocolFailure;
    end();
}

void HttpGet::end() {
    // cancel() clears reply_ first, so running() is false while finished() is handled and the
    // reply's later signals are ignored.
    cancel();
    emit finished();
}

} // namespace platform
