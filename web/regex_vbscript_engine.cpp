#include "web/regex_vbscript_engine.h"

#include <optional>
#include <vector>

#include "win/com.h"

namespace radar {

namespace {

// What the match collection says, read once right after Execute: every later question is
// answered from here. Each property read is a name look-up and a late-bound call, and asking
// the collection again for every group made reading a page's matches cost more than running
// the pattern.
struct MatchRecord {
    bool read = false; // Value and FirstIndex were read
    std::u16string value;
    int firstIndex = 0;
    // One entry per group; empty when the group took no part (Empty or Null) or was unreadable.
    std::vector<std::optional<std::u16string>> groups;
};

std::vector<MatchRecord> ReadMatches(IDispatch* collection) {
    std::vector<MatchRecord> records;
    Variant count;
    if (!collection || FAILED(DispatchGet(collection, L"Count", count))) return records;
    const long matches = count.ToInt();
    records.resize(matches > 0 ? static_cast<size_t>(matches) : 0);
    for (size_t i = 0; i < records.size(); ++i) {
        MatchRecord& record = records[i];
        Variant itemValue;
        if (FAILED(DispatchGet(collection, L"Item", itemValue, {Variant::Int(static_cast<int>(i)).Ref()}))) continue;
        ComPtr<IDispatch> item = itemValue.ToDispatch();
        if (!item) continue;
        Variant text, first;
        if (SUCCEEDED(DispatchGet(item.Get(), L"Value", text)) &&
            SUCCEEDED(DispatchGet(item.Get(), L"FirstIndex", first))) {
            record.read = true;
            record.value = text.ToText();
            record.firstIndex = static_cast<int>(first.ToInt());
        }
        Variant groupsValue, groupCount;
        if (FAILED(DispatchGet(item.Get(), L"SubMatches", groupsValue))) continue;
        ComPtr<IDispatch> groups = groupsValue.ToDispatch();
        if (!groups || FAILED(DispatchGet(groups.Get(), L"Count", groupCount))) continue;
        const long n = groupCount.ToInt();
        record.groups.resize(n > 0 ? static_cast<size_t>(n) : 0);
        for (size_t g = 0; g < record.groups.size(); ++g) {
            Variant groupText;
            if (FAILED(DispatchGet(groups.Get(), L"Item", groupText, {Variant::Int(static_cast<int>(g)).Ref()})))
                continue;
            if (groupText.Type() == VT_EMPTY || groupText.Type() == VT_NULL) continue;
            record.groups[g] = groupText.ToText();
        }
    }
    return records;
}

class VbscriptRegexEngine final : public RegexEngine {
public:
    // 'matches' is null when Execute failed (the pattern was rejected).
    VbscriptRegexEngine(ComPtr<IDispatch> regexp, std::shared_ptr<const std::vector<MatchRecord>> matches)
        : regexp_(std::move(regexp)), matches_(std::move(matches)) {}

    // The copy shares the object and the records: neither changes after Execute.
    std::unique_ptr<RegexEngine> Clone() const override {
        return std::make_unique<VbscriptRegexEngine>(regexp_, matches_);
    }
    bool IsOwn() const override { return false; }
    bool Ran() const override { return matches_ != nullptr; }

    std::u16string Pattern() const override {
        Variant pattern;
        if (FAILED(DispatchGet(regexp_.Get(), L"Pattern", pattern))) return {};
        return pattern.ToText();
    }

    int MatchCount() const override { return matches_ ? static_cast<int>(matches_->size()) : 0; }

    bool Match(int match, std::u16string& value, int& firstIndex) const override {
        const MatchRecord* record = Record(match);
        if (!record || !record->read) return false;
        value = record->value;
        firstIndex = record->firstIndex;
        return true;
    }

    int GroupCount(int match) const override {
        const MatchRecord* record = Record(match);
        return record ? static_cast<int>(record->groups.size()) : 0;
    }

    bool Group(int match, int group, std::u16string& value, int& start) const override {
        const MatchRecord* record = Record(match);
        if (!record || group < 0 || static_cast<size_t>(group) >= record->groups.size()) return false;
        const std::optional<std::u16string>& text = record->groups[static_cast<size_t>(group)];
        if (!text) return false;
        value = *text;
        start = -1; // the object does not say where a group lies
        return true;
    }

    std::u16string Replace(std::u16string_view subject, std::u16string_view replacement) const override {
        if (!matches_) return {};
        Variant source = Variant::Text(subject);
        Variant with = Variant::Text(replacement);
        Variant result;
        if (FAILED(DispatchCall(regexp_.Get(), L"Replace", {source.Ref(), with.Ref()}, &result))) return {};
        return result.ToText();
    }

private:
    const MatchRecord* Record(int match) const {
        if (!matches_ || match < 0 || static_cast<size_t>(match) >= matches_->size()) return nullptr;
        return &(*matches_)[static_cast<size_t>(match)];
    }

    ComPtr<IDispatch> regexp_;
    std::shared_ptr<const std::vector<MatchRecord>> matches_;
};

// The class of "VBScript.RegExp", looked up in the registry once.
const CLSID* RegExpClass() {
    static const std::optional<CLSID> clsid = []() -> std::optional<CLSID> {
        CLSID found;
        if (FAILED(CLSIDFromProgID(L"VBScript.RegExp", &found))) return std::nullopt;
        return found;
    }();
    return clsid ? &*clsid : nullptr;
}

} // namespace

IClassFactory* NewVbscriptRegexClass() {
    const CLSID* clsid = RegExpClass();
    if (!clsid) return nullptr;
    IClassFactory* factory = nullptr;
    if (FAILED(CoGetClassObject(*clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory))))
        return nullptr;
    return factory;
}

std::unique_ptr<RegexEngine> RunVbscriptRegex(IClassFactory* regexpClass, std::u16string_view pattern,
                                              std::u16string_view subject, const RegexOptions& options) {
    if (!regexpClass) return nullptr;
    ComPtr<IDispatch> regexp;
    if (FAILED(regexpClass->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(regexp.GetAddressOf()))))
        return nullptr;
    // The object has no option that lets the dot match a line feed, which is what we want.
    DispatchPut(regexp.Get(), L"IgnoreCase", Variant::Bool(options.ignoreCase));
    DispatchPut(regexp.Get(), L"Multiline", Variant::Bool(options.multiline));
    DispatchPut(regexp.Get(), L"Global", Variant::Bool(options.global));
    DispatchPut(regexp.Get(), L"Pattern", Variant::Text(pattern));

    // A rejected pattern fails here, with the object's error "syntax error in regular expression".
    Variant source = Variant::Text(subject);
    Variant matches;
    std::shared_ptr<const std::vector<MatchRecord>> records;
    if (SUCCEEDED(DispatchCall(regexp.Get(), L"Execute", {source.Ref()}, &matches))) {
        ComPtr<IDispatch> collection = matches.ToDispatch();
        if (collection) records = std::make_shared<const std::vector<MatchRecord>>(ReadMatches(collection.Get()));
    }
    return std::make_unique<VbscriptRegexEngine>(std::move(regexp), std::move(records));
}

} // namespace radar
