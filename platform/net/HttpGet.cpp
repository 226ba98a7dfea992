/*
 * Runs one HTTP/1.1 GET on a socket of its own. open makes the socket and the request goes out
 * once it connects; readyRead and a closed line only queue pump, which reads chunks into an
 * HttpResponseReader, checks the head once in onHead and hands body bytes through decode and
 * deliver. Every transfer ends in complete or fail, both closing the line through closeLine, and
 * since running() only tests socket_, anything arriving after that finds nothing to do. A redirect
 * reopens on the same object with a fresh reader.
 */
#include "platform/net/HttpGet.h"

#include "platform/net/GzipStream.h"
#include "platform/net/HttpResponseReader.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QIODevice>
#include <QScopedValueRollback>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

namespace platform {

namespace {

// What the socket holds that has not been taken yet: the sender waits beyond this.
constexpr qint64 kReadBufferBytes = 4 << 20;
// Bytes read off the line, and decoded bytes handed on, in one step of the event loop.
constexpr qsizetype kStepBytes = 1 << 20;
// The counter is raised before the test, so the 51st redirect fails.
constexpr int kMaxRedirects = 50;

// Only the name localhost or a literal address counts: any other host name gives a null
// QHostAddress, even one that resolves to this machine.
bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Any other 3xx, such as 304, is not followed and fails as a non-200 status.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The socket's errors as Qt's network error numbers (QNetworkReply::NetworkError).
int networkError(int socketError) {
    switch (socketError) {
    case QAbstractSocket::ConnectionRefusedError: return 1;
    case QAbstractSocket::RemoteHostClosedError: return 2;
    case QAbstractSocket::HostNotFoundError: return 3;
    case QAbstractSocket::SocketTimeoutError: return 4;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return 6;
    case QAbstractSocket::ProxyConnectionRefusedError: return 101;
    case QAbstractSocket::ProxyConnectionClosedError: return 102;
    case QAbstractSocket::ProxyNotFoundError: return 103;
    case QAbstractSocket::ProxyConnectionTimeoutError: return 104;
    case QAbstractSocket::ProxyAuthenticationRequiredError: return 105;
    case QAbstractSocket::ProxyProtocolError: return 199;
    default: return 99;
    }
}

QByteArray requestFor(const QUrl& url) {
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty()) path = "/";
    if (url.hasQuery()) path += "?" + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = "[" + host + "]";
    if (url.port() != -1) host += ":" + QByteArray::number(url.port());
    QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    const QString agent = QCoreApplication::applicationName();
    if (!agent.isEmpty())
        request += "User-Agent: " + (agent + "/" + QCoreApplication::applicationVersion()).toUtf8() + "\r\n";
    // gzip is decoded here, to the stream's checked end; no other encoding is taken.
    return request + "Accept-Encoding: gzip\r\nConnection: close\r\n\r\n";
}

} // namespace

bool isAllowedDownloadAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(url.host()));
}

HttpGet::HttpGet(const QUrl& url, const Limits& limits, QIODevice* target, QObject* parent)
    : QObject(parent), limits_(limits), target_(target), toTarget_(target != nullptr) {
    // A refused address still ends in one finished(), queued so the caller can connect to it after
    // construction returns.
    if (!open(url)) {
        errorCode_ = kRefused;
        QMetaObject::invokeMethod(this, &HttpGet::finished, Qt::QueuedConnection);
        return;
    }
    // Once the transfer has ended, a limit's end does nothing.
    if (limits_.wholeMs > 0) timers().singleShot(limits_.wholeMs, this, [this] { fail(kTimedOut); });
    if (limits_.quietMs > 0) {
        lastByte_ = clock().seconds();
        watchQuiet(limits_.quietMs);
    }
}

HttpGet::~HttpGet() { cancel(); }

