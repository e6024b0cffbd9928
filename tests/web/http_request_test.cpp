// HttpRequest and FetchUrl over the real WinInet, against a local recording server on 127.0.0.1.
#include "web/http_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/support/recording_http_server.h"

namespace radar {
namespace {

using test::RecordingHttpServer;
using test::RequestBodyOf;
using test::RequestHeaderLines;
using namespace std::chrono_literals;

// The request line is the text up to the first CRLF, or the whole text if there is none.
std::string RequestLine(const std::string& raw) {
    return raw.substr(0, raw.find("\r\n"));
}

// Splits on CRLF and always returns at least one item. "a\r\nb" gives {"a","b"}, and a trailing
// CRLF adds a final empty item.
std::vector<std::string> SplitLines(const std::string& block) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = block.find("\r\n", start);
        lines.push_back(block.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

// Counts exact, case-sensitive matches of a whole line.
size_t CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// Lines of the request whose name (before the colon) matches, without regard to case.
std::vector<std::string> LinesNamed(const std::vector<std::string>& lines, std::string name) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // The colon must sit exactly at name.size(), so "Accept" does not match "Accept-Language"
        // lines and vice versa.
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon != name.size()) continue;
        bool same = std::equal(name.begin(), name.end(), line.begin(),
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        if (same) found.push_back(line);
    }
    return found;
}

// Each test gets its own server. SetUp asserts that it listens so that a failed bind stops the
// test before any request.
class HttpRequestTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.IsListening()); }

    // The single request the server saw.
    std::string OnlyRequest() {
        auto requests = server.Requests();
        // EXPECT, not ASSERT, so a wrong count still returns the first request (or empty) and the
        // test continues.
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? std::string() : requests.front();
    }

    RecordingHttpServer server;
};

TEST_F(HttpRequestTest, PlainGetSendsDefaultBlockAndAgent) {
    server.Answer(RecordingHttpServer::Response("200 OK", "", "hello"));
    const std::string url = server.Url("/plain?q=1");
    std::string headers, responseHeaders;
    // The arguments in order are URL, method number, post text, cookie text, returned cookies,
    // header block (in and out), and response headers. The header pointer receives the block that
    // was actually built.
    std::string body = HttpRequest(url, 0, {}, nullptr, nullptr, &headers, &responseHeaders);

    EXPECT_EQ(body, "hello");
    const std::string block = "Accept: */*\r\nReferer: " + url +
                              "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
    EXPECT_EQ(headers, block);

    const std::string raw = OnlyRequest();
    EXPECT_EQ(RequestLine(raw), "GET /plain?q=1 HTTP/1.1");
    EXPECT_EQ(RequestBodyOf(raw), "");
    const auto lines = RequestHeaderLines(raw);
    // The built block is sent as one contiguous run of lines. The User-Agent line is outside it
    // and is sent once, using kDefaultUserAgent. A null cookie pointer with nothing stored sends
    // no Cookie line.
    EXPECT_NE(raw.find("\r\n" + block + "\r\n"), std::string::npos) << raw;
    for (const std::string& line : SplitLines(block))
        EXPECT_EQ(CountLines(lines, line), 1u) << line;
    EXPECT_EQ(LinesNamed(lines, "User-Agent"),
              std::vector<std::string>{std::string("User-Agent: ") + kDefaultUserAgent});
    EXPECT_EQ(LinesNamed(lines, "Accept").size(), 1u);
    EXPECT_EQ(LinesNamed(lines, "Cookie").size(), 0u);
    EXPECT_EQ(responseHeaders.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << responseHeaders;
}

// A caller's User-Agent replaces the default on the wire. It also stays first in the written-back
// block, ahead of the default lines.
TEST_F(HttpRequestTest, CallerAgentIsSentOnce) {
    std::string headers = "User-Agent: Radar-Test/2.0";
    HttpRequest(server.Url("/agent"), 0, {}, nullptr, nullptr, &headers);
    const auto lines = RequestHeaderLines(OnlyRequest());
    EXPECT_EQ(LinesNamed(lines, "User-Agent"), std::vector<std::string>{"User-Agent: Radar-Test/2.0"});
    EXPECT_EQ(headers.rfind("User-Agent: Radar-Test/2.0\r\nAccept: */*\r\n", 0), 0u) << headers;
}

TEST_F(HttpRequestTest, MethodNumbersGiveVerbs) {
    // Only 1 and 2 have their own verbs; 5 and -1 fall back to GET. The server records requests in
    // the order they were sent.
    const std::pair<int, const char*> cases[] = {{0, "GET"}, {1, "POST"}, {2, "HEAD"}, {5, "GET"}, {-1, "GET"}};
    for (auto [method, verb] : cases) {
        HttpRequest(server.Url("/verb"), method);
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(RequestLine(requests[i]), std::string(cases[i].second) + " /verb HTTP/1.1") << cases[i].first;
    }
}

// postBytes is in and out. When empty, the post text is sent and copied into it. When filled, it
// wins over the text and is sent byte for byte, zero and 0xFF included. For POST, Content-Length
// equals the length of the body sent.
TEST_F(HttpRequestTest, BodyRules) {
    using namespace std::string_literals;
    struct Case {
        int method;
        std::string postText;
        std::string postBytes;
        std::string sent;
        std::string postBytesAfter;
    } cases[] = {
        {0, "a=1", "", "", ""},                                   // GET sends no body
        {1, "a=1&b=2", "", "a=1&b=2", "a=1&b=2"},                 // the text, also written back
        {1, "ignored", "b\0y\xfft"s, "b\0y\xfft"s, "b\0y\xfft"s}, // bytes take precedence
        {1, "", "", "", ""},                                      // neither: empty body
    };
    for (Case& c : cases) {
        HttpRequest(server.Url("/body"), c.method, c.postText, nullptr, nullptr, nullptr, nullptr, false, &c.postBytes);
        EXPECT_EQ(c.postBytes, c.postBytesAfter) << c.postText;
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].postText);
        EXPECT_EQ(RequestBodyOf(requests[i]), cases[i].sent);
        auto length = LinesNamed(RequestHeaderLines(requests[i]), "Content-Length");
        if (cases[i].method == 1) {
            EXPECT_EQ(length, std::vector<std::string>{"Content-Length: " + std::to_string(cases[i].sent.size())});
        }
    }
}

