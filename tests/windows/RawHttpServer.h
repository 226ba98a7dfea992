#pragma once
// A server on 127.0.0.1 whose answers run on threads of their own, for what the test's event loop
// could not serve itself: answers that flood or never end, resets, and a sender that must go on
// while the test's thread is held. Each path answers with a script that writes the bytes itself.
#include "HttpWire.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class RawHttpServer {
public:
    class Line;
    using Script = std::function<void(Line&)>;

    // One connection, as its script sees it. Every wait ends when the server stops.
    class Line {
    public:
        // Sends all of `bytes`; false once the client has closed the line.
        bool send(QByteArrayView bytes) {
            while (!bytes.isEmpty()) {
                const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    bytes = bytes.sliced(n);
                    server_.sent_ += n;
                    if (fd_ == server_.newest_) server_.waitingForRoom_ = false;
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    // The client's buffers and ours are full.
                    if (fd_ == server_.newest_) server_.waitingForRoom_ = true;
                    if (!await(POLLOUT)) return false;
                    continue;
                }
                return closedByClient();
            }
            return true;
        }
        // Sends `pattern` again and again until the client closes the line.
        void sendForever(QByteArrayView pattern) {
            while (send(pattern)) {}
        }
        // Ends the line with a reset (SO_LINGER 0) instead of a normal close.
        void reset() {
            const linger hard{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            server_.closeEnd(fd_);
        }
        // Holds the line open until the client closes it.
        void holdUntilClosed() {
            char byte;
            while (await(POLLIN))
                if (::recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0) {
                    closedByClient();
                    return;
                }
        }
        // Waits until the test has called go() `times` times in all.
        void waitForGo(int times) {
            std::unique_lock lock(server_.mutex_);
            server_.wake_.wait(lock, [&] { return server_.stop_ || server_.goes_ >= times; });
        }

    private:
        friend class RawHttpServer;
        Line(RawHttpServer& server, int fd) : server_(server), fd_(fd) {}

        // Polls until the line is ready for `events`; false when the server stops first.
        bool await(short events) {
            pollfd p{fd_, events, 0};
            while (!server_.stop_)
                if (::poll(&p, 1, 50) != 0) return true;
            return false;
        }
        bool closedByClient() {
            ++server_.closedByClient_;
            return false;
        }

        RawHttpServer& server_;
        int fd_;
    };

    RawHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 16);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLines(); });
    }
    ~RawHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        acceptor_.join();
        for (std::thread& t : lines_) t.join();
        ::close(listener_);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QString url(const QString& path) const { return base() + path; }
    void route(const QString& path, Script script) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(script);
    }
    // Requests for `path` so far.
    int requests(const QString& path) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(requested_.begin(), requested_.end(), path));
    }
    // Lets a script waiting in waitForGo() go on.
    void go() {
        {
            std::lock_guard lock(mutex_);
            ++goes_;
        }
        wake_.notify_all();
    }
    // Lines the client closed while a script still wrote to them or held them.
    int closedByClient() const { return closedByClient_; }
    // Body and header bytes sent on every line so far.
    qint64 sent() const { return sent_; }

    // The newest line as the kernel has it now, for a client on the caller's thread. The client
    // runs in this process, so its end of the line is one of our own sockets: what it has taken
    // is known exactly, and not guessed from how long the sender has waited.
    struct LineState {
        bool full = false;    // the script's last send found no room, and none has come since
        qint64 waiting = 0;   // bytes at the client's end that it has not taken
        qint64 taken = -1;    // bytes the client has taken off the line; -1 without a line
    };
    LineState lineState() {
        std::lock_guard lock(mutex_);
        LineState state;
        if (newest_ < 0) return state;
        pollfd p{newest_, POLLOUT, 0};
        state.full = waitingForRoom_ && ::poll(&p, 1, 0) == 0;
        if (!isClientEnd(clientEnd_) && !findClientEnd()) return state;
        // Called on the client's thread, only bytes coming in move while this runs: the waiting
        // bytes, the same before and after, show that none came in between.
        for (;;) {
            int before = 0;
            int after = 0;
            tcp_info info{};
            socklen_t size = sizeof info;
            if (::ioctl(clientEnd_, FIONREAD, &before) != 0 ||
                ::getsockopt(clientEnd_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
                size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received ||
                ::ioctl(clientEnd_, FIONREAD, &after) != 0)
                return state;
            if (before == after) {
                state.waiting = after;
                state.taken = static_cast<qint64>(info.tcpi_bytes_received) - after;
                return state;
            }
        }
    }

private:
    void acceptLines() {
        pollfd p{listener_, POLLIN, 0};
        while (!stop_) {
            if (::poll(&p, 1, 50) <= 0) continue;
            sockaddr_in client{};
            socklen_t size = sizeof client;
            const int fd = ::accept(listener_, reinterpret_cast<sockaddr*>(&client), &size);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            newest_ = fd;
            waitingForRoom_ = false;
            client_ = client;
            clientEnd_ = -1;
            lines_.emplace_back([this, fd] { serve(fd); });
        }
    }
    void serve(int fd) {
        Line line(*this, fd);
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            if (!line.await(POLLIN)) break;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, n);
        }
        const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
        Script script;
        {
            std::lock_guard lock(mutex_);
            requested_.push_back(path);
            auto it = routes_.find(path);
            if (it != routes_.end()) script = it->second;
        }
        if (script) script(line);
        else line.send(wireHead(404, "Content-Length: 0\r\n"));
        if (line.fd_ >= 0) closeEnd(line.fd_);
    }
    // Closes a line's end of ours; lineState() never looks at a number the system has handed on.
    void closeEnd(int& fd) {
        std::lock_guard lock(mutex_);
        if (fd == newest_) newest_ = -1;
        ::close(std::exchange(fd, -1));
    }
    static bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
        return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
    }
    // Whether `fd` is the client's end of the newest line: from its address to our listener.
    bool isClientEnd(int fd) const {
        if (fd < 0) return false;
        sockaddr_in own{}, peer{};
        socklen_t ownSize = sizeof own, peerSize = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 || ownSize != sizeof own ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 || peerSize != sizeof peer)
            return false;
        return sameAddress(own, client_) && peer.sin_port == htons(port_) && peer.sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    }
    bool findClientEnd() {
        clientEnd_ = -1;
        DIR* fds = ::opendir("/proc/self/fd");
        if (!fds) return false;
        while (const dirent* entry = ::readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && isClientEnd(fd)) {
                clientEnd_ = fd;
                break;
            }
        }
        ::closedir(fds);
        return clientEnd_ >= 0;
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    int goes_ = 0;
    std::vector<std::thread> lines_;
    std::map<QString, Script> routes_;
    std::vector<QString> requested_;
    std::atomic<int> closedByClient_{0};
    std::atomic<qint64> sent_{0};
    std::atomic<bool> waitingForRoom_{false};
    std::atomic<int> newest_{-1};  // our end of the newest line while it is open
    sockaddr_in client_{};         // the client's address on it
    int clientEnd_ = -1;           // the client's end, once found
};
