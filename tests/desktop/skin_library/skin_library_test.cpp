// Our skin library under Wine, loaded with LoadLibrary: its image, its two exports, and what the
// skin does to real windows of this thread (pixels read back from the screen).
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/skin_library/lzma_decoder.h"
#include "desktop/skin_library/skin_format.h"
#include "tests/support/scoped_dpi.h"
#include "win/message_pump.h"

namespace radar {
namespace {

using skin::SkinBody;
using skin::SkinColour;

using AttachRes = int(WINAPI*)(const unsigned char*, int, int, int, int, int, int, int, int, int);
using SetWindowAlpha = int(WINAPI*)(HWND, int, int, int, int, int, int, int, int, int);

// Returns the whole file as bytes, or an empty vector when the path cannot be opened.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name starts with a slash because it is appended to the directory as a string: 20 gives
// "/skin20.she".
std::string SkinPath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/skin%02d.she", number);
    return std::string(RADAR_SKINS_DIR) + name;
}

// Holds a skin two ways. `file` is what goes to the library's attach export; `body` is the test's
// own parse of the unpacked bytes, and the expected colours and metrics come from it.
struct Skin {
    std::vector<uint8_t> file;
    std::vector<uint8_t> bodyBytes;
    SkinBody body{};
    COLORREF Colour(SkinColour which) const { return body.colours[which]; }
};

// Unpacks and parses with the same code the format tests use. It uses EXPECT, not ASSERT, because
// gtest's ASSERT macros work only in functions that return void; a failure is recorded and the
// skin is returned as far as it got.
Skin LoadSkin(int number) {
    Skin skin;
    skin.file = ReadFile(SkinPath(number));
    skin::SkinHead head{};
    EXPECT_TRUE(skin::ReadSkinHead(skin.file.data(), skin.file.size(), head)) << number;
    skin.bodyBytes.resize(head.unpackedSize);
    auto probabilities = std::make_unique<skin::LzmaProbabilities>();
    EXPECT_EQ(skin::LzmaDecode(head.properties, head.stream, head.streamSize, skin.bodyBytes.data(),
                               skin.bodyBytes.size(), *probabilities),
              skin::LzmaResult::Ok);
    EXPECT_TRUE(skin::ParseSkinBody(skin.bodyBytes.data(), skin.bodyBytes.size(), skin.body));
    return skin;
}

// Loads the library by its path once and looks up the two exports by name. If the load fails, both
// pointers stay null and Ok() reports it.
class Library {
public:
    Library() {
        module_ = LoadLibraryA(RADAR_SKIN_LIBRARY);
        if (!module_) return;
        // The result goes through void* before the cast to the export's function type, because
        // GetProcAddress returns a generic function pointer of another type.
        attach_ = reinterpret_cast<AttachRes>(reinterpret_cast<void*>(GetProcAddress(module_, "SkinH_AttachRes")));
        alpha_ =
            reinterpret_cast<SetWindowAlpha>(reinterpret_cast<void*>(GetProcAddress(module_, "SkinH_SetWindowAlpha")));
    }
    // The module and both exports must be present. Callers check this before Attach or Alpha,
    // which call through the pointers directly.
    bool Ok() const { return module_ && attach_ && alpha_; }
    int Attach(const std::vector<uint8_t>& file) const {
        // The file's bytes and its size come first, then eight zeros for the remaining arguments.
        return attach_(file.data(), static_cast<int>(file.size()), 0, 0, 0, 0, 0, 0, 0, 0);
    }
    // The window and the alpha value come first, then eight zeros.
    int Alpha(HWND hwnd, int alpha) const { return alpha_(hwnd, alpha, 0, 0, 0, 0, 0, 0, 0, 0); }

private:
    HMODULE module_ = nullptr;
    AttachRes attach_ = nullptr;
    SetWindowAlpha alpha_ = nullptr;
};

// A function-local static: the library is loaded at first use, and the same module, with whatever
// skin it last accepted, serves every later test in the process.
const Library& TheLibrary() {
    static Library library;
    return library;
}

// A COLORREF holds red in bits 0-7, green in 8-15 and blue in 16-23, so a shift of 0, 8 or 16
// picks one channel.
int Channel(COLORREF c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

// True when red, green and blue each differ by at most `tolerance`; with 0 the three channels must
// be equal.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

// A per-channel linear blend rounded to nearest: t of 0 gives a, t of 1 gives b, and 0 and 255 at
// t 0.5 give 127.5 + 0.5, so 128.
COLORREF Mix(COLORREF a, COLORREF b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

// Reads from the whole screen's device context, so what is checked is what is actually shown,
// frames and captions included.
COLORREF ScreenPixel(POINT at) {
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Waits, with messages processed, until the screen shows the colour at that point.
COLORREF WaitForPixel(POINT at, COLORREF expected, int tolerance) {
    COLORREF seen = CLR_INVALID;
    // Polls until the colour is near enough or WaitUntil gives up at its limit of 10000. The last
    // colour read is returned either way, so a failing EXPECT prints what was on the screen.
    WaitUntil(
        [&] {
            seen = ScreenPixel(at);
            return Near(seen, expected, tolerance);
        },
        10000);
    return seen;
}

std::string Hex(COLORREF c) {
    char text[16];
    // Written as #RRGGBB. The tests compare these strings, so a mismatch prints both colours in a
    // readable form.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// The colour that the test window gives its third label itself through WM_CTLCOLORSTATIC; the
// skinned window must keep it.
constexpr COLORREF kOwnLabelColour = RGB(0xDE, 0xEE, 0xFF);

// The test window: records the system commands and colours one label itself.
struct TestWindowState {
    // Each WM_SYSCOMMAND's command with its low four bits cleared, in the order the commands
    // arrived.
    std::vector<WPARAM> commands;
    // The label whose WM_CTLCOLORSTATIC the window answers itself.
    HWND ownLabel = nullptr;
    // The brush in kOwnLabelColour returned for that label; TearDown deletes it.
    HBRUSH ownBrush = nullptr;
};

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state pointer lives in GWLP_USERDATA. Messages that come before WM_NCCREATE find it null
    // and go straight to the default procedure.
    auto* state = reinterpret_cast<TestWindowState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        // lpCreateParams is the &state_ that MakeWindow passes to CreateWindowExW.
        state = static_cast<TestWindowState*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    }
    if (state && message == WM_SYSCOMMAND) {
        // The system uses the low four bits of a system command's wParam, so they are masked off
        // before the command is recorded and compared.
        state->commands.push_back(wParam & 0xFFF0);
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0; // the program hides instead: nothing here
    }
    // Only the own label is coloured here; every other static falls through to DefWindowProcW.
    if (state && message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == state->ownLabel) {
        SetBkColor(reinterpret_cast<HDC>(wParam), kOwnLabelColour);
        return reinterpret_cast<LRESULT>(state->ownBrush);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

const wchar_t kTestClass[] = L"RadarSkinTestWindow";

void RegisterTestClass() {
    // The class is registered once per process, on the first call.
    static bool done = false;
    if (done) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus 1 is how a window class asks for that system colour's brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kTestClass;
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    RegisterClassW(&wc);
    done = true;
}

class SkinLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs.
        ASSERT_TRUE(TheLibrary().Ok()) << "the library " << RADAR_SKIN_LIBRARY << " did not load";
        RegisterTestClass();
        // The list view's window class exists only once the common controls have been initialised
        // with this call.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
    }
    void TearDown() override {
        // windows_ holds every window a test made; IsWindow skips the ones already destroyed.
        for (HWND hwnd : windows_)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        if (state_.ownBrush) DeleteObject(state_.ownBrush);
        // Lets the destroy messages run before the next test builds its windows.
        ProcessPendingMessages();
    }

    // A captioned window with a push button, two labels, an edit box and a report list.
    HWND MakeWindow(DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) {
        state_.ownBrush = CreateSolidBrush(kOwnLabelColour);
        // &state_ travels as the creation parameter and is picked up in WM_NCCREATE.
        HWND hwnd = CreateWindowExW(0, kTestClass, L"皮肤测试", style, 100, 100, 480, 360, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), &state_);
        windows_.push_back(hwnd);
        auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD childStyle, DWORD ex, int x, int y, int w,
                         int h, int id) {
            return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                   nullptr);
        };
        // The tests rely on this layout in client coordinates: button (20,20)-(140,52), plain
        // label (160,20)-(280,44), own label (300,20)-(420,44), edit (20,70)-(220,130), list
        // (20,150)-(440,290). The point (460,10) lies to the right of all of them, on the bare
        // face.
        button_ = child(L"Button", L"查一下", BS_PUSHBUTTON | WS_TABSTOP, 0, 20, 20, 120, 32, 1);
        plainLabel_ = child(L"Static", L"", 0, 0, 160, 20, 120, 24, 2);
        state_.ownLabel = child(L"Static", L"", 0, 0, 300, 20, 120, 24, 3);
        edit_ = child(L"Edit", L"123", WS_TABSTOP, WS_EX_CLIENTEDGE, 20, 70, 200, 60, 4);
        list_ = child(WC_LISTVIEWW, L"", LVS_REPORT, WS_EX_CLIENTEDGE, 20, 150, 420, 140, 5);
        // The column gives the list a visible header, which the header-gradient check reads.
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 200;
        column.pszText = const_cast<wchar_t*>(L"单号");
        SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        UpdateWindow(hwnd);
        // Waits until the window manager has made the window the foreground one, then handles the
        // paint messages that showing it queued, so pixel reads start from a drawn window.
        WaitUntil([&] { return GetForegroundWindow() == hwnd; }, 5000);
        ProcessPendingMessages();
        return hwnd;
    }

