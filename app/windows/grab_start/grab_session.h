// A grab, alike in the grabber and the quicker grabber, from its start to
// the end of its crawl thread. The start URL is read and refused when empty
// or of a scheme that cannot be grabbed, the grab's configuration is put in
// place, the URL becomes a recent item, the download folder is made, and a
// CStartURLThread follows the start page's redirections while the window
// stays live; when it reports, the URL is parsed and the window starts its
// crawl, which the session holds until the crawl thread ends. Besides the
// threads the session keeps what both windows keep alike of a grab: its
// configuration, log, site map and first file. Which panes change and where
// the texts go is the window's (CGrabStartWindow).
#pragma once

#include <optional>
#include <string>

#include "app/windows/grab_start/grab_window_parts.h"
#include "app/windows/grab_start/start_url_thread.h"
#include "engine/crawl/crawl_options.h"
#include "foundation/errors/status.h"
#include "foundation/files/file_ref.h"
#include "foundation/settings/log_file.h"
#include "foundation/settings/preference_accessors.h"

class CCrawlListener;
class CSiteIteratorThread;
class CURL;

class CGrabStartWindow {
public:
    // Whether a grab may start now; when it may, the window gets ready for it.
    virtual bool BeginGrabStart() = 0;
    virtual std::string StartURLText() = 0;
    // Puts the grab's configuration into `configuration`; a failure's text
    // tells why it could not.
    virtual CStatus TakeGrabConfiguration(CConfiguration& configuration) = 0;
    // A line about the start: a note, or (`failure`) why the grab stopped.
    virtual void TellGrabStart(const std::string& text, bool failure) = 0;
    // Refused before anything was made for it: the window takes a new start.
    virtual void GrabStartRefused() = 0;
    // The start URL and its companions take no input while a grab starts
    // (`locked`), and take it again after a URL that does not parse.
    virtual void LockStartPanes(bool locked) = 0;
    // The download folder could not be made: the start button goes off.
    virtual void DisableGrabStart() = 0;
    // The check of the start URL begins: Stop takes the start button's
    // place and the task pane shows `task`.
    virtual void ShowStartChecking(const std::string& task) = 0;
    // The chasing arrows (the crawl owner's own).
    virtual void StartSpinner() = 0;
    virtual void StopSpinner() = 0;
    // The grab ended before its crawl began.
    virtual void EndGrabWithoutCrawl() = 0;
    // After the notice of a URL that does not parse: the window is as it
    // was before the grab, so the user may correct the URL.
    virtual void RestoreAfterBadStartURL() = 0;
    // Starts the crawl of the checked URL, handing it what the check
    // learned of it.
    virtual void StartCrawl(const CURL& url, CStartAnswer startAnswer) = 0;

protected:
    ~CGrabStartWindow() = default;
};

class CGrabSession {
public:
    explicit CGrabSession(CGrabStartWindow& window) : mWindow(window) {}
    CGrabSession(const CGrabSession&) = delete;
    CGrabSession& operator=(const CGrabSession&) = delete;

    // The grab button: starts the steps above, unless a check or a crawl runs.
    void Start();
    bool IsChecking() const { return mCheckThread != nullptr; }
    // Stops a running check; it ends at once and reports as stopped.
    void StopCheck();
    // The window is going: the check stops and its end is not shown.
    void Close();
    bool IsClosing() const { return mClosing; }
    // The configuration the grab runs on, from its start on.
    CConfiguration& Configuration() { return mConfiguration; }

    // The crawl thread: started on the grab's configuration and the 'Stay in
    // folder' box, held until it ends (CrawlEnded); none before and after.
    void StartCrawl(CCrawlListener& listener, SCrawlOptions options, const CURL& url, CStartAnswer startAnswer);
    CSiteIteratorThread* Crawl() const { return mCrawl; }
    // Whether `thread` was this session's crawl; it is let go.
    bool CrawlEnded(const CSiteIteratorThread* thread);

    // The 'Stay in folder' box, which the crawl reads at every URL.
    bool& StayInFolder() { return mStayInFolder; }
    // Keeps where the crawl's site map goes, for the site map button once
    // the crawl is gone (the crawl still exists when it reports its end).
    void KeepSiteMapPath();
    void ShowSiteMap() { ::ShowSiteMap(mCrawl, mConfiguration, mSiteMapPath); }
    // The site map the last crawl wrote ("" before one was written).
    const std::string& SiteMapPath() const { return mSiteMapPath; }
    // The first file a crawl saved, for the view button; none before.
    void KeepFirstFile(const CFileRef& file) { mFirstFile = file; }
    const CFileRef* FirstFile() const { return mFirstFile ? &*mFirstFile : nullptr; }

    bool IsBusy() const { return mCheckThread != nullptr || mCrawl != nullptr; }
    // Waits cooperatively until neither the check nor the crawl runs.
    void WaitForThreads() const;
    // Closing the window: asks first while a grab runs; true to close.
    bool AllowClose() const;

    // Opens "<log folder>/<start host>.log" for the grab (closing the last
    // grab's), or "<start host> 2.log" and so on while another grab has that
    // one open; a failure's text tells which could not be opened.
    CStatus OpenLog(const CURL& startURL);
    CLogHolder& Log() { return mLog; }
    const CLogHolder& Log() const { return mLog; }
    CHeldLogWriter& LogWriter() { return mLogWriter; }
    // The last grab's log file ("" when none was kept).
    const std::string& LogPath() const { return mLogPath; }

private:
    void Checked(CStartURLThread* thread, CStartURLThread::SResult& result);

    CGrabStartWindow& mWindow;
    bool mClosing = false;
    CConfiguration mConfiguration;
    CStartURLThread* mCheckThread = nullptr;
    // The user asked for a stop while the URL was checked.
    bool mStopRequested = false;
    CSiteIteratorThread* mCrawl = nullptr;
    bool mStayInFolder = ShouldStayInFolder();
    std::string mSiteMapPath;
    std::optional<CFileRef> mFirstFile;
    CLogHolder mLog{CLogHolder::SBuffered{}};
    CHeldLogWriter mLogWriter{mLog};
    std::string mLogPath;
};

