// What the crawl does with one URL of a level.
#include <cstring>
#include <memory>

#include "engine/config/configuration.h"
#include "engine/crawl/form_submission.h"
#include "engine/crawl/grab_failure.h"
#include "engine/crawl/site_iterator.h"
#include "engine/owner/crawl_listener.h"
#include "engine/html/html_page.h"
#include "engine/html/page_kind.h"
#include "foundation/text/ascii.h"
#include "foundation/text/text_encodings.h"

namespace {

// The page context of a page whose links are rewritten but not followed
// (the last level, an off-site page): it harvests no addresses.
class CLastLevelContext : public CPageContext {
public:
    explicit CLastLevelContext(CPageContext& crawl) : mCrawl(crawl) {}
    const CConfiguration& Configuration() const override { return mCrawl.Configuration(); }
    bool IsStopRequested() const override { return mCrawl.IsStopRequested(); }
    void ShowStatus(const std::string& text) override { mCrawl.ShowStatus(text); }
    void AddEmailAddress(const std::string&, const std::string&) override {}
    bool IsMediaMode() const override { return mCrawl.IsMediaMode(); }
    void Yield() override { mCrawl.Yield(); }

private:
    CPageContext& mCrawl;
};

// The media type's Content-Type prefix (1 images, 2 movies, 3 PDF).
const char* MediaContentPrefix(std::int32_t mediaType)
{
    switch (mediaType) {
    case 1: return "image";
    case 2: return "video";
    case 3: return "application/pdf";
    default: return nullptr;
    }
}

}  // namespace

bool CSiteIterator::HasStartForm() const
{
    const CFormOptions& form = mConfiguration->mFormOptions;
    return !form.inputItemList.IsEmpty() && (!form.formActionURL.IsEmpty() || !form.formURL.IsEmpty());
}

void CSiteIterator::ProcessURL(CURL& url, std::int32_t level, std::int32_t index)
{
    SURLSteps steps{url, level, level == 0 && index == 0};
    mVisit = SURLVisit{{url.mURL}};
    mRelinking.BeginURL();
    CheckDate(steps);
    if (!FetchWithRetry(steps)) return;
    const bool redirected = url.mStatusCode >= 300 && url.mStatusCode < 400;
    if (steps.ok && url.mFetchedOK && !redirected) steps.saved = Save(steps, ReadLinks(steps));
    Relink(steps);
    Report(steps);
}

// Fetches, or submits the configuration's form in place of the start URL.
// False when the URL is done with: its saved copy is current, or it was a
// guess of the dotted-link scan that the server does not have, which is
// neither an error nor a page: it is dropped, never to be asked again.
bool CSiteIterator::FetchWithRetry(SURLSteps& steps)
{
    CURL& url = steps.url;
    mVisit.fetchingGuess = !steps.isStart && mLevels.TakeGuess(url.mURL);
    steps.ok = steps.isStart && HasStartForm() ? SubmitStartForm(url) : GrabWithRetry(url);
    const bool upToDate = url.mFetchedOK && url.IsUnchangedAnswer();
    url.mIfModifiedSince = 0;
    if (upToDate) {
        if (!KeepUpToDateCopy(url, steps.conditionalCopy)) return false;
        steps.ok = true;
    }
    // A start URL that was asked for and gave nothing fails the grab; one
    // the user gave up on does not.
    if (steps.isStart && !steps.ok && !IsStopOrSkip() && (url.mStatusCode != 0 || !url.mFailureText.empty()))
        mFailure = StartURLFailureText(url);
    if (!mVisit.fetchingGuess || steps.ok || !IsMissingGuessAnswer(url.mStatusCode)) return true;
    if (mVisit.redirectChain.back() != url.mURL) mVisit.redirectChain.push_back(url.mURL);
    mRelinking.NoteNotSaved(mVisit.redirectChain);
    for (const std::string& chained : mVisit.redirectChain)
        mSiteIndex.FindOrAdd(chained).second.linkKind = ELinkSite::kDropped;
    ShowProgress();
    return false;
}

