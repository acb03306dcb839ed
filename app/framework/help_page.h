// Help pages: short HTML files of the resources, opened in the user's
// browser by the desktop's opener. A page that is missing, an opener that
// cannot start, and one that ends without showing the page are told in an
// alert naming the page and the reason, never passed over in silence.
#pragma once

#include <string>

inline constexpr const char* kHelpPageFailure = "The help page could not be opened.";

// GUI thread. The opener's own failure is told once it ends.
void ShowHelpPage(const std::string& path, const std::string& failureText = kHelpPageFailure);
