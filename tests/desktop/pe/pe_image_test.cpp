// The loader's byte work on small images built here: headers and their checks, sections placed
// into a region, relocations, the import walk and the export look-up. Natively under the
// sanitizers, so any read or write outside an image or its region ends the test.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "desktop/pe/pe_image.h"

namespace radar::pe {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBase = 0x10000000;
constexpr uint32_t kNtOffset = 0x40;
constexpr uint32_t kHeaderSize = 0x200;
constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kSectionFile = 0x200;
constexpr uint32_t kSectionSize = 0x400;

// Where things lie inside the one section (relative addresses).
constexpr uint32_t kPointer = 0x1010;       // an absolute address the relocations move
constexpr uint32_t kPadded = 0x1014;        // named by a padding entry only
constexpr uint32_t kSecondPointer = 0x1018; // moved by a block after the directory's size
constexpr uint32_t kRelocationsAt = 0x1100;
constexpr uint32_t kImportsAt = 0x1200;
constexpr uint32_t kExportsAt = 0x1300;

template <typename T> void Put(Bytes& b, size_t at, T value) {
    std::memcpy(b.data() + at, &value, sizeof(T));
}
template <typename T> T Get(const uint8_t* p, size_t at) {
    T value;
    std::memcpy(&value, p + at, sizeof(T));
    return value;
}
void PutText(Bytes& b, size_t at, const char* text) {
    std::memcpy(b.data() + at, text, std::strlen(text) + 1);
}
// File offset of a relative address inside the section.
size_t F(uint32_t rva) {
    return rva - kSectionRva + kSectionFile;
}

// A library image of one section that holds data, relocations, imports and exports.
Bytes MakeImage() {
    Bytes b(kSectionFile + kSectionSize, 0);
    Put<uint16_t>(b, 0, 0x5A4D);
    Put<uint32_t>(b, 0x3C, kNtOffset);
    NtHeaders32 nt{};
    nt.signature = 0x00004550;
    nt.fileHeader.machine = 0x14C;
    nt.fileHeader.numberOfSections = 1;
    nt.fileHeader.sizeOfOptionalHeader = 224;
    nt.fileHeader.characteristics = 0x2102;
    nt.optionalHeader.magic = 0x10B;
    nt.optionalHeader.imageBase = kBase;
    nt.optionalHeader.sectionAlignment = 0x1000;
    nt.optionalHeader.fileAlignment = 0x200;
    nt.optionalHeader.sizeOfImage = 0x2000;
    nt.optionalHeader.sizeOfHeaders = kHeaderSize;
    nt.optionalHeader.numberOfRvaAndSizes = 16;
    nt.optionalHeader.dataDirectory[kExports] = {kExportsAt, 0x80};
    nt.optionalHeader.dataDirectory[kImports] = {kImportsAt, 40};
    // Only the first block is counted; the walk goes on to the block whose page is 0.
    nt.optionalHeader.dataDirectory[kBaseRelocations] = {kRelocationsAt, 12};
    std::memcpy(b.data() + kNtOffset, &nt, sizeof(nt));
    SectionHeader s{};
    std::memcpy(s.name, ".data", 5);
    s.virtualSize = 0x800; // larger than its raw data: the rest stays zero
    s.virtualAddress = kSectionRva;
    s.sizeOfRawData = kSectionSize;
    s.pointerToRawData = kSectionFile;
    std::memcpy(b.data() + kNtOffset + sizeof(nt), &s, sizeof(s));

    Put<uint32_t>(b, F(kPointer), kBase + 0x1100);
    Put<uint32_t>(b, F(kPadded), 0x11223344);
    Put<uint32_t>(b, F(kSecondPointer), kBase + 0x1200);
    // Block 1 (12 bytes): a 32-bit entry and a padding entry naming kPadded.
    Put<uint32_t>(b, F(kRelocationsAt), 0x1000);
    Put<uint32_t>(b, F(kRelocationsAt) + 4, 12);
    Put<uint16_t>(b, F(kRelocationsAt) + 8, 0x3000 | (kPointer & 0xFFF));
    Put<uint16_t>(b, F(kRelocationsAt) + 10, 0x0000 | (kPadded & 0xFFF));
    // Block 2 (12 bytes), past the directory's size: a 32-bit entry and a 64-bit one (type 10).
    Put<uint32_t>(b, F(kRelocationsAt) + 12, 0x1000);
    Put<uint32_t>(b, F(kRelocationsAt) + 16, 12);
    Put<uint16_t>(b, F(kRelocationsAt) + 20, 0x3000 | (kSecondPointer & 0xFFF));
    Put<uint16_t>(b, F(kRelocationsAt) + 22, 0xA000 | (kPadded & 0xFFF));
    // Block 3: page 0 ends the walk (the zeros after it would too).

    // One descriptor for "ALPHA.dll": its lookup-table field is garbage and must not be used; its
    // address table names "Beta" (hint 5) and ordinal 7. A zero descriptor ends the list.
    Put<uint32_t>(b, F(kImportsAt), 0xDEADBEEF);
    Put<uint32_t>(b, F(kImportsAt) + 12, kImportsAt + 0x40);
    Put<uint32_t>(b, F(kImportsAt) + 16, kImportsAt + 0x60);
    PutText(b, F(kImportsAt + 0x40), "ALPHA.dll");
    Put<uint32_t>(b, F(kImportsAt + 0x60), kImportsAt + 0x80);
    Put<uint32_t>(b, F(kImportsAt + 0x64), 0x80000007);
    Put<uint16_t>(b, F(kImportsAt + 0x80), 5);
    PutText(b, F(kImportsAt + 0x82), "Beta");

    // Exports "Apple" and "Zebra", names sorted, ordinals swapped to see the table followed.
    Put<uint32_t>(b, F(kExportsAt) + 16, 1); // ordinal base
    Put<uint32_t>(b, F(kExportsAt) + 20, 2); // functions
    Put<uint32_t>(b, F(kExportsAt) + 24, 2); // names
    Put<uint32_t>(b, F(kExportsAt) + 28, kExportsAt + 0x40);
    Put<uint32_t>(b, F(kExportsAt) + 32, kExportsAt + 0x48);
    Put<uint32_t>(b, F(kExportsAt) + 36, kExportsAt + 0x50);
    Put<uint32_t>(b, F(kExportsAt + 0x40), 0x1111);
    Put<uint32_t>(b, F(kExportsAt + 0x44), 0x2222);
    Put<uint32_t>(b, F(kExportsAt + 0x48), kExportsAt + 0x60);
    Put<uint32_t>(b, F(kExportsAt + 0x4C), kExportsAt + 0x68);
    Put<uint16_t>(b, F(kExportsAt + 0x50), 1);
    Put<uint16_t>(b, F(kExportsAt + 0x52), 0);
    PutText(b, F(kExportsAt + 0x60), "Apple");
    PutText(b, F(kExportsAt + 0x68), "Zebra");
    return b;
}

NtHeaders32& Nt(Bytes& b) {
    return *reinterpret_cast<NtHeaders32*>(b.data() + kNtOffset);
}
SectionHeader& Section0(Bytes& b) {
    return *reinterpret_cast<SectionHeader*>(b.data() + kNtOffset + sizeof(NtHeaders32));
}

// An image mapped into a zeroed region of exactly its image size.
struct Mapped {
    Headers headers;
    std::vector<uint8_t> memory;
    Region region{};

