// Where the program reads its help pages, pictures and data: an installed
// program from its installed copy (../share/tidewell beside the program),
// never from a source checkout that happens to exist; only a program run
// from the build tree reads the source tree's resources.
#pragma once

#include <string>

// The installed resources folder for the program at `programPath`, or ""
// when the compiled-in folder is the one to use: the program lies in
// `buildTree`, or no installed folder stands beside it.
std::string InstalledResourceFolder(const std::string& programPath, const std::string& buildTree);
