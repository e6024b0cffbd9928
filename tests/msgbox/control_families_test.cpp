// The skin's control families on a gallery dialog that holds one control of each: what the
// passes register, the system's own logic still working through the skin, hover repaints,
// the looks at fixed points, and nothing left behind when the dialog closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "msgbox/button_family.h"
#include "msgbox/bar_families.h"
#include "msgbox/check_family.h"
#include "msgbox/edit_family.h"
#include "msgbox/list_family.h"
#include "msgbox/scroll_overlay.h"
#include "msgbox/toolbar_family.h"
#include "msgbox/updown_family.h"
#include "msgbox/control_families.h"
#include "msgbox/dialog_skin.h"
#include "msgbox/family_paint.h"
#include "msgbox/skin_rules.h"
#include "tests/msgbox/gallery.h"
#include "win/message_pump.h"

namespace radar {
namespace {

using test::Gallery;

int Red(COLORREF c) {
    return GetRValue(c);
}
int Blue(COLORREF c) {
    return GetBValue(c);
}
int Brightness(COLORREF c) {
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}
// The accent 0xDDCA22 has far more blue than red; the skin's neutral layers have none.
bool AccentTinted(COLORREF c) {
    return Blue(c) - Red(c) > 25;
}
bool Neutral(COLORREF c) {
    return std::abs(Blue(c) - Red(c)) < 12;
}

// How many pixels of the rectangle (control client coordinates) are accent tinted.
int TintedPixels(const Gallery& gallery, HWND control, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (AccentTinted(gallery.SurfacePixelOf(control, x, y))) ++count;
    return count;
}

bool Wait(const std::function<bool()>& condition) {
    return WaitUntil(condition, 10000);
}

LPARAM Point(int x, int y) {
    return MAKELPARAM(x, y);
}

DialogSkinRecord* RecordOf(HWND dialog) {
    std::lock_guard lock(EngineLock());
    return DialogList().Find(dialog);
}

template <class Record> const Record* Registered(const std::vector<Record>& family, HWND window) {
    for (const Record& record : family)
        if (record.window == window) return &record;
    return nullptr;
}

// The properties every registered control carries: its number in the family list, the
// dialog number and the previous procedure, with the family's procedure in place.
template <class Record>
void ExpectRegistration(HWND dialog, const std::vector<Record>& family, HWND control, WNDPROC procedure) {
    const Record* record = Registered(family, control);
    ASSERT_NE(nullptr, record) << "not registered";
    const intptr_t number = IntProp(control, prop::kNumber);
    ASSERT_GE(number, 1);
    ASSERT_LE(static_cast<size_t>(number), family.size());
    EXPECT_EQ(control, family[static_cast<size_t>(number - 1)].window);
    EXPECT_EQ(IntProp(dialog, prop::kNumber), IntProp(control, prop::kDialogNumber));
    EXPECT_NE(nullptr, record->previousProc);
    EXPECT_EQ(reinterpret_cast<HANDLE>(record->previousProc), GetPropW(control, prop::kPreviousProc));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(procedure), GetWindowLongPtrW(control, GWLP_WNDPROC));
}

class ControlFamilies : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, gallery_.Window());
        ASSERT_NE(nullptr, DialogSurface(gallery_.Window()));
    }
    HWND Item(int id) const { return gallery_.Item(id); }
    Gallery gallery_;
};

TEST_F(ControlFamilies, CheckBoxAndRadioButtonsJoinTheButtonList) {
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    ASSERT_NE(nullptr, record);
    const auto& buttons = record->families.buttons;
    ExpectRegistration(gallery_.Window(), buttons, Item(test::kIdCheck), ButtonProc);
    ExpectRegistration(gallery_.Window(), buttons, Item(test::kIdRadio1), ButtonProc);
    ExpectRegistration(gallery_.Window(), buttons, Item(test::kIdRadio2), ButtonProc);
    EXPECT_EQ(kButtonCheck, Registered(buttons, Item(test::kIdCheck))->kind);
    EXPECT_EQ(kButtonRadio, Registered(buttons, Item(test::kIdRadio1))->kind);
    EXPECT_EQ("复选框", Registered(buttons, Item(test::kIdCheck))->text);
    EXPECT_EQ(gallery_.Window(), Registered(buttons, Item(test::kIdCheck))->dialog);
    // They keep their styles: only push buttons become owner-drawn.
    EXPECT_EQ(BS_AUTOCHECKBOX, GetWindowLongPtrW(Item(test::kIdCheck), GWL_STYLE) & 0xF);
    EXPECT_EQ(BS_AUTORADIOBUTTON, GetWindowLongPtrW(Item(test::kIdRadio2), GWL_STYLE) & 0xF);
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(Item(test::kIdPush), GWL_STYLE) & 0xF);
}

