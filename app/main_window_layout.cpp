// The controls of the main window: kind, place (96 dpi), initial text and font.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/build_config.h"
#include "app/main_window.h"
#include "win/controls.h"
#include "win/code_page.h"
#include "win/dpi.h"
#include "win/font.h"
#include "win/subclass.h"
#include "web/page_host.h"

namespace radar {

// OnNumbersFocusGained recognises this text by the phrases "请将要" and "涉及多个单号", so both must stay
// in it.
const char kNumbersPlaceholder[] = "请将要查询的快递单号填到这里\r\n\r\n如果涉及多个单号查询，请每行输入一个单号 "
                                   "如：\r\n123456752\r\n54345343\r\n763434343";

namespace {

// The kind decides each control's window class and styles in CreateOne, and whether font fitting
// applies to it.
enum class Kind {
    Label,
    NumbersEdit,
    IntervalEdit,
    Button,
    CheckBox,
    ListView,
    TransparentLabel,
    Browser,
    ScratchEdit
};
// Each value indexes fonts_ and designFonts_, which are filled in kFontKinds's order, so the two
// lists must keep the same order.
enum class FontKind { Kai14, Kai12, Song19, Song35, Song14, System };
const FontKind kFontKinds[] = {FontKind::Kai14,  FontKind::Kai12,  FontKind::Song19,
                               FontKind::Song35, FontKind::Song14, FontKind::System};

struct ControlLayout {
    MainId id;
    Kind kind;
    int x, y, width, height;
    const char* text;
    FontKind font;
};

const char kAuthorLine[] = "作者：青禾  QQ：" RADAR_AUTHOR_ACCOUNT;

// Places and sizes are in 96-dpi pixels, and LayOutControls scales them. Each MainId appears once;
// one left out would leave its controls_ slot null. Negative coordinates put a control slightly
// past the client's edge.
const ControlLayout kLayout[] = {
    {MainId::标签_单号, Kind::Label, 8, -1, 72, 32, "快递单号：", FontKind::Kai14},
    {MainId::编辑框_单号, Kind::NumbersEdit, 8, 31, 200, 320, kNumbersPlaceholder, FontKind::Kai14},
    {MainId::按钮_查一下, Kind::Button, 8, 354, 200, 32, "查一下", FontKind::Kai14},
    {MainId::标签_自动查询时间, Kind::Label, 3, 392, 136, 32, "自动查询时间（分）", FontKind::Kai14},
    {MainId::编辑框_自动查询, Kind::IntervalEdit, 134, 392, 82, 32, "5", FontKind::Kai14},
    {MainId::选择框_自动查询, Kind::CheckBox, 6, 432, 88, 24, "自动查询", FontKind::Kai14},
    {MainId::标签_倒计时, Kind::Label, 85, 430, 80, 24, "", FontKind::Kai12},
    {MainId::标签_倒计时秒, Kind::Label, 165, 430, 49, 24, "", FontKind::Kai12},
    {MainId::按钮_导入单号, Kind::Button, 0, 461, 104, 32, "导入快递单号", FontKind::Kai14},
    {MainId::按钮_导出, Kind::Button, 112, 461, 96, 32, "导出数据", FontKind::Kai14},
    {MainId::超级列表框1, Kind::ListView, 216, 31, 977, 464, "", FontKind::Kai14},
    {MainId::标签_查询状态, Kind::Label, 216, 496, 976, 27, "", FontKind::Song19},
    {MainId::标签2, Kind::Label, 217, 6, 80, 24, "Esc键=最小化", FontKind::System},
    {MainId::标签1, Kind::Label, 337, 6, 80, 24, "F1=打开主窗口", FontKind::System},
    {MainId::标签3, Kind::Label, 800, 6, 195, 24, "使用次数", FontKind::System},
    {MainId::标签4, Kind::Label, 1000, 4, 195, 26, "使用人数", FontKind::System},
    {MainId::透明标签6, Kind::TransparentLabel, -3, 528, 1200, 126, "", FontKind::Song35},
    {MainId::透明标签1, Kind::TransparentLabel, 7, 647, 225, 40, kAuthorLine, FontKind::Song14},
    {MainId::透明标签2, Kind::TransparentLabel, 864, 654, 72, 24, "当前版本：", FontKind::Song14},
    {MainId::透明标签3, Kind::TransparentLabel, 941, 654, 80, 24, "测试版v1.1", FontKind::Song14},
    {MainId::透明标签4, Kind::TransparentLabel, 1038, 654, 64, 24, "最新版本：", FontKind::Song14},
    {MainId::透明标签5, Kind::TransparentLabel, 1108, 654, 96, 24, "最新版", FontKind::Song14},
    {MainId::透明标签7, Kind::TransparentLabel, 1128, 408, 40, 24, "", FontKind::System},
    // Outside the visible client area: they work but are never seen.
    {MainId::超文本浏览框1, Kind::Browser, 0, 800, 1184, 440, "", FontKind::System},
    {MainId::编辑框1, Kind::ScratchEdit, 344, 850, 760, 40, "", FontKind::System},
};

struct ColumnLayout {
    const char* title;
    int width;
    int format;
};

// Widths are in 96-dpi pixels, in sub-item order; column 1 holds the number that OnRowSelected
// reads. Together they make 972, one pixel less than the table's 977 minus two 2-pixel edges.
const ColumnLayout kColumns[] = {
    {"序号", 47, LVCFMT_LEFT},
    {"单号", 150, LVCFMT_CENTER},
    {"最后扫描时间", 150, LVCFMT_CENTER},
    {"快递公司", 100, LVCFMT_CENTER},
    {"地点和跟踪状态（双击查看走件流程）", 350, LVCFMT_CENTER},
    {"最后状态", 100, LVCFMT_CENTER},
    {"备注", 75, LVCFMT_CENTER},
};

struct TextColour {
    MainId id;
    COLORREF colour;
};

// Labels not listed here keep the transparent label class's own colour.
const TextColour kTransparentColours[] = {
    {MainId::透明标签6, RGB(0xFF, 0x50, 0x80)}, {MainId::透明标签5, RGB(0xFF, 0, 0)},
    {MainId::透明标签3, RGB(0, 0, 0xFF)},       {MainId::透明标签1, RGB(0, 0, 0)},
    {MainId::透明标签2, RGB(0, 0, 0)},          {MainId::透明标签4, RGB(0, 0, 0)},
};

// The fonts of a layout at layoutDpi; the texts shrink with the places where the window is
// laid out smaller than the screen's dpi.
FontHandle MakeFont(FontKind kind, int layoutDpi) {
    switch (kind) {
    case FontKind::Kai14:
        return CreateUiFontForDpi("楷体", 14, true, layoutDpi);
    case FontKind::Kai12:
        return CreateUiFontForDpi("楷体", 12, true, layoutDpi);
    case FontKind::Song19:
        return CreateUiFontForDpi("宋体", 19, true, layoutDpi);
    case FontKind::Song35:
        return CreateUiFontForDpi("宋体", 35, true, layoutDpi);
    case FontKind::Song14:
        return CreateUiFontForDpi("宋体", 14, true, layoutDpi);
    case FontKind::System:
        break;
    }
    // The system's message font, already scaled for the screen.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // Only a layout at another dpi than the system's rescales the message font. For example,
    // height -12 at a system dpi of 144 becomes MulDiv(-12, 120, 144) = -10 at 120.
    if (layoutDpi != SystemDpi())
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, layoutDpi, SystemDpi());
    return FontHandle(CreateFontIndirectW(&metrics.lfMessageFont));
}

HWND CreateOne(HWND parent, const ControlLayout& c) {
    const int id = static_cast<int>(c.id);
    const DWORD visible = WS_VISIBLE;
    switch (c.kind) {
    case Kind::Label:
        return CreateControl(parent, L"STATIC", c.text, visible | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, 0, c.x, c.y,
                             c.width, c.height, id);
    case Kind::NumbersEdit: {
        HWND edit =
            CreateControl(parent, L"EDIT", c.text,
                          visible | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT,
                          WS_EX_CLIENTEDGE, c.x, c.y, c.width, c.height, id);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0); // no 32 KB cap: users paste long lists
        MakeDigitInput(edit);
        return edit;
    }
    case Kind::IntervalEdit: {
        HWND edit = CreateControl(parent, L"EDIT", c.text, visible | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL,
                                  WS_EX_CLIENTEDGE, c.x, c.y, c.width, c.height, id);
        MakeDigitInput(edit);
        return edit;
    }
    case Kind::Button:
        return CreateControl(parent, L"BUTTON", c.text, visible | WS_TABSTOP | BS_PUSHBUTTON, 0, c.x, c.y, c.width,
                             c.height, id);
    case Kind::CheckBox:
        // Clipped by its siblings: the countdown caption overlaps its right end and stays readable.
        return CreateControl(parent, L"BUTTON", c.text, visible | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX, 0,
                             c.x, c.y, c.width, c.height, id);
    case Kind::ListView: {
        HWND list = CreateControl(parent, WC_LISTVIEWW, c.text,
                                  visible | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                  WS_EX_CLIENTEDGE, c.x, c.y, c.width, c.height, id);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        return list;
    }
    case Kind::TransparentLabel:
        return CreateControl(parent, kTransparentLabelClass, c.text, visible, 0, c.x, c.y, c.width, c.height, id);
    case Kind::Browser:
        // The page host is given its place and size already passed through Scale().
        return CreatePageHost(parent, id, Scale(c.x), Scale(c.y), Scale(c.width), Scale(c.height));
    case Kind::ScratchEdit:
        return CreateControl(parent, L"EDIT", c.text, visible | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, c.x, c.y, c.width,
                             c.height, id);
    }
    // Reached only for a kind not handled above.
    return nullptr;
}

