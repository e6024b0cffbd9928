#pragma once
// The system's VBScript.RegExp object, driven late-bound through IDispatch. Windows only.
#ifdef _WIN32
#include <objbase.h>

#include "web/regex_engine.h"

#include <memory>
#include <string_view>

namespace radar {

// The class object of VBScript.RegExp, with a reference the caller owns; null when VBScript is
// missing or switched off, or COM is not initialised on this thread. Making each object from it
// skips the class's registry keys, which CoCreateInstance reads again for every object (under
// Wine a dozen round trips to the server): a user that makes many keeps it.
IClassFactory* NewVbscriptRegexClass();

// Makes a VBScript.RegExp from 'regexpClass' with the options and pattern and runs it over
// 'subject'. Null when the object cannot be made; otherwise an engine whose Ran() is false when
// the pattern was rejected.
std::unique_ptr<RegexEngine> RunVbscriptRegex(IClassFactory* regexpClass, std::u16string_view pattern,
                                              std::u16string_view subject, const RegexOptions& options);

} // namespace radar
#endif
