// HEAD, GET and POST run through the HTTP client on the shared download
// service while the calling thread sleeps; the crawl's main fetch, a GET
// through a grab thread and its download thread, reports to its listener.
#include <memory>
#include <string>
#include <string_view>

#include "engine/http/response_header.h"
#include "engine/transfer/grab_thread.h"
#include "engine/transfer/http_request.h"
#include "engine/transfer/owner_requests.h"
#include "engine/transfer/transfer_environment.h"
#include "engine/transfer/url_fetch.h"
#include "engine/url/url_record.h"
#include "engine/url/url_type_extension.h"
#include "foundation/threads/thread.h"

namespace {

// What a fetch takes from the response.
enum class EResponseUse {
    kBodyAndHeaders,   // GET, POST
    kHeaders,          // HEAD
    kContentTypeOnly,  // HEAD for the Content-Type
};

const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

// No fetch waits for a silent server for ever: none configured means the
// settings' network time-out.
std::uint32_t TimeoutSeconds(std::int32_t timeoutSeconds)
{
    return static_cast<std::uint32_t>(StallTimeoutSeconds(timeoutSeconds));
}

// Runs the request to its end and fills the record from a successful one;
// a failed request leaves the record's response fields as they were.
std::uint8_t RunRequest(CURL& url, HTTPRequest& request, std::string_view method, const char* userAgent,
                        const char* user, const char* password, std::string_view postBody, EResponseUse use)
{
    url.mFetchedOK = 0;
    if (method == "GET") request.SetIfModifiedSince(url.mIfModifiedSince);
    url.mFailureText.clear();
    url.mStorageError = 0;
    if (method == "HEAD") request.StartHead(url.mURL, Text(userAgent), Text(user), Text(password));
    else if (method == "POST") request.StartPost(url.mURL, Text(userAgent), Text(user), Text(password), postBody);
    else request.StartGet(url.mURL, Text(userAgent), Text(user), Text(password));
    request.WaitUntilDone();
    if (!request.Succeeded()) {
        url.mFailureText = request.ErrorText();
        url.mStorageError = request.StorageError();
        return 0;
    }

    switch (use) {
    case EResponseUse::kBodyAndHeaders: {
        url.mBody = request.TakeBody();
        url.mFetchedOK = 1;
        url.ReadResponseHeaders(request.ResponseHeader());
        break;
    }
    case EResponseUse::kHeaders:
        url.mFetchedOK = 1;
        url.ReadResponseHeaders(request.ResponseHeader());
        break;
    case EResponseUse::kContentTypeOnly: {
        url.mFetchedOK = 1;
        CHeaderBlock block;
        ParseHeaderBlock(request.ResponseHeader(), block);
        url.mContentType = block.fields.Lookup("content-type");
        break;
    }
    }
    return url.mFetchedOK;
}

// GET, or POST of the record's form body when it has one.
std::uint8_t RunGetOrPost(CURL& url, HTTPRequest& request, const char* userAgent, const char* user,
                          const char* password)
{
    if (url.mPostBody.IsEmpty())
        return RunRequest(url, request, "GET", userAgent, user, password, {}, EResponseUse::kBodyAndHeaders);
    const std::string body = url.mPostBody.str();
    return RunRequest(url, request, "POST", userAgent, user, password, body, EResponseUse::kBodyAndHeaders);
}

}  // namespace

std::uint8_t FetchHead(CURL& url, const char* userAgent, const char* user, const char* password,
                       std::int32_t timeoutSeconds)
{
    url.mGrabOwner = nullptr;
    HTTPRequest request(TimeoutSeconds(timeoutSeconds), false);
    return RunRequest(url, request, "HEAD", userAgent, user, password, {}, EResponseUse::kHeaders);
}

std::uint8_t FetchContentType(CURL& url, const char* userAgent, std::int32_t timeoutSeconds)
{
    url.mGrabOwner = nullptr;
    HTTPRequest request(TimeoutSeconds(timeoutSeconds), false);
    return RunRequest(url, request, "HEAD", userAgent, nullptr, nullptr, {}, EResponseUse::kContentTypeOnly);
}

