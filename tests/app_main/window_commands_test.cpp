// Every window and dialog of the program, opened the way a user opens it: a
// menu item of the menu bar, or a button of a window that an earlier step
// opened, in the application built as the program builds it (every family
// registered). Each step must open the window of the right class from the
// right layout, or ask the right dialog, and no step may end in an alert.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QWindow>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/framework/caption_label.h"
#include "app/framework/dialog.h"
#include "app/framework/menu_commands.h"
#include "app/main/about_box.h"
#include "app/main/tidewell_app.h"
#include "app/windows/configurations/configuration_panel.h"
#include "app/windows/configurations/configurations_layout.h"
#include "app/windows/configurations/configurations_window.h"
#include "app/windows/configurations/drag_and_drop_table.h"
#include "app/windows/configurations/edit_configuration_window.h"
#include "app/windows/configurations/general_panel.h"
#include "app/windows/configurations/misc_panel.h"
#include "app/windows/grabber/grabber.h"
#include "app/windows/grabber/grabber_layout.h"
#include "app/windows/preferences/preferences_window.h"
#include "app/windows/quicker_grabber/quicker_grabber.h"
#include "app/windows/search/searcher.h"
#include "app/windows/software_update/open_software_update.h"
#include "app/windows/software_update/software_update_windows.h"
#include "app/windows/update/update_iterator_window.h"
#include "engine/config/configuration.h"
#include "engine/config/configuration_files.h"
#include "foundation/settings/app_settings.h"
#include "foundation/settings/preference_store.h"
#include "tests/support/http_peer.h"
#include "tests/windows/run_events.h"

namespace {

using SStep = std::function<void()>;

// What a step must open: a window of class `isClass` built from the layout
// titled `layoutTitle`, or (dialog != 0) the modal dialog of that layout, or
// (sheetShows) a sheet of plain widgets over its window.
struct SOpens {
    std::string className;
    std::function<bool(CWindow*)> isClass;
    std::string layoutTitle;
    int dialog = 0;
    MessageT answer = kMsgCancel;  // the dialog's scripted answer
    std::string shownTitle{};      // when the window retitles itself
    std::function<bool()> sheetShows{};
};

template <class T>
SOpens Window(const std::string& className, const std::string& layoutTitle, const std::string& shownTitle = {})
{
    return {className, [](CWindow* window) { return dynamic_cast<T*>(window) != nullptr; }, layoutTitle, 0,
            kMsgCancel, shownTitle};
}

SOpens Dialog(int number, const std::string& layoutTitle, MessageT answer = kMsgCancel)
{
    return {"dialog", {}, layoutTitle, number, answer};
}

template <class T>
SOpens Sheet(const std::string& className)
{
    SOpens opens{.className = className, .isClass = {}, .layoutTitle = {}};
    opens.sheetShows = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (dynamic_cast<T*>(widget) != nullptr && widget->isVisible()) return true;
        return false;
    };
    return opens;
}

template <class T>
T* Newest()
{
    std::vector<T*> windows = CWindow::WindowsOfClass<T>();
    return windows.empty() ? nullptr : windows.back();
}

// The menu bar of the quicker grabber the start-up opened: every document
// window carries the same one.
QMenuBar* ProgramMenuBar()
{
    std::vector<CQuickerGrabber*> windows = CWindow::WindowsOfClass<CQuickerGrabber>();
    return windows.empty() ? nullptr : windows.front()->GetWidget()->findChild<QMenuBar*>();
}

// Every command item of the menu bar as "Menu > Item".
std::set<std::string> MenuItems()
{
    std::set<std::string> items;
    for (QAction* top : ProgramMenuBar()->actions()) {
        if (top->menu() == nullptr) continue;
        for (QAction* action : top->menu()->actions())
            if (GetItemCommand(action) != kCmdNothing)
                items.insert(top->text().remove('&').toStdString() + " > " + action->text().toStdString());
    }
    return items;
}

