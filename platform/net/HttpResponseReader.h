#pragma once
// Reads one HTTP/1.1 response as it comes off the line: the status line and header fields, then
// the body with its framing removed (a declared length, chunks, or the line's end), and says
// whether the body's end was confirmed. Limits on the header keep a host from making it grow
// without end. It does no I/O.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

namespace platform {

class HttpResponseReader {
public:
    // The status line, header fields and a chunked body's size lines and trailer, together.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    enum class Fault { None, Malformed, PastItsLength };

    // Takes the next bytes off the line and appends the body's bytes among them to `body`. False
    // once the response is faulty (fault() says how); bytes after a whole response are a fault too.
    bool feed(QByteArrayView bytes, QByteArray& body);

    // The status and header fields have been read and the body's framing is sound (interim 1xx
    // responses are skipped).
    bool headRead() const { return headRead_; }
    int status() const { return status_; }
    // The field's values, each line's in order, as sent; names match without regard to case.
    QList<QByteArray> values(QByteArrayView name) const;
    // The body's declared length; -1 when none is declared.
    qint64 contentLength() const { return length_; }
    // The body's end has come as its framing says: the declared length, the last chunk and its
    // trailer, or at once for a response that has no body.
    bool ended() const { return state_ == State::Done; }
    // A body that runs until the line closes: its end is never confirmed.
    bool endsWithTheLine() const { return state_ == State::UntilClose; }
    Fault fault() const { return fault_; }

private:
    enum class State { Status, Header, Length, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Done, Failed };

    bool takeLine(QByteArrayView& bytes, QByteArray& line);
    void onLine(const QByteArray& line);
    bool onStatusLine(const QByteArray& line);
    bool onHeaderLine(const QByteArray& line);
    bool startBody();
    bool frameBody();
    bool onChunkSize(const QByteArray& line);
    bool fail(Fault fault);

    State state_ = State::Status;
    Fault fault_ = Fault::None;
    QByteArray line_;        // a line still without its end
    qsizetype headBytes_ = 0;
    bool headRead_ = false;
    int status_ = 0;
    QList<std::pair<QByteArray, QByteArray>> fields_;  // lower-case name, value
    qint64 length_ = -1;
    qint64 left_ = 0;        // of the declared length or the current chunk
};

} // namespace platform
