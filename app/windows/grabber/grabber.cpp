#include "app/windows/grabber/grabber.h"

#include <array>
#include <filesystem>

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

#include "app/framework/help_page.h"
#include "app/framework/print_job.h"
#include "app/framework/recent_items.h"
#include "app/windows/grab_start/grab_window_parts.h"
#include "app/windows/grabber/grabber_layout.h"
#include "app/windows/grabber/time_thread.h"
#include "app/windows/grabber/held_log_lines.h"
#include "app/windows/widgets/dirty_text.h"
#include "app/windows/widgets/live_resize_attachment.h"
#include "app/windows/widgets/widget_panes.h"
#include "engine/config/configuration_files.h"
#include "engine/crawl/site_iterator.h"
#include "engine/crawl/site_iterator_thread.h"
#include "foundation/settings/preference_accessors.h"
#include "foundation/text/text_encodings.h"

using namespace grabber;

namespace {

constexpr const char* kWindowName = "Grabber Window";

struct SHelpText {
    PaneIDT pane;
    bool lowerCaseToo;  // also answers under the ID in lower case ('byte')
    const char* text;
};

constexpr SHelpText kHelpTexts[] = {
    {kURL, true, "Enter the web address of the site or URL you wish to grab"},
    {kMenu, true, "Use this popup menu to change or edit configurations"},
    {kEdit, false, "View or edit the settings of the selected configuration"},
    {kStart, false, "Start, Pause and Resume the download"},
    {kCancel, false, "Stop the download; Close this window"},
    {kSkip, false, "Skip the URL currently being processed"},
    {kStay, false, "Only download URLs whose path begins with the path of the starting URL"},
    {kRecent, false, "Recent items."},
    {kDown, false, "Reveal the download directory in the file manager"},
    {kBrowse, false, "View the file"},
    {kSiteMap, false,
     "View the site map. (If the crawl is not complete then the site map will not be complete either.)"},
    {kSearch, false, "Search the content of the downloaded files"},
    {kHelp, false, "Help for this window"},
    {kText, false,
     "This pane displays the current URL being processed and the server response header for each request"},
    {kTask, false, "This pane displays the current task"},
    {kTime, true, "The current time"},
    {kStartTime, true, "The time the crawl started"},
    {kFinishTime, true, "The time the crawl finished"},
    {kElapsedTime, true, "The elapsed time."},
    {kUnauthorized, true, "The number of requests that required user authorization"},
    {kErrors, true, "The number of requests that were not succesully grabbed."},
    {kRequests, true, "The number of requests made"},
    {kBytes, true, "The total number of bytes downloaded"},
    {kCookies, true, "The total number of cookies encountered"},
    {kMails, true, "The total number of email addresses encountered"},
    {kFileName, true,
     "The file name of the current URL being processed. (Displays the host name if there is no filename)"},
    {kFileSize, true, "The total size (in bytes) of the current file"},
    {kFileReceived, true, "The number of bytes downloaded"},
    {kLevel, true,
     "The current depth of the crawl. The starting URL is the first level. All resources referenced by the "
     "starting URL are the second level and so on..."},
    {kLevelFiles, true, "The number of resources that must be grabbed at the current level"},
    {kLevelIndex, true, "The index of the current URL on the current level"},
    {kNextLevel, true, "The (cumulative) number of resources that must be grabbed on the next level"},
};

constexpr PaneIDT LowerCaseID(PaneIDT id)
{
    PaneIDT lower = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        std::uint32_t byte = (id >> shift) & 0xFF;
        if (byte >= 'A' && byte <= 'Z') byte += 'a' - 'A';
        lower |= byte << shift;
    }
    return lower;
}

}  // namespace

CGrabber::CGrabber(const SLayout& layout, CCommander* superCommander, SGrabberLinks links)
    : GGrayscaleWindow(layout, superCommander),
      mLinks(std::move(links)),
      mHeldLogLines(CDirtyText::kCapacity)
{
    SetName(kWindowName);
    mPanes.SetFlushHook([this] { ShowHeldLogLines(); });
}

CGrabber::~CGrabber()
{
    mSession.Close();
    if (mClockThread) mClockThread->Stop();
    if (mSession.Crawl() != nullptr) {
        if (mState == kWindowPaused) mSession.Crawl()->Resume();
        mSession.Crawl()->StopCrawl(false);
    }
    // The crawl writes into the log until it lets go of the window; only
    // then does the log get its closing line.
    mSession.WaitForThreads();
    CloseLog();
}

