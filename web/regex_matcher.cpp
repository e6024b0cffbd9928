#include "web/regex_matcher.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace radar::regex {

namespace {

bool IsLineTerminator(char16_t c) {
    return c == u'\n' || c == u'\r';
}
bool IsWordUnit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// What the matchers share: the subject, the program and the tests of one instruction.
class MatchContext {
public:
    MatchContext(const Program& program, std::u16string_view subject, const SearchLimits& limits)
        : p_(program), s_(subject), n_(static_cast<int>(subject.size())), limits_(limits), fold_(FoldTable()) {}

    char16_t Unit(int pos) const {
        const char16_t unit = s_[static_cast<size_t>(pos)];
        return p_.ignoreCase ? fold_[unit] : unit;
    }

    // Whether the consuming instruction takes the unit at 'pos' (which is inside the subject).
    bool Takes(const Inst& inst, int pos) const {
        const char16_t unit = s_[static_cast<size_t>(pos)];
        switch (inst.op) {
        case Op::Char:
            return (p_.ignoreCase ? fold_[unit] : unit) == inst.c;
        case Op::Class:
            return p_.classes[static_cast<size_t>(inst.x)].Contains(p_.ignoreCase ? fold_[unit] : unit);
        case Op::AnyButLf:
            return unit != u'\n';
        default:
            return false;
        }
    }

    // Whether the zero-width assertion holds at 'pos'.
    bool Holds(Op op, int pos) const {
        switch (op) {
        case Op::LineStart:
            return pos == 0 || (p_.multiline && IsLineTerminator(s_[static_cast<size_t>(pos - 1)]));
        case Op::LineEnd:
            return pos == n_ || (p_.multiline && IsLineTerminator(s_[static_cast<size_t>(pos)]));
        case Op::WordEdge:
        case Op::NotWordEdge: {
            const bool before = pos > 0 && IsWordUnit(s_[static_cast<size_t>(pos - 1)]);
            const bool after = pos < n_ && IsWordUnit(s_[static_cast<size_t>(pos)]);
            return (before != after) == (op == Op::WordEdge);
        }
        default:
            return true;
        }
    }

    // The first position from 'pos' where a match can start.
    int NextStart(int pos) const {
        if (!p_.firstUnit) return pos;
        const char16_t first = *p_.firstUnit;
        if (p_.ignoreCase) {
            while (pos < n_ && fold_[s_[static_cast<size_t>(pos)]] != first)
                ++pos;
        } else {
            while (pos < n_ && s_[static_cast<size_t>(pos)] != first)
                ++pos;
        }
        return pos;
    }

    bool CanStartAt(int pos) const { return !p_.firstUnit || (pos < n_ && Unit(pos) == *p_.firstUnit); }

    // Counts steps; false once the budget is spent.
    bool Step(uint64_t count = 1) {
        steps_ += count;
        return steps_ <= limits_.maxSteps;
    }

    const Program& p_;
    std::u16string_view s_;
    int n_;
    const SearchLimits& limits_;
    const char16_t* fold_;
    uint64_t steps_ = 0;
};

// ---- the Pike-style virtual machine -------------------------------------------------------

class PikeVm {
public:
    explicit PikeVm(MatchContext& context)
        : c_(context), size_(context.p_.code.size()),
          slots_(2 * static_cast<size_t>(context.p_.groupCount + 1)) { // loop registers are not needed here
        for (ThreadList* list : {&a_, &b_}) {
            list->pcs.resize(size_);
            list->caps.resize(size_ * slots_);
        }
        marks_.assign(size_, 0);
        work_.resize(slots_);
        // Each instruction is entered once per Add and pushes at most one job.
        stack_.resize(size_ + 1);
        firstReach_.assign(size_, kNotWorkedOut);
    }

