#pragma once
// Our own regular-expression engine, part 1: a pattern in VBScript.RegExp's syntax, compiled
// into a program for the matcher (web/regex_matcher.h). The syntax read is VBScript's: the dot
// excludes only the line feed, "{" that starts no quantifier is a literal, \s \w \d are ASCII
// classes, a failed \u or \x escape is the letter itself, \N is a back-reference only after N
// groups (else an octal escape), "[]" matches nothing and "[^]" anything. Portable.
//
// Compiling is bounded: a pattern nested too deeply, or whose program (with its counted
// repetitions written out) or capture state would grow too large, does not compile, as a
// pattern with a syntax error does not.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace radar::regex {

enum class Op : uint8_t {
    Char,        // one unit, c (folded when ignoring case)
    Class,       // one unit of classes[x]
    AnyButLf,    // the dot: any unit but the line feed
    Split,       // go on at x, or (less preferred) at y
    Jmp,         // go on at x
    Save,        // slot x takes the position
    LineStart,   // ^
    LineEnd,     // $
    WordEdge,    // \b
    NotWordEdge, // \B
    BackRef,     // the text of group x again
    Mark,        // register x takes the position (the start of a loop's pass)
    Progress,    // fails when register x holds the position: a pass of a loop that took nothing
    Look,        // lookahead: body from the next instruction to LookEnd; x is past LookEnd; negate: (?!)
    LookEnd,
    Match,
};

struct Inst {
    Op op = Op::Match;
    bool negate = false;
    char16_t c = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// A set of units as sorted, disjoint ranges, with an ASCII bitmap for speed; already closed
// under case folding when the pattern ignores case.
struct CharClass {
    bool negated = false;
    uint64_t ascii[2] = {0, 0};
    std::vector<std::pair<char16_t, char16_t>> ranges;

    bool Contains(char16_t unit) const {
        bool in;
        if (unit < 128) {
            in = (ascii[unit >> 6] >> (unit & 63)) & 1;
        } else {
            in = false;
            size_t lo = 0, hi = ranges.size();
            while (lo < hi) {
                size_t mid = (lo + hi) / 2;
                if (ranges[mid].second < unit)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            in = lo < ranges.size() && ranges[lo].first <= unit;
        }
        return in != negated;
    }
};

struct Program {
    std::vector<Inst> code; // starts with Save 0, ends with Save 1, Match
    std::vector<CharClass> classes;
    int groupCount = 0;    // capturing groups, not counting the whole match
    int registerCount = 0; // loop registers, after the 2 * (groupCount + 1) capture slots
    bool ignoreCase = false;
    bool multiline = false;
    // Back-references and lookaheads need the backtracking matcher; everything else runs on
    // the linear one.
    bool needsBacktracking = false;
    // The unit every match starts with (folded), when there is one: the matcher skips to it.
    std::optional<char16_t> firstUnit;

    int SlotCount() const { return 2 * (groupCount + 1) + registerCount; }
};

// Limits of compilation; beyond them a pattern does not compile.
struct CompileLimits {
    int maxNesting = 200;              // groups and lookaheads inside each other
    size_t maxInstructions = 200000;   // with counted repetitions written out
    size_t maxCaptureState = 1u << 22; // instructions times slots: the matcher's thread state
};

// The compiled pattern; nothing when it has a syntax error or breaks a limit.
std::optional<Program> Compile(std::u16string_view pattern, bool ignoreCase, bool multiline,
                               const CompileLimits& limits = {});

// The unit as it is compared when case is ignored: its lower case (never an ASCII letter for
// a unit beyond ASCII). One table lookup.
char16_t FoldCase(char16_t unit);
// The table behind FoldCase: 0x10000 units, made at the first use.
const char16_t* FoldTable();

} // namespace radar::regex
