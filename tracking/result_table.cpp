/*
 * Wraps a list-view table: appending rows, setting and reading cell text through wide-to-GBK
 * conversion, drawing a cell whose text holds line breaks on a single line, and colouring single
 * cells. Cell colours live in a vector the caller owns. A hook in front of the owner's window
 * procedure answers the table's custom-draw notifications from that vector. The hook's state is
 * one static, so it serves one owner, table and vector at a time. SetCellColour installs the hook
 * and records a colour; ResetCellColours and the owner's destruction remove the hook.
 */
#include "tracking/result_table.h"

#include <commctrl.h>

#include <algorithm>

#include "win/code_page.h"
#include "win/subclass.h"

namespace radar {

namespace {

constexpr UINT_PTR kColourHookId = 0x52414441; // "RADA"

// The hooked owner, the table whose notifications are answered, whether the subclass is in place,
// and the caller's colour vector, which must outlive the hook.
struct ColourMechanism {
    HWND owner = nullptr;
    HWND table = nullptr;
    bool hooked = false;
    std::vector<CellColour>* colours = nullptr;
};

ColourMechanism& Mechanism() {
    static ColourMechanism mechanism;
    return mechanism;
}

// CLR_DEFAULT and CLR_NONE are turned into the system colour, so SetCellColour can compare a
// chosen colour with the colour the table really shows.
COLORREF TableTextColour(HWND table) {
    COLORREF colour = ListView_GetTextColor(table);
    return colour == CLR_DEFAULT || colour == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : colour;
}

// The text background falls back to the table's background, then to the system window colour.
COLORREF TableBackgroundColour(HWND table) {
    COLORREF colour = ListView_GetTextBkColor(table);
    if (colour == CLR_DEFAULT || colour == CLR_NONE) colour = ListView_GetBkColor(table);
    return colour == CLR_DEFAULT || colour == CLR_NONE ? GetSysColor(COLOR_WINDOW) : colour;
}

// A linear search returning the first match; SetCellColour keeps at most one entry per cell.
const CellColour* FindColour(const std::vector<CellColour>& colours, int row, int column) {
    for (const CellColour& colour : colours)
        if (colour.row == row && colour.column == column) return &colour;
    return nullptr;
}

void RepaintWholly(HWND table) {
    if (table) InvalidateRect(table, nullptr, TRUE);
}

// Only one cell's colours changed: the row is all that can look different. A row out of view
// repaints nothing, so a long run does not redraw the visible rows for every row it colours.
void RepaintRow(HWND table, int row) {
    RECT rect{};
    // LVM_GETITEMRECT reads the kind of rectangle from left; LVIR_BOUNDS asks for the whole row.
    // When the request fails, the whole table is repainted.
    rect.left = LVIR_BOUNDS;
    if (!SendMessageW(table, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)))
        return RepaintWholly(table);
    InvalidateRect(table, &rect, TRUE);
}

void Unhook(ColourMechanism& mechanism);

// In front of the owner's procedure through win/subclass (the common controls' subclass list
// would cost every message of the owner several property reads, each a round trip to the
// window server under Wine); taken out again, another procedure put in front meanwhile stays.
LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    ColourMechanism& mechanism = Mechanism();
    if (message == WM_NOTIFY && mechanism.colours) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == NM_CUSTOMDRAW && header->hwndFrom == mechanism.table) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            const DWORD stage = draw->nmcd.dwDrawStage;
            // Asking for sub-item notifications at the prepaint and item stages is what makes the
            // per-cell stage below arrive.
            if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
            if (stage == (CDDS_SUBITEM | CDDS_ITEMPREPAINT)) {
                const int row = static_cast<int>(draw->nmcd.dwItemSpec);
                const CellColour* colour = FindColour(*mechanism.colours, row, draw->iSubItem);
                // A cell without an entry has the table's own colours set on it, so it does not
                // keep the colours set for an earlier cell.
                draw->clrText = colour ? colour->textColour : TableTextColour(mechanism.table);
                draw->clrTextBk = colour ? colour->backgroundColour : TableBackgroundColour(mechanism.table);
            }
        }
    } else if (message == WM_NCDESTROY || message == WM_DESTROY) {
        // Unhook resets the hooked flag, so the second of the two destroy messages does nothing.
        Unhook(mechanism);
    }
    return CallNextSubclass(owner, message, wParam, lParam);
}

void Unhook(ColourMechanism& mechanism) {
    if (mechanism.hooked && mechanism.owner) RemoveSubclass(mechanism.owner, OwnerProc, kColourHookId);
    mechanism.hooked = false;
}

