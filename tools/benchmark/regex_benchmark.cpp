// The program's three patterns over pages the service could send, well-formed and malformed,
// through RegexObject on our own engine (GBK in, as the run uses it). Built natively with -O2
// by tools/benchmark.sh --regex. Prints each page's time and whether it meets its bound: a
// well-formed page of 1 MiB in under 100 ms, any page of 256 KiB in under one second. The
// bounds are checked against the processor time the matching took, which a busy machine does
// not inflate; the wall time is shown beside it.
//   regex_benchmark [--repeat N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tracking/service_pages.h"
#include "web/regex_object.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuMs() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Repeats 'piece' up to 'bytes' (whole pieces only).
std::string Repeat(const std::string& piece, size_t bytes) {
    std::string out;
    out.reserve(bytes);
    while (out.size() + piece.size() <= bytes)
        out += piece;
    return out;
}

std::string HistoryEntry(int i) {
    return "<dl class=\"col1\"><dt>2026-12-" + std::to_string(10 + i % 20) + "</dt><dd>1" + std::to_string(i % 10) +
           ":30:00</dd></dl><span class=\"col2\"><span class=\"step\"></span><span class=\"line1\"></span>"
           "<span class=\"line2\"></span></span><span class=\"col3\">【上海市】 快件已到达【上海浦东营业部】" +
           std::to_string(i) + "</span>\r\n";
}

std::string Fill(const std::function<std::string(int)>& piece, size_t bytes) {
    std::string out;
    for (int i = 0; out.size() < bytes; ++i)
        out += piece(i);
    out.resize(bytes);
    return out;
}

struct Case {
    const char* name;
    std::string_view pattern;
    std::string page;
    double boundMs;
    int expectedMatches; // -1: not checked
};

std::vector<Case> Cases() {
    const size_t kMiB = 1 << 20, k256 = 256 << 10;
    using radar::kCourierListPattern, radar::kDetectionPattern, radar::kHistoryPattern;
    auto courier = [](int i) {
        return "<a href=\"/all/c" + std::to_string(i) + ".shtml\" data-code=\"c" + std::to_string(i) + "\">快递" +
               std::to_string(i) + "</a>\r\n";
    };
    auto detection = [](int i) {
        return "{\"comCode\":\"c" + std::to_string(i) + "\",\"id\":\"\",\"noCount\":" + std::to_string(i) +
               ",\"noPre\":\"7312\",\"startTime\":\"\"},";
    };
    std::vector<Case> cases = {
        {"history, well-formed, 1 MiB", kHistoryPattern, Fill(HistoryEntry, kMiB), 100, -1},
        {"courier list, well-formed, 1 MiB", kCourierListPattern, Fill(courier, kMiB), 100, -1},
        {"detection, well-formed, 1 MiB", kDetectionPattern, "[" + Fill(detection, kMiB - 1), 100, 1},
        {"detection over 26 KB of [{\"comCode\":\"", kDetectionPattern, Repeat("[{\"comCode\":\"", 26000), 1000, 0},
        {"history over 210 KB of <dl class=\"col1\"><dt>", kHistoryPattern, Repeat("<dl class=\"col1\"><dt>", 210000),
         1000, 0},
    };
    // Every pattern over every malformed page of 256 KiB.
    const std::vector<std::pair<const char*, std::string>> malformed = {
        {"[{\"comCode\":\"", Repeat("[{\"comCode\":\"", k256)},
        {"<dl class=\"col1\"><dt>", Repeat("<dl class=\"col1\"><dt>", k256)},
        {"<a href=\"x\" data-code=\"", Repeat("<a href=\"x\" data-code=\"", k256)},
        {"<a href=\"", Repeat("<a href=\"", k256)},
        {"entries without their last span", Repeat("<dl class=\"col1\"><dt>a</dt><dd>b</dd></dl><span class=\"c\">"
                                                   "<span class=\"s\"></span><span class=\"l\"></span><span "
                                                   "class=\"m\"></span></span><span class=\"x\">t",
                                                   k256)},
        {"one line of non-space", std::string(k256, 'x')},
        {"one line of <", std::string(k256, '<')},
        {"Chinese text without markup", Repeat("快递单号查询", k256)},
        {"random bytes", Fill([](int i) { return std::string(1, static_cast<char>((i * 2654435761u) >> 24)); }, k256)},
    };
    for (const auto& [name, page] : malformed) {
        for (std::string_view pattern : {kCourierListPattern, kDetectionPattern, kHistoryPattern}) {
            static std::vector<std::string> names;
            names.push_back(std::string(pattern == kCourierListPattern ? "courier list"
                                        : pattern == kDetectionPattern ? "detection"
                                                                       : "history") +
                            " over 256 KiB: " + name);
            cases.push_back({names.back().c_str(), pattern, page, 1000, -1});
        }
    }
    return cases;
}

} // namespace

int main(int argc, char** argv) {
    int repeat = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
    radar::ForceOwnRegexEngine(true);
    bool allWithin = true;
    std::printf("%-66s %9s %9s %9s %8s\n", "page and pattern", "cpu ms", "wall ms", "bound ms", "matches");
    for (const Case& c : Cases()) {
        double best = 1e30, bestWall = 1e30;
        int matches = 0;
        for (int r = 0; r < repeat; ++r) {
            radar::RegexObject regex;
            const auto start = Clock::now();
            const double cpuStart = CpuMs();
            regex.Create(c.pattern, c.page);
            matches = regex.MatchCount();
            // Reading every group, as the run does.
            for (int m = 1; m <= matches; ++m)
                for (int g = 1; g <= regex.SubMatchCount(); ++g)
                    regex.SubMatchText(m, g);
            best = std::min(best, CpuMs() - cpuStart);
            bestWall = std::min(bestWall, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        const bool within = best < c.boundMs && (c.expectedMatches < 0 || matches == c.expectedMatches);
        allWithin = allWithin && within;
        std::printf("%-66s %9.1f %9.1f %9.0f %8d%s\n", c.name, best, bestWall, c.boundMs, matches,
                    within ? "" : "  <-- OVER");
    }
    std::printf("%s\n", allWithin ? "every page within its bound" : "some page over its bound");
    return allWithin ? 0 : 1;
}
