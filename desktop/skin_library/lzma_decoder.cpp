/*
 * Decodes a raw LZMA stream with a binary range decoder. RangeDecoder reads single bits against
 * adaptive probabilities, and Tree and ReverseTree build multi-bit symbols from them. DecodeLength
 * and DecodeDistance use those to read match lengths and distances. LzmaDecode resets every
 * probability in the caller's tables, then loops literal-or-match until exactly outputSize bytes
 * are written, checking the decoder's overrun and corrupt flags and checking each match against
 * the bytes already written.
 */
#include "desktop/skin_library/lzma_decoder.h"

namespace radar::skin {
namespace {

// Half of the 11-bit probability scale (2048), so every bit starts out equally likely.
constexpr uint16_t kInitialProbability = 1024;

class RangeDecoder {
public:
    RangeDecoder(const uint8_t* input, size_t size) : input_(input), size_(size) {}

    // The first byte of the stream must be 0 and the next four fill code_; a code equal to the
    // full range is refused as corrupt.
    bool Init() {
        if (Next() != 0) return false;
        for (int i = 0; i < 4; ++i)
            code_ = (code_ << 8) | Next();
        return code_ != range_;
    }

    // Splits the range in proportion to the 11-bit probability of a 0. A 0 keeps the lower part
    // and raises the probability by 1/32 of its distance to 2048; a 1 keeps the upper part and
    // lowers it by 1/32. E.g. range 0xFFFFFFFF with probability 1024 gives bound 0x7FFFFC00, and a
    // 0 raises the probability to 1056.
    unsigned Bit(uint16_t& probability) {
        uint32_t bound = (range_ >> 11) * probability;
        unsigned bit;
        if (code_ < bound) {
            range_ = bound;
            probability = static_cast<uint16_t>(probability + ((2048 - probability) >> 5));
            bit = 0;
        } else {
            range_ -= bound;
            code_ -= bound;
            probability = static_cast<uint16_t>(probability - (probability >> 5));
            bit = 1;
        }
        Normalize();
        return bit;
    }

    // Reads count bits at a fixed one-half probability, most significant first. When code_ falls
    // below the halved range, the subtraction wraps and mask is all ones: that restores code_ and
    // adds mask + 1 = 0, a 0 bit. Otherwise mask is 0 and the bit is 1.
    uint32_t Direct(unsigned count) {
        uint32_t result = 0;
        while (count-- > 0) {
            range_ >>= 1;
            code_ -= range_;
            uint32_t mask = 0u - (code_ >> 31);
            code_ += range_ & mask;
            if (code_ == range_) corrupt_ = true;
            Normalize();
            result = (result << 1) + (mask + 1);
        }
        return result;
    }

    // Bits come most significant first, with m walking a tree of probabilities from index 1;
    // subtracting the leading 1 leaves the symbol. E.g. 3 bits reading 1,0,1 take m through 3 and
    // 6 to 13, and the symbol is 5.
    unsigned Tree(uint16_t* probabilities, unsigned bits) {
        unsigned m = 1;
        for (unsigned i = 0; i < bits; ++i)
            m = (m << 1) + Bit(probabilities[m]);
        return m - (1u << bits);
    }

    // The same tree walk, but the bits form the symbol least significant first: 1,1,0 takes m to
    // 14 and gives symbol 3.
    unsigned ReverseTree(uint16_t* probabilities, unsigned bits) {
        unsigned m = 1, symbol = 0;
        for (unsigned i = 0; i < bits; ++i) {
            unsigned bit = Bit(probabilities[m]);
            m = (m << 1) + bit;
            symbol |= bit << i;
        }
        return symbol;
    }

    bool Overrun() const { return overrun_; }
    bool Corrupt() const { return corrupt_; }

private:
    // Past the end it returns 0 and sets overrun_ instead of failing, so decoding carries on and
    // callers test Overrun().
    uint8_t Next() {
        if (position_ < size_) return input_[position_++];
        overrun_ = true;
        return 0;
    }
    void Normalize() {
        // Keeps range at or above 2^24 by shifting in one more input byte.
        if (range_ < (1u << 24)) {
            range_ <<= 8;
            code_ = (code_ << 8) | Next();
        }
    }

