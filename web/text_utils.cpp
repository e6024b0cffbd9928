/*
 * Searches, cuts, splits and converts GBK texts held as bytes, stepping whole characters with
 * GbkCharLength so that no match begins on a trail byte. Most searches go through FindFrom, which
 * tries MatchesAt at each character boundary from a given one. FindText first moves its 1-based
 * start to a boundary with BoundaryAtOrAfter, and ToPosition turns the 0-based result into a
 * 1-based position or -1. LeftText, RightText and MidText cut plain bytes. The conversions stop at
 * the first zero byte or unit and hand the rest to the code page converters.
 */
#include "web/text_utils.h"

#include <charconv>
#include <limits>

#include "win/code_page.h"

namespace radar {

namespace {

// The two-byte full-width space, compared as a pair by IsSpaceAt.
constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

size_t CharLength(std::string_view text, size_t pos) {
    return GbkCharLength(text, pos);
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether needle stands at pos, which is a character boundary. Trail bytes compare exactly even
// when ignoring case: two different characters may differ only in a trail byte that looks like a
// letter.
bool MatchesAt(std::string_view text, size_t pos, std::string_view needle, bool ignoreCase) {
    // Too few bytes left for the needle; passing this check also keeps every index below inside
    // the text.
    if (text.size() - pos < needle.size()) return false;
    for (size_t k = 0; k < needle.size();) {
        // The length comes from the text's character. The trail check stops at the needle's end,
        // so k may step past needle.size() and end the loop.
        const size_t length = CharLength(text, pos + k);
        const char a = text[pos + k];
        const char b = needle[k];
        // Only a character's first byte may fold. A GBK lead byte is never an ASCII letter, so
        // folding changes only single-byte characters.
        if (a != b && (!ignoreCase || FoldAscii(a) != FoldAscii(b))) return false;
        for (size_t t = 1; t < length && k + t < needle.size(); ++t)
            if (text[pos + k + t] != needle[k + t]) return false;
        k += length;
    }
    return true;
}

// The first character boundary at or after the byte offset.
size_t BoundaryAtOrAfter(std::string_view text, size_t offset) {
    // Walks from the start because whether a byte is a lead or a trail depends on what precedes
    // it. Example: offset 3 in two two-byte characters steps 0, 2, 4 and gives 4.
    size_t pos = 0;
    while (pos < offset && pos < text.size())
        pos += CharLength(text, pos);
    return pos;
}

// 0-based offset of the first match at or after the boundary pos, or npos.
size_t FindFrom(std::string_view text, std::string_view needle, size_t pos, bool ignoreCase) {
    // An empty needle would match everywhere. Treating it as never found also keeps SplitText and
    // ReplaceText from looping without progress.
    if (needle.empty()) return std::string_view::npos;
    for (; pos < text.size() && text.size() - pos >= needle.size(); pos += CharLength(text, pos))
        if (MatchesAt(text, pos, needle, ignoreCase)) return pos;
    return std::string_view::npos;
}

int ToPosition(size_t offset) {
    // Offset 0 becomes position 1; npos becomes -1.
    return offset == std::string_view::npos ? -1 : static_cast<int>(offset) + 1;
}

bool IsSpaceAt(std::string_view text, size_t pos) {
    // substr clamps at the end, so a single last byte never equals the two-byte pair.
    return text[pos] == ' ' || text.substr(pos, 2) == kFullWidthSpace;
}

std::string_view UpToZero(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

std::u16string_view UpToZero(std::u16string_view units) {
    return units.substr(0, units.find(u'\0'));
}

} // namespace

std::string TextFromBytes(std::string_view bytes) {
    return std::string(UpToZero(bytes));
}

int FindText(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
    // Example: start 5 gives offset 4; start 1, 0 or a negative start gives 0. A start past the
    // text gives -1 before any scan.
    size_t offset = start <= 1 ? 0 : static_cast<size_t>(start) - 1;
    if (offset >= text.size()) return -1;
    return ToPosition(FindFrom(text, needle, BoundaryAtOrAfter(text, offset), ignoreCase));
}

int FindLastText(std::string_view text, std::string_view needle, bool ignoreCase) {
    size_t last = std::string_view::npos;
    // Each search resumes one character after the last match, so overlapping matches count: "aa"
    // in "aaa" is found at offsets 0 and 1, giving position 2.
    for (size_t pos = FindFrom(text, needle, 0, ignoreCase); pos != std::string_view::npos;
         pos = FindFrom(text, needle, pos + CharLength(text, pos), ignoreCase))
        last = pos;
    return ToPosition(last);
}

bool ContainsText(std::string_view text, std::string_view needle, bool ignoreCase) {
    return FindFrom(text, needle, 0, ignoreCase) != std::string_view::npos;
}

std::string LeftText(std::string_view text, int n) {
    if (n <= 0) return {};
    return std::string(text.substr(0, static_cast<size_t>(n)));
}

std::string RightText(std::string_view text, int n) {
    if (n <= 0) return {};
    size_t count = static_cast<size_t>(n);
    // Example: n 3 on "abcdef" gives "def"; an n beyond the size gives the whole text.
    return std::string(count >= text.size() ? text : text.substr(text.size() - count));
}

std::string MidText(std::string_view text, int start, int count) {
    // Example: start 2 and count 3 on "abcdef" give "bcd". A count running past the end is cut
    // short by substr.
    if (start < 1 || static_cast<size_t>(start) > text.size() || count <= 0) return {};
    return std::string(text.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(count)));
}

std::string TrimText(std::string_view text) {
    // Walk whole characters so that a trail byte A1 before a final A1 is not taken for a space.
    size_t begin = std::string_view::npos;
    size_t end = 0;
    for (size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        if (IsSpaceAt(text, pos)) continue;
        if (begin == std::string_view::npos) begin = pos;
        // end follows the end of the last non-space character, so trailing spaces fall outside the
        // result and inner spaces stay.
        end = pos + CharLength(text, pos);
    }
    // The text is empty or all spaces.
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, end - begin));
}

