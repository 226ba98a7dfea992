#pragma once
// Bytes of an HTTP/1.1 answer as the test servers write them.
#include <QByteArray>
#include <QByteArrayView>

// The status line and the fields, each ending in CRLF, with the empty line after them.
inline QByteArray wireHead(int status, const QByteArray& fields = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nConnection: close\r\n" + fields + "\r\n";
}

// One chunk of a chunked body; wireChunk({}) is the last one.
inline QByteArray wireChunk(QByteArrayView bytes) {
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes.toByteArray() + "\r\n";
}