    const uint8_t* input_;
    size_t size_;
    size_t position_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint32_t code_ = 0;
    bool overrun_ = false;
    bool corrupt_ = false;
};

void Fill(uint16_t* first, size_t count) {
    for (size_t i = 0; i < count; ++i)
        first[i] = kInitialProbability;
}

// Lengths 0–7 come from the low tree of posState, 8–15 from the mid tree and 16–271 from the high
// tree; LzmaDecode adds 2, giving 2–273.
unsigned DecodeLength(RangeDecoder& rc, LzmaProbabilities::Length& length, unsigned posState) {
    if (rc.Bit(length.choice) == 0) return rc.Tree(length.low[posState], 3);
    if (rc.Bit(length.choice2) == 0) return 8 + rc.Tree(length.mid[posState], 3);
    return 16 + rc.Tree(length.high, 8);
}

// The distance of a match minus one; 0xFFFFFFFF is the end marker.
uint32_t DecodeDistance(RangeDecoder& rc, LzmaProbabilities& p, unsigned length) {
    // length is still the value before the +2, so match lengths 2, 3 and 4 each have their own
    // slot table and all longer ones share the last.
    unsigned lengthState = length < 3 ? length : 3;
    unsigned slot = rc.Tree(p.posSlot[lengthState], 6);
    // Slots 0–3 are the distance itself. Above that, an implied 1 and the slot's low bit form the
    // top two bits, followed by direct = slot / 2 - 1 more bits; e.g. slot 9 gives direct 3 and
    // base 3 << 3 = 24.
    if (slot < 4) return slot;
    unsigned direct = (slot >> 1) - 1;
    uint32_t distance = (2u | (slot & 1u)) << direct;
    // Indexing at base minus slot packs the trees of slots 4–13 into posSpecial: slot 4 starts at
    // 0, and slot 13 starts at 83, where its 5-bit tree reaches index 114, the last entry.
    if (slot < 14) return distance + rc.ReverseTree(p.posSpecial + distance - slot, direct);
    distance += rc.Direct(direct - 4) << 4;
    return distance + rc.ReverseTree(p.align, 4);
}

} // namespace

LzmaResult LzmaDecode(const uint8_t* properties, const uint8_t* input, size_t inputSize, uint8_t* output,
                      size_t outputSize, LzmaProbabilities& p) {
    // The byte packs (pb * 5 + lp) * 9 + lc; e.g. 93 gives lc 3, lp 0, pb 2.
    unsigned d = properties[0];
    if (d >= 9 * 5 * 5) return LzmaResult::BadProperties;
    const unsigned lc = d % 9;
    d /= 9;
    const unsigned lp = d % 5;
    const unsigned pb = d / 5;
    // lc + lp above 4 would need more than the 16 literal tables in LzmaProbabilities.
    if (lc + lp > 4) return LzmaResult::BadProperties;
    uint32_t dictionary = static_cast<uint32_t>(properties[1]) | static_cast<uint32_t>(properties[2]) << 8 |
                          static_cast<uint32_t>(properties[3]) << 16 | static_cast<uint32_t>(properties[4]) << 24;
    // The dictionary size is only used to reject distances, with 4096 as the lower bound.
    if (dictionary < 4096) dictionary = 4096;

    // Treats the struct as one flat uint16_t array, which holds because every member is uint16_t.
    Fill(reinterpret_cast<uint16_t*>(&p), sizeof p / sizeof(uint16_t));
    RangeDecoder rc(input, inputSize);
    if (!rc.Init()) return rc.Overrun() ? LzmaResult::Truncated : LzmaResult::Corrupt;

    const uint32_t posMask = (1u << pb) - 1;
    const uint32_t literalPosMask = (1u << lp) - 1;
    // state stays in 0–11: below 7 after a literal, 7 and above after a match or repeat. rep0 to
    // rep3 are the last four distances, each minus one.
    unsigned state = 0;
    uint32_t rep0 = 0, rep1 = 0, rep2 = 0, rep3 = 0;
    size_t position = 0;
    while (position < outputSize) {
        if (rc.Overrun()) return LzmaResult::Truncated;
        if (rc.Corrupt()) return LzmaResult::Corrupt;
        const unsigned posState = static_cast<unsigned>(position) & posMask;
        // posState stays below 16 because pb is at most 4, so each state owns 16 slots.
        if (rc.Bit(p.isMatch[(state << 4) + posState]) == 0) {
            unsigned previous = position > 0 ? output[position - 1] : 0;
            // The table is chosen by the low lp bits of the position and the top lc bits of the
            // previous byte; e.g. lc 3, lp 0 and previous byte 0xE5 pick table 7.
            unsigned literalState = ((static_cast<unsigned>(position) & literalPosMask) << lc) + (previous >> (8 - lc));
            uint16_t* probs = p.literal + 0x300 * literalState;
            unsigned symbol = 1;
            // Right after a match, the byte at rep0 guides decoding bit by bit through the upper
            // two thirds of the 0x300-entry table; at the first bit that differs it drops to the
            // plain loop.
            if (state >= 7) {
                unsigned match = output[position - rep0 - 1];
                do {
                    unsigned matchBit = (match >> 7) & 1;
                    match <<= 1;
                    unsigned bit = rc.Bit(probs[((1 + matchBit) << 8) + symbol]);
                    symbol = (symbol << 1) | bit;
                    if (matchBit != bit) break;
                } while (symbol < 0x100);
            }
            while (symbol < 0x100)
                symbol = (symbol << 1) | rc.Bit(probs[symbol]);
            output[position++] = static_cast<uint8_t>(symbol - 0x100);
            // After a literal, states 0–3 go to 0, 4–9 drop by 3 and 10–11 drop by 6.
            state = state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
            continue;
        }
        unsigned length;
        if (rc.Bit(p.isRep[state]) != 0) {
            // A repeat needs an earlier byte to copy, so one at position 0 is corrupt.
            if (position == 0) return LzmaResult::Corrupt;
            if (rc.Bit(p.isRepG0[state]) == 0) {
                // The short repeat copies a single byte from rep0 and skips the length and
                // distance checks below.
                if (rc.Bit(p.isRep0Long[(state << 4) + posState]) == 0) {
                    state = state < 7 ? 9 : 11;
                    output[position] = output[position - rep0 - 1];
                    ++position;
                    continue;
                }
            } else {
                uint32_t distance;
                // The chosen distance moves to the front of the list, and the entries ahead of its
                // old place each shift back one.
                if (rc.Bit(p.isRepG1[state]) == 0) {
                    distance = rep1;
                } else {
                    if (rc.Bit(p.isRepG2[state]) == 0) {
                        distance = rep2;
                    } else {
                        distance = rep3;
                        rep3 = rep2;
                    }
                    rep2 = rep1;
                }
                rep1 = rep0;
                rep0 = distance;
            }
            length = DecodeLength(rc, p.repLength, posState);
            state = state < 7 ? 8 : 11;
        } else {
            rep3 = rep2;
            rep2 = rep1;
            rep1 = rep0;
            length = DecodeLength(rc, p.length, posState);
            state = state < 7 ? 7 : 10;
            rep0 = DecodeDistance(rc, p, length);
            if (rep0 == 0xFFFFFFFFu) return LzmaResult::Corrupt; // end marker before the last byte
        }
        if (rc.Overrun()) return LzmaResult::Truncated;
        // rep0 is a distance minus one, so it must be below the bytes already written; e.g. at
        // position 10 the largest allowed rep0 is 9, which copies from byte 0.
        if (rep0 >= position || rep0 >= dictionary) return LzmaResult::Corrupt;
        length += 2;
        // Compared as outputSize - position, which cannot wrap because the loop runs only while
        // position < outputSize.
        if (length > outputSize - position) return LzmaResult::Corrupt;
        const uint8_t* from = output + position - rep0 - 1;
        // A byte-by-byte forward copy makes overlapping matches repeat recent output; e.g. rep0 0
        // with length 5 writes the last byte five more times.
        for (unsigned i = 0; i < length; ++i)
            output[position + i] = from[i];
        position += length;
    }
    // Input left after the last output byte, such as an end marker, is never read.
    if (rc.Overrun()) return LzmaResult::Truncated;
    return rc.Corrupt() ? LzmaResult::Corrupt : LzmaResult::Ok;
}

} // namespace radar::skin