// Chooses "Menu > Item" as the user does: the menu updates its items as it
// opens, then the enabled item is triggered.
SStep Choose(const std::string& menuAndItem)
{
    return [menuAndItem] {
        for (QAction* top : ProgramMenuBar()->actions()) {
            if (top->menu() == nullptr) continue;
            UpdateCommandItems(top->menu());
            for (QAction* action : top->menu()->actions()) {
                if (top->text().remove('&').toStdString() + " > " + action->text().toStdString() != menuAndItem)
                    continue;
                EXPECT_TRUE(action->isEnabled()) << menuAndItem << " is disabled";
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << menuAndItem;
    };
}

void Click(CPane* pane)
{
    auto* button = pane != nullptr ? qobject_cast<QAbstractButton*>(pane->GetWidget()) : nullptr;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

template <class T>
SStep ClickIn(PaneIDT button)
{
    return [button] {
        T* window = Newest<T>();
        ASSERT_NE(window, nullptr);
        Click(window->FindPaneByID(button));
    };
}

// The last item of the grabber's configurations popup.
void ChooseConfigurationsItem()
{
    CGrabber* grabber = Newest<CGrabber>();
    ASSERT_NE(grabber, nullptr);
    auto* popup = qobject_cast<QComboBox*>(grabber->FindPaneByID(grabber::kMenu)->GetWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->itemText(popup->count() - 1).toStdString(), grabber::kConfigurationsItem);
    popup->setCurrentIndex(popup->count() - 1);
    emit popup->activated(popup->count() - 1);
}

// A button of the editor's panel on `tab`; with `selectFirstRow`, the first
// row of its table is selected first.
SStep ClickInEditor(int tab, PaneIDT button, bool selectFirstRow = false)
{
    return [=] {
        CEditConfigurationWindow* editor = Newest<CEditConfigurationWindow>();
        ASSERT_NE(editor, nullptr);
        editor->FindPaneByID(configwin::kTabs)->SetValue(tab);
        ASSERT_NE(editor->GetPanel(), nullptr);
        if (selectFirstRow) {
            CDragAndDropTable* table = editor->GetPanel()->Table(configwin::kTable);
            ASSERT_NE(table, nullptr);
            ASSERT_GT(table->RowCount(), 0);
            table->SelectRow(0);
        }
        Click(editor->GetPanel()->Pane(button));
    };
}

std::string LayoutTitle(int number)
{
    const SLayout* layout = CLayoutTable::Find(number);
    return layout != nullptr ? layout->title : "(no layout " + std::to_string(number) + ")";
}

void SaveScreenshot(CWindow& window, const std::string& name)
{
    QImage picture = window.GetWidget()->grab().toImage();
    EXPECT_FALSE(picture.isNull()) << name;
    picture.save(QString(TIDEWELL_SCREENSHOT_DIR "/opened-") + QString::fromStdString(name) + ".png");
}

TEST(WindowCommands, EveryMenuItemAndButtonOpensItsOwnWindowOrDialog)
{
    // The version check asks a peer here, never the maker's server.
    testsupport::HttpPeer versions({testsupport::HttpRoute{.path = "/ProductVersions.plist", .status = 404}});
    EXPECT_TRUE(SetPreferenceString(versions.Url("/ProductVersions.plist").c_str(), "Version List URL"));

    gApplication->RunStartUpOnce();
    if (ProgramMenuBar() == nullptr) gApplication->ShowQuickerGrabber(false, false);
    ASSERT_NE(ProgramMenuBar(), nullptr) << "the start-up opened no window with the menu bar";
    ASSERT_FALSE(gAppSettings->mQueueFolderPath.empty()) << "the start-up made no queue folder";
    EXPECT_TRUE(std::filesystem::is_directory(gAppSettings->mQueueFolderPath));

    // A configuration with a realm and an input item, so that the editor's
    // row buttons have rows to act on.
    CConfiguration site;
    site.mSiteLogin.realmList.Append(CRealm{"Members", "reader", "secret"});
    site.mFormOptions.inputItemList.Append(CInputItem{"q", "tide"});
    std::filesystem::create_directories(ConfigurationsFolder());
    ASSERT_EQ(site.Save("Site").Code(), 0);

    using namespace configwin;
    const struct SCase {
        std::string what;
        SStep step;
        SOpens opens;
    } cases[] = {
        {"File > Quick Grab", Choose("File > Quick Grab"), Window<CQuickerGrabber>("CQuickerGrabber", "Quicker Grabber")},
        {"File > Download One Page…", Choose("File > Download One Page…"),
         Window<CQuickerGrabber>("CQuickerGrabber", "Quicker Grabber", "Download One Page")},
        {"File > Grab Media…", Choose("File > Grab Media…"), Window<CQuickerGrabber>("CQuickerGrabber", "Media Grabber")},
        {"File > New Grabber…", Choose("File > New Grabber…"), Window<CGrabber>("CGrabber", "Grabber")},
        {"grabber's popup item Configurations…", ChooseConfigurationsItem,
         Window<CConfigurationsWindow>("CConfigurationsWindow", "Configurations")},
        {"grabber's Edit", ClickIn<CGrabber>(grabber::kEdit),
         Window<CEditConfigurationWindow>("CEditConfigurationWindow", "Edit Configuration", "Default")},
        {"grabber's Search", ClickIn<CGrabber>(grabber::kSearch),
         Window<CSearcher>("CSearcher", "Search Downloaded Files")},
        {"File > Update Folder…", Choose("File > Update Folder…"),
         Window<CUpdateIteratorWindow>("CUpdateIteratorWindow", "Update Folder")},
        {"File > Search Downloaded Files…", Choose("File > Search Downloaded Files…"),
         Window<CSearcher>("CSearcher", "Search Downloaded Files")},
        {"File > Configurations…", Choose("File > Configurations…"),
         Window<CConfigurationsWindow>("CConfigurationsWindow", "Configurations")},
        {"configurations' New", ClickIn<CConfigurationsWindow>(3), Dialog(kNewNameDialog, "New Configuration")},
        {"configurations' Duplicate", ClickIn<CConfigurationsWindow>(4),
         Dialog(kDuplicateNameDialog, "Duplicate Configuration")},
        {"configurations' Rename", ClickIn<CConfigurationsWindow>(5), Dialog(kRenameNameDialog, "Rename Configuration")},
        {"configurations' Edit", ClickIn<CConfigurationsWindow>(7),
         Window<CEditConfigurationWindow>("CEditConfigurationWindow", "Edit Configuration", "Site")},
        {"realms' New", ClickInEditor(2, kNewRow), Dialog(kNewRealmDialog, "New Realm")},
        {"realms' Edit", ClickInEditor(2, kEditRow, true), Dialog(kEditRealmDialog, "Edit Realm")},
        {"input items' New", ClickInEditor(7, kNewRow), Dialog(kNewInputItemDialog, "New Input Item")},
        {"input items' Edit", ClickInEditor(7, kEditRow, true), Dialog(kEditInputItemDialog, "Edit Input Item")},
        {"input items' Delete", ClickInEditor(7, kDeleteRow, true),
         Dialog(kDeleteInputItemDialog, "Delete Input Item")},
        // Deleting the realm leaves the editor with a change to save.
        {"realms' Delete", ClickInEditor(2, kDeleteRow, true), Dialog(kDeleteRealmDialog, "Delete Realm", kMsgOK)},
        {"editor's Start Message…", ClickInEditor(6, kEditStart),
         Window<CMessageWindow>("CMessageWindow", "Edit Message")},
        {"general's Offsite Hosts…",
         [] {
             ClickInEditor(1, MakeFourCharCode("Goff"))();
             ClickInEditor(1, kHostsButton)();
         },
         Sheet<CHostsWindow>("CHostsWindow")},
        {"File > Close on the changed editor",
         [] {
             Newest<CEditConfigurationWindow>()->Select();
             Choose("File > Close")();
         },
         Dialog(kSaveChangesDialog, "Save Changes")},
        {"Edit > Preferences…", Choose("Edit > Preferences…"),
         Window<CTWLPreferencesWindow>("CTWLPreferencesWindow", "Preferences")},
        {"Help > Check for Updates…", Choose("Help > Check for Updates…"),
         Window<CCheckingForSoftwareWindow>("CCheckingForSoftwareWindow", "Software Update")},
        {"Help > About Tidewell", Choose("Help > About Tidewell"), Window<CAboutBox>("CAboutBox", "About Tidewell")},
    };

    int shot = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CWindow*> before = CWindow::AllWindows();
        CScriptedAnswers::Clear();
        CScriptedAnswers::Push(c.opens.answer);
        // Spare answers: an unexpected alert must not wait for a user.
        for (int spare = 0; spare < 3; ++spare) CScriptedAnswers::Push(kMsgOK);

        c.step();

        std::vector<CWindow*> opened;
        for (CWindow* window : CWindow::AllWindows())
            if (std::find(before.begin(), before.end(), window) == before.end()) opened.push_back(window);
        std::vector<int> asked;
        for (const CScriptedAnswers::SQuestion& question : CScriptedAnswers::Asked()) {
            asked.push_back(question.layoutNumber);
            EXPECT_NE(question.layoutNumber, 0) << "alert: " << question.text;
        }
        if (c.opens.sheetShows) {
            EXPECT_TRUE(asked.empty());
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(c.opens.sheetShows()) << "no " << c.opens.className << " shows";
            continue;
        }
        if (c.opens.dialog != 0) {
            EXPECT_EQ(asked, std::vector<int>{c.opens.dialog});
            EXPECT_EQ(LayoutTitle(c.opens.dialog), c.opens.layoutTitle);
            EXPECT_TRUE(opened.empty()) << opened.size() << " windows besides the dialog";
            continue;
        }
        EXPECT_TRUE(asked.empty());
        ASSERT_EQ(opened.size(), 1u) << "expected one new " << c.opens.className;
        CWindow* window = opened.front();
        EXPECT_TRUE(c.opens.isClass(window)) << "not a " << c.opens.className << ": layout "
                                             << window->GetLayoutNumber() << " \""
                                             << LayoutTitle(window->GetLayoutNumber()) << "\"";
        EXPECT_EQ(LayoutTitle(window->GetLayoutNumber()), c.opens.layoutTitle);
        if (!c.opens.shownTitle.empty()) {
            EXPECT_EQ(window->GetTitle(), c.opens.shownTitle);
        }
        EXPECT_TRUE(window->IsVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window->GetWidget()->frameGeometry())) << "opened off the screen";
        SaveScreenshot(*window, std::to_string(++shot) + " " + c.opens.layoutTitle);
    }
    StopSoftwareUpdate();

    // Every menu item that opens something has its row above; the rest
    // open pages in the browser, close a window or quit, or print (the
    // desktop's print dialog, answered in the grabber's and editor's tests).
    std::set<std::string> covered = {
        "File > Close", "File > Quit", "File > Print…", "Help > Tidewell Help", "Help > View in Farrowby Website...",
        "Help > Send Mail to Support…", "Help > Version History", "Help > Read Me Please",
    };
    for (const SCase& c : cases) covered.insert(c.what);
    for (const std::string& item : MenuItems()) EXPECT_TRUE(covered.count(item) == 1) << item << " was never chosen";
}

}  // namespace

