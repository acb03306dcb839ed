// What both grab windows' layouts share: the question before closing a
// window whose grab runs, the notice of a start URL that does not parse, and
// the file buttons.
#pragma once

#include "app/framework/framework_codes.h"

namespace grabstart {

inline constexpr int kCloseDialog = 2128;   // closing while a grab runs
inline constexpr int kBadURLDialog = 2129;  // a start URL that does not parse
// The file buttons of both windows, on once the crawl saved its first file.
inline constexpr PaneIDT kDown = MakeFourCharCode("Down");
inline constexpr PaneIDT kBrowse = MakeFourCharCode("Bwse");
inline constexpr PaneIDT kSiteMap = MakeFourCharCode("SMAP");

// Registers both layouts; a second call changes nothing.
void RegisterGrabStartDialogs();

}  // namespace grabstart
