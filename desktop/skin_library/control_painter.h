#pragma once
// The skinned controls: push buttons (normal, hot, pressed, disabled, focused, default), the
// borders of edit boxes and list views, the list view's colours and its header.
#include <windows.h>

#include "desktop/skin_library/skin_state.h"
#include "desktop/skin_library/window_skinner.h"

namespace radar::skin {

LRESULT PushButtonMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam,
                          LPARAM lParam, bool& handled);
LRESULT BorderedMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam, LPARAM lParam,
                        bool& handled);
LRESULT HeaderMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam, LPARAM lParam,
                      bool& handled);

// Brings a skinned window up to the skin in use (after a skin is attached).
void Restyle(HWND hwnd, WindowRecord& record, const Theme& theme);

} // namespace radar::skin