// These kinds show one line of text that can grow too wide, so only they get the FittedTextProc
// subclass and font fitting.
bool ShowsALineOfText(Kind kind) {
    return kind == Kind::Label || kind == Kind::Button || kind == Kind::CheckBox || kind == Kind::TransparentLabel;
}

// Linear search by control id; null for a window that is not in kLayout.
const ControlLayout* LayoutOf(HWND control) {
    const int id = GetDlgCtrlID(control);
    for (const ControlLayout& c : kLayout) {
        if (static_cast<int>(c.id) == id) return &c;
    }
    return nullptr;
}

// The text's width in pixels in font, measured on the screen's DC; 0 when no DC is available.
int TextWidth(HFONT font, const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

std::wstring WindowTextW(HWND window) {
    // One extra character leaves room for the terminating null. The string is then cut to the
    // count actually copied, which is 0 on failure.
    std::wstring text(static_cast<size_t>(std::max(0, GetWindowTextLengthW(window))) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(window, text.data(), static_cast<int>(text.size())))));
    return text;
}

void AddColumns(HWND list) {
    int index = 0;
    for (const ColumnLayout& column : kColumns) {
        std::wstring title = ToWide(column.title);
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        lvc.fmt = column.format;
        // Widths at Scale() for now; LayOutColumns sets the final widths for the layout's dpi.
        lvc.cx = Scale(column.width);
        lvc.pszText = title.data();
        lvc.iSubItem = index;
        ListView_InsertColumn(list, index, &lvc);
        ++index;
    }
}

