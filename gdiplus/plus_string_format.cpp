/*
 * Wraps the GDI+ string format functions. All the integer properties go through GetInt and SetInt,
 * which differ only in the flat function name they receive. Every creation path releases the held
 * format first; the generic variants fetch a format that GDI+ shares and keep a clone of it. The
 * getters return 0 when the call fails, which is the same value as near alignment or no flags.
 */
#include "gdiplus/plus_string_format.h"

namespace radar {

namespace {
// value stays 0 when the function is missing or the call fails, so a caller cannot tell failure
// from a stored 0 without LastPlusStatus.
int GetInt(const char* function, PlusHandle format) {
    int value = 0;
    PlusCall<PlusHandle, int*>(function, format, &value);
    return value;
}
bool SetInt(const char* function, PlusHandle format, int value) {
    return PlusCall<PlusHandle, int>(function, format, value) == kPlusOk;
}
} // namespace

bool PlusStringFormat::Release() {
    return ReleaseWith("GdipDeleteStringFormat");
}

// A language of 0 is LANG_NEUTRAL; flags are the kPlusFormat bits ORed together.
bool PlusStringFormat::Create(int flags, LANGID language) {
    Release();
    PlusHandle format = nullptr;
    return Adopt(PlusCall<int, LANGID, PlusHandle*>("GdipCreateStringFormat", flags, language, &format), format);
}

bool PlusStringFormat::CreateGenericDefault() {
    Release();
    PlusHandle shared = nullptr;
    // The generic formats are shared by GDI+: keep a clone, which is ours to delete.
    if (PlusCall<PlusHandle*>("GdipStringFormatGetGenericDefault", &shared) != kPlusOk) return false;
    PlusHandle format = nullptr;
    // If the clone fails, Adopt keeps nothing and the wrapper stays empty; the shared format is
    // never adopted, so Release can never delete it.
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCloneStringFormat", shared, &format), format);
}

bool PlusStringFormat::CreateGenericTypographic() {
    Release();
    PlusHandle shared = nullptr;
    // Works like CreateGenericDefault but starts from the typographic format, which adds no extra
    // padding around the text.
    if (PlusCall<PlusHandle*>("GdipStringFormatGetGenericTypographic", &shared) != kPlusOk) return false;
    PlusHandle format = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCloneStringFormat", shared, &format), format);
}

bool PlusStringFormat::CloneFrom(const PlusStringFormat& other) {
    Release();
    PlusHandle format = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCloneStringFormat", other.NativeHandle(), &format), format);
}

int PlusStringFormat::Flags() const {
    return GetInt("GdipGetStringFormatFlags", handle_);
}
bool PlusStringFormat::SetFlags(int flags) {
    return SetInt("GdipSetStringFormatFlags", handle_, flags);
}
int PlusStringFormat::Alignment() const {
    return GetInt("GdipGetStringFormatAlign", handle_);
}
bool PlusStringFormat::SetAlignment(int alignment) {
    return SetInt("GdipSetStringFormatAlign", handle_, alignment);
}
int PlusStringFormat::LineAlignment() const {
    return GetInt("GdipGetStringFormatLineAlign", handle_);
}
bool PlusStringFormat::SetLineAlignment(int alignment) {
    return SetInt("GdipSetStringFormatLineAlign", handle_, alignment);
}
int PlusStringFormat::Trimming() const {
    return GetInt("GdipGetStringFormatTrimming", handle_);
}
bool PlusStringFormat::SetTrimming(int trimming) {
    return SetInt("GdipSetStringFormatTrimming", handle_, trimming);
}
int PlusStringFormat::HotkeyPrefix() const {
    return GetInt("GdipGetStringFormatHotkeyPrefix", handle_);
}
bool PlusStringFormat::SetHotkeyPrefix(int prefix) {
    return SetInt("GdipSetStringFormatHotkeyPrefix", handle_, prefix);
}

} // namespace radar
