// Narrow literals here are GBK.
#include "tracking/service_pages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tracking/courier_directory.h"

using namespace radar;

namespace {

// UrlQueryValue trims plain and full-width (GBK A1 A1) spaces at both ends, passes letters,
// digits, dash, dot, underscore and tilde through, and percent-encodes everything else. GBK text
// is re-encoded as UTF-8 first, so 单号 becomes %E5%8D%95%E5%8F%B7. A number such as 1&com=x
// therefore stays one query value.
TEST(UrlQueryValue, Table) {
    struct Case {
        const char* note;
        std::string text;
        std::string expected;
    } cases[] = {
        {"an ordinary number goes as it stands", "773012345678", "773012345678"},
        {"letters, dash, dot, underscore, tilde", "SF-1.2_3~a", "SF-1.2_3~a"},
        {"spaces at both ends are not sent", "  12345 ", "12345"},
        {"full-width spaces at both ends too",
         "\xA1\xA1"
         "12345\xA1\xA1",
         "12345"},
        {"a space inside is encoded", "12 34", "12%2034"},
        {"query keys cannot be added", "1&com=x", "1%26com%3Dx"},
        {"nor a fragment or a new line", "1#2\r\n3", "1%232%0D%0A3"},
        {"Chinese goes as UTF-8", "单号", "%E5%8D%95%E5%8F%B7"},
        {"a percent sign itself", "100%", "100%25"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlQueryValue(c.text), c.expected) << c.note;
}

// Each builder uses its own base: the courier list uses the mobile site, detection the main site,
// and history the detail site. The number is trimmed on the way in, so " 9876 " is sent as 9876.
TEST(ServiceUrls, EachRequestOnItsSite) {
    const ServiceSites sites{"http://m.example", "http://main.example", "http://detail.example"};
    EXPECT_EQ(CourierListUrl(sites), "http://m.example/all/");
    EXPECT_EQ(DetectionUrl(sites, " 9876 "), "http://main.example/autonumber/auto?num=9876");
    EXPECT_EQ(HistoryUrl(sites, "yunda", " 9876 "), "http://detail.example/queryDetail.php?com=yunda&nu=9876");
}

TEST(ServiceSites, OneBaseForAllThree) {
    // The service sites are process-wide. The test saves them first and restores them at the end;
    // the checks are EXPECTs rather than ASSERTs so the restore still runs when one of them fails.
    const ServiceSites saved = CurrentServiceSites();
    PointServiceSitesAt("http://127.0.0.1:8080/");
    EXPECT_EQ(CurrentServiceSites().mobileSite, "http://127.0.0.1:8080");
    EXPECT_EQ(CurrentServiceSites().mainSite, "http://127.0.0.1:8080");
    EXPECT_EQ(CurrentServiceSites().detailSite, "http://127.0.0.1:8080");
    SetServiceSites(saved);
}

// RunNumbers splits the box only at CR LF pairs, drops empty lines and keeps the spaces inside a
// number. A lone LF does not split.
TEST(RunNumbers, Table) {
    struct Case {
        const char* note;
        std::string box;
        std::vector<std::string> numbers;
    } cases[] = {
        {"empty line and trailing CR LF", "A\r\n\r\nB\r\n", {"A", "B"}},
        {"spaces are kept", " 12 \r\n34", {" 12 ", "34"}},
        {"only empty lines", "\r\n\r\n", {}},
        {"a lone LF does not split", "1\n2", {"1\n2"}},
        {"empty box", "", {}},
        // 80 (the euro sign) is one character: the line break after it still splits.
        {"euro sign at a line end", "8888\x80\r\n9999\r\n", {"8888\x80", "9999"}},
        {"lone lead byte at a line end", "1\xFA\r\n2", {"1\xFA", "2"}},
    };
    // The last two cases check that the split walks GBK characters. 0x80 counts as a single-byte
    // character, and a lead byte 0xFA standing before CR does not take the CR as its trail byte.
    for (const Case& c : cases)
        EXPECT_EQ(RunNumbers(c.box), c.numbers) << c.note;
}

TEST(HistoryTexts, LinesAndPopups) {
    EXPECT_EQ(HistoryLine("2026-12-01", "08:00:00", "已揽收"), "2026-12-01 08:00:00 已揽收\r\n");
    // The courier name keeps its CR LF: an empty line stands between the head and the route.
    EXPECT_EQ(HistoryPopupText("123", "顺丰速运\r\n", "a\r\nb\r\n"),
              "单号：123      快递公司：顺丰速运\r\n\r\na\r\nb\r\n");
    // With an empty courier name, the head still ends in one CR LF. Unlike the history popup, no
    // empty line stands before the apology.
    EXPECT_EQ(NoHistoryPopupText("123", ""), "单号：123      快递公司：\r\n抱歉暂无查询记录!");
}

// The directory holds "yunda" twice, and the later entry's name, 韵达, is the one returned, with CR
// LF appended. When a row matches nothing, last is left as it was.
TEST(CourierNameOfRow, LastMatchingPositionWins) {
    CourierDirectory couriers;
    couriers.Replace({{"yunda", "韵达快递"}, {"ems", "EMS"}, {"yunda", "韵达"}});
    const std::vector<std::string> rows = {"yunda\r\n", "", "ems\r\n", "sf\r\n", "yunda"};
    std::string last = "before";
    EXPECT_EQ(CourierNameOfRow(couriers, rows, 0, &last), "韵达\r\n");
    EXPECT_EQ(last, "韵达\r\n");
    EXPECT_EQ(CourierNameOfRow(couriers, rows, 1, &last), ""); // no code detected
    EXPECT_EQ(CourierNameOfRow(couriers, rows, 2, &last), "EMS\r\n");
    EXPECT_EQ(CourierNameOfRow(couriers, rows, 3, &last), ""); // unknown code
    EXPECT_EQ(last, "EMS\r\n");                                // kept from the latest match
    // The last row lacks its CR LF, so it matches no code: rows are compared with their line
    // ending included.
    EXPECT_EQ(CourierNameOfRow(couriers, rows, 4, &last), ""); // compared with its CR LF
    EXPECT_EQ(CourierNameOfRow(couriers, rows, 5, &last), ""); // beyond the run's rows
    EXPECT_EQ(CourierNameOfRow(couriers, rows, -1, &last), "");
    int steps = 0;
    // For a three-entry directory the step callback runs three times. A scan over every entry fits
    // this, and so does letting the last match win.
    CourierNameOfRow(couriers, rows, 0, nullptr, [&] { ++steps; });
    EXPECT_EQ(steps, 3);
}

// The writer swaps between a three-entry list and a one-entry list 2000 times while this thread
// takes snapshots. Each snapshot must be empty (before the first Replace) or the whole of one
// list, never a mix of the two.
TEST(CourierDirectory, ReaderSeesWholeListsWhileAnotherThreadRefills) {
    CourierDirectory couriers;
    const std::vector<CourierEntry> a = {{"a1", "甲1"}, {"a2", "甲2"}, {"a3", "甲3"}};
    const std::vector<CourierEntry> b = {{"b1", "乙1"}};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i)
            couriers.Replace(i % 2 ? a : b);
        stop = true;
    });
    int checked = 0;
    // Testing checked == 0 forces at least one snapshot even when the writer finishes before the
    // loop starts.
    while (!stop || checked == 0) {
        std::vector<std::string> codes, names;
        couriers.Snapshot(&codes, &names);
        ASSERT_TRUE(codes.empty() || codes.size() == 1 || codes.size() == 3);
        ASSERT_EQ(codes.size(), names.size());
        for (size_t i = 0; i < codes.size(); ++i) {
            // Snapshot hands back codes ending in a line feed, the same form CourierNameOfRow
            // compares rows against.
            ASSERT_EQ(codes[i].back(), '\n');
            ASSERT_EQ(codes[i][0] == 'a', names[i].substr(0, 2) == "甲"); // a pair from one list
        }
        ++checked;
    }
    writer.join();
}

} // namespace
