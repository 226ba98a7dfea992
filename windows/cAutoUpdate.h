#pragma once
// One update check: asks the update host's page for the newest version, reports what it found,
// and on the user's wish downloads that version into a file they choose. Nothing is unpacked,
// opened or run. The check never blocks the event loop; its dialogs are modal.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace platform {
class CheckedFile;
class HttpGet;
}

class cAutoUpdate : public std::enable_shared_from_this<cAutoUpdate> {
public:
    cAutoUpdate();
    ~cAutoUpdate();

    // The download's events: bytes so far and the total (-1 when unknown), the end, a failure.
    void Event_ReceiveProgress(qint64 received, qint64 total);
    void Event_DownloadComplete();
    void Event_Error(int code);

    // Starts the check and returns; the pending request keeps the object alive. `window` is the
    // parent of the dialogs, `messages` asks for the dialogs that bring no news.
    void sCheckVersion(QWidget* window, const QString& key, bool messages);

    // Stops a running download; the file it was writing is discarded.
    void Close();
    bool downloading() const;

    // Makes this check the program's update entry (mCodebaseStd::sCheckForUpdates).
    static void sRegister();
    // Time limit over the whole page request: 5000 ms unless a test sets another.
    static void setPageLimitMs(int ms);
    // Largest download of a size the host did not declare: 2 GiB unless a test sets another.
    static void setDownloadCapBytes(qint64 bytes);

protected:
    void sUpdate(const QString& file, QWidget* window);

private:
    void sPageArrived(const QString& page);
    bool fDownloadRunsElsewhere() const;

    struct CancelLater {
        void operator()(platform::HttpGet* get) const;
    };

    QString UpdateVersion;
    QString UpdateURL;
    QString UpdateName;
    QString UpdateDescription;
    QString SaveItem;

    QPointer<QWidget> window_;
    QString key_;
    bool messages_ = false;
    std::unique_ptr<platform::HttpGet, CancelLater> page_;
    std::unique_ptr<platform::HttpGet, CancelLater> download_;
    std::unique_ptr<platform::CheckedFile> file_;
};
