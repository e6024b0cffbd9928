#pragma once
// The program's look: one of the 33 carried skin files handed to the skin library, and a
// window's transparency set through it. Both calls go to the library's exports, looked up by
// name in the mapped library and called with ten 32-bit arguments.
#include <windows.h>

#include <cstdint>
#include <span>

#include "desktop/memory_library.h"

namespace radar {

inline constexpr int32_t kSkinCount = 33;

// The whole file of skin `number` (1 to 33) among the constants; empty for any other number.
std::span<const uint8_t> SkinFile(int32_t number);

// Skins 1 to 33 go to AttachSkin; any other number does nothing.
void SelectSkin(const MemoryLibrary& library, int32_t number);
// The library's result, or 0 when the library has no such export (for instance when it could
// not be loaded): then nothing is called.
uint32_t AttachSkin(const MemoryLibrary& library, std::span<const uint8_t> skinFile);
uint32_t SetSkinAlpha(const MemoryLibrary& library, HWND window, int32_t alpha);

} // namespace radar
