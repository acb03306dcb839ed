// The program's own crawl services: the preference store and the settings
// object, mails through the settings' account with their outcome in the
// application log, and the system clock. A test overrides what it watches.
#pragma once

#include "engine/crawl/crawl_collaborators.h"

class CStandardCrawlServices : public CCrawlServices {
public:
    CCrawlPreferences ReadPreferences() override;
    CCrawlMailSettings ReadMailSettings() override;
    void SendMail(const CMailInfo& mail) override;
    std::int64_t Now() override;
};

// The standard services (one, shared by every crawl), the progress shown
// through `outlets`, and `startAnswer` for the crawl's start URL.
CCrawlCollaborators StandardCrawlCollaborators(CCrawlProgressOutlets outlets, CStartAnswer startAnswer = {});
