// Rewriting a page's links before it is saved, and correcting saved pages
// at the end of the crawl.
//
// A page adds "../" for each of its folders the target does not share, so
// links are right from every depth. A link of the markup to a file that is
// not in the mirror is written as its absolute URL, which still works
// online. Text that only looks like a link (a word with a dot in a script or
// a code sample) changes only when its target was saved. Links written
// before their target was fetched are checked when it is saved; at the end
// of the crawl those whose target landed elsewhere, or nowhere, are
// corrected in the saved pages.
#include "engine/crawl/crawl_relinking.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/crawl/crawl_mirror.h"
#include "engine/html/html_page.h"
#include "engine/html/link_rewriter.h"
#include "engine/html/link_text.h"
#include "engine/html/page_context.h"
#include "engine/html/style_links.h"
#include "engine/html/visible_text.h"
#include "engine/owner/crawl_listener.h"
#include "engine/url/uri_reference.h"
#include "engine/url/url_identity.h"
#include "engine/url/url_resolution.h"
#include "foundation/files/file.h"
#include "foundation/files/whole_file.h"
#include "foundation/text/text_encodings.h"
#include "foundation/threads/thread.h"

namespace {

// Pages corrected at the end between two yields.
constexpr std::size_t kPagesPerYield = 16;

// How much longer a page's links may make it: half its size, and 1 MiB
// whatever its size. A page of short links that all become absolute URLs
// ("a, a, a, ..." in a picture set) would otherwise grow some twenty times
// over, in memory and on disk; the links past the allowance stay as written.
class CGrowthAllowance {
public:
    explicit CGrowthAllowance(std::size_t pageSize) : mLeft(std::max(pageSize / 2, std::size_t{1} << 20)) {}
    // Takes a replacement of `link`; false when it does not fit.
    [[nodiscard]] bool Take(std::string_view link, std::string_view replacement)
    {
        if (replacement.size() <= link.size()) return true;
        const std::size_t growth = replacement.size() - link.size();
        if (growth > mLeft) return false;
        mLeft -= growth;
        return true;
    }

private:
    std::size_t mLeft;
};

// The host identities of a page's link targets. The targets name a few
// hosts, mostly one after the other, so a target that begins with the last
// one's scheme and authority (ended there by '/', '?', '#' or nothing) has
// its identity too, without splitting the URL again.
class CHostIdentities {
public:
    const std::string& Of(std::string_view url)
    {
        if (!mAuthority.empty() && url.starts_with(mAuthority) &&
            (url.size() == mAuthority.size() || EndsAuthority(url[mAuthority.size()])))
            return mIdentity;
        mIdentity = URLHostIdentity(url);
        const std::size_t end = AuthorityEnd(url);
        mAuthority.assign(end == std::string_view::npos ? std::string_view() : url.substr(0, end));
        return mIdentity;
    }

private:
    static bool EndsAuthority(char c) { return c == '/' || c == '?' || c == '#'; }

    std::string mAuthority;
    std::string mIdentity;
};

// Text between quotes that holds no quote and no line break.
bool IsWholeQuotedText(const CLinkOccurrence& occurrence)
{
    return (occurrence.delimiter == ELinkDelimiter::kDoubleQuote ||
            occurrence.delimiter == ELinkDelimiter::kSingleQuote) &&
           occurrence.link.find_first_of("\"'\r\n") == std::string_view::npos;
}

}  // namespace

CCrawlRelinking::CCrawlRelinking(CCrawlListener& listener, CSiteIndex& index) : mListener(listener), mSiteIndex(index)
{
}

void CCrawlRelinking::ShowStatus(const std::string& text) { mListener.CrawlStatus(text); }

void CCrawlRelinking::LogLine(const std::string& text) { mListener.CrawlLog(text, ELogLine::kNotice); }

std::string CCrawlRelinking::LinkLocalPath(std::string_view target, std::string_view pageFolder)
{
    // The folders both paths share, whole components only.
    std::size_t common = 0;
    for (;;) {
        const std::size_t slash = pageFolder.find('/', common);
        if (slash == std::string_view::npos) break;
        const std::size_t length = slash + 1 - common;
        if (target.size() <= slash || target.substr(common, length) != pageFolder.substr(common, length)) break;
        common = slash + 1;
    }
    std::string link;
    for (std::size_t at = common; at < pageFolder.size(); ++at)
        if (pageFolder[at] == '/') link += "../";
    link.append(target.substr(common));
    return link;
}

bool CCrawlRelinking::RelinkPage(std::string& body, const CHTMLPage& page, const SPageRelinking& how,
                                 CPageContext& context)
{
    mPageIsMarkup = how.markup;
    bool outgrown = false;
    const bool replaced = RelinkPageLinks(body, page, how, mSiteIndex, context, mPagePendingTargets, outgrown);
    if (outgrown)
        LogLine("Some links of a page were left as written: rewritten, they would make it too long: " +
                page.BaseURL());
    return replaced;
}