TEST_F(ControlFamilies, CheckBoxTicksByClickAndBySpaceAndRepaintsAtOnce) {
    HWND check = Item(test::kIdCheck);
    RECT client{};
    GetClientRect(check, &client);
    const int top = MarkTop(client.bottom);
    ASSERT_EQ(BST_UNCHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));
    EXPECT_EQ(0, TintedPixels(gallery_, check, kMarkLeft + 1, top + 1, kMarkLeft + 11, top + 11));

    SendMessageW(check, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    SendMessageW(check, WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(BST_CHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));
    // The tinted check mark is in the box on the surface already: no paint was awaited.
    EXPECT_GT(TintedPixels(gallery_, check, kMarkLeft + 1, top + 1, kMarkLeft + 11, top + 11), 5);

    SetFocus(check);
    SendMessageW(check, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(check, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));
    SendMessageW(check, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(check, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(BST_CHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));

    // A double click is swallowed: it is not a second click.
    EXPECT_EQ(0, SendMessageW(check, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(5, 5)));
    SendMessageW(check, WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(BST_CHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));

    // BM_SETCHECK from the program repaints at once too.
    SendMessageW(check, BM_SETCHECK, BST_UNCHECKED, 0);
    SetFocus(Item(test::kIdPush));
    SendMessageW(check, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(0, TintedPixels(gallery_, check, kMarkLeft + 1, top + 1, kMarkLeft + 11, top + 11));
}

TEST_F(ControlFamilies, RadioButtonsChooseOneAndShowTheDot) {
    HWND first = Item(test::kIdRadio1), second = Item(test::kIdRadio2);
    RECT client{};
    GetClientRect(second, &client);
    const int top = MarkTop(client.bottom);
    SendMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    SendMessageW(first, WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(BST_CHECKED, SendMessageW(first, BM_GETCHECK, 0, 0));
    SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    SendMessageW(second, WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(BST_CHECKED, SendMessageW(second, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(first, BM_GETCHECK, 0, 0));
    SetFocus(Item(test::kIdPush));
    // The dot of the chosen one is accent coloured; the other's circle holds none.
    Wait([&] { return TintedPixels(gallery_, second, kMarkLeft + 4, top + 4, kMarkLeft + 8, top + 8) > 0; });
    EXPECT_GT(TintedPixels(gallery_, second, kMarkLeft + 4, top + 4, kMarkLeft + 8, top + 8), 0);
    RedrawWindow(first, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(0, TintedPixels(gallery_, first, kMarkLeft + 4, top + 4, kMarkLeft + 8, top + 8));
}

// Resting: the box's edge is dark, its inside light and no accent around it. Hot: the glow
// around the box is accent tinted. Disabled: flat silver.
TEST_F(ControlFamilies, CheckBoxLooksAtRestHotAndDisabled) {
    HWND check = Item(test::kIdCheck);
    SetFocus(Item(test::kIdPush));
    RECT client{};
    GetClientRect(check, &client);
    const int top = MarkTop(client.bottom);
    ButtonRecord button;
    {
        std::lock_guard lock(EngineLock());
        button = *Registered(RecordOf(gallery_.Window())->families.buttons, check);
    }
    HDC dc = GetDC(check);
    PaintCheckBox(button, dc, 0);
    EXPECT_LT(Brightness(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft, top + 6)), 0x90); // edge
    EXPECT_GT(Brightness(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft + 6, top + 9)), 0xC8);
    EXPECT_TRUE(Neutral(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft - 1, top + 6)));
    EXPECT_TRUE(Neutral(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft + 13, top + 6)));

    PaintCheckBox(button, dc, kStateHot);
    EXPECT_TRUE(AccentTinted(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft + 13, top + 6)));
    EXPECT_TRUE(AccentTinted(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft + 6, top - 1)));
    // Back at rest, nothing of the glow stays behind.
    PaintCheckBox(button, dc, 0);
    EXPECT_TRUE(Neutral(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft + 13, top + 6)));
    EXPECT_TRUE(Neutral(gallery_.SurfacePixel(test::kIdCheck, kMarkLeft + 6, top - 1)));

    EnableWindow(check, FALSE);
    PaintCheckBox(button, dc, 0);
    const COLORREF silver = gallery_.SurfacePixel(test::kIdCheck, client.right - 3, client.bottom / 2);
    EXPECT_EQ(0xC0, GetRValue(silver));
    EXPECT_EQ(0xC0, GetBValue(silver));
    EnableWindow(check, TRUE);
    ReleaseDC(check, dc);
}

