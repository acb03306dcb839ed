#include "engine/update/update_relinking.h"

#include <vector>

#include "engine/crawl/crawl_mirror.h"
#include "engine/crawl/crawl_relinking.h"
#include "engine/html/html_page.h"
#include "engine/html/page_kind.h"
#include "engine/url/url_identity.h"
#include "engine/url/url_record.h"
#include "foundation/files/file.h"
#include "foundation/files/file_system.h"
#include "foundation/threads/thread.h"

namespace {

// Files whose comments are read between two yields.
constexpr std::uint64_t kFilesPerYield = 64;

}  // namespace

CUpdateRelinking::CUpdateRelinking(const CFileRef& root, CThread& thread) : mRoot(root), mThread(thread) {}

bool CUpdateRelinking::IsStopRequested() const { return mThread.IsStopRequested(); }

void CUpdateRelinking::Yield() { CThread::Yield(); }

void CUpdateRelinking::IndexFolder()
{
    mIndexed = true;
    std::uint64_t files = 0;
    std::string url;
    (void)WalkFolderTree(mRoot, 0, [&](const CWalkItem& item) {
        if (++files % kFilesPerYield == 0) Yield();
        if (IsStopRequested()) return true;
        if (item.isFolder || item.isSymbolicLink) return false;
        if (CFile::GetFinderComment(item.ref, url).Failed() || url.empty()) return false;
        CSiteIndex::Item& entry = mFiles.FindOrAdd(url);
        // Two files of one URL: links lead to the first one found.
        if (entry.second.state == ETargetState::kSaved) return false;
        entry.second.localPath = EncodedPathFromRoot(mRoot, item.ref);
        if (!entry.second.localPath.empty()) entry.second.state = ETargetState::kSaved;
        return false;
    });
}

bool CUpdateRelinking::RelinkFetchedFile(CURL& url, const CFileRef& file)
{
    const EPageKind kind = PageKindOf(url.mContentType, url.mFileName);
    if (kind != EPageKind::kPage && kind != EPageKind::kStyleSheet) return true;
    if (!mIndexed) IndexFolder();

    // Read as the crawl reads a page, without its configuration.
    const CHTMLPage page(mConfiguration.mDelimiters, url, false, nullptr);
    if (!page.BodyWasRead()) return false;
    std::string body;
    if (!url.mBody.CopyTo(body)) return false;
    const std::string pageHost = HostIdentityOf(url);
    const std::string pageFolder = FolderOfPathFromRoot(EncodedPathFromRoot(mRoot, file));
    SPageRelinking how;
    how.markup = kind == EPageKind::kPage;
    how.relink = true;
    // Whatever its host, a file of the folder is linked where it lies.
    how.remapHosts = true;
    how.yieldQuantum = static_cast<std::size_t>(mConfiguration.mGeneralOptions.yieldQuantum);
    how.pageFolder = pageFolder;
    how.pageHost = pageHost;
    how.startHost = pageHost;
    std::vector<CSiteIndex::Item*> pending;
    bool outgrown = false;
    if (!RelinkPageLinks(body, page, how, mFiles, *this, pending, outgrown)) return true;
    return url.mBody.ReplaceBytes(body.data(), body.size());
}
