#include "app/notice_rules.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/gb18030_ranges.h"
#include "web/text_utils.h"
#include "win/code_page.h"

namespace radar {

namespace {

void AppendFourBytes(std::string& out, uint32_t index) {
    out.push_back(static_cast<char>(0x81 + index / 12600));
    out.push_back(static_cast<char>(0x30 + index / 1260 % 10));
    out.push_back(static_cast<char>(0x81 + index / 10 % 126));
    out.push_back(static_cast<char>(0x30 + index % 10));
}

// The four-byte index of a BMP character, or -1 when GB18030 writes it in one or two bytes.
long FourByteIndex(char16_t c) {
    const auto* end = std::end(kGb18030FourByteRuns);
    const auto* run = std::upper_bound(std::begin(kGb18030FourByteRuns), end, c,
                                       [](char16_t value, const Gb18030Run& r) { return value < r.first; });
    if (run == std::begin(kGb18030FourByteRuns)) return -1;
    --run;
    if (c > run->last) return -1;
    return static_cast<long>(run->index + (c - run->first));
}

// GB18030: what GBK holds keeps its GBK bytes (but the euro sign, which GB18030 gives a
// two-byte code of its own), the rest of the BMP and the other planes take four bytes.
std::string EncodeGb18030(std::u16string_view text) {
    constexpr uint32_t kSupplementaryIndex = 189000; // 0x90 0x30 0x81 0x30
    std::string out;
    std::u16string gbk; // characters waiting for one conversion to GBK
    auto flush = [&] {
        if (gbk.empty()) return;
        out += Utf16ToGbk(gbk);
        gbk.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            flush();
            const uint32_t cp = 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendFourBytes(out, kSupplementaryIndex + cp - 0x10000);
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            flush();
            out.push_back('?');
            continue;
        }
        if (c == 0x20AC) {
            flush();
            out += "\xA2\xE3";
            continue;
        }
        const long index = c < 0x80 ? -1 : FourByteIndex(c);
        if (index < 0) {
            gbk.push_back(c);
            continue;
        }
        flush();
        AppendFourBytes(out, static_cast<uint32_t>(index));
    }
    flush();
    return out;
}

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
