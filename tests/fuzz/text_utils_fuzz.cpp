// The character-stepping search, split, replace, trim and the marker routines against an
// independent reference of code page 936's character boundaries.
// Input: first byte = needle length and switches, then needle, then text.
#include "web/text_utils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

using namespace radar;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Character boundaries of text as code page 936 pairs bytes, as an independent reference.
std::vector<bool> Boundaries(std::string_view text) {
    auto in = [](unsigned char c, unsigned low, unsigned high) { return c >= low && c <= high; };
    std::vector<bool> at(text.size() + 1, false);
    size_t pos = 0;
    while (pos < text.size()) {
        at[pos] = true;
        const bool pair = pos + 1 < text.size() && in(text[pos], 0x81, 0xFE) &&
                          (in(text[pos + 1], 0x40, 0x7E) || in(text[pos + 1], 0x80, 0xFE));
        pos += pair ? 2 : 1;
    }
    at[text.size()] = true;
    return at;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte-exact or ASCII-case-blind comparison at a boundary, trail bytes always exact.
bool SameAt(std::string_view text, size_t pos, std::string_view needle, bool ignoreCase) {
    if (pos + needle.size() > text.size()) return false;
    std::vector<bool> inner = Boundaries(text.substr(pos));
    for (size_t k = 0; k < needle.size(); ++k) {
        char a = text[pos + k];
        char b = needle[k];
        if (a == b) continue;
        if (!ignoreCase || !inner[k] || Lower(a) != Lower(b)) return false;
    }
    return true;
}

int ReferenceFind(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
    if (needle.empty()) return -1;
    size_t from = start <= 1 ? 0 : static_cast<size_t>(start) - 1;
    if (from >= text.size()) return -1;
    std::vector<bool> at = Boundaries(text);
    for (size_t pos = from; pos < text.size(); ++pos)
        if (at[pos] && SameAt(text, pos, needle, ignoreCase)) return static_cast<int>(pos) + 1;
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool ignoreCase = data[0] & 0x80;
    const size_t needleLength = (data[0] & 0x07) + ((data[0] & 0x08) ? 0 : 1);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (needleLength > rest.size()) return 0;
    const std::string_view needle = rest.substr(0, needleLength);
    const std::string_view text = rest.substr(needleLength);
    const int start = static_cast<int>((data[0] >> 4) & 0x07) - 1;

    const int found = FindText(text, needle, start, ignoreCase);
    Check(found == ReferenceFind(text, needle, start, ignoreCase));
    const int last = FindLastText(text, needle, ignoreCase);
    Check((last == -1) == (ReferenceFind(text, needle, 1, ignoreCase) == -1));
    if (last != -1) {
        Check(last >= ReferenceFind(text, needle, 1, ignoreCase));
        Check(ReferenceFind(text, needle, last + 1, ignoreCase) == -1);
    }

    // Split and join give the text back, less one trailing separator.
    std::vector<std::string> pieces = SplitText(text, needle);
    Check(text.empty() == pieces.empty());
    std::string joined = JoinTexts(pieces, needle);
    Check(joined == text || (!needle.empty() && joined + std::string(needle) == text));

    Check(ReplaceText(text, needle, needle) == text);
    std::string removed = ReplaceText(text, needle, "", ignoreCase);
    Check(removed.size() <= text.size());

    std::string trimmed = TrimText(text);
    Check(text.find(trimmed) != std::string_view::npos);
    Check(TrimText(trimmed) == trimmed);
    Check(RemoveSpaces(text).size() <= text.size());

    std::string between = TextBetweenAt(text, needle, needle, start, ignoreCase);
    Check(text.find(between) != std::string_view::npos);

    // With the whole text for both markers' searches, the two marker routines agree whenever the
    // left marker ends on a character boundary (a marker of whole characters).
    const std::string_view right = needle.substr(needle.size() / 2);
    const std::string_view left = needle.substr(0, needle.size() / 2);
    const int leftAt = ReferenceFind(text, left, 1, false);
    if (!left.empty() && !right.empty() && leftAt > 0 && needle.find('#') == std::string_view::npos &&
        Boundaries(text)[static_cast<size_t>(leftAt) - 1 + left.size()])
        Check(TextBetween(text, left, right) == TextBetweenAt(text, left, right));

    // A number never reads as zero because it is long, and its sign is its own.
    const double value = LeadingDecimal(text);
    Check(value == value);
    if (!text.empty() && text[0] >= '1' && text[0] <= '9') Check(value >= 1);
    Utf8ToGbk(text);
    return 0;
}
