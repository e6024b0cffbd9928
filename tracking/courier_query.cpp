/*
 * Fetches the service's pages over HTTP, converts each from UTF-8 to GBK text and reads it with
 * regex patterns. LoadCourierList chains FetchCourierListPage and ReadCourierList. QueryNumber
 * posts the detection request, then fetches the history page of each detected code while the
 * window goes on handling messages.
 */
#include "tracking/courier_query.h"

#include "tracking/service_pages.h"
#include "tracking/service_sites.h"
#include "web/http_request.h"
#include "web/http_request_waiting.h"
#include "web/regex_object.h"
#include "web/text_utils.h"
#include "win/message_pump.h"

namespace radar {

namespace {
constexpr int kGet = 0;
constexpr int kPost = 1;
} // namespace

void LoadCourierList(CourierDirectory& couriers) {
    ReadCourierList(FetchCourierListPage(CourierListUrl(CurrentServiceSites())), couriers);
}

std::string FetchCourierListPage(std::string_view url) {
    ProcessPendingMessages();
    return Utf8ToGbk(TextFromBytes(HttpRequest(url, kGet)));
}

void ReadCourierList(std::string_view page, CourierDirectory& couriers) {
    RegexObject regex;
    std::vector<CourierEntry> entries;
    // An empty page or a pattern that fails leaves entries empty, and Replace still runs, so the
    // directory is emptied.
    if (!page.empty() && regex.Create(kCourierListPattern, page)) {
        const int count = regex.MatchCount();
        entries.reserve(static_cast<size_t>(count));
        // Match numbers start at 1, and group 1 is the code, group 2 the name.
        for (int i = 1; i <= count; ++i)
            entries.push_back({regex.SubMatchText(i, 1), regex.SubMatchText(i, 2)});
    }
    couriers.Replace(entries);
}

void QueryNumber(std::string_view number, RegexObject& regex, std::vector<std::string>& rowCourierCodes,
                 const std::function<bool()>& keepWaiting) {
    const ServiceSites sites = CurrentServiceSites();
    const std::string detection =
        Utf8ToGbk(TextFromBytes(HttpRequestProcessingMessages(DetectionUrl(sites, number), kPost, keepWaiting)));
    regex.Create(kDetectionPattern, detection);
    std::string historyPage;
    const int detected = regex.MatchCount();
    for (int j = 1; j <= detected; ++j) {
        const std::string code = regex.SubMatchText(j, 1);
        rowCourierCodes.push_back(code + "\r\n");
        // Each detected code overwrites historyPage, so the history pattern below reads only the
        // page of the last detected code.
        historyPage =
            Utf8ToGbk(TextFromBytes(HttpRequestProcessingMessages(HistoryUrl(sites, code, number), kGet, keepWaiting)));
        ProcessPendingInput();
    }
    // With no detection, one empty entry is appended, so every call appends at least one entry to
    // rowCourierCodes.
    if (detected == 0) rowCourierCodes.push_back(std::string());
    regex.Create(kHistoryPattern, historyPage);
}

} // namespace radar
