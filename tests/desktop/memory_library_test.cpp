#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/call_proc.h"
#include "desktop/memory_library.h"

namespace radar {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uintptr_t kLoaderFixtureBase = 0x13000000;
constexpr uintptr_t kRefusingFixtureBase = 0x14000000;
constexpr char kLoaderRecord[] = "RADAR_LOADER_FIXTURE";
constexpr char kRefusingRecord[] = "RADAR_REFUSING_FIXTURE";
// The entry routine's calls as the fixtures record them: module handle, reason, reserved.
constexpr char kAttach[] = "00000000,00000001,00000000;";
constexpr char kDetach[] = "00000000,00000000,00000000;";

std::wstring ExeDirectory() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L"\\/") + 1);
}

// The fixture libraries are built beside the test executable.
Bytes ReadFixture(const std::wstring& name) {
    Bytes bytes;
    FILE* file = _wfopen((ExeDirectory() + name).c_str(), L"rb");
    if (file == nullptr) return bytes;
    uint8_t chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(file);
    return bytes;
}

std::string EntryRecord(const char* variable) {
    char text[512] = {};
    DWORD n = GetEnvironmentVariableA(variable, text, sizeof(text));
    return std::string(text, n < sizeof(text) ? n : 0);
}

bool RegionFree(uintptr_t address) {
    MEMORY_BASIC_INFORMATION info{};
    return VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof(info)) == sizeof(info) &&
           info.State == MEM_FREE;
}

uint32_t Call(const MemoryLibrary& library, const char* name) {
    const uintptr_t routine = library.GetProc(name);
    EXPECT_NE(routine, 0u) << name;
    return routine ? CallProc(routine) : 0;
}

uint32_t Read32(uintptr_t address) {
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const void*>(address), 4);
    return value;
}

template <typename T> T& At(Bytes& bytes, size_t offset) {
    return *reinterpret_cast<T*>(bytes.data() + offset);
}

uint32_t NtOffset(const Bytes& bytes) {
    uint32_t offset;
    std::memcpy(&offset, bytes.data() + 0x3C, 4);
    return offset;
}

IMAGE_NT_HEADERS32& Nt(Bytes& bytes) {
    return At<IMAGE_NT_HEADERS32>(bytes, NtOffset(bytes));
}

IMAGE_SECTION_HEADER& Section(Bytes& bytes, int index) {
    return At<IMAGE_SECTION_HEADER>(bytes, NtOffset(bytes) + 248 + 40 * index);
}

// Writes extra relocation blocks, one per entry, after the linker's table in the slack of its
// section. The directory's size is left alone: the loader walks on to the block whose page is 0.
void AppendRelocations(Bytes& bytes, const std::vector<std::pair<uint32_t, int>>& entries) {
    IMAGE_NT_HEADERS32& nt = Nt(bytes);
    const IMAGE_DATA_DIRECTORY directory = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    ASSERT_NE(directory.Size, 0u);
    for (int i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER& s = Section(bytes, i);
        if (directory.VirtualAddress < s.VirtualAddress ||
            directory.VirtualAddress >= s.VirtualAddress + s.SizeOfRawData)
            continue;
        size_t at = s.PointerToRawData + (directory.VirtualAddress - s.VirtualAddress) + directory.Size;
        const size_t end = s.PointerToRawData + s.SizeOfRawData;
        ASSERT_LE(at + 12 * entries.size() + 8, end) << "no room after the relocation table";
        for (const auto& [rva, type] : entries) {
            At<uint32_t>(bytes, at) = rva & ~0xFFFu;
            At<uint32_t>(bytes, at + 4) = 12;
            At<uint16_t>(bytes, at + 8) = static_cast<uint16_t>((type << 12) | (rva & 0xFFF));
            At<uint16_t>(bytes, at + 10) = 0; // padding
            at += 12;
        }
        At<uint32_t>(bytes, at) = 0; // the block whose page is 0
        At<uint32_t>(bytes, at + 4) = 0;
        return;
    }
    FAIL() << "no section holds the relocation table";
}

class MemoryLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEnvironmentVariableA(kLoaderRecord, "");
        SetEnvironmentVariableA(kRefusingRecord, "");
        image_ = ReadFixture(L"loader_fixture.dll");
        ASSERT_GT(image_.size(), 1024u);
    }
    void TearDown() override {
        library_.Free();
        if (reserved_) VirtualFree(reserved_, 0, MEM_RELEASE);
    }
    // Takes the loader fixture's preferred base, so the next load must go elsewhere.
    void TakePreferredBase() {
        reserved_ = VirtualAlloc(reinterpret_cast<void*>(kLoaderFixtureBase), 0x10000, MEM_RESERVE, PAGE_NOACCESS);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(reserved_), kLoaderFixtureBase);
    }
    // Relative addresses of two exported variables, learnt from a load at the preferred base.
    void LearnVariables() {
        MemoryLibrary probe;
        ASSERT_TRUE(probe.Load(image_.data(), image_.size()));
        markerRva_ = static_cast<uint32_t>(probe.GetProc("g_marker") - probe.ModuleBase());
        plainRva_ = static_cast<uint32_t>(probe.GetProc("g_plain") - probe.ModuleBase());
        probe.Free();
        SetEnvironmentVariableA(kLoaderRecord, "");
    }

    Bytes image_;
    MemoryLibrary library_;
    void* reserved_ = nullptr;
    uint32_t markerRva_ = 0;
    uint32_t plainRva_ = 0;
};

TEST_F(MemoryLibraryTest, MapsAtThePreferredBaseAndCallsTheEntryWithHandleZero) {
    ASSERT_TRUE(library_.Load(image_.data(), image_.size()));
    const uintptr_t base = library_.ModuleBase();
    EXPECT_EQ(base, kLoaderFixtureBase);
    EXPECT_EQ(EntryRecord(kLoaderRecord), kAttach);
    EXPECT_EQ(library_.EntryAddress(), base + library_.NtHeaders().optionalHeader.addressOfEntryPoint);
    // The header copies were taken again from the mapped image.
    EXPECT_EQ(std::memcmp(&library_.NtHeaders(), reinterpret_cast<const void*>(base + NtOffset(image_)), 248), 0);
    // Relocated by 0: code and data see the variable where it is.
    EXPECT_EQ(Call(library_, "MarkerAddress"), library_.GetProc("g_marker"));
    EXPECT_EQ(Call(library_, "MarkerThroughPointer"), 0x11223344u);
    // Nothing was handed to the system loader.
    EXPECT_EQ(GetModuleHandleA("loader_fixture.dll"), nullptr);
}

TEST_F(MemoryLibraryTest, ResolvesImportsByNameAndByOrdinal) {
    ASSERT_TRUE(library_.Load(image_.data(), image_.size()));
    EXPECT_EQ(Call(library_, "ProcessIdByName"), GetCurrentProcessId());
    const uintptr_t callOrdinal = library_.GetProc("CallOrdinal");
    ASSERT_NE(callOrdinal, 0u);
    EXPECT_EQ(CallProc(callOrdinal, 5), 5u * 7 + 1);
    // The library that exports by ordinal was loaded on the way.
    EXPECT_NE(GetModuleHandleA("ordinal_fixture.dll"), nullptr);
}

TEST_F(MemoryLibraryTest, MapsElsewhereWhenThePreferredBaseIsTakenAndRelocates) {
    LearnVariables();
    AppendRelocations(image_, {{markerRva_, 0}, {plainRva_, 3}});
    TakePreferredBase();
    ASSERT_TRUE(library_.Load(image_.data(), image_.size()));
    const uintptr_t base = library_.ModuleBase();
    ASSERT_NE(base, kLoaderFixtureBase);
    EXPECT_EQ(Call(library_, "MarkerAddress"), base + markerRva_);
    EXPECT_EQ(Call(library_, "MarkerThroughPointer"), 0x11223344u);
    // The padding entry naming the marker was skipped; the added 32-bit entry was applied.
    EXPECT_EQ(Read32(base + markerRva_), 0x11223344u);
    EXPECT_EQ(Read32(base + plainRva_), 0x01000000u + static_cast<uint32_t>(base - kLoaderFixtureBase));
}

TEST_F(MemoryLibraryTest, AtThePreferredBaseAddedEntriesAddZero) {
    LearnVariables();
    AppendRelocations(image_, {{markerRva_, 0}, {plainRva_, 3}});
    ASSERT_TRUE(library_.Load(image_.data(), image_.size()));
    ASSERT_EQ(library_.ModuleBase(), kLoaderFixtureBase);
    EXPECT_EQ(Read32(kLoaderFixtureBase + plainRva_), 0x01000000u);
    EXPECT_EQ(Read32(kLoaderFixtureBase + markerRva_), 0x11223344u);
}

TEST_F(MemoryLibraryTest, ASecondLoadIsRefusedAndLeavesTheFirstImage) {
    ASSERT_TRUE(library_.Load(image_.data(), image_.size()));
    const uintptr_t base = library_.ModuleBase();
    const Bytes other = ReadFixture(L"refusing_fixture.dll");
    EXPECT_FALSE(library_.Load(image_.data(), image_.size()));
    EXPECT_FALSE(library_.Load(other.data(), other.size()));
    EXPECT_EQ(library_.ModuleBase(), base);
    EXPECT_EQ(EntryRecord(kLoaderRecord), kAttach);
    EXPECT_EQ(EntryRecord(kRefusingRecord), "");
    EXPECT_TRUE(RegionFree(kRefusingFixtureBase));
    EXPECT_EQ(Call(library_, "MixedCase"), 7u);
}