    // The preferred match starting at or after 'from'; false when there is none (or the
    // budget ran out: see Exhausted).
    bool Search(int from, std::vector<int>& found) {
        ThreadList* current = &a_;
        ThreadList* next = &b_;
        NewList(*current);
        bool matched = false;
        for (int pos = from;; ++pos) {
            if (!matched) {
                if (current->count == 0) {
                    pos = c_.NextStart(pos);
                    if (pos >= c_.n_ && c_.p_.firstUnit) return false;
                }
                // The least preferred thread: a match that starts here, where one can.
                if (c_.CanStartAt(pos)) {
                    std::fill(work_.begin(), work_.end(), -1);
                    if (!Add(*current, 0, pos)) return false;
                }
            }
            // Nothing left to prefer over the match found; without one, the next position.
            if (current->count == 0 && matched) break;
            NewList(*next);
            if (!c_.Step(current->count)) {
                exhausted_ = true;
                return false;
            }
            for (size_t t = 0; t < current->count; ++t) {
                const int pc = current->pcs[t];
                const Inst& inst = c_.p_.code[static_cast<size_t>(pc)];
                const int* caps = &current->caps[t * slots_];
                if (inst.op == Op::Match) {
                    found.assign(caps, caps + slots_);
                    matched = true;
                    break; // the threads after this one are less preferred
                }
                if (pos < c_.n_ && c_.Takes(inst, pos)) {
                    const Op following = c_.p_.code[static_cast<size_t>(pc) + 1].op;
                    if (following == Op::Char || following == Op::Class || following == Op::AnyButLf) {
                        // Straight on to another unit, the common case: no paths to follow.
                        uint32_t& mark = marks_[static_cast<size_t>(pc) + 1];
                        if (mark != next->stamp) {
                            mark = next->stamp;
                            Keep(*next, pc + 1, caps);
                        }
                        continue;
                    }
                    for (size_t k = 0; k < slots_; ++k)
                        work_[k] = caps[k];
                    if (!Add(*next, pc + 1, pos + 1)) return false;
                }
            }
            std::swap(current, next);
            if (pos >= c_.n_) break;
        }
        return matched;
    }

    bool Exhausted() const { return exhausted_; }

private:
    // The threads waiting for the next unit (consuming instructions and matches), in order of
    // preference, each with its captures.
    struct ThreadList {
        std::vector<int> pcs;
        std::vector<int> caps;
        size_t count = 0;
        uint32_t stamp = 0; // marks_[pc] == stamp: pc was reached while building this list
    };

    void NewList(ThreadList& list) {
        list.count = 0;
        if (++stamp_ == 0) { // wrapped: no mark may look current
            std::fill(marks_.begin(), marks_.end(), 0);
            stamp_ = 1;
        }
        list.stamp = stamp_;
    }

    void Keep(ThreadList& list, int pc, const int* caps) {
        const size_t at = list.count++;
        list.pcs[at] = pc;
        int* to = &list.caps[at * slots_];
        for (size_t k = 0; k < slots_; ++k)
            to[k] = caps[k];
    }

    struct Job {
        int pc;
        int slot; // >= 0: put 'value' back into work_[slot]
        int value;
    };

    // Adds the thread at 'pc' with the captures in work_ and everything it reaches without
    // taking a unit, in order of preference. An instruction reached before while building the
    // list is not followed again: a later path there is less preferred.
    bool Add(ThreadList& list, int start, int pos) {
        if (firstReach_[static_cast<size_t>(start)] == kNotWorkedOut) WorkOutReach(start);
        const int first = firstReach_[static_cast<size_t>(start)];
        if (first >= 0) return AddReached(list, first, pos);
        return AddByPaths(list, start, pos);
    }

    // What an Add from a pc keeps, worked out once: the waiting instructions in order of
    // preference, each with the capture slots its path sets. Only where no assertion is on
    // the way, as an assertion's outcome depends on the position; and within a budget of
    // instructions visited for all pcs together, so that a large program whose loops reach
    // much of it does not cost its size squared (past it, Adds follow the paths).
    struct Reached {
        int pc;
        uint64_t saves; // bit k: slot k takes the position
    };
    static constexpr int kNotWorkedOut = -2, kByPaths = -1;
    static constexpr size_t kReachBudget = 1 << 22;

