// The in-memory loader's byte work on any bytes: header checks, placing the sections into a
// region, relocations, the import walk and the export look-up. Checks: no access outside the
// bytes or the region (the sanitizers) and a section table of the size the header names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/pe/pe_image.h"
#include "tests/fuzz/fuzz_input.h"

using namespace radar::pe;
using radar::fuzz::Check;

namespace {

// Regions larger than this are not made here (the loader itself allows up to 1 GiB).
constexpr uint64_t kLargestRegion = 16u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Headers headers;
    if (!ParseHeaders(data, size, headers)) return 0;
    Check(headers.sections.size() == headers.nt.fileHeader.numberOfSections);
    const uint64_t imageSize = ImageSize(headers);
    if (imageSize == 0 || imageSize > kLargestRegion) return 0;
    std::vector<uint8_t> memory(imageSize, 0);
    const Region region{memory.data(), memory.size()};
    MapSections(region, data, headers);
    ApplyRelocations(region, headers, 0x00350000);
    ImportResolver resolver;
    resolver.library = [](const char* name) -> uintptr_t { return std::strlen(name) % 7 != 3 ? 1 : 0; };
    resolver.routine = [](uintptr_t, const char* name, uint16_t ordinal) -> uint32_t {
        const uint32_t value =
            ordinal != 0 ? 0x80000000u | ordinal : 0x1000u + static_cast<uint32_t>(std::strlen(name));
        return value % 11 != 5 ? value : 0;
    };
    ResolveImports(region, headers, resolver);
    uint32_t rva = 0;
    for (const char* name : {"SkinH_AttachRes", "SkinH_SetWindowAlpha", "A", ""})
        FindExport(region, headers, name, rva);
    return 0;
}