std::uint8_t FetchURL(CURL& url, const char* userAgent, const char* user, const char* password,
                      std::int32_t timeoutSeconds)
{
    url.mGrabOwner = nullptr;
    url.mRequestOwner = nullptr;
    HTTPRequest request(TimeoutSeconds(timeoutSeconds), false);
    return RunGetOrPost(url, request, userAgent, user, password);
}

std::uint8_t FetchSimple(CURL& url, std::int32_t timeoutSeconds)
{
    const std::string userAgent = SettingsUserAgent();
    return FetchURL(url, userAgent.c_str(), nullptr, nullptr, timeoutSeconds);
}

std::uint8_t FetchWithAgent(CURL& url, const char* userAgent, std::int32_t timeoutSeconds)
{
    return FetchURL(url, userAgent, nullptr, nullptr, timeoutSeconds);
}

std::uint8_t FetchWithProgress(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent,
                               const char* user, const char* password, std::int32_t timeoutSeconds)
{
    url.mGrabOwner = nullptr;
    url.mRequestOwner = owner;
    url.mListener = listener;
    HTTPRequest request(owner, listener, TimeoutSeconds(timeoutSeconds), false);
    return RunGetOrPost(url, request, userAgent, user, password);
}

// The site login goes to the crawl's start host only, never to the other
// hosts that a crawl may visit.
std::uint8_t FetchAuthorized(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent,
                             std::int32_t timeoutSeconds)
{
    std::string user;
    std::string password;
    OwnerSiteLoginFor(owner, url.mHost, user, password);
    return FetchWithProgress(url, owner, listener, userAgent, user.c_str(), password.c_str(), timeoutSeconds);
}

std::uint8_t PostURL(CURL& url, const char* userAgent, const char* user, const char* password,
                     const CTextBuffer& body)
{
    url.mGrabOwner = nullptr;
    url.mRequestOwner = nullptr;
    HTTPRequest request(10, false);
    const std::string bodyText = body.str();
    return RunRequest(url, request, "POST", userAgent, user, password, bodyText, EResponseUse::kBodyAndHeaders);
}

std::uint8_t GrabURL(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent,
                     const char* user, const char* password)
{
    url.mFetchedOK = 0;
    if (!url.mPostBody.IsEmpty()) {
        if (FetchURL(url, userAgent, user, password, 60)) url.mFetchedOK = 1;
        return url.mFetchedOK;
    }
    url.mGrabOwner = owner;
    url.mListener = listener;
    if (!IsTransferableURL(url.mURL)) {
        url.mStatusCode = 0;
        return 0;
    }
    WaitForGrab(url, new CGrabThread(url, Text(userAgent), Text(user), Text(password)));
    return url.mFetchedOK;
}

// The site login, as for FetchAuthorized.
std::uint8_t GrabWithLogin(CURL& url, CCrawlOwner* owner, CCrawlListener* listener, const char* userAgent)
{
    std::string user;
    std::string password;
    OwnerSiteLoginFor(owner, url.mHost, user, password);
    return GrabURL(url, owner, listener, userAgent, user.c_str(), password.c_str());
}

// Sleeps until the grab thread is gone. A stop request of the waiting
// thread is passed on to the grab thread; once that has ended, the wait
// ends with the stop exception.
void WaitForGrab(CURL& url, CGrabThread* grabThread)
{
    if (grabThread == nullptr) return;
    const CWakeToken finished = grabThread->FinishedToken();
    grabThread->Resume();
    CThread* self = CThread::Current();
    bool stopPassedOn = false;
    while (url.mFetchFinished == 0) {
        // mFetchFinished is set by the grab thread's destructor: while it is
        // 0 the thread exists.
        if (self != nullptr && self->IsStopRequested() && !stopPassedOn) {
            stopPassedOn = true;
            grabThread->RequestStop();
            grabThread->Wake();
        }
        finished.Wait();
    }
    if (url.mFetchedOK == 1) url.ParseRawHeaders();
    if (stopPassedOn) self->CheckStop();
}

bool GetURLWithTypeExtension(CURL& url, const char* userAgent, const char* user, const char* password,
                             std::int32_t timeoutSeconds, std::string& out)
{
    if (!FetchHead(url, userAgent, user, password, timeoutSeconds)) return false;
    if (url.mFileName.empty() || !url.mExtension.empty()) return false;
    out = url.mURL + ExtensionForContentType(url.mContentType);
    return true;
}
