#include "engine/crawl/site_iterator_thread.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "engine/config/configuration.h"
#include "engine/crawl/site_iterator.h"
#include "engine/mail/mail_body.h"
#include "engine/mail/progress_mail.h"
#include "engine/owner/crawl_listener.h"
#include "foundation/errors/framework_exception.h"
#include "foundation/errors/status.h"

CSiteIteratorThread::CSiteIteratorThread(CCrawlListener& listener, const SCrawlOptions& options,
                                         CConfiguration* configuration, const CURL& startURL,
                                         CCrawlCollaborators collaborators)
    : mListener(listener), mOptions(options), mConfiguration(configuration), mStartURL(startURL),
      mCollaborators(std::move(collaborators)), mStartTime(mCollaborators.services.Now())
{
}

CSiteIteratorThread::~CSiteIteratorThread()
{
    mEndTime = mCollaborators.services.Now();
    mElapsed = mEndTime - mStartTime;
    SCrawlOutcome outcome;
    outcome.failure = mRunFailure;
    outcome.elapsedSeconds = mElapsed;
    if (mDriver) {
        outcome.filesSaved = mDriver->Counters().saved;
        // The time the crawl's own summary told, not the thread's life.
        if (mDriver->ElapsedSeconds() >= 0) outcome.elapsedSeconds = mDriver->ElapsedSeconds();
        if (outcome.failure.empty()) outcome.failure = mDriver->FailureText();
        outcome.stoppedByUser = mUserStopped;
        outcome.abortedByError = mDriver->IsAbortedByError();
    }
    outcome.began = mDriver != nullptr || !outcome.failure.empty();
    mDriver.reset();
    mListener.CrawlEnded(this, outcome);
}

void CSiteIteratorThread::StopCrawl(bool byError)
{
    if (!byError) mUserStopped = true;
    if (mDriver) {
        mDriver->Stop(byError);
        return;
    }
    // Kept for the driver; the thread's own stop request ends a wait of
    // the set-up at once.
    mStopPending = true;
    if (byError) mStopPendingByError = true;
    if (!IsFinished()) {
        RequestStop();
        if (CThread::Current() != this) Wake();
    }
}

void CSiteIteratorThread::QuitWithoutRelinking()
{
    mQuitting = true;
    if (mDriver) mDriver->Relinking().Abandon();
}

void CSiteIteratorThread::GetProgress(std::int32_t& level, std::int32_t& index, std::int32_t& count) const
{
    level = mDriver ? mDriver->Level() : 0;
    index = mDriver ? mDriver->Index() : 0;
    count = mDriver ? mDriver->LevelSize() : 0;
}

void* CSiteIteratorThread::Run()
{
    try {
        RunGrab();
    } catch (const CThread::CStopException&) {
    } catch (const CFrameworkException& error) {
        mRunFailure = error.GetErrorString();
        mListener.CrawlLog(mRunFailure, ELogLine::kFailure);
    } catch (const std::exception&) {
        mRunFailure = "The crawl ended: " + StatusFromCurrentException().Text();
        std::fprintf(stderr, "%s\n", mRunFailure.c_str());
        mListener.CrawlLog(mRunFailure, ELogLine::kFailure);
    }
    // However the crawl ended, links written to files that never came are
    // turned back to the server's URLs.
    if (mDriver) mDriver->Relinking().FinishRelinking();
    FinishCrawl();
    return nullptr;
}

void CSiteIteratorThread::RunGrab()
{
    if (mStopPending || mConfiguration == nullptr) return;
    const CMiscOptions& misc = mConfiguration->mMiscOptions;
    mListener.CrawlStateChanged(ECrawlState::kRunning, mCollaborators.services.Now());
    const bool notify = mOptions.notificationMails && misc.generateEmail;
    if (notify) {
        mListener.CrawlStatus("Sending start mail");
        SendNotificationMail(misc.startMessage.str());
    }

    mDriver = std::make_unique<CSiteIterator>(mListener, mOptions, mConfiguration, mStartURL, mCollaborators);
    mCollaborators.startAnswer = {};  // the driver's now
    if (mQuitting) mDriver->Relinking().Abandon();
    if (mStopPending) mDriver->Stop(mStopPendingByError);
    mDriver->Init(mConfiguration, mStartURL);
    mDriver->Crawl();

    // A grab that failed got nothing to map or keep; the files of the last
    // grab that worked stay as they are.
    const SGrabEnding ending = mDriver->Ending();
    if (ending.kind != SGrabEnding::EKind::kFailed) {
        const std::string logFolder = misc.logFolder.c_str();
        if (mDriver->Configuration().mMiscOptions.generateSiteMap) mDriver->GenerateSiteMap(false);
        if (misc.extractEmailAddresses) mDriver->Reports().SaveEmailAddresses(logFolder);
        if (mConfiguration->mGeneralOptions.useCookies) mDriver->Reports().SaveCookies(logFolder, mDriver->Cookies());
    }
    if (notify) {
        // The finish text is the user's; a grab that did not complete says
        // so after it.
        std::string text = misc.finishMessage.str();
        if (ending.kind != SGrabEnding::EKind::kCompleted)
            text += "\r\n\r\n" + CompletionMailText(mStartURL.mURL, mDriver->ProgressMailElapsedText(), ending);
        mListener.CrawlStatus("Sending finish mail");
        SendNotificationMail(text);
    }
}

// The mail goes through the configuration's own mail server, from its
// reply-to address; one that lacks any of the three is told, not dropped.
void CSiteIteratorThread::SendNotificationMail(const std::string& text)
{
    mListener.NotificationMail(text);
    const CMiscOptions& misc = mConfiguration->mMiscOptions;
    if (misc.mailTo.IsEmpty() || misc.mailServer.IsEmpty() || misc.replyTo.IsEmpty()) {
        mListener.CrawlLog("The notification mail was not sent: the configuration needs a mail recipient, a mail "
                           "server and a reply-to address.",
                           ELogLine::kNotice);
        return;
    }
    mCollaborators.services.SendMail(MakeConfigurationMail(misc.mailTo.View(), misc.replyTo.View(), misc.mailServer.View(), text));
}

void CSiteIteratorThread::FinishCrawl()
{
    mListener.CrawlStateChanged(ECrawlState::kDone, mCollaborators.services.Now());
    if (mCollaborators.outlets.restoreTile) mCollaborators.outlets.restoreTile();
}
