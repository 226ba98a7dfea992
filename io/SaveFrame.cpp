#include "io/SaveFrame.h"

#include "app/FileTypes.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "mainwindow/JobThread.h"
#include "mainwindow/wMain.h"
#include "platform/files/CheckedFile.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/files/FileDescriptor.h"
#include "platform/Seams.h"
#include "platform/text/TextCodec.h"

#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QProgressBar>

#include <chrono>
#include <future>
#include <system_error>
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
        fd_.reset(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st;
        if (fd_ && (::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kWorthHolding)) fd_.reset();
#else
        (void)path;
#endif
    }
    ~OldFile() {
        if (!fd_) return;
        try {
            // Closed as that thread ends; here, if no thread can be had.
            std::thread([held = std::move(fd_)] {}).detach();
        } catch (...) {
        }
    }
    OldFile(const OldFile&) = delete;
    OldFile& operator=(const OldFile&) = delete;

private:
    static constexpr qint64 kWorthHolding = 8 << 20;
    platform::FileDescriptor fd_;
};

// Syncing a large file and giving it the old one's name can take a tenth of a second or more: that
// goes to a helper thread while the window stays responsive. What runs there holds no Qt object.
void runAside(const std::function<void()>& slow) {
    std::future<void> done;
    try {
        done = std::async(std::launch::async, slow);
    } catch (const std::system_error&) {
        slow();   // no thread to be had: here, then
        return;
    }
    while (done.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) platform::yieldNow();
    done.get();
}

} // namespace

SaveOutcome saveThrough(const QString& path, const QByteArray& encoding,
                        const std::function<void(platform::LineWriter&)>& write) {
    SaveOutcome outcome;
    platform::CheckedFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.error = file.errorString();
        return outcome;
    }
    platform::LineWriter out(file, encoding);
    if (!out.isValid()) {
        outcome.error = QStringLiteral("Unknown text encoding");
        return outcome;
    }
    write(out);
    outcome.unencodable = out.unencodableCharacters();
    // A failed write, the sync or the rename: the new file goes, the old one stays.
    if (!out.finish()) {
        outcome.error = file.errorString();
        return outcome;
    }
    const OldFile old(file.targetPath());
    outcome.saved = file.commit(runAside);
    if (!outcome.saved) outcome.error = file.errorString();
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
    w.noteFileSaved();
    w.lblInfo->setText(QString::fromLatin1(format.completion) + elapsedSecondsText(start) + QStringLiteral("s]"));
    if (outcome.unencodable > 0)
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Some Characters Cannot Be Written in the Chosen Encoding ...") + eol +
            QStringLiteral("Characters Written as ?: %1 ...").arg(outcome.unencodable));
}

} // namespace io
