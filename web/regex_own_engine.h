#pragma once
// Our own regular-expression engine behind RegexEngine: VBScript.RegExp's syntax and
// matching rules, in time that grows linearly with the subject for every pattern without
// back-references or lookaheads (web/regex_program.h, web/regex_matcher.h). It serves where
// VBScript is missing or switched off, and the native build. Portable.
#include <memory>
#include <string_view>

#include "web/regex_engine.h"
#include "web/regex_matcher.h"
#include "web/regex_program.h"

namespace radar {

// Compiles 'pattern' and runs it over 'subject'. Always returns an engine that holds the
// pattern; its Ran() is false when the pattern does not compile. A search past the limits
// ran and found nothing.
std::unique_ptr<RegexEngine> RunOwnRegex(std::u16string_view pattern, std::u16string_view subject,
                                         const RegexOptions& options, const regex::CompileLimits& compileLimits = {},
                                         const regex::SearchLimits& searchLimits = {});

} // namespace radar