// Moving the pointer from one control onto another repaints the first at rest and the
// second hot, once each; moving within a control repaints nothing.
TEST_F(ControlFamilies, HoverRepaintsEachControlOnce) {
    HWND check = Item(test::kIdCheck), radio = Item(test::kIdRadio1);
    SetFocus(Item(test::kIdPush));
    auto centre = [](HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return POINT{r.left + 6, (r.top + r.bottom) / 2};
    };
    const PaintNote checkStart = PaintNoteOf(check);
    POINT p = centre(check);
    SetCursorPos(p.x, p.y);
    ASSERT_TRUE(Wait([&] { return PaintNoteOf(check).count > checkStart.count; }));
    EXPECT_EQ(checkStart.count + 1, PaintNoteOf(check).count);
    EXPECT_TRUE(PaintNoteOf(check).lastState & kStateHot);
    // Within the control: no repaint.
    SendMessageW(check, WM_MOUSEMOVE, 0, Point(7, 6));
    SendMessageW(check, WM_MOUSEMOVE, 0, Point(8, 6));
    EXPECT_EQ(checkStart.count + 1, PaintNoteOf(check).count);

    const PaintNote radioStart = PaintNoteOf(radio);
    p = centre(radio);
    SetCursorPos(p.x, p.y);
    ASSERT_TRUE(Wait([&] {
        return PaintNoteOf(radio).count > radioStart.count && PaintNoteOf(check).count > checkStart.count + 1;
    }));
    SendMessageW(radio, WM_MOUSEMOVE, 0, Point(7, 6));
    EXPECT_EQ(checkStart.count + 2, PaintNoteOf(check).count);
    EXPECT_FALSE(PaintNoteOf(check).lastState & kStateHot);
    EXPECT_EQ(radioStart.count + 1, PaintNoteOf(radio).count);
    EXPECT_TRUE(PaintNoteOf(radio).lastState & kStateHot);
    SetCursorPos(0, 0);
}

bool Magenta(COLORREF c) {
    return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) > 200;
}

// Pixels of the control's client area on the surface that satisfy the test.
int CountPixels(const Gallery& gallery, HWND control, bool (*test)(COLORREF)) {
    RECT client{};
    GetClientRect(control, &client);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (test(gallery.SurfacePixelOf(control, x, y))) ++count;
    return count;
}

// Text strokes: a thin smoothed stroke of black text reads mid grey.
bool Dark(COLORREF c) {
    return Brightness(c) < 0xA0;
}