namespace {

std::string Named(const QWidget* widget)
{
    std::string name = widget->metaObject()->className();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += " \"" + label->text().left(30).toStdString() + "\"";
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += " \"" + button->text().toStdString() + "\"";
    return name;
}

// Controls that cover a neighbour laid out beside them, reach outside the
// pane that holds them, or (captions) have no room for their lines.
std::vector<std::string> CrowdedControls(QWidget* root)
{
    std::vector<std::string> faults;
    QList<QWidget*> holders = root->findChildren<QWidget*>();
    holders.prepend(root);
    for (QWidget* holder : holders) {
        QLayout* layout = holder->layout();
        if (layout == nullptr || !holder->isVisible()) continue;
        std::vector<QWidget*> placed;
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* widget = layout->itemAt(i)->widget(); widget != nullptr && widget->isVisible())
                placed.push_back(widget);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const auto* caption = qobject_cast<const QLabel*>(placed[i]);
            if (caption != nullptr && caption->wordWrap() && caption->height() < caption->heightForWidth(caption->width()))
                faults.push_back(Named(caption) + " cuts its lines");
            if (!holder->rect().contains(placed[i]->geometry()))
                faults.push_back(Named(placed[i]) + " reaches outside " + Named(holder));
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                if (placed[i]->geometry().intersects(placed[j]->geometry()))
                    faults.push_back(Named(placed[i]) + " covers " + Named(placed[j]));
        }
    }
    return faults;
}

