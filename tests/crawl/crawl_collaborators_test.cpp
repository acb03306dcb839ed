// A crawl reaches what lies outside the engine only through what its starter
// hands it: the preferences it consults, its mail sender and its clock.
// Without them the collaborators cannot be made at all.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/crawl/crawl_collaborators.h"
#include "engine/crawl/elapsed_time.h"
#include "engine/mail/mail_body.h"
#include "engine/mail/send_mail_thread.h"
#include "tests/crawl/crawl_test_support.h"
#include "tests/support/http_peer.h"

namespace {

using namespace crawltest;
using namespace testsupport;

static_assert(!std::is_default_constructible_v<CCrawlCollaborators>);
static_assert(!std::is_constructible_v<CCrawlCollaborators, CCrawlProgressOutlets>);

class CrawlSeam : public CrawlEnvironment {};

// The standard mail settings; its own preferences, mails and a clock stopped
// at `fixed`.
class SeamServices : public CStandardCrawlServices {
public:
    explicit SeamServices(std::int64_t fixed) : mFixed(fixed) {}
    CCrawlPreferences ReadPreferences() override
    {
        ++preferenceReads;
        CCrawlPreferences preferences;
        preferences.generateSitemap = true;
        return preferences;
    }
    void SendMail(const CMailInfo& mail) override { mails.push_back(mail); }
    std::int64_t Now() override { return mFixed; }

    int preferenceReads = 0;
    std::vector<CMailInfo> mails;

private:
    std::int64_t mFixed;
};

TEST_F(CrawlSeam, ACrawlUsesThePreferencesMailAndClockItIsHanded)
{
    // The store asks for no site map; the handed-in preferences do.
    SetPreference("GenerateSitemap", "false");
    SetPreference("Mail Recipient", "owner@example.com");
    HttpPeer peer({{.path = "/", .body = Page("start", "only")}});

    // A time of day the real clock does not show now.
    const std::int64_t fixed = static_cast<std::int64_t>(std::time(nullptr)) - 12345;
    SeamServices services(fixed);

    CConfiguration configuration = MakeConfiguration();
    configuration.mMiscOptions.generateSiteMap = 0;
    RecordingGrabber window(configuration);
    ASSERT_TRUE(RunGrab(window, configuration, peer.Url("/"), {{}, services, {}}));

    EXPECT_EQ(services.preferenceReads, 1) << "read once, when the crawl begins";
    EXPECT_EQ(configuration.mMiscOptions.generateSiteMap, 0) << "the crawl changed its own copy";
    EXPECT_FALSE(FileText(Mirror() + "/127.0.0.1-" + std::to_string(peer.Port()) + ".sitemap.html").empty());
    ASSERT_EQ(services.mails.size(), 1u) << "the completion mail, through the sender handed in";
    EXPECT_EQ(services.mails[0].mBody.mRecipient.str(), "owner@example.com");
    EXPECT_EQ(MailsBeingSent(), 0u) << "nothing went past the sender";
    EXPECT_EQ(window.progress.startSeconds, fixed);
    EXPECT_EQ(window.progress.nowSeconds, fixed);
    EXPECT_EQ(window.stateTimes, (std::vector<std::int64_t>{fixed, fixed}));
}

}  // namespace
