#include "app/framework/window_on_screen.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

SWindowRect ToWindowRect(const QRect& rect) { return {rect.top(), rect.left(), rect.bottom() + 1, rect.right() + 1}; }

std::vector<SWindowRect> AvailableScreenRects()
{
    std::vector<SWindowRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.push_back(ToWindowRect(screen->availableGeometry()));
    return screens;
}

void KeepWindowOnScreen(QWidget& window)
{
    if (window.isMaximized() || window.isFullScreen()) return;
    const QRect frame = window.frameGeometry();
    const QRect content = window.geometry();
    // The content's room on each screen: the available area less the frame.
    std::vector<SWindowRect> rooms = AvailableScreenRects();
    for (SWindowRect& room : rooms) {
        room.left += content.left() - frame.left();
        room.top += content.top() - frame.top();
        room.right -= frame.right() - content.right();
        room.bottom -= frame.bottom() - content.bottom();
    }
    const SWindowState state{.h = frame.left(), .v = frame.top(), .bounds = ToWindowRect(content)};
    const SWindowState fitted = KeepOnScreen(state, rooms);
    const QSize size = QSize(fitted.bounds.Width(), fitted.bounds.Height()).expandedTo(window.minimumSize());
    if (size != content.size()) window.resize(size);
    if (window.testAttribute(Qt::WA_Moved) && (fitted.h != frame.left() || fitted.v != frame.top()))
        window.move(fitted.h, fitted.v);
}
