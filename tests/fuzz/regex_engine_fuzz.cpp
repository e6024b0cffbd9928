// Fuzz target for our own regular-expression engine. The input is split into options, a
// pattern and a subject: byte 0 holds the options (bit 0 case, bit 1 multiline, bit 2 global,
// bit 3 UTF-16), then the pattern up to the first zero byte (pair of zero bytes in UTF-16),
// then the subject. Every input must end within a small step budget without a crash, and
// what comes back must be consistent: matches in order inside the subject, groups inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "web/regex_own_engine.h"

namespace {

std::u16string Units(const uint8_t* data, size_t size, bool wide) {
    std::u16string out;
    if (wide) {
        for (size_t i = 0; i + 1 < size; i += 2)
            out += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    } else {
        for (size_t i = 0; i < size; ++i)
            out += static_cast<char16_t>(data[i]);
    }
    return out;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const bool wide = flags & 8;
    const uint8_t* rest = data + 1;
    size_t restSize = size - 1;
    size_t patternEnd = 0;
    const size_t step = wide ? 2 : 1;
    while (patternEnd + step <= restSize && !(rest[patternEnd] == 0 && (!wide || rest[patternEnd + 1] == 0)))
        patternEnd += step;
    const std::u16string pattern = Units(rest, patternEnd, wide);
    const size_t subjectStart = patternEnd + step <= restSize ? patternEnd + step : restSize;
    const std::u16string subject = Units(rest + subjectStart, restSize - subjectStart, wide);

    radar::RegexOptions options{(flags & 1) == 0, (flags & 2) != 0, (flags & 4) != 0};
    radar::regex::SearchLimits limits;
    limits.maxSteps = 2'000'000; // the bound that keeps every input quick
    limits.maxBacktrackStack = 100'000;
    auto engine = radar::RunOwnRegex(pattern, subject, options, {}, limits);
    Check(engine->Pattern() == pattern);
    if (!engine->Ran()) {
        Check(engine->MatchCount() == 0);
        return 0;
    }
    const int count = engine->MatchCount();
    Check(options.global || count <= 1);
    int previousEnd = 0;
    for (int m = 0; m < count; ++m) {
        std::u16string value;
        int first = -1;
        Check(engine->Match(m, value, first));
        Check(first >= previousEnd && first + static_cast<int>(value.size()) <= static_cast<int>(subject.size()));
        Check(subject.compare(static_cast<size_t>(first), value.size(), value) == 0);
        previousEnd = first + static_cast<int>(value.size());
        for (int g = 0; g < engine->GroupCount(m); ++g) {
            std::u16string group;
            int start = -1;
            if (!engine->Group(m, g, group, start)) continue;
            Check(start >= 0 && start + static_cast<int>(group.size()) <= static_cast<int>(subject.size()));
        }
    }
    engine->Replace(subject, u"<$1$&$$>");
    return 0;
}
