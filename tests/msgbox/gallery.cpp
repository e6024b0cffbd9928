/*
 * Builds a modeless standard dialog from a template assembled word by word in memory, holding one
 * control of each family the skin handles, and gives tests the control handles and pixels read
 * from the skin's painted surface. TemplateBuilder lays out the header and items, and
 * GalleryTemplate patches the item count in at the end. The Gallery constructor creates the dialog
 * while the dialog hook is installed, then pumps until DialogSurface reports a surface.
 * GalleryProc fills the controls at WM_INITDIALOG and keeps the GDI objects it makes in a window
 * property, which WM_DESTROY takes back and frees. Close destroys the window once, and the
 * destructor calls it.
 */
#include "tests/msgbox/gallery.h"

#include <string>
#include <vector>

#include "msgbox/dialog_skin.h"
#include "msgbox/family_install.h"
#include "msgbox/skin_engine.h"
#include "win/message_pump.h"

namespace radar::test {

namespace {

// Writes a DLGTEMPLATE and its DLGITEMTEMPLATEs as 16-bit words, so a byte offset is always twice
// the word count.
class TemplateBuilder {
public:
    void Words(std::initializer_list<WORD> words) { data_.insert(data_.end(), words); }
    // Low word first, the order in which the template stores a DWORD.
    void Dword(DWORD value) { Words({LOWORD(value), HIWORD(value)}); }
    // Each wchar_t is one UTF-16 unit here, copied as one word, then a 0 terminator; an empty
    // string writes only the terminator.
    void Text(const wchar_t* text) {
        for (; *text; ++text)
            data_.push_back(static_cast<WORD>(*text));
        data_.push_back(0);
    }
    // Each item must start on a DWORD boundary. With an odd word count the next byte offset is 2
    // mod 4, so one zero word pads it.
    void Align() {
        if (data_.size() % 2) data_.push_back(0);
    }
    // Item layout: style, extended style 0, position and size in dialog units, id, class name and
    // title as strings, then a zero word meaning no creation data. Every item is forced to be a
    // visible child.
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, const wchar_t* cls, const wchar_t* text) {
        Align();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Words({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy), id});
        Text(cls);
        Text(text);
        Words({0});
        ++count_;
    }
    std::vector<WORD>& Data() { return data_; }
    WORD Count() const { return count_; }

private:
    std::vector<WORD> data_;
    // Counts the items written; the header's own item-count field is patched from it.
    WORD count_ = 0;
};

// Built with every control; the count is patched in at the end.
std::vector<WORD> GalleryTemplate() {
    TemplateBuilder t;
    t.Dword(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    t.Dword(0);
    t.Words({0, 10, 10, 330, 250}); // item count, x, y, cx, cy
    t.Words({0, 0});                // no menu, the standard dialog class
    t.Text(L"控件一览");
    // Point size 9, then the face name; the dialog manager reads both only because DS_SETFONT is
    // set.
    t.Words({9});
    t.Text(L"宋体");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 60, 16, kIdPush, L"BUTTON", L"确定");
    t.Item(BS_AUTOCHECKBOX | WS_TABSTOP, 80, 10, 70, 14, kIdCheck, L"BUTTON", L"复选框");
    t.Item(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 160, 10, 60, 14, kIdRadio1, L"BUTTON", L"单选一");
    t.Item(BS_AUTORADIOBUTTON, 230, 10, 60, 14, kIdRadio2, L"BUTTON", L"单选二");
    t.Item(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 10, 32, 100,
           40, kIdEdit, L"Edit", L"");
    t.Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 120, 32, 90, 80, kIdCombo, L"ComboBox", L"");
    t.Item(LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 220, 32, 100, 40, kIdList, L"ListBox", L"");
    t.Item(LVS_REPORT | WS_BORDER | WS_TABSTOP, 10, 80, 150, 50, kIdListView, L"SysListView32", L"");
    t.Item(TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | WS_BORDER | WS_TABSTOP, 170, 80, 150, 50, kIdTree,
           L"SysTreeView32", L"");
    t.Item(0, 10, 138, 150, 10, kIdProgress, L"msctls_progress32", L"");
    t.Item(TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 170, 136, 120, 16, kIdTrack, L"msctls_trackbar32", L"");
    t.Item(0, 300, 136, 12, 16, kIdUpDown, L"msctls_updown32", L"");
    t.Item(CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | TBSTYLE_FLAT, 10, 158, 150, 80, kIdToolbar,
           L"ToolbarWindow32", L"");
    t.Item(SS_LEFT, 170, 160, 80, 10, kIdText, L"Static", L"文字标签");
    t.Item(SS_ICON, 260, 160, 20, 20, kIdIcon, L"Static", L"");
    t.Item(SS_BITMAP | SS_CENTERIMAGE, 170, 190, 60, 30, kIdBitmap, L"Static", L"");
    std::vector<WORD> data = t.Data();
    data[4] = t.Count(); // cdit follows style and extended style
    return data;
}

