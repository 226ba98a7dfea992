#include "io/SaveJob.h"

#include "app/FileTypes.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "mainwindow/JobThread.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wMain.h"
#include "platform/CooperativeThread.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QProgressBar>
#include <QSaveFile>

#include <chrono>
#include <future>
#include <thread>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace io {

namespace {

// Replacing a large file frees the old one's blocks as the new one takes its name: tens of
// milliseconds for 100 MB. Held open, the old file is freed when it is closed instead, which is
// done on a thread of its own once the save is over.
class OldFile {
public:
    explicit OldFile(const QString& path) {
#if defined(__unix__)
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kWorthHolding)) {
            ::close(fd_);
            fd_ = -1;
        }
#else
        (void)path;
#endif
    }
    ~OldFile() {
#if defined(__unix__)
        if (fd_ < 0) return;
        try {
            std::thread([fd = fd_] { ::close(fd); }).detach();
        } catch (...) {
            ::close(fd_);
        }
#endif
    }
    OldFile(const OldFile&) = delete;
    OldFile& operator=(const OldFile&) = delete;

private:
    static constexpr qint64 kWorthHolding = 8 << 20;
    int fd_ = -1;
};

} // namespace

SaveOutcome saveThrough(const QString& path, const QByteArray& encoding,
                        const std::function<void(platform::LineWriter&)>& write) {
    SaveOutcome outcome;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.error = file.errorString();
        return outcome;
    }
    platform::LineWriter out(file, encoding);
    if (!out.isValid()) {
        file.cancelWriting();
        outcome.error = QStringLiteral("Unknown text encoding");
        return outcome;
    }
    write(out);
    const bool written = out.finish();
    if (!written) file.cancelWriting();
    // Flushing a large file to disk and replacing the old one can take a tenth of a second or
    // more: it goes to a helper thread while the window stays responsive. Nothing else touches
    // the file meanwhile.
    const OldFile old(path);
    auto commit = std::async(std::launch::async, [&file] { return file.commit(); });
    while (commit.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) platform::yieldNow();
    outcome.saved = commit.get() && written;
    if (!outcome.saved) outcome.error = file.errorString();
    outcome.unencodable = out.unencodableCharacters();
    return outcome;
}

void showProgress(wMain& w) {
    w.proB1->setMaximum(0);
    showJobProgress(w, true);
}

void hideProgress(wMain& w) { showJobProgress(w, false); }

void runSave(wMain& w, const SaveFormat& format, const std::function<SaveOutcome(const QString& path)>& write) {
    if (w.lstGrid->ListCount() == 0) return;
    if (format.refusal && w.pOpenedType == QLatin1String("Text")) {
        mCodebaseStd::sDisplayInformationMessage(QString::fromLatin1(format.refusal));
        return;
    }
    if (format.needsCustomDelimiter && mGeneralSettings::GETpCustomDelim().isEmpty()) {
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("You Have Not Setup a Custom Delimiter ..."));
        return;
    }
    if (w.chkSRO->isChecked() && w.lstGrid->store().SelectedCount() == 0) {
        // An empty file in place of the old one helps no one.
        mCodebaseStd::sDisplayInformationMessage(kNoRowsSelected);
        return;
    }
    const QString path = platform::fileDialogs().saveFile(&w, QString::fromLatin1(format.caption),
                                                          QString::fromLatin1(format.suggestedName),
                                                          format.fileType().dialogFilter());
    if (path.isEmpty()) return;
    const double start = mCodebaseStd::fStartTimerValue();
    const QString statusBefore = w.lblInfo->text();

    const SaveOutcome outcome = write(path);

    hideProgress(w);
    const QString eol = platform::EndOfLine();
    if (!outcome.saved) {
        // The old file, if any, is untouched; so is the status line.
        w.lblInfo->setText(statusBefore);
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("The File Could Not Be Saved ...") + eol + path + eol +
                                             outcome.error);
        return;
    }
    w.lblInfo->setText(QString::fromLatin1(format.completion) + elapsedSecondsText(start) + QStringLiteral("s]"));
    if (outcome.unencodable > 0)
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Some Characters Cannot Be Written in the Chosen Encoding ...") + eol +
            QStringLiteral("Characters Written as ?: %1 ...").arg(outcome.unencodable));
}

} // namespace io
