// A scratch folder for the targets that write files, made once per process
// in memory-backed /dev/shm when there is one (an input costs no disk
// flush), removed with all it holds when the process ends.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz/fuzz_check.h"

inline void RemoveFuzzTree(const std::string& path)
{
    (void)nftw(
        path.c_str(), [](const char* entry, const struct stat*, int, struct FTW*) { return std::remove(entry) == 0 ? 0 : 0; },
        16, FTW_DEPTH | FTW_PHYS);
}

class CFuzzFolder {
public:
    CFuzzFolder()
    {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp != nullptr ? tmp : "/tmp");
        pattern += "/tidewell-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        mPath = pattern;
    }
    ~CFuzzFolder() { RemoveFuzzTree(mPath); }
    CFuzzFolder(const CFuzzFolder&) = delete;
    CFuzzFolder& operator=(const CFuzzFolder&) = delete;

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};
