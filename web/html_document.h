#pragma once
// A page as a tree of elements, text and comments, read by a tolerant HTML parser, and the
// readings the counter reader needs: the body, elements by tag, attributes, inner text and
// inner HTML.
//
// The parser never fails. It decodes the bytes by the page's declared character set (a byte
// order mark, the charset of the Content-Type, then a <meta> in the first bytes; UTF-8 and
// GBK/GB2312/GB18030), or by guessing (valid UTF-8, else GBK) when none is declared. Broken
// markup is taken as a browser would in spirit: unclosed elements end with their parent,
// stray end tags are dropped, misnested ones close what lies inside them, void elements never
// hold content, script and style are raw text, entities are decoded where they are known.
//
// Inner HTML is written as the old Internet Explorer engine wrote it, whatever the source's
// spelling: upper-case tag names, lower-case attribute names, simple attribute values without
// quotes (<LABEL id=zxrsts1>), others in double quotes.
//
// Elements nested deeper than kMaxHtmlDepth are kept, flattened at that depth, so every walk
// over the tree is bounded.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace radar {

inline constexpr size_t kMaxHtmlDepth = 200;

enum class HtmlNodeKind { Element, Text, Comment };

struct HtmlAttribute {
    std::string name; // ASCII lower case
    std::u16string value;
    bool hasValue = false; // written as name=value, else as the bare name
};

struct HtmlNode {
    HtmlNodeKind kind = HtmlNodeKind::Element;
    std::string tag; // elements: ASCII lower case
    std::vector<HtmlAttribute> attributes;
    std::u16string text; // text and comments
    int parent = -1;
    std::vector<int> children;
};

enum class HtmlCharset { Utf8, Gbk, Utf16Le, Utf16Be };

class HtmlDocument {
public:
    // An empty document: a root with no children.
    HtmlDocument();

    // contentType: the Content-Type the page came with (may be empty).
    static HtmlDocument Parse(std::string_view bytes, std::string_view contentType = {});
    static HtmlDocument ParseText(std::u16string_view text);

    // Node 0 is the root, which holds the top-level nodes; it is not an element of the page.
    int Root() const { return 0; }
    const HtmlNode& Node(int id) const { return nodes_[static_cast<size_t>(id)]; }
    size_t NodeCount() const { return nodes_.size(); }
    HtmlCharset Charset() const { return charset_; }

    // The page's body element; the root when the page has none.
    int Body() const;
    // The elements below 'under' (not itself) in document order; an empty tag takes all, else
    // the tag is compared without case.
    std::vector<int> Elements(int under, std::string_view tag = {}) const;
    // The attribute's value (name without case); empty when absent.
    std::u16string Attribute(int element, std::string_view name) const;
    std::u16string InnerHtml(int element) const;
    std::u16string OuterHtml(int element) const;
    // The text a reader sees: script, style and comments left out, white space collapsed,
    // CR LF at <br> and between block elements, trimmed at both ends.
    std::u16string InnerText(int element) const;
    // Tag name in upper case, as the engine reports it.
    std::u16string TagName(int element) const;

private:
    friend class HtmlTreeBuilder;
    void AppendHtml(int node, std::u16string& out) const;

    std::vector<HtmlNode> nodes_;
    HtmlCharset charset_ = HtmlCharset::Utf8;
};

// The character set a page's bytes are read in (exposed for tests).
HtmlCharset DetectHtmlCharset(std::string_view bytes, std::string_view contentType);

} // namespace radar
