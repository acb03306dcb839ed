#include "engine/mail/progress_mail.h"

#include <string>

namespace {

constexpr const char* kPlainText = "text/plain";

}  // namespace

std::int64_t ProgressMailIntervalSeconds(std::int32_t periodMinutes)
{
    return periodMinutes <= 0 ? 0 : static_cast<std::int64_t>(periodMinutes) * 60;
}

std::int32_t ProgressPercent(std::int32_t index, std::int32_t count)
{
    if (count <= 0 || index <= 0) return 0;
    if (index >= count) return 100;
    return static_cast<std::int32_t>(static_cast<double>(index) / count * 100.0);
}

CMailBody MakeProgressMail(std::string_view recipient, std::int32_t level, std::int32_t index, std::int32_t count,
                           std::string_view startURL, std::string_view elapsedText,
                           const ProgressImageMaker& makeImage)
{
    CMailBody body;
    body.mRecipient.AssignView(recipient);
    body.mSubject.Assign("Tidewell: Level " + std::to_string(level) + ", " +
                         std::to_string(ProgressPercent(index, count)) + "% complete");
    body.mMessageText.Assign("Crawling \"" + std::string(startURL) + "\". Elapsed time: " + std::string(elapsedText));
    body.mContentType = kPlainText;
    if (makeImage) {
        const std::string jpeg = makeImage(level, index, count);
        if (!jpeg.empty()) body.AddImagePart(jpeg);
    }
    return body;
}

std::string CompletionMailText(std::string_view startURL, std::string_view elapsedText, const SGrabEnding& ending)
{
    std::string text = "Crawl of \"" + std::string(startURL) + "\" ";
    switch (ending.kind) {
    case SGrabEnding::EKind::kCompleted: text += "completed."; break;
    case SGrabEnding::EKind::kStopped: text += "was stopped " + ending.why; break;
    case SGrabEnding::EKind::kFailed: text += "failed: " + ending.why; break;
    }
    if (text.back() != '.') text += '.';
    return text + " Elapsed time: " + std::string(elapsedText);
}

CMailBody MakeCompletionMail(std::string_view recipient, std::string_view startURL, std::string_view elapsedText,
                             const SGrabEnding& ending)
{
    static constexpr const char* kSubjects[] = {"Tidewell: download complete.", "Tidewell: download stopped.",
                                                "Tidewell: download failed."};
    CMailBody body;
    body.mRecipient.AssignView(recipient);
    body.mSubject.Assign(kSubjects[static_cast<int>(ending.kind)]);
    body.mMessageText.Assign(CompletionMailText(startURL, elapsedText, ending));
    body.mContentType = kPlainText;
    return body;
}

CMailInfo MakeConfigurationMail(std::string_view mailTo, std::string_view replyTo, std::string_view mailServer,
                                std::string_view text)
{
    CMailBody body;
    body.mRecipient.AssignView(mailTo);
    body.mSender.Assign(replyTo);
    body.mSubject.Assign("Tidewell Notification");
    body.mMessageText.Assign(text);
    body.mContentType = kPlainText;
    CMailInfo info(body);
    info.mServer = mailServer;
    return info;
}
