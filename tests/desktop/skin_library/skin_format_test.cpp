// The skin files and our LZMA decoder, against Python's lzma module as the reference.
#include "desktop/skin_library/lzma_decoder.h"
#include "desktop/skin_library/skin_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace radar::skin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Returns the whole file as bytes; a path that cannot be opened gives an empty vector, which the
// callers' size checks then catch.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the Python reference script through the shell with the given arguments; only an exit status
// of 0 counts as success, so a missing interpreter and a failing script both read as false.
bool RunReference(const std::string& arguments) {
    const std::string command = std::string(RADAR_PYTHON) + " " + RADAR_LZMA_REFERENCE + " " + arguments;
    return std::system(command.c_str()) == 0;
}

// Deletes the directory first so that files left by an earlier run cannot pass for this run's
// output, then creates it again, empty.
fs::path WorkDir(const char* name) {
    fs::path dir = fs::path(RADAR_TEST_WORK) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Numbers are padded to two digits, so 7 gives skin07.she inside the skins directory.
fs::path SkinPath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "skin%02d.she", number);
    return fs::path(RADAR_SKINS_DIR) / name;
}

// The decoder is asked for exactly out.size() bytes, so the caller sizes `out` to the output it
// expects; `properties` must hold five bytes, and the probability tables are a new heap object for
// each call.
LzmaResult Decode(const Bytes& properties, const uint8_t* stream, size_t streamSize, Bytes& out) {
    auto probabilities = std::make_unique<LzmaProbabilities>();
    return LzmaDecode(properties.data(), stream, streamSize, out.data(), out.size(), *probabilities);
}

// Little-endian read of four bytes. The top byte is widened to uint32_t before its shift, because
// a byte of 0x80 or more shifted left by 24 as an int would not fit.
uint32_t U32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// For each of the 33 skins: the fixed head bytes, the unpacked body compared byte for byte with
// the Python reference's, a parse of that body, and at the end a check that no two skins share a
// body or a name.
TEST(SkinFiles, EachHeadIsTheSkinHeadAndEachBodyUnpacksAsThePythonReferenceDoes) {
    const fs::path work = WorkDir("skins");
    std::set<Bytes> bodies;
    std::set<std::string> names;
    for (int number = 1; number <= 33; ++number) {
        SCOPED_TRACE(number);
        const Bytes file = ReadFile(SkinPath(number));
        ASSERT_GT(file.size(), 15u);
        // Bytes 0 to 5 must match exactly. After them come the unpacked size at 6, the properties
        // byte at 10, a four-byte dictionary size at 11, and the packed stream from 15 on.
        const uint8_t head[6] = {'.', 'S', 'H', 'E', 0, 3};
        EXPECT_EQ(std::memcmp(file.data(), head, 6), 0);
        EXPECT_EQ(file[10], 0x5D);
        EXPECT_EQ(U32(file, 11), 0x00800000u);

        // The reference writes its own unpacked copy of this skin to the work directory, one file
        // per skin number.
        const fs::path reference = work / (std::to_string(number) + ".body");
        ASSERT_TRUE(RunReference("skin " + SkinPath(number).string() + " " + reference.string()));
        const Bytes expected = ReadFile(reference);
        EXPECT_EQ(U32(file, 6), expected.size()) << "the head's unpacked size";

        SkinHead parsed{};
        ASSERT_TRUE(ReadSkinHead(file.data(), file.size(), parsed));
        Bytes ours(parsed.unpackedSize);
        // The five property bytes are sliced straight from the file at offsets 10 to 14, apart
        // from what ReadSkinHead returned, while the stream comes from the parsed head.
        ASSERT_EQ(Decode(Bytes(file.begin() + 10, file.begin() + 15), parsed.stream, parsed.streamSize, ours),
                  LzmaResult::Ok);
        EXPECT_TRUE(ours == expected) << "our decoder and the reference differ";

        SkinBody body{};
        ASSERT_TRUE(ParseSkinBody(ours.data(), ours.size(), body));
        EXPECT_GT(std::strlen(body.name), 0u);
        EXPECT_TRUE(FindPicture(body, PictureKind::GlyphClose, 14));
        EXPECT_TRUE(FindPicture(body, PictureKind::GlyphMinimise, 14));
        EXPECT_NE(body.colours[CaptionText], body.colours[CaptionActiveBottom]);
        EXPECT_NE(body.colours[FaceText], body.colours[Face]);
        bodies.insert(ours);
        names.insert(body.name);
    }
    // Both sets keep only distinct values, so a count of 33 means every skin differs from every
    // other one in its body and in its name.
    EXPECT_EQ(bodies.size(), 33u) << "33 distinct skins";
    EXPECT_EQ(names.size(), 33u);
}