    static POINT ScreenPoint(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    // A point in the window's caption bar, `fromBottom` pixels above the client area, left of
    // the caption text's usual place and right of the icon.
    static POINT CaptionPoint(HWND hwnd, int x, int fromBottom) {
        RECT window;
        GetWindowRect(hwnd, &window);
        POINT client = ScreenPoint(hwnd, 0, 0);
        return {window.left + x, client.y - fromBottom};
    }

    TestWindowState state_;
    std::vector<HWND> windows_;
    HWND button_ = nullptr, plainLabel_ = nullptr, edit_ = nullptr, list_ = nullptr;
};

// The image as the program's in-memory loader needs it.
TEST_F(SkinLibraryTest, ImageHasPreferredBaseNoThreadStorageAndEndedRelocations) {
    // Reads the library's own file as the in-memory loader reads an image: a 32-bit library at its
    // preferred base, no thread-local storage or load configuration, relocation blocks that end in
    // a page-0 block, and imports from three system libraries only.
    std::vector<uint8_t> image = ReadFile(RADAR_SKIN_LIBRARY);
    ASSERT_GT(image.size(), 0x400u);
    // Little-endian readers of the file's bytes. The offsets follow the PE layout: machine at
    // pe+4, section count at pe+6, optional header size at pe+20, characteristics at pe+22, image
    // base at optional+28, and 8-byte data directory entries from optional+96. Of those entries, 1
    // is imports, 5 base relocations, 9 thread-local storage and 10 load configuration.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(image[at] | image[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const uint32_t pe = u32(0x3C);
    ASSERT_EQ(u32(pe), 0x00004550u);
    EXPECT_EQ(u16(pe + 4), 0x14Cu);             // i386
    EXPECT_EQ(u16(pe + 20), 224u);              // optional header size
    EXPECT_EQ(u16(pe + 22) & 0x2002u, 0x2002u); // executable image, library
    const uint32_t optional = pe + 24;
    EXPECT_EQ(u32(optional + 28), 0x10000000u); // preferred base
    EXPECT_EQ(u32(optional + 96 + 9 * 8), 0u);  // no thread-local storage directory
    EXPECT_EQ(u32(optional + 96 + 9 * 8 + 4), 0u);
    EXPECT_EQ(u32(optional + 96 + 10 * 8), 0u); // no load configuration (no TLS callbacks either)
    const uint32_t relocations = u32(optional + 96 + 5 * 8);
    ASSERT_NE(relocations, 0u);
    ASSERT_GT(u32(optional + 96 + 5 * 8 + 4), 0u);

    // Walk the relocation blocks as the loader does, in file offsets, until a page of 0.
    const unsigned sections = u16(pe + 6);
    // Turns a relative address into a file offset through the section table at optional+224, whose
    // 40-byte records hold the address at +12, the raw size at +16 and the raw offset at +20. It
    // returns 0 when no section's raw data holds the address.
    auto fileOffset = [&](uint32_t rva) -> size_t {
        for (unsigned i = 0; i < sections; ++i) {
            const size_t record = optional + 224 + 40 * i;
            const uint32_t address = u32(record + 12), rawSize = u32(record + 16), raw = u32(record + 20);
            if (rva >= address && rva < address + rawSize) return raw + (rva - address);
        }
        return 0;
    };
    size_t at = fileOffset(relocations);
    ASSERT_NE(at, 0u);
    int blocks = 0;
    // Like the loader, the walk ignores the directory's size and stops only at a block whose page
    // is 0. A size below 8 would not get past the block's own header, and a size of 0 would loop
    // forever.
    for (;;) {
        ASSERT_LE(at + 8, image.size()) << "the relocation walk ran off the image";
        const uint32_t page = u32(at), size = u32(at + 4);
        if (page == 0) break;
        ASSERT_GE(size, 8u);
        at += size;
        ++blocks;
    }
    EXPECT_GT(blocks, 0);

    // Imports only from system libraries.
    size_t imports = fileOffset(u32(optional + 96 + 8));
    ASSERT_NE(imports, 0u);
    // Descriptors are 20 bytes, with the name at +12 and the address table at +16. The list ends
    // at a descriptor whose address-table field is 0, the field the loader itself walks by.
    for (; u32(imports + 16) != 0; imports += 20) {
        std::string name(reinterpret_cast<const char*>(&image[fileOffset(u32(imports + 12))]));
        // Uppercased so that the comparison ignores case.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(name == "KERNEL32.DLL" || name == "USER32.DLL" || name == "GDI32.DLL") << name;
    }
}

TEST_F(SkinLibraryTest, EveryOneOfTheSkinsIsAccepted) {
    // Attach must return 1 for every one of the 33 skins.
    for (int number = 1; number <= 33; ++number) {
        std::vector<uint8_t> file = ReadFile(SkinPath(number));
        EXPECT_EQ(TheLibrary().Attach(file), 1) << number;
    }
}

TEST_F(SkinLibraryTest, WhatIsNotASkinIsRefusedAndTheSkinInUseStays) {
    // Skin 20 is attached first, so the refusals below have a skin in use that they must leave in
    // place.
    const Skin skin20 = LoadSkin(20);
    ASSERT_EQ(TheLibrary().Attach(skin20.file), 1);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t keep; // bytes kept (0: all)
    };
    const Case cases[] = {
        {"magic", 1, 'X', 0},
        {"format byte", 5, 4, 0},
        {"properties", 10, 0x5E, 0},
        {"dictionary", 13, 0x40, 0},
        {"unpacked size larger", 7, 0x7F, 0},
        {"unpacked size smaller", 6, 0x00, 0},
        {"stream cut short", 0, 0, 200},
        {"head only", 0, 0, 15},
        {"stream damaged", 15, 0x01, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = skin20.file;
        // A case either cuts the file to `keep` bytes or writes one byte. Offset 6 instead lowers
        // the low byte of the stated unpacked size by one.
        if (c.keep)
            file.resize(c.keep);
        else
            file[c.offset] = c.offset == 6 ? static_cast<uint8_t>(file[c.offset] - 1) : c.value;
        EXPECT_EQ(TheLibrary().Attach(file), 0) << c.what;
    }
    // An empty vector: size 0 and no bytes.
    EXPECT_EQ(TheLibrary().Attach({}), 0);
    // Still skin 20: a new window wears its face colour.
    HWND hwnd = MakeWindow();
    // With tolerance 0 the face pixel must equal skin 20's exactly, which shows that none of the
    // refused files replaced it.
    const COLORREF seen = WaitForPixel(ScreenPoint(hwnd, 460, 10), skin20.Colour(skin::Face), 0);
    EXPECT_EQ(Hex(seen), Hex(skin20.Colour(skin::Face)));
}

TEST_F(SkinLibraryTest, WindowWearsCaptionFaceAndControlColours) {
    const Skin skin = LoadSkin(13); // no gloss, no caption texture: exact gradients
    ASSERT_EQ(skin.body.metrics[skin::Gloss], 0);
    ASSERT_EQ(TheLibrary().Attach(skin.file), 1);
    HWND hwnd = MakeWindow();
    // The edit box holds the focus while the colours are read.
    SetFocus(edit_);

    // Caption: the gradient at its last row, the border's colour at the window's left edge.
    const COLORREF captionBottom = skin.Colour(skin::CaptionActiveBottom);
    // Tolerance 12 on the caption's last row; the expected text is still the exact bottom colour.
    EXPECT_EQ(Hex(WaitForPixel(CaptionPoint(hwnd, 200, 1), captionBottom, 12)), Hex(captionBottom));
    RECT window;
    GetWindowRect(hwnd, &window);
    // The window's outermost left column, halfway down: a frame pixel, below the caption.
    const POINT leftEdge = {window.left, (window.top + window.bottom) / 2};
    EXPECT_EQ(Hex(WaitForPixel(leftEdge, skin.Colour(skin::FrameBorder), 0)), Hex(skin.Colour(skin::FrameBorder)));
    // Face, the plain label on it, and the label with its own colour.
    EXPECT_EQ(Hex(WaitForPixel(ScreenPoint(hwnd, 460, 10), skin.Colour(skin::Face), 0)), Hex(skin.Colour(skin::Face)));
    EXPECT_EQ(Hex(WaitForPixel(ScreenPoint(hwnd, 170, 30), skin.Colour(skin::Face), 0)), Hex(skin.Colour(skin::Face)));
    EXPECT_EQ(Hex(WaitForPixel(ScreenPoint(hwnd, 310, 30), kOwnLabelColour, 0)), Hex(kOwnLabelColour));
    // Edit box: its background and its border.
    EXPECT_EQ(Hex(WaitForPixel(ScreenPoint(hwnd, 200, 120), skin.Colour(skin::EditBack), 0)),
              Hex(skin.Colour(skin::EditBack)));
    EXPECT_EQ(Hex(WaitForPixel(ScreenPoint(hwnd, 20, 100), skin.Colour(skin::EditBorder), 0)),
              Hex(skin.Colour(skin::EditBorder)));
    // List view: its colours, and the header's gradient near its bottom.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list_, LVM_GETBKCOLOR, 0, 0)), skin.Colour(skin::ListBack));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list_, LVM_GETTEXTCOLOR, 0, 0)), skin.Colour(skin::ListText));
    EXPECT_EQ(Hex(WaitForPixel(ScreenPoint(hwnd, 300, 250), skin.Colour(skin::ListBack), 0)),
              Hex(skin.Colour(skin::ListBack)));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(header);
    RECT headerRect;
    GetClientRect(header, &headerRect);
    // Column 300 of the header, 3 rows above its bottom. The top colour is at row 0 and the bottom
    // colour at row bottom - 1, so this row sits at t = (bottom - 3) / (bottom - 1): a header 24
    // rows tall gives 21 / 23, about 0.91.
    POINT headerPoint = {300, headerRect.bottom - 3};
    ClientToScreen(header, &headerPoint);
    const COLORREF headerColour = Mix(skin.Colour(skin::HeaderTop), skin.Colour(skin::HeaderBottom),
                                      static_cast<double>(headerRect.bottom - 3) / (headerRect.bottom - 1));
    EXPECT_EQ(Hex(WaitForPixel(headerPoint, headerColour, 3)), Hex(headerColour));
}

TEST_F(SkinLibraryTest, PushButtonShowsNormalHotPressedAndDisabledLooks) {
    const Skin skin = LoadSkin(13);
    ASSERT_EQ(TheLibrary().Attach(skin.file), 1);
    MakeWindow();
    SetFocus(edit_); // no focus ring over the button
    // The cursor is parked near the screen's corner, off the button, so the first look is the
    // normal one.
    SetCursorPos(5, 5);
    ProcessPendingMessages();
    RECT r;
    GetClientRect(button_, &r);
    // A point in the lower half, clear of the rounded corners, the border and the text.
    const int y = r.bottom - 5;
    POINT at = {6, y};
    ClientToScreen(button_, &at);
    // The expected colour of row y in a top-to-bottom gradient over the button's height. With a
    // 32-row client area, y is 27 and t is 27 / 31, about 0.87.
    auto gradient = [&](SkinColour top, SkinColour bottom) {
        return Mix(skin.Colour(top), skin.Colour(bottom), static_cast<double>(y) / (r.bottom - 1));
    };
    struct Look {
        const char* name;
        std::function<void()> act;
        COLORREF expected;
    };
    // The looks run in this order and each builds on the one before. Hot needs the cursor over the
    // button; "hot again" releases the pressed state with the cursor still there; "left" moves the
    // cursor away before the button is disabled.
    const Look looks[] = {
        {"normal", [] {}, gradient(skin::ButtonTop, skin::ButtonBottom)},
        {"hot",
         [&] {
             POINT centre = {r.right / 2, r.bottom / 2};
             ClientToScreen(button_, &centre);
             SetCursorPos(centre.x, centre.y);
         },
         gradient(skin::ButtonHotTop, skin::ButtonHotBottom)},
        {"pressed", [&] { SendMessageW(button_, BM_SETSTATE, TRUE, 0); },
         gradient(skin::ButtonPressedTop, skin::ButtonPressedBottom)},
        {"hot again", [&] { SendMessageW(button_, BM_SETSTATE, FALSE, 0); },
         gradient(skin::ButtonHotTop, skin::ButtonHotBottom)},
        {"left", [] { SetCursorPos(5, 5); }, gradient(skin::ButtonTop, skin::ButtonBottom)},
        {"disabled", [&] { EnableWindow(button_, FALSE); },
         gradient(skin::ButtonDisabledTop, skin::ButtonDisabledBottom)},
    };
    for (const Look& look : looks) {
        look.act();
        // Each look's gradient row is read with a tolerance of 2.
        EXPECT_EQ(Hex(WaitForPixel(at, look.expected, 2)), Hex(look.expected)) << look.name;
    }
}

TEST_F(SkinLibraryTest, CaptionButtonsSendTheWindowItsOwnSystemCommands) {
    const Skin skin = LoadSkin(20);
    ASSERT_EQ(TheLibrary().Attach(skin.file), 1);
    HWND hwnd = MakeWindow();
    // Where the caption answers "close" and "minimise": right to left along the caption. Kept
    // relative to the window, which the window manager may still move.
    RECT window;
    GetWindowRect(hwnd, &window);
    const POINT mid = CaptionPoint(hwnd, 0, 0);
    // One row below halfway between the window's top and the client area's top: a row that runs
    // through the caption buttons.
    const int captionY = (window.top + mid.y) / 2 + 1;
    POINT closeOffset{}, minimiseOffset{};
    // Scans that row from right to left with WM_NCHITTEST. The first hit of each kind is the
    // button's rightmost column, and the point 4 pixels to its left is kept as a point inside the
    // button. The scan stops 40 pixels from the left edge.
    for (int x = window.right - 2; x > window.left + 40; --x) {
        LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, captionY));
        if (hit == HTCLOSE && !closeOffset.x) closeOffset = {x - 4 - window.left, captionY - window.top};
        if (hit == HTMINBUTTON && !minimiseOffset.x) minimiseOffset = {x - 4 - window.left, captionY - window.top};
    }
    ASSERT_TRUE(closeOffset.x) << "no close button on the caption";
    ASSERT_TRUE(minimiseOffset.x) << "no minimise button on the caption";
    // Farther left, at 200, the same row must be plain caption.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + 200, captionY)), HTCAPTION);
    // Offsets become screen points at each use, from where the window is at that moment.
    auto onScreen = [&](POINT offset) {
        RECT now;
        GetWindowRect(hwnd, &now);
        return POINT{now.left + offset.x, now.top + offset.y};
    };
    const POINT awayOffset = {200, captionY - window.top};

    // A real click through SendInput at the given screen point, after the cursor move has been
    // handled.
    auto click = [&](POINT at) {
        SetCursorPos(at.x, at.y);
        ProcessPendingMessages();
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
    };
    // Hot look of the close button before the click.
    COLORREF seen = CLR_INVALID;
    // Each poll puts the cursor back over the close button, in case the window has moved, and
    // reads the hot colour with a tolerance of 90.
    WaitUntil(
        [&] {
            const POINT close = onScreen(closeOffset);
            SetCursorPos(close.x, close.y);
            seen = ScreenPixel(close);
            return Near(seen, skin.Colour(skin::CloseButtonHot), 90);
        },
        10000);
    EXPECT_EQ(Hex(seen), Hex(skin.Colour(skin::CloseButtonHot)));
    click(onScreen(closeOffset));
    // The test window swallows the close command, so the click shows up only as this recorded
    // command.
    EXPECT_TRUE(WaitUntil([&] { return !state_.commands.empty(); }, 10000));
    ASSERT_EQ(state_.commands.size(), 1u);
    EXPECT_EQ(state_.commands[0], static_cast<WPARAM>(SC_CLOSE));
    EXPECT_TRUE(IsWindowVisible(hwnd)); // the window's own procedure decided: it stays

    // A press that leaves the button before the release sends nothing; one released on the
    // button again does. The mouse's messages as the system sends them while the caption holds
    // the capture.
    auto clientPoint = [&](POINT screen) {
        // WM_MOUSEMOVE and WM_LBUTTONUP carry client coordinates, unlike WM_NCLBUTTONDOWN, which
        // carries screen coordinates.
        ScreenToClient(hwnd, &screen);
        return MAKELPARAM(screen.x, screen.y);
    };
    const POINT close = onScreen(closeOffset), away = onScreen(awayOffset);
    // Pressing close must take the capture. Releasing away from the button must give the capture
    // back and send no command, so the count stays at 1.
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(close.x, close.y));
    EXPECT_EQ(GetCapture(), hwnd);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, clientPoint(away));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, clientPoint(away));
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_EQ(state_.commands.size(), 1u);
    // This time the cursor leaves and comes back before the release, and the release on the button
    // sends a second SC_CLOSE.
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(close.x, close.y));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, clientPoint(away));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, clientPoint(close));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, clientPoint(close));
    ASSERT_EQ(state_.commands.size(), 2u);
    EXPECT_EQ(state_.commands[1], static_cast<WPARAM>(SC_CLOSE));

    click(onScreen(minimiseOffset));
    // Minimising goes on to DefWindowProcW, so the window really does become iconic.
    EXPECT_TRUE(WaitUntil([&] { return state_.commands.size() >= 3 && IsIconic(hwnd); }, 10000));
    ASSERT_EQ(state_.commands.size(), 3u);
    EXPECT_EQ(state_.commands[2], static_cast<WPARAM>(SC_MINIMIZE));
}

