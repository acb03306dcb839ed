// Keeps windows on the part of the screens that windows may use (the panels
// and docks left out), frame included.
#pragma once

#include <vector>

#include "app/framework/window_state.h"

class QRect;
class QWidget;

SWindowRect ToWindowRect(const QRect& rect);
// The available geometry of every screen.
std::vector<SWindowRect> AvailableScreenRects();
// Moves the window onto a screen, and shrinks it to that screen where it is
// larger, never below its minimum size. A window the windowing system has
// not been told where to go is only shrunk, so the system still places it.
void KeepWindowOnScreen(QWidget& window);
