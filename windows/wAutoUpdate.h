#pragma once
// The download's progress window: the version's name, a bar, the megabytes received and Cancel.
// One at a time; it holds the downloading update object, and closing it stops the download.
#include "app/SingleWindow.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class cAutoUpdate;

// Instance() gives the open progress window, or a new one, shown at once.
class wAutoUpdate : public QWidget, public SingleWindow<wAutoUpdate> {
    Q_OBJECT
    friend class SingleWindow<wAutoUpdate>;

public:

    QProgressBar* pbDownload = nullptr;
    QLabel* stTitle = nullptr;
    QLabel* stProgress = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnCancel_Action();
    void Associate(std::shared_ptr<cAutoUpdate> updater);
    const std::shared_ptr<cAutoUpdate>& Updater() const { return updater_; }

    // The version's name in the title line, cut to its width.
    void sShowName(const QString& name);
    // Bar and megabyte line for `received` of `total` bytes; a busy bar when the total is unknown (not above 0).
    void sShowProgress(qint64 received, qint64 total);
    // "Error: " and the code in the title line; the rest stays as it was.
    void sShowError(int code);

    // Bytes as megabytes of 1048576 with at most two decimals: 1572864 -> "1.5", 10485760 -> "10".
    static QString fMegabytes(qint64 bytes);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    wAutoUpdate();
    ~wAutoUpdate() override;
    void _CreateControls0();
    void Event_Open();

    std::shared_ptr<cAutoUpdate> updater_;
};
