#pragma once
// One asynchronous GET over Qt's network access: the body kept in memory or written to a device as
// it arrives, progress as it goes, one finished() at the end. The event loop never waits on it.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QIODevice;
class QNetworkReply;

namespace platform {

// https anywhere; plain http only to this machine (loopback), which is where tests serve from.
bool isAllowedDownloadAddress(const QUrl& url);

class HttpGet : public QObject {
    Q_OBJECT
public:
    // Error codes beside the HTTP status (a non-2xx reply) and Qt's network error numbers.
    static constexpr int kWriteFailed = -1;   // the target device refused the data
    static constexpr int kTooLarge = -2;      // the body passed maxBodyBytes
    static constexpr int kRefused = -3;       // the address, or a redirect's, is not one isAllowedDownloadAddress takes
    static constexpr int kTimedOut = 4;       // QNetworkReply::TimeoutError

    // Starts at once. limitMs > 0 bounds the whole transfer, not just a quiet spell. With a target
    // the body goes there; maxBodyBytes >= 0 caps a body kept in memory.
    HttpGet(const QUrl& url, int limitMs, QIODevice* target = nullptr, qint64 maxBodyBytes = -1,
            QObject* parent = nullptr);
    ~HttpGet() override;

    // Stops a running transfer; finished() does not follow.
    void cancel();
    bool running() const { return reply_ != nullptr; }

    // After finished(): 0 for a whole 2xx reply, else the reply's non-2xx status, Qt's network
    // error number or one of the codes above.
    int errorCode() const { return errorCode_; }
    int status() const { return status_; }
    const QByteArray& body() const { return body_; }

signals:
    // total is -1 while the size is not known.
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void take();
    void fail(int code);
    void onFinished();
    void end();

    QNetworkReply* reply_ = nullptr;
    QPointer<QIODevice> target_;
    qint64 maxBodyBytes_;
    QByteArray body_;
    qint64 received_ = 0;
    int errorCode_ = 0;
    int status_ = 0;
};

} // namespace platform
