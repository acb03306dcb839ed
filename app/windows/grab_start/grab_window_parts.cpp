#include "app/windows/grab_start/grab_window_parts.h"

#include <filesystem>

#include <QApplication>

#include "app/framework/pane.h"
#include "app/progress/dock_tile.h"
#include "app/progress/pane_changes.h"
#include "engine/config/configuration.h"
#include "engine/crawl/site_iterator.h"
#include "engine/crawl/site_iterator_thread.h"
#include "engine/owner/crawl_listener.h"
#include "foundation/settings/log_file.h"

void ShowPausedStatus(CPaneChanges& panes, PaneIDT status, bool paused, std::string& held)
{
    if (!paused) {
        panes.SetText(status, held);
        return;
    }
    panes.Flush();  // what the pane shows is the crawl's newest status
    CPane* pane = panes.Find(status);
    held = pane != nullptr ? pane->GetDescriptor() : std::string();
    panes.SetText(status, kPausedStatus);
}

bool HoldStatusWhilePaused(std::int32_t windowState, PaneIDT pane, PaneIDT status, std::string_view text,
                           std::string& held)
{
    if (windowState != kWindowPaused || pane != status) return false;
    held = text;
    return true;
}

void StartSpinning(CPane* spinner)
{
    if (spinner == nullptr) return;
    spinner->Show();
    spinner->StartIdling();
}

void DrawPausedOrRunningTile(const CSiteIteratorThread& thread, bool paused)
{
    std::int32_t level = 0, index = 0, count = 0;
    thread.GetProgress(level, index, count);
    if (paused) DrawDockTilePaused(ShownLevelNumber(level), index, count);
    else DrawDockTileProgress(ShownLevelNumber(level), index, count);
}

void StopSpinning(CPane* spinner)
{
    if (spinner == nullptr) return;
    spinner->StopIdling();
    spinner->Hide();
}

namespace {

std::string LogWriteFailure(const CLogHolder& log, const CStatus& status)
{
    if (status.Ok()) return {};
    return LogWriteFailureText(log.Path(), status);
}

}  // namespace

std::string TakeGrabLogFailure(CLogHolder& log) { return LogWriteFailure(log, TakeLogWriteFailure(&log)); }

std::string SiteMapPathOf(const CSiteIteratorThread& thread, const CConfiguration& configuration)
{
    return thread.Driver()->Reports().ReportPath(configuration.mMiscOptions.logFolder.c_str(), ".sitemap.html");
}

void ShowSiteMap(CSiteIteratorThread* thread, const CConfiguration& configuration, std::string& ioPath)
{
    if (thread != nullptr && thread->Driver() != nullptr) {
        thread->Driver()->GenerateSiteMap(true);
        ioPath = SiteMapPathOf(*thread, configuration);
        return;
    }
    std::error_code error;
    if (!ioPath.empty() && std::filesystem::is_regular_file(ioPath, error)) {
        OpenInDefaultApp(ioPath);
        return;
    }
    QApplication::beep();
}