    void WorkOutReach(int start) {
        firstReach_[static_cast<size_t>(start)] = kByPaths;
        if (slots_ > 64 || reachWork_ > kReachBudget) return;
        if (seen_.empty()) seen_.assign(size_, 0);
        if (++seenRound_ == 0) { // wrapped: no mark may look current
            std::fill(seen_.begin(), seen_.end(), 0);
            seenRound_ = 1;
        }
        const size_t first = reached_.size();
        // Depth first in the order Add takes: each job a pc and the saves on its path.
        std::vector<std::pair<int, uint64_t>> jobs = {{start, 0}};
        while (!jobs.empty()) {
            auto [pc, saves] = jobs.back();
            jobs.pop_back();
            while (seen_[static_cast<size_t>(pc)] != seenRound_) {
                seen_[static_cast<size_t>(pc)] = seenRound_;
                if (++reachWork_ > kReachBudget) {
                    reached_.resize(first);
                    return;
                }
                const Inst& inst = c_.p_.code[static_cast<size_t>(pc)];
                if (inst.op == Op::Jmp) {
                    pc = inst.x;
                } else if (inst.op == Op::Split) {
                    jobs.push_back({inst.y, saves});
                    pc = inst.x;
                } else if (inst.op == Op::Save) {
                    saves |= uint64_t{1} << inst.x;
                    ++pc;
                } else if (inst.op == Op::Mark || inst.op == Op::Progress) {
                    ++pc;
                } else if (inst.op == Op::Char || inst.op == Op::Class || inst.op == Op::AnyButLf ||
                           inst.op == Op::Match) {
                    reached_.push_back({pc, saves});
                    break;
                } else { // an assertion
                    reached_.resize(first);
                    return;
                }
            }
        }
        reached_.push_back({-1, 0}); // the end of this pc's list
        firstReach_[static_cast<size_t>(start)] = static_cast<int>(first);
    }

    // Add by the list worked out before. Skipping an instruction already in the list is what
    // following the paths would do: whatever the paths in between reach was added with it.
    bool AddReached(ThreadList& list, int first, int pos) {
        uint64_t visited = 0;
        for (const Reached* r = &reached_[static_cast<size_t>(first)]; r->pc >= 0; ++r) {
            ++visited;
            uint32_t& mark = marks_[static_cast<size_t>(r->pc)];
            if (mark == list.stamp) continue;
            mark = list.stamp;
            Keep(list, r->pc, work_.data());
            if (r->saves == 0) continue;
            int* caps = &list.caps[(list.count - 1) * slots_];
            for (uint64_t saves = r->saves; saves != 0; saves &= saves - 1)
                caps[std::countr_zero(saves)] = pos;
        }
        if (!c_.Step(visited)) {
            exhausted_ = true;
            return false;
        }
        return true;
    }

