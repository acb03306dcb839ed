#include "app/windows/grab_start/grab_session.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include <QApplication>

#include "app/framework/dialog.h"
#include "app/progress/desktop_progress_outlets.h"
#include "app/framework/recent_items.h"
#include "app/windows/grab_start/grab_start_layout.h"
#include "engine/config/configuration.h"
#include "engine/crawl/grab_failure.h"
#include "engine/crawl/grab_start.h"
#include "engine/crawl/site_iterator_thread.h"
#include "engine/url/url_record.h"
#include "foundation/threads/thread_scheduler.h"

namespace {

constexpr int kMaxGrabLogsOfAHost = 100;

}  // namespace

void CGrabSession::Start()
{
    if (IsBusy() || !mWindow.BeginGrabStart()) return;
    mStopRequested = false;
    const std::string text = mWindow.StartURLText();
    if (text.empty()) {
        QApplication::beep();
        mWindow.TellGrabStart("The starting URL is empty!", false);
        mWindow.GrabStartRefused();
        return;
    }
    // The built-in settings in place of the chosen ones would mirror
    // elsewhere and by other rules.
    if (const CStatus status = mWindow.TakeGrabConfiguration(mConfiguration); status.Failed()) {
        QApplication::beep();
        mWindow.TellGrabStart(status.Text(), false);
        mWindow.GrabStartRefused();
        return;
    }
    // Refused before anything is made for it (recent item, folder, log).
    const std::string url = StartURLForGrab(mConfiguration, text);
    if (const std::string refusal = UnsupportedSchemeRefusal(url); !refusal.empty()) {
        QApplication::beep();
        mWindow.TellGrabStart(refusal, true);
        mWindow.GrabStartRefused();
        return;
    }
    // No file, folder or request for a URL that names no host.
    if (const std::string refusal = InvalidStartURLRefusal(url); !refusal.empty()) {
        QApplication::beep();
        mWindow.TellGrabStart(refusal, true);
        RunModalDialog(grabstart::kBadURLDialog, "StartGrab");
        mWindow.GrabStartRefused();
        return;
    }
    mWindow.LockStartPanes(true);
    if (CRecentItems* items = GetRecentItems()) items->AddItem(text);

    if (MakeDownloadFolder(mConfiguration).Failed()) {
        SAlert alert;
        alert.kind = EAlertKind::kCaution;
        alert.text = kDownloadFolderFailure;
        RunAlert(alert);
        mWindow.TellGrabStart(kDownloadFolderFailure, true);
        mWindow.DisableGrabStart();
        return;
    }

    // The check may take a while: it can be stopped, not started twice.
    mWindow.ShowStartChecking("Checking the starting URL");
    mWindow.StartSpinner();
    mCheckThread = new CStartURLThread(mConfiguration, url,
                                       [this](CStartURLThread* thread, CStartURLThread::SResult& result) {
                                           Checked(thread, result);
                                       });
    mCheckThread->Resume();
}

void CGrabSession::StopCheck()
{
    if (mCheckThread == nullptr) return;
    mStopRequested = true;
    mCheckThread->StopCheck();
}

void CGrabSession::Close()
{
    mClosing = true;
    StopCheck();
}

void CGrabSession::Checked(CStartURLThread* thread, CStartURLThread::SResult& result)
{
    if (thread != mCheckThread) return;
    mCheckThread = nullptr;
    if (mClosing) return;
    if (result.stopped || mStopRequested) {
        mWindow.EndGrabWithoutCrawl();
        return;
    }
    if (result.redirected) mWindow.TellGrabStart("Note: The starting URL was redirected.", false);
    mConfiguration = result.configuration;
    const CURL parsed(result.url);
    if (parsed.mURL.empty() || parsed.mHost.empty()) {
        mWindow.StopSpinner();
        QApplication::beep();
        RunModalDialog(grabstart::kBadURLDialog, "StartGrab");
        mWindow.RestoreAfterBadStartURL();
        return;
    }
    mWindow.StartCrawl(CURL(parsed.mURL), std::move(result.answer));
}

void CGrabSession::StartCrawl(CCrawlListener& listener, SCrawlOptions options, const CURL& url,
                              CStartAnswer startAnswer)
{
    mSiteMapPath.clear();
    options.stayInFolder = &mStayInFolder;
    mCrawl = new CSiteIteratorThread(listener, options, &mConfiguration, url,
                                     DesktopCrawlCollaborators(std::move(startAnswer)));
    mCrawl->Resume();
}

void CGrabSession::KeepSiteMapPath()
{
    if (mCrawl != nullptr && mCrawl->Driver() != nullptr) mSiteMapPath = SiteMapPathOf(*mCrawl, mConfiguration);
}

bool CGrabSession::CrawlEnded(const CSiteIteratorThread* thread)
{
    if (thread != mCrawl) return false;
    mCrawl = nullptr;
    return true;
}

void CGrabSession::WaitForThreads() const
{
    while (IsBusy())
        CThreadScheduler::RunUntil([this] { return !IsBusy(); },
                                   CThreadScheduler::Clock::now() + std::chrono::seconds(1));
}

CStatus CGrabSession::OpenLog(const CURL& startURL)
{
    std::string folder = mConfiguration.mMiscOptions.logFolder.c_str();
    if (folder.empty() || folder.back() != '/') folder += '/';
    (void)StopLoggingTellingFailure(mLog);
    // Another grab of the host, still running, keeps its log: this one
    // takes "<host> 2.log", and so on.
    std::string path;
    CStatus status;
    for (int copy = 1; copy <= kMaxGrabLogsOfAHost; ++copy) {
        path = folder + startURL.mHost + (copy == 1 ? std::string() : " " + std::to_string(copy)) + ".log";
        status = StartLogging(&mLog, path.c_str());
        if (status.Ok()) {
            mLogPath = std::move(path);
            return status;
        }
        if (status.Code() != -EWOULDBLOCK) break;
    }
    return CStatus::Failure(status.Code(), LogOpenFailureText(path, status));
}

bool CGrabSession::AllowClose() const
{
    return !IsBusy() || RunModalDialog(grabstart::kCloseDialog, "ObeyCommand") != kMsgCancel;
}
