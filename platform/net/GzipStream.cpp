/*
 * Wraps one zlib inflate stream: inflate hands it the caller's input in one or more passes, each
 * bounded by the room left, and restarts the stream after a member ends when more bytes follow.
 */
#include "platform/net/GzipStream.h"

#include <zlib.h>

#include <algorithm>

namespace platform {

struct GzipStream::State {
    z_stream z{};
    bool ready = false;
};

GzipStream::GzipStream() : state_(std::make_unique<State>()) {
    // 16 + window bits: gzip framing only, its header and trailer checked.
    state_->ready = inflateInit2(&state_->z, 16 + MAX_WBITS) == Z_OK;
}

GzipStream::~GzipStream() {
    if (state_->ready) inflateEnd(&state_->z);
}

bool GzipStream::inflate(QByteArrayView& input, QByteArray& out, qsizetype room) {
    z_stream& z = state_->z;
    if (!state_->ready) return false;
    while (!input.isEmpty() && room > 0) {
        if (ended_) {
            // Another member follows.
            if (inflateReset(&z) != Z_OK) return false;
            ended_ = false;
        }
        const qsizetype at = out.size();
        // zlib counts in uInt, so each pass is capped at 1 GiB of input and of output; the loop
        // goes on with what is left.
        const uInt take = static_cast<uInt>(std::min<qsizetype>(input.size(), 1 << 30));
        const uInt give = static_cast<uInt>(std::min<qsizetype>(room, 1 << 30));
        out.resize(at + give);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        z.avail_in = take;
        z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        z.avail_out = give;
        const int rc = ::inflate(&z, Z_NO_FLUSH);
        const qsizetype made = give - z.avail_out;
        // out was grown by the whole room for zlib to write into; it is cut back to what was
        // produced.
        out.resize(at + made);
        // Dropping the used bytes from the caller's view lets the next call resume exactly where
        // this one stopped.
        input = input.sliced(take - z.avail_in);
        room -= made;
        if (rc == Z_STREAM_END) ended_ = true;
        else if (rc != Z_OK) return false;
    }
    return true;
}

} // namespace platform
