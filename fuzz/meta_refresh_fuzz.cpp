// The target of a page's META refresh, which the crawl and the start check
// follow as a redirect. Input: the page.
#include <string>

#include "engine/crawl/meta_refresh.h"
#include "engine/url/url_resolution.h"
#include "foundation/text/ascii.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_page.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view page = FuzzText(data, size);
    const std::string target = MetaRefreshTarget(page);
    if (target.empty()) return 0;
    // Text of the page after "URL=", never across a quote, trimmed.
    FUZZ_CHECK(page.find(target) != std::string_view::npos);
    FUZZ_CHECK(FindTextNoCase(page, "url=") != std::string_view::npos);
    FUZZ_CHECK(target.find_first_of("\"'>") == std::string::npos);
    FUZZ_CHECK(!IsAsciiSpace(static_cast<unsigned char>(target.front())) &&
               !IsAsciiSpace(static_cast<unsigned char>(target.back())));
    FUZZ_CHECK(FindTextNoCase(page, "<meta http-equiv=") != std::string_view::npos);

    std::string resolved;
    if (ResolveRelativeURL(kFuzzPageURL, target, resolved)) FUZZ_CHECK(IsFetchableURL(resolved));
    return 0;
}
