// The local tracking service, checked with the program's own patterns and text routines: what
// it sends must be what the program can take apart.
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/tracking_service/service.h"
#include "web/html_document.h"
#include "web/regex_object.h"
#include "web/text_utils.h"

// Handed to posix_spawn below, so the spawned service inherits the test's environment.
extern char** environ;

namespace radar {
namespace {

using Clock = std::chrono::steady_clock;

// Matches each anchor of the courier list: submatch 1 is the data-code, submatch 2 the shown name,
// and both must be free of whitespace.
constexpr const char* kCourierListPattern = R"re(<a href="\S+" data-code="(\S+)">(\S+)</a>)re";
// The literal "[{" ties the match to the first element of the array, so at most one match is
// possible, and the lazy group stops at the first closing quote; a comCode in a later element can
// never match.
constexpr const char* kDetectionPattern = R"re(\[{"comCode":"(.*?)",")re";
// Submatches 1 to 3 are date, time and status; the class names are left open with \S+ so only the
// element layout has to agree.
constexpr const char* kHistoryPattern =
    R"re(<dl class="col1"><dt>(.*?)</dt><dd>(.*?)</dd></dl><span class="\S+"><span class="\S+"></span>)re"
    R"re(<span class="\S+"></span><span class="\S+"></span></span><span class="\S+">(.*?)</span>)re";

// The result of one request; received stays false when no HTTP result came back (a dropped
// connection or a read timeout), and status and body then keep their defaults.
struct Answer {
    bool received = false;
    int status = 0;
    std::string body; // as sent, UTF-8
};

class TrackingServiceTest : public ::testing::Test {
protected:
    // The service runs in this process; the port Start gives back is the one every request of the
    // test uses, and 0 stops the test before any request is made.
    void SetUp() override {
        port_ = service_.Start(0);
        ASSERT_NE(port_, 0);
    }

    Answer Get(const std::string& path) { return Send(path, false); }
    Answer Post(const std::string& path) { return Send(path, true); }

    // A new client per request; the 20-second read timeout bounds the drop and slow faults, and a
    // failed request gives a default Answer with received false.
    Answer Send(const std::string& path, bool post) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(20, 0);
        httplib::Result result = post ? client.Post(path) : client.Get(path);
        if (!result) return {};
        return {true, result->status, result->body};
    }

    // The first courier the detection answer names, as the program reads it; empty for none.
    std::string DetectedCode(const std::string& number) {
        // The body is turned into GBK before matching because the program's pattern routines work
        // on GBK text; the first group of the first match is the courier code, or empty when
        // nothing matched.
        Answer answer = Post("/autonumber/auto?num=" + number);
        EXPECT_EQ(answer.status, 200);
        RegexObject regex;
        regex.Create(kDetectionPattern, Utf8ToGbk(answer.body));
        EXPECT_LE(regex.MatchCount(), 1);
        return regex.SubMatchText(1, 1);
    }

    // Entries (date, time, status) of the history page, in GBK.
    std::vector<std::vector<std::string>> History(const std::string& courier, const std::string& number) {
        // Matches are numbered from 1, so the loop runs 1..MatchCount and yields no entries when
        // the page matches nothing.
        Answer answer = Get("/queryDetail.php?com=" + courier + "&nu=" + number);
        EXPECT_EQ(answer.status, 200);
        RegexObject regex;
        regex.Create(kHistoryPattern, Utf8ToGbk(answer.body));
        std::vector<std::vector<std::string>> entries;
        for (int i = 1; i <= regex.MatchCount(); ++i) {
            entries.push_back({regex.SubMatchText(i, 1), regex.SubMatchText(i, 2), regex.SubMatchText(i, 3)});
        }
        return entries;
    }

    service::TrackingService service_;
    int port_ = 0;
};

