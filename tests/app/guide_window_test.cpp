// The instructions window and the links to the author.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "app/addresses.h"
#include "app/contact_links.h"
#include "app/guide_window.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/loop_callback.h"
#include "tests/support/message_box_answerer.h"
#include "win/code_page.h"

namespace radar {
namespace {

using test::MainWindowTest;

// The size the guide's picture is expected to decode to. The pixel checks and the scaled-size
// arithmetic below work from it.
constexpr int kPictureWidth = 1796;
constexpr int kPictureHeight = 965;

// Reads the title as wide text into a 256-character buffer, so longer titles are cut, and converts
// it to GBK to compare with narrow literals.
std::string Caption(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return ToGbk(text);
}

// Reads from the window's DC, so it sees what is painted now rather than what will be painted.
COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// Selects the bitmap into a scratch memory DC and puts the old object back before the DC is
// released, so the bitmap is not left selected.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    MemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.Get(), bitmap);
    COLORREF colour = GetPixel(dc.Get(), x, y);
    SelectObject(dc.Get(), old);
    return colour;
}

// Whether the owner was enabled when the guide was destroyed.
LRESULT CALLBACK RecordOwnerAtDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // Runs in the guide's subclass before default handling of WM_DESTROY, storing the owner's
    // enabled state through the bool passed as reference data.
    if (message == WM_DESTROY) *reinterpret_cast<bool*>(data) = IsWindowEnabled(GetWindow(hwnd, GW_OWNER)) != FALSE;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST_F(MainWindowTest, GuideMenuShowsTheGuideModallyUntilItIsClosed) {
    MainWindow& w = OpenWindow();
    // Two rounds show that the guide can be opened again after it is closed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HWND guide = nullptr;
        bool ownerDisabled = false;
        bool ownerEnabledAtDestroy = false;
        RECT rect{};
        std::string caption;
        // Until the guide exists and is visible the callback returns false and is polled again.
        // Then it records what the test checks, hooks the destroy recorder and posts WM_CLOSE,
        // returning true to stop.
        test::LoopCallback watcher(20, [&] {
            guide = FindWindowW(kGuideWindowClass, nullptr);
            if (!guide || !IsWindowVisible(guide)) return false;
            ownerDisabled = !IsWindowEnabled(w.Hwnd());
            GetWindowRect(guide, &rect);
            caption = Caption(guide);
            SetWindowSubclass(guide, RecordOwnerAtDestroy, 1, reinterpret_cast<DWORD_PTR>(&ownerEnabledAtDestroy));
            PostMessageW(guide, WM_CLOSE, 0, 0);
            return true;
        });
        // SendMessageW returns only once the modal guide is closed, so every check after it sees
        // the finished round.
        SendMessageW(w.Hwnd(), WM_COMMAND, kMenuGuide, 0); // returns when the guide is closed
        ASSERT_NE(nullptr, guide);
        EXPECT_FALSE(IsWindow(guide));
        EXPECT_EQ("青禾-包裹雷达使用说明", caption);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(ownerEnabledAtDestroy) << "so the activation passes back to the main window";
        EXPECT_TRUE(IsWindowEnabled(w.Hwnd()));
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), rect.right - rect.left);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), rect.bottom - rect.top);
    }
}