TEST_F(MemoryLibraryTest, GetProcComparesNamesExactly) {
    ASSERT_TRUE(library_.Load(image_.data(), image_.size()));
    EXPECT_NE(library_.GetProc("MixedCase"), 0u);
    for (const char* name : {"mixedcase", "MIXEDCASE", "MixedCas", "MixedCase ", "MixedCaseX", ""})
        EXPECT_EQ(library_.GetProc(name), 0u) << '"' << name << '"';
}

TEST_F(MemoryLibraryTest, AnEmptyObjectGivesZero) {
    EXPECT_EQ(library_.ModuleBase(), 0u);
    EXPECT_EQ(library_.GetProc("MixedCase"), 0u);
    EXPECT_EQ(library_.EntryAddress(), 0u);
    library_.Free(); // nothing to free
    EXPECT_EQ(EntryRecord(kLoaderRecord), "");
}

TEST_F(MemoryLibraryTest, FreeTellsTheEntryAndReleasesTheRegion) {
    ASSERT_TRUE(library_.Load(image_.data(), image_.size()));
    library_.Free();
    EXPECT_EQ(EntryRecord(kLoaderRecord), std::string(kAttach) + kDetach);
    EXPECT_EQ(library_.ModuleBase(), 0u);
    EXPECT_EQ(library_.GetProc("MixedCase"), 0u);
    EXPECT_TRUE(RegionFree(kLoaderFixtureBase));
    // Empty again: it loads anew.
    EXPECT_TRUE(library_.Load(image_.data(), image_.size()));
}

TEST_F(MemoryLibraryTest, ACopySharesTheImageAndDestroyingLeavesItMapped) {
    uintptr_t base = 0;
    {
        MemoryLibrary original;
        ASSERT_TRUE(original.Load(image_.data(), image_.size()));
        base = original.ModuleBase();
        MemoryLibrary copy(original);
        EXPECT_EQ(copy.ModuleBase(), base);
        EXPECT_EQ(copy.GetProc("MixedCase"), original.GetProc("MixedCase"));
        EXPECT_EQ(copy.NtHeaders().optionalHeader.sizeOfImage, original.NtHeaders().optionalHeader.sizeOfImage);
    }
    // Destroyed without a detach; the image stays.
    EXPECT_EQ(EntryRecord(kLoaderRecord), kAttach);
    EXPECT_FALSE(RegionFree(base));
    EXPECT_EQ(Read32(base), Read32(reinterpret_cast<uintptr_t>(image_.data())));
    VirtualFree(reinterpret_cast<void*>(base), 0, MEM_RELEASE);
}

TEST_F(MemoryLibraryTest, AnEntryThatRefusesGetsADetachAndTheRegionIsFreed) {
    const Bytes refusing = ReadFixture(L"refusing_fixture.dll");
    ASSERT_FALSE(refusing.empty());
    EXPECT_FALSE(library_.Load(refusing.data(), refusing.size()));
    EXPECT_EQ(EntryRecord(kRefusingRecord), std::string(kAttach) + kDetach);
    EXPECT_EQ(library_.ModuleBase(), 0u);
    EXPECT_EQ(library_.GetProc("Anything"), 0u);
    EXPECT_TRUE(RegionFree(kRefusingFixtureBase));
}

