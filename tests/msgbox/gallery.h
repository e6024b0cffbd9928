#pragma once
// A standard dialog (class "#32770") built from an in-memory template that holds one
// control of every family the skin knows, shown modeless while the dialog hook is
// installed, so the skin restyles it as it would any dialog.
#include <windows.h>
#include <commctrl.h>

namespace radar::test {

enum GalleryId : int {
    kIdPush = 101,
    kIdCheck,
    kIdRadio1,
    kIdRadio2,
    kIdEdit,
    kIdCombo,
    kIdList,
    kIdListView,
    kIdTree,
    kIdProgress,
    kIdTrack,
    kIdUpDown,
    kIdToolbar,
    kIdText,
    kIdIcon,
    kIdBitmap,
    kIdTab,
    kIdTabCheck,
};

class Gallery {
public:
    // Shows the gallery with the hook installed and waits until its first paint is done;
    // with skinControls false, the skin-controls setting is off meanwhile.
    explicit Gallery(bool skinControls = true);
    ~Gallery();
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    HWND Window() const { return dialog_; }
    HWND Item(int id) const;
    // A pixel of the dialog's surface at a point of the control's client area.
    COLORREF SurfacePixel(int id, int x, int y) const;
    COLORREF SurfacePixelOf(HWND control, int x, int y) const;
    void Close();

private:
    HWND dialog_ = nullptr;
};

// Messages are processed until the condition holds (bounded).
bool PumpUntil(bool (*condition)(void*), void* context, DWORD timeoutMs = 10000);
void PumpPending();

} // namespace radar::test
