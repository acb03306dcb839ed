#include "platform/net/content_decoder.h"

#include <cctype>
#include <string>

namespace net::detail {

namespace {

// The value of the header block's last Content-Encoding line, lower-cased
// and trimmed; empty when there is none.
std::string ContentEncodingOf(std::string_view block)
{
    static constexpr std::string_view kName = "content-encoding:";
    std::string value;
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find('\n', start);
        if (end == std::string_view::npos) end = block.size();
        const std::string_view line = block.substr(start, end - start);
        start = end + 1;
        if (line.size() < kName.size()) continue;
        bool named = true;
        for (std::size_t i = 0; i < kName.size() && named; ++i)
            named = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
        if (!named) continue;
        value.clear();
        for (char c : line.substr(kName.size())) {
            const auto byte = static_cast<unsigned char>(c);
            if (!std::isspace(byte)) value += static_cast<char>(std::tolower(byte));
        }
    }
    return value;
}

}  // namespace

std::unique_ptr<ContentDecoder> ContentDecoder::ForHeader(std::string_view rawHeader)
{
    const std::string encoding = ContentEncodingOf(rawHeader);
    // 16 + 15: a gzip wrapper; 32 + 15: a zlib or gzip one, as "deflate"
    // bodies come with a zlib wrapper.
    int windowBits = 0;
    if (encoding == "gzip" || encoding == "x-gzip") windowBits = 16 + MAX_WBITS;
    else if (encoding == "deflate") windowBits = 32 + MAX_WBITS;
    else return nullptr;
    std::unique_ptr<ContentDecoder> decoder(new ContentDecoder(windowBits));
    if (!decoder->ready_) return nullptr;
    return decoder;
}

ContentDecoder::ContentDecoder(int windowBits) : piece_(new char[kPieceBytes])
{
    ready_ = inflateInit2(&stream_, windowBits) == Z_OK;
}

ContentDecoder::~ContentDecoder()
{
    if (ready_) inflateEnd(&stream_);
}

bool ContentDecoder::Decode(const char* data, std::size_t size, const Output& out)
{
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream_.avail_in = static_cast<uInt>(size);
    while (stream_.avail_in > 0) {
        inStream_ = true;
        stream_.next_out = reinterpret_cast<Bytef*>(piece_.get());
        stream_.avail_out = static_cast<uInt>(kPieceBytes);
        const int result = inflate(&stream_, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return false;
        const std::size_t made = kPieceBytes - stream_.avail_out;
        if (made > 0 && !out(piece_.get(), made)) return false;
        // Several gzip members follow one another in one body.
        if (result == Z_STREAM_END) {
            inStream_ = false;
            if (inflateReset(&stream_) != Z_OK) return false;
        }
        if (result == Z_BUF_ERROR && made == 0) return false;
    }
    return true;
}

}  // namespace net::detail
