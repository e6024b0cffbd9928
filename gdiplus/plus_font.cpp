/*
 * Wraps GDI+ font collections, font families and fonts through the named flat-API calls. Text from
 * the program arrives as GBK and is widened with ToWide before it reaches GDI+, and family names
 * are turned back into GBK with ToGbk. Every Create path first releases the current handle, then
 * adopts the new one along with the call's status. PlusFont::CreateFromNameW builds a temporary
 * family and makes the font from it, and the LOGFONT routes fill a structure through GDI before
 * handing it over.
 */
#include "gdiplus/plus_font.h"

#include "win/code_page.h"

namespace radar {

// With no handle of its own, the installed collection is fetched into a local on every call and
// never stored, because the method is const; 0 is returned when that fetch fails and also when the
// count query fails.
int PlusFontCollection::FamilyCount() const {
    PlusHandle collection = handle_;
    if (!collection && PlusCall<PlusHandle*>("GdipNewInstalledFontCollection", &collection) != kPlusOk) return 0;
    int count = 0;
    PlusCall<PlusHandle, int*>("GdipGetFontCollectionFamilyCount", collection, &count);
    return count;
}

bool PlusFontFamily::Release() {
    return ReleaseWith("GdipDeleteFontFamily");
}

bool PlusFontFamily::CreateFromName(std::string_view name, const PlusFontCollection& collection) {
    return CreateFromNameW(ToWide(name), collection);
}

bool PlusFontFamily::CreateFromNameW(std::wstring_view name, const PlusFontCollection& collection) {
    Release();
    // A string_view need not end in a null, so the name is copied into a wstring to get a
    // terminated pointer.
    std::wstring terminated(name);
    PlusHandle family = nullptr;
    int status = PlusCall<const wchar_t*, PlusHandle, PlusHandle*>("GdipCreateFontFamilyFromName", terminated.c_str(),
                                                                   collection.NativeHandle(), &family);
    return Adopt(status, family);
}

bool PlusFontFamily::CreateGenericSansSerif() {
    Release();
    PlusHandle family = nullptr;
    return Adopt(PlusCall<PlusHandle*>("GdipGetGenericFontFamilySansSerif", &family), family);
}

bool PlusFontFamily::CreateGenericSerif() {
    Release();
    PlusHandle family = nullptr;
    return Adopt(PlusCall<PlusHandle*>("GdipGetGenericFontFamilySerif", &family), family);
}

bool PlusFontFamily::CreateGenericMonospace() {
    Release();
    PlusHandle family = nullptr;
    return Adopt(PlusCall<PlusHandle*>("GdipGetGenericFontFamilyMonospace", &family), family);
}

bool PlusFontFamily::CloneFrom(const PlusFontFamily& other) {
    Release();
    PlusHandle family = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCloneFontFamily", other.NativeHandle(), &family), family);
}

std::wstring PlusFontFamily::FamilyNameW() const {
    // The buffer holds LF_FACESIZE wide characters; language 0 asks for the neutral name, and the
    // returned wstring runs up to the first null.
    wchar_t name[LF_FACESIZE] = {};
    if (PlusCall<PlusHandle, wchar_t*, LANGID>("GdipGetFamilyName", handle_, name, 0) != kPlusOk) return {};
    return name;
}

std::string PlusFontFamily::FamilyName() const {
    return ToGbk(FamilyNameW());
}

bool PlusFontFamily::IsStyleAvailable(int style) const {
    BOOL available = FALSE;
    PlusCall<PlusHandle, int, BOOL*>("GdipIsStyleAvailable", handle_, style, &available);
    return available != FALSE;
}

namespace {
// GDI+ reports these design-unit metrics as 16-bit unsigned values; they are widened to int, and 0
// is returned when the call fails.
int FamilyMetric(const char* function, PlusHandle family, int style) {
    UINT16 value = 0;
    PlusCall<PlusHandle, int, UINT16*>(function, family, style, &value);
    return value;
}
} // namespace

int PlusFontFamily::EmHeight(int style) const {
    return FamilyMetric("GdipGetEmHeight", handle_, style);
}
int PlusFontFamily::CellAscent(int style) const {
    return FamilyMetric("GdipGetCellAscent", handle_, style);
}
int PlusFontFamily::CellDescent(int style) const {
    return FamilyMetric("GdipGetCellDescent", handle_, style);
}
int PlusFontFamily::LineSpacing(int style) const {
    return FamilyMetric("GdipGetLineSpacing", handle_, style);
}

bool PlusFont::Release() {
    return ReleaseWith("GdipDeleteFont");
}

bool PlusFont::Create(const PlusFontFamily& family, float size, int style, int unit) {
    Release();
    PlusHandle font = nullptr;
    int status = PlusCall<PlusHandle, float, int, int, PlusHandle*>("GdipCreateFont", family.NativeHandle(), size,
                                                                    style, unit, &font);
    return Adopt(status, font);
}

bool PlusFont::CreateFromDefaultGuiFont() {
    LOGFONTW logFont{};
    // GetObjectW fills in the LOGFONTW of the stock GUI font; the screen DC is then borrowed only
    // for the conversion and released whatever the outcome.
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont)) return false;
    HDC screen = GetDC(nullptr);
    bool made = CreateFromLogFontW(screen, logFont);
    ReleaseDC(nullptr, screen);
    return made;
}

