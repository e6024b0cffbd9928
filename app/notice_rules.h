#pragma once
// What the main window takes from the author's notice feed and from the counter page: the
// feed's text, the notice and the latest version in it, and the counter labels' texts from the
// counter page's division. Portable; the window code that fetches and shows them is in
// main_window_notice.cpp.
#include <string>
#include <string_view>

namespace radar {

// The counter page shows only this heading while its counters are not ready.
inline constexpr char kDirectoryHeading[] = "目录列表 ";

// The feed's bytes (UTF-8) converted to GB18030 and taken as text (up to a zero byte). Bytes
// that are not valid UTF-8 become '?', one per bad sequence.
std::string FeedText(std::string_view bytes);
std::string NoticeFromFeed(std::string_view feedText);
std::string LatestVersionFromFeed(std::string_view feedText);

// What one reading of the counter page's text does to the two labels and the timer.
struct CounterReading {
    bool read = false;       // the text was not empty: labels set, period 10000 ms
    std::string useLabel;    // for 标签3
    std::string onlineLabel; // for 标签4
};
CounterReading ReadCounters(std::string_view pageText);

inline constexpr unsigned kCounterFirstPeriodMs = 1000;
inline constexpr unsigned kCounterPeriodMs = 10000;
inline constexpr unsigned kCounterSettleMs = 500;

} // namespace radar
