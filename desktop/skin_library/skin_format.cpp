/*
 * Checks a skin file's head, then reads the unpacked body in one forward pass into a SkinBody
 * whose pictures point into the caller's buffer, so that buffer must outlive the result.
 * ReadSkinHead comes first and yields the compressed stream and the size to unpack to.
 * ParseSkinBody reads the unpacked bytes, and FindPicture chooses among the parsed pictures.
 */
#include "desktop/skin_library/skin_format.h"

namespace radar::skin {
namespace {

// Little-endian: bytes 0x34, 0x12 give 0x1234.
uint16_t U16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}
uint32_t U32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

constexpr size_t kBodyHeadSize = 48;
constexpr size_t kPictureHeadSize = 8;
constexpr unsigned kMaxPictureSide = 1024;

} // namespace

bool ReadSkinHead(const uint8_t* file, size_t size, SkinHead& head) {
    static const uint8_t kMagic[6] = {'.', 'S', 'H', 'E', 0, 3};
    // The test is strictly greater, so at least one stream byte follows the 15 head bytes read
    // below.
    if (file == nullptr || size <= kSkinHeadSize) return false;
    for (unsigned i = 0; i < 6; ++i)
        if (file[i] != kMagic[i]) return false;
    if (file[10] != 0x5D || U32(file + 11) != 0x00800000u) return false;
    head.unpackedSize = U32(file + 6);
    if (head.unpackedSize == 0 || head.unpackedSize > kMaxBodySize) return false;
    head.properties = file + 10;
    head.stream = file + kSkinHeadSize;
    head.streamSize = size - kSkinHeadSize;
    return true;
}

bool ParseSkinBody(const uint8_t* body, size_t size, SkinBody& out) {
    if (body == nullptr || size < kBodyHeadSize) return false;
    if (body[0] != 'R' || body[1] != 'S' || body[2] != 'K' || body[3] != 'N' || U16(body + 4) != 1) return false;
    const size_t colourCount = U16(body + 6);
    const size_t metricCount = U16(body + 8);
    const size_t pictureCount = U16(body + 10);
    // A body with fewer colours or metrics than this code knows is refused; extra ones are skipped
    // after the known ones are read. The picture limit keeps every write to out.pictures in range.
    if (colourCount < kColourCount || metricCount < kMetricCount || pictureCount > SkinBody::kMaxPictures) return false;
    for (unsigned i = 0; i < 32; ++i) {
        char c = static_cast<char>(body[16 + i]);
        // Bytes outside 0x20..0x7E become zeros, and index 32 always terminates the name.
        out.name[i] = c >= 0x20 && c < 0x7F ? c : 0;
    }
    out.name[32] = 0;

    size_t at = kBodyHeadSize;
    // Each advance of at is checked before it happens, so at never passes size and size - at
    // cannot wrap.
    if (size - at < colourCount * 4) return false;
    for (unsigned i = 0; i < kColourCount; ++i)
        out.colours[i] = U32(body + at + 4 * i) & 0x00FFFFFFu;
    at += colourCount * 4;
    if (size - at < metricCount * 2) return false;
    for (unsigned i = 0; i < kMetricCount; ++i)
        out.metrics[i] = U16(body + at + 2 * i);
    at += metricCount * 2;

    out.pictureCount = 0;
    for (size_t i = 0; i < pictureCount; ++i) {
        if (size - at < kPictureHeadSize) return false;
        Picture& picture = out.pictures[out.pictureCount++];
        picture.kind = static_cast<PictureKind>(body[at]);
        picture.format = static_cast<PictureFormat>(body[at + 1]);
        picture.width = U16(body + at + 2);
        picture.height = U16(body + at + 4);
        if (picture.width == 0 || picture.height == 0 || picture.width > kMaxPictureSide ||
            picture.height > kMaxPictureSide)
            return false;
        size_t bytesPerPixel;
        if (picture.format == PictureFormat::Bgra)
            bytesPerPixel = 4;
        else if (picture.format == PictureFormat::Mask)
            bytesPerPixel = 1;
        else
            return false;
        at += kPictureHeadSize;
        // At most 1024 x 1024 x 4 bytes, so the product cannot overflow.
        const size_t pixelBytes = static_cast<size_t>(picture.width) * picture.height * bytesPerPixel;
        if (size - at < pixelBytes) return false;
        picture.pixels = body + at;
        at += pixelBytes;
    }
    // Bytes left over after the last picture make the body invalid.
    return at == size;
}

const Picture* FindPicture(const SkinBody& body, PictureKind kind, unsigned height) {
    const Picture* best = nullptr;
    unsigned bestGap = 0;
    for (unsigned i = 0; i < body.pictureCount; ++i) {
        const Picture& picture = body.pictures[i];
        if (picture.kind != kind) continue;
        unsigned gap = picture.height > height ? picture.height - height : height - picture.height;
        if (height == 0) return &picture;
        // Strict less-than keeps the earlier picture on a tie: pictures 16 and 24 high, asked for
        // 20, both give gap 4, so the 16-high one wins.
        if (best == nullptr || gap < bestGap) {
            best = &picture;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace radar::skin
