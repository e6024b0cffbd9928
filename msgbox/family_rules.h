#pragma once
// The control families' rules that need no window: which buttons the check-box pass takes,
// which list-type controls get the accent frame, and the lengths the bars draw.
// Portable, so they are tested natively too.
#include <cstdint>

namespace radar {

// The kind the check-box pass gives a button of that style: 5 for a check box (0x2 set,
// 0x4 clear), 4 for an automatic radio button (0x1 and 0x8 set, 0x2 and 0x4 clear), 0 for
// any other button, owner-drawn ones included, which the pass leaves alone.
int CheckButtonKindOf(uint32_t style);

// Whether a list-type control has a border the accent frame replaces: WS_BORDER, or a
// client, window or modal-frame edge. Two pixels wide for a client or modal edge, else one.
bool HasListBorder(uint32_t style, uint32_t exStyle);
int ListBorderWidth(uint32_t style, uint32_t exStyle);

// Length in pixels of a bar's done part: position within [low, high] over the length;
// a position outside the range is clamped, an empty or reversed range draws nothing.
int DoneLength(int low, int high, int position, int length);

// One pixel (0x00RRGGBB) of the system's drawing made on the colour key 0xFF00FF, laid
// over the background pixel: the key itself leaves the background; a pixel smoothed
// against the key (its green below its red and blue, as text edges on 0xFF00FF are) has
// its share of key replaced by the same share of the background, so grey text keeps
// clean edges; any other pixel is the system's own and covers the background.
uint32_t KeyedPixelOver(uint32_t layer, uint32_t background);

} // namespace radar
