#include "app/progress/dock_tile.h"

#include <algorithm>
#include <optional>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "app/progress/paced_value.h"
#include "app/progress/progress_icons.h"
#include "app/progress/progress_picture.h"

namespace {

// Icons and text need a running GUI application; without one there is no
// tile to draw into.
bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void SetWindowIcon(const CDockTile& tile) { QGuiApplication::setWindowIcon(tile.icon); }

DockTileHook& Hook()
{
    static DockTileHook hook = &SetWindowIcon;
    return hook;
}

// The share the crawl gave last, for a window's own change of the tile.
double& LastDoneShare()
{
    static double share = 0;
    return share;
}

struct STileValues {
    std::int32_t number, index, count;
    double doneShare;
};

void Apply(const STileValues& values, bool paused);

CPacedValue<STileValues>& CrawlTile()
{
    static CPacedValue<STileValues> tile(kCrawlTileInterval, [](const STileValues& values) {
        LastDoneShare() = values.doneShare;
        Apply(values, false);
    });
    return tile;
}

void Apply(const STileValues& values, bool paused)
{
    if (!HasGuiApplication()) return;
    const QImage image = MakeDockTileImage(values.number, values.index, values.count, paused);
    if (image.isNull()) return;
    Hook()({QIcon(QPixmap::fromImage(image)), values.doneShare, paused});
}

}  // namespace

void SetDockTileHook(DockTileHook hook) { Hook() = hook ? std::move(hook) : DockTileHook(&SetWindowIcon); }

QImage MakeDockTileImage(std::int32_t number, std::int32_t index, std::int32_t count, bool paused)
{
    QImage image = CreateBitmapContext(kDockTileSide, kDockTileSide);
    if (image.isNull()) return image;
    QPainter painter(&image);
    DrawProgressPicture(painter, kDockTileSide, number, index, count, paused);
    return image;
}

void DrawDockTileProgress(std::int32_t number, std::int32_t index, std::int32_t count)
{
    if (!HasGuiApplication()) return;
    CrawlTile().Overtaken();
    Apply({number, index, count, LastDoneShare()}, false);
}

void DrawDockTilePaused(std::int32_t number, std::int32_t index, std::int32_t count)
{
    if (!HasGuiApplication()) return;
    CrawlTile().Overtaken();
    Apply({number, index, count, LastDoneShare()}, true);
}

void ShowCrawlProgressTile(std::int32_t number, std::int32_t index, std::int32_t count, double doneShare)
{
    if (!HasGuiApplication()) return;
    CrawlTile().Offer({number, index, count, doneShare});
}

void RestoreDockTile()
{
    if (!HasGuiApplication()) return;
    CrawlTile().Overtaken();
    LastDoneShare() = 0;
    const QImage& icon = ApplicationIconImage();
    Hook()({icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)), -1, false});
}