// The slide show of the media grabber, then the page's links: the next
// level, and their rewriting for the mirror. Answers whether the body could
// not be read back.
bool CSiteIterator::ReadLinks(SURLSteps& steps)
{
    CURL& url = steps.url;
    const CGeneralOptions& general = mConfiguration->mGeneralOptions;
    if (mOptions.mediaMode && mOptions.mediaType == 1 && BeginsWithNoCase(url.mContentType, "image")) {
        std::string image;
        if (url.mBody.CopyTo(image)) mListener.ImageGrabbed(url.mURL, image);
    }

    // Whether the page's links are followed.
    Yield();
    const bool crawl = mConfiguration->mCrawlFilters.Evaluate(url);
    bool extract = crawl && IsStartSite(url) && (IsStartHost(url) || general.crawlSecondaryDomains);
    const bool relink = general.relinkURLs && !mOptions.mediaMode;
    const bool remap = general.remapURLs != 0;
    const bool remapHosts = general.remapSecondaryDomains && !mOptions.mediaMode &&
                            (mPreferences.allowSecondaryDomains || GrabsOffsiteURLs());
    // Only pages and style sheets are rewritten for the mirror.
    const EPageKind kind = PageKindOf(url.mContentType, url.mFileName);
    const bool rewritable = kind == EPageKind::kPage || kind == EPageKind::kStyleSheet;
    bool rewrite = !url.mHasData && rewritable && (relink || remap || remapHosts || general.removeJavaScript);
    // A page is read whole to find its links: one over the cap is saved
    // as it came, so memory stays bounded whatever the pages.
    if ((extract || rewrite) && url.mBody.Length() > mPreferences.maxPageBytesForLinks) {
        extract = rewrite = false;
        LogLine("Saved without looking for links (larger than " +
                std::to_string(mPreferences.maxPageBytesForLinks >> 20) + " MB): " + url.mURL);
    }
    // The links of a page not followed (the last level, an allowed
    // off-site host, a page the crawl filters pass over) are still
    // rewritten, so that they work from disk too.
    const bool follow = extract && steps.level < general.linkDepth - 1;

    std::unique_ptr<CHTMLPage> page;
    mPageLinkItems.clear();
    CLastLevelContext lastLevelContext(*this);
    bool unreadable = mVisit.bodyUnreadable;
    if (!unreadable && (follow || rewrite)) {
        page = std::make_unique<CHTMLPage>(mConfiguration->mDelimiters, url, mOptions.onePage,
                                           follow ? this : static_cast<CPageContext*>(&lastLevelContext));
        unreadable = !page->BodyWasRead();
        if (!unreadable && follow && page->LinksWereCapped())
            LogLine("Only the first " + std::to_string(CHTMLPage::kMaxLinks) + " links of the page are followed: " +
                    url.mURL);
    }
    if (!page || unreadable) return unreadable;
    if (follow) {
        ShowStatus("Extracting url's");
        // A saved copy holds the links as this program wrote them.
        if (url.mHasData) ExamineExtractedURLs(url, LinksOfSavedCopy(url, page->LinkRecords()));
        else ExamineExtractedURLs(url, page->LinkRecords(), &mPageLinkItems);
        if (mOptions.listExtractedURLs) {
            static constexpr const char* kRule = "\r_________________________________\r";
            std::string list = "The following URLs have been extracted from " + url.mURL + kRule;
            for (const CLinkRecord& link : page->LinkRecords()) list += link.mLink + "\r";
            list += kRule;
            mListener.CrawlLogFileText(list);
        }
    }
    ShowStatus("Postprocessing url");
    if (rewrite) PostProcessPage(url, *page, relink, remap, remapHosts);
    return false;
}

// A copy loaded from disk is already saved. A body that cannot be read back
// is neither saved nor taken for an empty one.
bool CSiteIterator::Save(SURLSteps& steps, bool unreadable)
{
    CURL& url = steps.url;
    if (unreadable) {
        ReportUnreadableBody(url);
        return false;
    }
    if (url.mHasData) return mSaving.FindSavedFile(url, steps.savedFile);
    bool save = steps.isStart;
    if (!save) {
        const char* media = mOptions.mediaMode ? MediaContentPrefix(mOptions.mediaType) : nullptr;
        save = (media == nullptr || BeginsWithNoCase(url.mContentType, media)) &&
               mConfiguration->mSaveFilters.Evaluate(url);
    }
    // With saving off a page is fetched and read but never saved, which is
    // no failure.
    const std::int32_t action = mConfiguration->mGeneralOptions.saveAction;
    if (!save || (action != 1 && action != 2)) return false;
    if (mSaving.FindSameFolderPage(url, steps.savedFile)) return true;
    const CStatus status = mSaving.SaveURL(url, steps.savedFile);
    if (status.Failed()) ReportSaveFailure(url, status);
    return status.Ok();
}

