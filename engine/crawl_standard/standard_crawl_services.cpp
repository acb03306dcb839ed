#include "engine/crawl_standard/standard_crawl_services.h"

#include <utility>

#include "engine/crawl/elapsed_time.h"
#include "engine/mail/send_mail_thread.h"
#include "foundation/settings/app_settings.h"
#include "foundation/settings/preference_accessors.h"
#include "foundation/settings/preference_store.h"

CCrawlPreferences CStandardCrawlServices::ReadPreferences()
{
    CCrawlPreferences preferences;
    preferences.allowSecondaryDomains = GetAllowSecondaryDomainsPreference();
    preferences.grabOffsiteURLs = GetGrabOffsiteURLsPreference();
    preferences.generateSitemap = ShouldGenerateSitemap();
    preferences.loadURLsFromDisk = GetURLsFromDiskPreference();
    preferences.preview = GetPreviewSettings(&preferences.previewIn);
    preferences.mediaRelinkAndRemap = ShouldRelinkAndRemapMedia();
    if (gAppSettings != nullptr) {
        preferences.messageRetries = gAppSettings->mMessageRetries;
        preferences.retryInterval = gAppSettings->mMessageRetriesInterval;
        preferences.createAliases = gAppSettings->mCreateAliases;
        preferences.userAgent = gAppSettings->mUserAgent.c_str();
    } else {
        preferences.messageRetries = GetMessageRetries();
        preferences.retryInterval = GetMessageRetriesInterval();
    }
    if (preferences.messageRetries < 0) preferences.messageRetries = 0;
    if (preferences.retryInterval < 0) preferences.retryInterval = 0;
    if (auto mebibytes = GetDecimalPreference("Maximum Page Size For Links"); mebibytes && *mebibytes > 0)
        preferences.maxPageBytesForLinks = static_cast<std::uint64_t>(*mebibytes) << 20;
    if (auto folder = GetPreferenceString("Aliases Folder Location"); folder && !folder->empty())
        preferences.aliasesFolder = *folder;
    return preferences;
}

CCrawlMailSettings CStandardCrawlServices::ReadMailSettings()
{
    if (gAppSettings == nullptr) return {};
    gAppSettings->LoadMailSettings();
    return {gAppSettings->mMailRecipient.c_str(), gAppSettings->mMailPeriod};
}

void CStandardCrawlServices::SendMail(const CMailInfo& mail) { StartSendMailThread(mail, MailOutcomeHook()); }

std::int64_t CStandardCrawlServices::Now() { return CrawlClockNow(); }

CCrawlCollaborators StandardCrawlCollaborators(CCrawlProgressOutlets outlets, CStartAnswer startAnswer)
{
    static CStandardCrawlServices services;
    return {std::move(outlets), services, std::move(startAnswer)};
}
