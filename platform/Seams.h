#pragma once
// The program's few doors to the outside (message boxes, file dialogs, clock, speech, data folder).
// The program uses the real ones; tests install recorders.
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace platform {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Modal dialog headed "INFORMATION:" / "WARNING:" with the text as its explanation.
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    // The framework's plain message box: the text alone.
    virtual void plain(const QString& text) = 0;
};

// Messages printed to stderr as "[KIND] text" instead of shown: for programs that run without
// anyone to press a button (tests, the benchmark). `shown` lets them keep what was said.
class PrintingMessages : public MessageSink {
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void plain(const QString& text) override;

protected:
    virtual void shown(const QString&) {}

private:
    void print(const char* kind, const QString& text);
};

// Open and save dialogs. Each starts in the folder of the file last chosen in any of them while this
// object lives (the run, for the program's own), at first in the user's home folder.
class FileDialogs {
public:
    FileDialogs();
    virtual ~FileDialogs() = default;
    // Empty result: cancelled. `filter` is a Qt name filter such as "CSV (*.csv)".
    QString openFile(QWidget* parent, const QString& caption, const QString& filter);
    // A suggested name that holds a folder of its own starts there.
    QString saveFile(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter);
    // Where the next dialog starts.
    const QString& startFolder() const { return startFolder_; }

protected:
    virtual QString askOpenFile(QWidget* parent, const QString& caption, const QString& startFolder,
                                const QString& filter) = 0;
    virtual QString askSaveFile(QWidget* parent, const QString& caption, const QString& startFolder,
                                const QString& suggestedName, const QString& filter) = 0;

private:
    QString chosen(const QString& path);

    QString startFolder_;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic clock.
    virtual double seconds() const = 0;
};

// Time limits. The real ones are Qt's precise timers; tests end a limit when they choose.
class Timers {
public:
    virtual ~Timers() = default;
    // Runs `expire` once on the event loop `ms` from now, unless `owner` is gone by then.
    virtual void singleShot(int ms, QObject* owner, std::function<void()> expire) = 0;
};

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    virtual bool available() const = 0;
    // Queues the text; never interrupts what is being spoken.
    virtual void say(const QString& text) = 0;
};

MessageSink& messages();
FileDialogs& fileDialogs();
Clock& clock();
Timers& timers();
SpeechEngine& speech();

// Replace a seam; passing nullptr restores the real one.
void setMessages(std::unique_ptr<MessageSink> sink);
void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);
// Answers the clock it replaces (empty when it was the real one, not used yet), to be put back.
std::unique_ptr<Clock> setClock(std::unique_ptr<Clock> clock);
void setTimers(std::unique_ptr<Timers> timers);
void setSpeech(std::unique_ptr<SpeechEngine> engine);

// What a seam reset with nullptr goes back to: the real dialogs unless a test program said
// otherwise (so that no test ever waits on a modal dialog).
void setDefaultMessages(std::function<std::unique_ptr<MessageSink>()> factory);
void setDefaultFileDialogs(std::function<std::unique_ptr<FileDialogs>()> factory);

// The user's Desktop folder; the home folder when there is none.
QString desktopFolder();

// Markup that shows the text exactly as written, for fields that take rich text only.
QString plainTextAsHtml(const QString& text);

// The platform's end-of-line string.
inline QString EndOfLine() { return QStringLiteral("\n"); }

} // namespace platform