// Serves the first URL and each redirect, changing nothing when the address is refused.
bool HttpGet::open(const QUrl& url) {
    if (!isAllowedDownloadAddress(url)) return false;
    url_ = url;
    reader_ = std::make_unique<HttpResponseReader>();
    lineClosed_ = false;
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QAbstractSocket* socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    socket->setReadBufferSize(kReadBufferBytes);
    connect(socket, &QAbstractSocket::readyRead, this, &HttpGet::schedulePump);
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        lineClosed_ = true;
        schedulePump();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { onSocketError(error); });
    const quint16 port = static_cast<quint16>(url.port(tls ? 443 : 80));
    if (tls) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        connect(ssl, &QSslSocket::encrypted, this, &HttpGet::sendRequest);
        ssl->connectToHostEncrypted(url.host(), port);
    } else {
        connect(socket, &QAbstractSocket::connected, this, &HttpGet::sendRequest);
        socket->connectToHost(url.host(), port);
    }
    return true;
}

void HttpGet::sendRequest() {
    if (socket_) socket_->write(requestFor(url_));
}

void HttpGet::onSocketError(int error) {
    // The line's end is judged by what came before it: a body may be whole by then.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        lineClosed_ = true;
        schedulePump();
        return;
    }
    fail(networkError(error));
}

void HttpGet::cancel() {
    closeLine();
    // fail runs this too, so after any failure body() is empty.
    body_ = QByteArray();
}

void HttpGet::schedulePump() {
    if (pumpQueued_ || !socket_) return;
    pumpQueued_ = true;
    // From the event loop, so that input waiting there goes first.
    QMetaObject::invokeMethod(this, &HttpGet::pump, Qt::QueuedConnection);
}

void HttpGet::pump() {
    pumpQueued_ = false;
    // A write that lets the event loop run, as a slow device's may, starts no step inside this one.
    if (pumping_) {
        schedulePump();
        return;
    }
    const QScopedValueRollback inStep(pumping_, true);
    // room counts decoded bytes handed on in this step; once it is spent, whatever is left in
    // coded_ or the socket waits for the next queued step.
    qsizetype room = kStepBytes;
    while (socket_ && room > 0) {
        if (codedAt_ < coded_.size()) {
            if (!decode(room)) return;
            continue;
        }
        const QByteArray bytes = socket_->read(kStepBytes);
        if (bytes.isEmpty()) break;
        lastByte_ = clock().seconds();
        coded_.clear();
        codedAt_ = 0;
        // Comparing before and after runs onHead once, in the read where the head completes.
        const bool headBefore = reader_->headRead();
        const bool ok = reader_->feed(bytes, coded_);
        // False means a failure or a redirect; either way this reader is done with, and a
        // redirect's new socket starts the next pump through its readyRead.
        if (!headBefore && reader_->headRead() && !onHead()) return;
        if (!ok) {
            // A body past its declared length counts as too large; any other fault of the reader
            // is a protocol failure.
            fail(reader_->fault() == HttpResponseReader::Fault::PastItsLength ? kTooLarge : kProtocolFailure);
            return;
        }
    }
    if (!socket_) return;
    // In this order: work left means another step; else a reader that saw the body's end
    // completes; else a closed line means it ended early; else the next readyRead resumes.
    if (codedAt_ < coded_.size() || socket_->bytesAvailable() > 0) schedulePump();
    else if (reader_->ended()) complete();
    else if (lineClosed_) fail(kClosedEarly);
}