void LetLayoutsSettle()
{
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
}

// Every page of the tab bar in turn (the editor builds its panels as
// their tabs are chosen); once when there is none.
void ForEachPage(QWidget* root, const std::function<void(const std::string&)>& check)
{
    auto* tabs = root->findChild<QTabBar*>();
    if (tabs == nullptr) return check("");
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        LetLayoutsSettle();
        check(" tab " + std::to_string(page + 1));
    }
}

// Every window and dialog the program builds, at whatever scale the test
// runs on a 1600 x 1000 screen: it opens on the screen, has a minimum size
// that fits it at which no control covers another, and a long text in any
// field, caption or popup leaves its size alone.
TEST(WindowCommands, EveryWindowFitsTheScreen)
{
    gApplication->RunStartUpOnce();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString longText = "Could not grab http://tidewell.test/" + QString(3000, QChar(u'w')) + " (refused)";
    for (int number : CLayoutTable::Numbers()) {
        const SLayout* layout = CLayoutTable::Find(number);
        if (layout->kind == EWindowKind::kPanel) continue;
        SCOPED_TRACE("layout " + std::to_string(number) + " \"" + layout->title + "\"");
        CWindow* window = CWindow::Create(number, gApplication);
        ASSERT_NE(window, nullptr);
        if (auto* editor = dynamic_cast<CEditConfigurationWindow*>(window)) editor->SetConfiguration("Default");
        if (auto* result = dynamic_cast<CUpdateResultWindow*>(window))
            result->SetResult(true, false, "/home/reader/Downloads/Tidewell Update/Tidewell-2.0.tar.gz");
        QWidget* root = window->GetWidget();
        window->Show();
        LetLayoutsSettle();
        SaveScreenshot(*window, "fit " + std::to_string(number));

        EXPECT_TRUE(screen.contains(root->frameGeometry()))
            << "frame " << root->frameGeometry().x() << "," << root->frameGeometry().y() << " "
            << root->frameGeometry().width() << "x" << root->frameGeometry().height();
        for (const std::string& fault : CrowdedControls(root)) ADD_FAILURE() << fault;
        const QSize least = root->minimumSize();
        EXPECT_TRUE(least.width() > 0 && least.height() > 0) << "no minimum size";
        // Squeezed by a windowing system that ignores the minimum, it takes
        // its minimum back.
        root->windowHandle()->resize(least / 2);
        LetLayoutsSettle();
        EXPECT_EQ(root->size().expandedTo(least), root->size()) << "squeezed below its minimum size";
        ForEachPage(root, [&](const std::string& page) {
            // Room for the window manager's frame and a desktop panel too.
            EXPECT_LE(root->minimumWidth(), screen.width() * 9 / 10) << page;
            EXPECT_LE(root->minimumHeight(), screen.height() * 85 / 100) << page;
            const QSize shown = root->size();
            root->resize(root->minimumSize());
            LetLayoutsSettle();
            for (const std::string& fault : CrowdedControls(root)) ADD_FAILURE() << page << ": " << fault;
            SaveScreenshot(*window, "least " + std::to_string(number) + page);
            root->resize(shown);
            LetLayoutsSettle();
        });

        const QSize before = root->size();
        for (auto* field : root->findChildren<QLineEdit*>())
            if (!field->isReadOnly() || field->parent() == nullptr) field->setText(longText);
        // Every caption, and every other label that shows a text (not icons).
        for (auto* caption : root->findChildren<QLabel*>())
            if (dynamic_cast<CCaptionLabel*>(caption) != nullptr || !caption->text().isEmpty())
                caption->setText(longText);
        for (auto* popup : root->findChildren<QComboBox*>()) {
            popup->addItem(longText);
            if (!popup->isVisible()) continue;
            popup->showPopup();
            EXPECT_LE(popup->view()->window()->width(), screen.width() / 2) << "a long item widened the popup's list";
            popup->hidePopup();
        }
        LetLayoutsSettle();
        EXPECT_EQ(root->size(), before) << "a long text resized the window to " << root->width() << " x "
                                        << root->height() << " from " << before.width() << " x " << before.height();
        EXPECT_LE(root->minimumSize().width(), screen.width());
        delete window;
    }
}

