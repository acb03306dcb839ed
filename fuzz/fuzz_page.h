// A fetched page as the crawl hands it to the page parser.
#pragma once

#include <string_view>

#include "engine/url/url_record.h"

inline constexpr const char* kFuzzPageURL = "http://example.test/dir/page.html";

inline CURL FetchedPage(std::string_view body, const char* contentType = "text/html")
{
    CURL fetched(kFuzzPageURL);
    (void)fetched.mBody.AppendBytes(body.data(), body.size());
    fetched.mContentType = contentType;
    return fetched;
}
