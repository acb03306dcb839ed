// The page parser as the crawl runs it on a fetched page. Input: a line of
// option letters ('r' one-page mode, 'c' the server's content type stamped
// into the head, 'm' e-mail harvesting, 'x' media mode, 's' a style sheet),
// a newline, the body.
#include <string>

#include "engine/html/head_edits.h"
#include "engine/html/html_page.h"
#include "engine/url/url_record.h"
#include "engine/url/url_resolution.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_page.h"
#include "tests/html/recording_page_context.h"

namespace {

void CheckPage(std::string_view options, std::string_view body)
{
    const auto has = [&](char letter) { return options.find(letter) != std::string_view::npos; };
    CRecordingPageContext context;
    context.mConfiguration.mGeneralOptions.useServerContentType = has('c');
    context.mConfiguration.mMiscOptions.extractEmailAddresses = has('m');
    context.mMediaMode = has('x');
    CURL fetched = FetchedPage(body, has('s') ? "text/css" : "text/html; charset=\"x<y>\"");
    const CHTMLPage page(context.mConfiguration.mDelimiters, fetched, has('r'), &context);
    FUZZ_CHECK(page.BodyWasRead());
    FUZZ_CHECK(IsFetchableURL(page.BaseURL()));

    for (std::size_t i = 0; i < page.LinkRecords().size(); ++i) {
        const CLinkRecord& record = page.LinkRecords()[i];
        // Every record is a request the crawl may send, and its text finds it.
        FUZZ_CHECK(IsFetchableURL(record.mURL) && record.mURL.find('#') == std::string::npos);
        const CHTMLPage::SLinkTarget target = page.FindLinkTarget(record.mLink);
        FUZZ_CHECK(target.url != nullptr && *target.url == record.mURL && target.record == static_cast<std::ptrdiff_t>(i));
    }
    for (std::string_view raw : page.RawLinks())
        if (const std::string* url = page.FindLinkURL(raw)) FUZZ_CHECK(IsFetchableURL(*url));
}

// The head edits the page parser makes, on their own.
void CheckHeadEdits(std::string_view body)
{
    CHeadRange head;
    if (FindHead(body, head)) FUZZ_CHECK(head.innerStart <= head.innerEnd && head.innerEnd <= body.size());

    std::string stamped(body);
    if (InsertContentTypeMeta(stamped, "text/html; a=\"<&>\""))
        FUZZ_CHECK(stamped.find("content=\"text/html; a=&quot;&lt;&amp;&gt;&quot;\"") != std::string::npos);
    else
        FUZZ_CHECK(stamped == body);

    CBaseHref base;
    if (FindBaseHref(body, kFuzzPageURL, base)) {
        FUZZ_CHECK(base.elementStart < base.valueStart && base.valueStart <= base.valueEnd && base.valueEnd <= body.size());
        FUZZ_CHECK(IsFetchableURL(base.url));
        std::string rebased(body);
        if (!ApplyBaseHref(rebased, base, nullptr)) FUZZ_CHECK(rebased == body);
    }
    FUZZ_CHECK(ExtractTitle(body).size() <= body.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::vector<std::string_view> parts = SplitFuzzInput(FuzzText(data, size), 2);
    CheckPage(parts[0], parts[1]);
    CheckHeadEdits(parts[1]);
    return 0;
}
