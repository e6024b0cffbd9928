#pragma once
// A small LZMA decoder for streams whose unpacked size is known beforehand: the whole output
// buffer serves as the dictionary, so it allocates nothing and needs no C runtime. Shared by
// the skin library (a DLL without the C runtime) and the native tests.
#include <stddef.h>
#include <stdint.h>

namespace radar::skin {

enum class LzmaResult {
    Ok,            // exactly the output size produced (an end marker after it is allowed)
    BadProperties, // lc/lp/pb out of range, or lc + lp above 4
    Corrupt,       // a distance before the start, a length past the end, an early end marker ...
    Truncated,     // the input ended before the output was complete
};

// Probability tables for lc + lp <= 4, about 29 KB: the caller places it (heap or static).
struct LzmaProbabilities {
    static constexpr unsigned kLiteralTables = 16;
    uint16_t isMatch[12 << 4];
    uint16_t isRep[12];
    uint16_t isRepG0[12];
    uint16_t isRepG1[12];
    uint16_t isRepG2[12];
    uint16_t isRep0Long[12 << 4];
    uint16_t posSlot[4][64];
    uint16_t posSpecial[115];
    uint16_t align[16];
    struct Length {
        uint16_t choice;
        uint16_t choice2;
        uint16_t low[16][8];
        uint16_t mid[16][8];
        uint16_t high[256];
    } length, repLength;
    uint16_t literal[0x300 * kLiteralTables];
};

// Decodes `input` (the raw stream that follows the 5 property bytes) into exactly `outputSize`
// bytes at `output`. `properties` points at the 5 property bytes: lc/lp/pb byte, then the
// dictionary size (32-bit little-endian).
LzmaResult LzmaDecode(const uint8_t* properties, const uint8_t* input, size_t inputSize, uint8_t* output,
                      size_t outputSize, LzmaProbabilities& probabilities);

} // namespace radar::skin