// The image list and bitmap the gallery creates itself, which it must free at WM_DESTROY.
struct GalleryObjects {
    HIMAGELIST images = nullptr;
    HBITMAP bitmap = nullptr;
};

void FillToolbar(HWND toolbar, GalleryObjects& objects) {
    // Sent before TB_ADDBUTTONSW so the toolbar reads each TBBUTTON at this size.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Room for three images: the three system icons, which take indices 0 to 2.
    objects.images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
    for (LPCWSTR icon : {IDI_INFORMATION, IDI_WARNING, IDI_ERROR})
        ImageList_AddIcon(objects.images, LoadIconW(nullptr, icon));
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(objects.images));
    TBBUTTON buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = 200 + i;
        // The third button (command 202) is added disabled; the first two are enabled.
        buttons[i].fsState = static_cast<BYTE>(i == 2 ? 0 : TBSTATE_ENABLED);
        buttons[i].fsStyle = BTNS_BUTTON;
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    // Its first child, a tab control, is the container whose children are skinned too.
    RECT rect{};
    GetClientRect(toolbar, &rect);
    // Fills the toolbar's client area from 30 pixels down, inset 2 pixels at the sides and bottom,
    // hence width right - 4 and height bottom - 32.
    HWND tab = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 2, 30, rect.right - 4,
                               rect.bottom - 32, toolbar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdTab)),
                               nullptr, nullptr);
    // A window made with CreateWindowExW does not get the dialog font the way template items do,
    // so the dialog's font is copied here.
    SendMessageW(tab, WM_SETFONT, SendMessageW(GetParent(toolbar), WM_GETFONT, 0, 0), 0);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"第一页");
    SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<wchar_t*>(L"第二页");
    SendMessageW(tab, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
    // Parented to the tab, not the toolbar, so Gallery::Item reaches it through the tab.
    HWND inner = CreateWindowExW(0, L"BUTTON", L"页内选项", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 8, 26, 90, 18, tab,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdTabCheck)), nullptr, nullptr);
    SendMessageW(inner, WM_SETFONT, SendMessageW(GetParent(toolbar), WM_GETFONT, 0, 0), 0);
}

void FillControls(HWND dialog, GalleryObjects& objects) {
    SetDlgItemTextW(dialog, kIdEdit, L"单号：SF1234567\r\n已签收");
    HWND combo = GetDlgItem(dialog, kIdCombo);
    for (const wchar_t* text : {L"顺丰速运", L"圆通速递", L"中通快递"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Selects the second string, at index 1.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    HWND list = GetDlgItem(dialog, kIdList);
    for (const wchar_t* text : {L"第一行", L"第二行", L"第三行", L"第四行", L"第五行"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    HWND view = GetDlgItem(dialog, kIdListView);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 90;
    column.pszText = const_cast<wchar_t*>(L"单号");
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = const_cast<wchar_t*>(L"状态");
    SendMessageW(view, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    LVITEMW row{};
    row.mask = LVIF_TEXT;
    row.pszText = const_cast<wchar_t*>(L"SF1234567");
    SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
    HWND tree = GetDlgItem(dialog, kIdTree);
    TVINSERTSTRUCTW node{};
    node.hInsertAfter = TVI_LAST;
    node.item.mask = TVIF_TEXT;
    node.item.pszText = const_cast<wchar_t*>(L"快递公司");
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&node)));
    // The second insert becomes a child of the first item; the root is then expanded so the child
    // shows.
    node.hParent = root;
    node.item.pszText = const_cast<wchar_t*>(L"顺丰");
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&node));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    HWND progress = GetDlgItem(dialog, kIdProgress);
    // Range 0 to 100 at 40. The DoneLength table uses the same numbers for the gallery's bar: over
    // a length of 200, 80 is done.
    SendMessageW(progress, PBM_SETRANGE32, 0, 100);
    SendMessageW(progress, PBM_SETPOS, 40, 0);
    HWND track = GetDlgItem(dialog, kIdTrack);
    // TRUE redraws; MAKELPARAM packs the 0..10 range into the low and high words.
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(track, TBM_SETPOS, TRUE, 3);
    SendMessageW(GetDlgItem(dialog, kIdUpDown), UDM_SETRANGE32, 0, 9);
    SendMessageW(GetDlgItem(dialog, kIdIcon), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)),
                 0);
    // A small picture for the bitmap static: a blue square with a white band.
    HDC screen = GetDC(nullptr);
    // Made compatible with the screen DC rather than with the new memory DC, whose default bitmap
    // would make it monochrome.
    objects.bitmap = CreateCompatibleBitmap(screen, 24, 24);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, objects.bitmap);
    RECT all{0, 0, 24, 24}, band{0, 10, 24, 14};
    HBRUSH blue = CreateSolidBrush(RGB(40, 90, 200));
    FillRect(dc, &all, blue);
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(blue);
    // The bitmap is selected out and the DC deleted before the static receives it, so no DC still
    // holds it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    SendMessageW(GetDlgItem(dialog, kIdBitmap), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(objects.bitmap));
    FillToolbar(GetDlgItem(dialog, kIdToolbar), objects);
}