bool PlusFont::CreateFromName(std::string_view name, float size, int style, int unit) {
    return CreateFromNameW(ToWide(name), size, style, unit);
}

bool PlusFont::CreateFromNameW(std::wstring_view name, float size, int style, int unit) {
    // The current font is released before the lookup, so an unknown name leaves this object
    // without a font; the temporary family lives until after Create has used it.
    Release();
    PlusFontFamily family;
    if (!family.CreateFromNameW(name)) return false;
    return Create(family, size, style, unit);
}

bool PlusFont::CreateFromDc(HDC dc) {
    Release();
    PlusHandle font = nullptr;
    return Adopt(PlusCall<HDC, PlusHandle*>("GdipCreateFontFromDC", dc, &font), font);
}

bool PlusFont::CreateFromDcAndFont(HDC dc, HFONT font) {
    // The wide LOGFONT keeps a Chinese face name intact in any locale.
    LOGFONTW logFont{};
    // A null handle or a failed GetObjectW falls back to the font selected into the DC.
    if (font && GetObjectW(font, sizeof(logFont), &logFont)) return CreateFromLogFontW(dc, logFont);
    return CreateFromDc(dc);
}

bool PlusFont::CreateFromLogFontA(HDC dc, const LOGFONTA& logFont) {
    Release();
    PlusHandle font = nullptr;
    return Adopt(PlusCall<HDC, const LOGFONTA*, PlusHandle*>("GdipCreateFontFromLogfontA", dc, &logFont, &font), font);
}

bool PlusFont::CreateFromLogFontW(HDC dc, const LOGFONTW& logFont) {
    Release();
    PlusHandle font = nullptr;
    return Adopt(PlusCall<HDC, const LOGFONTW*, PlusHandle*>("GdipCreateFontFromLogfontW", dc, &logFont, &font), font);
}

bool PlusFont::CloneFrom(const PlusFont& other) {
    Release();
    PlusHandle font = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCloneFont", other.NativeHandle(), &font), font);
}

bool PlusFont::GetLogFontW(const void* graphics, LOGFONTW& logFont) const {
    return PlusCall<PlusHandle, const void*, LOGFONTW*>("GdipGetLogFontW", handle_, graphics, &logFont) == kPlusOk;
}

// The caller's family is released first, so on failure it no longer holds its old family; on
// success the returned handle is set directly rather than passed through Adopt.
bool PlusFont::GetFamily(PlusFontFamily& family) const {
    family.Release();
    PlusHandle native = nullptr;
    if (PlusCall<PlusHandle, PlusHandle*>("GdipGetFamily", handle_, &native) != kPlusOk || !native) return false;
    family.SetNativeHandle(native);
    return true;
}

int PlusFont::Style() const {
    int style = 0;
    PlusCall<PlusHandle, int*>("GdipGetFontStyle", handle_, &style);
    return style;
}

float PlusFont::Size() const {
    float size = 0;
    PlusCall<PlusHandle, float*>("GdipGetFontSize", handle_, &size);
    return size;
}

int PlusFont::Unit() const {
    int unit = 0;
    PlusCall<PlusHandle, int*>("GdipGetFontUnit", handle_, &unit);
    return unit;
}

// The result depends on the graphics passed in, so the same font can report different heights on
// different devices; it is 0 on failure.
float PlusFont::Height(const void* graphics) const {
    float height = 0;
    PlusCall<PlusHandle, const void*, float*>("GdipGetFontHeight", handle_, graphics, &height);
    return height;
}

float PlusFont::HeightGivenDpi(float dpi) const {
    float height = 0;
    PlusCall<PlusHandle, float, float*>("GdipGetFontHeightGivenDPI", handle_, dpi, &height);
    return height;
}

} // namespace radar
