// What the grabber's and the quicker grabber's crawl adapters do alike: the
// log file's text, the first file the crawl saved (kept, the file buttons
// on, the start host in the title), and the crawl thread's end with the
// texts both windows tell of it. Each adapter adds how its window shows the
// rest.
#pragma once

#include <cstdint>
#include <string>

#include "app/framework/framework_codes.h"
#include "engine/owner/crawl_listener.h"

// What a crawl changes alike in both grab windows (each window's own view
// adds its panes).
class CGrabCrawlView {
public:
    virtual ~CGrabCrawlView() = default;
    virtual void AppendToLogFile(const std::string& text) = 0;
    virtual void EnablePane(PaneIDT pane, bool enabled) = 0;
    virtual void StopSpinner() = 0;
    virtual void SetCrawlState(std::int32_t state) = 0;
    virtual void CrawlThreadEnded(CSiteIteratorThread* thread) = 0;
    virtual void SetFirstFile(const CFileRef& file) = 0;
    virtual void AppendToTitle(const std::string& text) = 0;
};

class CGrabCrawlListener : public CCrawlListener {
public:
    void CrawlLogFileText(const std::string& text) final;
    void FirstFileSaved(const CFileRef& file, const std::string& startHost, bool withSiteMap) final;
    void CrawlEnded(CSiteIteratorThread* thread, const SCrawlOutcome& outcome) final;

protected:
    explicit CGrabCrawlListener(CGrabCrawlView& view) : mView(view) {}
    ~CGrabCrawlListener() override = default;

    // The crawl that began has ended, as both windows tell it: the status
    // line (why it failed, that it was stopped, or idle) and the elapsed
    // time the log's summary tells. The spinner has stopped; the thread is
    // let go right after.
    virtual void ShowGrabEnd(const SCrawlOutcome& outcome, const std::string& status, const std::string& elapsed) = 0;

private:
    CGrabCrawlView& mView;
};
