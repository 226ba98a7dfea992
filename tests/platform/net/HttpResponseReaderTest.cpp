// One HTTP/1.1 response read off the line in pieces of any size: its status, its body without
// the framing, whether its end was confirmed, and the replies that are refused.
#include "platform/net/HttpResponseReader.h"

#include <gtest/gtest.h>

namespace {

using platform::HttpResponseReader;
using Fault = HttpResponseReader::Fault;

// How a read ended; readIn checks a fault before an end, so a refused reply is never reported as
// Confirmed or WithTheLine.
enum class End { Confirmed, WithTheLine, NotYet, Malformed, PastItsLength };

struct Read {
    // Stays 0 when the head was never read whole; every refused head in the table expects 0.
    int status = 0;
    QByteArray body;
    End end = End::NotYet;
};

// Feeds `wire` in pieces of `step` bytes.
Read readIn(const QByteArray& wire, qsizetype step) {
    HttpResponseReader reader;
    Read r;
    // Each piece is `step` bytes except the last, which takes what remains: 10 bytes in steps of 7
    // give pieces of 7 and 3. Feeding stops at the first false from feed, so nothing past a
    // refusal reaches the reader, while the body bytes gathered so far stay in r.body.
    for (qsizetype at = 0; at < wire.size(); at += step)
        if (!reader.feed(QByteArrayView(wire).sliced(at, std::min(step, wire.size() - at)), r.body)) break;
    // status() is asked only once headRead() is true, so a reply refused in its head reads as
    // status 0.
    r.status = reader.headRead() ? reader.status() : 0;
    // Malformed and PastItsLength are checked first; then a confirmed end; then a body that runs
    // until the line closes; otherwise the state stays NotYet.
    if (reader.fault() == Fault::Malformed) r.end = End::Malformed;
    else if (reader.fault() == Fault::PastItsLength) r.end = End::PastItsLength;
    else if (reader.ended()) r.end = End::Confirmed;
    else if (reader.endsWithTheLine()) r.end = End::WithTheLine;
    return r;
}

// Adds the blank line that closes the head, so each field passed in must end with its own CRLF.
QByteArray head(const QByteArray& fields) { return "HTTP/1.1 200 OK\r\n" + fields + "\r\n"; }

// A status line and one field that make a head of exactly `size` bytes.
QByteArray headOfSize(qsizetype size) {
    // 24 is every byte but the a's: the 17-byte status line, the 3 bytes of "X: " and the 4-byte
    // closing CRLF CRLF. A size of 30 gives 6 a's, and the size must be at least 24.
    return "HTTP/1.1 200 OK\r\nX: " + QByteArray(size - 24, 'a') + "\r\n\r\n";
}

} // namespace

