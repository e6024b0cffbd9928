// The notice feed's and the counter page's rules. Narrow literals are GBK here; feed bytes are
// UTF-8 (u8 literals).
#include "app/notice_rules.h"

#include <gtest/gtest.h>

#include <string>

using namespace radar;

namespace {

std::string Utf8(std::u8string_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

struct FeedCase {
    const char* note;
    std::u8string_view feed;
    const char* notice;
    const char* version;
};

const FeedCase kFeedCases[] = {
    {"notice and version", u8"<title>公告：系统维护中-2015</title><title>最新版本：v2.0-2015</title>", "系统维护中",
     "v2.0"},
    {"notice without a dash after it", u8"公告：系统维护中 最新版本：v2", "", ""},
    {"no markers", u8"<rss></rss>", "", ""},
    {"empty feed (failed fetch)", u8"", "", ""},
    {"first notice wins", u8"公告：一-公告：二-", "一", ""},
};

TEST(NoticeRules, NoticeAndLatestVersionFromTheFeed) {
    for (const FeedCase& c : kFeedCases) {
        const std::string text = FeedText(Utf8(c.feed));
        EXPECT_EQ(NoticeFromFeed(text), c.notice) << c.note;
        EXPECT_EQ(LatestVersionFromFeed(text), c.version) << c.note;
    }
}

TEST(NoticeRules, FeedTextIsGb18030) {
    // GBK characters keep their GBK bytes; what GBK lacks gets GB18030's four-byte form.
    EXPECT_EQ(FeedText(Utf8(u8"公告")), "\xB9\xAB\xB8\xE6");
    EXPECT_EQ(FeedText(Utf8(u8"a\U0001F600b")), "a\x94\x39\xFC\x36"
                                                "b");
    EXPECT_EQ(FeedText(Utf8(u8"\u20AC")), "\xA2\xE3");         // the euro sign
    EXPECT_EQ(FeedText(Utf8(u8"\u00A5")), "\x81\x30\x84\x36"); // the yen sign: not in GBK
    EXPECT_EQ(FeedText(Utf8(u8"\u0080x")), "\x81\x30\x81\x30x");
    EXPECT_EQ(FeedText(Utf8(u8"\uFFFF")), "\x84\x31\xA4\x39");
    // Bad UTF-8: one '?' per bad sequence; a zero byte ends the text.
    EXPECT_EQ(FeedText("a\x80"
                       "b\xE5\xBF"
                       "c"),
              "a?b?c");
    EXPECT_EQ(FeedText(std::string("ab\0cd", 5)), "ab");
}

struct CounterCase {
    const char* note;
    std::string text;
    bool read;
    const char* use;
    const char* online;
};

const CounterCase kCounterCases[] = {
    {"both counters", "软件已被使用：<LABEL id=zxrsts1>321</LABEL>次 当前在线人数：<LABEL id=zxrsts>12</LABEL>人", true,
     "软件已被使用：321次", "当前在线人数：12人"},
    {"directory heading", "目录列表 ", true, "软件已被使用：10秒后自动刷新", "当前在线人数：10秒后自动刷新"},
    {"heading without its space is no heading", "目录列表", true, "软件已被使用：次", "当前在线人数：人"},
    {"no markers: empty counts", "<DIV>x</DIV>", true, "软件已被使用：次", "当前在线人数：人"},
    {"quoted serialisation does not match", "<LABEL id=\"zxrsts1\">321</LABEL>次", true, "软件已被使用：次",
     "当前在线人数：人"},
    {"empty text: nothing changes", "", false, "", ""},
};

TEST(NoticeRules, CounterLabelsFromThePageText) {
    for (const CounterCase& c : kCounterCases) {
        CounterReading reading = ReadCounters(c.text);
        EXPECT_EQ(reading.read, c.read) << c.note;
        EXPECT_EQ(reading.useLabel, c.use) << c.note;
        EXPECT_EQ(reading.onlineLabel, c.online) << c.note;
    }
}

} // namespace
