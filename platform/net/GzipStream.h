#pragma once
// A gzip body decoded in steps of bounded size, so a small body that unpacks to gigabytes costs no
// more memory or time per step than any other. Several members in a row are one stream.
#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace platform {

class GzipStream {
public:
    GzipStream();
    ~GzipStream();
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // Decodes from the front of `input`, dropping what it used, and appends at most `room` bytes
    // to `out`. False when the bytes are not a gzip stream.
    bool inflate(QByteArrayView& input, QByteArray& out, qsizetype room);
    // The last member has ended, checksum and length included: the stream is whole if no byte follows.
    bool ended() const { return ended_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    bool ended_ = false;
};

} // namespace platform