// What a user sees of a window, but for one field: every control's text and
// whether it is shown and enabled. A grab or a search that starts changes it.
std::set<std::string> Looks(QWidget& window, const QWidget* except)
{
    // The grabber's clock shows the time of day.
    const QWidget* clock = nullptr;
    for (CGrabber* grabber : CWindow::WindowsOfClass<CGrabber>())
        if (grabber->GetWidget() == &window) clock = grabber->FindPaneByID(grabber::kTime)->GetWidget();
    std::set<std::string> looks;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Bars move and scroll bars come and go with the layout by themselves.
        if (widget == except || widget == clock || qobject_cast<QProgressBar*>(widget) != nullptr ||
            qobject_cast<QScrollBar*>(widget) != nullptr)
            continue;
        std::string look = widget->metaObject()->className();
        look += widget->isEnabled() ? " enabled" : " disabled";
        look += widget->isVisible() ? " shown " : " hidden ";
        if (auto* label = qobject_cast<QLabel*>(widget)) look += label->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) look += button->text().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) look += edit->text().toStdString();
        looks.insert(look);
    }
    return looks;
}

// What differs between two looks: "-" what went, "+" what came.
std::vector<std::string> Changes(const std::set<std::string>& before, const std::set<std::string>& after)
{
    std::vector<std::string> changes;
    for (const std::string& look : before)
        if (after.count(look) == 0) changes.push_back("- " + look);
    for (const std::string& look : after)
        if (before.count(look) == 0) changes.push_back("+ " + look);
    return changes;
}

