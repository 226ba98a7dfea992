#pragma once
// Recorders that tests put in place of the program's seams.
#include "platform/widgets/MessageDialog.h"
#include "platform/Seams.h"
#include "platform/net/UrlOpener.h"

#include <QStringList>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The program's clock, moving only when the test moves it.
class TestClock : public platform::Clock {
public:
    explicit TestClock(const double* now) : now_(now) {}
    double seconds() const override { return *now_; }

private:
    const double* now_;
};

struct RecordedMessage {
    QString kind;  // "information", "warning" or "plain"
    QString text;
};

class MessageRecorder : public platform::MessageSink {
public:
    void information(const QString& t) override { log->push_back({"information", t}); }
    void warning(const QString& t) override { log->push_back({"warning", t}); }
    void plain(const QString& t) override { log->push_back({"plain", t}); }
    std::shared_ptr<std::vector<RecordedMessage>> log = std::make_shared<std::vector<RecordedMessage>>();
};

// The three-button dialog printed as the messages are (so an unexpected one shows in the test
// log), answered with its cancel button.
class PrintingMessageDialogs : public platform::MessageDialogs {
public:
    platform::MessageButton show(const platform::MessageDialogText& t, QWidget*) override {
        std::fprintf(stderr, "[DIALOG] %s | %s\n", qPrintable(t.message), qPrintable(t.explanation));
        return platform::MessageButton::Cancel;
    }
};

// Installs a message recorder for the life of the object and gives access to what it saw.
class RecordMessages {
public:
    RecordMessages() {
        auto r = std::make_unique<MessageRecorder>();
        log_ = r->log;
        platform::setMessages(std::move(r));
    }
    ~RecordMessages() { platform::setMessages(nullptr); }
    const std::vector<RecordedMessage>& all() const { return *log_; }
    void clear() { log_->clear(); }

private:
    std::shared_ptr<std::vector<RecordedMessage>> log_;
};

// Answers the file dialogs with fixed paths (empty: cancelled).
class FileDialogAnswers : public platform::FileDialogs {
public:
    QString openPath;
    QString savePath;
    QStringList captions;
    QStringList startFolders;
    QStringList suggested;
    QStringList filters;

protected:
    QString askOpenFile(QWidget*, const QString& caption, const QString& startFolder, const QString& filter) override {
        captions.push_back(caption);
        startFolders.push_back(startFolder);
        filters.push_back(filter);
        return openPath;
    }
    QString askSaveFile(QWidget*, const QString& caption, const QString& startFolder, const QString& suggestedName,
                        const QString& filter) override {
        captions.push_back(caption);
        startFolders.push_back(startFolder);
        suggested.push_back(suggestedName);
        filters.push_back(filter);
        return savePath;
    }
};

class SpeechRecorder : public platform::SpeechEngine {
public:
    explicit SpeechRecorder(bool engine = true) : engine_(engine) {}
    bool available() const override { return engine_; }
    void say(const QString& t) override { log->push_back(t); }
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();

private:
    bool engine_;  // false: a system with no speech engine
};

class UrlRecorder : public platform::UrlOpener {
public:
    void open(const QUrl& url) override { log->push_back(url.toString().toStdString()); }
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};