// The order matters as well as the pairs: the i-th anchor must carry the i-th code and name.
TEST_F(TrackingServiceTest, CourierListPairsEveryCodeWithItsName) {
    Answer answer = Get("/all/");
    ASSERT_EQ(answer.status, 200);
    RegexObject regex;
    ASSERT_TRUE(regex.Create(kCourierListPattern, Utf8ToGbk(answer.body)));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"shunfeng", "顺丰速运"}, {"yuantong", "圆通速递"}, {"zhongtong", "中通快递"},
        {"shentong", "申通快递"}, {"yunda", "韵达快递"},    {"ems", "EMS"},
    };
    // Checking the count first means an extra or a missing anchor fails here, before the pairwise
    // checks could read past the end.
    ASSERT_EQ(regex.MatchCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(regex.SubMatchText(static_cast<int>(i) + 1, 1), expected[i].first);
        EXPECT_EQ(regex.SubMatchText(static_cast<int>(i) + 1, 2), expected[i].second);
    }
}

TEST_F(TrackingServiceTest, DetectionNamesTheFirstListedCourier) {
    struct Case {
        const char* number;
        const char* code; // empty: no match
    };
    const Case cases[] = {
        {"10000000001", "shunfeng"},     // a keyword parcel
        {"20000000001", "zhongtong"},    // several couriers listed: the first one
        {"20000000002", "yunda"},        // detected, without history
        {"99999999999", ""},             // unknown to the service
        {"", ""},                        // no number at all
        {"FAULT-none-1", "shunfeng"},    // a fault number without a known fault
        {"FAULT-badutf8-1", "shunfeng"}, // still readable behind invalid UTF-8
        {"FAULT-huge-1", "shunfeng"},    // still found behind megabytes of filler
        {"FAULT-empty-1", ""},           // an empty answer names no courier
    };
    // SCOPED_TRACE tags every failure in the loop with the number that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(DetectedCode(c.number), c.code);
    }
    // The answer of the several-courier number really lists them all.
    Answer several = Post("/autonumber/auto?num=20000000001");
    // The raw UTF-8 body still names the later couriers, so the single match above comes from the
    // pattern taking only the first.
    EXPECT_NE(several.body.find("\"comCode\":\"yuantong\""), std::string::npos);
    EXPECT_NE(several.body.find("\"comCode\":\"yunda\""), std::string::npos);
}

TEST_F(TrackingServiceTest, HistoryPageListsTheScansOldestFirst) {
    struct Case {
        const char* courier;
        const char* number;
        size_t entries;
        std::vector<std::string> newest; // date, time, status in GBK
    };
    const Case cases[] = {
        {"shunfeng", "20000000003", 3, {"2026-12-03", "11:45:00", "【北京市】已签收，签收人是前台"}},
        {"zhongtong", "20000000001", 1, {"2026-12-03", "10:00:00", "【宁波市】快件已到达宁波转运中心"}},
        {"yuantong", "20000000001", 0, {}}, // not the first courier of the detection
        {"yunda", "20000000002", 0, {}},    // detected without history
        {"shunfeng", "99999999999", 0, {}}, // unknown number
        {"", "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.courier) + " " + c.number);
        auto entries = History(c.courier, c.number);
        // An ASSERT inside the loop ends the whole test at the first case with a wrong count; with
        // the oldest scan first, back() is the newest.
        ASSERT_EQ(entries.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(entries.back(), c.newest);
        }
    }
    // The three scans of this number must come in order, oldest to newest.
    auto three = History("shunfeng", "20000000003");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0][2], "【深圳市】顺丰速运已揽收");
    EXPECT_EQ(three[1][2], "【深圳市】快件离开深圳转运中心");
}

