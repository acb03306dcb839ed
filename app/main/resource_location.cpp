#include "app/main/resource_location.h"

#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsInside(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

std::string InstalledResourceFolder(const std::string& programPath, const std::string& buildTree)
{
    if (IsInside(programPath, buildTree)) return {};
    const std::string folder = programPath.substr(0, programPath.find_last_of('/') + 1) + "../share/tidewell";
    return IsFolder(folder) ? folder : std::string();
}
