// What the grabber window shows of its crawl: the status caption (crawl
// texts with one leading blank), the log pane, the counters and times, the
// level bar, the transfer captions, progress bar and Skip button, and the
// buttons' titles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/framework/framework_codes.h"
#include "app/windows/grab_start/grab_crawl_listener.h"

// What the adapter changes in the grabber window (the window implements it).
class CGrabberCrawlView : public CGrabCrawlView {
public:
    // Held and shown at a reader's pace.
    virtual void SetPaneText(PaneIDT pane, std::string_view text) = 0;
    virtual void SetPaneValue(PaneIDT pane, std::int32_t value) = 0;
    virtual std::int32_t GetPaneMinValue(PaneIDT pane) const = 0;
    virtual std::int32_t GetPaneMaxValue(PaneIDT pane) const = 0;
    // The value a bar shows or is about to show.
    virtual std::int32_t GetProgressValue() const = 0;
    // A line in the log pane and the log file.
    virtual void LogText(const std::string& text) = 0;
    virtual void LogError(const std::string& text) = 0;
    virtual void NoteNotificationRequest() = 0;
};

class CGrabberCrawlListener final : public CGrabCrawlListener {
public:
    explicit CGrabberCrawlListener(CGrabberCrawlView& window) : CGrabCrawlListener(window), mWindow(window) {}

    void CrawlStatus(const std::string& text) override;
    void CrawlLog(const std::string& text, ELogLine kind) override;
    void CrawlWaiting(const std::string& text) override;
    void URLSkipped(const std::string& reason) override;
    void RetryingWithLogin(const std::string& url) override;
    void CrawlProgress(const SCrawlProgress& progress) override;
    void LevelsBegin() override;
    void LevelsEnd(bool stopped) override;
    void TransferBegins() override;
    void TransferSkippable(bool skippable) override;
    void TransferStatus(const std::string& text) override;
    void TransferProgress(const STransferProgress& progress) override;
    void NotificationMail(const std::string& body) override;
    void CrawlStateChanged(ECrawlState state, std::int64_t clockSeconds) override;
    // Not shown here: the URL being fetched, the level's own progress (the
    // counters show it), the transfer's own thread (it reports on the
    // crawl's side too) and the media grabber's images.
    void URLFetching(const std::string&) override {}
    void LevelBegins(std::int32_t, std::int32_t) override {}
    void LevelURLDone(std::int32_t, std::int32_t) override {}
    void PostTransferProgress(const STransferProgress&) override {}
    void ImageGrabbed(const std::string&, std::string_view) override {}

private:
    void ShowGrabEnd(const SCrawlOutcome& outcome, const std::string& status, const std::string& elapsed) override;
    void SetStatusText(std::string_view text);

    CGrabberCrawlView& mWindow;
    // The status caption being set: a crawl sets one many times a URL.
    std::string mStatus;
    // The transfer captions as shown, so an unchanged one is not set again.
    std::string mShownName;
    std::uint64_t mShownSize = 0;
    bool mSizeShown = false;
    // The crawl's numbers as last set, so unchanged ones are not set again.
    SCrawlProgress mShownProgress;
    bool mProgressShown = false;
};