// Each demo number's newest status holds its keyword and none of the keywords tested before it.
TEST_F(TrackingServiceTest, DemoNumbersCoverEveryStatusKeyword) {
    // The order decides: the first keyword found wins, so a status holding 签收失败 decides row 2 even
    // though it also holds 签收 from row 3.
    const std::vector<std::string> keywords = {
        "发往",   "签收失败", "签收",   "派件",   "已收件", "已打包",   "已拆包", "已发出", "站点",     "指定",
        "疑难件", "扫描",     "已到达", "已收入", "已揽收", "完成分捡", "离开",   "配送员", "完成配送",
    };
    struct Case {
        const char* number;
        size_t keyword;  // 1-based row of the keyword that decides; 0: none of them
        bool delivering; // also holds "派送"
    };
    std::vector<Case> cases;
    // Number i+1 is built so that keyword row i+1 decides, e.g. 10000000001 decides row 1 (发往).
    static const char* numbers[] = {"10000000001", "10000000002", "10000000003", "10000000004", "10000000005",
                                    "10000000006", "10000000007", "10000000008", "10000000009", "10000000010",
                                    "10000000011", "10000000012", "10000000013", "10000000014", "10000000015",
                                    "10000000016", "10000000017", "10000000018", "10000000019"};
    for (size_t i = 0; i < keywords.size(); ++i)
        cases.push_back({numbers[i], i + 1, false});
    // 10000000020 holds none of the keywords; 10000000021 is decided by row 4 (派件) and also holds
    // 派送.
    cases.push_back({"10000000020", 0, false});
    cases.push_back({"10000000021", 4, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Detection first and then the history under the detected code, the same chain the program
        // follows.
        std::string code = DetectedCode(c.number);
        ASSERT_FALSE(code.empty());
        auto entries = History(code, c.number);
        ASSERT_FALSE(entries.empty());
        const std::string& status = entries.back()[2];
        size_t decides = 0;
        // The decides == 0 condition stops the scan at the first keyword contained.
        for (size_t k = 0; k < keywords.size() && decides == 0; ++k) {
            if (ContainsText(status, keywords[k])) decides = k + 1;
        }
        EXPECT_EQ(decides, c.keyword);
        // 派送 is not in the list, so it is checked on its own for every number.
        EXPECT_EQ(ContainsText(status, "派送"), c.delivering);
    }
}

TEST_F(TrackingServiceTest, NoticeFeedCarriesTheNoticeAndTheLatestVersion) {
    Answer answer = Get("/cgi-bin/cgi_rss_out?uin=10001");
    ASSERT_EQ(answer.status, 200);
    // The feed is read in GBK like the program reads it; each field runs from its label up to the
    // next "-".
    std::string feed = Utf8ToGbk(answer.body);
    EXPECT_EQ(TextBetween(feed, "公告：", "-"), "欢迎使用包裹雷达，本地演示服务运行中");
    EXPECT_EQ(TextBetween(feed, "最新版本：", "-"), "v2.0");
}

// The inner HTML of the page's 25th division as the page control serialises it, in GBK.
std::string Division25Html(const std::string& page) {
    // Division 25 is index 24 of the body's div elements; a page with fewer than 25 gives empty
    // text, and the control's UTF-16 result is turned into GBK.
    HtmlDocument doc = HtmlDocument::Parse(page, "text/html; charset=utf-8");
    std::vector<int> divisions = doc.Elements(doc.Body(), "div");
    if (divisions.size() < 25) return {};
    return Utf16ToGbk(doc.InnerHtml(divisions[24]));
}

TEST_F(TrackingServiceTest, CounterPageHoldsBothCountersInDivision25) {
    Answer answer = Get("/counter.html");
    ASSERT_EQ(answer.status, 200);
    // Lower case and quoted as sent; the page control's serialisation is what the markers match.
    EXPECT_NE(answer.body.find("<label id=\"zxrsts1\">"), std::string::npos);
    std::string serialised = Division25Html(answer.body);
    // "id=zxrsts>" cannot match the first label, because "zxrsts1" has a 1 before the ">"; each
    // count is cut off by its own closing text (次 or 人).
    EXPECT_EQ(TextBetweenAt(serialised, "id=zxrsts1>", "</LABEL>次"), "321");
    EXPECT_EQ(TextBetweenAt(serialised, "id=zxrsts>", "</LABEL>人"), "12");

    Answer heading = Get("/counter.html?state=heading");
    // The trailing space is part of the expected text.
    EXPECT_EQ(Division25Html(heading.body), "目录列表 ");
}

// Tells the sequence length from the lead byte (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4,
// anything else invalid), refuses 0xC0 and 0xC1 as leads and refuses a sequence cut off at the
// end. Example: C3 A9 has a lead of 0xC3 >> 5 = 6, so it is 2 bytes long, and A9 & C0 = 80 makes
// it valid.
bool IsValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A lone continuation byte also lands here, because it fits none of the lead forms.
        if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            // Each following byte must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// Every route, with the fault chosen by the request's "fault" key or by the number.
TEST_F(TrackingServiceTest, FaultModesOnEveryRoute) {
    struct Route {
        const char* normal;  // the request without a fault
        const char* faulted; // the same request with "%s" for the fault
        bool post;
    };
    // A fault is chosen in one of two ways: by the fault key, or by a number of the form
    // FAULT-<mode>-7 (HFAULT- for the history). The matching normal request uses the mode none, so
    // each faulted answer is compared with that route's own plain answer.
    const Route routes[] = {
        {"/all/", "/all/?fault=%s", false},
        {"/autonumber/auto?num=10000000003", "/autonumber/auto?num=10000000003&fault=%s", true},
        {"/autonumber/auto?num=FAULT-none", "/autonumber/auto?num=FAULT-%s-7", true},
        {"/queryDetail.php?com=shunfeng&nu=20000000003", "/queryDetail.php?com=shunfeng&nu=20000000003&fault=%s",
         false},
        {"/queryDetail.php?com=shunfeng&nu=HFAULT-none", "/queryDetail.php?com=shunfeng&nu=HFAULT-%s-7", false},
        {"/cgi-bin/cgi_rss_out?uin=1", "/cgi-bin/cgi_rss_out?uin=1&fault=%s", false},
        {"/counter.html", "/counter.html?fault=%s", false},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.faulted);
        // The plain answer must be 200, non-empty and valid UTF-8, or the ends_with and
        // invalid-UTF-8 checks below would prove nothing.
        Answer normal = Send(route.normal, route.post);
        ASSERT_EQ(normal.status, 200);
        ASSERT_FALSE(normal.body.empty());
        ASSERT_TRUE(IsValidUtf8(normal.body));
        // Puts the mode in place of the first "%s", e.g. "/all/?fault=empty".
        auto faulted = [&](const char* mode) {
            std::string path = route.faulted;
            path.replace(path.find("%s"), 2, mode);
            return Send(path, route.post);
        };

        Answer empty = faulted("empty");
        EXPECT_EQ(empty.status, 200);
        EXPECT_TRUE(empty.body.empty());

        EXPECT_EQ(faulted("500").status, 500);

        // With drop, no HTTP answer arrives at all.
        EXPECT_FALSE(faulted("drop").received);

        Answer bad = faulted("badutf8");
        EXPECT_EQ(bad.status, 200);
        // badutf8 puts invalid bytes in front of the plain body and leaves the body itself intact.
        EXPECT_FALSE(IsValidUtf8(bad.body));
        EXPECT_TRUE(bad.body.ends_with(normal.body));

        Answer huge = faulted("huge");
        EXPECT_EQ(huge.status, 200);
        // huge pads in front of the plain body up to at least kHugePageBytes.
        EXPECT_GE(huge.body.size(), service::kHugePageBytes);
        EXPECT_TRUE(huge.body.ends_with(normal.body));

        // slow300 delays the answer by at least 300 ms and leaves the body unchanged.
        Clock::time_point start = Clock::now();
        Answer slow = faulted("slow300");
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
        EXPECT_EQ(slow.body, normal.body);
    }
}