bool HttpGet::onHead() {
    status_ = reader_->status();
    if (isRedirect(status_)) {
        const QList<QByteArray> location = reader_->values("location");
        if (location.size() == 1) {
            const QUrl next = url_.resolved(QUrl::fromEncoded(location.front()));
            if (++redirects_ > kMaxRedirects) fail(kTooManyRedirects);
            else if (!isAllowedDownloadAddress(next)) fail(kRefused);
            else {
                closeLine();
                open(next);
            }
            return false;
        }
    }
    if (status_ != 200) {
        fail(status_);
        return false;
    }
    const QList<QByteArray> coding = reader_->values("content-encoding");
    // One Content-Encoding value at most: gzip or x-gzip in any case, identity, or none; anything
    // else, two values included, fails.
    const QByteArray name = coding.size() == 1 ? coding.front().toLower() : QByteArray();
    if (name == "gzip" || name == "x-gzip") gzip_ = std::make_unique<GzipStream>();
    else if (!coding.isEmpty() && name != "identity") {
        fail(kProtocolFailure);
        return false;
    }
    declared_ = gzip_ ? -1 : reader_->contentLength();
    // A body kept in memory that says it will pass the cap is not waited for.
    if (!toTarget_ && limits_.maxBodyBytes >= 0 && declared_ > limits_.maxBodyBytes) {
        fail(kTooLarge);
        return false;
    }
    return true;
}

bool HttpGet::decode(qsizetype& room) {
    QByteArray out;
    if (gzip_) {
        QByteArrayView rest = QByteArrayView(coded_).sliced(codedAt_);
        const qsizetype before = rest.size();
        // A pass that used no input and made no output would leave pump looping on the same bytes,
        // so it fails as a broken stream.
        if (!gzip_->inflate(rest, out, room) || (rest.size() == before && out.isEmpty())) {
            fail(kProtocolFailure);
            return false;
        }
        codedAt_ = coded_.size() - rest.size();
    } else {
        out = coded_.mid(codedAt_, room);
        codedAt_ += out.size();
    }
    room -= out.size();
    return deliver(out);
}

bool HttpGet::deliver(const QByteArray& bytes) {
    if (bytes.isEmpty()) return true;
    // Example: cap 1000 with a target and a declared 5000 is not capped; the same with gzip
    // (declared_ -1) fails at byte 1001.
    const bool capped = limits_.maxBodyBytes >= 0 && (!toTarget_ || declared_ < 0);
    if (capped && received_ + bytes.size() > limits_.maxBodyBytes) {
        fail(kTooLarge);
        return false;
    }
    if (toTarget_) {
        // target_ turns null once the device is destroyed; a short write counts as refused too.
        if (!target_ || target_->write(bytes) != bytes.size()) {
            fail(kWriteFailed);
            return false;
        }
    } else {
        body_ += bytes;
    }
    received_ += bytes.size();
    emit progress(received_, declared_);
    // A slot on progress may have cancelled the transfer; false then stops the pump.
    return running();
}

void HttpGet::complete() {
    // The gzip stream must have reached its checked end, not just the line.
    if (gzip_ && !gzip_->ended()) {
        fail(kProtocolFailure);
        return;
    }
    if (received_ == 0) {
        fail(kEmpty);
        return;
    }
    errorCode_ = 0;
    closeLine();
    emit finished();
}

// Re-arms for the rest of the spell: with quietMs 5000 and the last byte 3.2 s ago, quiet is 3200,
// so it checks again in 1800 ms.
void HttpGet::watchQuiet(int ms) {
    timers().singleShot(ms, this, [this] {
        if (!running()) return;
        const qint64 quietMs = static_cast<qint64>((clock().seconds() - lastByte_) * 1000);
        if (quietMs >= limits_.quietMs) fail(kTimedOut);
        else watchQuiet(static_cast<int>(limits_.quietMs - quietMs));
    });
}

void HttpGet::fail(int code) {
    // Only the first end counts: once the socket is gone a later timer or error does nothing.
    if (!running()) return;
    errorCode_ = code;
    cancel();
    emit finished();
}

void HttpGet::closeLine() {
    if (socket_) {
        QAbstractSocket* socket = std::exchange(socket_, nullptr);
        // Detached first, so signals raised by abort() reach neither pump nor onSocketError.
        socket->disconnect(this);
        // At once, whatever is still on its way in either direction.
        socket->abort();
        // deleteLater, as this may run inside one of that socket's own signals.
        socket->deleteLater();
    }
    reader_.reset();
    gzip_.reset();
    coded_ = QByteArray();
    codedAt_ = 0;
}

} // namespace platform
