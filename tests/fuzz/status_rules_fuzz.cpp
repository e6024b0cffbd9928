// The status rules and the row and reminder texts over any status, courier name and number.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tracking/status_rules.h"

using namespace radar;
using radar::fuzz::Check;
using radar::fuzz::FuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int position = static_cast<int>(input.Byte() | input.Byte() << 8);
    const std::string_view courierName = input.Text();
    const std::string_view number = input.Text();
    const std::string_view date = input.Text();
    const std::string_view time = input.Text();
    const std::string_view status = input.Rest();

    const StatusClass status5 = ClassifyStatus(status);
    Check(!status5.lastStatus.empty());
    const HistoryRowOutcome outcome = HistoryRow(position, number, date, time, status, courierName);
    Check(outcome.classifiedStatus == status5.lastStatus && outcome.effect == status5.effect);
    Check(outcome.secondAlert == IsOutForDelivery(status));
    Check(outcome.row[5] == (outcome.secondAlert ? std::string(kOutForDeliveryStatus) : status5.lastStatus));
    Check(outcome.row[0] == std::to_string(position) && outcome.row[1] == number && outcome.row[4] == status);
    const int alerts = AlertCount(outcome);
    Check(alerts >= 0 && alerts <= 2);
    const auto colours = FinalRowColours(outcome);
    Check((alerts > 0) == (colours && colours->text == kOutForDeliveryColours.text));
    Check(FailureRow(position, number)[5] == kFailureStatus);

    // The courier's name stays on the entry's first line: the entry has the line feeds of its
    // other parts and its own two, none from the name.
    const std::string entry = ReminderEntryText(courierName, number, date, time, status);
    auto feeds = [](std::string_view s) { return std::count(s.begin(), s.end(), '\n'); };
    Check(feeds(entry) == feeds(number) + feeds(date) + feeds(time) + feeds(status) + 2);
    Check(entry.ends_with("\r\n"));

    QueryingStatusText(number);
    RunFinishedStatusText(position);
    return 0;
}
