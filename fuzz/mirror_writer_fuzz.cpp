// The mirror writer saving files the crawl named after URLs. Input: two
// URLs and a body, one a line; the second URL may claim the first one's
// place.
#include <sys/stat.h>

#include <string>

#include "engine/crawl/mirror_writer.h"
#include "engine/html/mirror_links.h"
#include "engine/url/url_identity.h"
#include "foundation/errors/status_codes.h"
#include "foundation/files/whole_file.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_input.h"

namespace {

// Saves the body as the crawl does; the path of the file, or empty.
std::string Save(CMirrorWriter& writer, std::string_view url, std::string_view body)
{
    const CMirrorLocation location = MirrorLocationForURL(url, CMirrorNaming());
    CMirrorFileLabels labels;
    labels.url = url;
    labels.modificationSeconds = 1;
    CFileRef file;
    const CStatus status = writer.Write(location.folders, location.fileName, true, body, labels, file);
    if (!status.Ok()) return {};

    // A file of its own, inside the download folder, holding the body.
    const std::string& root = writer.DownloadFolder();
    FUZZ_CHECK(file.Path().starts_with(root + "/"));
    struct stat info;
    FUZZ_CHECK(lstat(file.Path().c_str(), &info) == 0 && S_ISREG(info.st_mode));
    std::string bytes;
    FUZZ_CHECK(ReadWholeFile(file, bytes).Ok() && bytes == body);
    CFileRef found;
    FUZZ_CHECK(writer.Find(location.folders, location.fileName, found, MirrorOwnerKey(url)) && found.Path() == file.Path());
    CFileRef kept;
    FUZZ_CHECK(writer.Write(location.folders, location.fileName, false, body, labels, kept).Code() == kStatusDuplicateName);
    FUZZ_CHECK(kept.Path() == file.Path());
    return file.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static CFuzzFolder scratch;
    const std::vector<std::string_view> parts = SplitFuzzInput(FuzzText(data, size), 3);
    // The download folder lies one level down, so anything written beside
    // it shows.
    const std::string root = scratch.Path() + "/mirror";
    FUZZ_CHECK(mkdir(root.c_str(), 0700) == 0);
    {
        CMirrorWriter writer(root);
        const std::string first = Save(writer, parts[0], parts[2]);
        const std::string second = Save(writer, parts[1], "second");
        // Two URLs never share a file (a file of no URL is anyone's).
        if (!first.empty() && !second.empty() && !parts[0].empty() && !parts[1].empty() &&
            MirrorOwnerKey(parts[0]) != MirrorOwnerKey(parts[1]))
            FUZZ_CHECK(first != second);
        writer.Settle();
    }
    RemoveFuzzTree(root);
    // Nothing was written beside the download folder.
    FUZZ_CHECK(rmdir(scratch.Path().c_str()) == 0 && mkdir(scratch.Path().c_str(), 0700) == 0);
    return 0;
}