    // Add by following the paths from 'start' at this position.
    bool AddByPaths(ThreadList& list, int start, int pos) {
        // Counted once at the end: one Add visits each instruction at most once.
        uint64_t visited = 0;
        size_t top = 0;
        stack_[top++] = {start, -1, 0};
        while (top > 0) {
            const Job job = stack_[--top];
            if (job.slot >= 0) {
                work_[static_cast<size_t>(job.slot)] = job.value;
                continue;
            }
            int pc = job.pc;
            for (;;) {
                uint32_t& mark = marks_[static_cast<size_t>(pc)];
                if (mark == list.stamp) break;
                mark = list.stamp;
                ++visited;
                const Inst& inst = c_.p_.code[static_cast<size_t>(pc)];
                bool stop = false;
                switch (inst.op) {
                case Op::Jmp:
                    pc = inst.x;
                    break;
                case Op::Split:
                    stack_[top++] = {inst.y, -1, 0};
                    pc = inst.x;
                    break;
                case Op::Save:
                    stack_[top++] = {0, inst.x, work_[static_cast<size_t>(inst.x)]};
                    work_[static_cast<size_t>(inst.x)] = pos;
                    ++pc;
                    break;
                case Op::Mark:
                case Op::Progress:
                    ++pc;
                    break; // empty passes end here by the list's own rule
                case Op::LineStart:
                case Op::LineEnd:
                case Op::WordEdge:
                case Op::NotWordEdge:
                    if (c_.Holds(inst.op, pos))
                        ++pc;
                    else
                        stop = true;
                    break;
                default:
                    // Consuming, or the match: the thread waits with its captures.
                    Keep(list, pc, work_.data());
                    stop = true;
                    break;
                }
                if (stop) break;
            }
        }
        if (!c_.Step(visited)) {
            exhausted_ = true;
            return false;
        }
        return true;
    }

    MatchContext& c_;
    size_t size_;
    size_t slots_;
    ThreadList a_, b_;
    std::vector<uint32_t> marks_;
    uint32_t stamp_ = 0;
    std::vector<int> work_;
    std::vector<Job> stack_;
    std::vector<int> firstReach_; // per pc: its first entry in reached_, or kNotWorkedOut, kByPaths
    std::vector<Reached> reached_;
    std::vector<uint32_t> seen_; // seen_[pc] == seenRound_: visited while working out one pc
    uint32_t seenRound_ = 0;
    size_t reachWork_ = 0; // instructions visited working out reaches, for the budget
    bool exhausted_ = false;
};

// ---- the backtracking matcher -------------------------------------------------------------

class Backtracker {
public:
    explicit Backtracker(MatchContext& context)
        : c_(context), slots_(static_cast<size_t>(context.p_.SlotCount())),
          captureSlots_(2 * static_cast<size_t>(context.p_.groupCount + 1)) {}

    bool Search(int from, std::vector<int>& found) {
        for (int pos = c_.NextStart(from); pos <= c_.n_; pos = c_.NextStart(pos + 1)) {
            std::vector<int> caps(slots_, -1);
            int end = 0;
            if (Run(0, pos, caps, end)) {
                found = std::move(caps);
                return true;
            }
            if (exhausted_) return false;
            if (c_.p_.firstUnit && pos >= c_.n_) break;
        }
        return false;
    }

    bool Exhausted() const { return exhausted_; }

private:
    struct Frame {
        int pc; // >= 0: try here at pos; -1: put 'value' back into caps[slot]
        int pos;
        int slot;
        int value;
    };

