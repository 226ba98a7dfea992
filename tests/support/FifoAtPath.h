#pragma once
// FIFOs where the program expects a file. A reader that opens one waits for a writer, and one that
// reads it waits for more bytes, for ever: runsWithoutWaitingOn() lets such a reader go after a
// long while, so that a test fails instead of hanging.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Runs `f`; true when it returned without a reader being let go from the FIFO at `fifo`: after a
// minute, `closeWriter` runs, and writers come and go until `f` returns.
inline bool runsWithoutWaitingOn(const QString& fifo, const std::function<void()>& f,
                                 const std::function<void()>& closeWriter = {}) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false, letGo = false;
    std::thread watch([&] {
        const auto isDone = [&] { return done; };
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, std::chrono::minutes(1), isDone)) return;
        letGo = true;
        if (closeWriter) closeWriter();
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), isDone)) {
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
    });
    f();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watch.join();
    return !letGo;
}

// A FIFO at a path, holding bytes from a writer that stays: a reader that opens it does not wait
// at the open, reads the bytes, then waits for more.
class FifoAtPath {
public:
    FifoAtPath(const QString& path, const QByteArray& bytes) : path_(path) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0644) != 0) return;
        writer_ = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (writer_ >= 0 && ::write(writer_, bytes.constData(), bytes.size()) != bytes.size()) closeWriter();
    }
    ~FifoAtPath() {
        closeWriter();
        QFile::remove(path_);
    }
    FifoAtPath(const FifoAtPath&) = delete;
    FifoAtPath& operator=(const FifoAtPath&) = delete;

    // Made, with its bytes in it.
    bool ready() const { return writer_ >= 0; }

    bool runsWithoutWaiting(const std::function<void()>& f) {
        return runsWithoutWaitingOn(path_, f, [this] { closeWriter(); });
    }

    // Still a FIFO at the path (not replaced, moved or removed).
    bool stillThere() const {
        struct stat st;
        return ::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    void closeWriter() {
        if (writer_ >= 0) ::close(writer_);
        writer_ = -1;
    }

    QString path_;
    int writer_ = -1;
};
