/*
 * Parses one HTTP/1.x response as a state machine that is fed bytes piece by piece. While in the
 * status, header, chunk-size, chunk-end and trailer states, feed cuts the input into lines. While
 * in the length, chunk-data and until-close states, it copies raw bytes into the caller's body.
 * Each whole line goes through onLine to a handler that checks it and picks the next state. The
 * empty line that ends the header calls startBody, which skips interim 1xx responses and lets
 * frameBody choose length, chunked or read-to-close framing. Every failure goes through fail,
 * which records the fault and leaves the reader in Failed, where each later feed returns false.
 */
#include "platform/net/HttpResponseReader.h"

#include <algorithm>

namespace platform {

namespace {

// A chunk's size line, extensions included.
constexpr qsizetype kMaxChunkLineBytes = 4096;

// False on empty text, so an empty length or chunk size is refused instead of passing the vacuous
// std::all_of.
bool allOf(QByteArrayView text, bool (*ok)(char)) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), ok);
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

// Each pass consumes at least one byte unless the state becomes Failed: takeLine takes up to and
// including a newline (or everything), and the body states take min(left_, size). Example: in
// Length with left_ 3 and 10 bytes given, 3 go to the body and the state becomes Done; the next
// pass meets 7 bytes in Done and fails with PastItsLength.
bool HttpResponseReader::feed(QByteArrayView bytes, QByteArray& body) {
    while (!bytes.isEmpty()) {
        switch (state_) {
        case State::Status:
        case State::Header:
        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailer: {
            QByteArray line;
            if (takeLine(bytes, line)) onLine(line);
            break;
        }
        case State::Length:
        case State::ChunkData: {
            const qsizetype n = static_cast<qsizetype>(std::min<qint64>(left_, bytes.size()));
            body.append(bytes.first(n));
            bytes = bytes.sliced(n);
            left_ -= n;
            if (left_ == 0) state_ = state_ == State::Length ? State::Done : State::ChunkEnd;
            break;
        }
        case State::UntilClose:
            body.append(bytes);
            bytes = {};
            break;
        case State::Done: return fail(Fault::PastItsLength);
        case State::Failed: return false;
        }
        // The line handlers call fail without a result reaching this loop, so the state is checked
        // after every step.
        if (state_ == State::Failed) return false;
    }
    return state_ != State::Failed;
}

QList<QByteArray> HttpResponseReader::values(QByteArrayView name) const {
    const QByteArray lower = name.toByteArray().toLower();
    QList<QByteArray> found;
    for (const auto& [n, v] : fields_)
        if (n == lower) found << v;
    return found;
}

// line_ keeps the part of a line seen so far across calls to feed. The line comes out without its
// '\n' and one trailing '\r'. Example: "abc\r\nrest" takes 5 bytes, yields "abc" and leaves
// "rest". Without a newline, everything goes into line_ and the result is false.
bool HttpResponseReader::takeLine(QByteArrayView& bytes, QByteArray& line) {
    // The head's lines share one limit; each chunk line has its own, as a body has many.
    const bool inHead = state_ == State::Status || state_ == State::Header || state_ == State::Trailer;
    const qsizetype end = bytes.indexOf('\n');
    const qsizetype taken = end < 0 ? bytes.size() : end + 1;
    // The limit is checked before anything is appended, so a line that would pass it is refused
    // whole. headBytes_ is never reset, so interim 1xx responses, the header and the trailer all
    // spend from the same kMaxHeadBytes.
    if ((inHead ? headBytes_ : line_.size()) + taken > (inHead ? kMaxHeadBytes : kMaxChunkLineBytes))
        return fail(Fault::Malformed);
    if (inHead) headBytes_ += taken;
    line_.append(bytes.first(end < 0 ? taken : end));
    bytes = bytes.sliced(taken);
    if (end < 0) return false;
    if (line_.endsWith('\r')) line_.chop(1);
    line = std::exchange(line_, QByteArray());
    return true;
}

void HttpResponseReader::onLine(const QByteArray& line) {
    switch (state_) {
    case State::Status: onStatusLine(line); break;
    case State::Header: onHeaderLine(line); break;
    case State::ChunkSize: onChunkSize(line); break;
    case State::ChunkEnd:
        // The line that closes a chunk's data is empty.
        if (line.isEmpty()) state_ = State::ChunkSize;
        else fail(Fault::Malformed);
        break;
    // Trailer fields are neither checked nor stored; only the empty line that ends them changes
    // the state.
    case State::Trailer:
        if (line.isEmpty()) state_ = State::Done;
        break;
    default: break;
    }
}