TEST_F(ControlFamilies, EditIsRegisteredWithItsOverlayAndTakesTyping) {
    HWND edit = Item(test::kIdEdit);
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    ExpectRegistration(gallery_.Window(), record->families.edits, edit, EditProc);
    EXPECT_EQ(0, IntProp(edit, prop::kTextColour));
    EXPECT_NE(nullptr, GetPropW(edit, prop::kDrawObject)); // its colour-key brush
    const EditRecord* entry = Registered(record->families.edits, edit);
    ASSERT_NE(nullptr, entry->verticalOverlay); // it has WS_VSCROLL
    EXPECT_EQ(nullptr, entry->horizontalOverlay);
    EXPECT_EQ(entry->verticalOverlay, ScrollOverlayOf(edit, SB_VERT));
    EXPECT_EQ(1, IntProp(entry->verticalOverlay, prop::kOverlayState));

    SetWindowTextW(edit, L"");
    SetFocus(edit);
    ASSERT_TRUE(Wait([&] { return CountPixels(gallery_, edit, Dark) == 0; }));
    for (wchar_t c : std::wstring(L"SF12"))
        SendMessageW(edit, WM_CHAR, c, 1);
    wchar_t text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_STREQ(L"SF12", text);
    // The system's text shows through the skin; its colour-key background does not.
    ASSERT_TRUE(Wait([&] { return CountPixels(gallery_, edit, Dark) > 10; }));
    EXPECT_EQ(0, CountPixels(gallery_, edit, Magenta));
    // The background is the translucent white fill over the dialog, not opaque white.
    RECT client{};
    GetClientRect(edit, &client);
    const COLORREF empty = gallery_.SurfacePixel(test::kIdEdit, client.right - 4, client.bottom - 4);
    EXPECT_GT(Brightness(empty), 0xC0);
    EXPECT_LT(Brightness(empty), 0xFF);
}

TEST_F(ControlFamilies, ScrollOverlayStaysOverTheScrollBar) {
    HWND edit = Item(test::kIdEdit);
    HWND overlay = ScrollOverlayOf(edit, SB_VERT);
    ASSERT_NE(nullptr, overlay);
    auto overBar = [&] {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        GetScrollBarInfo(edit, OBJID_VSCROLL, &info);
        RECT rect{};
        GetWindowRect(overlay, &rect);
        return IsWindowVisible(overlay) && EqualRect(&rect, &info.rcScrollBar);
    };
    EXPECT_TRUE(overBar());
    // Clicks go through to the scroll bar below.
    RECT rect{};
    GetWindowRect(overlay, &rect);
    EXPECT_EQ(HTTRANSPARENT, SendMessageW(overlay, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 2, rect.top + 2)));
    std::wstring lines;
    for (int i = 0; i < 30; ++i)
        lines += L"第" + std::to_wstring(i) + L"行\r\n";
    SetWindowTextW(edit, lines.c_str());
    SendMessageW(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(rect.left, rect.top));
    EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_TRUE(overBar());
    // Moving the edit takes its overlay along.
    RECT editRect{};
    GetWindowRect(edit, &editRect);
    POINT at{editRect.left, editRect.top};
    ScreenToClient(gallery_.Window(), &at);
    SetWindowPos(edit, nullptr, at.x + 3, at.y + 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(overBar());
    // The overlay is the skin's: the thumb has the accent in it. Overlays leave the surface
    // alone, so it is painted into a memory DC and read there.
    RECT client{};
    GetClientRect(overlay, &client);
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    GetScrollBarInfo(edit, OBJID_VSCROLL, &info);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PaintScrollOverlay(overlay, memory);
    const COLORREF thumb = GetPixel(memory, client.right * 3 / 4, (info.xyThumbTop + info.xyThumbBottom) / 2);
    const COLORREF track =
        GetPixel(memory, client.right / 2,
                 info.dxyLineButton + 3 < info.xyThumbTop ? info.xyThumbTop - 2 : info.xyThumbBottom + 2);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(AccentTinted(thumb)) << std::hex << thumb;
    EXPECT_TRUE(Neutral(track)) << std::hex << track;
}

