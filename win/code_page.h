#pragma once
// The one place where the program's text (GBK, code page 936) meets UTF-16 and UTF-8.
// Portable: Windows converts with the system's code pages, the native build with iconv.
// Malformed input never fails, and both builds treat it as Windows does: a bad GBK pair (lead
// byte and whatever follows) or lone lead byte becomes '?', a bad UTF-8 sequence U+FFFD (one per
// maximal subpart), a character that GBK cannot hold or a lone surrogate '?' in GBK and U+FFFD in
// UTF-8. Only Windows maps the user-defined GBK areas to private-use characters.
#include <string>
#include <string_view>

namespace radar {

inline constexpr unsigned kGbkCodePage = 936;

std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Bytes of the character that starts at text[pos], as code page 936 steps: a lead byte (81..FE)
// followed by a trail byte (40..7E or 80..FE) is one character of two bytes; any other byte is a
// character by itself, so 80 (the euro sign), FF, and a lead byte before a line break, before any
// other byte below 40 or at the end never swallow the byte after them. pos must be inside text.
size_t GbkCharLength(std::string_view text, size_t pos);

#ifdef _WIN32
// For the W functions of Windows, whose wchar_t is UTF-16.
std::wstring ToWide(std::string_view gbk);
std::string ToGbk(std::wstring_view wide);
#endif

} // namespace radar
