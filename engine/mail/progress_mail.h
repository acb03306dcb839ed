// The crawl's notification mails: the periodic progress mail with its
// picture, and the completion mail. The picture is drawn above the engine
// (app/progress) and handed in as a function, so the engine needs no
// graphics library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/mail/mail_body.h"

// JPEG bytes of the progress picture for (number shown, index, count);
// empty when it cannot be made.
using ProgressImageMaker = std::function<std::string(std::int32_t number, std::int32_t index, std::int32_t count)>;

// Seconds between progress mails for a "Mail Period" in minutes; 0 means
// no periodic mail (a period of 0 or less). Never wraps, however long.
[[nodiscard]] std::int64_t ProgressMailIntervalSeconds(std::int32_t periodMinutes);

// index / count x 100, truncated toward zero and kept within 0 to 100; 0
// when count is 0 or less.
[[nodiscard]] std::int32_t ProgressPercent(std::int32_t index, std::int32_t count);

// To `recipient`, subject "Tidewell: Level <level>, <P>% complete", text
// "Crawling "<start URL>". Elapsed time: <elapsed>" (plain text: a URL is
// not HTML), and the picture for (level, index, count) when `makeImage` is
// set and gives one.
CMailBody MakeProgressMail(std::string_view recipient, std::int32_t level, std::int32_t index, std::int32_t count,
                           std::string_view startURL, std::string_view elapsedText,
                           const ProgressImageMaker& makeImage);

// How a grab ended, as its mails tell it.
struct SGrabEnding {
    enum class EKind { kCompleted, kStopped, kFailed };
    EKind kind = EKind::kCompleted;
    // Stopped: how ("by the user"); failed: the failure's text.
    std::string why;
};

// "Crawl of "<start URL>" completed. Elapsed time: <elapsed>"; a stopped
// grab "was stopped <why>.", a failed one "failed: <why>." in place of
// "completed.".
std::string CompletionMailText(std::string_view startURL, std::string_view elapsedText, const SGrabEnding& ending);

// To `recipient`, the text above, and the subject "Tidewell: download
// complete.", "Tidewell: download stopped." or "Tidewell: download failed.".
CMailBody MakeCompletionMail(std::string_view recipient, std::string_view startURL, std::string_view elapsedText,
                             const SGrabEnding& ending = {});

// The start or finish mail of a configuration's own notification settings:
// to `mailTo`, from `replyTo`, the subject "Tidewell Notification" and
// `text` as written, sent through `mailServer`.
CMailInfo MakeConfigurationMail(std::string_view mailTo, std::string_view replyTo, std::string_view mailServer,
                                std::string_view text);