std::string RemoveSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size(); pos += CharLength(text, pos))
        if (!IsSpaceAt(text, pos)) out.append(text.substr(pos, CharLength(text, pos)));
    return out;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    // The loop ends once begin reaches the size, so a separator at the end adds no empty piece and
    // the empty text gives none.
    while (begin < text.size()) {
        size_t at = FindFrom(text, separator, begin, false);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(begin));
            break;
        }
        pieces.emplace_back(text.substr(begin, at - begin));
        // The search is case-sensitive and resumes after the separator, so separators never
        // overlap.
        begin = at + separator.size();
    }
    return pieces;
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to, bool ignoreCase) {
    std::string out;
    size_t begin = 0;
    for (size_t at = FindFrom(text, from, 0, ignoreCase); at != std::string_view::npos;
         at = FindFrom(text, from, begin, ignoreCase)) {
        out.append(text.substr(begin, at - begin)).append(to);
        // Resumes after the replaced occurrence: "aa" in "aaa" is replaced once and the last "a"
        // is copied.
        begin = at + from.size();
    }
    out.append(text.substr(begin));
    return out;
}

std::string JoinTexts(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(pieces[i]);
    }
    return out;
}

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right) {
    size_t at = FindFrom(text, left, 0, false);
    if (at == std::string_view::npos) return {};
    // The right marker is searched only in what follows the left one, so its offset counts from
    // rest.
    std::string_view rest = text.substr(at + left.size());
    size_t end = FindFrom(rest, right, 0, false);
    if (end == std::string_view::npos) return {};
    return std::string(rest.substr(0, end));
}

std::string TextBetweenAt(std::string_view text, std::string_view left, std::string_view right, int start,
                          bool ignoreCase) {
    // Markers are rewritten first so that kQuoteMarker can stand for a double quote inside them.
    std::string leftMarker = ReplaceText(left, kQuoteMarker, "\"");
    std::string rightMarker = ReplaceText(right, kQuoteMarker, "\"");
    int p = FindText(text, leftMarker, start, ignoreCase);
    if (p < 0) return {};
    // q is the 1-based position just after the left marker. It is where the right search starts
    // and, less one, the 0-based start of the result. Example: "ab" at 3 gives q 5; a right marker
    // at 8 gives the three bytes from offset 4.
    int q = p + static_cast<int>(leftMarker.size());
    int r = FindText(text, rightMarker, q, ignoreCase);
    if (r < 0) return {};
    return std::string(text.substr(static_cast<size_t>(q) - 1, static_cast<size_t>(r - q)));
}

std::u16string TextToWide(std::string_view text, unsigned codePage) {
    // kSystemCodePage is decoded as GBK, the same as kGbkCodePage.
    std::string_view bytes = UpToZero(text);
    if (codePage == kUtf8CodePage) return Utf8ToUtf16(bytes);
    if (codePage == kGbkCodePage || codePage == kSystemCodePage) return GbkToUtf16(bytes);
    return {};
}

std::string WideToText(std::u16string_view wide, unsigned codePage) {
    std::u16string_view units = UpToZero(wide);
    if (codePage == kUtf8CodePage) return Utf16ToUtf8(units);
    if (codePage == kGbkCodePage || codePage == kSystemCodePage) return Utf16ToGbk(units);
    return {};
}

std::string Utf8ToGbk(std::string_view text) {
    // The text goes through UTF-16, from UTF-8 into GBK; TextFromBytes keeps only what comes
    // before any zero byte.
    return TextFromBytes(WideToText(TextToWide(text, kUtf8CodePage), kGbkCodePage));
}

double LeadingDecimal(std::string_view text) {
    size_t end = 0;
    bool negative = false;
    // The sign is consumed but left out of the range given to from_chars; it is applied at the
    // end.
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) negative = text[end++] == '-';
    const size_t start = end;
    bool digits = false;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end, digits = true;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end, digits = true;
    }
    // A sign or a point with no digit, such as "-" or ".", gives 0.
    if (!digits) return 0;
    double value = 0;
    if (std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::fixed).ec ==
        std::errc::result_out_of_range) {
        // Too large for a double (309 digits and more before the point) is the largest value;
        // too small (a long run of zeros after the point) is 0.
        const std::string_view whole = text.substr(start, end - start);
        // Overflow needs a nonzero digit before the point; otherwise the error can only be
        // underflow from a long run of zeros after the point.
        const bool large = whole.substr(0, whole.find('.')).find_first_not_of('0') != std::string_view::npos;
        value = large ? std::numeric_limits<double>::max() : 0;
    }
    return negative ? -value : value;
}

} // namespace radar
