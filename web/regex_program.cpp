/*
 * Turns a UTF-16 pattern into a Program in two passes. Parser reads the pattern by recursive
 * descent into a flat vector of syntax nodes plus a list of character classes; it counts capture
 * groups and notes whether any back-reference or lookahead calls for the backtracking matcher.
 * Generator first sizes the tree against the instruction limit, then emits a linear instruction
 * list that uses Split and Jmp for choices and loops and Save pairs for groups. Compile wraps that
 * code in Save 0 … Save 1, Match, rejects it when the code times the capture slots exceeds the
 * state limit, and records any leading literal unit.
 */
#include "web/regex_program.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace radar::regex {

namespace {

// ---- case folding -------------------------------------------------------------------------

using FoldTable = std::array<char16_t, 0x10000>;

// Lower case of every unit: ASCII directly, the rest by the system's (Windows) or the C
// library's (native) Unicode tables. Surrogates (half a character has no case) stay.
std::unique_ptr<FoldTable> MakeFoldTable() {
    auto table = std::make_unique<FoldTable>();
    for (unsigned u = 0; u < 0x10000; ++u)
        (*table)[u] = static_cast<char16_t>(u);
    // ASCII is set by hand before the platform tables, and the loops below start at 0x80, so A–Z
    // fold the same way on every system.
    for (unsigned u = 'A'; u <= 'Z'; ++u)
        (*table)[u] = static_cast<char16_t>(u + 32);
#ifdef _WIN32
    // Two calls for the whole plane, around the surrogates.
    for (auto [first, end] : {std::pair<unsigned, unsigned>{0x80, 0xD800}, {0xE000, 0x10000}}) {
        const int count = static_cast<int>(end - first);
        std::wstring units(static_cast<size_t>(count), L'\0');
        for (int i = 0; i < count; ++i)
            units[static_cast<size_t>(i)] = static_cast<wchar_t>(first + static_cast<unsigned>(i));
        std::wstring lower(static_cast<size_t>(count), L'\0');
        // Only a full-length answer is used, because the result is read unit for unit; otherwise
        // the range keeps its identity folds.
        if (LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, units.data(), count, lower.data(), count) == count) {
            for (int i = 0; i < count; ++i)
                (*table)[first + static_cast<unsigned>(i)] = static_cast<char16_t>(lower[static_cast<size_t>(i)]);
        }
    }
#else
    // Without a C.UTF-8 locale, every unit beyond ASCII keeps its identity fold.
    if (locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        for (unsigned u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const wint_t lower = towlower_l(static_cast<wint_t>(u), unicode);
            // A lower case beyond the 16-bit plane does not fit in one unit, so the unit is left
            // as it is.
            if (lower < 0x10000) (*table)[u] = static_cast<char16_t>(lower);
        }
        freelocale(unicode);
    }
#endif
    // A unit beyond ASCII never folds into ASCII (the Kelvin sign is no k).
    for (unsigned u = 0x80; u < 0x10000; ++u)
        if ((*table)[u] < 0x80) (*table)[u] = static_cast<char16_t>(u);
    return table;
}

const FoldTable& Folds() {
    // Built on the first call. A function-local static is initialised exactly once, even when
    // several threads make that first call at the same time.
    static const std::unique_ptr<FoldTable> table = MakeFoldTable();
    return *table;
}

// Units that fold to another unit, for closing classes under case.
const std::vector<char16_t>& FoldingUnits() {
    // Every unit whose fold differs from itself, in ascending order; ClassNode walks this list to
    // add the fold of each member of a class.
    static const std::vector<char16_t> units = [] {
        std::vector<char16_t> out;
        const FoldTable& folds = Folds();
        for (unsigned u = 0; u < 0x10000; ++u)
            if (folds[u] != u) out.push_back(static_cast<char16_t>(u));
        return out;
    }();
    return units;
}

// ---- syntax tree --------------------------------------------------------------------------