    explicit Mapped(const Bytes& image) {
        if (!ParseHeaders(image.data(), image.size(), headers)) return;
        memory.assign(ImageSize(headers), 0);
        region = {memory.data(), memory.size()};
        MapSections(region, image.data(), headers);
    }
    uint32_t At(uint32_t rva) const { return Get<uint32_t>(memory.data(), rva); }
};

TEST(PeImageTest, MapsTheSectionsAndTakesTheHeadersAgainFromTheRegion) {
    const Bytes image = MakeImage();
    Mapped m(image);
    ASSERT_EQ(m.memory.size(), 0x2000u) << "headers aligned, section's virtual size aligned";
    EXPECT_EQ(std::memcmp(m.memory.data(), image.data(), kHeaderSize + 40), 0);
    EXPECT_EQ(std::memcmp(m.memory.data() + kSectionRva, image.data() + kSectionFile, kSectionSize), 0);
    EXPECT_EQ(m.memory[kSectionRva + kSectionSize], 0) << "the rest of the section stays zero";
    EXPECT_EQ(std::memcmp(&m.headers.nt, m.memory.data() + kNtOffset, sizeof(NtHeaders32)), 0);
}

TEST(PeImageTest, StopsPlacingSectionsAtOneWhoseAddressIsZero) {
    Bytes image = MakeImage();
    Section0(image).virtualAddress = 0;
    Headers headers;
    ASSERT_TRUE(ParseHeaders(image.data(), image.size(), headers));
    std::vector<uint8_t> memory(ImageSize(headers), 0);
    MapSections({memory.data(), memory.size()}, image.data(), headers);
    // Only the header copy: the headers plus one section record, nothing of the section.
    EXPECT_EQ(std::memcmp(memory.data(), image.data(), kHeaderSize + 40), 0);
    for (size_t i = kHeaderSize + 40; i < memory.size(); ++i)
        ASSERT_EQ(memory[i], 0) << i;
}

TEST(PeImageTest, RelocationsMoveTypeThreeEntriesUntilAPageZeroBlock) {
    for (uint32_t difference : {0u, 0x00350000u, 0xF0000000u}) {
        SCOPED_TRACE(difference);
        Mapped m(MakeImage());
        ApplyRelocations(m.region, m.headers, difference);
        EXPECT_EQ(m.At(kPointer), kBase + 0x1100 + difference);
        EXPECT_EQ(m.At(kSecondPointer), kBase + 0x1200 + difference) << "the block past the directory's size";
        EXPECT_EQ(m.At(kPadded), 0x11223344u) << "padding and 64-bit entries are skipped";
    }
}

TEST(PeImageTest, RelocationWalkEndsAtTheRegionOrABlockTooShort) {
    // Blocks that run to the region's end without a page-0 block, a block of size 0 (which would
    // never move on) and entries naming places past the region: nothing outside is touched.
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
    } const cases[] = {
        {"no end block before the region ends",
         [](Bytes& b) {
             for (uint32_t at = F(kRelocationsAt) + 24; at + 12 <= b.size(); at += 12) {
                 Put<uint32_t>(b, at, 0x1000);
                 Put<uint32_t>(b, at + 4, 12);
             }
         }},
        {"block of size 0", [](Bytes& b) { Put<uint32_t>(b, F(kRelocationsAt) + 4, 0); }},
        {"block larger than the region", [](Bytes& b) { Put<uint32_t>(b, F(kRelocationsAt) + 4, 0x7FFFFFF0); }},
        {"page past the region", [](Bytes& b) { Put<uint32_t>(b, F(kRelocationsAt), 0x7FFFF000); }},
        {"entry at the region's last bytes",
         [](Bytes& b) {
             Put<uint32_t>(b, F(kRelocationsAt), 0x1000);
             Put<uint16_t>(b, F(kRelocationsAt) + 8, 0x3FFE);
         }},
        {"directory outside the region",
         [](Bytes& b) { Nt(b).optionalHeader.dataDirectory[kBaseRelocations].virtualAddress = 0x1FFC; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = MakeImage();
        c.spoil(image);
        Mapped m(image);
        ASSERT_FALSE(m.memory.empty());
        ApplyRelocations(m.region, m.headers, 0x1000);
    }
}

struct Recorder {
    std::vector<std::string> libraries;
    std::vector<std::pair<std::string, uint16_t>> routines;
    std::map<std::string, uint32_t> known = {{"Beta", 0xBE7A0000}};
    uint32_t byOrdinal = 0x07070000;

    ImportResolver Resolver() {
        ImportResolver r;
        r.library = [this](const char* name) -> uintptr_t {
            libraries.push_back(name);
            return std::string(name) == "ALPHA.dll" ? 0xA1 : 0;
        };
        r.routine = [this](uintptr_t library, const char* name, uint16_t ordinal) -> uint32_t {
            EXPECT_EQ(library, 0xA1u);
            routines.push_back({name, ordinal});
            if (ordinal != 0) return ordinal == 7 ? byOrdinal : 0;
            auto it = known.find(name);
            return it == known.end() ? 0 : it->second;
        };
        return r;
    }
};

TEST(PeImageTest, ImportsAreReadFromTheAddressTableByNameAndByOrdinal) {
    Mapped m(MakeImage());
    Recorder recorder;
    ASSERT_TRUE(ResolveImports(m.region, m.headers, recorder.Resolver()));
    EXPECT_EQ(recorder.libraries, std::vector<std::string>{"ALPHA.dll"});
    ASSERT_EQ(recorder.routines.size(), 2u);
    EXPECT_EQ(recorder.routines[0], (std::pair<std::string, uint16_t>{"Beta", 0}));
    EXPECT_EQ(recorder.routines[1], (std::pair<std::string, uint16_t>{"", 7}));
    EXPECT_EQ(m.At(kImportsAt + 0x60), 0xBE7A0000u);
    EXPECT_EQ(m.At(kImportsAt + 0x64), 0x07070000u);
}

TEST(PeImageTest, ImportsFailWhenALibraryOrRoutineIsMissingOrATableIsOutside) {
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
    } const cases[] = {
        {"unknown library", [](Bytes& b) { PutText(b, F(kImportsAt + 0x40), "GAMMA.dll"); }},
        {"unknown routine", [](Bytes& b) { PutText(b, F(kImportsAt + 0x82), "Delta"); }},
        {"unknown ordinal", [](Bytes& b) { Put<uint32_t>(b, F(kImportsAt + 0x64), 0x80000008); }},
        {"name outside the region", [](Bytes& b) { Put<uint32_t>(b, F(kImportsAt) + 12, 0x1FFFFF); }},
        {"routine name outside the region", [](Bytes& b) { Put<uint32_t>(b, F(kImportsAt + 0x60), 0x7FFFFFF0); }},
        {"address table outside the region", [](Bytes& b) { Put<uint32_t>(b, F(kImportsAt) + 16, 0x2000); }},
        {"descriptors running out of the region",
         [](Bytes& b) { Nt(b).optionalHeader.dataDirectory[kImports].virtualAddress = 0x1FF0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = MakeImage();
        c.spoil(image);
        Mapped m(image);
        Recorder recorder;
        EXPECT_FALSE(ResolveImports(m.region, m.headers, recorder.Resolver()));
    }
    // No import directory: nothing to do.
    Bytes image = MakeImage();
    Nt(image).optionalHeader.dataDirectory[kImports] = {0, 0};
    Mapped m(image);
    Recorder recorder;
    EXPECT_TRUE(ResolveImports(m.region, m.headers, recorder.Resolver()));
    EXPECT_TRUE(recorder.libraries.empty());
}

TEST(PeImageTest, ExportsAreFoundByTheirExactName) {
    Mapped m(MakeImage());
    uint32_t rva = 0;
    ASSERT_TRUE(FindExport(m.region, m.headers, "Apple", rva));
    EXPECT_EQ(rva, 0x2222u) << "through the name-ordinal table";
    ASSERT_TRUE(FindExport(m.region, m.headers, "Zebra", rva));
    EXPECT_EQ(rva, 0x1111u);
    for (const char* name : {"apple", "APPLE", "Appl", "Apples", "", "Beta"})
        EXPECT_FALSE(FindExport(m.region, m.headers, name, rva)) << name;
    Bytes image = MakeImage();
    Nt(image).optionalHeader.dataDirectory[kExports] = {0, 0};
    Mapped none(image);
    EXPECT_FALSE(FindExport(none.region, none.headers, "Apple", rva));
    // A name that runs to the region's end without its zero is no match, and no read past it.
    Bytes open = MakeImage();
    Put<uint32_t>(open, F(kExportsAt + 0x48), 0x1FFF);
    Mapped m2(open);
    m2.memory[0x1FFF] = 'A';
    EXPECT_FALSE(FindExport(m2.region, m2.headers, "A", rva));
    EXPECT_TRUE(FindExport(m2.region, m2.headers, "Zebra", rva));
}

TEST(PeImageTest, HeaderChecksRefuseDamagedImages) {
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
    } const cases[] = {
        {"63 bytes", [](Bytes& b) { b.resize(63); }},
        {"no MZ", [](Bytes& b) { b[0] = 'Z'; }},
        {"NT headers past the end", [](Bytes& b) { b.resize(kNtOffset + 247); }},
        {"negative e_lfanew", [](Bytes& b) { Put<int32_t>(b, 0x3C, -8); }},
        {"no PE", [](Bytes& b) { b[kNtOffset + 1] = 'X'; }},
        {"not executable", [](Bytes& b) { Nt(b).fileHeader.characteristics &= ~kExecutableImage; }},
        {"optional header of 240", [](Bytes& b) { Nt(b).fileHeader.sizeOfOptionalHeader = 240; }},
        {"raw data past the end", [](Bytes& b) { Section0(b).sizeOfRawData += 1; }},
        {"raw data pointer wrapping", [](Bytes& b) { Section0(b).pointerToRawData = 0xFFFFFF00; }},
        {"section table past the end", [](Bytes& b) { Nt(b).fileHeader.numberOfSections = 0xFFFF; }},
        {"section table outside the headers", [](Bytes& b) { Nt(b).optionalHeader.sizeOfHeaders = 0x100; }},
        {"headers longer than the bytes", [](Bytes& b) { Nt(b).optionalHeader.sizeOfHeaders = 0x600; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = MakeImage();
        c.spoil(image);
        Headers headers;
        EXPECT_FALSE(ParseHeaders(image.data(), image.size(), headers));
    }
    Headers headers;
    EXPECT_FALSE(ParseHeaders(nullptr, 100, headers));
    Bytes image = MakeImage();
    Nt(image).fileHeader.machine = 0x8664;  // any machine
    Nt(image).optionalHeader.magic = 0x20B; // and any magic
    EXPECT_TRUE(ParseHeaders(image.data(), image.size(), headers));
}

TEST(PeImageTest, ImageSizeAndAlignUp) {
    EXPECT_EQ(AlignUp(0x1001, 0x1000), 0x2000u);
    EXPECT_EQ(AlignUp(0x1000, 0x1000), 0x1000u);
    EXPECT_EQ(AlignUp(0, 0x200), 0u);
    EXPECT_EQ(AlignUp(0xFFFFFFFF, 0x1000), 0x100000000u);
    EXPECT_EQ(AlignUp(5, 0), 5u) << "a damaged alignment divides nothing";
    Bytes image = MakeImage();
    Headers headers;
    ASSERT_TRUE(ParseHeaders(image.data(), image.size(), headers));
    EXPECT_EQ(ImageSize(headers), 0x2000u);
    headers.sections[0].virtualSize = 0x10; // the raw size is then the larger
    EXPECT_EQ(ImageSize(headers), 0x2000u);
    headers.sections[0].sizeOfRawData = 0x1001;
    EXPECT_EQ(ImageSize(headers), 0x3000u);
    headers.nt.optionalHeader.sizeOfHeaders = 0x5000; // headers larger than every section
    EXPECT_EQ(ImageSize(headers), 0x5000u);
}

} // namespace
} // namespace radar::pe
