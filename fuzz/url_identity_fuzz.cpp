// The crawl's keys of a URL: its identity, its host's, the mirror owner's,
// and the site its host belongs to. Input: a URL.
#include <string>

#include "engine/crawl/site_domain.h"
#include "engine/url/url_identity.h"
#include "engine/url/url_record.h"
#include "engine/url/url_resolution.h"
#include "foundation/text/ascii_chars.h"
#include "fuzz/fuzz_check.h"

namespace {

// Letters, digits, '-', '_' and '.', and a port of digits: a name a
// resolver can look up ("a.[b%00" is not, and has no site to speak of).
bool IsHostName(std::string_view hostAndPort)
{
    const std::size_t colon = hostAndPort.find(':');
    const std::string_view port = colon == std::string_view::npos ? std::string_view() : hostAndPort.substr(colon + 1);
    for (char c : hostAndPort.substr(0, colon))
        if (!IsAsciiAlnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    for (char c : port)
        if (!IsAsciiDigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A key made of a key is that key: two texts of one URL meet on one key.
template <class Key>
void CheckSettled(Key key, const std::string& once)
{
    FUZZ_CHECK(key(once) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view url = FuzzText(data, size);
    std::string scratch;
    const std::string identity(URLIdentity(url, scratch));
    FUZZ_CHECK(URLIdentity(url) == identity);
    CheckSettled([](const std::string& text) { return URLIdentity(text); }, identity);
    if (url.find("://") == std::string_view::npos) FUZZ_CHECK(identity == url);

    const std::string host = URLHostIdentity(url);
    FUZZ_CHECK(!HasUpperCase(host));
    FUZZ_CHECK(URLHostIdentity(identity) == host);

    CheckSettled([](const std::string& text) { return MirrorOwnerKey(text); }, MirrorOwnerKey(url));
    CheckSettled([](const std::string& text) { return MirrorOwnerKey(text); }, MirrorOwnerKey(identity));

    // The site of a host name, as the crawl asks it of the host of a link
    // it resolved and of that host's identity, is its own site.
    std::string resolved;
    if (!ResolveRelativeURL(url, url, resolved)) return 0;
    for (const std::string& hostText : {CURL(resolved).mHost, URLHostIdentity(resolved)}) {
        if (!IsHostName(hostText)) continue;
        const std::string site = SiteDomain(hostText);
        CheckSettled([](const std::string& text) { return SiteDomain(text); }, site);
    }
    return 0;
}