TEST_F(MemoryLibraryTest, ImageSizeAndAlignUp) {
    struct {
        uint64_t value, alignment, expected;
    } const cases[] = {
        {0, 0x1000, 0},
        {1, 0x1000, 0x1000},
        {0x1000, 0x1000, 0x1000},
        {0x1001, 0x1000, 0x2000},
        {0x3D123, 0x200, 0x3D200},
        {7, 1, 7},
        {0xFFFFFFFF, 0x1000, 0x100000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoryLibrary::AlignUp(c.value, c.alignment), c.expected) << c.value << " " << c.alignment;
    MemoryLibrary parsed;
    ASSERT_TRUE(parsed.ParseHeaders(image_.data(), image_.size()));
    EXPECT_EQ(parsed.ImageSize(), Nt(image_).OptionalHeader.SizeOfImage);
    EXPECT_EQ(parsed.Sections().size(), Nt(image_).FileHeader.NumberOfSections);
}

TEST_F(MemoryLibraryTest, MalformedHeadersAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
    } const cases[] = {
        {"shorter than 64 bytes", [](Bytes& b) { b.resize(63); }},
        {"no MZ", [](Bytes& b) { b[1] = 'X'; }},
        {"NT headers past the end", [](Bytes& b) { b.resize(NtOffset(b) + 247); }},
        {"e_lfanew far past the end", [](Bytes& b) { At<uint32_t>(b, 0x3C) = 0x7FFFFFF0; }},
        {"negative e_lfanew", [](Bytes& b) { At<uint32_t>(b, 0x3C) = 0xFFFFFFF0; }},
        {"no PE", [](Bytes& b) { b[NtOffset(b)] = 'Q'; }},
        {"PE without its zero bytes", [](Bytes& b) { b[NtOffset(b) + 3] = 1; }},
        {"not an executable image", [](Bytes& b) { Nt(b).FileHeader.Characteristics &= ~IMAGE_FILE_EXECUTABLE_IMAGE; }},
        {"optional header of 240 bytes", [](Bytes& b) { Nt(b).FileHeader.SizeOfOptionalHeader = 240; }},
        {"optional header of 0 bytes", [](Bytes& b) { Nt(b).FileHeader.SizeOfOptionalHeader = 0; }},
        {"raw data past the end", [](Bytes& b) { Section(b, 0).SizeOfRawData = static_cast<DWORD>(b.size()); }},
        {"raw data pointer far out", [](Bytes& b) { Section(b, 1).PointerToRawData = 0xFFFFFF00; }},
        {"last section cut short",
         [](Bytes& b) {
             size_t end = 0;
             for (int i = 0; i < Nt(b).FileHeader.NumberOfSections; ++i)
                 end = std::max<size_t>(end, Section(b, i).PointerToRawData + Section(b, i).SizeOfRawData);
             b.resize(end - 1);
         }},
        {"section table past the end", [](Bytes& b) { Nt(b).FileHeader.NumberOfSections = 0xFFFF; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes spoilt = image_;
        c.spoil(spoilt);
        MemoryLibrary library;
        EXPECT_FALSE(library.ParseHeaders(spoilt.data(), spoilt.size()));
        EXPECT_FALSE(library.Load(spoilt.data(), spoilt.size()));
        EXPECT_EQ(library.ModuleBase(), 0u);
        EXPECT_TRUE(RegionFree(kLoaderFixtureBase));
    }
    EXPECT_EQ(EntryRecord(kLoaderRecord), "");
    // The untouched bytes pass, and any machine field is accepted.
    MemoryLibrary library;
    EXPECT_TRUE(library.ParseHeaders(image_.data(), image_.size()));
    Bytes otherMachine = image_;
    Nt(otherMachine).FileHeader.Machine = 0x8664;
    EXPECT_TRUE(library.ParseHeaders(otherMachine.data(), otherMachine.size()));
}

// Damaged images, made by a fixed sequence of byte changes in the headers and in the tables the
// loader walks: each is refused or mapped, never read or written past its region. The entry
// routine is not called (the library flag is cleared), since damaged code would do anything.
TEST_F(MemoryLibraryTest, DamagedTablesAreNeverFollowedOutOfTheImage) {
    const IMAGE_NT_HEADERS32 nt = Nt(image_);
    std::vector<std::pair<size_t, size_t>> areas = {{0, 0x400}}; // headers and section table
    for (int d : {IMAGE_DIRECTORY_ENTRY_EXPORT, IMAGE_DIRECTORY_ENTRY_IMPORT, IMAGE_DIRECTORY_ENTRY_BASERELOC}) {
        const uint32_t rva = nt.OptionalHeader.DataDirectory[d].VirtualAddress;
        for (int i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = Section(image_, i);
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                areas.push_back({s.PointerToRawData, s.SizeOfRawData});
        }
    }
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 8; };
    int mapped = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = image_;
        for (int change = 1 + next() % 4; change > 0; --change) {
            const auto& [start, size] = areas[next() % areas.size()];
            const uint32_t value = next();
            damaged[start + next() % size] = static_cast<uint8_t>(next() % 3 == 0 ? 0xFF : value);
        }
        // e_lfanew stays: the header checks above cover it, and elsewhere the flag could not be cleared.
        std::memcpy(damaged.data() + 0x3C, image_.data() + 0x3C, 4);
        Nt(damaged).FileHeader.Characteristics &= ~IMAGE_FILE_DLL;
        MemoryLibrary library;
        if (!library.Load(damaged.data(), damaged.size())) continue;
        ++mapped;
        library.GetProc("MixedCase");
        library.GetProc("g_marker");
        library.Free();
    }
    EXPECT_GT(mapped, 100); // most single changes leave a mappable image
    EXPECT_EQ(EntryRecord(kLoaderRecord), "");
}

} // namespace
} // namespace radar
