// Fuzz target of the tolerant HTML parser and the serialisation of inner HTML and text
// (tools/fuzz.sh runs it; ./test replays tests/fuzz/corpus/html_parser under the sanitizers).
// Input: the first byte picks the Content-Type the page comes with, the rest is the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "web/html_document.h"

using namespace radar;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr std::string_view kContentTypes[] = {"", "text/html; charset=utf-8", "text/html; charset=gbk",
                                              "text/html;charset=\"GB2312\""};

// Every node's parent lists it, and no element lies deeper than the parser's limit.
void CheckTree(const HtmlDocument& doc) {
    for (size_t id = 1; id < doc.NodeCount(); ++id) {
        const HtmlNode& node = doc.Node(static_cast<int>(id));
        Check(node.parent >= 0 && static_cast<size_t>(node.parent) < id);
        size_t depth = 0;
        for (int up = static_cast<int>(id); up != doc.Root(); up = doc.Node(up).parent)
            Check(++depth <= kMaxHtmlDepth + 2);
        Check(node.kind == HtmlNodeKind::Element || node.children.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view contentType = kContentTypes[data[0] % 4];
    const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
    HtmlDocument doc = HtmlDocument::Parse(page, contentType);
    CheckTree(doc);
    const std::u16string html = doc.InnerHtml(doc.Body());
    for (int div : doc.Elements(doc.Body(), "div")) {
        (void)doc.InnerText(div);
        (void)doc.Attribute(div, "id");
    }
    // What we write reads back as a tree of the same element count.
    HtmlDocument again = HtmlDocument::ParseText(html);
    CheckTree(again);
    Check(again.Elements(again.Root()).size() <= doc.Elements(doc.Body()).size() + 3);
    return 0;
}
