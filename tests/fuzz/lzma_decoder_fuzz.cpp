// Fuzz target for the skin library's LZMA decoder and its skin head and body readers.
// Input: byte 0 picks the lc/lp/pb byte (modulo 225), bytes 1-2 the output size (little-endian),
// the rest is the stream. The whole input is also read as a skin head and as a body.
// Checks: no access outside the buffers (the sanitizers), the same answer twice, and a skin
// body read only from the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "desktop/skin_library/lzma_decoder.h"
#include "desktop/skin_library/skin_format.h"

using namespace radar::skin;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckBody(const uint8_t* data, size_t size) {
    SkinBody body{};
    if (!ParseSkinBody(data, size, body)) return;
    Check(body.pictureCount <= SkinBody::kMaxPictures);
    for (unsigned i = 0; i < body.pictureCount; ++i) {
        const Picture& p = body.pictures[i];
        const size_t bytes = static_cast<size_t>(p.width) * p.height * (p.format == PictureFormat::Bgra ? 4 : 1);
        Check(p.pixels >= data && p.pixels + bytes <= data + size);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckBody(data, size);
    SkinHead head{};
    if (ReadSkinHead(data, size, head)) {
        Check(head.stream == data + kSkinHeadSize && head.streamSize == size - kSkinHeadSize);
        Check(head.unpackedSize >= 1 && head.unpackedSize <= kMaxBodySize);
    }
    if (size < 3) return 0;
    const uint8_t properties[5] = {static_cast<uint8_t>(data[0] % 225), 0, 0, 0x80, 0};
    const size_t outputSize = data[1] | static_cast<size_t>(data[2]) << 8;
    auto probabilities = std::make_unique<LzmaProbabilities>();
    std::vector<uint8_t> first(outputSize), second(outputSize);
    const LzmaResult a = LzmaDecode(properties, data + 3, size - 3, first.data(), outputSize, *probabilities);
    const LzmaResult b = LzmaDecode(properties, data + 3, size - 3, second.data(), outputSize, *probabilities);
    Check(a == b);
    if (a == LzmaResult::Ok) {
        Check(first == second);
        CheckBody(first.data(), first.size());
    }
    return 0;
}