void CGrabber::FinishCreateSelf()
{
    GGrayscaleWindow::FinishCreateSelf();
    if (Pane(kURL) == nullptr || Pane(kText) == nullptr) ThrowNilPointer("FinishCreateSelf");
    StopSpinner();
    if (CPane* stay = Pane(kStay)) stay->SetValue(mSession.StayInFolder() ? 1 : 0);
    if (CPane* clock = Pane(kTime)) {
        mClockThread = std::make_unique<CTimeThread>(clock);
        mClockThread->Resume();
    }
    for (PaneIDT id : {kMenu, kEdit, kCancel, kStart, kDown, kBrowse, kSiteMap, kSearch, kURL, kHelp, kRecent, kStay})
        if (CPane* pane = Pane(id)) pane->AddListener(this);
    EnablePane(kCancel, false);
    if (CPane* start = Pane(kStart))
        if (auto* button = qobject_cast<QPushButton*>(start->GetWidget())) button->setDefault(true);
    const auto setIcon = [this](PaneIDT id, const char* themeName) {
        if (CPane* pane = Pane(id))
            if (auto* button = qobject_cast<QPushButton*>(pane->GetWidget())) button->setIcon(QIcon::fromTheme(themeName));
    };
    setIcon(kDown, "folder");
    setIcon(kSearch, "system-search");
    setIcon(kHelp, "help-browser");
    Pane(kURL)->MakeKeyboardTarget();
    if (GetWidget() != nullptr) new CLiveResizeAttachment(GetWidget());
    if (CPane* recent = Pane(kRecent)) mRecentPopup = std::make_unique<CRecentItemsPopup>(*recent);
    FillConfigurationsMenu();
}

// The configurations popup ------------------------------------------------------------------

void CGrabber::FillConfigurationsMenu()
{
    CPane* menu = Pane(kMenu);
    if (menu == nullptr) return;
    const std::string chosen = mPopupReady ? ChosenConfiguration() : std::string(kDefaultConfigurationName);
    mPopupReady = false;
    menu->RemoveAllMenuItems();
    menu->AppendMenuItem(kDefaultConfigurationName);
    for (const std::string& name : ListConfigurationNames()) menu->AppendMenuItem(name);
    menu->AppendMenuItem(kConfigurationsItem);
    menu->SetMinValue(1);
    menu->SetMaxValue(menu->CountMenuItems());
    mPopupReady = true;
    if (!ChooseConfiguration(chosen)) ChooseConfiguration(kDefaultConfigurationName);
    mPopupValue = menu->GetValue();
}

bool CGrabber::ChooseConfiguration(const std::string& name)
{
    CPane* menu = Pane(kMenu);
    if (menu == nullptr) return false;
    for (int item = 1; item < menu->CountMenuItems(); ++item) {
        if (menu->GetMenuItemText(item) != name) continue;
        const bool ready = mPopupReady;
        mPopupReady = false;
        menu->SetValue(item);
        mPopupReady = ready;
        mPopupValue = item;
        return true;
    }
    return false;
}

std::string CGrabber::ChosenConfiguration() const
{
    CPane* menu = Pane(kMenu);
    if (menu == nullptr || menu->GetValue() < 1 || menu->GetValue() >= menu->CountMenuItems())
        return kDefaultConfigurationName;
    return menu->GetMenuItemText(menu->GetValue());
}

void CGrabber::MenuChosen(std::int32_t item)
{
    CPane* menu = Pane(kMenu);
    if (!mPopupReady || menu == nullptr) return;
    if (item == menu->CountMenuItems()) {
        // The last item opens the configurations window; the choice stays.
        mPopupReady = false;
        menu->SetValue(mPopupValue);
        mPopupReady = true;
        if (CCommander* super = GetSuperCommander()) super->ProcessCommand(kCmdConfigurations);
        return;
    }
    mPopupValue = menu->GetValue();
}

// Messages -----------------------------------------------------------------------------------