TEST_F(ControlFamilies, ComboShowsItsItemAndSelectsByKeyboard) {
    HWND combo = Item(test::kIdCombo);
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    ExpectRegistration(gallery_.Window(), record->families.combos, combo, ComboProc);
    EXPECT_EQ("圆通速递", WindowTextGbk(combo));
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    ExpectRegistration(gallery_.Window(), record->families.lists, info.hwndList, ListProc);
    SetFocus(combo);
    SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(2, SendMessageW(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("中通快递", WindowTextGbk(combo));
    // The skin drew it: the down arrow's black at the button's middle, no magenta.
    RECT client{};
    GetClientRect(combo, &client);
    const int bx = client.right - kComboButtonWidth;
    int arrow = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = bx; x < client.right; ++x)
            if (Brightness(gallery_.SurfacePixel(test::kIdCombo, x, y)) < 0x40) ++arrow;
    EXPECT_GE(arrow, 8);
    EXPECT_EQ(0, CountPixels(gallery_, combo, Magenta));
}

TEST_F(ControlFamilies, ListsAreRegisteredWithTheirColourKeys) {
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    HWND list = Item(test::kIdList), view = Item(test::kIdListView), tree = Item(test::kIdTree);
    ExpectRegistration(gallery_.Window(), record->families.lists, list, ListProc);
    ExpectRegistration(gallery_.Window(), record->families.lists, view, ListProc);
    ExpectRegistration(gallery_.Window(), record->families.lists, tree, ListProc);
    EXPECT_EQ(static_cast<LRESULT>(CLR_NONE), SendMessageW(view, LVM_GETTEXTBKCOLOR, 0, 0));
    EXPECT_EQ(static_cast<LRESULT>(0xFF00FF), SendMessageW(tree, TVM_GETBKCOLOR, 0, 0));
    auto header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    ExpectRegistration(gallery_.Window(), record->families.headers, header, HeaderProc);
    EXPECT_NE(nullptr, ScrollOverlayOf(list, SB_VERT)); // the list box has WS_VSCROLL
    // The tree's own background is the colour key, and it drops out.
    RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(0, CountPixels(gallery_, tree, Magenta));
    EXPECT_GT(CountPixels(gallery_, tree, Dark), 10); // its items' text
    EXPECT_EQ(0, CountPixels(gallery_, view, Magenta));
}

TEST_F(ControlFamilies, ListBoxSelectsByClickAndShowsTheSelection) {
    HWND list = Item(test::kIdList);
    const int itemHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int y = itemHeight + itemHeight / 2;
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, y));
    SendMessageW(list, WM_LBUTTONUP, 0, Point(10, y));
    EXPECT_EQ(1, SendMessageW(list, LB_GETCURSEL, 0, 0));
    // The system's highlight of the chosen row is there, laid over the skin's fill.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(highlight, gallery_.SurfacePixel(test::kIdList, client.right - 3, y));
    EXPECT_NE(highlight, gallery_.SurfacePixel(test::kIdList, client.right - 3, itemHeight / 2));
    EXPECT_EQ(0, CountPixels(gallery_, list, Magenta));
}

TEST_F(ControlFamilies, ProgressBarShowsItsPosition) {
    HWND progress = Item(test::kIdProgress);
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    ExpectRegistration(gallery_.Window(), record->families.progressBars, progress, ProgressBarProc);
    RECT client{};
    GetClientRect(progress, &client);
    const int y = client.bottom / 2;
    // At 40 of 100 the bar is accent coloured up to about 40% of its length.
    EXPECT_TRUE(AccentTinted(gallery_.SurfacePixel(test::kIdProgress, client.right * 30 / 100, y)));
    EXPECT_TRUE(Neutral(gallery_.SurfacePixel(test::kIdProgress, client.right * 50 / 100, y)));
    SendMessageW(progress, PBM_SETPOS, 90, 0);
    ASSERT_TRUE(
        Wait([&] { return AccentTinted(gallery_.SurfacePixel(test::kIdProgress, client.right * 80 / 100, y)); }));
    EXPECT_TRUE(Neutral(gallery_.SurfacePixel(test::kIdProgress, client.right - 4, y)));
}

