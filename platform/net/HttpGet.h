#pragma once
// One asynchronous GET over HTTP/1.1 (TLS for https) on a connection of its own: the body kept in
// memory or written to a device as it arrives, progress as it goes, one finished() at the end.
// The event loop never waits on it, and each of its steps handles a bounded number of bytes, so
// the window goes on answering however fast the host sends.
// The socket is read no faster than the body is taken (its buffer is bounded), and whenever the
// transfer ends (whole, failed, past a limit or cancelled) its connection closes at once.
// A body counts only when it is whole: a 200 whose end the line confirmed (its declared length
// reached, or its last chunk), decoded to the end, with at least one byte.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QAbstractSocket;
class QIODevice;

namespace platform {

class GzipStream;
class HttpResponseReader;

// https anywhere; plain http only to this machine (loopback), which is where tests serve from.
bool isAllowedDownloadAddress(const QUrl& url);

class HttpGet : public QObject {
    Q_OBJECT
public:
    // Error codes: the HTTP status of any reply but a 200, Qt's network error numbers
    // (QNetworkReply::NetworkError, as the positive ones named here), or the negative ones here.
    static constexpr int kWriteFailed = -1;   // the target device refused the data
    static constexpr int kTooLarge = -2;      // the body passed the cap, or the length the host declared
    static constexpr int kRefused = -3;       // the address, or a redirect's, is not one isAllowedDownloadAddress takes
    static constexpr int kEmpty = -4;         // a 200 without a byte
    static constexpr int kClosedEarly = 2;    // the line closed before the body's end was confirmed
    static constexpr int kTimedOut = 4;       // a time limit ran out
    static constexpr int kTooManyRedirects = 10;
    static constexpr int kProtocolFailure = 399;  // a malformed reply, an encoding not asked for, a body that does not decode to its end

    struct Limits {
        int wholeMs = 0;            // > 0: bounds the whole transfer
        int quietMs = 0;            // > 0: bounds a spell in which no byte comes (through the clock seam)
        // >= 0: caps the decoded body. A body written to a target may pass it when the host
        // declared its size (a length and no encoding): that declaration bounds it instead.
        qint64 maxBodyBytes = -1;
    };

    // Starts at once. With a target the body goes there, else into body().
    HttpGet(const QUrl& url, const Limits& limits, QIODevice* target = nullptr, QObject* parent = nullptr);
    ~HttpGet() override;

    // Stops a running transfer; finished() does not follow.
    void cancel();
    bool running() const { return socket_ != nullptr; }

    // After finished(): 0 for a whole 200, else the reply's status, Qt's network error number or
    // one of the codes above.
    int errorCode() const { return errorCode_; }
    int status() const { return status_; }
    const QByteArray& body() const { return body_; }

signals:
    // total is -1 while the size is not known.
    void progress(qint64 received, qint64 total);
    void finished();

private:
    bool open(const QUrl& url);
    void sendRequest();
    void onSocketError(int error);
    void schedulePump();
    void pump();
    bool onHead();
    bool decode(qsizetype& room);
    bool deliver(const QByteArray& bytes);
    void complete();
    void watchQuiet(int ms);
    void fail(int code);
    void closeLine();

    QUrl url_;
    Limits limits_;
    QPointer<QIODevice> target_;
    bool toTarget_ = false;
    QAbstractSocket* socket_ = nullptr;
    std::unique_ptr<HttpResponseReader> reader_;
    std::unique_ptr<GzipStream> gzip_;
    QByteArray coded_;            // body bytes off the line, not decoded yet
    qsizetype codedAt_ = 0;
    bool lineClosed_ = false;
    bool pumpQueued_ = false;
    bool pumping_ = false;
    int redirects_ = 0;
    double lastByte_ = 0;         // on the clock seam
    qint64 declared_ = -1;        // the decoded body's size, when the host declared it
    QByteArray body_;
    qint64 received_ = 0;
    int errorCode_ = 0;
    int status_ = 0;
};

} // namespace platform
