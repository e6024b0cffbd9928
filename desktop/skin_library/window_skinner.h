#pragma once
// Which windows of the user-interface thread wear the skin, and the window procedure put in
// front of each of them. Message boxes (#32770) and everything inside them are left to the
// program's own message-box skin engine.
#include <windows.h>

namespace radar::skin {

enum class WindowKind : unsigned char { TopLevel, PushButton, Edit, ListView, Header };

enum CaptionButton : int { kNoButton = 0, kMinimiseButton, kMaximiseButton, kCloseButton };

struct WindowRecord {
    WNDPROC previous;
    WindowKind kind;
    bool framed;        // a top-level window with a caption: we draw its frame
    bool active;        // its caption shows the active look
    bool hot;           // the mouse is over the control
    bool tracking;      // a caption button is held down
    bool pressedInside; // ... and the mouse is still over it
    int hotButton;
    int pressedButton;
    int regionWidth; // the size the window region was made for
    int regionHeight;
};

// Starts skinning on the calling thread: a creation hook for later windows, and every window
// the thread already has. Later calls restyle every window with the skin now in use.
bool SkinCallingThread();

WindowRecord* RecordOf(HWND hwnd);
LRESULT CallPrevious(HWND hwnd, const WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace radar::skin
