// The notice, the latest version and the usage counters in the real main window: the feed and
// the counter page come from the local tracking service over HTTP (RADAR_TEST_SERVICE), or from
// a recording server that never answers, or from nowhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/addresses.h"
#include "app/program_globals.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/message_box_answerer.h"
#include "tests/support/recording_http_server.h"
#include "web/browser_document.h"
#include "web/page_host.h"
#include "win/controls.h"
#include "win/message_pump.h"

namespace radar::test {
namespace {

constexpr DWORD kBoundMs = 40000;
const char kNotice[] = "欢迎使用包裹雷达，本地演示服务运行中";
const char kLatestVersion[] = "v2.0";
const char kUseCount[] = "软件已被使用：321次";
const char kUsersOnline[] = "当前在线人数：12人";

class NoticeAndCountersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const char* service = std::getenv("RADAR_TEST_SERVICE");
        ASSERT_TRUE(service) << "run under tools/with-tracking-service.sh";
        service_ = service;
        PointAtService(service_);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        PointAtService(service_);
    }

    std::string Text(MainId id) { return GetText(window_->Control(id)); }
    HWND Page() { return window_->Control(MainId::超文本浏览框1); }
    UINT CounterPeriod() { return window_->Timer(MainTimer::时钟5).Period(); }

    bool WaitForFeed() {
        return WaitUntil(
            [&] { return Text(MainId::透明标签5) == kLatestVersion && Text(MainId::透明标签6) == kNotice; }, kBoundMs);
    }
    bool WaitForCounters(const std::string& use, const std::string& online) {
        return WaitUntil([&] { return Text(MainId::标签3) == use && Text(MainId::标签4) == online; }, kBoundMs);
    }
    // Waits until 时钟5 has ticked at least once from now: each tick binds the reader to the
    // page control's window, so the reader is first bound elsewhere.
    bool WaitForCounterTick() {
        WindowHandle elsewhere(
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        BrowserDocument& reader = *Globals().counterDocument;
        reader.Bind(elsewhere.Get());
        return WaitUntil([&] { return reader.Window() == Page(); }, kBoundMs);
    }
    RECT Place(MainId id) {
        RECT r;
        GetWindowRect(window_->Control(id), &r);
        MapWindowPoints(nullptr, window_->Hwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Pixels of the main window inside r that 'is' picks.
    template <class Pick> int Pixels(const RECT& r, Pick is) {
        HDC dc = GetDC(window_->Hwnd());
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                if (c != CLR_INVALID && is(c)) ++n;
            }
        ReleaseDC(window_->Hwnd(), dc);
        return n;
    }
    int RedPixels(MainId id) {
        return Pixels(Place(id),
                      [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; });
    }

    std::string service_;
};

TEST_F(NoticeAndCountersTest, DesignTextsUntilAnswersArrive) {
    // Nothing the feed or the page sends can arrive before messages are processed.
    window_ = std::make_unique<MainWindow>();
    ASSERT_TRUE(window_->Create());
    EXPECT_EQ(Text(MainId::透明标签5), "最新版");
    EXPECT_EQ(Text(MainId::透明标签6), "");
    EXPECT_EQ(Text(MainId::标签3), "使用次数");
    EXPECT_EQ(Text(MainId::标签4), "使用人数");
    EXPECT_EQ(CounterPeriod(), 1000u);
    EXPECT_EQ(PageLoads(Page()).started, 1u) << "the page control starts loading at creation";
}

TEST_F(NoticeAndCountersTest, WholePathAgainstTheLocalService) {
    OpenWindow();
    ASSERT_TRUE(WaitForFeed()) << Text(MainId::透明标签5) << " / " << Text(MainId::透明标签6);
    // The service writes the page in lower case with quoted attributes; the markers still meet.
    ASSERT_TRUE(WaitForCounters(kUseCount, kUsersOnline)) << Text(MainId::标签3) << " / " << Text(MainId::标签4);
    EXPECT_EQ(CounterPeriod(), 10000u);
    EXPECT_EQ(Text(MainId::编辑框1),
              "软件已被使用：<LABEL id=zxrsts1>321</LABEL>次 当前在线人数：<LABEL id=zxrsts>12</LABEL>人");

    // The page turns into the bare directory heading: the next tick says so.
    NavigatePage(Page(), service_ + "/counter.html?state=heading");
    ASSERT_TRUE(WaitForCounters("软件已被使用：10秒后自动刷新", "当前在线人数：10秒后自动刷新")) << Text(MainId::标签3);
    EXPECT_EQ(Text(MainId::编辑框1), "目录列表 ");
    EXPECT_EQ(CounterPeriod(), 10000u) << "never back to 1000 ms";
}

TEST_F(NoticeAndCountersTest, PageWithoutMarkersGivesEmptyCounts) {
    OpenWindow();
    std::string page = "<body>";
    for (int i = 1; i <= 25; ++i)
        page += "<div>第" + std::to_string(i) + "块</div>";
    ShowPage(Page(), page + "</body>", "text/html; charset=gbk");
    ASSERT_TRUE(WaitForCounters("软件已被使用：次", "当前在线人数：人")) << Text(MainId::标签3);
    EXPECT_EQ(CounterPeriod(), 10000u);
}

// A tick binds at once and reads once the page has settled, without holding the thread in
// between: whatever was waiting when the tick came (a tracking run's request) goes on meanwhile.
TEST_F(NoticeAndCountersTest, ATickReadsOnceThePageHasSettledWithoutHoldingTheThread) {
    OpenWindow();
    ASSERT_TRUE(WaitForCounters(kUseCount, kUsersOnline)) << Text(MainId::标签3);
    std::string page = "<body>";
    for (int i = 1; i < 25; ++i)
        page += "<div>第" + std::to_string(i) + "块</div>";
    page += "<div>软件已被使用：<label id=\"zxrsts1\">7</label>次 当前在线人数：<label id=\"zxrsts\">3</label>人</div>";
    ShowPage(Page(), page + "</body>", "text/html; charset=gbk");

    SendMessageW(window_->Hwnd(), WM_TIMER, static_cast<WPARAM>(MainTimer::时钟5), 0);
    EXPECT_EQ(Text(MainId::标签3), kUseCount) << "read before the page settled";
    EXPECT_EQ(Text(MainId::标签4), kUsersOnline);
    ASSERT_TRUE(WaitForCounters("软件已被使用：7次", "当前在线人数：3人")) << Text(MainId::标签3);
    EXPECT_EQ(CounterPeriod(), 10000u);
}

TEST_F(NoticeAndCountersTest, EveryQueryPressReadsTheNoticeFirst) {
    OpenWindow();
    ASSERT_TRUE(WaitForFeed());
    SetText(window_->Control(MainId::透明标签6), "旧公告");
    SetText(window_->Control(MainId::透明标签5), "旧版");
    // The numbers box is empty: the press ends in a message box, after the notice was asked for.
    MessageBoxAnswerer answerer(IDOK);
    SendMessageW(window_->Control(MainId::按钮_查一下), BM_CLICK, 0, 0);
    EXPECT_TRUE(answerer.WaitForBoxes(1, kBoundMs));
    EXPECT_TRUE(WaitUntil([&] { return Text(MainId::透明标签6) == kNotice; }, kBoundMs)) << Text(MainId::透明标签6);
    EXPECT_EQ(Text(MainId::透明标签5), "旧版") << "the latest version is read once per run";
}

TEST_F(NoticeAndCountersTest, SilentFeedHostNeverHoldsTheWindow) {
    RecordingHttpServer silent;
    ASSERT_TRUE(silent.IsListening());
    // Holds the counter page's request and both feed requests without an answer.
    for (int i = 0; i < 3; ++i)
        silent.AnswerNothing();
    PointAtService(silent.Url(""));
    window_ = std::make_unique<MainWindow>();
    ASSERT_TRUE(window_->Create());
    // Creation is over while the feed host has not answered: the labels still show their
    // design texts (a fetch inside the creation would have ended before, leaving them blank).
    EXPECT_EQ(Text(MainId::透明标签5), "最新版");
    window_->Show();
    // Each fetch gives up after its time-out: an empty feed, so blank labels.
    EXPECT_TRUE(WaitUntil([&] { return Text(MainId::透明标签5).empty(); }, kBoundMs));
    EXPECT_TRUE(silent.WaitForRequests(3, std::chrono::milliseconds(kBoundMs)));
    EXPECT_EQ(Text(MainId::透明标签6), "");
}

TEST_F(NoticeAndCountersTest, UnreachableSitesLeaveCountersAtTheirDesignTexts) {
    PointAtService("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()));
    OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return PageLoads(Page()).finished == 1; }, kBoundMs));
    EXPECT_TRUE(PageLoads(Page()).lastFailed);
    ASSERT_TRUE(WaitForCounterTick());
    EXPECT_EQ(Text(MainId::标签3), "使用次数");
    EXPECT_EQ(Text(MainId::标签4), "使用人数");
    EXPECT_EQ(CounterPeriod(), 1000u);
    EXPECT_TRUE(WaitUntil([&] { return Text(MainId::透明标签5).empty(); }, kBoundMs));
}