TEST_F(ControlFamilies, TrackBarMovesByKeyboardAndDrawsItsThumb) {
    HWND track = Item(test::kIdTrack);
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    ExpectRegistration(gallery_.Window(), record->families.trackBars, track, TrackBarProc);
    SetFocus(track);
    SendMessageW(track, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(track, WM_KEYUP, VK_RIGHT, 0);
    EXPECT_EQ(4, SendMessageW(track, TBM_GETPOS, 0, 0));
    SendMessageW(track, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(10, SendMessageW(track, TBM_GETPOS, 0, 0));
    RECT thumb{};
    SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    ASSERT_TRUE(Wait([&] {
        return AccentTinted(gallery_.SurfacePixel(test::kIdTrack, (thumb.left + thumb.right) / 2, thumb.bottom - 3));
    }));
    // Left of the thumb, the channel: darker than the box around it, and not accent.
    RECT channel{};
    SendMessageW(track, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    const COLORREF inChannel =
        gallery_.SurfacePixel(test::kIdTrack, channel.left + 6, (channel.top + channel.bottom) / 2);
    EXPECT_TRUE(Neutral(inChannel));
    EXPECT_LT(Brightness(inChannel),
              Brightness(gallery_.SurfacePixel(test::kIdTrack, channel.left + 6, channel.top - 3)));
}

TEST_F(ControlFamilies, UpDownDrawsItsHalvesAndArrows) {
    HWND upDown = Item(test::kIdUpDown);
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    ExpectRegistration(gallery_.Window(), record->families.upDowns, upDown, UpDownProc);
    RECT client{};
    GetClientRect(upDown, &client);
    int arrows = 0;
    for (int y = 0; y < client.bottom; ++y)
        if (Brightness(gallery_.SurfacePixel(test::kIdUpDown, client.right / 2, y)) < 0x40) ++arrows;
    EXPECT_GE(arrows, 2); // a black arrow in each half
    EXPECT_EQ(0, CountPixels(gallery_, upDown, AccentTinted));
    HDC dc = GetDC(upDown);
    RECT rect{};
    GetWindowRect(upDown, &rect);
    SetCursorPos(rect.left + 3, rect.top + 2); // over the upper half
    PaintUpDown(upDown, dc, kStateHot);
    ReleaseDC(upDown, dc);
    EXPECT_GT(TintedPixels(gallery_, upDown, 0, 0, client.right, client.bottom / 2), 0);
    EXPECT_EQ(0, TintedPixels(gallery_, upDown, 0, client.bottom / 2 + 1, client.right, client.bottom));
    SetCursorPos(0, 0);
}

// The frames: an edit box's by state in its border (on the screen, read through its window
// DC); a bordered list's in the accent even at rest; a combo box's accent only when hot.
TEST_F(ControlFamilies, FramesAtRestAndHot) {
    HWND edit = Item(test::kIdEdit), list = Item(test::kIdList), combo = Item(test::kIdCombo);
    SetFocus(Item(test::kIdPush));
    auto border = [](HWND w) {
        HDC dc = GetWindowDC(w);
        RECT r{};
        GetWindowRect(w, &r);
        const COLORREF c = GetPixel(dc, 0, (r.bottom - r.top) / 2);
        ReleaseDC(w, dc);
        return c;
    };
    PaintEditFrame(edit, 0);
    EXPECT_TRUE(Neutral(border(edit))) << std::hex << border(edit);
    PaintEditFrame(edit, kStateHot);
    EXPECT_TRUE(AccentTinted(border(edit))) << std::hex << border(edit);
    PaintEditFrame(edit, 0);
    EXPECT_TRUE(Neutral(border(edit)));

    PaintListFrame(list, 0);
    EXPECT_TRUE(AccentTinted(border(list))) << std::hex << border(list);

    RECT client{};
    GetClientRect(combo, &client);
    HDC dc = GetDC(combo);
    PaintCombo(combo, dc, 0);
    EXPECT_TRUE(Neutral(gallery_.SurfacePixel(test::kIdCombo, 0, client.bottom / 2)));
    PaintCombo(combo, dc, kStateHot);
    EXPECT_TRUE(AccentTinted(gallery_.SurfacePixel(test::kIdCombo, 0, client.bottom / 2)));
    PaintCombo(combo, dc, 0);
    ReleaseDC(combo, dc);
}

// Across families: leaving the check box for the edit box repaints each once.
TEST_F(ControlFamilies, HoverAcrossFamiliesRepaintsEachOnce) {
    HWND check = Item(test::kIdCheck), edit = Item(test::kIdEdit);
    SetFocus(Item(test::kIdPush));
    RECT r{};
    GetWindowRect(check, &r);
    const PaintNote checkStart = PaintNoteOf(check);
    SetCursorPos(r.left + 6, (r.top + r.bottom) / 2);
    ASSERT_TRUE(Wait([&] { return PaintNoteOf(check).count > checkStart.count; }));
    const PaintNote editStart = PaintNoteOf(edit);
    GetWindowRect(edit, &r);
    SetCursorPos(r.left + 10, r.top + 10);
    ASSERT_TRUE(Wait(
        [&] { return PaintNoteOf(edit).count > editStart.count && PaintNoteOf(check).count > checkStart.count + 1; }));
    SendMessageW(edit, WM_MOUSEMOVE, 0, Point(12, 10));
    EXPECT_EQ(checkStart.count + 2, PaintNoteOf(check).count);
    EXPECT_FALSE(PaintNoteOf(check).lastState & kStateHot);
    EXPECT_EQ(editStart.count + 1, PaintNoteOf(edit).count);
    EXPECT_TRUE(PaintNoteOf(edit).lastState & kStateHot);
    SetCursorPos(0, 0);
}

TEST_F(ControlFamilies, ToolbarAndItsContainerAreRegistered) {
    DialogSkinRecord* record = RecordOf(gallery_.Window());
    HWND toolbar = Item(test::kIdToolbar), tab = Item(test::kIdTab), inner = Item(test::kIdTabCheck);
    ExpectRegistration(gallery_.Window(), record->families.toolbars, toolbar, ToolbarProc);
    EXPECT_EQ(GetPropW(toolbar, prop::kPreviousProc), GetPropW(toolbar, prop::kToolbarProc));
    EXPECT_EQ(IntProp(toolbar, prop::kNumber), IntProp(toolbar, prop::kToolbarNumber));
    EXPECT_EQ(IntProp(gallery_.Window(), prop::kNumber), IntProp(toolbar, prop::kToolbarDialog));
    EXPECT_EQ(reinterpret_cast<HANDLE>(SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0)),
              GetPropW(toolbar, prop::kImageObject));
    ExpectRegistration(gallery_.Window(), record->families.containers, tab, ContainerProc);
    EXPECT_EQ(toolbar, GetPropW(tab, prop::kPageWindow));
    {
        std::lock_guard lock(EngineLock());
        const auto& containers = EngineWindowLists()[kContainerWindowList];
        EXPECT_NE(containers.end(), std::find(containers.begin(), containers.end(), tab));
    }
    // The container's own children went through the passes again.
    ExpectRegistration(gallery_.Window(), record->families.buttons, inner, ButtonProc);
    EXPECT_EQ(kButtonCheck, Registered(record->families.buttons, inner)->kind);
    SendMessageW(inner, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    SendMessageW(inner, WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(BST_CHECKED, SendMessageW(inner, BM_GETCHECK, 0, 0));
    RECT client{};
    GetClientRect(inner, &client);
    const int top = MarkTop(client.bottom);
    EXPECT_GT(TintedPixels(gallery_, inner, kMarkLeft + 1, top + 1, kMarkLeft + 11, top + 11), 5);
    // Its background is the container's page, not the dialog under the container: its far
    // end matches the page just beside it, again after the container drew itself anew.
    for (int round = 0; round < 2; ++round) {
        const COLORREF inside = gallery_.SurfacePixelOf(inner, client.right - 2, client.bottom / 2);
        const COLORREF beside = gallery_.SurfacePixelOf(inner, client.right + 2, client.bottom / 2);
        EXPECT_LE(std::abs(Brightness(inside) - Brightness(beside)), 3) << round;
        RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

TEST_F(ControlFamilies, ToolbarDrawsIconsGreyWhenDisabledAndLightsTheHotButton) {
    HWND toolbar = Item(test::kIdToolbar);
    auto buttonRect = [&](int index) {
        RECT rect{};
        SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return rect;
    };
    auto count = [&](const RECT& r, bool (*test)(COLORREF)) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (test(gallery_.SurfacePixelOf(toolbar, x, y))) ++n;
        return n;
    };
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The first icon is the blue information sign; the third button is disabled and grey.
    auto blue = [](COLORREF c) { return Blue(c) - Red(c) > 60; };
    auto midGrey = [](COLORREF c) {
        return std::abs(GetRValue(c) - GetGValue(c)) < 6 && std::abs(GetGValue(c) - GetBValue(c)) < 6 &&
               Brightness(c) > 0x70 && Brightness(c) < 0x90;
    };
    EXPECT_GT(count(buttonRect(0), blue), 20);
    EXPECT_EQ(0, count(buttonRect(2), blue));
    EXPECT_GT(count(buttonRect(2), midGrey), 20);
    // Hot: the button under the pointer is lit with the accent.
    const RECT second = buttonRect(1);
    EXPECT_EQ(0, TintedPixels(gallery_, toolbar, second.left, second.top, second.left + 3, second.bottom));
    SendMessageW(toolbar, TB_SETHOTITEM, 1, 0);
    HDC dc = GetDC(toolbar);
    PaintToolbar(toolbar, dc, 0);
    ReleaseDC(toolbar, dc);
    EXPECT_GT(TintedPixels(gallery_, toolbar, second.left, second.top, second.right, second.bottom), 10);
}

TEST_F(ControlFamilies, ContainerDrawsItsTabsAndPage) {
    HWND tab = Item(test::kIdTab);
    RedrawWindow(tab, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT selected{}, other{};
    SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&selected));
    SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&other));
    // The selected tab is the brighter one (white alpha 200 against 80), below its text.
    const int y = selected.bottom - 2;
    EXPECT_GT(Brightness(gallery_.SurfacePixelOf(tab, selected.left + 4, y)),
              Brightness(gallery_.SurfacePixelOf(tab, other.left + 4, y)) + 8);
    // Choosing the other tab by keyboard moves the brightness with it.
    SetFocus(tab);
    SendMessageW(tab, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(1, SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&selected));
    SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&other));
    ASSERT_TRUE(Wait([&] {
        return Brightness(gallery_.SurfacePixelOf(tab, other.left + 4, other.bottom - 2)) >
               Brightness(gallery_.SurfacePixelOf(tab, selected.left + 4, selected.bottom - 2)) + 8;
    }));
}