TEST_F(HttpRequestTest, AcceptRuleIsCaseSensitive) {
    std::string upper = "Accept: text/html";
    HttpRequest(server.Url("/accept"), 0, {}, nullptr, nullptr, &upper);
    std::string lower = "accept: text/html";
    HttpRequest(server.Url("/accept"), 0, {}, nullptr, nullptr, &lower);

    EXPECT_EQ(SplitLines(upper)[0], "Accept: text/html");
    EXPECT_EQ(CountLines(SplitLines(upper), "Accept: */*"), 0u);
    EXPECT_EQ(SplitLines(lower)[0], "accept: text/html");
    EXPECT_EQ(SplitLines(lower)[1], "Accept: */*");

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(LinesNamed(RequestHeaderLines(requests[0]), "Accept"), std::vector<std::string>{"Accept: text/html"});
}

// Set-Cookie lines of any case are collected as "name=value" items joined with "; ", and
// attributes such as path are dropped. The response headers come back with the name normalised.
// `returned` is overwritten on every call, so a response with no cookies leaves it empty rather
// than stale.
TEST_F(HttpRequestTest, SetCookieOfMixedCaseIsReturned) {
    server.Answer(RecordingHttpServer::Response("200 OK", "Set-Cookie: a=1; path=/sc\r\nset-cookie: b=2\r\n", "x"));
    server.Answer(RecordingHttpServer::Response("200 OK", "", "y"));
    std::string returned = "stale", responseHeaders;
    HttpRequest(server.Url("/sc/one"), 0, {}, nullptr, &returned, nullptr, &responseHeaders);
    EXPECT_EQ(returned, "a=1; b=2");
    EXPECT_NE(responseHeaders.find("\r\nSet-Cookie: b=2\r\n"), std::string::npos) << responseHeaders;
    EXPECT_EQ(responseHeaders.find("set-cookie"), std::string::npos) << responseHeaders;

    HttpRequest(server.Url("/other"), 0, {}, nullptr, &returned);
    EXPECT_EQ(returned, "");
}

// The Cookie line carries the caller's text unchanged. Afterwards `cookies` holds the merge, with
// the response's items first and then old items the server did not set again. A value of "deleted"
// removes the name. In the second call, c=deleted leaves only a=1.
TEST_F(HttpRequestTest, OwnCookiesAreSentAndMerged) {
    server.Answer(RecordingHttpServer::Response("200 OK", "Set-Cookie: a=9; path=/own\r\nSet-Cookie: b=2\r\n", ""));
    server.Answer(RecordingHttpServer::Response("200 OK", "Set-Cookie: c=deleted; path=/own\r\n", ""));
    std::string cookies = "a=1; c=3", returned;
    HttpRequest(server.Url("/own/1"), 0, {}, &cookies, &returned);
    EXPECT_EQ(cookies, "a=9; b=2; c=3");
    EXPECT_EQ(returned, "a=9;b=2"); // the merge takes the spaces out

    cookies = "a=1; c=3";
    HttpRequest(server.Url("/own/2"), 0, {}, &cookies, &returned);
    EXPECT_EQ(cookies, "a=1");

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(LinesNamed(RequestHeaderLines(requests[0]), "Cookie"), std::vector<std::string>{"Cookie: a=1; c=3"});
    EXPECT_EQ(LinesNamed(RequestHeaderLines(requests[1]), "Cookie"), std::vector<std::string>{"Cookie: a=1; c=3"});
}