// Only the exact lower-case names parse: "slow" needs digits after it, and "slow", "slow-5",
// "slow10x", "slow9999999", "" and "EMPTY" all give kNone with a delay of 0.
TEST(TrackingServiceFault, ParsesTheModes) {
    struct Case {
        const char* mode;
        service::FaultKind kind;
        int delayMs;
    };
    const Case cases[] = {
        {"slow250", service::FaultKind::kSlow, 250}, {"slow0", service::FaultKind::kSlow, 0},
        {"slow", service::FaultKind::kNone, 0},      {"slow-5", service::FaultKind::kNone, 0},
        {"slow10x", service::FaultKind::kNone, 0},   {"slow9999999", service::FaultKind::kNone, 0},
        {"empty", service::FaultKind::kEmpty, 0},    {"500", service::FaultKind::kServerError, 0},
        {"drop", service::FaultKind::kDrop, 0},      {"badutf8", service::FaultKind::kBadUtf8, 0},
        {"huge", service::FaultKind::kHuge, 0},      {"", service::FaultKind::kNone, 0},
        {"EMPTY", service::FaultKind::kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        service::Fault fault = service::ParseFault(c.mode);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.delayMs, c.delayMs);
    }
}

// Addresses (hex, as /proc/net/tcp writes them) of the sockets listening on 'port'.
std::vector<std::string> ListeningAddresses(int port) {
    std::vector<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream file(table);
        std::string line;
        // Drops the heading line; an unreadable table gives no lines and adds nothing.
        std::getline(file, line); // heading
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            size_t colon = local.rfind(':');
            if (state == "0A" && colon != std::string::npos &&
                std::stoi(local.substr(colon + 1), nullptr, 16) == port) {
                addresses.push_back(local.substr(0, colon));
            }
        }
    }
    return addresses;
}

