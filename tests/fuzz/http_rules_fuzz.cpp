// URL splitting, the request's header rules and the cookie rules over any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "web/http_rules.h"
#include "web/text_utils.h"

using namespace radar;
using radar::fuzz::Check;
using radar::fuzz::FuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    // Each bit of this byte picks an option: bit 0 for UrlHost, bits 1 to 3 for RequestFlags, bit
    // 4 for ProxyName and bit 5 for whether the cookies also act as the POST body.
    const unsigned switches = input.Byte();
    const std::string_view url = input.Text();
    const std::string_view headers = input.Text();
    const std::string_view cookies = input.Text();
    // The response takes all remaining bytes, zero bytes included.
    const std::string_view response = input.Rest();

    const std::string host = UrlHost(url, switches & 1);
    Check(host.find('/') == std::string::npos);
    const int port = UrlPort(url);
    Check(port >= 0 && port <= 1000000);
    const std::string path = UrlPath(url);
    Check(!path.empty() && path[0] == '/');
    // A path other than "/" must appear word for word in the URL.
    Check(path == "/" || url.find(path) != std::string_view::npos);

    // The agent is one header value: it never runs into the next header line.
    const std::string agent = RequestUserAgent(headers);
    Check(!agent.empty());
    Check(agent.find("\r\n") == std::string::npos);
    // The agent either comes from the headers or is the default.
    Check(agent == kDefaultUserAgent || headers.find(agent) != std::string_view::npos);

    // These results are thrown away; the calls run only so the sanitizers can catch out-of-bounds
    // access.
    HeaderValue(headers);
    CookieName(cookies);
    // Subtracting 128 also passes negative and out-of-range method numbers.
    MethodVerb(static_cast<int>(switches) - 128);
    IsSecureUrl(url);
    RequestFlags(switches & 2, switches & 4, switches & 8);
    ProxyName(cookies, switches & 16);
    const std::string block = BuildHeaderBlock(headers, url, cookies);
    Check(ContainsText(block, "Accept:") && ContainsText(block, "Content-Type:"));
    std::string postBytes(switches & 32 ? cookies : std::string_view());
    RequestBody(MethodVerb(switches % 3), headers, postBytes);

    const std::string normalized = NormalizeSetCookie(response);
    // Normalising keeps the response's byte length.
    Check(normalized.size() == response.size());
    std::string returned = ReturnedCookies(normalized);
    std::string old(cookies);
    const std::string merged = MergeCookies(old, returned);
    // Merging the returned cookies must leave a result equal to the original cookies, and no item
    // in it may end in "=deleted".
    Check(merged == old);
    for (const std::string& item : SplitText(merged, "; ")) Check(!item.ends_with("=deleted"));
    return 0;
}
