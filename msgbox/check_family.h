#pragma once
// Check boxes and automatic radio buttons (pass 2): registered in the dialog's button list
// with the button procedure, and painted here in the skin's look.
#include <windows.h>

#include "msgbox/skin_engine.h"

namespace radar {

void CheckAndRadioPass(int dialogNumber, HWND parent, int extraWidth);
void PaintCheckBox(const ButtonRecord& button, HDC target, UINT state);
void PaintRadioButton(const ButtonRecord& button, HDC target, UINT state);

// Geometry both painters share: the 12-pixel box or circle two pixels from the left edge,
// vertically centred, with the text four pixels right of it.
inline constexpr int kMarkLeft = 2;
inline constexpr int kMarkSize = 12;
inline constexpr int kMarkTextGap = 4;
inline int MarkTop(int height) {
    return (height - kMarkSize) / 2;
}

} // namespace radar
