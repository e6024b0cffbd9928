#pragma once
// The engine that restyles the program's message boxes: its settings, the records it keeps
// per skinned dialog and per control family, the window properties it sets, and its lists.
//
// Lists are shared by every thread that shows a box (the user-interface thread and the
// start-up worker), so every change to DialogList or to a record's family lists is made
// under EngineLock(). A record itself is painted only by its dialog's own thread.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace radar {

// Settings, set once at start-up (SetSkinEngineDefaults) and not changed afterwards.
struct SkinSettings {
    bool skinControls = false;       // when off, the control passes register nothing
    COLORREF accentColour = 0;       // hot, focus, pressed and selection tints
    int controlFillAlpha = 0;        // alpha of the white fill behind edit-type controls
    COLORREF themeColour = 0x000000; // the dialog base
    std::string backgroundPicture;   // encoded picture drawn under the dialog; empty: none
    bool trackBarBox = false;        // track bars draw a rounded box behind themselves
    bool listBorderFrame = false;    // bordered list-type controls get accent frames
    bool comboEditSkinning = false;  // skin the edit child of a combo box
};

SkinSettings& Skin();
// Start-up defaults: accent 0xDDCA22, fill alpha 160, controls, track-bar box and list
// frames on; combo edit skinning stays off.
void SetSkinEngineDefaults();

// Window property names; fixed strings, shared by every family.
namespace prop {
inline constexpr wchar_t kPreviousProc[] = L"Hw_hProc"; // previous window procedure
inline constexpr wchar_t kNumber[] = L"Hw_lbID";        // dialog number / control number
inline constexpr wchar_t kDialogNumber[] = L"Hw_FuID";  // a control's dialog number
inline constexpr wchar_t kToolbarProc[] = L"Kj_hProc";
inline constexpr wchar_t kToolbarNumber[] = L"Kj_lbID";
inline constexpr wchar_t kToolbarDialog[] = L"Kj_FuID";
inline constexpr wchar_t kImageObject[] = L"Kj_wtjb";   // toolbar image list / edit GDI object
inline constexpr wchar_t kDrawObject[] = L"Kj_dxjb";    // an edit-family GDI object
inline constexpr wchar_t kTextColour[] = L"Kj_Ztys";    // a control's text colour
inline constexpr wchar_t kOverlayState[] = L"Mngd_zct"; // scroll-bar overlay state
inline constexpr wchar_t kPageWindow[] = L"Mb_zpf";     // a container's page window
inline constexpr wchar_t kCustomBack[] = L"Zqk_Szqk";
inline constexpr wchar_t kCustomBackColour[] = L"Zqk_bjs";
inline constexpr wchar_t kCustomBackAlpha[] = L"Zqk_bjstmd";
inline constexpr wchar_t kSurfaceDisplaced[] = L"Ck_Ycjdx"; // what the surface bitmap displaced
inline constexpr wchar_t kSurfaceBitmap[] = L"Ck_wtjbdx";   // the dialog's surface bitmap
inline constexpr wchar_t kDialogMenu[] = L"Ck_cdjb";        // a menu destroyed with the dialog
} // namespace prop

// Integer window properties (a missing one reads as 0).
void SetIntProp(HWND window, const wchar_t* name, intptr_t value);
intptr_t IntProp(HWND window, const wchar_t* name);

// Family codes of the hover state.
inline constexpr int kFamilyButton = 0; // push buttons, check boxes, radio buttons
inline constexpr int kFamilyEdit = 1;
inline constexpr int kFamilyTrackBar = 2;
inline constexpr int kFamilyCombo = 3;
inline constexpr int kFamilyUpDown = 8;
inline constexpr int kFamilyHeader = 9;

// Button kinds.
inline constexpr int kButtonPush = 0;
inline constexpr int kButtonRadio = 4;
inline constexpr int kButtonCheck = 5;

// ControlFontInfo: a control's font as GDI+ sees it.
struct ControlFont {
    std::string name; // GBK
    float size = 12;
    int style = 0;
};

struct ButtonRecord {
    HWND window = nullptr;
    WNDPROC previousProc = nullptr;
    int kind = kButtonPush;
    int checked = 0;
    HWND dialog = nullptr;
    std::string text; // GBK; the window text, replaced on every WM_SETTEXT
    bool focused = false;
    ControlFont font;
    int textColour = -1; // -1: the control's "Kj_Ztys" property gives the colour
    bool pressed = false;
};

struct EditRecord {
    HWND window = nullptr;
    WNDPROC previousProc = nullptr;
    HWND verticalOverlay = nullptr;
    HWND horizontalOverlay = nullptr;
    int drawingState = 0;
};