// Each case is read in pieces of 1 byte, of 7 bytes and as one piece, so every result must hold
// wherever the pieces split.
TEST(HttpResponseReader, FramingAndRefusalsWhateverThePieces) {
    QByteArray manyChunks;
    // 30000 chunks of one letter each, 6 bytes apiece, give 180000 bytes of framing; the case with
    // these chunks checks that the head's limit does not count chunk size lines.
    for (int i = 0; i < 30000; ++i) manyChunks += "1\r\n" + QByteArray(1, char('a' + i % 26)) + "\r\n";
    QByteArray manyBody;
    // The same letters, cycling a to z, without the framing: the body that manyChunks should give.
    for (int i = 0; i < 30000; ++i) manyBody += char('a' + i % 26);
    struct Case {
        const char* name;
        QByteArray wire;
        int status;
        QByteArray body;
        End end;
    } cases[] = {
        {"a declared length", head("Content-Length: 5\r\n") + "hello", 200, "hello", End::Confirmed},
        {"a declared length not reached", head("Content-Length: 6\r\n") + "hello", 200, "hello", End::NotYet},
        {"bare line feeds, no reason, HTTP/1.0", "HTTP/1.0 200\nContent-Length: 2\n\nhi", 200, "hi", End::Confirmed},
        {"a length repeated alike", head("Content-Length: 2\r\ncontent-length: 2, 2\r\n") + "hi", 200, "hi", End::Confirmed},
        {"chunks with an extension and a trailer",
         head("Transfer-Encoding: Chunked\r\n") + "5;x=y\r\nhello\r\nA\r\n0123456789\r\n0\r\nX-Sum: 1\r\n\r\n", 200,
         "hello0123456789", End::Confirmed},
        {"chunks whose size lines pass the head's limit", head("Transfer-Encoding: chunked\r\n") + manyChunks + "0\r\n\r\n",
         200, manyBody, End::Confirmed},
        {"chunks without the last", head("Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n", 200, "hello", End::NotYet},
        {"no length: until the line closes", head("") + "some", 200, "some", End::WithTheLine},
        {"an interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + head("Content-Length: 2\r\n") + "ok", 200, "ok",
         End::Confirmed},
        {"204 has no body", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", End::Confirmed},
        {"a head of the largest size", headOfSize(HttpResponseReader::kMaxHeadBytes), 200, "", End::WithTheLine},

        {"a head one byte past the limit", headOfSize(HttpResponseReader::kMaxHeadBytes + 1), 0, "", End::Malformed},
        {"HTTP/2 text", "HTTP/2 200 OK\r\n\r\n", 0, "", End::Malformed},
        {"a four-digit status", "HTTP/1.1 2000 OK\r\n\r\n", 0, "", End::Malformed},
        {"not HTTP", "ICY 200 OK\r\n\r\n", 0, "", End::Malformed},
        {"a protocol switch", "HTTP/1.1 101 Switching\r\n\r\n", 0, "", End::Malformed},
        {"a folded field", head("X-A: 1\r\n 2\r\n"), 0, "", End::Malformed},
        {"a blank before the colon", head("Content-Length : 2\r\n") + "hi", 0, "", End::Malformed},
        {"two lengths", head("Content-Length: 2\r\nContent-Length: 3\r\n") + "hi", 0, "", End::Malformed},
        {"two lengths in one field", head("Content-Length: 2, 3\r\n") + "hi", 0, "", End::Malformed},
        {"a negative length", head("Content-Length: -5\r\n") + "hi", 0, "", End::Malformed},
        {"a length with a sign", head("Content-Length: +2\r\n") + "hi", 0, "", End::Malformed},
        {"a length of 19 digits", head("Content-Length: 1000000000000000000\r\n"), 0, "", End::Malformed},
        {"a length beside chunks", head("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n") + "5\r\nhello\r\n0\r\n\r\n",
         0, "", End::Malformed},
        {"a transfer coding other than chunks", head("Transfer-Encoding: gzip, chunked\r\n"), 0, "", End::Malformed},
        {"a chunk size that is no number", head("Transfer-Encoding: chunked\r\n") + "xyz\r\n", 200, "", End::Malformed},
        {"a chunk size line past its limit", head("Transfer-Encoding: chunked\r\n") + "5;" + QByteArray(5000, 'x'), 200, "",
         End::Malformed},
        {"a chunk longer than its size", head("Transfer-Encoding: chunked\r\n") + "2\r\nhello\r\n", 200, "he",
         End::Malformed},
        {"bytes past the declared length", head("Content-Length: 2\r\n") + "hi!", 200, "hi", End::PastItsLength},
        {"bytes after the last chunk", head("Transfer-Encoding: chunked\r\n") + "2\r\nhi\r\n0\r\n\r\nmore", 200, "hi",
         End::PastItsLength},
    };
    for (const Case& c : cases)
        for (const qsizetype step : {qsizetype(1), qsizetype(7), c.wire.size()}) {
            // Names the case and piece size in any failure, because the three runs share one table
            // row.
            SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(step));
            const Read r = readIn(c.wire, step);
            EXPECT_EQ(r.end, c.end);
            EXPECT_EQ(r.status, c.status);
            // Compared with EXPECT_TRUE and cut to 60 bytes in the message, so a 30000-byte body
            // does not flood the output.
            EXPECT_TRUE(r.body == c.body) << r.body.left(60).toStdString();
        }
}

TEST(HttpResponseReader, FieldsByNameInTheirOrder) {
    HttpResponseReader reader;
    QByteArray body;
    // The Location value has blanks on both sides and X-A appears twice in different case; the
    // checks below expect trimmed values, names matched without regard to case, and repeats kept
    // in the order they arrived.
    ASSERT_TRUE(reader.feed("HTTP/1.1 302 Found\r\nLocation:  /next \r\nX-A: 1\r\nx-a: 2\r\nContent-Length: 0\r\n\r\n", body));
    EXPECT_EQ(reader.status(), 302);
    EXPECT_EQ(reader.values("location"), QList<QByteArray>{"/next"});
    EXPECT_EQ(reader.values("X-A"), (QList<QByteArray>{"1", "2"}));
    EXPECT_EQ(reader.contentLength(), 0);
    // A field that is absent gives an empty list, not an error.
    EXPECT_TRUE(reader.values("Content-Encoding").isEmpty());
}
