// What the installed program takes from the desktop and from its own
// installed files.
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/main/resource_location.h"
#include "platform/posix/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace {

// An installed program reads its installed resources even while a source
// checkout exists; only the build tree's program reads the source tree's.
TEST(DesktopInstall, OnlyTheBuildTreesProgramReadsTheSourceTreesResources)
{
    testsupport::TempDir root;
    root.MakeFolder("usr/bin");
    root.MakeFolder("usr/share/tidewell/help");
    root.MakeFolder("build/app/main");
    root.MakeFolder("build/app/share/tidewell");  // whatever lies there
    root.MakeFolder("opt/tidewell");
    const std::string build = root.File("build");
    const struct {
        const char* program;
        std::string folder;
    } cases[] = {
        {"usr/bin/tidewell", root.File("usr/bin/../share/tidewell")},
        {"build/app/main/tidewell", ""},
        {"opt/tidewell/tidewell", ""},  // nothing installed beside it
    };
    for (const auto& c : cases) EXPECT_EQ(InstalledResourceFolder(root.File(c.program), build), c.folder) << c.program;
    EXPECT_EQ(InstalledResourceFolder(root.File("build-other/usr/bin/tidewell"), build), "") << "a sibling folder";
}

// The desktop entry claims only the location files the program defines,
// never every launcher file of the desktop.
TEST(DesktopInstall, TheDesktopEntryClaimsOnlyItsOwnLocationType)
{
    std::string entry, types;
    ASSERT_EQ(ReadFileBytes(TIDEWELL_SOURCE_DIR "/resources/desktop/tidewell.desktop", entry), 0);
    ASSERT_EQ(ReadFileBytes(TIDEWELL_SOURCE_DIR "/resources/desktop/tidewell-locations.xml", types), 0);
    const std::size_t line = entry.find("\nMimeType=");
    ASSERT_NE(line, std::string::npos);
    std::istringstream claimed(entry.substr(line + 10, entry.find('\n', line + 1) - line - 10));
    std::set<std::string> claims;
    for (std::string type; std::getline(claimed, type, ';');)
        if (!type.empty()) claims.insert(type);
    EXPECT_EQ(claims, std::set<std::string>{"application/x-tidewell-webloc"});
    for (const std::string& type : claims)
        EXPECT_NE(types.find("<mime-type type=\"" + type + "\">"), std::string::npos) << type << " is not defined";
}

}  // namespace