// The executable: prints its port, listens on loopback only, delays answers, ends on a signal.
TEST(TrackingServiceProcess, PrintsItsPortServesAndEndsOnSignal) {
    // The whole start, serve and stop cycle runs once for each stop signal.
    for (int stopSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(stopSignal);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the pipe's write end, and the child closes the read end it
        // would otherwise inherit.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = RADAR_TRACKING_SERVICE;
        char* argv[] = {program.data(),
                        const_cast<char*>("--port"),
                        const_cast<char*>("0"),
                        const_cast<char*>("--print-port"),
                        const_cast<char*>("--delay-ms"),
                        const_cast<char*>("200"),
                        nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end, so a read returns 0 once the child's output ends
        // instead of blocking.
        close(out[1]);

        std::string first;
        Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        // Reads until a newline or the 20-second deadline; each poll waits 100 ms, and a read of 0
        // or less ends the loop.
        while (first.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd ready{out[0], POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[64];
            ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            first.append(buffer, static_cast<size_t>(got));
        }
        close(out[0]);
        ASSERT_NE(first.find('\n'), std::string::npos) << "no port line";
        // std::stoi takes the leading digits of the first line as the port.
        int port = std::stoi(first);
        ASSERT_GT(port, 0);

        // Exactly one listening socket, on loopback; a wildcard or an IPv6 listener would add
        // entries.
        EXPECT_EQ(ListeningAddresses(port), std::vector<std::string>{"0100007F"}); // 127.0.0.1 only

        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(20, 0);
        Clock::time_point start = Clock::now();
        httplib::Result result = client.Get("/all/");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // The --delay-ms 200 argument must show up as at least 200 ms before the answer.
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));

        ASSERT_EQ(kill(pid, stopSignal), 0);
        int status = 0;
        pid_t ended = 0;
        deadline = Clock::now() + std::chrono::seconds(20);
        // Checks every 10 ms without blocking; if the service is still running after 20 seconds it
        // is killed and reaped so no child outlives the test, and the test fails.
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the service did not end on the signal";
        }
        // Both signals must end the service with a normal exit and status 0.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

} // namespace
} // namespace radar
