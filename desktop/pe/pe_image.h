#pragma once
// The byte work of mapping a 32-bit library image (PE32): its headers, their checks, the size
// of the mapped image, the placing of the sections, the base relocations, the import walk and
// the export look-up. Portable, so it is also built natively and tested under the sanitizers;
// the Windows side (memory, libraries, the entry routine) is MemoryLibrary's.
//
// Every read or write of the mapped image stays inside its region: a damaged image is refused
// or its walk cut short, never followed outside the image.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace radar::pe {

struct DosHeader {
    uint16_t magic;
    uint8_t unused[58];
    int32_t ntOffset; // e_lfanew
};

struct FileHeader {
    uint16_t machine;
    uint16_t numberOfSections;
    uint32_t timeDateStamp;
    uint32_t pointerToSymbolTable;
    uint32_t numberOfSymbols;
    uint16_t sizeOfOptionalHeader;
    uint16_t characteristics;
};

struct DataDirectory {
    uint32_t virtualAddress;
    uint32_t size;
};

enum Directory { kExports = 0, kImports = 1, kBaseRelocations = 5 };

struct OptionalHeader32 {
    uint16_t magic;
    uint8_t majorLinkerVersion;
    uint8_t minorLinkerVersion;
    uint32_t sizeOfCode;
    uint32_t sizeOfInitializedData;
    uint32_t sizeOfUninitializedData;
    uint32_t addressOfEntryPoint;
    uint32_t baseOfCode;
    uint32_t baseOfData;
    uint32_t imageBase;
    uint32_t sectionAlignment;
    uint32_t fileAlignment;
    uint16_t versions[6];
    uint32_t win32VersionValue;
    uint32_t sizeOfImage;
    uint32_t sizeOfHeaders;
    uint32_t checkSum;
    uint16_t subsystem;
    uint16_t dllCharacteristics;
    uint32_t sizeOfStackReserve;
    uint32_t sizeOfStackCommit;
    uint32_t sizeOfHeapReserve;
    uint32_t sizeOfHeapCommit;
    uint32_t loaderFlags;
    uint32_t numberOfRvaAndSizes;
    DataDirectory dataDirectory[16];
};

struct NtHeaders32 {
    uint32_t signature;
    FileHeader fileHeader;
    OptionalHeader32 optionalHeader;
};

struct SectionHeader {
    char name[8];
    uint32_t virtualSize;
    uint32_t virtualAddress;
    uint32_t sizeOfRawData;
    uint32_t pointerToRawData;
    uint32_t pointerToRelocations;
    uint32_t pointerToLinenumbers;
    uint16_t numberOfRelocations;
    uint16_t numberOfLinenumbers;
    uint32_t characteristics;
};

static_assert(sizeof(DosHeader) == 64 && sizeof(FileHeader) == 20 && sizeof(OptionalHeader32) == 224 &&
              sizeof(NtHeaders32) == 248 && sizeof(SectionHeader) == 40);

inline constexpr uint16_t kExecutableImage = 0x0002;
inline constexpr uint16_t kLibrary = 0x2000;

// The copies of the image's headers that the loader keeps.
struct Headers {
    DosHeader dos{};
    NtHeaders32 nt{};
    std::vector<SectionHeader> sections;

    const DataDirectory& Dir(Directory d) const { return nt.optionalHeader.dataDirectory[d]; }
    bool IsLibrary() const { return (nt.fileHeader.characteristics & kLibrary) != 0; }
};

// The mapped image: `size` bytes from `base`.
struct Region {
    uint8_t* base;
    uint64_t size;

    bool Holds(uint64_t rva, uint64_t length) const { return rva + length <= size && rva + length >= rva; }
    // Length of the zero-terminated text at rva, or -1 when it does not end inside the region.
    int64_t TextLength(uint64_t rva) const;
};

// Checks the headers of `length` image bytes and copies them into `out`: at least 64 bytes,
// "MZ", the NT headers inside the bytes, "PE\0\0", the executable-image flag, an optional header
// of 224 bytes, and every section's raw data inside the bytes. Also refused: a section table
// outside the bytes or outside the headers that are mapped, and headers (with the section
// records after them) longer than the bytes.
bool ParseHeaders(const uint8_t* image, size_t length, Headers& out);

// Bytes to reserve: the aligned size of the headers, or of the farthest section if larger.
uint64_t ImageSize(const Headers& headers);
// The value rounded up to a multiple of the alignment (an alignment of 0 leaves it).
uint64_t AlignUp(uint64_t value, uint64_t alignment);

// Copies the headers and each section's raw data into the zeroed region (stopping at a section
// whose address is 0), then takes the header copies again from the region.
void MapSections(const Region& region, const uint8_t* image, Headers& headers);

// Adds `difference` at every 32-bit absolute entry (type 3); other types are skipped. The walk
// ends at a block whose page is 0 (not at the directory's size), at a block too short to move
// on, or at the end of the region.
void ApplyRelocations(const Region& region, const Headers& headers, uint32_t difference);

// How imports are found: a library by name, then a routine of it by name (ordinal 0) or by
// ordinal (name empty). Each gives 0 when there is no such thing.
struct ImportResolver {
    std::function<uintptr_t(const char* libraryName)> library;
    std::function<uint32_t(uintptr_t library, const char* routineName, uint16_t ordinal)> routine;
};

// Walks the import descriptors until one whose address-table field is 0, reading the names
// from the import address tables themselves, and writes each routine's address into its slot.
// False when a library or routine is not found or a table lies outside the region.
bool ResolveImports(const Region& region, const Headers& headers, const ImportResolver& resolver);

// The address, relative to the base, of the export of exactly that name (letters compared
// case-sensitively); false when there is none.
bool FindExport(const Region& region, const Headers& headers, const std::string& name, uint32_t& rva);

} // namespace radar::pe