TEST_F(SkinLibraryTest, AlphaMakesTheWindowLayeredAndAboveTwoFiftyFiveOpaque) {
    ASSERT_EQ(TheLibrary().Attach(LoadSkin(20).file), 1);
    HWND hwnd = MakeWindow();
    // 200 makes the window layered, with alpha 200 set through LWA_ALPHA.
    EXPECT_EQ(TheLibrary().Alpha(hwnd, 200), 1);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 200);
    EXPECT_TRUE(flags & LWA_ALPHA);

    // Values above 255 drop the layered style altogether, so 480 and 256 both leave a plain opaque
    // window.
    EXPECT_EQ(TheLibrary().Alpha(hwnd, 480), 1);
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) << "480 must leave the window fully opaque";
    EXPECT_EQ(TheLibrary().Alpha(hwnd, 256), 1);
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);

    // 255 itself makes the window layered again, at full opacity.
    EXPECT_EQ(TheLibrary().Alpha(hwnd, 255), 1);
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 255);
    // A negative value, a child window and a null window are each refused with 0, and the child
    // gets no layered style.
    EXPECT_EQ(TheLibrary().Alpha(hwnd, -1), 0);
    EXPECT_EQ(TheLibrary().Alpha(button_, 100), 0); // a child window
    EXPECT_FALSE(GetWindowLongPtrW(button_, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(TheLibrary().Alpha(nullptr, 100), 0);
}

// The list's grid lines, which the system draws in its face colour, take a shade of the list's
// own colours; a repaint of a few rows (as a run paints the table) recolours just those rows.
TEST_F(SkinLibraryTest, GridLinesTakeTheListsShadeAlsoWhenAFewRowsRepaint) {
    const Skin skin = LoadSkin(2); // dark list: the system's grey grid would stand out
    ASSERT_EQ(TheLibrary().Attach(skin.file), 1);
    MakeWindow();
    // Turns on the list's grid lines.
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    for (int i = 0; i < 4; ++i) {
        LVITEMW item{};
        item.iItem = i;
        SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)); // no text: only grid on the list
    }
    // `rows` runs from item 1 down to item 2's bottom plus one row, so the line under item 2 is
    // counted too.
    RECT rows{};
    rows.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rows)));
    RECT second{};
    second.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&second)));
    rows.bottom = second.bottom + 1;
    const COLORREF system = GetSysColor(COLOR_BTNFACE), back = skin.Colour(skin::ListBack);
    ASSERT_NE(system, back);
    // Pixels of the two rows: how many are the system's grey, how many neither grey nor background.
    auto count = [&](int& grey, int& other) {
        grey = other = 0;
        HDC dc = GetDC(list_);
        for (int y = rows.top; y < rows.bottom; ++y)
            for (int x = rows.left; x < rows.right; x += 1) {
                const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
                if (c == system)
                    ++grey;
                else if (c != back)
                    ++other;
            }
        ReleaseDC(list_, dc);
    };
    int grey = -1, other = 0;
    // Pass 0 checks the list as first painted. Pass 1 invalidates just the two rows, without
    // erasing, and checks that this partial repaint also shows no system grey and some grid.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            InvalidateRect(list_, &rows, FALSE); // only these rows repaint
            UpdateWindow(list_);
        }
        EXPECT_TRUE(WaitUntil(
            [&] {
                ProcessPendingMessages();
                count(grey, other);
                return grey == 0 && other > 0;
            },
            5000))
            << "pass " << pass << ": " << grey << " grey pixels, " << other << " grid pixels";
    }
}

