#pragma once
// The skin file: its head, and the body that the LZMA stream after the head unpacks to.
// Portable, allocation-free and without the C runtime, so the skin library and the native tests
// read skins with the same code.
//
// Head (15 bytes): ".SHE" and a zero byte; the byte 3; the body's unpacked size (u32 LE); the
// LZMA properties 0x5D and the dictionary size 0x00800000 (u32 LE). The LZMA stream follows.
//
// Body (all numbers little-endian):
//   0  "RSKN"                 4  u16 version (1)      6  u16 colour count
//   8  u16 metric count      10  u16 picture count   12  u32 zero
//  16  theme name, 32 bytes of ASCII padded with zeros
//  48  colours, u32 0x00BBGGRR each, in the order of SkinColour
//  ..  metrics, u16 each, in the order of SkinMetric (lengths at 96 dots per inch)
//  ..  pictures, each: u8 kind (PictureKind), u8 format (PictureFormat), u16 width, u16 height,
//      u16 zero, then width x height pixels, rows top first: 4 bytes (B, G, R, alpha) each for
//      Bgra, 1 byte of coverage each for Mask.
// The body ends with the last picture's last pixel.
#include <stddef.h>
#include <stdint.h>

namespace radar::skin {

enum SkinColour : unsigned {
    CaptionActiveTop,
    CaptionActiveBottom,
    CaptionInactiveTop,
    CaptionInactiveBottom,
    CaptionText,
    CaptionInactiveText,
    FrameBorder,
    FrameFill,
    Face,
    FaceText,
    ButtonTop,
    ButtonBottom,
    ButtonBorder,
    ButtonText,
    ButtonHotTop,
    ButtonHotBottom,
    ButtonHotBorder,
    ButtonPressedTop,
    ButtonPressedBottom,
    ButtonPressedBorder,
    ButtonPressedText,
    ButtonDisabledTop,
    ButtonDisabledBottom,
    ButtonDisabledBorder,
    ButtonDisabledText,
    FocusRing,
    EditBack,
    EditText,
    EditBorder,
    ListBack,
    ListText,
    HeaderTop,
    HeaderBottom,
    HeaderText,
    HeaderDivider,
    CaptionButtonHot,
    CaptionButtonPressed,
    CloseButtonHot,
    CloseButtonPressed,
    CaptionGlyph,
    CloseGlyphHot,
    kColourCount
};

enum SkinMetric : unsigned {
    WindowCornerRadius, // top corners of a skinned window
    ButtonCornerRadius, // push buttons and header items
    CaptionButtonWidth,
    CaptionButtonHeight,
    Gloss,              // 0..100: strength of the light upper half of captions and buttons
    CaptionTextBold,    // 0 or 1
    CaptionTextCentred, // 0 or 1
    CaptionButtonShape, // 0 square, 1 rounded, 2 round
    kMetricCount
};

enum class PictureKind : uint8_t {
    CaptionTexture = 1, // tiled over the caption bar, blended by its alpha
    GlyphMinimise = 2,  // glyph masks of the caption buttons, in one or more sizes
    GlyphMaximise = 3,
    GlyphRestore = 4,
    GlyphClose = 5,
};

enum class PictureFormat : uint8_t { Bgra = 1, Mask = 2 };

struct Picture {
    PictureKind kind;
    PictureFormat format;
    uint16_t width;
    uint16_t height;
    const uint8_t* pixels; // points into the body
};

struct SkinBody {
    static constexpr unsigned kMaxPictures = 32;
    char name[33];
    uint32_t colours[kColourCount];
    uint16_t metrics[kMetricCount];
    Picture pictures[kMaxPictures];
    unsigned pictureCount;
};

struct SkinHead {
    uint32_t unpackedSize;
    const uint8_t* properties; // 5 bytes
    const uint8_t* stream;
    size_t streamSize;
};

inline constexpr size_t kSkinHeadSize = 15;
// Larger bodies are refused rather than allocated.
inline constexpr uint32_t kMaxBodySize = 16u << 20;

// Checks the head: the magic, the byte 3, the properties 0x5D and the 8 MiB dictionary, an
// unpacked size from 1 to kMaxBodySize, and at least one byte of stream.
bool ReadSkinHead(const uint8_t* file, size_t size, SkinHead& head);

// Reads a body; false when anything is out of place (the body must end with its last picture).
bool ParseSkinBody(const uint8_t* body, size_t size, SkinBody& out);

// The picture of that kind whose height is closest to `height` (0 for the first), or nullptr.
const Picture* FindPicture(const SkinBody& body, PictureKind kind, unsigned height);

} // namespace radar::skin
