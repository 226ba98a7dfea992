#include "platform/Seams.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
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
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

private:
    static void show(QMessageBox::Icon icon, const QString& heading, const QString& text) {
        QMessageBox box(icon, QCoreApplication::applicationName(), heading, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        // Cell, file and server text is shown as it is, never as markup.
        box.setInformativeText(plainTextAsHtml(text));
        box.exec();
    }
};

class NativeFileDialogs : public FileDialogs {
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                     const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
    }
};

class SteadyClock : public Clock {
public:
    SteadyClock() { timer_.start(); }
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
    bool available() const override { return engine() && engine()->state() != QTextToSpeech::Error; }
    void say(const QString& text) override {
        QTextToSpeech* e = engine();
        if (!e || e->state() == QTextToSpeech::Error) return;
        pending_.push_back(text);
        if (e->state() != QTextToSpeech::Speaking) next();
    }

private:
    QTextToSpeech* engine() const {
        if (!tried_) {
            tried_ = true;
            engine_ = new QTextToSpeech(qApp);
            QObject::connect(engine_, &QTextToSpeech::stateChanged, engine_, [this](QTextToSpeech::State s) {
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

template <typename T>
std::function<std::unique_ptr<T>()>& defaultFactory() {
    static std::function<std::unique_ptr<T>()> f;
    return f;
}

template <typename T, typename Real>
std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> s;
    if (!s) s = defaultFactory<T>() ? defaultFactory<T>()() : std::make_unique<Real>();
    return s;
}

} // namespace

void PrintingMessages::information(const QString& text) { print("INFORMATION", text); }
void PrintingMessages::warning(const QString& text) { print("WARNING", text); }
void PrintingMessages::plain(const QString& text) { print("MESSAGE", text); }

void PrintingMessages::print(const char* kind, const QString& text) {
    std::fprintf(stderr, "[%s] %s\n", kind, qPrintable(text));
    shown(text);
}

MessageSink& messages() { return *slot<MessageSink, DialogMessages>(); }
FileDialogs& fileDialogs() { return *slot<FileDialogs, NativeFileDialogs>(); }
Clock& clock() { return *slot<Clock, SteadyClock>(); }
Timers& timers() { return *slot<Timers, QtTimers>(); }
SpeechEngine& speech() { return *slot<SpeechEngine, QtSpeech>(); }

void setMessages(std::unique_ptr<MessageSink> s) { slot<MessageSink, DialogMessages>() = std::move(s); }
void setFileDialogs(std::unique_ptr<FileDialogs> d) { slot<FileDialogs, NativeFileDialogs>() = std::move(d); }
std::unique_ptr<Clock> setClock(std::unique_ptr<Clock> c) { return std::exchange(slot<Clock, SteadyClock>(), std::move(c)); }
void setTimers(std::unique_ptr<Timers> t) { slot<Timers, QtTimers>() = std::move(t); }
void setSpeech(std::unique_ptr<SpeechEngine> e) { slot<SpeechEngine, QtSpeech>() = std::move(e); }

void setDefaultMessages(std::function<std::unique_ptr<MessageSink>()> factory) {
    defaultFactory<MessageSink>() = std::move(factory);
    setMessages(nullptr);
}

void setDefaultFileDialogs(std::function<std::unique_ptr<FileDialogs>()> factory) {
    defaultFactory<FileDialogs>() = std::move(factory);
    setFileDialogs(nullptr);
}

QString dataFolder() {
    QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}

QString desktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
    return QDir::homePath();
}

QString plainTextAsHtml(const QString& text) {
    return "<p style='white-space:pre-wrap'>" + text.toHtmlEscaped() + "</p>";
}

} // namespace platform