TEST_F(SkinLibraryTest, AnotherSkinRestylesTheWindowsThatAreOpen) {
    const Skin first = LoadSkin(13), second = LoadSkin(2);
    // The two skins' faces must differ, or the restyle could not be seen.
    ASSERT_NE(first.Colour(skin::Face), second.Colour(skin::Face));
    ASSERT_EQ(TheLibrary().Attach(first.file), 1);
    HWND hwnd = MakeWindow();
    const POINT face = ScreenPoint(hwnd, 460, 10);
    ASSERT_EQ(Hex(WaitForPixel(face, first.Colour(skin::Face), 0)), Hex(first.Colour(skin::Face)));
    RECT window;
    GetWindowRect(hwnd, &window);
    const POINT leftEdge = {window.left, (window.top + window.bottom) / 2};

    // Attaching the second skin while the window is open must recolour its face, frame, list and
    // edit box without recreating anything.
    ASSERT_EQ(TheLibrary().Attach(second.file), 1);
    EXPECT_EQ(Hex(WaitForPixel(face, second.Colour(skin::Face), 0)), Hex(second.Colour(skin::Face)));
    EXPECT_EQ(Hex(WaitForPixel(leftEdge, second.Colour(skin::FrameBorder), 0)), Hex(second.Colour(skin::FrameBorder)));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list_, LVM_GETBKCOLOR, 0, 0)), second.Colour(skin::ListBack));
    EXPECT_EQ(Hex(WaitForPixel(ScreenPoint(hwnd, 200, 120), second.Colour(skin::EditBack), 0)),
              Hex(second.Colour(skin::EditBack)));
}