std::vector<QLineEdit*> EditableFields(QWidget& window)
{
    std::vector<QLineEdit*> fields;
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly()) fields.push_back(field);
    return fields;
}

// Ctrl and a letter as the desktop sends it: its text is the letter's
// control character (Ctrl+C's is 3).
void Press(QWidget* field, Qt::Key letter)
{
    field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    const QString text(QChar(letter - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Press, field, letter, text, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, field, letter, text, Qt::ControlModifier);
}

// Select all, copy, cut, paste and undo in one field: each does its edit
// and nothing else (a chord's text is a control character, Ctrl+C's the
// same as Enter's).
void TryChords(const std::string& where, QLineEdit* field)
{
    SCOPED_TRACE(where + " field " + field->objectName().toStdString() + " at " +
                 std::to_string(field->mapTo(field->window(), QPoint()).x()) + "," +
                 std::to_string(field->mapTo(field->window(), QPoint()).y()));
    QWidget& window = *field->window();
    const std::vector<CWindow*> windowsBefore = CWindow::AllWindows();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClicks(field, "http://127.0.0.1:9/");
    const QString typed = field->text();
    windowtest::RunEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    const std::set<std::string> before = Looks(window, field);
    QApplication::clipboard()->clear();

    Press(field, Qt::Key_A);
    EXPECT_EQ(field->selectedText().toStdString(), typed.toStdString());
    Press(field, Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), typed.toStdString());
    EXPECT_EQ(Changes(before, Looks(window, field)), std::vector<std::string>{}) << "Ctrl+C did more than copy";
    if (!typed.isEmpty()) {
        Press(field, Qt::Key_X);
        EXPECT_EQ(field->text().toStdString(), "");
        Press(field, Qt::Key_V);
        EXPECT_EQ(field->text().toStdString(), typed.toStdString());
        Press(field, Qt::Key_Z);
        EXPECT_EQ(field->text().toStdString(), "");
        field->setText(typed);
    }
    windowtest::RunEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(Changes(before, Looks(window, field)), std::vector<std::string>{});
    EXPECT_TRUE(CScriptedAnswers::Asked().empty()) << "a chord asked a question";
    for (CWindow* each : CWindow::AllWindows())
        EXPECT_TRUE(std::find(windowsBefore.begin(), windowsBefore.end(), each) != windowsBefore.end())
            << "a chord opened a window: " << each->GetTitle();
}

}  // namespace