// The columns at dpi. Where rounding makes them together wider than the table (which they are
// not at 96 dpi), the widest gives up the difference, so no horizontal scroll bar appears.
void LayOutColumns(HWND list, int dpi) {
    int widths[std::size(kColumns)];
    int total = 0;
    size_t widest = 0;
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        widths[i] = ScaleForDpi(kColumns[i].width, dpi);
        total += widths[i];
        // The widest is judged by 96-dpi widths, and a tie keeps the first, so the route column
        // (350) is always the one that shrinks. If the scaled widths sum to 1218 and the room is
        // 1216, it gives up 2 pixels.
        if (kColumns[i].width > kColumns[widest].width) widest = i;
    }
    RECT outer;
    GetWindowRect(list, &outer);
    // The room is the table's outer width less its two client edges.
    const int room = (outer.right - outer.left) - 2 * GetSystemMetrics(SM_CXEDGE);
    if (total > room) widths[widest] -= total - room;
    for (size_t i = 0; i < std::size(kColumns); ++i)
        ListView_SetColumnWidth(list, static_cast<int>(i), widths[i]);
}

} // namespace

void MainWindow::CreateControls() {
    RegisterTransparentLabelClass();
    // The 96-dpi fonts come first, because FitTextFont measures the design width against them.
    designFonts_.clear();
    for (FontKind kind : kFontKinds)
        designFonts_.push_back(MakeFont(kind, 96));
    for (const ControlLayout& c : kLayout) {
        HWND control = CreateOne(Hwnd(), c);
        controls_[static_cast<size_t>(static_cast<int>(c.id) - kFirstMainId)] = control;
        // Subclass id 1 carries this window as reference data, so the static FittedTextProc can
        // call back into it.
        if (ShowsALineOfText(c.kind)) AddSubclass(control, FittedTextProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    AddColumns(Control(MainId::超级列表框1));
    // Above the check box it overlaps, so its first character is not painted over.
    SetWindowPos(Control(MainId::标签_倒计时), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The notice label's lower edge runs into the author line: it goes below its siblings and
    // leaves them their place, so painting the notice never wipes the author line's top.
    HWND notice = Control(MainId::透明标签6);
    SetWindowLongPtrW(notice, GWL_STYLE, GetWindowLongPtrW(notice, GWL_STYLE) | WS_CLIPSIBLINGS);
    SetWindowPos(notice, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const TextColour& t : kTransparentColours)
        SetTransparentLabelColour(Control(t.id), t.colour);
    // Runs last, once every control and its z-order exist; it moves and sizes them all for
    // layoutDpi_.
    LayOutControls();
}

// Every place, size, font and column width at layoutDpi_; at the screen's own dpi these are the
// places the controls were created at.
void MainWindow::LayOutControls() {
    const int dpi = layoutDpi_;
    // The old fonts go only at the end, once no control uses them.
    std::vector<FontHandle> oldFonts = std::move(fonts_);
    std::vector<FontHandle> oldFitted = std::move(fittedFonts_);
    fonts_.clear();
    fittedFonts_.clear();
    for (FontKind kind : kFontKinds)
        fonts_.push_back(MakeFont(kind, dpi));
    // During creation the window is hidden, so font changes redraw nothing and no invalidation is
    // needed.
    const BOOL redraw = IsWindowVisible(Hwnd());
    for (const ControlLayout& c : kLayout) {
        HWND control = Control(c.id);
        SetWindowPos(control, nullptr, ScaleForDpi(c.x, dpi), ScaleForDpi(c.y, dpi), ScaleForDpi(c.width, dpi),
                     ScaleForDpi(c.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<size_t>(c.font)].Get()), redraw);
        // Runs after the move and WM_SETFONT, since it reads the new client width and the
        // control's new font.
        FitTextFont(control);
    }
    LayOutColumns(Control(MainId::超级列表框1), dpi);
    气球提示框1_.SetFont(fonts_[static_cast<size_t>(FontKind::Kai14)].Get());
    if (redraw) InvalidateRect(Hwnd(), nullptr, TRUE);
}

void MainWindow::FitTextFont(HWND control) {
    const ControlLayout* c = LayoutOf(control);
    // Calls before the first layout has filled fonts_ do nothing.
    if (!c || !ShowsALineOfText(c->kind) || fonts_.empty()) return;
    const auto kind = static_cast<size_t>(c->font);
    HFONT font = fonts_[kind].Get();
    const std::wstring text = WindowTextW(control);
    if (!text.empty()) {
        RECT outer;
        RECT inner;
        GetWindowRect(control, &outer);
        GetClientRect(control, &inner);
        // The 96-dpi design width less the control's current border. Text already wider than that
        // at the design font overflowed by design and keeps the layout font. For example, a
        // borderless label 72 wide allows 72 pixels.
        const int width96 = c->width - ((outer.right - outer.left) - inner.right);
        if (TextWidth(designFonts_[kind].Get(), text) <= width96) {
            // Shrinks one pixel at a time until the text fits the client width or SmallerFont has
            // nothing smaller to give.
            while (TextWidth(font, text) > inner.right) {
                HFONT smaller = SmallerFont(font);
                if (smaller == font) break;
                font = smaller;
            }
        }
    }
    // A font already in use is not set again, so an unchanged control is not redrawn.
    if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(control));
}

// The same font a pixel smaller, made once per layout; the font itself where none is smaller.
HFONT MainWindow::SmallerFont(HFONT font) {
    LOGFONTW lf{};
    // Stepping toward zero shrinks the font whatever the sign of the height: -14 becomes -13 and
    // 14 becomes 13. A height of 1, 0 or -1 stops the shrinking.
    if (!GetObjectW(font, sizeof(lf), &lf) || std::abs(lf.lfHeight) <= 1) return font;
    lf.lfHeight += lf.lfHeight < 0 ? 1 : -1;
    // A font of the same height, weight and face made earlier is reused, so repeated fitting makes
    // no duplicates. Only LayOutControls clears fittedFonts_.
    for (const FontHandle& made : fittedFonts_) {
        LOGFONTW other{};
        if (GetObjectW(made.Get(), sizeof(other), &other) && other.lfHeight == lf.lfHeight &&
            other.lfWeight == lf.lfWeight && lstrcmpW(other.lfFaceName, lf.lfFaceName) == 0)
            return made.Get();
    }
    FontHandle made(CreateFontIndirectW(&lf));
    // On failure the font itself is returned, which ends FitTextFont's loop.
    if (!made) return font;
    fittedFonts_.push_back(std::move(made));
    return fittedFonts_.back().Get();
}

LRESULT CALLBACK MainWindow::FittedTextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR self) {
    // The control handles WM_SETTEXT first, so the fitting measures the new text.
    LRESULT result = CallNextSubclass(hwnd, message, wParam, lParam);
    if (message == WM_SETTEXT) reinterpret_cast<MainWindow*>(self)->FitTextFont(hwnd);
    return result;
}

} // namespace radar
