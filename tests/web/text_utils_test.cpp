// Narrow literals here are GBK. Golden bytes of the characters that matter:
//   中 D6 D0, 文 CE C4, 啊 B0 A1, full-width space A1 A1,
//   癩 B0 5D (trail byte looks like ']'), 癆 B0 41 (trail 'A'), 癮 B0 61 (trail 'a').
#include "web/text_utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace radar;

namespace {

// One row of a FindText table. Positions are 1-based byte offsets, so start 1 and expected 1 both
// mean the first byte, and expected -1 means no match.
struct FindCase {
    const char* note;
    std::string text;
    std::string needle;
    int start;
    bool ignoreCase;
    int expected;
};

// Shared by the Table and ContainsAgreesWithFind tests. Matches may only begin on a character
// boundary. For example, B0 5D is one character, so the ']' it seems to hold is never found, and
// only the standalone ']' at byte 3 counts. In "中文abc" the two characters take bytes 1 to 4, so
// "abc" is expected at 5. A start of 0 or below searches from byte 1, and a start past the last
// byte gives -1.
const FindCase kFindCases[] = {
    {"first occurrence", "abcabc", "bc", 1, false, 2},
    {"from a later start", "abcabc", "bc", 3, false, 5},
    {"start 0 is the beginning", "abcabc", "bc", 0, false, 2},
    {"negative start is the beginning", "abcabc", "bc", -5, false, 2},
    {"start on the last byte", "abcabc", "c", 6, false, 6},
    {"start beyond the end", "abcabc", "c", 7, false, -1},
    {"not found", "abcabc", "x", 1, false, -1},
    {"needle longer than text", "ab", "abc", 1, false, -1},
    {"empty needle", "abc", "", 1, false, -1},
    {"empty text", "", "a", 1, false, -1},
    {"case-sensitive by default", "Set-Cookie: a", "set-cookie:", 1, false, -1},
    {"ignoring case", "Set-Cookie: a", "set-cookie:", 1, true, 1},
    {"ignoring case after GBK", "中ABC", "abc", 1, true, 3},
    {"after GBK characters", "中文abc", "abc", 1, false, 5},
    {"GBK needle", "快递中文", "中文", 1, false, 5},
    {"never across a character boundary", "\xD6\xD0\xCE\xC4", "\xD0\xCE", 1, false, -1},
    {"trail byte is not ']'", "\xB0\x5D]", "]", 1, false, 3},
    {"trail byte only", "x\xB0\x5Dy", "]", 1, false, -1},
    {"start inside a character", "\xB0\x5D]", "]", 2, false, 3},
    {"trail bytes compare exactly without case", "\xB0\x41", "\xB0\x61", 1, true, -1},
    {"same character ignoring case", "x\xB0\x41", "\xB0\x41", 1, true, 2},
    {"lone lead byte at the end", "ab\xD6", "\xD6", 1, false, 3},
};

// The row's note is streamed into each expectation, so a failure names the row that broke.
TEST(FindText, Table) {
    for (const auto& c : kFindCases)
        EXPECT_EQ(FindText(c.text, c.needle, c.start, c.ignoreCase), c.expected) << c.note;
}

// Code page 936 pairs a lead byte (81..FE) only with a trail byte (40..7E, 80..FE): the euro
// sign 80 and FF are single characters, and a lead byte before a line break, a digit or any
// other byte below 40 stands alone, so it never hides the byte after it.
TEST(FindText, StepsAsCodePage936) {
    // Each row puts a byte that could be a lead byte before a byte that cannot be its trail. In
    // "x\xFA\r\nY", CR is below 40, so FA stands alone and "\r\n" begins at byte 3. A wrong
    // stepping rule would swallow the CR into FA and miss the match.
    const FindCase cases[] = {
        {"euro sign before CR LF", "8888\x80\r\n9999", "\r\n", 1, false, 6},
        {"FF before LF", "a\xFF\nb", "\n", 1, false, 3},
        {"lead byte before CR LF", "x\xFA\r\nY", "\r\n", 1, false, 3},
        {"lead byte before a digit", "\xD6\x30", "0", 1, false, 2},
        {"lead byte before DEL", "\xD6\x7F", "\x7F", 1, false, 2},
        {"lead byte before FF", "\xD6\xFF", "\xFF", 1, false, 2},
        {"40 is a trail byte", "\xB0\x40@", "@", 1, false, 3},
        {"80 is a trail byte", "\x81\x80\x80", "\x80", 1, false, 3},
        {"FE is a trail byte", "\x81\xFE\xFE", "\xFE", 1, false, 3},
        {"ignoring case after a lone lead byte", "\xD6-A", "-a", 1, true, 2},
    };
    // Same check as the shared table: the result is a 1-based position, or -1.
    for (const auto& c : cases)
        EXPECT_EQ(FindText(c.text, c.needle, c.start, c.ignoreCase), c.expected) << c.note;
    // The euro byte 80 is a single character, so the CR LF after it still splits. The trailing
    // separator leaves no empty last piece, so there are two pieces.
    EXPECT_EQ(SplitText("8888\x80\r\n9999\r\n", "\r\n"), (std::vector<std::string>{"8888\x80", "9999"}));
    // FA before an ASCII space stands alone, so the space and the full-width A1 A1 after it are
    // both trimmed away.
    EXPECT_EQ(TrimText("\xFA \xA1\xA1"), "\xFA");
    // FF is a single character, so the LF after it is found and removed, leaving FF joined
    // directly to 'b'.
    EXPECT_EQ(ReplaceText("a\xFF\nb", "\n", ""), "a\xFF" "b");
}

// ContainsText has no start argument, so it must agree with FindText wherever FindText searches
// from the beginning.
TEST(FindText, ContainsAgreesWithFind) {
    for (const auto& c : kFindCases) {
        // Rows with start 0 or a negative start still search from byte 1, so only rows that start
        // later are skipped.
        if (c.start > 1) continue;
        // Any 1-based position is at least 1, so expected > 0 turns the table's -1 into false.
        EXPECT_EQ(ContainsText(c.text, c.needle, c.ignoreCase), c.expected > 0) << c.note;
    }
}

// FindLastText returns the 1-based position of the last match, or -1. Matches may overlap: in
// "aaa" the last "aa" starts at 2. In "已签收，签收人" each character is two bytes, so the second "签收"
// begins at 1 + 4×2 = 9.
TEST(FindLastText, Table) {
    struct Case {
        const char* note;
        std::string text;
        std::string needle;
        bool ignoreCase;
        int expected;
    };
    const Case cases[] = {
        {"last of several", "a,b,c", ",", false, 4},
        {"overlapping", "aaa", "aa", false, 2},
        {"only one", "abc", "a", false, 1},
        {"not found", "abc", "x", false, -1},
        {"empty needle", "abc", "", false, -1},
        {"empty text", "", "a", false, -1},
        {"trail byte ']' skipped at the end", "]\xB0\x5D", "]", false, 1},
        {"real ']' after the trail byte", "\xB0\x5D]", "]", false, 3},
        {"case-sensitive", "ABxx", "ab", false, -1},
        {"ignoring case", "ABab", "AB", true, 3},
        {"status keyword", "已签收，签收人", "签收", false, 9},
        {"never across a character boundary", "\xD6\xD0\xCE\xC4\xD6\xD0", "\xD0\xCE", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLastText(c.text, c.needle, c.ignoreCase), c.expected) << c.note;
}

// All three functions count bytes, not characters, and clamp counts that run past either end.
// MidText's start is 1-based: (2, 3) on "abcdef" gives "bcd". A start of 0 or past the end gives
// an empty result, as does a count of zero or below.
TEST(LeftRightMid, Table) {
    // Six bytes, so counts 6 and 10 show the exact fit and the clamp.
    const std::string t = "abcdef";
    struct Case {
        const char* note;
        std::string actual;
        std::string expected;
    };
    // Each call is evaluated when the table is built, and only its result is compared in the loop.
    // LeftText("中文", 3) keeps the lead byte of 文 on its own, which shows the cut ignores character
    // boundaries.
    const Case cases[] = {
        {"left 2", LeftText(t, 2), "ab"},
        {"left all", LeftText(t, 6), "abcdef"},
        {"left more than all", LeftText(t, 10), "abcdef"},
        {"left 0", LeftText(t, 0), ""},
        {"left negative", LeftText(t, -1), ""},
        {"left bytes, not characters", LeftText("中文", 3), "\xD6\xD0\xCE"},
        {"right 2", RightText(t, 2), "ef"},
        {"right more than all", RightText(t, 10), "abcdef"},
        {"right 0", RightText(t, 0), ""},
        {"right negative", RightText(t, -3), ""},
        {"mid", MidText(t, 2, 3), "bcd"},
        {"mid whole", MidText(t, 1, 6), "abcdef"},
        {"mid cut at the end", MidText(t, 5, 10), "ef"},
        {"mid last byte", MidText(t, 6, 1), "f"},
        {"mid start 0", MidText(t, 0, 2), ""},
        {"mid start beyond the end", MidText(t, 7, 1), ""},
        {"mid count 0", MidText(t, 2, 0), ""},
        {"mid count negative", MidText(t, 2, -1), ""},
        {"mid of empty", MidText("", 1, 1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.note;
}

// Only ASCII spaces and the full-width space A1 A1 are trimmed from either end; a tab or a line
// break stops the trim. In "\xB0\xA1\xA1" the B0 A1 pair is 啊, and the final A1 is a lone byte,
// not a space, so nothing is removed.
TEST(TrimText, Table) {
    struct Case {
        const char* note;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"full-width and ASCII spaces; the tab stays", "\xA1\xA1 abc \t", "abc \t"},
        {"leading tab stops the trim", " \t abc", "\t abc"},
        {"line breaks stay", "\r\nabc\r\n", "\r\nabc\r\n"},
        {"trailing full-width space", "abc\xA1\xA1", "abc"},
        {"inner spaces stay", " 中 文 ", "中 文"},
        {"only spaces", "  \xA1\xA1 ", ""},
        {"empty", "", ""},
        {"啊 then a full-width space", "\xB0\xA1\xA1\xA1", "\xB0\xA1"},
        {"啊 then a lone A1 is no space", "\xB0\xA1\xA1", "\xB0\xA1\xA1"},
        {"tracking number", " 1234567890 ", "1234567890"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimText(c.text), c.expected) << c.note;
}

// Every ASCII space and every full-width space is removed, wherever it occurs, while tabs and line
// breaks stay. In B0 A1 A1 A1, the first A1 belongs to 啊, and only the pair after it is a space.
TEST(RemoveSpaces, Table) {
    struct Case {
        const char* note;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"ASCII and full-width", " a b\xA1\xA1z ", "abz"},
        {"tabs and line breaks stay", "a\tb\r\n", "a\tb\r\n"},
        {"courier name", "圆通 速递 ", "圆通速递"},
        {"啊 keeps its trail A1", "\xB0\xA1\xA1\xA1 x", "\xB0\xA1x"},
        {"empty", "", ""},
        {"only spaces", " \xA1\xA1 ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveSpaces(c.text), c.expected) << c.note;
}

// Splits on every separator found at a character boundary. Empty pieces are kept, except that one
// empty piece at the very end is dropped. So "a;;" gives {"a", ""}, ";" gives {""}, and empty text
// gives no pieces.
TEST(SplitText, Table) {
    using Pieces = std::vector<std::string>;
    // A 53-byte separator, which shows that separators longer than one or two bytes match whole.
    // Two rules in a row give the empty middle piece.
    const std::string rule(53, '-');
    struct Case {
        const char* note;
        std::string text;
        std::string separator;
        Pieces expected;
    };
    // An empty separator returns the whole text as one piece instead of splitting between bytes.
    const Case cases[] = {
        {"trailing separator gives no empty piece", "a=1;b=2;", ";", {"a=1", "b=2"}},
        {"adjacent separators give an empty piece", "a;;b", ";", {"a", "", "b"}},
        {"empty text", "", ";", {}},
        {"only a separator", ";", ";", {""}},
        {"leading separator", ";a", ";", {"", "a"}},
        {"no separator", "abc", ";", {"abc"}},
        {"only the last empty piece is dropped", "a;;", ";", {"a", ""}},
        {"lines", "123\r\n\r\n456\r\n", "\r\n", {"123", "", "456"}},
        {"history of a failed number is kept", "h1" + rule + rule + "h3" + rule, rule, {"h1", "", "h3"}},
        {"two-byte separator", "a=1; b=2", "; ", {"a=1", "b=2"}},
        {"trail byte is no separator", "a\xB0\x5D]b", "]", {"a\xB0\x5D", "b"}},
        {"empty separator", "abc", "", {"abc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitText(c.text, c.separator), c.expected) << c.note;
}

// Replaces from left to right, without overlap, and never searches the inserted text again. So
// "aba" with "a" to "aa" gives "aabaa", and "aaa" with "aa" gives "ba". ignoreCase folds only
// ASCII letters, so the trail bytes 41 and 61 still differ. An empty search text leaves the input
// unchanged.
TEST(ReplaceText, Table) {
    struct Case {
        const char* note;
        std::string text;
        std::string from;
        std::string to;
        bool ignoreCase;
        std::string expected;
    };
    const Case cases[] = {
        {"quote marker", "a#引号b#引号", "#引号", "\"", false, "a\"b\""},
        {"by the empty text", "Set-Cookie: x", "Set-Cookie:", "", false, " x"},
        {"every case form", "SET-COOKIE: a\r\nset-cookie: b", "Set-Cookie", "Set-Cookie", true,
         "Set-Cookie: a\r\nSet-Cookie: b"},
        {"case-sensitive", "SET-COOKIE: a", "Set-Cookie", "X", false, "SET-COOKIE: a"},
        {"left to right, not overlapping", "aaa", "aa", "b", false, "ba"},
        {"replacement holds the searched text", "aba", "a", "aa", false, "aabaa"},
        {"empty from changes nothing", "abc", "", "x", false, "abc"},
        {"not found", "abc", "x", "y", false, "abc"},
        {"trail byte is not replaced", "\xB0\x5D]", "]", "", false, "\xB0\x5D"},
        {"trail bytes compare exactly without case", "\xB0\x41", "\xB0\x61", "x", true, "\xB0\x41"},
        {"empty text", "", "a", "b", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceText(c.text, c.from, c.to, c.ignoreCase), c.expected) << c.note;
}

// Joins in order and places the separator only between pieces, so one piece gets no separator and
// an empty list gives an empty result.
TEST(JoinTexts, Table) {
    EXPECT_EQ(JoinTexts({"a=1", "b=2"}, "; "), "a=1; b=2");
    // Without a separator argument the pieces are simply joined, and empty pieces add nothing.
    EXPECT_EQ(JoinTexts({"a", "", "b"}), "ab");
    EXPECT_EQ(JoinTexts({"a"}, "; "), "a");
    EXPECT_EQ(JoinTexts({}, "; "), "");
    EXPECT_EQ(JoinTexts({"", ""}), "");
}

// Cuts the text at the first zero byte, keeping any GBK bytes before it.
TEST(TextFromBytes, EndsAtTheFirstZeroByte) {
    // The explicit length of 5 keeps the zero byte and "cd" inside the string; a plain literal
    // would already stop at the zero.
    EXPECT_EQ(TextFromBytes(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(TextFromBytes(std::string("\0a", 2)), "");
    EXPECT_EQ(TextFromBytes("中文"), "中文");
    EXPECT_EQ(TextFromBytes(""), "");
}

// Finds the first left marker, then the first right marker after it, and returns the bytes between
// them. The result is empty if either marker is missing, and a right marker that appears only
// before the left one does not count. The search is case-sensitive, and markers match only at
// character boundaries.
TEST(TextBetween, Table) {
    struct Case {
        const char* note;
        std::string text;
        std::string left;
        std::string right;
        std::string expected;
    };
    const Case cases[] = {
        {"notice", "公告：今天放假-2015", "公告：", "-", "今天放假"},
        {"no left marker, right marker present", "今天放假-2015", "公告：", "-", ""},
        {"neither marker", "abc", "[", "]", ""},
        {"right marker only before the left one", "-x公告：今天", "公告：", "-", ""},
        {"first left, first right after it", "a[1]b[2]", "[", "]", "1"},
        {"markers touch", "a[]b", "[", "]", ""},
        {"trail byte ']' is no right marker", "[\xB0\x5D]", "[", "]", "\xB0\x5D"},
        {"left marker never across a character boundary", "\xD6\xD0\xCE\xC4x", "\xD0\xCE", "x", ""},
        {"case-sensitive", "Key:1;", "key:", ";", ""},
        {"latest version", "<title>最新版本：2.1-正式版</title>", "最新版本：", "-", "2.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBetween(c.text, c.left, c.right), c.expected) << c.note;
}

// Like TextBetween, but the search for the left marker begins at a 1-based start, where 0 or below
// means byte 1. ignoreCase applies to both markers. The "#引号" inside a marker matches a double
// quote in the text.
TEST(TextBetweenAt, Table) {
    struct Case {
        const char* note;
        std::string text;
        std::string left;
        std::string right;
        int start;
        bool ignoreCase;
        std::string expected;
    };
    // The two ids differ only by a trailing "1". Each left marker includes the closing '>', so
    // "id=zxrsts>" cannot match inside "id=zxrsts1>".
    const std::string counters = "<DIV><LABEL id=zxrsts1>1234</LABEL>次 <LABEL id=zxrsts>56</LABEL>人</DIV>";
    const Case cases[] = {
        {"use count", counters, "id=zxrsts1>", "</LABEL>次", 0, false, "1234"},
        {"users online", counters, "id=zxrsts>", "</LABEL>人", 0, false, "56"},
        {"ignoring case finds lower case", "set-cookie: a=1; path=/", "Set-Cookie:", ";", 0, true, " a=1"},
        {"case-sensitive misses lower case", "set-cookie: a=1; path=/", "Set-Cookie:", ";", 0, false, ""},
        {"ignoring case applies to the right marker", "Name: v END", "name:", "end", 0, true, " v "},
        {"quote marker in both markers", "<a href=\"x.html\">", "href=#引号", "#引号", 0, false, "x.html"},
        {"start 1 is the beginning", "a[1]b[2]", "[", "]", 1, false, "1"},
        {"negative start is the beginning", "a[1]b[2]", "[", "]", -3, false, "1"},
        {"later start", "a[1]b[2]", "[", "]", 4, false, "2"},
        {"start on the last byte", "a[1]b[2]", "[", "]", 8, false, ""},
        {"start beyond the end", "a[1]b[2]", "[", "]", 9, false, ""},
        {"user agent line", "User-Agent: Foo\r\nAccept: x", "User-Agent:", "\r\n", 0, false, " Foo"},
        {"host of a URL", "http://www.kuaidi100.com/all/", "http://", "/", 0, false, "www.kuaidi100.com"},
        {"no right marker", "a[1", "[", "]", 0, false, ""},
        {"no left marker", "a1]", "[", "]", 0, false, ""},
        {"markers touch", "[]", "[", "]", 0, false, ""},
        {"left marker at the very end", "a[", "[", "]", 0, false, ""},
        {"trail byte ']' is no left marker", "\xB0\x5D]ax", "]", "x", 0, false, "a"},
        {"trail bytes compare exactly without case", "<\xB0\x41>", "<", "\xB0\x61", 0, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBetweenAt(c.text, c.left, c.right, c.start, c.ignoreCase), c.expected) << c.note;
}

// Both functions must split the same bytes: the left marker ends on BA, and D9 ends the result
// because the '-' after it is below 40.
TEST(TextBetweenAt, AgreesWithTextBetweenAfterALoneLeadByte) {
    // D9 before '-' is a character by itself, so both searches find the '-'.
    const std::string text = "L\xBA\xBC\xD9-";
    EXPECT_EQ(TextBetween(text, "L\xBA", "-"), "\xBC\xD9");
    EXPECT_EQ(TextBetweenAt(text, "L\xBA", "-"), "\xBC\xD9");
}

// With the defaults, the search starts at byte 1 and is case-sensitive, so "x=" misses "X=".
TEST(TextBetweenAt, DefaultsAreStartZeroAndCaseSensitive) {
    EXPECT_EQ(TextBetweenAt("x[1]", "[", "]"), "1");
    EXPECT_EQ(TextBetweenAt("X=1;", "x=", ";"), "");
}

// Converts UTF-8 to GBK and stops at the first zero byte. Each character GBK lacks, each invalid
// byte, and a sequence cut off at the end each become one '?'.
TEST(Utf8ToGbk, Table) {
    struct Case {
        const char* note;
        std::string utf8;
        std::string expected;
    };
    // The zero-byte row is built with an explicit length of 7 so that 文 stays in the input and
    // must be dropped.
    const Case cases[] = {
        {"中文", "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
        {"ASCII", "abc", "abc"},
        {"empty", "", ""},
        {"full-width space", "\xE3\x80\x80", "\xA1\xA1"},
        {"ends at the first zero byte", std::string("\xE4\xB8\xAD\0\xE6\x96\x87", 7), "\xD6\xD0"},
        {"character GBK lacks (Hangul)", "a\xED\x95\x9Cz", "a?z"},
        {"invalid byte", "a\xFFz", "a?z"},
        {"truncated sequence at the end", "a\xE4\xB8", "a?"},
        {"page snippet", "\"context\":\"\xE5\xB7\xB2\xE7\xAD\xBE\xE6\x94\xB6\"", "\"context\":\"已签收\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.expected) << c.note;
}

// Reads an optional sign, digits, at most one point and more digits, starting at the very first
// byte. Anything else ends the number, with no skipping of whitespace and no exponent. If no digit
// is read the result is 0, as with "-", "." or " 5".
TEST(LeadingDecimal, Table) {
    struct Case {
        const char* note;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"whole number", "5", 5},
        {"pasted fraction", "0.5", 0.5},
        {"fraction without a leading digit", ".5", 0.5},
        {"point without a fraction", "3.", 3},
        {"negative", "-2", -2},
        {"plus sign", "+4", 4},
        {"leading zeros", "007", 7},
        {"text after the number", "12分钟", 12},
        {"second point ends it", "1.2.3", 1.2},
        {"no exponent", "2e3", 2},
        {"empty", "", 0},
        {"sign alone", "-", 0},
        {"point alone", ".", 0},
        {"space first", " 5", 0},
        {"letters first", "abc5", 0},
        {"GBK first", "五5", 0},
        {"beyond every integer type", "99999999999999999999999", 1e23},
    };
    // A near-equality check, because values such as 1.2 and 1e23 need not match a decimal literal
    // to the last bit.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, LeadingDecimal(c.text)) << c.note;
}

// Values too large for a double clamp to ±max instead of becoming infinity. A fraction too small
// to represent becomes 0, and leading zeros do not count toward the size.
TEST(LeadingDecimal, BeyondTheRangeOfADouble) {
    // 400 nines is far above the largest double, which is about 1.8e308.
    const std::string huge(400, '9');
    EXPECT_EQ(LeadingDecimal(huge + "分"), std::numeric_limits<double>::max());
    EXPECT_EQ(LeadingDecimal("-" + huge), -std::numeric_limits<double>::max());
    // 1e308 is still below the largest double, so it comes back unclamped.
    EXPECT_EQ(LeadingDecimal("1" + std::string(308, '0')), 1e308);
    EXPECT_EQ(LeadingDecimal("0." + std::string(400, '0') + "1"), 0);
    EXPECT_EQ(LeadingDecimal(std::string(400, '0') + "5"), 5);
}

// Converts from the given code page to UTF-16 and stops at the first zero byte. The system code
// page decodes as GBK here, and a code page outside the three named constants gives an empty
// result.
TEST(TextToWide, Table) {
    struct Case {
        const char* note;
        std::string text;
        unsigned codePage;
        std::u16string expected;
    };
    const Case cases[] = {
        {"UTF-8 by default code page", "\xE4\xB8\xAD\xE6\x96\x87", kUtf8CodePage, u"中文"},
        {"GBK", "\xD6\xD0\xCE\xC4", kGbkCodePage, u"中文"},
        {"system code page is GBK", "\xD6\xD0", kSystemCodePage, u"中"},
        {"ends at the first zero byte", std::string("a\0b", 3), kUtf8CodePage, u"a"},
        {"empty", "", kUtf8CodePage, u""},
        {"unknown code page", "abc", 1252, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToWide(c.text, c.codePage), c.expected) << c.note;
    // Without a code page, the input is read as UTF-8.
    EXPECT_EQ(TextToWide("\xE4\xB8\xAD"), u"中");
}

// The reverse of TextToWide. It stops at the first zero unit, writes '?' for a character GBK
// lacks, and gives an empty result for a code page it does not know.
TEST(WideToText, Table) {
    struct Case {
        const char* note;
        std::u16string wide;
        unsigned codePage;
        std::string expected;
    };
    const Case cases[] = {
        {"GBK", u"中文", kGbkCodePage, "\xD6\xD0\xCE\xC4"},
        {"system code page is GBK", u"中文", kSystemCodePage, "\xD6\xD0\xCE\xC4"},
        {"UTF-8", u"中文", kUtf8CodePage, "\xE4\xB8\xAD\xE6\x96\x87"},
        {"ends at the first zero unit", std::u16string(u"a\0b", 3), kGbkCodePage, "a"},
        {"character GBK lacks", u"\uD55C", kGbkCodePage, "?"},
        {"empty", u"", kGbkCodePage, ""},
        {"unknown code page", u"abc", 1252, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToText(c.wide, c.codePage), c.expected) << c.note;
    // Without a code page, the output is GBK, so 文 becomes CE C4.
    EXPECT_EQ(WideToText(u"文"), "\xCE\xC4");
}

} // namespace
