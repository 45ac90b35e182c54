#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "Screenshot.h"
#include "WindowFixture.h"
#include "ui/ControlIds.h"
#include "ui/win32/DialogTemplateWriter.h"
#include "ui/win32/FolderDialogs.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32WindowHost.h"

namespace fendrel::ui::win32::test {
namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

const wchar_t* ExpectedClass(ControlKind kind) {
    switch (kind) {
    case ControlKind::GroupBox:
    case ControlKind::Button:
    case ControlKind::DefaultButton: return L"Button";
    case ControlKind::Static:
    case ControlKind::StaticRight: return L"Static";
    case ControlKind::ListBox: return L"ListBox";
    case ControlKind::DropDownList: return L"ComboBox";
    default: return L"Edit";
    }
}

RECT PlaceInDialog(HWND dialog, HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

std::string ClipboardText() {
    if (!OpenClipboard(nullptr)) return "(clipboard not opened)";
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Narrow(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Answers the next folder dialog of this thread once it shows: types `name` into its name field
// where it has one, then presses its OK button. A thread timer, because the dialog runs its own
// loop inside the click that opens it.
struct FolderDialogAnswer {
    std::wstring name;
    std::string title;  ///< the caption the dialog showed
    bool answered = false;
};
FolderDialogAnswer* pendingAnswer = nullptr;

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (!IsWindowVisible(window) || lstrcmpW(name, L"#32770") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

BOOL CALLBACK FindNameField(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || ClassOf(window) != L"Edit") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK AnswerFolderDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || !pendingAnswer) return;
    KillTimer(nullptr, timer);
    pendingAnswer->title = WindowText(dialog);
    if (!pendingAnswer->name.empty()) {
        HWND field = nullptr;
        EnumChildWindows(dialog, FindNameField, reinterpret_cast<LPARAM>(&field));
        if (field) SetWindowTextW(field, pendingAnswer->name.c_str());
    }
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    pendingAnswer->answered = true;
    pendingAnswer = nullptr;
}

void AnswerNextFolderDialog(FolderDialogAnswer& answer) {
    pendingAnswer = &answer;
    SetTimer(nullptr, 0, 100, AnswerFolderDialog);
}

// The font block of an extended dialog template: after the fixed header, the menu, the class
// and the caption (each a string or an ordinal), come points, weight, italic, character set and
// the face name.
struct TemplateFont {
    std::uint16_t points = 0, weight = 0;
    std::uint8_t italic = 0, charSet = 0;
    std::wstring face;
};

TemplateFont FontOf(const DialogTemplateBytes& bytes) {
    const auto* at = static_cast<const std::uint8_t*>(bytes.data()) + 26;
    auto word = [&] {
        std::uint16_t value = 0;
        std::memcpy(&value, at, 2);
        at += 2;
        return value;
    };
    auto string = [&] {
        std::wstring text;
        for (std::uint16_t c = word(); c != 0; c = word()) text.push_back(static_cast<wchar_t>(c));
        return text;
    };
    for (int field = 0; field < 2; ++field) {  // menu, class: 0, an ordinal, or a name
        if (const std::uint16_t first = word(); first == 0xFFFF) word();
        else if (first != 0) string();
    }
    string();  // the caption
    TemplateFont font;
    font.points = word();
    font.weight = word();
    font.italic = *at++;
    font.charSet = *at++;
    font.face = string();
    return font;
}

TEST(Win32Window, BuildsEveryControlOfTheTemplateInPlaceAndInTabOrder) {
    // The dialog font of the users' workstations, in the Chinese character set. Wine creates a
    // template's font in the default character set whatever the template asks, so the live font
    // is checked for its face and the character set in the template itself.
    const TemplateFont asked = FontOf(WriteDialogTemplate(DialogTemplate()));
    EXPECT_EQ(asked.points, kDialogFontPoints);
    EXPECT_EQ(asked.weight, FW_NORMAL);
    EXPECT_EQ(asked.italic, 0);
    EXPECT_EQ(asked.charSet, GB2312_CHARSET);
    EXPECT_EQ(asked.face, kDialogFontName);

    WindowFixture f;
    EXPECT_EQ(WindowText(f.Dialog()), "Fendrel");
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(f.Dialog(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, kDialogFontName);

    RECT client{};
    GetClientRect(f.Dialog(), &client);
    RECT whole{0, 0, kDialogWidth, kDialogHeight};
    MapDialogRect(f.Dialog(), &whole);
    EXPECT_EQ(client.right, whole.right);
    EXPECT_EQ(client.bottom, whole.bottom);

    std::vector<int> tabStops;
    for (const ControlTemplate& control : DialogTemplate()) {
        if (control.id < 0) continue;
        SCOPED_TRACE(control.id);
        HWND window = f.Control(control.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ClassOf(window), ExpectedClass(control.kind));
        EXPECT_EQ(IsWindowVisible(window) != FALSE, f.model->GetControl(control.id).visible);
        // The dialog manager converts place and size each on its own, as MapDialogRect does
        // with every field of a rectangle.
        RECT expected{control.x, control.y, control.width, control.height};
        MapDialogRect(f.Dialog(), &expected);
        RECT place = PlaceInDialog(f.Dialog(), window);
        EXPECT_EQ(place.left, expected.left);
        EXPECT_EQ(place.top, expected.top);
        EXPECT_EQ(place.right - place.left, expected.right);
        // A drop-down list's template height includes its open list; closed it is one line.
        if (control.kind != ControlKind::DropDownList) {
            EXPECT_EQ(place.bottom - place.top, expected.bottom);
        }
        if ((StyleOf(control).style & WS_TABSTOP) && IsWindowVisible(window) && IsWindowEnabled(window))
            tabStops.push_back(control.id);
    }
    // The title text replaces the group box's template text; the buttons keep theirs.
    EXPECT_EQ(f.Text(ids::kTitleGroup).rfind("Corvane智能", 0), 0u);
    EXPECT_EQ(f.Text(ids::kCopyId), "★复制ＩＤ");
    EXPECT_EQ(LOWORD(SendMessageW(f.Dialog(), DM_GETDEFID, 0, 0)), ids::kExecute);

    // Tab walks the controls in template order.
    std::vector<int> walked;
    HWND first = GetNextDlgTabItem(f.Dialog(), nullptr, FALSE);
    for (HWND at = first; at && walked.size() <= tabStops.size();) {
        walked.push_back(GetDlgCtrlID(at));
        at = GetNextDlgTabItem(f.Dialog(), at, FALSE);
        if (at == first) break;
    }
    EXPECT_EQ(walked, tabStops);
}

TEST(Win32Window, ShortcutKeysReachTheModel) {
    WindowFixture f;
    // Before the first selection update the may-execute flag is clear.
    f.PressKey(VK_F5);
    EXPECT_EQ(f.LastLine(ids::kActivityLog), "不能执行！【16】");

    f.Choose(ids::kOperationList, 0);
    f.PressKey(VK_F7);
    EXPECT_EQ(SendMessageW(f.Control(ids::kOperationList), LB_GETCURSEL, 0, 0), 34);
    f.PressKey(VK_F8);
    EXPECT_EQ(SendMessageW(f.Control(ids::kOperationList), LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(f.model->SelectedOperation(), 0);

    f.PressKey(VK_F1);
    f.PressKey(VK_F2);
    ASSERT_EQ(f.host.opened.size(), 2u);
    EXPECT_EQ(f.host.opened[0], f.site.helpLink);
    EXPECT_EQ(f.host.opened[1], f.site.rightsRequestLink);
    EXPECT_TRUE(f.window->IsOpen());
}

TEST(Win32Window, ArrowKeysWalkTheOperationListWhoseFocusSurvivesEachUpdate) {
    WindowFixture f;
    HWND list = f.Control(ids::kOperationList);
    f.Choose(ids::kOperationList, 6);
    f.Focus(ids::kOperationList);
    // Each selection update disables and re-enables the list; the next key must still reach it.
    for (int expected : {7, 8}) {
        f.PressKey(VK_DOWN);
        EXPECT_EQ(f.model->SelectedOperation(), expected);
        EXPECT_EQ(GetFocus(), list);
    }
}

TEST(Win32Window, EnterIsExecuteExceptInTheNumberListAndOnAButton) {
    WindowFixture f;
    f.Focus(ids::kNumberList);
    const int lines = f.ListCount(ids::kActivityLog);
    f.PressKey(VK_RETURN);
    EXPECT_EQ(f.ListCount(ids::kActivityLog), lines);
    EXPECT_EQ(f.model->GetControl(ids::kNumberList).text, "\r\n");

    // On a push button Enter presses that button.
    f.Focus(ids::kCopyId);
    f.PressKey(VK_RETURN);
    EXPECT_EQ(f.LastLine(ids::kActivityLog).rfind("已复制到剪贴板-[", 0), 0u);

    f.Focus(ids::kOperationList);
    f.PressKey(VK_RETURN);
    EXPECT_EQ(f.LastLine(ids::kActivityLog), "不能执行！【16】");
}

TEST(Win32Window, EscAndF3CloseTheWindow) {
    const struct {
        const char* name;
        WPARAM key;
        CloseKind kind;
    } cases[] = {{"Esc", VK_ESCAPE, CloseKind::Cancel}, {"F3", VK_F3, CloseKind::Accept}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        f.PressKey(c.key);
        EXPECT_FALSE(f.window->IsOpen());
        EXPECT_FALSE(IsWindow(f.Dialog()));
        EXPECT_EQ(f.host.ClosedAs(), c.kind);
    }
}

TEST(Win32Window, SelectingAnOperationShowsItsFieldsAndTypedTextReachesTheModel) {
    WindowFixture f;
    f.Choose(ids::kOperationList, 14);  // PCB download: type selector and code entry
    EXPECT_TRUE(IsWindowVisible(f.Control(ids::kTypeSelector)));
    EXPECT_EQ(SendMessageW(f.Control(ids::kTypeSelector), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(f.Text(ids::kCodeCaption), "物料代码");
    EXPECT_TRUE(IsWindowEnabled(f.Control(ids::kCode)));
    EXPECT_FALSE(IsWindowEnabled(f.Control(ids::kInputFolder)));
    EXPECT_EQ(WidenLines(f.model->GetControl(ids::kHelp).text), Widen(f.Text(ids::kHelp)));

    SetWindowTextW(f.Control(ids::kCode), L"物料-0815");
    EXPECT_EQ(f.model->GetControl(ids::kCode).text, "物料-0815");

    f.Choose(ids::kTypeSelector, 2);
    EXPECT_EQ(f.model->GetControl(ids::kTypeSelector).selection, 2);
}

TEST(Win32Window, CopyIdPutsTheIdTextOnTheClipboard) {
    WindowFixture f;
    f.Click(ids::kCopyId);
    EXPECT_EQ(f.Text(ids::kIdText).rfind("CPU:BFEBFBFF000A0654←→HD:", 0), 0u);
    EXPECT_EQ(ClipboardText(), f.Text(ids::kIdText));
    EXPECT_EQ(f.LastLine(ids::kActivityLog), "已复制到剪贴板-[" + f.Text(ids::kIdText) + "]");
}

TEST(Win32Window, LinesOfAWorkerArriveAndClosingTheWindowStopsItsRun) {
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[31].runs = ops::RunsOn::Worker;
    catalogue[31].work = [](const ops::OperationInputs&, ops::RunContext& run) {
        run.AppendLog("  @工作线程的一行");
        // Stands for a transfer that only the stop request ends.
        for (int i = 0; i < 3000 && !run.StopRequested(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ops::StoppedHere(run);
    };
    WindowFixture f(std::move(catalogue));
    f.Choose(ids::kOperationList, 31);
    f.PressKey(VK_F5);
    ASSERT_TRUE(f.WaitFor([&] { return f.LastLine(ids::kActivityLog) == "  @工作线程的一行"; }));
    EXPECT_FALSE(IsWindowEnabled(f.Control(ids::kExecute)));

    // The title bar's close box.
    SendMessageW(f.Dialog(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(f.window->IsOpen());
    WaitForRunsToStop(*f.model);
    EXPECT_FALSE(f.model->AnyRunUnderWay());
    EXPECT_EQ(f.model->LastRunOutcome(), ops::Outcome::Stopped);
}

TEST(Win32Window, FolderDialogsOpenAtTheFieldsFolder) {
    WindowFixture f;
    f.Choose(ids::kOperationList, 6);  // file division: input and output folder
    fendrel::test::TempDir dir;
    const std::filesystem::path project = std::filesystem::path(Widen(dir.path())) / L"项目";
    std::filesystem::create_directories(project / L"子文件夹");
    // The fields show a folder that has gone since; the dialogs open at the one above it.
    const std::string removed = Narrow((project / L"已删除").wstring());
    f.model->OnFolderChosen(FolderRole::Input, removed);
    f.model->OnFolderChosen(FolderRole::Output, removed);

    // The folder picker: a name typed there is taken in the folder it opened at.
    FolderDialogAnswer pick{L"子文件夹"};
    AnswerNextFolderDialog(pick);
    f.Click(ids::kPickInput);
    ASSERT_TRUE(pick.answered);
    EXPECT_EQ(pick.title, "选择输入文件夹");
    EXPECT_EQ(f.model->InputFolder(), Narrow((project / L"子文件夹").wstring()));
    EXPECT_EQ(f.Text(ids::kInputFolder), f.model->InputFolder());

    // The shell's folder browser: OK takes the folder it opened at.
    FolderDialogAnswer browse;
    AnswerNextFolderDialog(browse);
    f.Click(ids::kBrowseOutput);
    ASSERT_TRUE(browse.answered);
    // Wine's shell folder browser has closed without any folder selected in some new prefixes
    // (once, in CI-like runs); on Windows and in other Wine runs it opens at the folder.
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    if (wine && f.model->OutputFolder() == removed)
        GTEST_SKIP() << "Wine's folder browser returned no folder in this prefix; its start folder is not checked in this run";
    EXPECT_EQ(f.model->OutputFolder(), Narrow(project.wstring()));
}

TEST(Win32FolderDialogs, StartAtTheNearestFolderThatStillExists) {
    fendrel::test::TempDir dir;
    const std::wstring root = Widen(dir.path());
    std::filesystem::create_directories(std::filesystem::path(root) / L"项目");
    const std::wstring project = root + L"\\项目";
    const struct {
        const char* name;
        std::wstring shown;
        std::wstring expected;
    } cases[] = {
        {"the folder itself", project, project},
        {"with a trailing separator", project + L"\\", project},
        {"forward slashes", root + L"/项目", root + L"/项目"},
        {"a removed folder", project + L"\\已删除\\更深", project},
        {"nothing shown", L"", L""},
        {"a drive that is not there", L"Q:\\nowhere\\at all", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Narrow(NearestExistingFolder(c.shown)), Narrow(c.expected));
    }
}

TEST(Win32Window, WritesAScreenshotOfTheWindow) {
    WindowFixture f;
    f.Choose(ids::kOperationList, 14);
    SetWindowTextW(f.Control(ids::kCode), L"PCB-2024-0815");
    SetForegroundWindow(f.Dialog());
    RedrawWindow(f.Dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    f.Settle();
    const std::filesystem::path folder = std::filesystem::u8path(FENDREL_ARTIFACTS_DIR);
    std::filesystem::create_directories(folder);
    const std::string error = SaveWindowPng(f.Dialog(), (folder / "main-window-win32.png").wstring());
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace fendrel::ui::win32::test
