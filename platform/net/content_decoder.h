// Internal to platform/net: decodes a body that a server compressed on its
// own (Content-Encoding gzip or deflate, asked for or not), as it streams.
// Each piece of the encoded body goes out decoded in pieces of at most
// kPieceBytes, so memory stays bounded whatever the body's size.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace net::detail {

class ContentDecoder {
public:
    static constexpr std::size_t kPieceBytes = 64 * 1024;
    using Output = std::function<bool(const char* data, std::size_t size)>;

    // The decoder that the response header block's Content-Encoding calls
    // for; null when the body is taken as sent (no encoding, "identity", or
    // one this decoder does not know, whose bytes are kept as they came).
    static std::unique_ptr<ContentDecoder> ForHeader(std::string_view rawHeader);

    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Decodes the next `size` bytes of the body into `out`. False when they
    // are not a valid encoding or `out` wants no more.
    bool Decode(const char* data, std::size_t size, const Output& out);
    // Part of a compressed stream came and its end did not: the body was
    // cut short.
    [[nodiscard]] bool CutShort() const { return inStream_; }

private:
    explicit ContentDecoder(int windowBits);

    z_stream stream_{};
    bool ready_ = false;
    bool inStream_ = false;
    std::unique_ptr<char[]> piece_;
};

}  // namespace net::detail