struct ComboRecord {
    HWND window = nullptr;
    WNDPROC previousProc = nullptr;
    int drawingState = 0;
};

struct StaticRecord {
    HWND window = nullptr;
    WNDPROC previousProc = nullptr;
    int imageAlignment = 0; // 0 top left, 1 bottom right, 2 centred, 3 stretched
    int kind = 1;           // kStaticText, kStaticBitmap, kStaticIcon
    ControlFont font;
};

struct SimpleControlRecord { // track bars, progress bars, list-type, up-down and header controls
    HWND window = nullptr;
    WNDPROC previousProc = nullptr;
};

struct ToolbarRecord { // toolbars and containers
    HWND window = nullptr;
    WNDPROC previousProc = nullptr;
    HFONT font = nullptr;
    HIMAGELIST imageList = nullptr;
};

// One list per family; push and check buttons share one. A control's number is its 1-based
// position in its family's list.
struct FamilyLists {
    std::vector<ButtonRecord> buttons;
    std::vector<EditRecord> edits;
    std::vector<ComboRecord> combos;
    std::vector<SimpleControlRecord> trackBars;
    std::vector<SimpleControlRecord> progressBars;
    std::vector<SimpleControlRecord> lists;
    std::vector<SimpleControlRecord> upDowns;
    std::vector<SimpleControlRecord> headers;
    std::vector<StaticRecord> statics;
    std::vector<ToolbarRecord> toolbars;
    std::vector<ToolbarRecord> containers;
};

// Every window a family registered, for renumbering.
std::vector<HWND> FamilyWindows(const FamilyLists& lists);

struct TitleButton {
    int width = 38;
    int height = 18;
    std::string picture; // PNG bytes
    float state = 0;
    std::string tooltip; // GBK
    float x = 0, y = 0, w = 0, h = 0;
};

// A memory DC with the bitmap selected into it and the object that displaced.
struct MemoryDcSlot {
    HDC dc = nullptr;
    HGDIOBJ displaced = nullptr;
};

struct HoverState {
    int underPointer = 0;   // number of the control under the pointer
    int lastDrawnHot = 0;   // number of the control last drawn hot
    int lastHotFamily = -1; // family code of the control last drawn hot
};

struct DialogSkinRecord {
    HWND window = nullptr;
    bool closeButtonWanted = true;
    std::vector<TitleButton> titleButtons;
    int stripX = 0, stripY = 0, stripWidth = 0, stripHeight = 0;
    FamilyLists families;
    HDC surface = nullptr; // the dialog's back buffer; its bitmap and what it displaced are
                           // in the properties "Ck_wtjbdx" and "Ck_Ycjdx"
    // A copy of the surface as the dialog itself painted it, without any control: controls
    // take their background from here, so a control repainted over its own earlier image
    // does not pile its translucent layers up.
    HDC base = nullptr;
    std::array<MemoryDcSlot, 3> familyDcs;
    bool closeHot = false;
    HoverState hover;
    bool fadeStarted = false;
};

// The skinned dialogs that are open, in order; a dialog's number is its position from 1.
// Records are owned by the list and stay where they are until their dialog is released.
class DialogListType {
public:
    DialogSkinRecord* Find(HWND window);
    DialogSkinRecord* At(int number); // 1-based; null when out of range
    int NumberOf(HWND window);        // 0 when not listed
    int Append(std::unique_ptr<DialogSkinRecord> record);
    // Takes the record out; the others move up (renumber them afterwards).
    std::unique_ptr<DialogSkinRecord> Remove(HWND window);
    int Count() const { return static_cast<int>(records_.size()); }
    void Clear() { records_.clear(); }

private:
    std::vector<std::unique_ptr<DialogSkinRecord>> records_;
};

// The engine's lock: held for every change to DialogList or a record's family lists.
std::recursive_mutex& EngineLock();
DialogListType& DialogList();

// The engine's global lists of windows it took over outside a dialog's own record
// (containers, scroll-bar overlays, registered menus and the like): nine lists.
inline constexpr int kEngineWindowListCount = 9;
std::array<std::vector<HWND>, kEngineWindowListCount>& EngineWindowLists();

// Built once before the main window (the start-up's global objects) and emptied at exit.
void BuildSkinEngineLists();
void ClearSkinEngineLists();

// The record of the dialog whose number a window holds (a dialog's "Hw_lbID", a control's
// "Hw_FuID"). Null when there is none.
DialogSkinRecord* RecordOfDialogNumber(int number);
DialogSkinRecord* RecordOfControl(HWND control);

} // namespace radar
