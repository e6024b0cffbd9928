/*
 * Adapts the compiled-program matcher to the RegexEngine interface. RunOwnRegex compiles the
 * pattern, runs SearchAll once, and stores every match in one flat vector of groupCount + 1 spans
 * per match, inside an OwnRegexEngine. That engine answers all later queries from the vector and
 * its own copy of the subject. A pattern that does not compile still yields an engine, with Ran
 * false, no groups and no spans. Replace rebuilds text from the subject it is given: it copies the
 * stretches between matches and expands the replacement template for each match through
 * AppendReplacement.
 */
#include "web/regex_own_engine.h"

#include <optional>
#include <string>
#include <vector>

namespace radar {

namespace {

using regex::Span;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The replacement text for one match, with "$$", "$&", "$`", "$'", "$n" and "$nn".
void AppendReplacement(std::u16string& out, std::u16string_view replacement, std::u16string_view subject,
                       const Span* spans, int groupCount) {
    // spans[0] is the whole match and spans[g] is group g; a group that took no part adds nothing.
    auto group = [&](int g) {
        const Span& s = spans[g];
        if (s.start >= 0) out.append(subject.substr(static_cast<size_t>(s.start), static_cast<size_t>(s.length)));
    };
    for (size_t i = 0; i < replacement.size();) {
        char16_t c = replacement[i];
        // A '$' as the last unit has nothing after it and is copied as itself.
        if (c != u'$' || i + 1 == replacement.size()) {
            out += c;
            ++i;
            continue;
        }
        char16_t n = replacement[i + 1];
        if (n == u'$') {
            out += u'$';
            i += 2;
        } else if (n == u'&') {
            group(0);
            i += 2;
        } else if (n == u'`') {
            // "$`" is the subject before the match and "$'" the subject after it.
            out.append(subject.substr(0, static_cast<size_t>(spans[0].start)));
            i += 2;
        } else if (n == u'\'') {
            out.append(subject.substr(static_cast<size_t>(spans[0].start + spans[0].length)));
            i += 2;
        } else if (IsDigit(n)) {
            int first = n - u'0';
            // Two digits win only when they name an existing group. With 3 groups, "$12" is group
            // 1 followed by a literal '2'. "$0" is copied as text, because only groups 1 to
            // groupCount count.
            if (i + 2 < replacement.size() && IsDigit(replacement[i + 2])) {
                int two = first * 10 + (replacement[i + 2] - u'0');
                if (two >= 1 && two <= groupCount) {
                    group(two);
                    i += 3;
                    continue;
                }
            }
            if (first >= 1 && first <= groupCount) {
                group(first);
                i += 2;
                continue;
            }
            // No such group: only the '$' is emitted here, and the digits are copied as ordinary
            // units on the next passes.
            out += u'$';
            ++i;
        } else {
            out += u'$';
            ++i;
        }
    }
}

class OwnRegexEngine final : public RegexEngine {
public:
    OwnRegexEngine(std::u16string pattern, std::u16string subject, bool ran, int groupCount, std::vector<Span> spans)
        : pattern_(std::move(pattern)), subject_(std::move(subject)), ran_(ran), groupCount_(groupCount),
          spans_(std::move(spans)) {}

    std::unique_ptr<RegexEngine> Clone() const override { return std::make_unique<OwnRegexEngine>(*this); }
    bool IsOwn() const override { return true; }
    bool Ran() const override { return ran_; }
    std::u16string Pattern() const override { return pattern_; }
    // spans_ holds groupCount_ + 1 spans per match, so the division gives the number of matches;
    // with no spans, as after a failed compile, it is 0.
    int MatchCount() const override { return static_cast<int>(spans_.size()) / (groupCount_ + 1); }

    bool Match(int match, std::u16string& value, int& firstIndex) const override {
        if (match < 0 || match >= MatchCount()) return false;
        const Span& s = At(match, 0);
        value = subject_.substr(static_cast<size_t>(s.start), static_cast<size_t>(s.length));
        firstIndex = s.start;
        return true;
    }

    int GroupCount(int match) const override { return match >= 0 && match < MatchCount() ? groupCount_ : 0; }

    bool Group(int match, int group, std::u16string& value, int& start) const override {
        // group is 0-based here and sits at index group + 1 of its match's row. A group that took
        // no part fails the same way as a group that does not exist.
        if (match < 0 || match >= MatchCount() || group < 0 || group >= groupCount_) return false;
        const Span& s = At(match, group + 1);
        if (s.start < 0) return false;
        value = subject_.substr(static_cast<size_t>(s.start), static_cast<size_t>(s.length));
        start = s.start;
        return true;
    }

    // Relies on the matches coming in subject order without overlap, since copied only moves
    // forward.
    std::u16string Replace(std::u16string_view subject, std::u16string_view replacement) const override {
        if (!ran_) return {};
        std::u16string out;
        size_t copied = 0;
        for (int m = 0; m < MatchCount(); ++m) {
            const Span& whole = At(m, 0);
            out.append(subject.substr(copied, static_cast<size_t>(whole.start) - copied));
            AppendReplacement(out, replacement, subject, &whole, groupCount_);
            // An empty match leaves copied at its own start, so the units after it are copied with
            // the next gap.
            copied = static_cast<size_t>(whole.start + whole.length);
        }
        out.append(subject.substr(copied));
        return out;
    }

private:
    // Row-major layout. With 2 groups each row holds 3 spans, so At(1, 2), group 2 of the second
    // match, is spans_[1*3 + 2] = spans_[5].
    const Span& At(int match, int index) const {
        return spans_[static_cast<size_t>(match) * static_cast<size_t>(groupCount_ + 1) + static_cast<size_t>(index)];
    }

    std::u16string pattern_;
    std::u16string subject_;
    bool ran_;
    int groupCount_;
    std::vector<Span> spans_;
};

} // namespace

std::unique_ptr<RegexEngine> RunOwnRegex(std::u16string_view pattern, std::u16string_view subject,
                                         const RegexOptions& options, const regex::CompileLimits& compileLimits,
                                         const regex::SearchLimits& searchLimits) {
    // ignoreCase and multiline shape the compiled program; global matters only for the search.
    std::optional<regex::Program> program =
        regex::Compile(pattern, options.ignoreCase, options.multiline, compileLimits);
    if (!program)
        return std::make_unique<OwnRegexEngine>(std::u16string(pattern), std::u16string(subject), false, 0,
                                                std::vector<Span>{});
    regex::SearchResult result = regex::SearchAll(*program, subject, options.global, searchLimits);
    // result.withinLimits is not kept: a search that ran over budget reaches the caller only as a
    // run with no matches.
    return std::make_unique<OwnRegexEngine>(std::u16string(pattern), std::u16string(subject), true, program->groupCount,
                                            std::move(result.spans));
}

} // namespace radar