void CGrabber::ListenToMessage(MessageT message, void* ioParam)
{
    const std::int32_t value = ioParam != nullptr ? *static_cast<std::int32_t*>(ioParam) : 0;
    switch (message) {
    case kMsgKeyPress:
        if (value != 13 && value != 3) break;
        [[fallthrough]];
    case kStart:
        if (mSession.IsChecking()) break;
        if (mState == kWindowNeverStarted || mState == kWindowDone) StartGrab();
        else if (mState == kWindowRunning) PauseGrab();
        else if (mState == kWindowPaused) ResumeGrab();
        break;
    case kCancel:
        if (mSession.IsChecking()) {
            mSession.StopCheck();
        } else if (mState == kWindowPaused) {
            ResumeGrab();
            StopGrab();
        } else if (mState == kWindowRunning) {
            StopGrab();
        } else {
            AttemptClose();
        }
        break;
    case kStay: mSession.StayInFolder() = value == 1; break;
    case kSiteMap: OpenSiteMap(); break;
    case kRecent: RecentItemChosen(value); break;
    case kMenu: MenuChosen(value); break;
    case kHelp: OpenHelp(); break;
    case kEdit: ShowEditConfigurationWindow(ChosenConfiguration()); break;
    case kDown: RevealDownloads(); break;
    case kBrowse:
        if (const CFileRef* file = mSession.FirstFile()) OpenInDefaultApp(file->Path());
        break;
    case kSearch:
        if (!mLinks.search) QApplication::beep();
        else if (const std::optional<std::string> folder = DownloadFolderPath()) mLinks.search(*folder);
        break;
    case kMsgConfigurationsChanged: FillConfigurationsMenu(); break;
    default: break;
    }
    ShowChangesNow();
}

bool CGrabber::HandleCommand(CommandT command, void* ioParam)
{
    if (command == kCmdPrint) {
        QPrinter printer;
        if (AskForPrintJob(printer, GetWidget())) DoPrint(printer);
        return true;
    }
    return GGrayscaleWindow::HandleCommand(command, ioParam);
}

bool CGrabber::GetCommandStatus(CommandT command, SCommandStatus& status)
{
    if (command == kCmdPrint) {
        status = SCommandStatus{};
        status.enabled = true;
        return true;
    }
    return GGrayscaleWindow::GetCommandStatus(command, status);
}

bool CGrabber::GetPaneHelpText(PaneIDT paneID, std::string& outText)
{
    for (const SHelpText& entry : kHelpTexts) {
        if (entry.pane == paneID || (entry.lowerCaseToo && LowerCaseID(entry.pane) == paneID)) {
            outText = entry.text;
            return true;
        }
    }
    return GGrayscaleWindow::GetPaneHelpText(paneID, outText);
}

bool CGrabber::AllowClose() { return mSession.AllowClose(); }

void CGrabber::DoPrint(QPrinter& printer)
{
    ShowChangesNow();
    auto* text = FindPaneAs<CDirtyTextPane>(kText);
    if (text == nullptr || text->Text() == nullptr) ThrowNilPointer("DoPrint");
    text->Text()->document()->print(&printer);
}

void CGrabber::ShowEditConfigurationWindow(const std::string& name)
{
    if (mLinks.editConfiguration) mLinks.editConfiguration(*this, name);
    else QApplication::beep();
}

// Starting -----------------------------------------------------------------------------------

void CGrabber::StartGrab() { mSession.Start(); }

bool CGrabber::BeginGrabStart()
{
    EnablePane(kMenu, false);
    return true;
}

std::string CGrabber::StartURLText()
{
    CPane* urlPane = Pane(kURL);
    return urlPane != nullptr ? urlPane->GetDescriptor() : std::string();
}

CStatus CGrabber::TakeGrabConfiguration(CConfiguration& configuration)
{
    const std::string name = ChosenConfiguration();
    const CStatus status = LoadConfiguration(name, configuration);
    return status.Failed() ? CStatus::Failure(status.Code(), ConfigurationReadFailure(name, status)) : status;
}

void CGrabber::TellGrabStart(const std::string& text, bool failure)
{
    if (failure) LogError(text);
    else LogLine(text);
    ShowChangesNow();
}

// Nothing was started: another choice of configuration may follow.
void CGrabber::GrabStartRefused()
{
    EnablePane(kMenu, true);
    ShowChangesNow();
}

void CGrabber::LockStartPanes(bool locked)
{
    EnablePane(kURL, !locked);
    EnablePane(kRecent, !locked);
}

void CGrabber::DisableGrabStart()
{
    EnablePane(kStart, false);
    ShowChangesNow();
}

void CGrabber::ShowStartChecking(const std::string& task)
{
    EnablePane(kStart, false);
    EnablePane(kCancel, true);
    SetButtonTitle(kCancel, "Stop");
    SetStatusText(task);
    ShowChangesNow();
}

void CGrabber::EndGrabWithoutCrawl()
{
    EndWithoutCrawl();
    ShowChangesNow();
}