// The reference packs its own inputs in the .lzma alone format, each next to its raw original.
// Each pair is decoded whole, then cut short, then asked for more output than it holds.
TEST(LzmaDecoder, DecodesWhatPythonPacksWithEverySetting) {
    const fs::path work = WorkDir("cases");
    ASSERT_TRUE(RunReference("cases " + work.string()));
    int count = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        if (entry.path().extension() != ".lzma") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const Bytes packed = ReadFile(entry.path());
        const Bytes raw = ReadFile(fs::path(entry.path()).replace_extension(".raw"));
        // More than the 13 header bytes, so at least one stream byte follows.
        ASSERT_GT(packed.size(), 13u);
        // FORMAT_ALONE: 5 property bytes, the size (unknown: all ones) and the stream with an end marker.
        const Bytes properties(packed.begin(), packed.begin() + 5);
        Bytes out(raw.size());
        EXPECT_EQ(Decode(properties, packed.data() + 13, packed.size() - 13, out), LzmaResult::Ok);
        EXPECT_TRUE(out == raw);

        // Cut short: never Ok, never outside the buffers. Without its last byte (part of the end
        // marker) a stream may still give the whole output; it only must not read past its end.
        const size_t streamSize = packed.size() - 13;
        // Cuts of 0, 1 and 5 bytes and of half the stream. A cut that is not shorter than the
        // stream is skipped, since it would be the whole stream: keep 5 for a stream of 5 bytes,
        // for example.
        for (size_t keep : {size_t{0}, size_t{1}, size_t{5}, streamSize / 2}) {
            if (keep >= streamSize) continue;
            Bytes cut(raw.size());
            EXPECT_NE(Decode(properties, packed.data() + 13, keep, cut), LzmaResult::Ok) << "kept " << keep;
        }
        const Bytes shorter(packed.begin() + 13, packed.end() - 1);
        Bytes tail(raw.size());
        // The result is left unchecked: this call only has to return without going outside
        // `shorter` or `tail`.
        Decode(properties, shorter.data(), shorter.size(), tail);
        Bytes longer(raw.size() + 100);
        // The output asked for is 100 bytes more than the data holds. The stream's end marker
        // arrives first, and that must count as Corrupt, not Ok.
        EXPECT_EQ(Decode(properties, packed.data() + 13, packed.size() - 13, longer), LzmaResult::Corrupt)
            << "the end marker comes before the asked size";
        ++count;
    }
    // The number of cases the reference writes; a smaller count means some files were missing and
    // those cases went untested.
    EXPECT_EQ(count, 49);
}

TEST(LzmaDecoder, RefusesPropertiesItCannotServe) {
    const uint8_t stream[8] = {};
    Bytes out(16);
    struct Case {
        uint8_t properties;
        LzmaResult expected;
    };
    // 225 and above are no lc/lp/pb triple; lc + lp above 4 needs more tables than we keep.
    for (const Case c : {Case{225, LzmaResult::BadProperties}, Case{0xFF, LzmaResult::BadProperties},
                         Case{3 + 9 * 2, LzmaResult::BadProperties}, Case{8, LzmaResult::BadProperties}}) {
        // Only the first byte varies; the other four give a dictionary size of 0x00800000, as in
        // the skin heads. In the LZMA layout that byte is lc + 9 * (lp + 5 * pb), so 3 + 9 * 2
        // means lc 3 and lp 2, and 8 means lc 8: both sums are above 4.
        const Bytes properties = {c.properties, 0, 0, 0x80, 0};
        EXPECT_EQ(Decode(properties, stream, sizeof stream, out), c.expected) << int(c.properties);
    }
    // The range coder's first byte must be 0.
    const uint8_t bad[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Decode({0x5D, 0, 0, 0x80, 0}, bad, sizeof bad, out), LzmaResult::Corrupt);
}

