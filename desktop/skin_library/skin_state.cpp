/*
 * Turns a skin file into a heap-allocated Theme and keeps the theme in use in one global pointer.
 * SwapTheme replaces that pointer without freeing anything, so freeing the old theme is left to
 * FreeTheme.
 */
#include "desktop/skin_library/skin_state.h"

#include "desktop/skin_library/lzma_decoder.h"

namespace radar::skin {
namespace {

Theme* g_current = nullptr;

} // namespace

void* Allocate(size_t size) {
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}
void Release(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

Theme* DecodeTheme(const uint8_t* file, size_t size) {
    SkinHead head;
    if (!ReadSkinHead(file, size, head)) return nullptr;
    auto* theme = static_cast<Theme*>(Allocate(sizeof(Theme)));
    auto* probabilities = static_cast<LzmaProbabilities*>(Allocate(sizeof(LzmaProbabilities)));
    uint8_t* body = static_cast<uint8_t*>(Allocate(head.unpackedSize));
    // Each step runs only when the previous one succeeded. The parsed pictures point into body,
    // which is why body is kept as bodyBytes rather than freed.
    bool ok = theme && probabilities && body &&
              LzmaDecode(head.properties, head.stream, head.streamSize, body, head.unpackedSize, *probabilities) ==
                  LzmaResult::Ok &&
              ParseSkinBody(body, head.unpackedSize, theme->body);
    // The probability tables are needed only while decoding, so they are released whether decoding
    // succeeded or failed.
    Release(probabilities);
    if (!ok) {
        Release(body);
        Release(theme);
        return nullptr;
    }
    theme->bodyBytes = body;
    theme->faceBrush = CreateSolidBrush(theme->Colour(Face));
    theme->editBrush = CreateSolidBrush(theme->Colour(EditBack));
    theme->listBrush = CreateSolidBrush(theme->Colour(ListBack));
    HDC screen = GetDC(nullptr);
    theme->dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // A failed or non-positive reading falls back to 96, the DPI at which Scaled returns lengths
    // unchanged.
    if (theme->dpi <= 0) theme->dpi = 96;
    return theme;
}

void FreeTheme(Theme* theme) {
    if (!theme) return;
    DeleteObject(theme->faceBrush);
    DeleteObject(theme->editBrush);
    DeleteObject(theme->listBrush);
    Release(theme->bodyBytes);
    Release(theme);
}

Theme* CurrentTheme() {
    return g_current;
}

Theme* SwapTheme(Theme* theme) {
    Theme* old = g_current;
    g_current = theme;
    return old;
}

} // namespace radar::skin