TEST_F(MainWindowTest, GuideShowsItsPictureFromTheTopLeftAndScalesItDownToFit) {
    MainWindow& w = OpenWindow();
    GuideWindow guide;
    ASSERT_TRUE(guide.Create(w.Hwnd()));
    ASSERT_NE(nullptr, guide.Picture()) << "the picture is among the resources and decodes";
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(guide.Picture(), sizeof(info), &info));
    EXPECT_EQ(kPictureWidth, info.bmWidth);
    EXPECT_EQ(kPictureHeight, info.bmHeight);

    HWND box = guide.图片框1();
    RECT boxRect;
    GetWindowRect(box, &boxRect);
    // Maps the box's screen rectangle into the guide's client coordinates so the expected edges
    // are client positions.
    MapWindowPoints(nullptr, guide.Hwnd(), reinterpret_cast<POINT*>(&boxRect), 2);
    EXPECT_EQ(0, boxRect.left);
    EXPECT_EQ(0, boxRect.top);
    EXPECT_EQ(1784, boxRect.right);
    EXPECT_EQ(1032, boxRect.bottom);
    RECT outer;
    GetWindowRect(guide.Hwnd(), &outer);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), outer.right - outer.left) << "the screen's size from creation on";
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), outer.bottom - outer.top);

    ShowWindow(guide.Hwnd(), SW_SHOWNORMAL);
    UpdateWindow(guide.Hwnd());
    // The screen here is larger than the picture: drawn at its own size, clipped by the box.
    const POINT points[] = {{3, 3}, {900, 480}, {1500, 200}, {300, 900}, {1783, kPictureHeight - 1}};
    // Painting can lag the show, so the test waits until one pixel matches before comparing the
    // rest.
    ASSERT_TRUE(WaitUntil([&] { return PixelOf(box, 3, 3) == PixelOf(guide.Picture(), 3, 3); }, 5000));
    for (POINT p : points)
        EXPECT_EQ(PixelOf(guide.Picture(), p.x, p.y), PixelOf(box, p.x, p.y)) << p.x << "," << p.y;
    // Below the picture's last row the box shows the button face colour, so an unscaled picture is
    // not stretched to fill the box.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), PixelOf(box, 5, kPictureHeight + 1)) << "the box below the picture";

    // A window smaller than the picture shows all of it, scaled down.
    SetWindowPos(guide.Hwnd(), nullptr, 0, 0, 1400, 400, SWP_NOMOVE | SWP_NOZORDER);
    // Forces the box to repaint at the new size before pixels are read.
    InvalidateRect(box, nullptr, TRUE);
    UpdateWindow(guide.Hwnd());
    RECT client;
    GetClientRect(guide.Hwnd(), &client);
    // The smaller ratio keeps the aspect. A 1384 by 361 client would give min(0.771, 0.374) and a
    // 671 by 361 picture.
    const double scale = std::min(static_cast<double>(client.right) / kPictureWidth,
                                  static_cast<double>(client.bottom) / kPictureHeight);
    const int width = static_cast<int>(kPictureWidth * scale);
    const int height = static_cast<int>(kPictureHeight * scale);
    // A pixel two past the scaled width must be background and one three before it must not,
    // bracketing the right edge.
    ASSERT_TRUE(WaitUntil([&] { return PixelOf(box, width + 2, 5) == GetSysColor(COLOR_BTNFACE); }, 5000));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), PixelOf(box, width - 3, 5)) << "the picture reaches its scaled width";
    // The row below the picture is checked only when it lies inside the client area, since the
    // scaled height may fill it.
    if (height + 2 < client.bottom) {
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), PixelOf(box, 5, height + 2));
    }
}

// Points a URL scheme's open command at the link recorder for the life of this object.
class SchemeHandler {
public:
    // Notes whether the scheme key and its open command existed under HKEY_LOCAL_MACHINE before
    // writing, so the destructor can put them back. Writing there needs rights to that hive.
    SchemeHandler(const std::wstring& scheme, const std::wstring& command) : key_(L"Software\\Classes\\" + scheme) {
        HKEY probe = nullptr;
        // The key is opened only to test that it exists, and the handle is closed at once.
        existed_ = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_READ, &probe) == ERROR_SUCCESS;
        if (probe) RegCloseKey(probe);
        const std::wstring commandKey = key_ + L"\\shell\\open\\command";
        wchar_t old[1024] = {};
        DWORD size = sizeof(old);
        // The size is in bytes, as RegGetValueW expects, and the buffer holds 1024 characters.
        hadCommand_ = RegGetValueW(HKEY_LOCAL_MACHINE, commandKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, old,
                                   &size) == ERROR_SUCCESS;
        oldCommand_ = old;
        // A new key gets an empty "URL Protocol" value, which the shell needs before it treats the
        // key as a URL scheme.
        if (!existed_) RegSetKeyValueW(HKEY_LOCAL_MACHINE, key_.c_str(), L"URL Protocol", REG_SZ, L"", sizeof(wchar_t));
        Set(commandKey, command);
    }
    ~SchemeHandler() {
        if (!existed_) {
            // RegDeleteTreeW removes the subkeys and values, and RegDeleteKeyW then removes the
            // key itself.
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str());
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, key_.c_str());
        } else if (hadCommand_) {
            Set(key_ + L"\\shell\\open\\command", oldCommand_);
        }
    }