// Where links to the URL, and to the URLs that redirected to it, lead now.
void CSiteIterator::Relink(SURLSteps& steps)
{
    ShowStatus("Updating site map");
    std::vector<std::string>& chain = mVisit.redirectChain;
    if (!steps.url.mURL.empty() && chain.back() != steps.url.mURL) chain.push_back(steps.url.mURL);
    if (steps.saved) {
        // The page just saved may link to places whose files are not there yet.
        if (mRelinking.HasPendingTargets())
            mRelinking.RegisterSavedPage(steps.savedFile.Path(), mSaving.Mirror().PathFromRoot(steps.savedFile));
        NoteSaved(steps.savedFile);
    } else if (const CSiteIndex::Item* target =
                   mVisit.redirectTarget.empty() ? nullptr : mSiteIndex.Find(mVisit.redirectTarget);
               target != nullptr && target->second.state == ETargetState::kSaved) {
        // A redirect to a page saved before: links to these URLs open it.
        const std::string path = target->second.localPath;
        for (const std::string& chained : chain) mRelinking.SettleEntry(mSiteIndex.FindOrAdd(chained), &path);
    } else {
        mRelinking.NoteNotSaved(chain);
    }
    mRelinking.BeginURL();
}

// The visited set, and the progress.
void CSiteIterator::Report(SURLSteps& steps)
{
    for (const std::string& chained : mVisit.redirectChain) {
        if (chained == steps.url.mURL) continue;
        CURL passed(chained);
        mSiteIndex.MarkVisited(chained, passed.mDirectoryComponents, steps.url.mTitle);
    }
    MarkVisited(steps.url);
    ShowProgress();
}

bool CSiteIterator::IsMissingGuessAnswer(std::int32_t status)
{
    return status >= 400 && status != 401 && status != 407;
}

void CSiteIterator::ReportSaveFailure(const CURL& url, const CStatus& status)
{
    ++mCounters.errors;
    LogLine("The file could not be saved: " + url.mURL + " (" + status.Text() + ")");
    if (mConfiguration->mMiscOptions.errorLinks) mReports.AddErrorURL(url.mURL, url.mParentURL);
    // Every later save would fail alike: the grab ends here rather than
    // fetch a whole site to save none of it.
    const std::string folder = mConfiguration->mGeneralOptions.localPath.c_str();
    if (mFailure.empty() && IsDownloadFolderUnusable(folder, status.Code())) {
        mFailure = DownloadFolderFailureText(folder, status.Code());
        mStopRequested = true;
    }
}

void CSiteIterator::ReportUnreadableBody(const CURL& url)
{
    ++mCounters.errors;
    LogLine("The downloaded file could not be read back: " + url.mURL);
    if (mConfiguration->mMiscOptions.errorLinks) mReports.AddErrorURL(url.mURL, url.mParentURL);
}

// Where the URL in progress (and the URLs that redirected to it) is saved
// now: links to it open that file.
void CSiteIterator::NoteSaved(const CFileRef& file)
{
    mRelinking.NoteSaved(mVisit.redirectChain, mSaving.Mirror().PathFromRoot(file));
}

bool CSiteIterator::SubmitStartForm(CURL& url)
{
    const CFormOptions& form = mConfiguration->mFormOptions;
    CTextBuffer query;
    BuildFormQuery(form.inputItemList, query);
    const std::string target = !form.formActionURL.IsEmpty() ? form.formActionURL.c_str() : form.formURL.c_str();
    const std::string parent = url.mParentURL;
    url.ResetToURL(target);
    url.mParentURL = parent;
    AttachOwner(url);
    CTextBuffer answer;
    const bool ok =
        SubmitForm(url, query, mConfiguration->mMiscOptions.userAgent.c_str(), form.method, answer);
    if (!ok) {
        ShowStatus("The form submission failed.");
        LogLine("The form submission failed.");
    }
    return FinishFetch(url, ok, false);
}