INT_PTR CALLBACK GalleryProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Allocated once per dialog and reached only through the property, which WM_DESTROY
        // removes and deletes.
        auto* objects = new GalleryObjects;
        SetPropW(dialog, L"GalleryObjects", objects);
        FillControls(dialog, *objects);
        (void)lParam;
        // TRUE lets the dialog manager set the default focus.
        return TRUE;
    }
    case WM_CLOSE:
        // The dialog is modeless, so it is destroyed here rather than ended with EndDialog.
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        // Null when the property was never set; then nothing is freed.
        if (auto* objects = static_cast<GalleryObjects*>(RemovePropW(dialog, L"GalleryObjects"))) {
            // The static gives back the picture it holds; the toolbar leaves its list to us.
            HGDIOBJ held =
                reinterpret_cast<HGDIOBJ>(SendMessageW(GetDlgItem(dialog, kIdBitmap), STM_SETIMAGE, IMAGE_BITMAP, 0));
            if (held) DeleteObject(held);
            // When the handle handed back differs from the one created, both are deleted; when
            // they are the same, it is deleted only once.
            if (held != objects->bitmap) DeleteObject(objects->bitmap);
            // The list is detached first so the toolbar no longer refers to it once it is
            // destroyed next.
            SendMessageW(GetDlgItem(dialog, kIdToolbar), TB_SETIMAGELIST, 0, 0);
            ImageList_Destroy(objects->images);
            delete objects;
        }
        // FALSE leaves the message to default dialog processing.
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// Wraps a C-style callback and its context in the callable WaitUntil takes, and returns
// WaitUntil's result.
bool PumpUntil(bool (*condition)(void*), void* context, DWORD timeoutMs) {
    return WaitUntil([&] { return condition(context); }, timeoutMs);
}

void PumpPending() {
    ProcessPendingMessages();
}

// The hook must be installed before CreateDialogIndirectParamW so it sees the new dialog, and it
// is removed right after the call. The template vector lives until the call has read it.
Gallery::Gallery(bool skinControls) {
    SetSkinEngineDefaults(); // as the program's start-up does
    Skin().skinControls = skinControls;
    InstallControlFamilies();
    InstallDialogHook();
    std::vector<WORD> data = GalleryTemplate();
    dialog_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(data.data()),
                                         nullptr, GalleryProc, 0);
    RemoveDialogHook();
    // Shown and painted: the surface exists once the dialog's first paint has run.
    WaitUntil([this] { return dialog_ && DialogSurface(dialog_) != nullptr; }, 10000);
    // Set back to true once the first paint is seen, whatever the argument was.
    Skin().skinControls = true;
    WaitUntil([] { return false; }, 0);
    ProcessPendingMessages();
}

Gallery::~Gallery() {
    Close();
}

void Gallery::Close() {
    // IsWindow covers a dialog already destroyed elsewhere. Nulling dialog_ makes a second Close,
    // and the destructor after an explicit Close, do nothing but pump.
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
    dialog_ = nullptr;
    // Lets messages posted during destruction be handled before the test goes on.
    ProcessPendingMessages();
}

HWND Gallery::Item(int id) const {
    // The tab and its check box are not children of the dialog, so GetDlgItem on dialog_ cannot
    // find them. Each is looked up under its own parent, recursively: the check box under the tab,
    // and the tab under the toolbar.
    if (id == kIdTab) return GetDlgItem(Item(kIdToolbar), kIdTab);
    if (id == kIdTabCheck) return GetDlgItem(Item(kIdTab), kIdTabCheck);
    return GetDlgItem(dialog_, id);
}

COLORREF Gallery::SurfacePixelOf(HWND control, int x, int y) const {
    // The surface is addressed in window coordinates, with its origin at the dialog window's
    // top-left corner.
    HDC surface = DialogSurface(dialog_);
    if (!surface) return CLR_INVALID;
    RECT dialogRect{};
    GetWindowRect(dialog_, &dialogRect);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    // Example: dialog window at screen (100, 200), control client origin at (130, 260), x 5 and y
    // 2 give surface pixel (35, 62).
    return GetPixel(surface, origin.x - dialogRect.left + x, origin.y - dialogRect.top + y);
}

COLORREF Gallery::SurfacePixel(int id, int x, int y) const {
    return SurfacePixelOf(Item(id), x, y);
}

} // namespace radar::test
