#pragma once
// The instructions window: one annotated picture of the main window, shown modally.
#include <windows.h>

#include "win/handle.h"
#include "win/window.h"

namespace radar {

inline constexpr wchar_t kGuideWindowClass[] = L"RadarGuideWindow";
inline constexpr int kGuidePictureBoxId = 3001; // 图片框1

class GuideWindow : public Window {
public:
    ~GuideWindow() override;
    // Creates the window owned by owner and runs its creation handler; not shown yet.
    bool Create(HWND owner);
    HWND 图片框1() const { return pictureBox_; }
    // The owner that showing the guide disabled: enabled again when the guide closes.
    void EnableOwnerOnClose(HWND owner) { ownerToEnable_ = owner; }
    // The decoded picture; empty when it could not be decoded.
    HBITMAP Picture() const { return picture_.Get(); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void GuideCreated();
    void FitToScreen();
    void Close();
    void DrawPicture(const DRAWITEMSTRUCT& item);

    HWND pictureBox_ = nullptr;
    HWND ownerToEnable_ = nullptr;
    BitmapHandle picture_;
};

// Loads a new instructions window and waits, with messages processed, until the user closes it.
// The owner is disabled meanwhile, as under a modal dialog.
void ShowGuide(HWND owner);

} // namespace radar