bool RelinkPageLinks(std::string& body, const CHTMLPage& page, const SPageRelinking& how, CSiteIndex& index,
                     CPageContext& context, std::vector<CSiteIndex::Item*>& pendingTargets, bool& outgrown)
{
    const bool markup = how.markup;
    const bool relink = how.relink;
    const bool remap = how.remap;
    std::size_t offers = 0;
    std::string scratch;
    std::string fallbackURL;
    CHostIdentities hosts;
    CVisibleTextSpans visibleText(body);
    CGrowthAllowance allowance(body.size());
    outgrown = false;
    auto rewrite = [&](const CLinkOccurrence& occurrence, std::string& replacement) -> ERewrite {
        if (++offers % how.yieldQuantum == 0) context.Yield();
        if (context.IsStopRequested()) return ERewrite::kStop;
        // What the reader sees stays as written, even where it reads
        // like markup ("&lt;script src="..."&gt;", "objectURL(id)").
        if (markup && visibleText.InText(occurrence.offset)) return ERewrite::kKeep;
        // A script's text changes only where a whole quoted URL stands,
        // never across quotes or lines (a link built from pieces), and only
        // to a saved file: what it builds is no link of the markup.
        const bool inScript = markup && visibleText.InScript(occurrence.offset);
        if (inScript && !IsWholeQuotedText(occurrence)) return ERewrite::kKeep;
        // A link of the markup, or text that only looks like one (a
        // guess of the dotted-link scan, a word of a script).
        const bool markupLink =
            markup ? !inScript && IsMarkupLink(body, occurrence) : IsStyleLinkAt(body, occurrence.offset);
        const std::string_view link = NormalizeLinkText(occurrence.link, scratch);
        const CHTMLPage::SLinkTarget found = page.FindLinkTarget(link);
        const std::string* target = found.url;
        if (target == nullptr) {
            // Links the page did not follow (the anchors of a one-page
            // grab) still leave the page as absolute URLs.
            if (!relink || !markupLink || HasURIScheme(link) || ClassifyLink(link) != ELinkKind::kWeb ||
                !ResolvePageLink(link, page.BaseURL(), fallbackURL))
                return ERewrite::kKeep;
            target = &fallbackURL;
        }
        const std::size_t hash = link.find('#');
        const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : link.substr(hash);

        const std::string& host = hosts.Of(*target);
        const bool ownHost = host == how.startHost || host == how.pageHost;
        CSiteIndex::Item* item = found.record >= 0 && static_cast<std::size_t>(found.record) < how.linkItems.size()
                                     ? how.linkItems[static_cast<std::size_t>(found.record)]
                                     : nullptr;
        if (item == nullptr) item = index.Find(*target);
        const bool inMirror = item != nullptr && !item->second.localPath.empty() &&
                              (item->second.state == ETargetState::kSaved ||
                               (markupLink && item->second.state == ETargetState::kExpected));
        bool allowed;
        if (ownHost) allowed = relink || (remap && item != nullptr && !item->second.fileName.empty());
        else allowed = how.remapHosts || (relink && how.secondaryDomains);
        if (allowed && inMirror) {
            replacement = CCrawlRelinking::LinkLocalPath(item->second.localPath, how.pageFolder);
            replacement.append(fragment);
            if (replacement == occurrence.link) {
                if (item->second.state != ETargetState::kSaved) {
                    item->second.linked = true;
                    pendingTargets.push_back(item);
                }
                return ERewrite::kKeep;
            }
            if (!allowance.Take(occurrence.link, replacement)) return outgrown = true, ERewrite::kStop;
            if (item->second.state != ETargetState::kSaved) {
                item->second.linked = true;
                pendingTargets.push_back(item);
            }
            return ERewrite::kReplace;
        }
        if (relink && markupLink && !HasURIScheme(link)) {
            replacement = *target;
            replacement.append(fragment);
            if (!allowance.Take(occurrence.link, replacement)) return outgrown = true, ERewrite::kStop;
            return ERewrite::kReplace;
        }
        return ERewrite::kKeep;
    };
    std::string rewritten;
    const CRewriteResult result = RewriteLinks(body, rewrite, rewritten);
    if (result.replaced == 0) return false;
    body.swap(rewritten);
    return true;
}

void CCrawlRelinking::RegisterSavedPage(const std::string& file, const std::string& pathFromRoot)
{
    if (mPagePendingTargets.empty()) return;
    const auto pageIndex = static_cast<std::uint32_t>(mSavedPages.size());
    mSavedPages.push_back(CSavedPage{file, FolderOfPathFromRoot(pathFromRoot), mPageIsMarkup});
    for (CSiteIndex::Item* target : mPagePendingTargets) {
        CSiteEntry& entry = target->second;
        if (entry.pendingPages.empty() || entry.pendingPages.back() != pageIndex) entry.pendingPages.push_back(pageIndex);
    }
}

void CCrawlRelinking::NoteSaved(const std::vector<std::string>& urls, const std::string& path)
{
    if (path.empty()) return;
    for (const std::string& url : urls) SettleEntry(mSiteIndex.FindOrAdd(url), &path);
}