// Ctrl+A, C, X, V and Z in every text field of every window the menus open:
// a field's own edits, never a grab or a search started as if by Enter.
TEST(WindowCommands, ChordsInEveryTextFieldOnlyEditTheField)
{
    gApplication->RunStartUpOnce();
    if (ProgramMenuBar() == nullptr) gApplication->ShowQuickerGrabber(false, false);
    ASSERT_NE(ProgramMenuBar(), nullptr);
    CConfiguration site;
    std::filesystem::create_directories(ConfigurationsFolder());
    ASSERT_EQ(site.Save("Chords").Code(), 0);

    using namespace configwin;
    const struct {
        std::string what;
        SStep open;
        int tabs;  // the editor's panels, each with fields of its own
    } windows[] = {
        {"quicker grabber", Choose("File > Quick Grab"), 0},
        {"Download One Page", Choose("File > Download One Page…"), 0},
        {"media grabber", Choose("File > Grab Media…"), 0},
        {"grabber", Choose("File > New Grabber…"), 0},
        {"search", Choose("File > Search Downloaded Files…"), 0},
        {"editor",
         [] {
             Choose("File > Configurations…")();
             ClickIn<CConfigurationsWindow>(7)();
         },
         7},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        CScriptedAnswers::Clear();
        for (int spare = 0; spare < 3; ++spare) CScriptedAnswers::Push(kMsgCancel);
        const std::vector<CWindow*> before = CWindow::AllWindows();
        w.open();
        CScriptedAnswers::Clear();
        // A new window, or the one already open that the command brought up.
        CWindow* window = dynamic_cast<CWindow*>(CCommander::GetTarget());
        for (CWindow* each : CWindow::AllWindows())
            if (std::find(before.begin(), before.end(), each) == before.end()) window = each;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsVisible());
        window->Select();
        int fields = 0;
        for (int tab = 0; tab < std::max(w.tabs, 1); ++tab) {
            if (w.tabs > 0) window->FindPaneByID(kTabs)->SetValue(tab);
            for (QLineEdit* field : EditableFields(*window->GetWidget())) {
                TryChords(w.what + " tab " + std::to_string(tab), field);
                ++fields;
            }
        }
        EXPECT_GT(fields, 0) << "no text field to try";
    }
}

// Quit chosen in a grabber's own File menu deletes that menu with every
// window: the menu must be done delivering the choice first.
TEST(WindowCommands, QuitChosenInAWindowsOwnMenuClosesEveryWindow)
{
    gApplication->RunStartUpOnce();
    if (ProgramMenuBar() == nullptr) gApplication->ShowQuickerGrabber(false, false);
    Choose("File > New Grabber…")();
    CGrabber* grabber = Newest<CGrabber>();
    ASSERT_NE(grabber, nullptr);
    QMenu* file = nullptr;
    for (QAction* top : grabber->GetWidget()->findChild<QMenuBar*>()->actions())
        if (top->menu() != nullptr && top->text().remove('&') == "File") file = top->menu();
    ASSERT_NE(file, nullptr);
    QAction* quit = nullptr;
    for (QAction* action : file->actions())
        if (GetItemCommand(action) == kCmdQuit) quit = action;
    ASSERT_NE(quit, nullptr);

    CScriptedAnswers::Clear();
    file->popup(grabber->GetWidget()->mapToGlobal(QPoint(0, 0)));
    file->setActiveAction(quit);
    const QPointer<QMenu> menu(file);
    QTest::keyClick(file, Qt::Key_Return);
    // Qt writes into the menu after the choice returns: deleted by then, it
    // would write into freed memory.
    EXPECT_FALSE(menu.isNull()) << "the menu was deleted while it delivered the choice";
    EXPECT_TRUE(windowtest::RunEventsUntil(
        [] { return CWindow::WindowsOfClass<CGrabber>().empty() && CWindow::WindowsOfClass<CQuickerGrabber>().empty(); },
        std::chrono::seconds(30)));
}
