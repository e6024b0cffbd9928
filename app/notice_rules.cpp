#include "app/notice_rules.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include "web/text_utils.h"
#include "win/code_page.h"

namespace radar {

namespace {

#ifdef _WIN32
constexpr UINT kGb18030CodePage = 54936;

std::string EncodeGb18030(const std::u16string& text) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(kGb18030CodePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(kGb18030CodePage, 0, wide, length, out.data(), size, nullptr, nullptr);
    return out;
}
#else
std::string EncodeGb18030(const std::u16string& text) {
    iconv_t cd = iconv_open("GB18030", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in;
    for (char16_t c : text) {
        in.push_back(static_cast<char>(c & 0xFF));
        in.push_back(static_cast<char>(c >> 8));
    }
    std::string out(in.size() * 2 + 16, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        // GB18030 holds every character; only a lone surrogate stops it: it becomes '?'.
        if (dstLeft == 0) break;
        *dst++ = '?';
        --dstLeft;
        src += 2;
        srcLeft -= 2;
    }
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}
#endif

} // namespace

std::string FeedText(std::string_view bytes) {
    std::u16string text = Utf8ToUtf16(bytes);
    for (char16_t& c : text)
        if (c == 0xFFFD) c = u'?';
    return TextFromBytes(EncodeGb18030(text));
}

std::string NoticeFromFeed(std::string_view feedText) {
    return TextBetween(feedText, "公告：", "-");
}

std::string LatestVersionFromFeed(std::string_view feedText) {
    return TextBetween(feedText, "最新版本：", "-");
}

CounterReading ReadCounters(std::string_view pageText) {
    CounterReading reading;
    if (pageText.empty()) return reading;
    reading.read = true;
    if (pageText == kDirectoryHeading) {
        reading.useLabel = "软件已被使用：10秒后自动刷新";
        reading.onlineLabel = "当前在线人数：10秒后自动刷新";
        return reading;
    }
    reading.useLabel = "软件已被使用：" + TextBetweenAt(pageText, "id=zxrsts1>", "</LABEL>次") + "次";
    reading.onlineLabel = "当前在线人数：" + TextBetweenAt(pageText, "id=zxrsts>", "</LABEL>人") + "人";
    return reading;
}

} // namespace radar