TEST_F(NoticeAndCountersTest, TransparentLabelThatBecomesEmptyShowsBlank) {
    OpenWindow();
    ASSERT_TRUE(WaitForFeed());
    HWND version = window_->Control(MainId::透明标签5);
    UpdateWindow(window_->Hwnd());
    ASSERT_TRUE(WaitUntil([&] { return RedPixels(MainId::透明标签5) > 20; }, kBoundMs)) << "the version in red";
    SetText(version, "");
    EXPECT_TRUE(WaitUntil([&] { return RedPixels(MainId::透明标签5) == 0; }, kBoundMs)) << RedPixels(MainId::透明标签5);
}

TEST_F(NoticeAndCountersTest, NoticeLeavesTheAuthorLineWhole) {
    OpenWindow();
    ASSERT_TRUE(WaitForFeed());
    // The notice label's lower edge overlaps the author line's first rows, where its black text
    // begins: painting the notice must not wipe them.
    InvalidateRect(window_->Control(MainId::透明标签6), nullptr, FALSE);
    UpdateWindow(window_->Hwnd());
    RECT overlap;
    const RECT notice = Place(MainId::透明标签6);
    const RECT author = Place(MainId::透明标签1);
    ASSERT_TRUE(IntersectRect(&overlap, &notice, &author));
    auto dark = [](COLORREF c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; };
    EXPECT_TRUE(WaitUntil([&] { return Pixels(overlap, dark) > 5; }, kBoundMs)) << Pixels(overlap, dark);
}

} // namespace
} // namespace radar::test