using test::ScopedDpi;

// Pixels of the top-left 30 x 30 corner of the window that its region leaves out: about
// (1 - pi / 4) r^2 for a corner of radius r.
int CornerPixelsLeftOut(HWND hwnd) {
    // GetWindowRgn copies into an existing region, so an empty one is made first. ERROR means the
    // window has no region of its own, which gives -1. The points are in the window's own
    // coordinates, from its top-left corner.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    int out = -1;
    if (GetWindowRgn(hwnd, region) != ERROR) {
        out = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if (!PtInRegion(region, x, y)) ++out;
    }
    DeleteObject(region);
    return out;
}

// Run in a child process started at another DPI by the test below; skipped otherwise.
TEST_F(SkinLibraryTest, CornersFollowTheScreenDpi) {
    wchar_t asked[16] = {};
    // The DPI to expect comes from RADAR_TEST_DPI, set by the parent test; without it the screen
    // must be at 96.
    const int dpi = GetEnvironmentVariableW(L"RADAR_TEST_DPI", asked, 16) ? _wtoi(asked) : 96;
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSY), dpi);
    ReleaseDC(nullptr, screen);
    const Skin skin = LoadSkin(20);
    ASSERT_EQ(TheLibrary().Attach(skin.file), 1);
    HWND hwnd = MakeWindow();
    // The skin's corner radius, scaled from 96 dpi: a radius of 6 at 144 dpi becomes 9.
    const int radius = MulDiv(skin.body.metrics[skin::WindowCornerRadius], dpi, 96);
    ASSERT_GE(radius, 4);
    const int leftOut = CornerPixelsLeftOut(hwnd);
    // Bounds around the about 0.215 r² of a round corner. For a radius of 9 they are 9 and 25
    // pixels, with the round figure near 17.
    EXPECT_GE(leftOut, radius * radius * 12 / 100) << "radius " << radius;
    EXPECT_LE(leftOut, radius * radius * 32 / 100) << "radius " << radius;
}