// With no cookie pointer, WinInet's own store keeps jar=1 and sends it on the next request.
// Passing a cookie text, even an empty one, stops that store from being used, so no Cookie line is
// sent.
TEST_F(HttpRequestTest, WinInetKeepsCookiesOnlyWhenNoCookieTextIsPassed) {
    server.Answer(RecordingHttpServer::Response("200 OK", "Set-Cookie: jar=1; path=/jar\r\n", ""));
    HttpRequest(server.Url("/jar/set"));
    HttpRequest(server.Url("/jar/get"));
    std::string cookies;
    HttpRequest(server.Url("/jar/get"), 0, {}, &cookies);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(LinesNamed(RequestHeaderLines(requests[1]), "Cookie"), std::vector<std::string>{"Cookie: jar=1"});
    EXPECT_EQ(LinesNamed(RequestHeaderLines(requests[2]), "Cookie").size(), 0u);
}

// Redirects are followed by default, and the body of the target is returned. The eighth argument,
// true, switches that off: the 302 body and status line come back, and /target is not requested
// again.
TEST_F(HttpRequestTest, RedirectsFollowedUnlessSwitchedOff) {
    const std::string location = "Location: " + server.Url("/target") + "\r\n";
    server.Answer(RecordingHttpServer::Response("302 Found", location, "moved"));
    server.Answer(RecordingHttpServer::Response("200 OK", "", "arrived"));
    EXPECT_EQ(HttpRequest(server.Url("/from")), "arrived");

    server.Answer(RecordingHttpServer::Response("302 Found", location, "moved"));
    std::string responseHeaders;
    EXPECT_EQ(HttpRequest(server.Url("/from"), 0, {}, nullptr, nullptr, nullptr, &responseHeaders, true), "moved");
    EXPECT_EQ(responseHeaders.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << responseHeaders;

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(RequestLine(requests[0]), "GET /from HTTP/1.1");
    EXPECT_EQ(RequestLine(requests[1]), "GET /target HTTP/1.1");
    EXPECT_EQ(RequestLine(requests[2]), "GET /from HTTP/1.1");
}

// A URL without a scheme is sent as plain HTTP to the host and port it names.
TEST_F(HttpRequestTest, UrlWithoutSchemeIsPlainHttp) {
    server.Answer(RecordingHttpServer::Response("200 OK", "", "ok"));
    const std::string url = "127.0.0.1:" + std::to_string(server.Port()) + "/a?b=c";
    EXPECT_EQ(HttpRequest(url), "ok");
    EXPECT_EQ(RequestLine(OnlyRequest()), "GET /a?b=c HTTP/1.1");
}

// The tenth argument is the proxy. The local server acts as the proxy, so the request line carries
// the absolute URL and port 9 itself is never contacted.
TEST_F(HttpRequestTest, PlainHttpThroughProxy) {
    server.Answer(RecordingHttpServer::Response("200 OK", "", "via proxy"));
    const std::string proxy = "127.0.0.1:" + std::to_string(server.Port());
    std::string body =
        HttpRequest("http://127.0.0.1:9/feed?x=1", 0, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr, proxy);
    EXPECT_EQ(body, "via proxy");
    EXPECT_EQ(RequestLine(OnlyRequest()), "GET http://127.0.0.1:9/feed?x=1 HTTP/1.1");
}

// An https target through a proxy makes a CONNECT for host:port first. The 502 answer ends the
// request with an empty body.
TEST_F(HttpRequestTest, SecureUrlThroughProxyAsksForTunnel) {
    server.Answer(RecordingHttpServer::Response("502 Bad Gateway", "", ""));
    const std::string proxy = "127.0.0.1:" + std::to_string(server.Port());
    std::string body =
        HttpRequest("https://127.0.0.1:9/s", 0, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr, proxy);
    EXPECT_EQ(body, "");
    EXPECT_EQ(RequestLine(OnlyRequest()), "CONNECT 127.0.0.1:9 HTTP/1.1");
}

// After a refused connection, the body and response headers are empty and `returned` is reset to
// empty. The cookie text is left as passed because no Set-Cookie arrived to merge.
TEST_F(HttpRequestTest, RefusedConnection) {
    const std::string url = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/gone";
    std::string cookies = "a=1; b=2", returned = "stale", headers, responseHeaders = "stale";
    std::string body = HttpRequest(url, 0, {}, &cookies, &returned, &headers, &responseHeaders);
    EXPECT_EQ(body, "");
    // The request was opened, so the block and the cookie texts are processed as usual.
    EXPECT_EQ(headers.rfind("Accept: */*\r\nReferer: " + url + "\r\n", 0), 0u) << headers;
    EXPECT_EQ(responseHeaders, "");
    EXPECT_EQ(returned, "");
    EXPECT_EQ(cookies, "a=1; b=2");
}

// An out-of-range port and an empty host fail before any request is opened. Every in-and-out text
// keeps its value, the post text is not copied into the bytes, and the server sees nothing.
TEST_F(HttpRequestTest, FailureBeforeRequestLeavesTextsUntouched) {
    const char* urls[] = {"http://127.0.0.1:70000/x", "http:///x"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        std::string cookies = "a=1", returned = "r", headers = "X-Keep: 1", responseHeaders = "h", bytes;
        EXPECT_EQ(HttpRequest(url, 1, "p=1", &cookies, &returned, &headers, &responseHeaders, false, &bytes), "");
        EXPECT_EQ(cookies, "a=1");
        EXPECT_EQ(returned, "r");
        EXPECT_EQ(headers, "X-Keep: 1");
        EXPECT_EQ(responseHeaders, "h");
        EXPECT_EQ(bytes, "");
    }
    EXPECT_TRUE(server.Requests().empty());
}

// 151 Set-Cookie lines, more than 5000 bytes of headers. The returned cookies keep the order of
// the lines, from first to last.
TEST_F(HttpRequestTest, LongHeaderBlockIsReadWhole) {
    std::string lines;
    for (int i = 0; i < 150; ++i)
        lines += "Set-Cookie: cookie" + std::to_string(i) + "=value; path=/long\r\n";
    lines += "Set-Cookie: last=1; path=/long\r\n";
    server.Answer(RecordingHttpServer::Response("200 OK", lines, "body"));
    std::string returned, responseHeaders;
    EXPECT_EQ(HttpRequest(server.Url("/long"), 0, {}, nullptr, &returned, nullptr, &responseHeaders), "body");
    EXPECT_GT(responseHeaders.size(), 5000u);
    EXPECT_EQ(returned.rfind("cookie0=value; cookie1=value; ", 0), 0u);
    EXPECT_TRUE(returned.ends_with("; cookie149=value; last=1")) << returned.substr(returned.size() - 60);
}

// FetchUrl sends kFetchUserAgent, and the body bytes come back as received, UTF-8 included.
TEST_F(HttpRequestTest, FetchUrlReturnsBody) {
    server.Answer(RecordingHttpServer::Response("200 OK", "", "公告：测试-1"));
    EXPECT_EQ(FetchUrl(server.Url("/feed?uin=1")), "公告：测试-1");
    const std::string raw = OnlyRequest();
    EXPECT_EQ(RequestLine(raw), "GET /feed?uin=1 HTTP/1.1");
    EXPECT_EQ(LinesNamed(RequestHeaderLines(raw), "User-Agent"),
              std::vector<std::string>{std::string("User-Agent: ") + kFetchUserAgent});
}

// The status is reported even for a 404, and the body is still returned alongside the
// Content-Type.
TEST_F(HttpRequestTest, FetchUrlReportsStatusAndContentType) {
    server.Answer(RecordingHttpServer::Response("404 Not Found", "Content-Type: text/html; charset=gbk\r\n", "无"));
    FetchAnswer answer;
    EXPECT_EQ(FetchUrl(server.Url("/missing"), {}, &answer), "无");
    EXPECT_EQ(answer.status, 404u);
    EXPECT_EQ(answer.contentType, "text/html; charset=gbk");
}

TEST_F(HttpRequestTest, FetchUrlOfCutOffBodyIsEmpty) {
    // The connection closes after 5 of the 100 bytes the header promises.
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nshort");
    FetchAnswer answer;
    // A body shorter than its Content-Length gives an empty result and status 0, never the partial
    // text.
    EXPECT_EQ(FetchUrl(server.Url("/cut"), {}, &answer), "");
    EXPECT_EQ(answer.status, 0u);
}

// A refused port returns within the connect timeout plus two seconds of slack.
TEST_F(HttpRequestTest, FetchUrlOfRefusedHostIsEmpty) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FetchUrl("http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/feed"), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kFetchConnectTimeoutMs) + 2s);
}

// The server accepts the request but never answers. The fetch must give up within receiveMs plus
// slack. WaitForRequests shows that the request did arrive, so the time was spent waiting for the
// answer, not for the connection.
TEST_F(HttpRequestTest, FetchUrlGivesUpOnSilentHost) {
    server.AnswerNothing();
    const FetchTimeouts timeouts{1000, 700};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FetchUrl(server.Url("/silent"), timeouts), "");
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(timeouts.receiveMs) + 2s);
    EXPECT_TRUE(server.WaitForRequests(1, 1s));
}

} // namespace
} // namespace radar
