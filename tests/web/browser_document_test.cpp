// BrowserDocument against our page control: real windows, the real "WM_HTML_GETOBJECT" round
// trip and late-bound reads; pages shown directly or loaded over HTTP from the local tracking
// service (RADAR_TEST_SERVICE) and a recording server.
#include "web/browser_document.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/recording_http_server.h"
#include "web/page_host.h"
#include "win/code_page.h"
#include "win/message_pump.h"

namespace radar {
namespace {

// Upper bound, in milliseconds, on waiting for a load's finished count to move. Load and the
// slow-load test share it.
constexpr DWORD kLoadBoundMs = 60000;

// Divisions 1..count, each "第N块"; 'extra' goes inside the opening tag of division 'at'.
std::string Divisions(int count, int at = 0, const std::string& extra = {}, const std::string& atText = {}) {
    // The meta charset agrees with the "charset=gbk" content type that Show passes. For example,
    // Divisions(30, 10, "id=\"25\"") yields thirty divisions whose tenth is written as <div
    // id="25">第10块.
    std::string page = "<html><head><meta charset=gbk><title>页</title></head><body>\n";
    for (int i = 1; i <= count; ++i) {
        // atText replaces the default 第N块 only for division 'at'; an empty atText keeps the
        // default text.
        std::string text = i == at && !atText.empty() ? atText : "第" + std::to_string(i) + "块";
        page += "<div" + (i == at ? " " + extra : std::string()) + ">" + text + "</div>\n";
    }
    return page + "</body></html>";
}

class BrowserDocumentTest : public ::testing::Test {
protected:
    // The page host sits inside a child window, beside an earlier button sibling, below the popup.
    // Finding its server window from top_ therefore has to descend past a child that does not
    // match.
    void SetUp() override {
        // Nested plain windows, the page control three levels down, and a sibling before it.
        top_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(top_);
        HWND outer = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 400, 300, top_, nullptr, nullptr, nullptr);
        CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD, 0, 0, 10, 10, outer, nullptr, nullptr, nullptr);
        host_ = CreatePageHost(outer, 7, 0, 0, 400, 300);
        ASSERT_TRUE(host_);
    }
    void TearDown() override {
        // Destroying the popup takes its children, the page host included. Pumping the pending
        // messages lets that teardown run before the next test creates windows.
        DestroyWindow(top_);
        ProcessPendingMessages();
    }

    void Show(const std::string& gbkPage) { ShowPage(host_, gbkPage, "text/html; charset=gbk"); }

    // Load waits for the finished count to rise above its value before navigation. A failed load
    // counts too: the reload test sees lastFailed after Load has returned true.
    bool Load(const std::string& url) {
        const unsigned before = PageLoads(host_).finished;
        NavigatePage(host_, url);
        return WaitUntil([&] { return PageLoads(host_).finished > before; }, kLoadBoundMs);
    }

    HWND top_ = nullptr;
    HWND host_ = nullptr;
    // One reader serves each whole test, so the cases show how a new Bind replaces or keeps the
    // document it already holds.
    BrowserDocument reader_;
};

TEST_F(BrowserDocumentTest, BindWithSomethingThatIsNotAWindowFails) {
    Show(Divisions(3));
    ASSERT_TRUE(reader_.Bind(top_));
    // A value that names no window makes Bind fail and leaves the earlier window and document in
    // place.
    EXPECT_FALSE(reader_.Bind(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0))));
    // Nothing changed: still bound to the earlier window and document.
    EXPECT_EQ(reader_.Window(), top_);
    EXPECT_EQ(reader_.DivInnerHtml("2"), "第2块");
}

TEST_F(BrowserDocumentTest, FindsTheServerWindowSeveralLevelsDown) {
    HWND server = reader_.FindServerWindow(top_);
    ASSERT_TRUE(server);
    EXPECT_EQ(server, PageServerWindow(host_));
    wchar_t name[64] = {};
    GetClassNameW(server, name, 64);
    EXPECT_STREQ(name, L"Internet Explorer_Server");
    HWND empty = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, top_, nullptr, nullptr, nullptr);
    // A window with no page-control descendant yields null.
    EXPECT_EQ(reader_.FindServerWindow(empty), nullptr);
}

TEST_F(BrowserDocumentTest, NoDocumentBeforeThePageArrives) {
    // The host shows no page yet, so Bind fails and reads give an empty string. FindDiv also
    // overwrites the starting 0 with -1.
    EXPECT_FALSE(reader_.Bind(host_));
    EXPECT_EQ(reader_.DivInnerHtml("25"), "");
    int position = 0;
    EXPECT_FALSE(reader_.FindDiv("DIV", "1", 0, &position));
    EXPECT_EQ(position, -1);
}

struct DivCase {
    const char* note;
    std::string page;
    std::string identifier;
    int skip;
    int position;      // expected position, -1 for none
    std::string inner; // expected inner HTML (GBK)
};

