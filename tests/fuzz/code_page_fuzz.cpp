// The conversions between GBK, UTF-16 and UTF-8 with any bytes: one pass makes a text that
// converts back and forth unchanged, and UTF-8 output is always well formed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "win/code_page.h"

using namespace radar;
using radar::fuzz::Check;

namespace {

bool IsWellFormedUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        size_t extra = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 9;
        if (extra == 9 || i + extra >= s.size()) return false;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

bool HasLoneSurrogate(std::u16string_view w) {
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] >= 0xD800 && w[i] <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (w[i] >= 0xD800 && w[i] <= 0xDFFF) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // GBK: once converted, the text goes to UTF-16 and back unchanged.
    std::u16string wide = GbkToUtf16(bytes);
    Check(!HasLoneSurrogate(wide));
    std::string gbk = Utf16ToGbk(wide);
    Check(GbkToUtf16(gbk) == GbkToUtf16(Utf16ToGbk(GbkToUtf16(gbk))));
    Check(Utf16ToGbk(GbkToUtf16(gbk)) == gbk);

    // UTF-8: the output is well formed and reads back as the same units.
    std::u16string fromUtf8 = Utf8ToUtf16(bytes);
    Check(!HasLoneSurrogate(fromUtf8));
    std::string utf8 = Utf16ToUtf8(fromUtf8);
    Check(IsWellFormedUtf8(utf8));
    Check(Utf8ToUtf16(utf8) == fromUtf8);

    // The same bytes as UTF-16 units, lone surrogates included.
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    std::string unitsUtf8 = Utf16ToUtf8(units);
    Check(IsWellFormedUtf8(unitsUtf8));
    std::u16string back = Utf8ToUtf16(unitsUtf8);
    Check(back.size() == units.size()); // a lone surrogate becomes one U+FFFD
    std::string unitsGbk = Utf16ToGbk(units);
    Check(Utf16ToGbk(GbkToUtf16(unitsGbk)) == unitsGbk);
    return 0;
}