// With the skin-controls setting off, passes 1 to 9 register nothing and the controls keep
// their system procedures; toolbars are still registered.
TEST(ControlFamiliesSetting, OffLeavesAllButToolbarsToTheSystem) {
    Gallery gallery(false);
    ASSERT_NE(nullptr, gallery.Window());
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = DialogList().Find(gallery.Window());
    ASSERT_NE(nullptr, record);
    const FamilyLists& f = record->families;
    EXPECT_TRUE(f.buttons.empty());
    EXPECT_TRUE(f.edits.empty());
    EXPECT_TRUE(f.combos.empty());
    EXPECT_TRUE(f.trackBars.empty());
    EXPECT_TRUE(f.progressBars.empty());
    EXPECT_TRUE(f.lists.empty());
    EXPECT_TRUE(f.upDowns.empty());
    EXPECT_TRUE(f.headers.empty());
    EXPECT_TRUE(f.statics.empty());
    EXPECT_EQ(1u, f.toolbars.size());
    EXPECT_EQ(nullptr, GetPropW(gallery.Item(test::kIdCheck), prop::kPreviousProc));
    EXPECT_EQ(nullptr, GetPropW(gallery.Item(test::kIdEdit), prop::kPreviousProc));
    EXPECT_EQ(BS_AUTOCHECKBOX, GetWindowLongPtrW(gallery.Item(test::kIdCheck), GWL_STYLE) & 0xF);
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongPtrW(gallery.Item(test::kIdPush), GWL_STYLE) & 0xF);
}

