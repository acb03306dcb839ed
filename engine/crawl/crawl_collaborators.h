// What a crawl needs from outside the engine, handed in by whoever starts
// it (a grab window, the headless driver, a test): where its progress shows
// (tile and mail picture), the services it asks for its preferences, its
// mails and the time, and what a check of the start URL learned before the
// crawl. The services are a reference, so a crawl made without them does
// not compile; the program's own are in engine/crawl_standard/.
#pragma once

#include <cstdint>

#include "engine/crawl/crawl_preferences.h"
#include "engine/crawl/crawl_progress_outlets.h"
#include "engine/crawl/start_answer.h"

class CMailInfo;

class CCrawlServices {
public:
    // The preferences the crawl consults, read when it begins, once.
    virtual CCrawlPreferences ReadPreferences() = 0;
    // Read when the crawl begins and again before each progress mail.
    virtual CCrawlMailSettings ReadMailSettings() = 0;
    // Sends one mail in the background and returns at once.
    virtual void SendMail(const CMailInfo& mail) = 0;
    // Clock seconds since 1970.
    virtual std::int64_t Now() = 0;

protected:
    ~CCrawlServices() = default;
};

struct CCrawlCollaborators {
    CCrawlProgressOutlets outlets;
    // Must outlive the crawl.
    CCrawlServices& services;
    // The start check's answer for the start URL, taken by the crawl's first
    // fetch of it; empty when no check ran.
    CStartAnswer startAnswer;
};
