#pragma once
// Fonts, font families and the installed font collection. Names are the program's GBK text,
// handed to GDI+ as UTF-16 (code page 936 named, whatever the machine's ANSI code page).
#include <windows.h>

#include <string>
#include <string_view>

#include "gdiplus/plus_object.h"

namespace radar {

inline constexpr int kPlusFontRegular = 0;
inline constexpr int kPlusFontBold = 1;

// A set of fonts; an empty one (no handle) stands for the installed fonts.
class PlusFontCollection : public PlusObject {
public:
    PlusFontCollection() = default;
    int FamilyCount() const;
};

class PlusFontFamily : public PlusObject {
public:
    PlusFontFamily() = default;
    ~PlusFontFamily() { Release(); }
    bool Release();
    bool CreateFromName(std::string_view name, const PlusFontCollection& collection = {});
    bool CreateFromNameW(std::wstring_view name, const PlusFontCollection& collection = {});
    bool CreateGenericSansSerif();
    bool CreateGenericSerif();
    bool CreateGenericMonospace();
    bool CloneFrom(const PlusFontFamily& other);
    std::string FamilyName() const; // GBK; empty on failure
    std::wstring FamilyNameW() const;
    bool IsStyleAvailable(int style) const;
    int EmHeight(int style) const;
    int CellAscent(int style) const;
    int CellDescent(int style) const;
    int LineSpacing(int style) const;
};

class PlusFont : public PlusObject {
public:
    PlusFont() = default;
    ~PlusFont() { Release(); }
    bool Release();
    bool Create(const PlusFontFamily& family, float size, int style = kPlusFontRegular, int unit = kPlusUnitPoint);
    // The stock default GUI font, through the screen DC.
    bool CreateFromDefaultGuiFont();
    // A family looked up among the installed fonts; false when no such family is installed.
    bool CreateFromName(std::string_view name, float size, int style = kPlusFontRegular, int unit = kPlusUnitPoint);
    bool CreateFromNameW(std::wstring_view name, float size, int style = kPlusFontRegular, int unit = kPlusUnitPoint);
    bool CreateFromDc(HDC dc);
    // The font the handle stands for on that DC, or the DC's own font when the handle is 0.
    bool CreateFromDcAndFont(HDC dc, HFONT font);
    bool CreateFromLogFontA(HDC dc, const LOGFONTA& logFont);
    bool CreateFromLogFontW(HDC dc, const LOGFONTW& logFont);
    bool CloneFrom(const PlusFont& other);
    bool GetLogFontW(const void* graphics, LOGFONTW& logFont) const;
    bool GetFamily(PlusFontFamily& family) const;
    int Style() const;
    float Size() const;
    int Unit() const;
    float Height(const void* graphics) const;
    float HeightGivenDpi(float dpi) const;
};

} // namespace radar
