// Link extraction and rewriting over a downloaded page, the scans for
// spaced-out attribute and dotted links, and where its visible text lies.
#include <string>
#include <vector>

#include "engine/html/attribute_links.h"
#include "engine/html/delimited_links.h"
#include "engine/html/dotted_links.h"
#include "engine/html/link_rewriter.h"
#include "engine/html/link_text.h"
#include "engine/html/style_links.h"
#include "engine/html/visible_text.h"
#include "fuzz/fuzz_check.h"

namespace {

bool IsWithin(std::string_view outer, std::string_view inner)
{
    return inner.data() >= outer.data() && inner.data() + inner.size() <= outer.data() + outer.size();
}

// Rewrites every other offer to "<n>" and rebuilds the expected page from the
// offers themselves: every byte outside a replaced link must come through.
void CheckRewrite(std::string_view page)
{
    std::string expected;
    std::size_t copied = 0, previousOffset = 0, offers = 0, replaced = 0;
    auto callback = [&](const CLinkOccurrence& occurrence, std::string& replacement) {
        FUZZ_CHECK(IsWithin(page, occurrence.link));
        FUZZ_CHECK(occurrence.offset == static_cast<std::size_t>(occurrence.link.data() - page.data()));
        FUZZ_CHECK(!occurrence.link.empty() && occurrence.offset >= previousOffset);
        previousOffset = occurrence.offset;
        (void)IsMarkupLink(page, occurrence);
        if (offers++ % 2 == 1 || occurrence.offset < copied) return ERewrite::kKeep;
        replacement = "<" + std::to_string(offers) + ">";
        expected.append(page.substr(copied, occurrence.offset - copied)).append(replacement);
        copied = occurrence.offset + occurrence.link.size();
        ++replaced;
        return ERewrite::kReplace;
    };
    std::string out;
    CRewriteResult result = RewriteLinks(page, callback, out);
    expected.append(page.substr(copied));
    FUZZ_CHECK(out == expected);
    FUZZ_CHECK(result.replaced == replaced && !result.stopped);

    std::string kept;
    FUZZ_CHECK(RewriteLinks(page, [](const CLinkOccurrence&, std::string&) { return ERewrite::kKeep; }, kept).replaced == 0);
    FUZZ_CHECK(kept == page);
}

// Links found as views of the page come in page order.
void CheckInOrder(std::string_view page, const std::vector<std::string_view>& links)
{
    const char* previous = page.data();
    for (std::string_view link : links) {
        FUZZ_CHECK(IsWithin(page, link) && link.data() >= previous);
        previous = link.data();
    }
}

void CheckScans(std::string_view page)
{
    std::vector<std::string_view> attributeLinks;
    CollectAttributeLinks(page, attributeLinks);
    CheckInOrder(page, attributeLinks);

    std::vector<std::string_view> dotted;
    CollectDottedLinks(page, dotted, nullptr, false);
    CheckInOrder(page, dotted);
    for (std::string_view link : dotted) FUZZ_CHECK(!link.empty() && link.front() != '#');
    // Reading the markup only never finds more.
    std::vector<std::string_view> inMarkup;
    CollectDottedLinks(page, inMarkup, nullptr, false, true);
    CheckInOrder(page, inMarkup);
    FUZZ_CHECK(inMarkup.size() <= dotted.size());

    // Asked at every offset in order, as the rewriters do; what plainly
    // stands in a start tag is never visible text.
    CVisibleTextSpans spans(page);
    for (std::size_t offset = 0; offset < page.size(); ++offset) {
        const bool inText = spans.InText(offset);
        (void)spans.InComment(offset);
        (void)spans.InPostFormTag(offset);
        (void)spans.AtInertValue(offset);
        if (IsPlainlyInStartTag(page, offset)) FUZZ_CHECK(!inText);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view page = FuzzText(data, size);
    CheckRewrite(page);
    CheckScans(page);

    std::vector<std::string> links;
    ExtractDelimitedLinks(page, DefaultDelimiterPairs(), links);
    std::string scratch;
    for (const std::string& link : links) {
        const std::string_view normal = NormalizeLinkText(link, scratch);
        for (char c : normal) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F);
        std::string again;
        const std::string copy(normal);
        FUZZ_CHECK(NormalizeLinkText(copy, again) == copy);
        std::string absolute;
        (void)ResolvePageLink(copy, "http://example.test/dir/page.html", absolute);
        (void)ClassifyLink(copy);
    }

    std::vector<std::string_view> styleLinks;
    CollectStyleLinks(page, styleLinks);
    for (std::string_view link : styleLinks) {
        FUZZ_CHECK(IsWithin(page, link));
        (void)IsStyleLinkAt(page, static_cast<std::size_t>(link.data() - page.data()));
    }

    std::string withoutAnchors(page);
    RemoveAnchorHrefs(withoutAnchors);
    FUZZ_CHECK(withoutAnchors.size() <= page.size());
    return 0;
}
