/*
 * Finds a carried skin by number in one concatenated byte array and hands it, or a window alpha,
 * to the mapped skin library's exports.
 */
#include "desktop/skin_selection.h"

#include "assets/skin_assets.h"

namespace radar {

std::span<const uint8_t> SkinFile(int32_t number) {
    // The number is checked against both the declared count and the table's own count, so a
    // shorter table yields an empty span rather than a read past its end.
    if (number < 1 || number > kSkinCount || static_cast<unsigned>(number) > kSkinFiles_count) return {};
    size_t offset = 0;
    // The offset is the sum of the preceding lengths: skin 3 starts at lengths[0] + lengths[1].
    for (int32_t i = 1; i < number; ++i)
        offset += kSkinFiles_lengths[i - 1];
    return {kSkinFiles + offset, kSkinFiles_lengths[number - 1]};
}

void SelectSkin(const MemoryLibrary& library, int32_t number) {
    const std::span<const uint8_t> file = SkinFile(number);
    if (file.empty()) return;
    AttachSkin(library, file);
}

uint32_t AttachSkin(const MemoryLibrary& library, std::span<const uint8_t> skinFile) {
    const uintptr_t attach = library.GetProc("SkinH_AttachRes");
    if (attach == 0) return 0;
    // The library keeps the address: the skin files live as long as the program.
    return CallProc(attach, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(skinFile.data())),
                    static_cast<uint32_t>(skinFile.size()), 0, 0, 0, 0, 0, 0, 0, 0);
}

uint32_t SetSkinAlpha(const MemoryLibrary& library, HWND window, int32_t alpha) {
    const uintptr_t setAlpha = library.GetProc("SkinH_SetWindowAlpha");
    if (setAlpha == 0) return 0;
    return CallProc(setAlpha, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), static_cast<uint32_t>(alpha),
                    0, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace radar
