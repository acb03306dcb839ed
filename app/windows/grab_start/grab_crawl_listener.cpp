#include "app/windows/grab_start/grab_crawl_listener.h"

#include "app/windows/grab_start/grab_start_layout.h"
#include "engine/crawl/elapsed_time.h"

namespace {

std::string GrabEndStatus(const SCrawlOutcome& outcome)
{
    if (!outcome.failure.empty() || outcome.abortedByError) return "Grab failed";
    return outcome.stoppedByUser ? "Stopped" : "Idle";
}

}  // namespace

void CGrabCrawlListener::CrawlLogFileText(const std::string& text) { mView.AppendToLogFile(text); }

void CGrabCrawlListener::FirstFileSaved(const CFileRef& file, const std::string& startHost, bool withSiteMap)
{
    mView.SetFirstFile(file);
    mView.EnablePane(grabstart::kBrowse, true);
    mView.EnablePane(grabstart::kDown, true);
    if (withSiteMap) mView.EnablePane(grabstart::kSiteMap, true);
    mView.AppendToTitle(": " + startHost);
}

void CGrabCrawlListener::CrawlEnded(CSiteIteratorThread* thread, const SCrawlOutcome& outcome)
{
    mView.StopSpinner();
    if (outcome.began) ShowGrabEnd(outcome, GrabEndStatus(outcome), ElapsedTimeText(outcome.elapsedSeconds));
    mView.CrawlThreadEnded(thread);
}