// A division counts as labelled when its id, class, name, title or exact inner text equals the
// identifier, and FindDiv returns the skip+1-th such division. If none is found, a numeric
// identifier falls back to the division at that 1-based position: "25" on twenty divisions finds
// nothing, and "0" selects nothing. The tag name argument does not change the outcome here.
TEST_F(BrowserDocumentTest, FindDivByLabelOrPosition) {
    const DivCase cases[] = {
        {"30 divisions, the 10th has id 25", Divisions(30, 10, "id=\"25\""), "25", 0, 10, "第10块"},
        {"30 divisions, none labelled: the 25th", Divisions(30), "25", 0, 25, "第25块"},
        {"20 divisions, none labelled", Divisions(20), "25", 0, -1, ""},
        {"inner text exactly 25", Divisions(30, 4, "", "25"), "25", 0, 4, "25"},
        {"inner text with more than 25 is not a label", Divisions(30, 4, "", "25次"), "25", 0, 25, "第25块"},
        {"class name", Divisions(30, 3, "class=25"), "25", 0, 3, "第3块"},
        {"name", Divisions(30, 5, "name='25'"), "25", 0, 5, "第5块"},
        {"title", Divisions(30, 6, "title=25"), "25", 0, 6, "第6块"},
        {"compared exactly", Divisions(30, 6, "title=\"25 \" class=a25"), "25", 0, 25, "第25块"},
        {"a skipped label: the walk goes on to the position", Divisions(30, 6, "id=25"), "25", 1, 25, "第25块"},
        {"text identifier", Divisions(5, 2, "id=counter"), "counter", 0, 2, "第2块"},
        {"numeric identifier 1", Divisions(5), "1", 0, 1, "第1块"},
        {"identifier 0 selects nothing", Divisions(5), "0", 0, -1, ""},
        {"upper-case, unquoted serialisation",
         "<body><div><label ID=\"zxrsts1\" class='a b'>321</label>次<br/></div></body>", "1", 0, 1,
         "<LABEL id=zxrsts1 class=\"a b\">321</LABEL>次<BR>"},
    };
    for (const DivCase& c : cases) {
        // Each case shows a new page and binds again, because the reader keeps whatever document
        // it bound last.
        Show(c.page);
        ASSERT_TRUE(reader_.Bind(host_)) << c.note;
        int position = 0;
        ComPtr<IDispatch> element = reader_.FindDiv("ignored", c.identifier, c.skip, &position);
        EXPECT_EQ(position, c.position) << c.note;
        EXPECT_EQ(element != nullptr, c.position > 0) << c.note;
        // Inner HTML comes back as the page control serialises it, for example upper-case tags and
        // unquoted simple attributes, not as written.
        EXPECT_EQ(reader_.DivInnerHtml(c.identifier, c.skip), c.inner) << c.note;
    }
}

// The labels stand at positions 1 (class), 3 (id) and 4 (title), so skips 0, 1 and 2 give 1, 3 and
// 4. Skip 3 runs out of labels, and with four divisions there is no position 25 to fall back to.
TEST_F(BrowserDocumentTest, SkipCountPassesOverEarlierLabels) {
    Show("<body><div class=25>a</div><div>b</div><div id=25>c</div><div title=25>d</div></body>");
    ASSERT_TRUE(reader_.Bind(host_));
    int position = 0;
    reader_.FindDiv("DIV", "25", 0, &position);
    EXPECT_EQ(position, 1);
    reader_.FindDiv("DIV", "25", 1, &position);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(reader_.DivInnerHtml("25", 2), "d");
    reader_.FindDiv("DIV", "25", 3, &position);
    EXPECT_EQ(position, -1);
}

TEST_F(BrowserDocumentTest, BindReplacesTheDocumentAndKeepsItWithoutServerWindow) {
    Show(Divisions(3));
    ASSERT_TRUE(reader_.Bind(host_));
    Show(Divisions(3, 1, "", "新"));
    ASSERT_TRUE(reader_.Bind(host_));
    EXPECT_EQ(reader_.DivInnerHtml("1"), "新");
    // A window with no server window below: the document held stays, and Bind still answers true.
    HWND lonely = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Only Release drops the held document; after it, reads return an empty string.
    EXPECT_TRUE(reader_.Bind(lonely));
    EXPECT_EQ(reader_.Window(), lonely);
    EXPECT_EQ(reader_.DivInnerHtml("1"), "新");
    DestroyWindow(lonely);
    reader_.Release();
    EXPECT_EQ(reader_.DivInnerHtml("1"), "");
}

