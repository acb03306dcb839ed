// The fetches of a URL record, kept off the record so that engine/url only
// parses and holds. Each fills the record with the response and returns its
// mFetchedOK flag (1: a response came; 0: none did, mFailureText says why).
#pragma once

#include <cstdint>
#include <string>

class CCrawlListener;
class CCrawlOwner;
class CGrabThread;
class CTextBuffer;
class CURL;

std::uint8_t FetchHead(CURL& url, const char* userAgent, const char* user, const char* password,
                       std::int32_t timeoutSeconds);
// After a HEAD request: true, with `out` the URL followed by the extension of
// its content type, when its file name has none.
bool GetURLWithTypeExtension(CURL& url, const char* userAgent, const char* user, const char* password,
                             std::int32_t timeoutSeconds, std::string& out);
std::uint8_t FetchContentType(CURL& url, const char* userAgent, std::int32_t timeoutSeconds);
// GET, or POST of the record's form body when it has one.
std::uint8_t FetchURL(CURL& url, const char* userAgent, const char* user, const char* password,
                      std::int32_t timeoutSeconds);
// FetchURL with the settings' user agent and no login.
std::uint8_t FetchSimple(CURL& url, std::int32_t timeoutSeconds);
std::uint8_t FetchWithAgent(CURL& url, const char* userAgent, std::int32_t timeoutSeconds);
// A request whose progress is posted to `listener` from its OS thread.
std::uint8_t FetchWithProgress(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent,
                               const char* user, const char* password, std::int32_t timeoutSeconds);
std::uint8_t FetchAuthorized(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent,
                             std::int32_t timeoutSeconds);
std::uint8_t PostURL(CURL& url, const char* userAgent, const char* user, const char* password,
                     const CTextBuffer& body);
// A grab thread that tells `listener` of the transfer on the crawl's side.
std::uint8_t GrabURL(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent,
                     const char* user, const char* password);
std::uint8_t GrabWithLogin(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent);
// Sleeps until `grabThread`, fetching `url`, is gone.
void WaitForGrab(CURL& url, CGrabThread* grabThread);