enum class Kind {
    Empty,
    Char,
    Class,
    Dot,
    LineStart,
    LineEnd,
    WordEdge,
    NotWordEdge,
    BackRef,
    Group,
    Look,
    Concat,
    Alt,
    Repeat
};

// One entry of Parser::nodes. Children are indexes into that same vector, and each child is added
// before its parent, so a child's index is always lower than its parent's.
struct Node {
    Kind kind = Kind::Empty;
    char16_t c = 0;
    int index = -1;      // Class: class number; Group: capture number (-1: none); BackRef: group
    bool negate = false; // Look: (?!
    // Repeat only: a '?' after the quantifier sets it to false, which makes the repeat lazy.
    bool greedy = true;
    int min = 0, max = 0; // Repeat; max -1: no bound
    std::vector<int> children;
};

using Ranges = std::vector<std::pair<char16_t, char16_t>>;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsOctal(char16_t c) {
    return c >= u'0' && c <= u'7';
}
bool IsHex(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
int HexValue(char16_t c) {
    // Called only after IsHex; the | 0x20 lowers A–F, so both cases map to 10–15.
    return IsDigit(c) ? c - u'0' : (c | 0x20) - u'a' + 10;
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsClassEscape(char16_t c) {
    return std::u16string_view(u"dDsSwW").find(c) != std::u16string_view::npos;
}

Ranges EscapeClassRanges(char16_t letter) {
    Ranges r;
    // The | 0x20 lets the upper-case letters share the lower-case sets; any letter other than d or
    // s gets the \w set.
    switch (letter | 0x20) {
    case 'd':
        r = {{u'0', u'9'}};
        break;
    case 's':
        // \s is units 9–13 (tab, line feed, vertical tab, form feed, carriage return) plus the
        // space.
        r = {{9, 13}, {u' ', u' '}};
        break;
    default:
        r = {{u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}};
        break;
    }
    // An upper-case letter asks for the complement, built from the gaps between the sorted ranges:
    // \D becomes 0–'/' and ':'–0xFFFF.
    if (letter >= u'A' && letter <= u'Z') {
        Ranges complement;
        unsigned next = 0;
        for (auto [lo, hi] : r) {
            if (lo > next) complement.push_back({static_cast<char16_t>(next), static_cast<char16_t>(lo - 1)});
            next = hi + 1u;
        }
        if (next <= 0xFFFF) complement.push_back({static_cast<char16_t>(next), u'\xFFFF'});
        return complement;
    }
    return r;
}

// Sorts the ranges and merges those that overlap or touch: {a,c}, {b,b}, {d,f} becomes {a,f}.
// InRanges depends on this sorted, disjoint form.
Ranges Normalise(Ranges r) {
    std::sort(r.begin(), r.end());
    Ranges out;
    for (auto range : r) {
        if (!out.empty() && static_cast<unsigned>(range.first) <= static_cast<unsigned>(out.back().second) + 1u)
            out.back().second = std::max(out.back().second, range.second);
        else
            out.push_back(range);
    }
    return out;
}

bool InRanges(const Ranges& r, char16_t c) {
    // upper_bound with {c, 0xFFFF} lands past every range that starts at or before c; the range
    // just before it is the only one that can hold c.
    auto it = std::upper_bound(r.begin(), r.end(), std::pair<char16_t, char16_t>{c, u'\xFFFF'});
    if (it == r.begin()) return false;
    --it;
    return it->first <= c && c <= it->second;
}

class Parser {
public:
    Parser(std::u16string_view p, bool ignoreCase, const CompileLimits& limits)
        : p_(p), ignoreCase_(ignoreCase), limits_(limits) {}

    bool Run() {
        root_ = Alternation(0);
        // The whole pattern must be consumed: a stray ')' stops Alternation early, and the parse
        // fails here.
        return ok_ && i_ == p_.size();
    }

    std::vector<Node> nodes;
    std::vector<CharClass> classes;
    int groups = 0;
    // Set by any lookahead or back-reference; Compile copies it into needsBacktracking.
    bool backtracking = false;
    int root() const { return root_; }

private:
    int Add(Node n) {
        nodes.push_back(std::move(n));
        return static_cast<int>(nodes.size()) - 1;
    }
    // Marks the parse as failed but still returns a valid node index, so a caller can return it
    // without checking.
    int Fail() {
        ok_ = false;
        return Add({});
    }
    int CharNode(char16_t c) {
        Node n;
        n.kind = Kind::Char;
        // With ignoreCase the literal is stored already folded.
        n.c = ignoreCase_ ? FoldCase(c) : c;
        return Add(n);
    }
    int ClassNode(Ranges ranges, bool negated) {
        CharClass cls;
        cls.negated = negated;
        ranges = Normalise(std::move(ranges));
        // Closes the class under folding: each folding unit inside the class adds its fold. For
        // example, [A-C] gains a, b and c.
        if (ignoreCase_) {
            Ranges folded = ranges;
            for (char16_t u : FoldingUnits())
                if (InRanges(ranges, u)) folded.push_back({FoldCase(u), FoldCase(u)});
            ranges = Normalise(std::move(folded));
        }
        // Splits the class into a 128-bit ASCII bitmap and ranges for everything else. In the
        // bitmap, u >> 6 picks one of two 64-bit words. The ranges are clipped to start at 128.
        for (auto [lo, hi] : ranges) {
            for (unsigned u = lo; u <= hi && u < 128; ++u)
                cls.ascii[u >> 6] |= uint64_t{1} << (u & 63);
            if (hi >= 128) cls.ranges.push_back({std::max<char16_t>(lo, 128), hi});
        }
        classes.push_back(std::move(cls));
        Node n;
        n.kind = Kind::Class;
        n.index = static_cast<int>(classes.size()) - 1;
        return Add(n);
    }

    int Alternation(int depth) {
        // depth counts only group nesting; past maxNesting the parse fails instead of recursing
        // further.
        if (depth > limits_.maxNesting) return Fail();
        std::vector<int> branches{Sequence(depth)};
        // Empty branches are allowed: "a|" gives an Alt whose second child is an Empty node.
        while (ok_ && i_ < p_.size() && p_[i_] == u'|') {
            ++i_;
            branches.push_back(Sequence(depth));
        }
        if (branches.size() == 1) return branches[0];
        Node n;
        n.kind = Kind::Alt;
        n.children = std::move(branches);
        return Add(n);
    }

    int Sequence(int depth) {
        std::vector<int> items;
        // 0: nothing to repeat; 1: an atom; 2: a quantifier, which a '?' may make lazy; 3: a lazy one.
        int state = 0;
        while (ok_ && i_ < p_.size() && p_[i_] != u'|' && p_[i_] != u')') {
            const char16_t c = p_[i_];
            int min = 0, max = 0;
            // Only a well-formed {n}, {n,} or {n,m} is a quantifier; otherwise end stays 0 and the
            // '{' goes on to Atom as a literal.
            size_t end = c == u'{' ? QuantifierEnd(min, max) : 0;
            if (c == u'*' || c == u'+' || c == u'?' || end != 0) {
                // A '?' in state 2 makes the last repeat lazy; another '?' after that finds state
                // 3 and fails.
                if (state == 2 && c == u'?') {
                    nodes[static_cast<size_t>(items.back())].greedy = false;
                    state = 3;
                    ++i_;
                    continue;
                }
                if (state != 1) return Fail(); // nothing to repeat, or a quantified quantifier
                if (c == u'*') min = 0, max = -1;
                if (c == u'+') min = 1, max = -1;
                if (c == u'?') min = 0, max = 1;
                // {3,2} fails; {2,} has max -1 and passes.
                if (max >= 0 && min > max) return Fail();
                i_ = end != 0 ? end : i_ + 1;
                Node n;
                n.kind = Kind::Repeat;
                n.min = min;
                n.max = max;
                n.children = {items.back()};
                // The repeat replaces its atom in items, so in "ab*" only b is repeated.
                items.back() = Add(n);
                state = 2;
                continue;
            }
            bool repeatable = true;
            int atom = Atom(depth, repeatable);
            if (!ok_) return atom;
            items.push_back(atom);
            // Anchors and \b leave state 0, so "^*" fails as having nothing to repeat.
            state = repeatable ? 1 : 0;
        }
        if (items.size() == 1) return items[0];
        Node n;
        // With no items, as for an empty pattern, "()" or an empty branch, the result is an Empty
        // node.
        n.kind = items.empty() ? Kind::Empty : Kind::Concat;
        n.children = std::move(items);
        return Add(n);
    }

    // One past the '}' of a quantifier {n}, {n,} or {n,m} at i_; 0 when there is none.
    size_t QuantifierEnd(int& min, int& max) const {
        auto number = [&](size_t& j) {
            long long v = 0;
            while (j < p_.size() && IsDigit(p_[j])) {
                // Values are capped at 1000000000, so a long run of digits cannot overflow.
                v = std::min<long long>(v * 10 + (p_[j] - u'0'), 1000000000);
                ++j;
            }
            return static_cast<int>(v);
        };
        size_t j = i_ + 1;
        size_t digits = j;
        min = number(j);
        // No digit after the '{', as in "{,3}" or "{a}", means there is no quantifier.
        if (j == digits) return 0;
        max = min;
        if (j < p_.size() && p_[j] == u',') {
            ++j;
            size_t second = j;
            max = number(j);
            // {n,} leaves max at -1, meaning no upper bound.
            if (j == second) max = -1;
        }
        // Without the closing '}' the whole thing is literal text.
        return j < p_.size() && p_[j] == u'}' ? j + 1 : 0;
    }

    int Atom(int depth, bool& repeatable) {
        const char16_t c = p_[i_];
        Node n;
        switch (c) {
        case u'(':
            return Group(depth);
        case u'[':
            return Class();
        case u'.':
            ++i_;
            n.kind = Kind::Dot;
            return Add(n);
        case u'^':
        case u'$':
            ++i_;
            repeatable = false;
            n.kind = c == u'^' ? Kind::LineStart : Kind::LineEnd;
            return Add(n);
        case u'\\':
            return Escape(repeatable);
        default:
            ++i_;
            return CharNode(c); // also a '{' or '}' that starts no quantifier, and a lone ']'
        }
    }

    int Group(int depth) {
        ++i_;
        Node n;
        n.kind = Kind::Group;
        // "(?:" makes a Group with index -1, which captures nothing; "(?=" and "(?!" make a Look;
        // any other "(?" fails.
        if (i_ < p_.size() && p_[i_] == u'?') {
            if (i_ + 1 >= p_.size()) return Fail();
            const char16_t kind = p_[i_ + 1];
            if (kind == u'=' || kind == u'!') {
                n.kind = Kind::Look;
                n.negate = kind == u'!';
                backtracking = true;
            } else if (kind != u':') {
                return Fail();
            }
            i_ += 2;
        } else {
            // Numbers are given as each '(' is read, before the group's body, so in "((a)b)" the
            // outer group is 1 and the inner is 2.
            n.index = ++groups;
        }
        n.children = {Alternation(depth + 1)};
        // Without a closing ')' the parse fails.
        if (!ok_ || i_ >= p_.size() || p_[i_] != u')') return Fail();
        ++i_;
        return Add(n);
    }

    // Up to three octal digits from i_ ("\0" to "\377"); i_ is at the first.
    char16_t Octal() {
        // A leading digit from 4 to 7 allows only two digits, which keeps the value within 0377:
        // "\477" reads as octal 47 followed by a literal 7.
        const int maxDigits = p_[i_] <= u'3' ? 3 : 2;
        unsigned value = 0;
        for (int n = 0; n < maxDigits && i_ < p_.size() && IsOctal(p_[i_]); ++n, ++i_)
            value = value * 8 + (p_[i_] - u'0');
        return static_cast<char16_t>(value);
    }

    // Escapes that read the same inside and outside a class; i_ is at the backslash. The
    // unit it stands for.
    char16_t CommonEscape(char16_t d) {
        if (d == u'u' || d == u'x') {
            const size_t digits = d == u'u' ? 4 : 2;
            // Checks that all 2 or 4 hex digits are present before taking any of them: "\x4g"
            // gives 'x' and leaves "4g" as literal text.
            bool complete = i_ + 2 + digits <= p_.size();
            for (size_t k = 0; complete && k < digits; ++k)
                complete = IsHex(p_[i_ + 2 + k]);
            i_ += 2;
            if (!complete) return d; // not a complete escape: the letter itself
            unsigned value = 0;
            for (size_t k = 0; k < digits; ++k)
                value = value * 16 + static_cast<unsigned>(HexValue(p_[i_++]));
            return static_cast<char16_t>(value);
        }
        if (d == u'c') {
            if (i_ + 2 < p_.size() && IsAsciiLetter(p_[i_ + 2])) {
                i_ += 3;
                // The letter's value mod 32: \cJ and \cj both give 10.
                return static_cast<char16_t>(p_[i_ - 1] % 32);
            }
            ++i_; // a backslash of its own; the 'c' is read next as an ordinary unit
            return u'\\';
        }
        if (IsDigit(d)) {
            ++i_;
            // \0 to \7 start an octal escape, and Octal reads from the digit itself.
            if (IsOctal(d)) return Octal();
            ++i_;
            return d; // \8 and \9: the digit
        }
        i_ += 2;
        switch (d) {
        case u'f':
            return u'\f';
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'v':
            return u'\v';
        default:
            return d; // an identity escape
        }
    }

    int Escape(bool& repeatable) {
        if (i_ + 1 >= p_.size()) return Fail(); // a trailing backslash
        const char16_t d = p_[i_ + 1];
        Node n;
        if (d >= u'1' && d <= u'9') {
            // A back-reference when that many groups precede it (two digits first, then one),
            // otherwise an octal escape; \8 and \9 are the digits themselves.
            const int first = d - u'0';
            int group = 0;
            size_t length = 0;
            // groups counts the '(' read so far, so a reference cannot name a later group. With 12
            // groups, "\12" is group 12; with 3 groups, it is group 1 then a literal '2'; with
            // none, it falls through to an octal escape and gives unit 10.
            if (i_ + 2 < p_.size() && IsDigit(p_[i_ + 2]) && first * 10 + (p_[i_ + 2] - u'0') <= groups) {
                group = first * 10 + (p_[i_ + 2] - u'0');
                length = 3;
            } else if (first <= groups) {
                group = first;
                length = 2;
            }
            if (group != 0) {
                i_ += length;
                n.kind = Kind::BackRef;
                n.index = group;
                backtracking = true;
                return Add(n);
            }
        }
        if (IsClassEscape(d)) {
            i_ += 2;
            // \d, \s, \w and their opposites become class nodes, so with ignoreCase they are
            // closed under case like any other class.
            return ClassNode(EscapeClassRanges(d), false);
        }
        if (d == u'b' || d == u'B') {
            i_ += 2;
            repeatable = false;
            n.kind = d == u'b' ? Kind::WordEdge : Kind::NotWordEdge;
            return Add(n);
        }
        return CharNode(CommonEscape(d));
    }

    int Class() {
        ++i_;
        bool negated = false;
        if (i_ < p_.size() && p_[i_] == u'^') {
            negated = true;
            ++i_;
        }
        Ranges ranges;
        if (i_ < p_.size() && p_[i_] == u']') {
            // "[]" matches nothing and "[^]" anything.
            ++i_;
            return ClassNode({}, negated);
        }
        // One item: a unit, or (for \d \s \w and their opposites) a set that makes no range.
        auto item = [&](char16_t& unit) {
            if (p_[i_] == u'\\' && i_ + 1 < p_.size()) {
                const char16_t d = p_[i_ + 1];
                if (IsClassEscape(d)) {
                    Ranges set = EscapeClassRanges(d);
                    ranges.insert(ranges.end(), set.begin(), set.end());
                    i_ += 2;
                    return false;
                }
                if (d == u'b') {
                    i_ += 2;
                    unit = 8; // backspace inside a class
                    return true;
                }
                unit = CommonEscape(d);
                return true;
            }
            unit = p_[i_++];
            return true;
        };
        while (i_ < p_.size() && p_[i_] != u']') {
            char16_t lo = 0;
            if (!item(lo)) {
                // A hyphen after \d and the like stands for itself.
                continue;
            }
            // A '-' just before ']' is literal: "[a-]" holds a and '-'.
            if (i_ + 1 < p_.size() && p_[i_] == u'-' && p_[i_ + 1] != u']') {
                const size_t hyphen = i_;
                ++i_;
                char16_t hi = 0;
                if (!item(hi)) {
                    // Before \d and the like a hyphen cannot make a range either.
                    ranges.push_back({lo, lo});
                    ranges.push_back({u'-', u'-'});
                    continue;
                }
                (void)hyphen;
                // A reversed range such as [z-a] makes the pattern fail.
                if (hi < lo) return Fail();
                ranges.push_back({lo, hi});
                continue;
            }
            ranges.push_back({lo, lo});
        }
        // The end of the pattern came before any ']', so the class is unterminated.
        if (i_ >= p_.size()) return Fail();
        ++i_;
        return ClassNode(std::move(ranges), negated);
    }

    std::u16string_view p_;
    bool ignoreCase_;
    const CompileLimits& limits_;
    size_t i_ = 0;
    bool ok_ = true;
    int root_ = -1;
};

// ---- code generation ----------------------------------------------------------------------

class Generator {
public:
    Generator(const std::vector<Node>& nodes, const CompileLimits& limits) : nodes_(nodes), limits_(limits) {}

    // Instructions 'node' takes, up to the limit plus one.
    size_t Size(int node) const {
        const Node& n = nodes_[static_cast<size_t>(node)];
        // Sizes are capped at maxInstructions + 1, which is enough to show the limit is passed, so
        // counts such as a{1000000000} cannot blow up the sum.
        const size_t cap = limits_.maxInstructions + 1;
        auto clamp = [&](size_t v) { return std::min(v, cap); };
        switch (n.kind) {
        case Kind::Empty:
            return 0;
        case Kind::Group:
            // A capturing group adds its two Save instructions.
            return clamp(Size(n.children[0]) + (n.index >= 0 ? 2 : 0));
        case Kind::Look:
            return clamp(Size(n.children[0]) + 2);
        case Kind::Concat:
        case Kind::Alt: {
            size_t total = 0;
            for (int child : n.children)
                total = clamp(total + Size(child) + (n.kind == Kind::Alt ? 2 : 0));
            return total;
        }
        case Kind::Repeat: {
            const size_t body = Size(n.children[0]);
            // An unbounded repeat counts min copies plus the loop body; 4 per copy covers the
            // split, Mark, Progress and Jmp. For a{2,}: body 1 and copies 3, so the size is 3*5 +
            // 4 = 19.
            const size_t copies = n.max < 0 ? static_cast<size_t>(n.min) + 1 : static_cast<size_t>(n.max);
            // The check is done by division first, so copies * (body + 4) cannot overflow.
            if (body != 0 && copies > cap / (body + 4)) return cap;
            return clamp(copies * (body + 4) + 4);
        }
        default:
            // Every remaining kind emits exactly one instruction.
            return 1;
        }
    }

    void Emit(int node) {
        const Node& n = nodes_[static_cast<size_t>(node)];
        switch (n.kind) {
        case Kind::Empty:
            return;
        case Kind::Char:
            Push({Op::Char, false, n.c, 0, 0});
            return;
        case Kind::Class:
            Push({Op::Class, false, 0, n.index, 0});
            return;
        case Kind::Dot:
            Push({Op::AnyButLf, false, 0, 0, 0});
            return;
        case Kind::LineStart:
            Push({Op::LineStart, false, 0, 0, 0});
            return;
        case Kind::LineEnd:
            Push({Op::LineEnd, false, 0, 0, 0});
            return;
        case Kind::WordEdge:
            Push({Op::WordEdge, false, 0, 0, 0});
            return;
        case Kind::NotWordEdge:
            Push({Op::NotWordEdge, false, 0, 0, 0});
            return;
        case Kind::BackRef:
            Push({Op::BackRef, false, 0, n.index, 0});
            return;
        case Kind::Group:
            // Group k writes register 2k at its start and 2k+1 at its end; slots 0 and 1 are the
            // whole match, which Compile saves.
            if (n.index >= 0) Push({Op::Save, false, 0, 2 * n.index, 0});
            Emit(n.children[0]);
            if (n.index >= 0) Push({Op::Save, false, 0, 2 * n.index + 1, 0});
            return;
        case Kind::Look: {
            const size_t look = Push({Op::Look, n.negate, 0, 0, 0});
            Emit(n.children[0]);
            Push({Op::LookEnd, false, 0, 0, 0});
            // x is patched to point past LookEnd once the body has been emitted.
            code[look].x = Here();
            return;
        }
        case Kind::Concat:
            for (int child : n.children)
                Emit(child);
            return;
        // Each branch except the last gets a Split: its x enters the branch and its y goes to the
        // next Split. Each such branch ends with a Jmp that is patched to the end once every
        // branch is out. "a|b|c" becomes Split, a, Jmp, Split, b, Jmp, c.
        case Kind::Alt: {
            std::vector<size_t> jumps;
            for (size_t k = 0; k < n.children.size(); ++k) {
                if (k + 1 < n.children.size()) {
                    const size_t split = Push({Op::Split, false, 0, 0, 0});
                    code[split].x = Here();
                    Emit(n.children[k]);
                    jumps.push_back(Push({Op::Jmp, false, 0, 0, 0}));
                    code[split].y = Here();
                } else {
                    Emit(n.children[k]);
                }
            }
            for (size_t jump : jumps)
                code[jump].x = Here();
            return;
        }
        case Kind::Repeat:
            EmitRepeat(n);
            return;
        }
    }

    std::vector<Inst> code;
    int registers = 0;

private:
    size_t Push(Inst inst) {
        code.push_back(inst);
        return code.size() - 1;
    }
    int32_t Here() const { return static_cast<int32_t>(code.size()); }

    // A split that prefers entering the body when greedy, leaving it when lazy.
    size_t PushSplit(bool greedy) { return Push({Op::Split, !greedy, 0, 0, 0}); }
    // PushSplit keeps the laziness in negate; Aim reads it back, clears it, and orders x and y so
    // that x is the preferred way.
    void Aim(size_t split, int32_t body, int32_t out) {
        const bool greedy = !code[split].negate;
        code[split].negate = false;
        code[split].x = greedy ? body : out;
        code[split].y = greedy ? out : body;
    }

    // Unrolls the min required copies, then emits either a loop (no max) or max - min optional
    // copies. Each optional copy is guarded by a Split that can jump past all the rest: a{1,3}
    // becomes a, Split, a, Split, a.
    void EmitRepeat(const Node& n) {
        const int body = n.children[0];
        for (int k = 0; k < n.min; ++k)
            Emit(body);
        if (n.max < 0) {
            // A pass that takes nothing ends the loop (the matcher that backtracks needs this,
            // where the body can take nothing at all).
            const bool check = CanBeEmpty(body);
            // Each loop whose body can match empty gets a register of its own for Mark and
            // Progress.
            const int reg = check ? registers++ : 0;
            const int32_t top = Here();
            const size_t split = PushSplit(n.greedy);
            const int32_t enter = Here();
            if (check) Push({Op::Mark, false, 0, reg, 0});
            Emit(body);
            if (check) {
                Push({Op::Progress, false, 0, reg, 0});
                Push({Op::Jmp, false, 0, top, 0});
            } else {
                // The test again at the bottom, which saves a jump for every pass.
                const size_t again = Push(code[split]);
                Aim(again, enter, Here());
            }
            Aim(split, enter, Here());
            return;
        }
        std::vector<size_t> splits;
        for (int k = n.min; k < n.max; ++k) {
            splits.push_back(PushSplit(n.greedy));
            code[splits.back()].x = Here(); // the body, for now
            Emit(body);
        }
        // Each optional copy's Split leaves to the very end, so once one copy is skipped, none of
        // the later ones runs.
        for (size_t split : splits)
            Aim(split, code[split].x, Here());
    }

    // Whether the node can match without taking a unit.
    bool CanBeEmpty(int node) const {
        const Node& n = nodes_[static_cast<size_t>(node)];
        switch (n.kind) {
        case Kind::Char:
        case Kind::Class:
        case Kind::Dot:
            return false;
        case Kind::Group:
            return CanBeEmpty(n.children[0]);
        case Kind::Concat:
            return std::all_of(n.children.begin(), n.children.end(), [&](int c) { return CanBeEmpty(c); });
        case Kind::Alt:
            return std::any_of(n.children.begin(), n.children.end(), [&](int c) { return CanBeEmpty(c); });
        case Kind::Repeat:
            return n.min == 0 || CanBeEmpty(n.children[0]);
        default:
            return true; // empty, assertions, lookaheads, back-references
        }
    }

    const std::vector<Node>& nodes_;
    const CompileLimits& limits_;
};

// The unit every match must start with, when the program begins with one.
std::optional<char16_t> FirstUnit(const std::vector<Inst>& code) {
    // Leading Saves are skipped and the first other instruction decides, so a leading Split
    // (alternation, optional part) gives no first unit. With ignoreCase the unit is the folded
    // one.
    for (const Inst& inst : code) {
        if (inst.op == Op::Save) continue;
        if (inst.op == Op::Char) return inst.c;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

char16_t FoldCase(char16_t unit) {
    // The table has 0x10000 entries, one per UTF-16 unit, so every char16_t value indexes it.
    return Folds()[unit];
}

const char16_t* FoldTable() {
    return Folds().data();
}

std::optional<Program> Compile(std::u16string_view pattern, bool ignoreCase, bool multiline,
                               const CompileLimits& limits) {
    Parser parser(pattern, ignoreCase, limits);
    if (!parser.Run()) return std::nullopt;
    Generator gen(parser.nodes, limits);
    // The + 3 covers the outer Save 0, Save 1 and Match; sizing first avoids emitting huge code
    // only to reject it.
    if (gen.Size(parser.root()) + 3 > limits.maxInstructions) return std::nullopt;
    gen.code.push_back({Op::Save, false, 0, 0, 0});
    gen.Emit(parser.root());
    gen.code.push_back({Op::Save, false, 0, 1, 0});
    gen.code.push_back({Op::Match, false, 0, 0, 0});

    Program program;
    program.groupCount = parser.groups;
    program.registerCount = gen.registers;
    // Capture state grows with code length times SlotCount, so a long program with many groups or
    // loop registers is rejected here.
    if (gen.code.size() * static_cast<size_t>(program.SlotCount()) > limits.maxCaptureState) return std::nullopt;
    program.code = std::move(gen.code);
    program.classes = std::move(parser.classes);
    program.ignoreCase = ignoreCase;
    program.multiline = multiline;
    program.needsBacktracking = parser.backtracking;
    // Computed on the finished code, whose first instruction is the Save 0 that FirstUnit skips.
    program.firstUnit = FirstUnit(program.code);
    return program;
}

} // namespace radar::regex