void CGrabber::RestoreAfterBadStartURL()
{
    EndWithoutCrawl();
    LockStartPanes(false);
    ShowChangesNow();
}

void CGrabber::StartCrawl(const CURL& url, CStartAnswer startAnswer)
{
    SetStartURL(url.mURL);
    if (mSession.Configuration().mMiscOptions.generateLog) {
        if (const CStatus log = mSession.OpenLog(url); log.Failed()) LogLine(log.Text());
    }
    SCrawlOptions options = DetailedCrawlOptions();
    options.skipBroadcaster = Pane(kSkip);
    mSession.StartCrawl(mCrawlListener, options, url, std::move(startAnswer));
    EnablePane(kStart, true);
    mState = kWindowRunning;
    ShowChangesNow();
}

void CGrabber::EndWithoutCrawl()
{
    StopSpinner();
    SetStatusText("Idle");
    SetButtonTitle(kCancel, "Close");
    EnablePane(kStart, true);
    EnablePane(kMenu, true);
}

// Pause, resume, stop ---------------------------------------------------------------------------

void CGrabber::PauseGrab()
{
    if (mSession.Crawl() == nullptr) return;
    mSession.Crawl()->Suspend();
    mState = kWindowPaused;
    SetButtonTitle(kStart, "Resume");
    LogLine("Grabber Paused.");
    ShowPausedStatus(mPanes, kTask, true, mStatusBeforePause);
    (void)FlushLog(&mSession.Log());  // a failure is kept by the log and told when the crawl ends
    ShowChangesNow();
    DrawPausedOrRunningTile(*mSession.Crawl(), true);
}

void CGrabber::ResumeGrab()
{
    if (mSession.Crawl() == nullptr) return;
    mSession.Crawl()->Resume();
    mState = kWindowRunning;
    SetButtonTitle(kStart, "Pause");
    LogLine("Grabber Resumed.");
    ShowPausedStatus(mPanes, kTask, false, mStatusBeforePause);
    ShowChangesNow();
    DrawPausedOrRunningTile(*mSession.Crawl(), false);
}

void CGrabber::StopGrab()
{
    if (mSession.Crawl() == nullptr) return;
    LogLine("Grabber stopping at your request.");
    EnablePane(kCancel, false);
    EnablePane(kStart, false);
    mSession.Crawl()->StopCrawl(false);
    mState = kWindowDone;
    (void)FlushLog(&mSession.Log());
    ShowChangesNow();
}

void CGrabber::SetStartURL(const std::string& text)
{
    if (CPane* url = Pane(kURL)) url->SetDescriptor(text);
}

// The crawl's side ------------------------------------------------------------------------------

void CGrabber::SetCrawlState(std::int32_t state)
{
    mState = state;
    if (state == kWindowDone) mSession.KeepSiteMapPath();
}

void CGrabber::StartSpinner() { StartSpinning(Pane(kSpin)); }

void CGrabber::StopSpinner() { StopSpinning(Pane(kSpin)); }

void CGrabber::CrawlThreadEnded(CSiteIteratorThread* thread)
{
    if (!mSession.CrawlEnded(thread)) return;
    if (mState == kWindowRunning || mState == kWindowPaused) mState = kWindowDone;
    if (mSession.IsClosing()) return;
    // Told in the pane only: the log itself is what fails.
    if (const std::string failure = TakeGrabLogFailure(mSession.Log()); !failure.empty()) ShowLogLine(failure, true);
    // 'CNCL' now closes the window; 'Star' starts a new grab.
    EnablePane(kCancel, true);
    EnablePane(kStart, true);
    EnablePane(kMenu, true);
    EnableSkipButton(false);
    // The grab's last state, exactly and at once.
    ShowChangesNow();
}

void CGrabber::AppendToTitle(const std::string& text)
{
    if (!mTitleBeforeHost) mTitleBeforeHost = GetTitle();
    SetTitle(*mTitleBeforeHost + text);
}

void CGrabber::SetStatusText(const std::string& text) { SetPaneText(kTask, text); }

std::int32_t CGrabber::GetProgressValue() const
{
    if (std::optional<std::int32_t> held = mPanes.HeldValue(kFileProgress)) return *held;
    CPane* bar = Pane(kFileProgress);
    return bar != nullptr ? bar->GetValue() : 0;
}

void CGrabber::EnableSkipButton(bool enabled) { EnablePane(kSkip, enabled); }

