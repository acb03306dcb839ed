// A second crawl into an existing mirror: what changed on the server
// replaces its saved copy, what the server no longer has keeps its copy and
// counts as an error, and every link still opens from disk. With the date
// check on, every saved file that is not a page is asked for only if it
// changed: an unchanged one is answered 304 and kept, a changed one
// replaced, even where a saved copy could stand in for it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

#include <ctime>

#include "tests/crawl/crawl_test_support.h"
#include "tests/support/nginx_peer.h"

namespace {

using namespace crawltest;
using namespace testsupport;

std::string Page(const std::string& body) { return "<html><head><title>T</title></head><body>" + body + "</body></html>"; }

class CrawlUpdate : public CrawlEnvironment {
protected:
    void SetUp() override
    {
        CrawlEnvironment::SetUp();
        SetPreference("Grab Offsite URLs", "false");
        SetPreference("Load URLs from disk", "false");
    }
};

TEST_F(CrawlUpdate, ASecondCrawlReplacesWhatChangedAndKeepsWhatTheServerLost)
{
    struct Row {
        const char* name;
        bool quick;
        bool checkDates;
        bool loadFromDisk;
    };
    for (const Row& row : {Row{"grabber", false, false, false}, Row{"grabber, date check", false, true, false},
                           Row{"grabber, date check, saved copies at hand", false, true, true},
                           Row{"quicker grabber, date check, saved copies at hand", true, true, true},
                           Row{"quicker grabber", true, false, false}}) {
        SCOPED_TRACE(row.name);
        SetPreference("Load URLs from disk", row.loadFromDisk ? "true" : "false");
        const std::string tag =
            std::string(row.quick ? "q" : "g") + (row.checkDates ? "d" : "") + (row.loadFromDisk ? "l" : "");
        const std::string site = mRoot.MakeFolder("site-" + tag);
        const std::string mirror = mRoot.MakeFolder("mirror-" + tag);
        const std::string docs = "site-" + tag + "/docs/";
        mRoot.MakeFolder(docs);
        mRoot.Write("site-" + tag + "/index.html", Page("<a href=\"docs/a.html\">a</a> <a href=\"docs/gone.html\">g</a>"));
        const std::string pageLinks = "<a href=\"../index.html\">up</a> <img src=\"pic.png\"> "
                                  "<link rel=\"stylesheet\" href=\"style.css\">";
        mRoot.Write(docs + "a.html", Page("old a " + pageLinks));
        mRoot.Write(docs + "gone.html", Page("gone <a href=\"a.html\">a</a>"));
        mRoot.Write(docs + "pic.png", "old picture");
        mRoot.Write(docs + "style.css", "body { background: url(bg.png) }");
        mRoot.Write(docs + "bg.png", "old background");
        // An hour older than the new ones, which may come within the same second.
        const std::time_t old = std::time(nullptr) - 3600;
        const utimbuf times{old, old};
        for (const char* name : {"pic.png", "style.css", "bg.png"}) ::utime(mRoot.File(docs + name).c_str(), &times);
        NginxPeer server(site, 60);

        auto crawl = [&](int expectedErrors) {
            CConfiguration configuration = MakeConfiguration();
            configuration.mGeneralOptions.localPath = mirror.c_str();
            configuration.mMiscOptions.logFolder = mirror.c_str();
            configuration.mGeneralOptions.checkFileModificationDates = row.checkDates ? 1 : 0;
            if (row.quick) {
                RecordingQuickGrabber window(configuration);
                ASSERT_TRUE(RunQuickGrab(window, configuration, server.Url("/")));
            } else {
                RecordingGrabber window(configuration);
                ASSERT_TRUE(RunGrab(window, configuration, server.Url("/")));
                EXPECT_NE(window.LogTranscript().find("Total errors: " + std::to_string(expectedErrors)),
                          std::string::npos)
                    << window.LogTranscript();
            }
        };
        crawl(0);
        const std::string host = "127.0.0.1/" + std::to_string(server.Port()) + "/";
        const auto first = ReadTree(mirror);
        ASSERT_TRUE(first.contains(host + "docs/gone.html"));
        ASSERT_TRUE(first.contains(host + "docs/bg.png"));
        const std::size_t firstRequests = server.AccessLog().size();

        mRoot.Write(docs + "a.html", Page("new a " + pageLinks));
        mRoot.Write(docs + "pic.png", "new picture, longer than the old");
        mRoot.Write(docs + "bg.png", "new background");
        ::unlink(mRoot.File(docs + "gone.html").c_str());
        crawl(1);

        const auto tree = ReadTree(mirror);
        EXPECT_NE(tree.at(host + "docs/a.html").find("new a"), std::string::npos);
        EXPECT_EQ(tree.at(host + "docs/pic.png"), "new picture, longer than the old");
        EXPECT_EQ(tree.at(host + "docs/bg.png"), "new background") << "linked only from a style sheet kept as it was";
        EXPECT_EQ(tree.at(host + "docs/style.css"), first.at(host + "docs/style.css"));
        if (row.checkDates) {
            // nginx answers 304 only to an If-Modified-Since that names the
            // file's own date.
            const std::string second = server.AccessLog().substr(firstRequests);
            EXPECT_NE(second.find("GET /docs/style.css HTTP/1.1\" 304"), std::string::npos) << second;
            EXPECT_NE(second.find("GET /docs/pic.png HTTP/1.1\" 200"), std::string::npos) << second;
            EXPECT_NE(second.find("GET /docs/bg.png HTTP/1.1\" 200"), std::string::npos) << second;
        }
        EXPECT_NE(tree.at(host + "docs/gone.html").find("gone"), std::string::npos) << "a lost page keeps its copy";
        const MirrorLinks links = CheckMirrorLinks(mirror);
        EXPECT_TRUE(links.broken.empty()) << links.broken.front();
        EXPECT_GE(links.local, 3);
    }
}

}  // namespace
