// The Location of a redirect, as a transfer that follows redirects by itself
// and as the crawl reads it. Input: the request URL, a newline, the status
// code, a newline, the raw response header.
#include <charconv>
#include <string>

#include "engine/http/location_value.h"
#include "engine/transfer/auto_redirect.h"
#include "engine/transfer/transfer_environment.h"
#include "engine/url/url_record.h"
#include "engine/url/url_resolution.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

bool HasBlankOrControl(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::vector<std::string_view> parts = SplitFuzzInput(FuzzText(data, size), 3);
    // The transfer sends no URL with a blank or a control char, so none gets an answer.
    std::string url(parts[0]);
    if (!IsTransferableURL(url) || HasBlankOrControl(url)) url = "http://example.test/a/b";
    int status = 0;
    (void)std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), status);
    const std::string_view header = parts[2];

    const std::string location = HeaderValue(header, "Location");
    FUZZ_CHECK(location.find('\n') == std::string::npos);
    const std::string clean = CleanLocationValue(location);
    FUZZ_CHECK(!HasBlankOrControl(clean));
    FUZZ_CHECK(CleanLocationValue(clean) == clean);

    const std::string target = RedirectTarget(url, status, header);
    FUZZ_CHECK(!HasBlankOrControl(target));
    for (bool enabled : {false, true}) {
        int redirects = enabled ? kMaxAutoRedirects - 1 : 0;
        const std::string next = NextAutoRedirect(enabled, redirects, url, status, header);
        FUZZ_CHECK(next.empty() || (next == target && IsTransferableURL(next)));
        FUZZ_CHECK(redirects == (next.empty() ? (enabled ? kMaxAutoRedirects - 1 : 0) : kMaxAutoRedirects));
        // No further redirect past the limit.
        if (redirects == kMaxAutoRedirects) FUZZ_CHECK(NextAutoRedirect(enabled, redirects, url, status, header).empty());
        if (!next.empty()) FUZZ_CHECK(!HasUpperCase(URLOrigin(next)));
    }

    // The crawl's way: the cleaned Location against the URL, then its record.
    std::string resolved;
    if (ResolveRelativeURL(url, clean, resolved)) {
        FUZZ_CHECK(IsFetchableURL(resolved));
        const CURL record(resolved);
        FUZZ_CHECK(!record.mHost.empty());
    }
    return 0;
}