TEST_F(BrowserDocumentTest, DocumentReachedFromAnotherThread) {
    Show(Divisions(30, 25, "", "目录列表 "));
    struct Outcome {
        std::atomic<bool> done{false};
        bool bound = false;
        std::string read;
    };
    // Shared ownership keeps the outcome alive for a detached reader after the test has returned.
    auto outcome = std::make_shared<Outcome>();
    const HWND host = host_;
    std::thread reader([outcome, host] {
        {
            // Its calls, and the release of what it holds, are served by the window's thread.
            BrowserDocument other;
            outcome->bound = other.Bind(host);
            outcome->read = other.DivInnerHtml("25");
        }
        outcome->done = true;
    });
    // The server window answers on this thread: keep its messages flowing until the reader is
    // through, its release included.
    const bool finished = WaitUntil([&] { return outcome->done.load(); }, 30000);
    if (!finished) {
        reader.detach(); // it holds only its own share of the outcome
        FAIL() << "the reader on the other thread did not finish";
    }
    reader.join();
    EXPECT_TRUE(outcome->bound);
    EXPECT_EQ(outcome->read, "目录列表 ");
}

// The tracking service must be running, located through RADAR_TEST_SERVICE. The faults 500 and
// drop mark the load as failed but leave the earlier counter page readable after rebinding, while
// an empty answer counts as a good load.
TEST_F(BrowserDocumentTest, LoadsTheCounterPageOverHttpAndKeepsItWhenAReloadFails) {
    const char* service = std::getenv("RADAR_TEST_SERVICE");
    ASSERT_TRUE(service) << "run under tools/with-tracking-service.sh";
    const std::string base = service;
    const std::string counters =
        "软件已被使用：<LABEL id=zxrsts1>321</LABEL>次 当前在线人数：<LABEL id=zxrsts>12</LABEL>人";
    ASSERT_TRUE(Load(base + "/counter.html"));
    EXPECT_FALSE(PageLoads(host_).lastFailed);
    ASSERT_TRUE(reader_.Bind(top_));
    EXPECT_EQ(reader_.DivInnerHtml("25"), counters);
    for (const char* fault : {"500", "drop", "empty"}) {
        ASSERT_TRUE(Load(base + "/counter.html?fault=" + fault)) << fault;
        if (std::string(fault) == "empty") {
            // An empty page is a good page: it simply has no divisions.
            EXPECT_FALSE(PageLoads(host_).lastFailed);
            ASSERT_TRUE(reader_.Bind(top_));
            EXPECT_EQ(reader_.DivInnerHtml("25"), "");
        } else {
            EXPECT_TRUE(PageLoads(host_).lastFailed) << fault;
            ASSERT_TRUE(reader_.Bind(top_)) << fault;
            EXPECT_EQ(reader_.DivInnerHtml("25"), counters) << fault;
        }
    }
}

// NavigatePage returns long before the 8-second answer. While that answer is pending, started is
// one ahead of finished, and the earlier page stays bound and readable.
TEST_F(BrowserDocumentTest, LoadingNeverBlocksTheCaller) {
    const char* service = std::getenv("RADAR_TEST_SERVICE");
    ASSERT_TRUE(service);
    ShowPage(host_, Divisions(2));
    const auto before = std::chrono::steady_clock::now();
    NavigatePage(host_, std::string(service) + "/counter.html?fault=slow8000");
    const auto took = std::chrono::steady_clock::now() - before;
    // The answer takes 8 s; the call returns long before, and the old page stays readable.
    EXPECT_LT(took, std::chrono::seconds(4));
    EXPECT_EQ(PageLoads(host_).finished + 1, PageLoads(host_).started);
    ASSERT_TRUE(reader_.Bind(top_));
    EXPECT_EQ(reader_.DivInnerHtml("2"), "第2块");
    // Once the slow answer arrives, the counter page replaces the earlier one, so "25" reads
    // non-empty after rebinding.
    ASSERT_TRUE(WaitUntil([&] { return PageLoads(host_).finished == PageLoads(host_).started; }, kLoadBoundMs));
    ASSERT_TRUE(reader_.Bind(top_));
    EXPECT_NE(reader_.DivInnerHtml("25"), "");
}

// The first answer declares GBK only in its header, the second declares UTF-8 only in a meta tag.
// Both reads still yield the same narrow text, so the answer's declared charset, not its raw
// bytes, decides what DivInnerHtml returns.
TEST_F(BrowserDocumentTest, HonoursTheCharsetOfTheAnswer) {
    test::RecordingHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // GBK bytes, declared only in the Content-Type line; then UTF-8 declared only in the page.
    server.Answer(test::RecordingHttpServer::Response("200 OK", "Content-Type: text/html; charset=GBK\r\n",
                                                      "<body><div>\xC8\xED\xBC\xFE</div></body>"));
    server.Answer(test::RecordingHttpServer::Response(
        "200 OK", "Content-Type: text/html\r\n",
        "<meta http-equiv=Content-Type content='text/html; charset=utf-8'><div>\xE8\xBD\xAF\xE4\xBB\xB6</div>"));
    ASSERT_TRUE(Load(server.Url("/gbk")));
    ASSERT_TRUE(reader_.Bind(host_));
    EXPECT_EQ(reader_.DivInnerHtml("1"), "软件");
    ASSERT_TRUE(Load(server.Url("/utf8")));
    ASSERT_TRUE(reader_.Bind(host_));
    EXPECT_EQ(reader_.DivInnerHtml("1"), "软件");
}

} // namespace
} // namespace radar