void CCrawlRelinking::NoteNotSaved(const std::vector<std::string>& urls)
{
    for (const std::string& url : urls) {
        CSiteIndex::Item& item = mSiteIndex.FindOrAdd(url);
        if (item.second.state == ETargetState::kSaved) continue;
        SettleEntry(item, nullptr);
    }
}

void CCrawlRelinking::SettleEntry(CSiteIndex::Item& item, const std::string* savedPath)
{
    CSiteEntry& entry = item.second;
    if (savedPath != nullptr && entry.state == ETargetState::kSaved && entry.localPath == *savedPath) return;
    if (!entry.pendingPages.empty() && (savedPath == nullptr || entry.localPath != *savedPath)) {
        CLinkCorrection correction;
        correction.oldPath = entry.localPath;
        if (savedPath != nullptr) correction.newPath = *savedPath;
        else correction.absoluteURL = item.first;
        correction.pages = std::move(entry.pendingPages);
        mCorrections.push_back(std::move(correction));
    }
    entry.pendingPages.clear();
    entry.pendingPages.shrink_to_fit();
    if (savedPath != nullptr) {
        mSiteIndex.ClaimPath(*savedPath, item.first, true);
        entry.localPath = *savedPath;
        entry.state = ETargetState::kSaved;
    } else {
        entry.state = ETargetState::kNotSaved;
    }
}

void CCrawlRelinking::FinishRelinking()
{
    // Targets linked while queued that never got a file.
    for (CSiteIndex::Item& item : mSiteIndex.MutableEntries())
        if (!item.second.pendingPages.empty()) SettleEntry(item, nullptr);
    if (mCorrections.empty() || mAbandoned) return;

    ShowStatus("Relinking URLs");
    std::unordered_map<std::uint32_t, TextMap<const CLinkCorrection*>> byPage;
    for (const CLinkCorrection& correction : mCorrections)
        for (std::uint32_t page : correction.pages) byPage[page].emplace(correction.oldPath, &correction);

    // The corrected pages are flushed together, not one by one.
    CWholeFileBatch corrected;
    std::size_t pagesRead = 0;
    for (const auto& entry : byPage) {
        // A big crawl stopped late has thousands of pages to correct: the
        // program hosting the crawl goes on drawing and taking input meanwhile.
        if (++pagesRead % kPagesPerYield == 0) CThread::Yield();
        if (mAbandoned) break;
        const std::uint32_t pageIndex = entry.first;
        const auto& corrections = entry.second;  // a plain reference: clang 14 cannot capture a structured binding
        if (pageIndex >= mSavedPages.size()) continue;
        const CSavedPage& saved = mSavedPages[pageIndex];
        const CFileRef file(saved.file);
        const auto reportFailure = [&](int status) {
            LogLine("The links of a saved page could not be corrected: " + file.Path() + " (" + std::strerror(-status) +
                    ")");
        };
        std::string text;
        if (const int status = ReadWholeFile(file, text).Code(); status != 0) {
            reportFailure(status);
            continue;
        }
        std::string resolved;
        CGrowthAllowance allowance(text.size());
        bool outgrown = false;
        CVisibleTextSpans visibleText(text);
        auto correct = [&](const CLinkOccurrence& occurrence, std::string& replacement) -> ERewrite {
            const std::string_view link = occurrence.link;
            const std::size_t hash = link.find('#');
            const std::string_view path = link.substr(0, hash);
            const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : link.substr(hash);
            if (path.empty() || path.front() == '/' || HasURIScheme(path) || !IsMarkupLink(text, occurrence))
                return ERewrite::kKeep;
            // What the reader sees stays as written, as it did when the page
            // was first rewritten.
            if (saved.markup && visibleText.InText(occurrence.offset)) return ERewrite::kKeep;
            resolved = RemoveDotSegments("/" + saved.folder + std::string(path));
            auto found = corrections.find(std::string_view(resolved).substr(1));
            if (found == corrections.end()) return ERewrite::kKeep;
            const CLinkCorrection& correction = *found->second;
            replacement = correction.absoluteURL.empty() ? LinkLocalPath(correction.newPath, saved.folder)
                                                         : correction.absoluteURL;
            replacement.append(fragment);
            if (!allowance.Take(link, replacement)) return outgrown = true, ERewrite::kStop;
            return ERewrite::kReplace;
        };
        std::string rewritten;
        const bool replaced = RewriteLinks(text, correct, rewritten).replaced > 0;
        if (outgrown)
            LogLine("Some links of a saved page were left as written: corrected, they would make it too long: " +
                    file.Path());
        if (!replaced) continue;
        std::int64_t modified = 0;
        std::optional<std::int64_t> keptDate;
        if (CFile::GetModificationSeconds(file, modified).Ok()) keptDate = modified;
        if (const int status = corrected.Replace(file, rewritten, keptDate); status != 0) reportFailure(status);
    }
    // A page that could not be flushed or renamed keeps its old links.
    if (const int failures = corrected.Flush(); failures > 0)
        LogLine("The links of " + std::to_string(failures) + " saved page(s) could not be corrected");
    mCorrections.clear();
    mSavedPages.clear();
}
