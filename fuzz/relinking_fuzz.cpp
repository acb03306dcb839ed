// The crawl's relinking of a saved page: its links rewritten to the mirror
// before it is saved, then corrected on disk at the end of the crawl for
// targets that landed elsewhere or nowhere. Input: the page.
#include <string>
#include <vector>

#include "engine/crawl/crawl_relinking.h"
#include "engine/html/html_page.h"
#include "engine/html/visible_text.h"
#include "foundation/files/whole_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_page.h"
#include "tests/html/recording_page_context.h"
#include "tests/support/recording_listener.h"

namespace {

// What the crawl knows of each link target, varied by the link's place.
std::vector<CSiteIndex::Item*> IndexTargets(const CHTMLPage& page, CSiteIndex& index)
{
    std::vector<CSiteIndex::Item*> items;
    for (std::size_t i = 0; i < page.LinkRecords().size(); ++i) {
        CSiteIndex::Item& item = index.FindOrAdd(page.LinkRecords()[i].mURL);
        CSiteEntry& entry = item.second;
        entry.localPath = (i % 2 ? "example.test/dir/f" : "example.test/f") + std::to_string(i) + ".html";
        entry.state = i % 3 == 0 ? ETargetState::kSaved : i % 3 == 1 ? ETargetState::kExpected : ETargetState::kKnown;
        if (i % 5 == 0) entry.fileName = "named.html";
        // Every other record is left for the relinking to look up.
        items.push_back(i % 2 ? &item : nullptr);
    }
    return items;
}

// The text a reader sees of a page.
std::string VisibleText(std::string_view page)
{
    std::string text;
    CVisibleTextSpans spans(page);
    for (std::size_t offset = 0; offset < page.size(); ++offset)
        if (spans.InText(offset)) text += page[offset];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static CFuzzFolder folder;
    const std::string_view text = FuzzText(data, size);
    CRecordingPageContext context;
    CURL fetched = FetchedPage(text);
    const CHTMLPage page(context.mConfiguration.mDelimiters, fetched, false, &context);
    std::string body;
    FUZZ_CHECK(fetched.mBody.CopyTo(body));

    testsupport::CRecordingListener listener;
    CSiteIndex index;
    CCrawlRelinking relinking(listener, index);
    const std::vector<CSiteIndex::Item*> items = IndexTargets(page, index);
    SPageRelinking how;
    how.markup = true;
    how.pageFolder = "example.test/dir/";
    how.pageHost = how.startHost = "example.test";
    how.yieldQuantum = 7;
    how.linkItems = items;

    // Nothing allowed: the page stays as it is.
    std::string kept(body);
    FUZZ_CHECK(!relinking.RelinkPage(kept, page, how, context) && kept == body);

    how.relink = how.remap = how.remapHosts = true;
    relinking.BeginURL();
    std::string relinked(body);
    FUZZ_CHECK(relinking.RelinkPage(relinked, page, how, context) == (relinked != body));
    // Only links change: what a reader sees stays as written.
    FUZZ_CHECK(VisibleText(relinked) == VisibleText(body));

    const std::string file = folder.Path() + "/page.html";
    FUZZ_CHECK(WriteWholeFile(CFileRef(file), relinked).Ok());
    relinking.RegisterSavedPage(file, "example.test/dir/page.html");
    // Of the targets still expected, some land elsewhere and some nowhere.
    for (std::size_t i = 0; i < page.LinkRecords().size(); ++i) {
        const std::vector<std::string> urls{page.LinkRecords()[i].mURL};
        if (i % 2) relinking.NoteSaved(urls, "example.test/moved/f" + std::to_string(i) + ".html");
        else if (i % 4 == 0) relinking.NoteNotSaved(urls);
    }
    relinking.FinishRelinking();
    // The page is corrected in place, never lost.
    std::string corrected;
    FUZZ_CHECK(ReadWholeFile(CFileRef(file), corrected).Ok());
    FUZZ_CHECK(VisibleText(corrected) == VisibleText(body));
    FUZZ_CHECK(listener.notices.empty());
    return 0;
}