TEST(SkinLibraryDpi, CornersFollowTheScreenDpiAt144) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Runs this same test program again, its filter limiting it to the DPI test above.
    std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_filter=SkinLibraryTest.CornersFollowTheScreenDpi";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    {
        // The DPI change and the variable exist only inside this block. The variable is cleared
        // right after the child is created, because the child takes its environment at creation.
        ScopedDpi dpi(144);
        SetEnvironmentVariableW(L"RADAR_TEST_DPI", L"144");
        ASSERT_TRUE(
            CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
        SetEnvironmentVariableW(L"RADAR_TEST_DPI", nullptr);
        // The child reads the DPI when it starts: keep it set until the child is done.
        ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    }
    // STILL_ACTIVE stays if GetExitCodeProcess fails, and the check below then reports a failure.
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The child exits with 0 when its selected test passed.
    EXPECT_EQ(exitCode, 0u) << "the skinned window at 144 dpi: see the child's output above";
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    // TRUE only for WM_INITDIALOG, so the dialog sets the default focus; every other message gets
    // the dialog manager's default handling.
    return message == WM_INITDIALOG;
}

TEST_F(SkinLibraryTest, MessageBoxDialogsAreLeftAlone) {
    const Skin skin = LoadSkin(2);
    ASSERT_EQ(TheLibrary().Attach(skin.file), 1);
    // A #32770 dialog with one push button, from an in-memory template.
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        WORD menu, cls, title;
        DLGITEMTEMPLATE item;
        WORD itemClass[2];
        WORD itemTitle;
        WORD extra;
    } t{};
    t.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    t.dialog.cdit = 1;
    t.dialog.x = 10;
    t.dialog.y = 10;
    t.dialog.cx = 150;
    t.dialog.cy = 80;
    t.item.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    t.item.x = 10;
    t.item.y = 10;
    t.item.cx = 50;
    t.item.cy = 14;
    t.item.id = IDOK;
    t.itemClass[0] = 0xFFFF;
    t.itemClass[1] = 0x0080;
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &t.dialog, nullptr, PlainDialogProc, 0);
    ASSERT_TRUE(dialog);
    windows_.push_back(dialog);
    ProcessPendingMessages();
    // The test takes this property as the library's mark on a window it skins; neither the dialog
    // nor its button may carry it.
    EXPECT_FALSE(GetPropW(dialog, L"RadarSkinWindow"));
    EXPECT_FALSE(GetPropW(GetDlgItem(dialog, IDOK), L"RadarSkinWindow"));
    RECT client;
    GetClientRect(dialog, &client);
    POINT inside = {client.right - 4, client.bottom - 4};
    ClientToScreen(dialog, &inside);
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    // With tolerance 0, the dialog's client area must show exactly the system face colour.
    EXPECT_EQ(Hex(WaitForPixel(inside, system, 0)), Hex(system));
    // A window of the program made at the same time is skinned.
    HWND hwnd = MakeWindow();
    // A window of the test's own class, made after the dialog, does carry the mark, and so does
    // its button.
    EXPECT_TRUE(GetPropW(hwnd, L"RadarSkinWindow"));
    EXPECT_TRUE(GetPropW(button_, L"RadarSkinWindow"));
}

} // namespace
} // namespace radar