TEST(LzmaDecoder, DamagedStreamsStayInsideTheirBuffers) {
    const Bytes file = ReadFile(SkinPath(20));
    SkinHead head{};
    ASSERT_TRUE(ReadSkinHead(file.data(), file.size(), head));
    const Bytes properties(file.begin() + 10, file.begin() + 15);
    // A fixed seed makes every run damage the same bytes.
    unsigned seed = 20;
    int notOk = 0;
    for (int round = 0; round < 200; ++round) {
        Bytes stream(file.begin() + 15, file.end());
        for (int flips = 0; flips < 1 + round % 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            // The flipped byte is never the stream's first, so the range coder starts as usual and
            // the damage reaches the decoding itself. Each round flips 1 to 4 single bits as round
            // % 4 cycles.
            stream[1 + (seed >> 8) % (stream.size() - 1)] ^= static_cast<uint8_t>(1u << ((seed >> 4) % 8));
        }
        Bytes out(head.unpackedSize);
        if (Decode(properties, stream.data(), stream.size(), out) != LzmaResult::Ok) ++notOk;
        SkinBody body{};
        // The body parse runs on whatever the decoder left in `out`, whether or not it reported
        // Ok, and its result is ignored.
        ParseSkinBody(out.data(), out.size(), body); // must not read outside `out`
    }
    // More than half of the 200 damaged streams must be reported as something other than Ok.
    EXPECT_GT(notOk, 100);
}

TEST(SkinHead, RefusesEverythingButOurHead) {
    const Bytes good = ReadFile(SkinPath(1));
    SkinHead head{};
    ASSERT_TRUE(ReadSkinHead(good.data(), good.size(), head));
    // The stream is everything after the 15-byte head.
    EXPECT_EQ(head.streamSize, good.size() - 15);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    for (const Case c : {Case{"magic", 0, ','}, Case{"zero after the magic", 4, 1}, Case{"version", 5, 2},
                         Case{"properties", 10, 0x5C}, Case{"dictionary", 12, 1}, Case{"size 0", 6, 0}}) {
        Bytes bad = good;
        bad[c.at] = c.value;
        // In the size-0 case the field's other three bytes are cleared too, so the whole four-byte
        // size reads 0.
        if (c.at == 6) bad[7] = bad[8] = bad[9] = 0;
        EXPECT_FALSE(ReadSkinHead(bad.data(), bad.size(), head)) << c.what;
    }
    Bytes huge = good;
    // Byte 9 is the top byte of the little-endian unpacked size, so 0x02 there makes the size at
    // least 0x02000000 bytes.
    huge[9] = 0x02; // 32 MiB and more
    EXPECT_FALSE(ReadSkinHead(huge.data(), huge.size(), head));
    // Exactly 15 bytes is a whole head with an empty stream, and it must be refused.
    EXPECT_FALSE(ReadSkinHead(good.data(), 15, head)) << "head without a stream";
    EXPECT_FALSE(ReadSkinHead(nullptr, 100, head));
}

TEST(SkinBody, RefusesBodiesThatDoNotAddUp) {
    const Bytes file = ReadFile(SkinPath(7));
    SkinHead head{};
    ASSERT_TRUE(ReadSkinHead(file.data(), file.size(), head));
    Bytes body(head.unpackedSize);
    ASSERT_EQ(Decode(Bytes(file.begin() + 10, file.begin() + 15), head.stream, head.streamSize, body), LzmaResult::Ok);
    SkinBody parsed{};
    ASSERT_TRUE(ParseSkinBody(body.data(), body.size(), parsed));
    // One picture's record: the first after the colours and metrics.
    const size_t firstPicture = 48 + 4 * kColourCount + 2 * kMetricCount;
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Each case spoils one byte of a good body: the count fields at 6, 8 and 10, or bytes 1, 2 and
    // 5 of the first picture's record.
    for (const Case c :
         {Case{"magic", 0, 'X'}, Case{"version", 4, 2}, Case{"too few colours", 6, 3}, Case{"too few metrics", 8, 2},
          Case{"more pictures than there are", 10, 31}, Case{"picture format", firstPicture + 1, 9},
          Case{"picture width 0", firstPicture + 2, 0}, Case{"picture too tall", firstPicture + 5, 0x10}}) {
        Bytes bad = body;
        bad[c.at] = c.value;
        // The width case also clears the next byte, so both bytes at the width's offset read 0.
        if (c.at == firstPicture + 2) bad[c.at + 1] = 0;
        EXPECT_FALSE(ParseSkinBody(bad.data(), bad.size(), parsed)) << c.what;
    }
    // A body one byte short and a body one byte long are both refused: the body's length must
    // match its contents exactly.
    EXPECT_FALSE(ParseSkinBody(body.data(), body.size() - 1, parsed)) << "cut short";
    Bytes longer = body;
    longer.push_back(0);
    EXPECT_FALSE(ParseSkinBody(longer.data(), longer.size(), parsed)) << "bytes after the last picture";
}

} // namespace
} // namespace radar::skin
