/*
 * Checks the skin files embedded in the program and the calls that hand a skin to a skin library.
 * The embedded files are compared with the copies in the source tree and must lie end to end in
 * number order. A recording fixture DLL, mapped from its bytes by MemoryLibrary, receives the
 * SelectSkin, AttachSkin and SetSkinAlpha calls, and its RecordedAttach and RecordedAlpha exports
 * give back what it received. The real embedded library is then mapped at its preferred base and
 * at another one, its alpha call is run on a window, and the exe folder, temp folder and module
 * list must stay unchanged.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "assets/skin_assets.h"
#include "desktop/call_proc.h"
#include "desktop/memory_library.h"
#include "desktop/skin_selection.h"
#include "win/handle.h"

namespace radar {
namespace {

using Bytes = std::vector<uint8_t>;

// The address the embedded library is expected to map at when it is free; the relocation test
// reserves it so the loader must pick another.
constexpr uintptr_t kSkinLibraryBase = 0x10000000;

// Keeps the path up to and including the last slash or backslash, so a file name can be appended
// directly.
std::wstring ExeDirectory() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L"\\/") + 1);
}

// An empty result means the file could not be opened or holds nothing; callers treat empty as
// failure.
Bytes ReadFile(const std::wstring& path) {
    Bytes bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) return bytes;
    uint8_t chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(file);
    return bytes;
}

// The skin files as committed in the source tree (drive Z: is the Linux root under Wine).
Bytes SkinFileOnDisk(int number) {
    wchar_t name[32];
    // %02d pads the number, so skin 7 becomes skin07.she.
    swprintf(name, 32, L"/skin%02d.she", number);
    return ReadFile(L"Z:" RADAR_SKIN_DIR + std::wstring(name));
}

// What a folder holds: names with their sizes and last write times.
std::map<std::wstring, std::pair<uint64_t, uint64_t>> Listing(const std::wstring& folder) {
    std::map<std::wstring, std::pair<uint64_t, uint64_t>> files;
    WIN32_FIND_DATAW found;
    // The folder must end with a separator because the pattern is appended directly; ExeDirectory
    // and GetTempPathW both give one.
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        // Size and time are joined from their 32-bit halves, so comparing two listings catches a
        // file added, removed, resized or rewritten.
        files[found.cFileName] = {(uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow,
                                  (uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) |
                                      found.ftLastWriteTime.dwLowDateTime};
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return files;
}

std::wstring TempFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, path);
    return std::wstring(path, n);
}

bool ProcessHasModuleNamed(const wchar_t* fragment) {
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId()));
    if (!snapshot) return false;
    MODULEENTRY32W module{};
    module.dwSize = sizeof(module);
    for (BOOL more = Module32FirstW(snapshot.Get(), &module); more; more = Module32NextW(snapshot.Get(), &module))
        if (wcsstr(_wcslwr(module.szModule), fragment) != nullptr) return true;
    return false;
}

// A window of this process for the alpha calls.
class PlainWindow {
public:
    // The window is created without WS_EX_LAYERED, so any layered style seen later comes from the
    // alpha call.
    PlainWindow() {
        hwnd_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    ~PlainWindow() { DestroyWindow(hwnd_); }
    HWND Get() const { return hwnd_; }

private:
    HWND hwnd_;
};

TEST(SkinFilesTest, LieOneAfterAnotherInNumberOrderEachWholeWithItsHead) {
    ASSERT_EQ(kSkinFiles_count, 33u);
    size_t total = 0;
    for (int number = 1; number <= kSkinCount; ++number) {
        SCOPED_TRACE(number);
        const std::span<const uint8_t> file = SkinFile(number);
        // Each file must start where the previous one ended, with skin 1 at the start of
        // kSkinFiles.
        EXPECT_EQ(file.data(), kSkinFiles + total);
        total += file.size();
        const Bytes onDisk = SkinFileOnDisk(number);
        ASSERT_FALSE(onDisk.empty());
        ASSERT_EQ(file.size(), onDisk.size());
        EXPECT_EQ(std::memcmp(file.data(), onDisk.data(), onDisk.size()), 0);
        // At least 15 bytes, so the reads at offsets 0 to 5 and 10 to 14 stay inside the file.
        ASSERT_GE(file.size(), 15u);
        EXPECT_EQ(std::memcmp(file.data(), ".SHE\0\3", 6), 0);
        EXPECT_EQ(std::memcmp(file.data() + 10, "\x5D\x00\x00\x80\x00", 5), 0);
    }
    // The sizes must add up to the whole blob, so there are no bytes between or after the files.
    EXPECT_EQ(total, kSkinFiles_size);
    for (int number : {-1, 0, 34, 1000})
        EXPECT_TRUE(SkinFile(number).empty()) << number;
}

// The exports record their arguments; the skin calls are checked through them.
struct Recorded {
    // Read through the pointer an export returns, so the fields must keep the fixture's layout:
    // call count, ten argument words, then the first eight bytes of the attached data.
    uint32_t calls;
    uint32_t arguments[10];
    uint8_t head[8];
};

class SkinSelectionTest : public ::testing::Test {
protected:
    // Each test maps and frees its own copy of the fixture, so the records of one test never carry
    // into the next.
    void SetUp() override {
        const Bytes image = ReadFile(ExeDirectory() + L"recording_skin_fixture.dll");
        ASSERT_TRUE(recorder_.Load(image.data(), image.size()));
    }
    void TearDown() override { recorder_.Free(); }
    const Recorded& Attach() const {
        // CallProc runs the export and its result is read as a pointer; the reference is valid
        // only until TearDown frees the fixture.
        return *reinterpret_cast<const Recorded*>(CallProc(recorder_.GetProc("RecordedAttach")));
    }
    const Recorded& Alpha() const {
        return *reinterpret_cast<const Recorded*>(CallProc(recorder_.GetProc("RecordedAlpha")));
    }
    MemoryLibrary recorder_;
};

TEST_F(SkinSelectionTest, NumbersOutsideOneToThirtyThreeCallNothing) {
    // 0x7FFFFFFF and the negative number show that large and signed values are rejected as well.
    for (int number : {0, 34, -20, 0x7FFFFFFF})
        SelectSkin(recorder_, number);
    EXPECT_EQ(Attach().calls, 0u);
    EXPECT_EQ(Alpha().calls, 0u);
}

TEST_F(SkinSelectionTest, SkinTwentyGoesWholeToTheLibrary) {
    SelectSkin(recorder_, 20);
    const Recorded& attach = Attach();
    ASSERT_EQ(attach.calls, 1u);
    const std::span<const uint8_t> skin = SkinFile(20);
    // The embedded bytes are passed where they lie, with no copy in between.
    EXPECT_EQ(attach.arguments[0], reinterpret_cast<uintptr_t>(skin.data()));
    EXPECT_EQ(attach.arguments[1], SkinFileOnDisk(20).size()); // the whole file, head included
    EXPECT_EQ(std::memcmp(attach.head, ".SHE\0\3", 6), 0);
    // The eight unused slots stay zero.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(attach.arguments[i], 0u) << i;
    EXPECT_EQ(Alpha().calls, 0u);
}

TEST_F(SkinSelectionTest, AttachAndAlphaPassTheirArgumentsAndGiveTheLibrarysResult) {
    PlainWindow window;
    const uint8_t bytes[] = {1, 2, 3};
    // Both wrappers return the fixture's own result values unchanged.
    EXPECT_EQ(AttachSkin(recorder_, bytes), 0x5151u);
    EXPECT_EQ(Attach().arguments[0], reinterpret_cast<uintptr_t>(bytes));
    EXPECT_EQ(Attach().arguments[1], 3u);
    EXPECT_EQ(SetSkinAlpha(recorder_, window.Get(), 480), 0x6262u);
    const Recorded& alpha = Alpha();
    ASSERT_EQ(alpha.calls, 1u);
    EXPECT_EQ(alpha.arguments[0], reinterpret_cast<uintptr_t>(window.Get()));
    EXPECT_EQ(alpha.arguments[1], 480u); // passed unchanged
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(alpha.arguments[i], 0u) << i;
}

TEST(SkinSelectionWithoutLibraryTest, NothingIsCalledAndTheResultIsZero) {
    // Never loaded, so every call must do nothing and give zero, and the window must stay
    // unlayered.
    MemoryLibrary empty;
    PlainWindow window;
    SelectSkin(empty, 20);
    EXPECT_EQ(AttachSkin(empty, SkinFile(20)), 0u);
    EXPECT_EQ(SetSkinAlpha(empty, window.Get(), 480), 0u);
    EXPECT_EQ(GetWindowLongW(window.Get(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

// Our skin library, mapped from the program's own bytes.
class SkinLibraryTest : public ::testing::Test {
protected:
    void TearDown() override {
        library_.Free();
        // The reservation is released after the library is freed.
        if (reserved_) VirtualFree(reserved_, 0, MEM_RELEASE);
    }
    void LoadAndCheck() {
        // Listings are taken before loading, so any file written while the library is mapped shows
        // up as a difference.
        const auto exeFolderBefore = Listing(ExeDirectory());
        const auto tempBefore = Listing(TempFolder());
        ASSERT_TRUE(library_.Load(kSkinLibraryBytes, kSkinLibraryBytes_size));
        const uintptr_t base = library_.ModuleBase();
        const uint64_t size = library_.ImageSize();
        for (const char* name : {"SkinH_AttachRes", "SkinH_SetWindowAlpha"}) {
            const uintptr_t routine = library_.GetProc(name);
            EXPECT_GT(routine, base) << name;
            EXPECT_LT(routine, base + size) << name;
        }
        // The lookup is case-sensitive: the lowercase name finds nothing.
        EXPECT_EQ(library_.GetProc("skinh_attachres"), 0u);
        // The relocated code runs: the window becomes layered with the alpha asked for.
        PlainWindow window;
        // Running the call at a new base only works if relocations were applied.
        SetSkinAlpha(library_, window.Get(), 128);
        BYTE alpha = 0;
        DWORD flags = 0;
        EXPECT_NE(GetWindowLongW(window.Get(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        EXPECT_TRUE(GetLayeredWindowAttributes(window.Get(), nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, 128);
        // Never written anywhere, never handed to the system loader.
        EXPECT_EQ(Listing(ExeDirectory()), exeFolderBefore);
        EXPECT_EQ(Listing(TempFolder()), tempBefore);
        EXPECT_FALSE(ProcessHasModuleNamed(L"skin_library"));
    }
    MemoryLibrary library_;
    void* reserved_ = nullptr;
};

TEST_F(SkinLibraryTest, MapsAtItsPreferredBase) {
    LoadAndCheck();
    EXPECT_EQ(library_.ModuleBase(), kSkinLibraryBase);
}

TEST_F(SkinLibraryTest, MapsElsewhereWhenItsBaseIsTaken) {
    // 64 KiB is reserved at the base with no access; the assert makes sure the reservation really
    // landed there.
    reserved_ = VirtualAlloc(reinterpret_cast<void*>(kSkinLibraryBase), 0x10000, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(reserved_), kSkinLibraryBase);
    LoadAndCheck();
    EXPECT_NE(library_.ModuleBase(), kSkinLibraryBase);
}

} // namespace
} // namespace radar
