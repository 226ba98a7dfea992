#pragma once
// A tiny HTTP server on 127.0.0.1 for the update tests: each path answers with a fixed reply,
// which may announce a size it never sends, stop half-way, or never answer at all.
#include "HttpWire.h"

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <vector>

class LocalHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body{};
        bool withLength = true;     // false: no Content-Length, the body ends when the line closes
        qint64 announced = -1;      // Content-Length to announce; -1: the body's size
        qint64 sendFirst = -1;      // bytes of the body sent at once; -1: all
        bool stallAfterFirst = false;  // keep the line open after sendFirst (release() goes on)
        bool answer = true;         // false: accept the request and say nothing
        QByteArray headers{};       // further header lines, each ending in CRLF
        bool chunked = false;       // with withLength false: in chunks, ended by the last one
    };

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QString url(const QString& path) const { return base() + path; }
    void route(const QString& path, Reply reply) { routes_[path] = std::move(reply); }
    // Stops listening: connections are refused from now on.
    void shut() { server_.close(); }
    // Sends what the stalled replies still owe, then closes their lines.
    void release() {
        for (auto& [socket, rest] : stalled_)
            if (socket) {
                socket->write(rest);
                socket->disconnectFromHost();
            }
        stalled_.clear();
    }

    // Lines not closed yet, from either end.
    int openLines() const {
        int open = 0;
        for (const QTcpSocket* s : findChildren<QTcpSocket*>()) open += s->state() != QAbstractSocket::UnconnectedState;
        return open;
    }

    QStringList requested;

private:
    void onRead(QTcpSocket* s) {
        QByteArray& in = pending_[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> line = in.left(in.indexOf("\r\n")).split(' ');
        const QString path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
        pending_.erase(s);
        requested << path;
        auto it = routes_.find(path);
        Reply r = it != routes_.end() ? it->second : Reply{404, "not here"};
        if (!r.answer) return;
        QByteArray fields = r.headers;
        if (r.withLength) fields += "Content-Length: " + QByteArray::number(r.announced >= 0 ? r.announced : r.body.size()) + "\r\n";
        else if (r.chunked) fields += "Transfer-Encoding: chunked\r\n";
        s->write(wireHead(r.status, fields));
        const qsizetype first = r.sendFirst >= 0 ? r.sendFirst : r.body.size();
        const auto framed = [&](const QByteArray& part, bool last) {
            if (!r.chunked) return part;
            const QByteArray c = part.isEmpty() ? QByteArray() : wireChunk(part);
            return last ? c + wireChunk({}) : c;
        };
        s->write(framed(r.body.left(first), !r.stallAfterFirst));
        if (r.stallAfterFirst) stalled_.push_back({QPointer<QTcpSocket>(s), framed(r.body.mid(first), true)});
        else s->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QString, Reply> routes_;
    std::map<QTcpSocket*, QByteArray> pending_;
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> stalled_;
};
