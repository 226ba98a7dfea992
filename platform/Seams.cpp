/*
 * Supplies the real implementations behind the platform seams (messages, file dialogs, clock,
 * timers, speech) and the accessors that hand them out through SeamSlot, which builds each on
 * first use and lets tests replace it. Message boxes and file dialogs run modally on the caller's
 * thread. Speech queues texts and feeds the engine one at a time. FileDialogs keeps the folder of
 * the last chosen file as the start of the next dialog, and PrintingMessages writes each message
 * to stderr instead of showing a box.
 */
#include "platform/Seams.h"

#include "platform/widgets/AlertBox.h"
#include "platform/SeamSlot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextToSpeech>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <utility>

namespace platform {

namespace {

class DialogMessages : public MessageSink {
public:
    void information(const QString& text) override { show(QMessageBox::Information, "INFORMATION:", text); }
    void warning(const QString& text) override { show(QMessageBox::Warning, "WARNING:", text); }
    void plain(const QString& text) override {
        // No icon and no heading, shown as plain text over the active window (or over none).
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

private:
    static void show(QMessageBox::Icon icon, const QString& heading, const QString& text) {
        QMessageBox box(icon, QString(), QString(), QMessageBox::Ok, QApplication::activeWindow());
        setUpAlert(box, heading, text);
        box.exec();
    }
};

class NativeFileDialogs : public FileDialogs {
protected:
    QString askOpenFile(QWidget* parent, const QString& caption, const QString& startFolder,
                        const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, startFolder, filter);
    }
    QString askSaveFile(QWidget* parent, const QString& caption, const QString& startFolder,
                        const QString& suggestedName, const QString& filter) override {
        // Joining folder and name opens the dialog in the start folder with the suggested name
        // already filled in.
        return QFileDialog::getSaveFileName(parent, caption, QDir(startFolder).filePath(suggestedName), filter);
    }
};

class SteadyClock : public Clock {
public:
    SteadyClock() { timer_.start(); }
    // Seconds since this clock was made: 1,500,000,000 ns gives 1.5.
    double seconds() const override { return timer_.nsecsElapsed() / 1e9; }

private:
    QElapsedTimer timer_;
};

class QtTimers : public Timers {
public:
    void singleShot(int ms, QObject* owner, std::function<void()> expire) override {
        // A coarse timer may end up to 5% early.
        QTimer::singleShot(ms, Qt::PreciseTimer, owner, std::move(expire));
    }
};

// Qt's speech engine speaks one text at a time; later texts wait their turn.
class QtSpeech : public SpeechEngine {
public:
    // Asking also creates the engine, so the first call may build it.
    bool available() const override { return engine() && engine()->state() != QTextToSpeech::Error; }
    void say(const QString& text) override {
        QTextToSpeech* e = engine();
        if (!e || e->state() == QTextToSpeech::Error) return;
        pending_.push_back(text);
        // While the engine is speaking, the text waits in the queue; the engine's change to Ready
        // pulls the next one.
        if (e->state() != QTextToSpeech::Speaking) next();
    }

private:
    QTextToSpeech* engine() const {
        if (!tried_) {
            tried_ = true;
            // tried_ makes this run once, so an engine that failed is not built again, and it
            // lives as long as the application.
            engine_ = new QTextToSpeech(qApp);
            QObject::connect(engine_, &QTextToSpeech::stateChanged, engine_, [this](QTextToSpeech::State s) {
                // engine() is const but next() changes the queue, hence the cast.
                if (s == QTextToSpeech::Ready) const_cast<QtSpeech*>(this)->next();
            });
        }
        return engine_;
    }
    void next() {
        if (pending_.empty() || !engine_) return;
        QString t = pending_.front();
        pending_.pop_front();
        engine_->say(t);
    }
    mutable bool tried_ = false;
    mutable QTextToSpeech* engine_ = nullptr;
    std::deque<QString> pending_;
};

using MessagesSlot = SeamSlot<MessageSink, DialogMessages>;
using FileDialogsSlot = SeamSlot<FileDialogs, NativeFileDialogs>;
using ClockSlot = SeamSlot<Clock, SteadyClock>;
using TimersSlot = SeamSlot<Timers, QtTimers>;
using SpeechSlot = SeamSlot<SpeechEngine, QtSpeech>;

} // namespace

void PrintingMessages::information(const QString& text) { print("INFORMATION", text); }
void PrintingMessages::warning(const QString& text) { print("WARNING", text); }
void PrintingMessages::plain(const QString& text) { print("MESSAGE", text); }

void PrintingMessages::print(const char* kind, const QString& text) {
    std::fprintf(stderr, "[%s] %s\n", kind, qPrintable(text));
    shown(text);
}

FileDialogs::FileDialogs() : startFolder_(QDir::homePath()) {}

QString FileDialogs::openFile(QWidget* parent, const QString& caption, const QString& filter) {
    return chosen(askOpenFile(parent, caption, startFolder_, filter));
}

QString FileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                              const QString& filter) {
    return chosen(askSaveFile(parent, caption, startFolder_, suggestedName, filter));
}

QString FileDialogs::chosen(const QString& path) {
    // Example: choosing /data/in/b.txt makes /data/in the next dialog's start folder; an empty
    // path, from a cancelled dialog, leaves it as it was.
    if (!path.isEmpty()) startFolder_ = QFileInfo(path).absolutePath();
    return path;
}

MessageSink& messages() { return MessagesSlot::get(); }
FileDialogs& fileDialogs() { return FileDialogsSlot::get(); }
Clock& clock() { return ClockSlot::get(); }
Timers& timers() { return TimersSlot::get(); }
SpeechEngine& speech() { return SpeechSlot::get(); }

void setMessages(std::unique_ptr<MessageSink> s) { MessagesSlot::set(std::move(s)); }
void setFileDialogs(std::unique_ptr<FileDialogs> d) { FileDialogsSlot::set(std::move(d)); }
// Unlike the other setters, hands back the clock it replaces, so a test can put it back.
std::unique_ptr<Clock> setClock(std::unique_ptr<Clock> c) { return ClockSlot::exchange(std::move(c)); }
void setTimers(std::unique_ptr<Timers> t) { TimersSlot::set(std::move(t)); }
void setSpeech(std::unique_ptr<SpeechEngine> e) { SpeechSlot::set(std::move(e)); }

void setDefaultMessages(std::function<std::unique_ptr<MessageSink>()> factory) {
    MessagesSlot::setDefault(std::move(factory));
}

void setDefaultFileDialogs(std::function<std::unique_ptr<FileDialogs>()> factory) {
    FileDialogsSlot::setDefault(std::move(factory));
}

QString desktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to the home folder when there is no desktop location or it does not exist.
    if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
    return QDir::homePath();
}

QString plainTextAsHtml(const QString& text) {
    // pre-wrap keeps line breaks and runs of spaces in the rich text that the escaped text is
    // shown as.
    return "<p style='white-space:pre-wrap'>" + text.toHtmlEscaped() + "</p>";
}

} // namespace platform