    // Runs from pc at pos until Match or LookEnd; true with the captures set when it got there.
    bool Run(int pc, int pos, std::vector<int>& caps, int& end) {
        const size_t base = stack_.size();
        auto fail = [&]() -> bool {
            while (stack_.size() > base) {
                const Frame f = stack_.back();
                stack_.pop_back();
                if (f.pc < 0) {
                    caps[static_cast<size_t>(f.slot)] = f.value;
                } else {
                    pc = f.pc;
                    pos = f.pos;
                    return true;
                }
            }
            return false;
        };
        auto push = [&](Frame f) {
            if (stack_.size() >= c_.limits_.maxBacktrackStack) {
                exhausted_ = true;
                return false;
            }
            stack_.push_back(f);
            return true;
        };
        for (;;) {
            if (!c_.Step()) {
                exhausted_ = true;
                stack_.resize(base);
                return false;
            }
            const Inst& inst = c_.p_.code[static_cast<size_t>(pc)];
            bool ok = true;
            switch (inst.op) {
            case Op::Char:
            case Op::Class:
            case Op::AnyButLf:
                ok = pos < c_.n_ && c_.Takes(inst, pos);
                if (ok) ++pos, ++pc;
                break;
            case Op::Jmp:
                pc = inst.x;
                break;
            case Op::Split:
                ok = push({inst.y, pos, 0, 0});
                pc = inst.x;
                break;
            case Op::Save:
            case Op::Mark: {
                const size_t slot = static_cast<size_t>(inst.x) + (inst.op == Op::Mark ? captureSlots_ : 0);
                ok = push({-1, 0, static_cast<int>(slot), caps[slot]});
                caps[slot] = pos;
                ++pc;
                break;
            }
            case Op::Progress:
                ok = caps[static_cast<size_t>(inst.x) + captureSlots_] != pos;
                ++pc;
                break;
            case Op::LineStart:
            case Op::LineEnd:
            case Op::WordEdge:
            case Op::NotWordEdge:
                ok = c_.Holds(inst.op, pos);
                ++pc;
                break;
            case Op::BackRef: {
                const int start = caps[static_cast<size_t>(2 * inst.x)];
                const int stop = caps[static_cast<size_t>(2 * inst.x + 1)];
                if (start >= 0 && stop >= start) {
                    const int length = stop - start;
                    ok = pos + length <= c_.n_ && c_.Step(static_cast<uint64_t>(length));
                    for (int k = 0; ok && k < length; ++k) {
                        char16_t a = c_.s_[static_cast<size_t>(start + k)];
                        char16_t b = c_.s_[static_cast<size_t>(pos + k)];
                        ok = c_.p_.ignoreCase ? FoldCase(a) == FoldCase(b) : a == b;
                    }
                    if (ok) pos += length;
                }
                ++pc;
                break;
            }
            case Op::Look: {
                std::vector<int> inner = caps;
                int innerEnd = 0;
                const bool found = Run(pc + 1, pos, inner, innerEnd);
                if (exhausted_) {
                    stack_.resize(base);
                    return false;
                }
                ok = found != inst.negate;
                if (ok && found) {
                    // The lookahead's captures stay; backtracking past it puts the old ones back.
                    for (size_t k = 0; ok && k < slots_; ++k) {
                        if (inner[k] != caps[k]) {
                            ok = push({-1, 0, static_cast<int>(k), caps[k]});
                            caps[k] = inner[k];
                        }
                    }
                }
                pc = inst.x;
                break;
            }
            case Op::LookEnd:
            case Op::Match:
                end = pos;
                stack_.resize(base);
                return true;
            }
            if (exhausted_) {
                stack_.resize(base);
                return false;
            }
            if (!ok && !fail()) return false;
        }
    }

    MatchContext& c_;
    size_t slots_;
    size_t captureSlots_; // the loop registers come after the captures
    std::vector<Frame> stack_;
    bool exhausted_ = false;
};

} // namespace

SearchResult SearchAll(const Program& program, std::u16string_view subject, bool global, const SearchLimits& limits) {
    SearchResult result;
    MatchContext context(program, subject, limits);
    std::optional<PikeVm> pike;
    std::optional<Backtracker> backtracker;
    if (program.needsBacktracking)
        backtracker.emplace(context);
    else
        pike.emplace(context);
    const int n = static_cast<int>(subject.size());
    std::vector<int> found;
    for (int pos = 0; pos <= n;) {
        const bool matched = pike ? pike->Search(pos, found) : backtracker->Search(pos, found);
        if (!matched) break;
        for (int g = 0; g <= program.groupCount; ++g) {
            const int start = found[static_cast<size_t>(2 * g)];
            const int end = found[static_cast<size_t>(2 * g + 1)];
            result.spans.push_back(start >= 0 && end >= start ? Span{start, end - start} : Span{});
        }
        if (!global) break;
        // After an empty match the next search starts one unit further.
        pos = found[1] == found[0] ? found[1] + 1 : found[1];
    }
    if (pike ? pike->Exhausted() : backtracker->Exhausted()) {
        result.withinLimits = false;
        result.spans.clear();
    }
    return result;
}

} // namespace radar::regex
