#pragma once
// Our own regular-expression engine, part 2: runs a compiled program (web/regex_program.h)
// over a subject. Patterns without back-references or lookaheads run on a Pike-style virtual
// machine, which steps through the subject once with every live thread of the program in
// order of preference: its time grows with the subject times the program, never more, and
// its memory with the program only. The others run on a backtracking matcher. Both count
// their steps; a search that runs past the budget has found nothing. Portable.
#include <cstdint>
#include <string_view>
#include <vector>

#include "web/regex_program.h"

namespace radar::regex {

struct SearchLimits {
    // Steps of the matchers for one whole search (every match of a global search together).
    uint64_t maxSteps = 400'000'000;
    // Entries of the backtracking matcher's stack.
    size_t maxBacktrackStack = 4'000'000;
};

struct Span {
    int start = -1; // -1: the group took no part
    int length = 0;
};

struct SearchResult {
    bool withinLimits = true;
    // groupCount + 1 per match: the whole match, then its groups.
    std::vector<Span> spans;
};

// Every match from the start (the first only unless 'global'); after an empty match the next
// search starts one unit later. Past the limits, withinLimits is false and there are no matches.
SearchResult SearchAll(const Program& program, std::u16string_view subject, bool global,
                       const SearchLimits& limits = {});

} // namespace radar::regex