// At least "HTTP/1.x NNN" (12 characters) is needed, and a 13th character must be a space, so
// "HTTP/1.1 2000" is refused while "HTTP/1.1 200" passes.
bool HttpResponseReader::onStatusLine(const QByteArray& line) {
    // "HTTP/1.1 200 OK": the reason phrase may be empty or missing.
    const bool ok = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) && line[8] == ' ' &&
                    allOf(QByteArrayView(line).sliced(9, 3), isDigit) && (line.size() == 12 || line[12] == ' ');
    if (!ok) return fail(Fault::Malformed);
    // Clearing here keeps an interim response's fields out of the final response's fields.
    status_ = line.mid(9, 3).toInt();
    fields_.clear();
    state_ = State::Header;
    return true;
}

// Names are lower-cased when stored, so values() compares against lower case. Values are trimmed
// of surrounding whitespace.
bool HttpResponseReader::onHeaderLine(const QByteArray& line) {
    if (line.isEmpty()) return startBody();
    const qsizetype colon = line.indexOf(':');
    // A folded line (starting with a blank) and blanks before the colon are not taken.
    if (colon <= 0 || line[0] == ' ' || line[0] == '\t' || line[colon - 1] == ' ' || line[colon - 1] == '\t')
        return fail(Fault::Malformed);
    fields_.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
    return true;
}

bool HttpResponseReader::startBody() {
    // Any 1xx other than 101 sends the reader back to Status for the next response; headRead_
    // stays false until a final status.
    if (status_ < 200) {
        // An interim response: the real one follows. A protocol switch was never asked for.
        if (status_ == 101) return fail(Fault::Malformed);
        state_ = State::Status;
        return true;
    }
    headRead_ = frameBody();
    return headRead_;
}

// The order matters: 204 and 304 have no body whatever the headers say, then Transfer-Encoding is
// considered, then Content-Length, and otherwise the body runs until the line closes.
bool HttpResponseReader::frameBody() {
    if (status_ == 204 || status_ == 304) {
        state_ = State::Done;
        return true;
    }
    const QList<QByteArray> coding = values("transfer-encoding");
    const QList<QByteArray> lengths = values("content-length");
    if (!coding.isEmpty()) {
        // Chunks alone; a length beside them could frame the body another way.
        if (!lengths.isEmpty() || coding.size() != 1 || coding.front().toLower() != "chunked")
            return fail(Fault::Malformed);
        state_ = State::ChunkSize;
        return true;
    }
    if (lengths.isEmpty()) {
        state_ = State::UntilClose;
        return true;
    }
    // One length, though it may be repeated.
    qint64 length = -1;
    // Every comma-separated part of every Content-Length field must be digits equal to the rest:
    // "5, 5" gives 5, while "5, 6" or "5," fails. At most 18 digits keeps toLongLong below
    // qint64's limit.
    for (const QByteArray& value : lengths)
        for (const QByteArray& part : value.split(',')) {
            const QByteArray n = part.trimmed();
            if (n.size() > 18 || !allOf(n, isDigit)) return fail(Fault::Malformed);
            const qint64 v = n.toLongLong();
            if (length >= 0 && v != length) return fail(Fault::Malformed);
            length = v;
        }
    // length_ is set only here, so chunked and read-to-close bodies report -1.
    length_ = left_ = length;
    state_ = length == 0 ? State::Done : State::Length;
    return true;
}

// The size is the part before any ';' extension, trimmed. At most 15 hex digits keeps it within
// qint64. Example: "1a;x=y" gives 26 bytes of data. Size 0 marks the last chunk, which is followed
// by the trailer.
bool HttpResponseReader::onChunkSize(const QByteArray& line) {
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray size = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    if (size.size() > 15 || !allOf(size, isHexDigit)) return fail(Fault::Malformed);
    left_ = size.toLongLong(nullptr, 16);
    state_ = left_ == 0 ? State::Trailer : State::ChunkData;
    return true;
}

// Returns false so that handlers can write return fail(...).
bool HttpResponseReader::fail(Fault fault) {
    fault_ = fault;
    state_ = State::Failed;
    return false;
}

} // namespace platform