void CGrabber::LogText(const std::string& text) { AppendLog(text, false); }

void CGrabber::LogError(const std::string& text) { AppendLog(text, true); }

void CGrabber::AppendToLogFile(const std::string& text) { mSession.LogWriter().Append(text); }

void CGrabber::AppendLog(const std::string& text, bool error)
{
    ShowLogLine(text, error);
    mSession.LogWriter().AppendLine(text);
}

void CGrabber::ShowLogLine(const std::string& text, bool error)
{
    mHeldLogLines.Add(text, error);
    mPanes.Changed();
}

void CGrabber::ShowHeldLogLines()
{
    // Lines the pane would clear at once are never laid out.
    const HeldLogRuns lines = mHeldLogLines.Take();
    auto* pane = FindPaneAs<CDirtyTextPane>(kText);
    if (pane == nullptr || pane->Text() == nullptr) return;
    // Lines of one kind go in together, and the pane draws the batch with
    // the window's next paint, not one paint per run (and another for each
    // time it empties itself).
    for (const auto& [text, error] : lines) {
        if (error) pane->Text()->InsertRedText(text, false);
        else pane->Text()->Insert(text, false);
    }
}

void CGrabber::SetPaneText(PaneIDT pane, std::string_view text)
{
    if (HoldStatusWhilePaused(mState, pane, kTask, text, mStatusBeforePause)) return;
    mPanes.SetText(pane, text);
}

void CGrabber::SetPaneValue(PaneIDT pane, std::int32_t value) { mPanes.SetValue(pane, value); }

std::int32_t CGrabber::GetPaneMinValue(PaneIDT pane) const
{
    CPane* found = Pane(pane);
    return found != nullptr ? found->GetMinValue() : 0;
}

std::int32_t CGrabber::GetPaneMaxValue(PaneIDT pane) const
{
    CPane* found = Pane(pane);
    return found != nullptr ? found->GetMaxValue() : 100;
}

void CGrabber::SetButtonTitle(PaneIDT pane, const std::string& title) { SetPaneText(pane, title); }

// Helpers ----------------------------------------------------------------------------------------

void CGrabber::CloseLog() { StopLoggingTellingFailure(mSession.Log()); }

void CGrabber::EnablePane(PaneIDT pane, bool enabled) { mPanes.SetEnabled(pane, enabled); }

CPane* CGrabber::Pane(PaneIDT pane) const
{
    if (const auto found = mFoundPanes.find(pane); found != mFoundPanes.end()) return found->second;
    CPane* found = const_cast<CGrabber*>(this)->FindPaneByID(pane);
    if (found != nullptr) mFoundPanes.emplace(pane, found);
    return found;
}

std::optional<std::string> CGrabber::DownloadFolderPath()
{
    const std::string name = ChosenConfiguration();
    CConfiguration configuration;
    if (const CStatus status = LoadConfiguration(name, configuration); status.Failed()) {
        LogError(ConfigurationReadFailure(name, status));
        ShowChangesNow();
        return std::nullopt;
    }
    return std::string(configuration.mGeneralOptions.localPath.c_str());
}

void CGrabber::RevealDownloads()
{
    if (const std::optional<std::string> folder = DownloadFolderPath()) OpenInDefaultApp(*folder);
}

void CGrabber::OpenSiteMap() { mSession.ShowSiteMap(); }

void CGrabber::RecentItemChosen(std::int32_t item)
{
    if (!mRecentPopup) return;
    if (std::optional<std::string> url = mRecentPopup->Choose(item)) SetStartURL(*url);
}

void CGrabber::OpenHelp() { ShowHelpPage(ResourceFolder() + "/help/grabber.html"); }

// Every window ---------------------------------------------------------------------------------

void CGrabber::CloseAllGrabbers()
{
    for (CGrabber* window : WindowsOfClass<CGrabber>()) {
        if (window->mSession.Crawl() != nullptr) window->mSession.Crawl()->QuitWithoutRelinking();
        delete window;
    }
}

bool CGrabber::IsAnyGrabberRunning()
{
    for (CGrabber* window : WindowsOfClass<CGrabber>())
        if (window->mState == kWindowRunning || window->mState == kWindowPaused || window->mSession.IsChecking())
            return true;
    return false;
}

void CGrabber::NotifyConfigurationsChanged()
{
    for (CGrabber* window : WindowsOfClass<CGrabber>()) window->ListenToMessage(kMsgConfigurationsChanged, nullptr);
}