private:
    static void Set(const std::wstring& key, const std::wstring& value) {
        // The byte count includes the terminating null.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring key_;
    bool existed_ = false;
    bool hadCommand_ = false;
    std::wstring oldCommand_;
};

// Returns the folder of the running test executable, where the recorder program is looked for.
std::wstring TestFolder() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    // Cuts at the last backslash, dropping the file name.
    path.resize(path.find_last_of(L'\\'));
    return path;
}

// The scheme is everything before the first colon. A link with no colon gives the whole string.
std::wstring SchemeOf(const std::string& link) {
    return ToWide(link.substr(0, link.find(':')));
}

// Reads one link per non-empty line. A missing log yields an empty set, so the waits keep polling,
// and a multiset counts a link opened twice.
std::multiset<std::string> RecordedLinks(const std::wstring& log) {
    std::ifstream in(ToGbk(log), std::ios::binary);
    std::multiset<std::string> links;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) links.insert(line);
    return links;
}

// The links go to the programs registered for their schemes (here the recorder, under the real
// shell), without the program waiting for them.
TEST_F(MainWindowTest, FeedbackOpensTheBlogAndTheChatAndTheNoticeOpensTheChat) {
    MainWindow& w = OpenWindow();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring log = std::wstring(temp) + L"radar-links.txt";
    DeleteFileW(log.c_str());
    // Set before any link opens, so programs started afterwards inherit the log's path.
    SetEnvironmentVariableW(L"RADAR_LINK_LOG", log.c_str());
    // Quoting the path and %1 keeps spaces in either from splitting the command line.
    const std::wstring command = L"\"" + TestFolder() + L"\\link_recorder.exe\" \"%1\"";
    SchemeHandler blog(SchemeOf(BlogLink()), command);
    SchemeHandler chat(SchemeOf(ChatLink()), command);
    test::MessageBoxAnswerer answerer(IDOK);

    SendMessageW(w.Hwnd(), WM_COMMAND, kMenuFeedback, 0);
    // Links open without the program waiting, so the test polls the log for up to 20 seconds.
    ASSERT_TRUE(WaitUntil([&] { return RecordedLinks(log).size() >= 2; }, 20000));
    EXPECT_EQ((std::multiset<std::string>{BlogLink(), ChatLink()}), RecordedLinks(log));

    // A press on the notice label: the chat alone.
    HWND notice = w.Control(MainId::透明标签6);
    // A down and an up at the same point, sent directly, act as a click on the label.
    SendMessageW(notice, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(notice, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(WaitUntil([&] { return RecordedLinks(log).size() >= 3; }, 20000));
    EXPECT_EQ((std::multiset<std::string>{BlogLink(), ChatLink(), ChatLink()}), RecordedLinks(log));

    // A scheme nobody handles opens nothing and says nothing; the chat link after it still opens.
    OpenLink("radar-no-such-scheme://x");
    // The next link must still open after the unhandled scheme.
    OpenContactLink();
    ASSERT_TRUE(WaitUntil([&] { return RecordedLinks(log).size() >= 4; }, 20000));
    EXPECT_EQ(0u, RecordedLinks(log).count("radar-no-such-scheme://x"));
    EXPECT_TRUE(answerer.Seen().empty());
    // Clears the variable and the log so later tests inherit neither.
    SetEnvironmentVariableW(L"RADAR_LINK_LOG", nullptr);
    DeleteFileW(log.c_str());
}

} // namespace
} // namespace radar
