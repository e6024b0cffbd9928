#pragma once
// The skinned frame of a top-level window: caption bar, border, caption buttons that send the
// same system commands as the system's own, the face colour and the colours the window hands
// to its controls.
#include <windows.h>

#include "desktop/skin_library/skin_state.h"
#include "desktop/skin_library/window_skinner.h"

namespace radar::skin {

LRESULT TopLevelMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam, LPARAM lParam,
                        bool& handled);

// Gives a framed window the skin's outline (rounded top corners); `force` remakes it even when
// the window's size is the one it was made for.
void UpdateRegion(HWND hwnd, WindowRecord& record, const Theme& theme, bool force);

} // namespace radar::skin
