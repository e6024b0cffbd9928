#pragma once
// The skin library image and the 33 skin files, carried among the program's constants. Both
// are made from our own sources by the build (desktop/skin_library, tools/make_skins.py).
#include <cstdint>
#include <span>

namespace radar {

extern const unsigned char kSkinLibraryBytes[];
extern const unsigned kSkinLibraryBytes_size;

// The skin files one after the other, in the order of their numbers.
extern const unsigned char kSkinFiles[];
extern const unsigned kSkinFiles_size;
extern const unsigned kSkinFiles_lengths[];
extern const unsigned kSkinFiles_count;

inline std::span<const uint8_t> SkinLibraryImage() {
    return {kSkinLibraryBytes, kSkinLibraryBytes_size};
}

} // namespace radar