void DrawCellOnOneLine(NMLVCUSTOMDRAW& draw, const std::string& text) {
    HWND table = draw.nmcd.hdr.hwndFrom;
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    RECT cell{};
    // LVM_GETSUBITEMRECT takes the sub-item index in top and the kind of rectangle in left.
    cell.top = draw.iSubItem;
    cell.left = LVIR_LABEL;
    if (!SendMessageW(table, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell))) return;
    const bool selected =
        (SendMessageW(table, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool focused = GetFocus() == table;
    const bool showSelection = (GetWindowLongPtrW(table, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
    COLORREF textColour = draw.clrText, backColour = draw.clrTextBk;
    if (textColour == CLR_DEFAULT || textColour == CLR_NONE) textColour = TableTextColour(table);
    if (backColour == CLR_DEFAULT || backColour == CLR_NONE) backColour = TableBackgroundColour(table);
    // A selected row is drawn as the table draws its other cells.
    if (selected && focused) {
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        backColour = GetSysColor(COLOR_HIGHLIGHT);
    } else if (selected && showSelection) {
        textColour = GetSysColor(COLOR_BTNTEXT);
        backColour = GetSysColor(COLOR_BTNFACE);
    }
    HDC dc = draw.nmcd.hdc;
    const COLORREF oldBack = SetBkColor(dc, backColour);
    // ETO_OPAQUE with no text only fills the cell with the background colour.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
    const COLORREF oldText = SetTextColor(dc, textColour);
    const int oldMode = SetBkMode(dc, TRANSPARENT);

    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    // The column's alignment is read so the hand-drawn text lines up as the table's own drawing
    // would.
    SendMessageW(table, LVM_GETCOLUMNW, static_cast<WPARAM>(draw.iSubItem), reinterpret_cast<LPARAM>(&column));
    UINT align = DT_LEFT;
    if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) align = DT_CENTER;
    if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) align = DT_RIGHT;
    std::wstring lineW;
    // Line breaks are dropped, not replaced: "a\r\nb" is drawn as "ab".
    for (wchar_t c : ToWide(text))
        if (c != L'\r' && c != L'\n') lineW += c;
    InflateRect(&cell, -6, 0); // the table's own padding
    DrawTextW(dc, lineW.c_str(), static_cast<int>(lineW.size()), &cell,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

} // namespace

// Cells without CR or LF are left to the table. A cell with them is drawn here on one line, and
// the default drawing is skipped.
LRESULT AnswerTableCustomDraw(NMLVCUSTOMDRAW& draw) {
    const DWORD stage = draw.nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
    if (stage != (CDDS_SUBITEM | CDDS_ITEMPREPAINT)) return CDRF_DODEFAULT;
    const std::string text = TableCell(draw.nmcd.hdr.hwndFrom, static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem);
    if (text.find_first_of("\r\n") == std::string::npos) return CDRF_DODEFAULT;
    DrawCellOnOneLine(draw, text);
    return CDRF_SKIPDEFAULT;
}

int TableRowCount(HWND table) {
    return static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
}

int AppendTableRow(HWND table) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserting at the current row count appends the row. The new row's index is returned, or -1
    // when the insert fails.
    item.iItem = TableRowCount(table);
    item.pszText = const_cast<wchar_t*>(L"");
    return static_cast<int>(SendMessageW(table, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetTableCell(HWND table, int row, int column, const std::string& text) {
    std::wstring textW = ToWide(text);
    LVITEMW item{};
    item.iSubItem = column;
    // The wide buffer lives until the function returns, which is after the synchronous send has
    // used it.
    item.pszText = textW.data();
    SendMessageW(table, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::string TableCell(HWND table, int row, int column) {
    // The list view copies at most the buffer's size and says how much it copied: grow until
    // the text fits with room to spare.
    for (size_t size = 256;; size *= 4) {
        std::wstring buffer(size, L'\0');
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        auto n = static_cast<size_t>(
            SendMessageW(table, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (n + 1 < size || size >= (1u << 24)) {
            buffer.resize(std::min(n, size));
            return ToGbk(buffer);
        }
    }
}

void ClearTable(HWND table) {
    SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
}

void SetCellColour(std::vector<CellColour>& colours, HWND owner, HWND table, int row, int column, COLORREF text,
                   COLORREF background, bool useBackground) {
    ColourMechanism& mechanism = Mechanism();
    // The old hook has to be removed while mechanism.owner still names its window, because Unhook
    // removes the hook from that window.
    if (mechanism.hooked && mechanism.owner != owner) Unhook(mechanism);
    mechanism.owner = owner;
    mechanism.table = table;
    mechanism.colours = &colours;
    // hooked records whether AddSubclass succeeded; after a failure, the next call tries again.
    if (!mechanism.hooked) mechanism.hooked = AddSubclass(owner, OwnerProc, kColourHookId, 0);

    const COLORREF ownText = TableTextColour(table);
    const COLORREF ownBackground = TableBackgroundColour(table);
    // Without useBackground, the cell gets the table's own background.
    if (!useBackground) background = ownBackground;
    auto found = std::find_if(colours.begin(), colours.end(),
                              [&](const CellColour& c) { return c.row == row && c.column == column; });
    // A cell set back to exactly the table's colours loses its entry, so the vector holds only
    // cells that look different.
    const bool tablesOwn = text == ownText && background == ownBackground;
    if (found != colours.end()) {
        if (tablesOwn) {
            colours.erase(found);
        } else {
            found->textColour = text;
            found->backgroundColour = background;
        }
    } else if (!tablesOwn) {
        colours.push_back({row, column, text, background});
    }
    RepaintRow(table, row);
}

void ResetCellColours(std::vector<CellColour>& colours) {
    ColourMechanism& mechanism = Mechanism();
    // The hook is removed; the next SetCellColour puts it back. The repaint removes the old
    // colours from view, and it is skipped when no table was ever set.
    Unhook(mechanism);
    colours.clear();
    RepaintWholly(mechanism.table);
}

void ColourRow(std::vector<CellColour>& colours, HWND owner, HWND table, int row, RowColours rowColours) {
    // Only the first kColouredColumnCount columns are coloured, always with the background given.
    for (int column = 0; column < kColouredColumnCount; ++column)
        SetCellColour(colours, owner, table, row, column, rowColours.text, rowColours.background, true);
}

} // namespace radar
