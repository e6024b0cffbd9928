/*
 * Converts a RegexObject's GBK pattern and subject to UTF-16, picks an engine at each Create, and
 * turns the engine's UTF-16 answers back into GBK text and GBK byte offsets. On Windows, unless
 * ForceOwnRegexEngine is set, Create first asks the VBScript adapter for an engine, getting the
 * class object once per object, and falls back to RunOwnRegex when no engine comes back; in other
 * builds it always goes to RunOwnRegex. The converted subject stays in subjectW_ so that later
 * position queries can measure GBK prefixes of it. Every query opens a PatternMatching timing
 * phase and treats an absent engine as having no match.
 */
#include "web/regex_object.h"

#include <atomic>

#include "web/regex_engine.h"
#include "web/regex_own_engine.h"
#include "win/code_page.h"
#include "win/phase_timer.h"

#ifdef _WIN32
#include "web/regex_vbscript_engine.h"
#include "win/com.h"
#endif

namespace radar {

namespace {

// A process-wide switch read by each Create on Windows; because it is atomic, setting it on one
// thread while another thread reads it is no data race.
std::atomic<bool> g_forceOwnEngine{false};

// The byte offset in the GBK subject of UTF-16 unit 'unit': the length of the prefix before it.
int GbkOffset(std::u16string_view subjectW, int unit) {
    // Unit 0 and negative units have an empty prefix. For a subject of one Chinese character
    // followed by "a", unit 1 gives that character's GBK length, 2 bytes.
    if (unit <= 0) return 0;
    return static_cast<int>(Utf16ToGbk(subjectW.substr(0, static_cast<size_t>(unit))).size());
}

// The GBK text of a match or group: ASCII directly (dates, times, codes), the rest converted.
std::string MatchedText(std::u16string_view text) {
    // Any unit at or above 0x80 sends the whole text through conversion; otherwise each unit
    // already is its one-byte GBK value and is narrowed directly.
    for (char16_t unit : text)
        if (unit >= 0x80) return Utf16ToGbk(text);
    return std::string(text.begin(), text.end());
}

// Puts a plain double quote in place of each occurrence of the mark, left to right and without
// overlap; all other text is copied unchanged.
std::u16string ReplaceQuoteMarks(std::u16string_view pattern) {
    // The mark is written as GBK and converted once, on first use, so it can be compared against
    // the UTF-16 pattern.
    static const std::u16string kMark = GbkToUtf16("#引号");
    std::u16string out;
    size_t from = 0;
    // Each search resumes after the previous mark. With no mark the loop body never runs and the
    // whole pattern is appended below.
    for (size_t at = pattern.find(kMark); at != std::u16string_view::npos; at = pattern.find(kMark, from)) {
        out.append(pattern.substr(from, at - from));
        out += u'"';
        from = at + kMark.size();
    }
    out.append(pattern.substr(from));
    return out;
}

} // namespace

void ForceOwnRegexEngine(bool force) {
    g_forceOwnEngine = force;
}

RegexObject::RegexObject() {
    EnsureCom();
}

// Copies the UTF-16 subject and clones the engine but not the COM state or the class object: the
// clone initialises COM for itself, and its first Create gets its own class object.
RegexObject::RegexObject(CloneTag, const RegexObject& from) : subjectW_(from.subjectW_) {
    EnsureCom();
    if (from.engine_) engine_ = from.engine_->Clone();
}

RegexObject::~RegexObject() {
    Release();
}

void RegexObject::EnsureCom() {
#ifdef _WIN32
    if (!com_) com_ = std::make_unique<ComInit>();
#endif
}

void RegexObject::Release() {
    // The COM objects go before COM is un-initialised.
    engine_.reset();
    subjectW_.clear();
#ifdef _WIN32
    regexpClass_.reset();
    // Cleared so that the first Create after COM comes back tries again to get the class object.
    regexpClassTried_ = false;
    com_.reset();
#endif
}

#ifdef _WIN32
// Deleter for regexpClass_: the COM reference is handed back through Release, not deleted.
void RegexObject::ReleaseClass::operator()(IClassFactory* regexpClass) const {
    regexpClass->Release();
}
#endif

RegexObject RegexObject::Clone() const {
    return RegexObject(CloneTag{}, *this);
}

bool RegexObject::Create(std::string_view pattern, std::string_view subject, bool caseSensitive, bool multiline,
                         bool global, bool quote) {
    ScopedPhase phase(TimePhase::PatternMatching);
    engine_.reset();
    EnsureCom();
    std::u16string patternW = GbkToUtf16(pattern);
    if (quote) patternW = ReplaceQuoteMarks(patternW);
    subjectW_ = GbkToUtf16(subject);
    RegexOptions options{!caseSensitive, multiline, global};
#ifdef _WIN32
    if (!g_forceOwnEngine) {
        // The class object is tried once per object until Release; when that attempt fails,
        // regexpClass_ stays empty and its null pointer is what RunVbscriptRegex receives from
        // then on.
        if (!regexpClassTried_) {
            regexpClassTried_ = true;
            regexpClass_.reset(NewVbscriptRegexClass());
        }
        engine_ = RunVbscriptRegex(regexpClass_.get(), patternW, subjectW_, options);
    }
#endif
    // RunOwnRegex always returns an engine, so engine_ is never null after Create, and Ran decides
    // the result.
    if (!engine_) engine_ = RunOwnRegex(patternW, subjectW_, options);
    return engine_->Ran();
}

std::string RegexObject::GetPattern() const {
    ScopedPhase phase(TimePhase::PatternMatching);
    return engine_ ? Utf16ToGbk(engine_->Pattern()) : std::string();
}

std::string RegexObject::Replace(std::string_view replacement) const {
    ScopedPhase phase(TimePhase::PatternMatching);
    if (!engine_ || !engine_->Ran()) return {};
    return Utf16ToGbk(engine_->Replace(subjectW_, GbkToUtf16(replacement)));
}

int RegexObject::MatchCount() const {
    ScopedPhase phase(TimePhase::PatternMatching);
    return engine_ && engine_->Ran() ? engine_->MatchCount() : 0;
}

std::string RegexObject::MatchText(int match, int* position) const {
    ScopedPhase phase(TimePhase::PatternMatching);
    if (position) *position = -1;
    std::u16string value;
    int first = 0;
    // Callers count matches from 1 and the engine from 0. Position is converted to a GBK byte
    // offset only once the match is found, so it stays -1 otherwise.
    if (match < 1 || !engine_ || !engine_->Match(match - 1, value, first)) return {};
    if (position) *position = GbkOffset(subjectW_, first);
    return MatchedText(value);
}

std::string RegexObject::SubMatchText(int match, int group, int* position) const {
    ScopedPhase phase(TimePhase::PatternMatching);
    if (position) *position = -1;
    std::u16string value, whole;
    int first = 0;
    int start = -1;
    // start stays -1 when the engine does not report it; the search below then takes the first
    // occurrence of the group text from the start of its match.
    if (match < 1 || group < 1 || !engine_ || !engine_->Group(match - 1, group - 1, value, start)) return {};
    if (position) {
        if (!engine_->Match(match - 1, whole, first)) return {};
        if (start < 0) {
            size_t found = subjectW_.find(value, static_cast<size_t>(first));
            // When the text does not occur from there, the match's own start is used.
            start = found == std::u16string::npos ? first : static_cast<int>(found);
        }
        *position = GbkOffset(subjectW_, start);
    }
    return MatchedText(value);
}

int RegexObject::SubMatchCount() const {
    ScopedPhase phase(TimePhase::PatternMatching);
    // Asks for the groups of match 0, so the answer depends on the first match existing.
    return engine_ ? engine_->GroupCount(0) : 0;
}

bool RegexObject::RunsOnOwnEngine() const {
    return engine_ && engine_->IsOwn();
}

} // namespace radar
