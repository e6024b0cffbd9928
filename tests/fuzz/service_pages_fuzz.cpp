// The run's numbers from the numbers box, the request addresses and the balloon texts over any
// text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tracking/service_pages.h"

using namespace radar;
using radar::fuzz::Check;
using radar::fuzz::FuzzInput;

namespace {

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Only unreserved bytes and %XX: nothing that could end the value or the request line.
void CheckQueryValue(const std::string& value) {
    for (size_t i = 0; i < value.size(); ++i) {
        if (IsUnreserved(value[i])) continue;
        Check(value[i] == '%' && i + 2 < value.size() && IsHex(value[i + 1]) && IsHex(value[i + 2]));
        i += 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::string_view code = input.Text();
    const std::string_view number = input.Text();
    const std::string_view box = input.Rest();

    // Every line is one number: none is empty and none holds a line break.
    size_t total = 0;
    for (const std::string& line : RunNumbers(box)) {
        Check(!line.empty());
        Check(line.find("\r\n") == std::string::npos);
        total += line.size();
    }
    Check(total <= box.size());

    const std::string codeValue = UrlQueryValue(code);
    const std::string numberValue = UrlQueryValue(number);
    CheckQueryValue(codeValue);
    CheckQueryValue(numberValue);
    ServiceSites sites;
    sites.mobileSite = "http://m.example";
    sites.mainSite = "http://www.example";
    sites.detailSite = "http://detail.example";
    const std::string history = HistoryUrl(sites, code, number);
    Check(history == sites.detailSite + "/queryDetail.php?com=" + codeValue + "&nu=" + numberValue);
    Check(DetectionUrl(sites, number) == sites.mainSite + "/autonumber/auto?num=" + numberValue);

    HistoryLine(code, number, box);
    HistoryPopupText(number, code, box);
    NoHistoryPopupText(number, code);
    return 0;
}
