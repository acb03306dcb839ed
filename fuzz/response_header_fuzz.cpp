// The header of an HTTP response as a server sends it: read by the header
// record, by the URL record and by the transfer (its status line), and the
// dates it holds.
#include <string>

#include "engine/http/response_header.h"
#include "engine/url/url_record.h"
#include "foundation/system/http_dates.h"
#include "fuzz/fuzz_check.h"
#include "platform/net/request_checks.h"

namespace {

// A date read is written back as the same date.
void CheckDate(std::string_view text)
{
    std::int64_t seconds = 0;
    if (!ParseDateTimeText(std::string(text).c_str(), seconds)) return;
    CFixedString255 written;
    FormatHTTPDate(seconds, written);
    std::int64_t again = 0;
    FUZZ_CHECK(ParseDateTimeText(written.c_str(), again) && again == seconds);
}

// The transfer judges a response by its first status line: where that line
// is "HTTP/x NNN reason", the header record reads the same code from it.
void CheckStatusLine(std::string_view text)
{
    const int code = net::detail::ParseStatusLine(std::string(text));
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t blank = line.find(' ');
    if (code != 0 && line.size() > blank + 4 && line[blank + 4] == ' ') FUZZ_CHECK(StatusCodeFromLine(line) == code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text = FuzzText(data, size);
    CResponseHeader header(text);
    FUZZ_CHECK(header.mStatusCode == StatusCodeFromLine(header.mStatusLine));
    FUZZ_CHECK(header.mStatusLine.find('\n') == std::string::npos);

    if (std::optional<std::uint64_t> length = header.ContentLengthBytes())
        FUZZ_CHECK(ParseContentLength(std::to_string(*length)) == length);

    CHeaderBlock block;
    ParseHeaderBlock(text, block);
    block.fields.ForEachInOrder([](const std::string& name, const std::string& value) {
        for (char c : name) FUZZ_CHECK(!(c >= 'A' && c <= 'Z') && c != '\n');
        FUZZ_CHECK(value.find('\n') == std::string::npos);
    });
    FUZZ_CHECK(block.fields.Lookup("location") == header.mLocation);
    (void)RealmFromAuthenticate(text);

    // The URL record keeps what the header record reads.
    CURL record("http://example.test/");
    record.ReadResponseHeaders(text);
    FUZZ_CHECK(record.mStatusCode == header.mStatusCode && record.mLocation == header.mLocation);
    FUZZ_CHECK(record.mContentType == header.mContentType && record.mRealm == header.mRealm);
    FUZZ_CHECK(record.mLastModified == header.mLastModified);

    CheckDate(header.mLastModified);
    CheckDate(text);
    CheckStatusLine(text);
    return 0;
}