// Nothing a skinned gallery allocates is left once it closes: GDI objects back to the start
// after twenty galleries in a row.
TEST(ControlFamiliesRelease, GalleryLeavesNoGdiObjectBehind) {
    { Gallery warmUp; } // the first gallery loads what stays for the process
    const DWORD start = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 20; ++i) {
        Gallery gallery;
        ASSERT_NE(nullptr, DialogSurface(gallery.Window())) << i;
    }
    ProcessPendingMessages();
    EXPECT_EQ(start, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    std::lock_guard lock(EngineLock());
    EXPECT_EQ(0, DialogList().Count());
}

// Not a test: keeps the gallery on the screen for a screenshot
// (--gtest_also_run_disabled_tests --gtest_filter=*Screenshot*).
TEST(ControlFamiliesShow, DISABLED_GalleryForScreenshot) {
    Gallery gallery;
    SetCursorPos(0, 0);
    WaitWithMessages(15000);
    // Then the pointer on the check box for 5 seconds, then the combo box's list dropped.
    RECT r{};
    GetWindowRect(gallery.Item(test::kIdCheck), &r);
    SetCursorPos(r.left + 6, (r.top + r.bottom) / 2);
    WaitWithMessages(5000);
    SendMessageW(gallery.Item(test::kIdCombo), CB_SHOWDROPDOWN, TRUE, 0);
    WaitWithMessages(5000);
}

} // namespace
} // namespace radar
