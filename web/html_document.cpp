/*
 * Turns the bytes of a web page into a tree of nodes and answers questions about it. Parse picks a
 * charset in this order: byte-order mark, content type, meta tag, then a UTF-8 check that falls
 * back to GBK. It decodes the page to UTF-16 and hands it to HtmlTreeBuilder, which walks the text
 * once. The builder appends every node to nodes_, with index 0 as a tagless root, and links
 * parents and children by index. A stack of open elements decides where each node goes. The
 * queries only read that vector: Elements walks it in document order, AppendHtml writes it back as
 * markup, and TextCollector flattens it into visible text.
 */
#include "web/html_document.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>

#include "win/code_page.h"

namespace radar {

namespace {

// Folds only ASCII A to Z. Every other character, non-ASCII letters included, stays as it is, so
// name comparisons do not depend on the locale.
char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// This is HTML white space only. A no-break space (0xA0) is not in the set, so InnerText keeps it
// rather than collapsing it.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Element names are kept as ASCII; other characters of a name become '?' (no real tag has them).
std::string NameOf(std::u16string_view text) {
    std::string name;
    name.reserve(text.size());
    for (char16_t c : text)
        name.push_back(c < 0x80 ? LowerAscii(static_cast<char>(c)) : '?');
    return name;
}

bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Void elements never get children: StartTag adds them without opening them, and AppendHtml writes
// no end tag for them.
bool IsVoid(std::string_view tag) {
    return IsOneOf(tag, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img", "input",
                         "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// The content of these elements runs to the matching end tag as one text node, neither parsed nor
// entity-decoded. AppendHtml writes that text back unescaped.
bool IsRawText(std::string_view tag) {
    return IsOneOf(tag, {"script", "style", "xmp", "iframe", "noembed", "noframes"});
}

// These work like raw text, except that entities are decoded when the content is read.
bool IsEscapableRawText(std::string_view tag) {
    return tag == "textarea" || tag == "title";
}

// Block elements put line breaks around their text in InnerText.
bool IsBlock(std::string_view tag) {
    return IsOneOf(tag, {"address",  "article", "aside",  "blockquote", "center", "dd",   "div", "dl", "dt",
                         "fieldset", "figure",  "footer", "form",       "h1",     "h2",   "h3",  "h4", "h5",
                         "h6",       "header",  "hr",     "li",         "main",   "menu", "nav", "ol", "p",
                         "pre",      "section", "table",  "tr",         "ul",     "body", "html"});
}

// Start tags that end an open paragraph.
bool ClosesParagraph(std::string_view tag) {
    return IsBlock(tag) && tag != "body" && tag != "html" && tag != "tr";
}

// ---- decoding -------------------------------------------------------------------------------

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

// The value after "charset=" in text (already lower case); empty when there is none.
std::string CharsetParameter(std::string_view lowered) {
    size_t at = lowered.find("charset");
    while (at != std::string_view::npos) {
        size_t pos = at + 7;
        while (pos < lowered.size() && (lowered[pos] == ' ' || lowered[pos] == '\t'))
            ++pos;
        // E.g. `text/html; charset = "gbk"` gives gbk: spaces before '=' and spaces or quotes
        // after it are skipped. The value ends at the first character that is not a letter, digit,
        // '-' or '_'.
        if (pos < lowered.size() && lowered[pos] == '=') {
            ++pos;
            while (pos < lowered.size() && (lowered[pos] == ' ' || lowered[pos] == '"' || lowered[pos] == '\''))
                ++pos;
            size_t end = pos;
            while (end < lowered.size() && (std::isalnum(static_cast<unsigned char>(lowered[end])) ||
                                            lowered[end] == '-' || lowered[end] == '_'))
                ++end;
            if (end > pos) return std::string(lowered.substr(pos, end - pos));
        }
        // An occurrence without '=' or without a value is passed over, and the search goes on
        // after it.
        at = lowered.find("charset", at + 7);
    }
    return {};
}

// Unknown names return false and leave charset untouched, so the caller moves on to its next clue.
bool CharsetByName(std::string_view name, HtmlCharset& charset) {
    if (name == "utf-8" || name == "utf8") {
        charset = HtmlCharset::Utf8;
        return true;
    }
    if (name == "gbk" || name == "gb2312" || name == "gb18030" || name == "x-gbk" || name == "cp936" ||
        name == "windows-936" || name == "euc-cn" || name == "csgb2312") {
        charset = HtmlCharset::Gbk;
        return true;
    }
    return false;
}

// The charset of the first <meta> that declares one, within the first bytes of the page.
std::string MetaCharset(std::string_view bytes) {
    // Only the first 4096 bytes are searched, so a meta tag beyond them is not seen. A meta tag
    // without '>' runs to the end of that head.
    const std::string head = Lowered(bytes.substr(0, std::min<size_t>(bytes.size(), 4096)));
    size_t at = head.find("<meta");
    while (at != std::string::npos) {
        size_t end = head.find('>', at);
        std::string_view tag = std::string_view(head).substr(at, end == std::string::npos ? head.npos : end - at);
        std::string name = CharsetParameter(tag);
        if (!name.empty()) return name;
        at = head.find("<meta", at + 5);
    }
    return {};
}

// Accepts only well-formed UTF-8. Overlong forms, values above 0x10FFFF, surrogates, stray
// continuation bytes, lead bytes F8 and up, and sequences cut off by the end all fail. E.g. C0 80
// decodes to 0, below the 0x80 minimum for two bytes.
bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        uint32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // The lead byte needs 'extra' bytes after it; fewer left means a truncated sequence.
        if (bytes.size() - i <= extra) return false;
        // Keeps the lead byte's payload bits: 5 for a two-byte form, 4 for three bytes and 3 for
        // four.
        uint32_t cp = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Pairs bytes into code units in the given order. An odd last byte is dropped, and surrogate pairs
// pass through unchecked.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return text;
}

// Converts in pieces that end at a line break, so a zero byte in the page (the converters
// stop at one) costs only its own line; the zero bytes themselves are dropped.
template <class Convert> std::u16string DecodeInPieces(std::string_view bytes, Convert convert) {
    // E.g. "ab\0\0cd" converts "ab", then an empty piece, then "cd".
    std::u16string text;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t zero = bytes.find('\0', start);
        std::string_view piece = bytes.substr(start, zero == std::string_view::npos ? bytes.npos : zero - start);
        text += convert(piece);
        if (zero == std::string_view::npos) break;
        start = zero + 1;
    }
    return text;
}

// ---- entities -------------------------------------------------------------------------------

struct NamedEntity {
    std::u16string_view name;
    char16_t value;
};

// Names are looked up exactly, with case, so "&AMP;" is not decoded. Named references not in this
// table stay as written.
constexpr NamedEntity kEntities[] = {
    {u"amp", u'&'},      {u"lt", u'<'},       {u"gt", u'>'},      {u"quot", u'"'},     {u"apos", u'\''},
    {u"nbsp", 0x00A0},   {u"copy", 0x00A9},   {u"reg", 0x00AE},   {u"middot", 0x00B7}, {u"times", 0x00D7},
    {u"divide", 0x00F7}, {u"laquo", 0x00AB},  {u"raquo", 0x00BB}, {u"ldquo", 0x201C},  {u"rdquo", 0x201D},
    {u"lsquo", 0x2018},  {u"rsquo", 0x2019},  {u"mdash", 0x2014}, {u"ndash", 0x2013},  {u"hellip", 0x2026},
    {u"yen", 0x00A5},    {u"deg", 0x00B0},    {u"bull", 0x2022},  {u"trade", 0x2122},  {u"ensp", 0x2002},
    {u"emsp", 0x2003},   {u"thinsp", 0x2009}, {u"shy", 0x00AD},   {u"sect", 0x00A7},   {u"para", 0x00B6},
};

// Zero, values past 0x10FFFF and lone surrogates become U+FFFD. Above the BMP a surrogate pair is
// written: 0x1F600 minus 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
void AppendCodePoint(std::u16string& out, uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Decodes the entity at text[pos] == '&' into out and returns the position after it; returns
// pos when no entity starts there (the '&' is then taken as it is).
size_t DecodeEntity(std::u16string_view text, size_t pos, std::u16string& out) {
    size_t i = pos + 1;
    if (i < text.size() && text[i] == u'#') {
        ++i;
        bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex) ++i;
        uint32_t value = 0;
        size_t digits = 0;
        for (; i < text.size(); ++i) {
            char16_t c = text[i];
            int d = -1;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            if (d < 0) break;
            // Accumulation stops once the value passes 0x10FFFF, so the 32-bit value cannot wrap.
            // The remaining digits are still consumed and the result becomes U+FFFD; e.g.
            // "&#99999999;" yields U+FFFD.
            if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            ++digits;
        }
        // With no digits, as in "&#;" or "&#x;", there is no reference, and the caller keeps the
        // '&'.
        if (digits == 0) return pos;
        // The closing ';' is optional, for numeric and named references alike.
        if (i < text.size() && text[i] == u';') ++i;
        AppendCodePoint(out, value);
        return i;
    }
    size_t end = i;
    // The name is the whole run of up to 10 letters and digits. So "&ampx" looks up "ampx", finds
    // nothing and is kept as written.
    while (end < text.size() && end - i < 10 &&
           ((text[end] >= u'a' && text[end] <= u'z') || (text[end] >= u'A' && text[end] <= u'Z') ||
            (text[end] >= u'0' && text[end] <= u'9')))
        ++end;
    std::u16string_view name = text.substr(i, end - i);
    for (const NamedEntity& e : kEntities) {
        if (e.name != name) continue;
        out.push_back(e.value);
        return end < text.size() && text[end] == u';' ? end + 1 : end;
    }
    return pos;
}

// E.g. "a&lt;b &c" becomes "a<b &c": the unknown "&c" keeps its '&', and scanning resumes just
// after it.
std::u16string DecodeEntities(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t amp = text.find(u'&', pos);
        if (amp == std::u16string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, amp - pos));
        size_t next = DecodeEntity(text, amp, out);
        if (next == amp) {
            out.push_back(u'&');
            next = amp + 1;
        }
        pos = next;
    }
    return out;
}

// Position of "</tag" (any case) followed by a character that ends a tag name, from pos; npos
// when there is none.
size_t FindEndTag(std::u16string_view text, size_t pos, std::string_view tag) {
    // The tag is lower case, and the text is folded while matching, so "</SCRIPT >" matches script
    // but "</scripts>" does not. After a miss the search resumes past its "</".
    while (pos < text.size()) {
        size_t lt = text.find(u"</", pos);
        if (lt == std::u16string_view::npos) return lt;
        size_t i = lt + 2;
        size_t k = 0;
        while (k < tag.size() && i + k < text.size() && LowerAscii(text[i + k]) == static_cast<char16_t>(tag[k]))
            ++k;
        if (k == tag.size()) {
            size_t after = i + k;
            if (after >= text.size() || IsSpace(text[after]) || text[after] == u'>' || text[after] == u'/') return lt;
        }
        pos = lt + 2;
    }
    return std::u16string_view::npos;
}

} // namespace

// ---- tree building --------------------------------------------------------------------------

class HtmlTreeBuilder {
public:
    // open_ is the stack of open elements, held as node ids. The root, 0, sits at its bottom for
    // the whole run.
    explicit HtmlTreeBuilder(HtmlDocument& document) : doc_(document) { open_.push_back(0); }

    void Run(std::u16string_view text) {
        size_t pos = 0;
        while (pos < text.size()) {
            if (text[pos] != u'<') {
                size_t lt = text.find(u'<', pos);
                if (lt == std::u16string_view::npos) lt = text.size();
                // Text between tags is decoded at once. Markup is handed to Markup, which returns
                // the position to go on from.
                AddText(DecodeEntities(text.substr(pos, lt - pos)));
                pos = lt;
                continue;
            }
            pos = Markup(text, pos);
        }
    }

private:
    int Current() const { return open_.back(); }
    HtmlNode& NodeAt(int id) { return doc_.nodes_[static_cast<size_t>(id)]; }

    // The id is the node's index in nodes_. The parent is looked up again after push_back, because
    // the push can move the vector and a reference taken earlier would dangle.
    int AddNode(HtmlNode node) {
        const int id = static_cast<int>(doc_.nodes_.size());
        node.parent = Current();
        doc_.nodes_.push_back(std::move(node));
        NodeAt(Current()).children.push_back(id);
        return id;
    }

    void AddText(std::u16string text) {
        if (text.empty()) return;
        HtmlNode& parent = NodeAt(Current());
        // Consecutive text merges into one node: "1 < 2" arrives as "1 ", "<" and " 2" and becomes
        // the single text "1 < 2".
        if (!parent.children.empty()) {
            HtmlNode& last = NodeAt(parent.children.back());
            if (last.kind == HtmlNodeKind::Text) {
                last.text += text;
                return;
            }
        }
        HtmlNode node;
        node.kind = HtmlNodeKind::Text;
        node.text = std::move(text);
        AddNode(std::move(node));
    }

    void AddComment(std::u16string_view text) {
        HtmlNode node;
        node.kind = HtmlNodeKind::Comment;
        node.text = text;
        AddNode(std::move(node));
    }

    // Index in open_ of the nearest open element with the tag, not looking past a boundary tag;
    // 0 when there is none (index 0 is the root, never closed).
    size_t FindOpen(std::string_view tag, std::initializer_list<std::string_view> boundaries = {}) const {
        // The search runs from the top of the stack down. With root, div, p and span open,
        // FindOpen("p", {"div"}) gives 2, and CloseFrom(2) then leaves root and div open.
        for (size_t i = open_.size() - 1; i > 0; --i) {
            const std::string& t = doc_.nodes_[static_cast<size_t>(open_[i])].tag;
            if (t == tag) return i;
            if (IsOneOf(t, boundaries)) return 0;
        }
        return 0;
    }

    // Closes the element at index and every element above it. An index of 0, the not-found answer,
    // closes nothing.
    void CloseFrom(size_t index) {
        if (index > 0) open_.resize(index);
    }

    // Applies implicit end tags before a start tag. E.g. "<li>a<li>b" makes the two items
    // siblings. A block start such as div ends an open p, unless a div, table, td, th, li, button
    // or object is open inside that p.
    void ImplicitCloses(std::string_view tag) {
        if (ClosesParagraph(tag)) CloseFrom(FindOpen("p", {"div", "table", "td", "th", "li", "button", "object"}));
        if (tag == "li") CloseFrom(FindOpen("li", {"ul", "ol", "table"}));
        if (tag == "dt" || tag == "dd") {
            CloseFrom(FindOpen("dt", {"dl", "table"}));
            CloseFrom(FindOpen("dd", {"dl", "table"}));
        }
        if (tag == "option" || tag == "optgroup") CloseFrom(FindOpen("option", {"select", "datalist"}));
        if (tag == "tr") CloseFrom(FindOpen("tr", {"table"}));
        if (tag == "td" || tag == "th" || tag == "tr") {
            CloseFrom(FindOpen("td", {"tr", "table"}));
            CloseFrom(FindOpen("th", {"tr", "table"}));
        }
        if (tag == "a") CloseFrom(FindOpen("a", {"table", "div"}));
    }

    // True when the new element is now the current one.
    bool StartTag(std::string tag, std::vector<HtmlAttribute> attributes) {
        // A second html, head or body start tag adds nothing of its own.
        if ((tag == "html" || tag == "body" || tag == "head") && HasElement(tag)) return false;
        ImplicitCloses(tag);
        HtmlNode node;
        node.tag = std::move(tag);
        node.attributes = std::move(attributes);
        const bool isVoid = IsVoid(node.tag);
        const int id = AddNode(std::move(node));
        // A void element, or one that would make the stack deeper than kMaxHtmlDepth, is added but
        // not opened, so what follows goes to its parent.
        if (isVoid || open_.size() > kMaxHtmlDepth) return false;
        open_.push_back(id);
        return true;
    }

    // Reports whether the tag was seen before, and marks it seen. Any tag other than body or html
    // counts as head.
    bool HasElement(const std::string& tag) {
        if (tag == "body") return bodySeen_ ? true : (bodySeen_ = true, false);
        if (tag == "html") return htmlSeen_ ? true : (htmlSeen_ = true, false);
        return headSeen_ ? true : (headSeen_ = true, false);
    }

    void EndTag(const std::string& tag) {
        // An end tag "</br>" is read as a line break, not as closing anything.
        if (tag == "br") {
            StartTag("br", {});
            return;
        }
        // Body and html stay open to the end: text after </body> still belongs to the body.
        if (tag == "body" || tag == "html") return;
        // Closes the nearest open element with that tag and everything opened inside it; e.g.
        // "</div>" also ends an unclosed span within. An end tag with no matching open element is
        // ignored.
        CloseFrom(FindOpen(tag));
    }

    // Reads the markup starting at text[pos] == '<' and returns the position after it.
    size_t Markup(std::u16string_view text, size_t pos) {
        const size_t n = text.size();
        if (text.substr(pos, 4) == u"<!--") {
            size_t end = text.find(u"-->", pos + 4);
            // An unclosed comment takes the rest of the page.
            if (end == std::u16string_view::npos) {
                AddComment(text.substr(pos + 4));
                return n;
            }
            AddComment(text.substr(pos + 4, end - pos - 4));
            return end + 3;
        }
        if (pos + 1 < n && (text[pos + 1] == u'!' || text[pos + 1] == u'?')) {
            // Doctype, processing instruction or bogus comment: dropped.
            size_t end = text.find(u'>', pos);
            return end == std::u16string_view::npos ? n : end + 1;
        }
        // An end tag needs a letter after "</", so "</>" and "</ 1" fall through and become text.
        if (pos + 2 < n && text[pos + 1] == u'/' && IsAsciiLetter(text[pos + 2])) {
            size_t i = pos + 2;
            size_t nameEnd = i;
            while (nameEnd < n && !IsSpace(text[nameEnd]) && text[nameEnd] != u'>' && text[nameEnd] != u'/')
                ++nameEnd;
            std::string tag = NameOf(text.substr(i, nameEnd - i));
            // Anything between the name and '>' in an end tag is skipped.
            size_t end = text.find(u'>', nameEnd);
            EndTag(tag);
            return end == std::u16string_view::npos ? n : end + 1;
        }
        // A '<' that starts no markup, as in "a < b", is kept as text.
        if (pos + 1 < n && IsAsciiLetter(text[pos + 1])) return StartTagAt(text, pos);
        AddText(u"<");
        return pos + 1;
    }

    // Reads the name and attributes and adds the element. For raw-text and escapable elements it
    // also consumes the content up to the end tag.
    size_t StartTagAt(std::u16string_view text, size_t pos) {
        const size_t n = text.size();
        size_t i = pos + 1;
        size_t nameEnd = i;
        while (nameEnd < n && !IsSpace(text[nameEnd]) && text[nameEnd] != u'>' && text[nameEnd] != u'/')
            ++nameEnd;
        std::string tag = NameOf(text.substr(i, nameEnd - i));
        std::vector<HtmlAttribute> attributes;
        i = nameEnd;
        while (i < n && text[i] != u'>') {
            // This skips separators between attributes. A '/' here, as in "<br/>", is simply
            // skipped, so self-closing syntax does not close a non-void element.
            if (IsSpace(text[i]) || text[i] == u'/') {
                ++i;
                continue;
            }
            size_t attrEnd = i + 1; // a name may begin with '='
            while (attrEnd < n && !IsSpace(text[attrEnd]) && text[attrEnd] != u'>' && text[attrEnd] != u'/' &&
                   text[attrEnd] != u'=')
                ++attrEnd;
            HtmlAttribute attribute;
            attribute.name = NameOf(text.substr(i, attrEnd - i));
            i = attrEnd;
            size_t look = i;
            while (look < n && IsSpace(text[look]))
                ++look;
            // Spaces around '=' are allowed: a = "b" gives a the value b. Without '=', the
            // attribute has no value and hasValue stays false.
            if (look < n && text[look] == u'=') {
                i = look + 1;
                while (i < n && IsSpace(text[i]))
                    ++i;
                attribute.hasValue = true;
                if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                    const char16_t quote = text[i];
                    size_t close = text.find(quote, i + 1);
                    // An unclosed quote takes the value to the end of the page.
                    if (close == std::u16string_view::npos) close = n;
                    attribute.value = DecodeEntities(text.substr(i + 1, close - i - 1));
                    i = close < n ? close + 1 : n;
                } else {
                    // An unquoted value ends at white space or '>', so a '/' inside it, as in
                    // href=a/b, is kept.
                    size_t valueEnd = i;
                    while (valueEnd < n && !IsSpace(text[valueEnd]) && text[valueEnd] != u'>')
                        ++valueEnd;
                    attribute.value = DecodeEntities(text.substr(i, valueEnd - i));
                    i = valueEnd;
                }
            }
            // The first of two attributes with one name wins.
            bool duplicate = std::any_of(attributes.begin(), attributes.end(),
                                         [&](const HtmlAttribute& a) { return a.name == attribute.name; });
            if (!duplicate) attributes.push_back(std::move(attribute));
        }
        const size_t after = i < n ? i + 1 : n;
        const bool raw = IsRawText(tag);
        const bool escapable = IsEscapableRawText(tag);
        // The element is added before its raw content, so the text lands inside it when it was
        // opened. When it was not opened because of the depth limit, the text goes to the parent.
        const bool pushed = StartTag(tag, std::move(attributes));
        if (!raw && !escapable) return after;
        // Raw text runs to the matching end tag (or the end of the page), markup inside is text.
        size_t close = FindEndTag(text, after, tag);
        std::u16string_view inner = text.substr(after, (close == std::u16string_view::npos ? n : close) - after);
        // title and textarea get their entities decoded. script, style and the other raw-text tags
        // keep their text exactly.
        if (escapable)
            AddText(DecodeEntities(inner));
        else
            AddText(std::u16string(inner));
        // The element is closed here, so its end tag is consumed with it and never reaches EndTag.
        if (pushed) open_.pop_back();
        if (close == std::u16string_view::npos) return n;
        size_t end = text.find(u'>', close);
        return end == std::u16string_view::npos ? n : end + 1;
    }

    HtmlDocument& doc_;
    std::vector<int> open_;
    bool bodySeen_ = false;
    bool htmlSeen_ = false;
    bool headSeen_ = false;
};

// ---- document -------------------------------------------------------------------------------

HtmlDocument::HtmlDocument() : nodes_(1) {}

// Tries its clues in order and stops at the first that decides: byte-order mark, the charset in
// contentType, a meta tag, then whether the whole page is valid UTF-8. E.g. a page with no mark or
// declaration whose bytes fail the UTF-8 check gives Gbk, while plain ASCII gives Utf8.
HtmlCharset DetectHtmlCharset(std::string_view bytes, std::string_view contentType) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return HtmlCharset::Utf8;
    if (bytes.substr(0, 2) == "\xFF\xFE") return HtmlCharset::Utf16Le;
    if (bytes.substr(0, 2) == "\xFE\xFF") return HtmlCharset::Utf16Be;
    // charset is written only when CharsetByName recognises a name.
    HtmlCharset charset = HtmlCharset::Utf8;
    if (CharsetByName(CharsetParameter(Lowered(contentType)), charset)) return charset;
    if (CharsetByName(MetaCharset(bytes), charset)) return charset;
    return IsValidUtf8(bytes) ? HtmlCharset::Utf8 : HtmlCharset::Gbk;
}

HtmlDocument HtmlDocument::Parse(std::string_view bytes, std::string_view contentType) {
    const HtmlCharset charset = DetectHtmlCharset(bytes, contentType);
    std::u16string text;
    switch (charset) {
    case HtmlCharset::Utf8:
        // The byte-order mark is not text, so it is dropped before decoding.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        text = DecodeInPieces(bytes, [](std::string_view piece) { return Utf8ToUtf16(piece); });
        break;
    case HtmlCharset::Gbk:
        text = DecodeInPieces(bytes, [](std::string_view piece) { return GbkToUtf16(piece); });
        break;
    case HtmlCharset::Utf16Le:
    case HtmlCharset::Utf16Be:
        // UTF-16 is chosen only from a byte-order mark, so the first two bytes are always that
        // mark and are skipped.
        text = DecodeUtf16(bytes.substr(2), charset == HtmlCharset::Utf16Be);
        break;
    }
    HtmlDocument document = ParseText(text);
    // ParseText knows nothing of the charset, so the detected one is set on the result.
    document.charset_ = charset;
    return document;
}

HtmlDocument HtmlDocument::ParseText(std::u16string_view text) {
    HtmlDocument document;
    HtmlTreeBuilder builder(document);
    builder.Run(text);
    return document;
}

// Returns the first body element in index order, which is creation order. Since StartTag drops any
// second body start tag, there is at most one. Without one, the root stands in.
int HtmlDocument::Body() const {
    for (size_t i = 1; i < nodes_.size(); ++i)
        if (nodes_[i].kind == HtmlNodeKind::Element && nodes_[i].tag == "body") return static_cast<int>(i);
    return Root();
}

std::vector<int> HtmlDocument::Elements(int under, std::string_view tag) const {
    std::vector<int> found;
    // Document order without recursion: a stack of nodes still to visit, last child on the bottom.
    std::vector<int> pending(Node(under).children.rbegin(), Node(under).children.rend());
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        const HtmlNode& node = Node(id);
        if (node.kind != HtmlNodeKind::Element) continue;
        // 'under' itself is never included. An empty tag matches every element, and the comparison
        // ignores case. E.g. a div holding span and p(b) gives span, p, b.
        if (tag.empty() || EqualsNoCase(node.tag, tag)) found.push_back(id);
        pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
    }
    return found;
}

// Returns the first attribute with that name, ignoring case. A missing attribute and an empty
// value both give empty text.
std::u16string HtmlDocument::Attribute(int element, std::string_view name) const {
    for (const HtmlAttribute& a : Node(element).attributes)
        if (EqualsNoCase(a.name, name)) return a.value;
    return {};
}

// The name is upper case, as the DOM's tagName reports it.
std::u16string HtmlDocument::TagName(int element) const {
    std::u16string name;
    for (char c : Node(element).tag)
        name.push_back(static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    return name;
}

namespace {

// A value the engine writes without quotes: letters, digits and a few marks only.
bool IsSimpleValue(std::u16string_view value) {
    // Empty values fail, so they are written as a="" rather than a bare a=.
    if (value.empty()) return false;
    for (char16_t c : value) {
        bool simple = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                      c == u'_' || c == u'.';
        if (!simple) return false;
    }
    return true;
}

// '&' and the no-break space are always escaped. '<' and '>' are escaped only in text, and '"'
// only inside an attribute value.
void AppendEscaped(std::u16string& out, std::u16string_view text, bool inAttribute) {
    for (char16_t c : text) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            if (inAttribute)
                out.push_back(c);
            else
                out += u"&lt;";
            break;
        case u'>':
            if (inAttribute)
                out.push_back(c);
            else
                out += u"&gt;";
            break;
        case u'"':
            if (inAttribute)
                out += u"&quot;";
            else
                out.push_back(c);
            break;
        case 0x00A0:
            out += u"&nbsp;";
            break;
        default:
            out.push_back(c);
        }
    }
}

} // namespace

void HtmlDocument::AppendHtml(int id, std::u16string& out) const {
    const HtmlNode& node = Node(id);
    switch (node.kind) {
    case HtmlNodeKind::Text: {
        const HtmlNode& parent = Node(node.parent);
        // Text inside script, style and the other raw-text elements is written back exactly. Text
        // anywhere else, title and textarea included, is escaped.
        if (node.parent != Root() && IsRawText(parent.tag))
            out += node.text;
        else
            AppendEscaped(out, node.text, false);
        return;
    }
    case HtmlNodeKind::Comment:
        out += u"<!--";
        out += node.text;
        out += u"-->";
        return;
    case HtmlNodeKind::Element:
        break;
    }
    // Names come out as stored: the tag in upper case and attribute names in lower case, e.g. <DIV
    // class=a></DIV>.
    const std::u16string tag = TagName(id);
    out += u'<';
    out += tag;
    for (const HtmlAttribute& a : node.attributes) {
        out += u' ';
        for (char c : a.name)
            out.push_back(static_cast<unsigned char>(c));
        if (!a.hasValue) continue;
        out += u'=';
        if (IsSimpleValue(a.value)) {
            out += a.value;
        } else {
            out += u'"';
            AppendEscaped(out, a.value, true);
            out += u'"';
        }
    }
    out += u'>';
    // Void elements get no end tag, since they have no children.
    if (IsVoid(node.tag)) return;
    for (int child : node.children)
        AppendHtml(child, out);
    out += u"</";
    out += tag;
    out += u'>';
}

std::u16string HtmlDocument::InnerHtml(int element) const {
    std::u16string out;
    for (int child : Node(element).children)
        AppendHtml(child, out);
    return out;
}

std::u16string HtmlDocument::OuterHtml(int element) const {
    // The root has no tag of its own, so its outer HTML is its content.
    if (element == Root()) return InnerHtml(element);
    std::u16string out;
    AppendHtml(element, out);
    return out;
}

namespace {

// Collects text with white space collapsed; line breaks are asked for and written once,
// before the next visible text.
class TextCollector {
public:
    // Outside pre, any run of white space becomes one pending space, which is written only if
    // visible text follows.
    void Text(std::u16string_view text, bool preformatted) {
        for (char16_t c : text) {
            if (!preformatted && IsSpace(c)) {
                space_ = true;
                continue;
            }
            Flush();
            out_.push_back(c);
        }
    }
    void LineBreak() {
        // A break at the very start is dropped, and several requests before the next text give one
        // break. E.g. "<p>a</p><p>b</p>" yields "a\r\nb".
        if (!out_.empty()) lines_ = std::max(lines_, 1);
    }
    // The break is written at once, so "<br><br>" gives two breaks; any pending space is dropped.
    void HardBreak() {
        Flush();
        out_ += u"\r\n";
        space_ = false;
    }
    std::u16string Take() { return std::move(out_); }

private:
    // A pending break wins over a pending space. No space is written at the start of the output or
    // right after a line break.
    void Flush() {
        if (lines_ > 0) {
            out_ += u"\r\n";
        } else if (space_ && !out_.empty() && out_.back() != u'\n') {
            out_.push_back(u' ');
        }
        lines_ = 0;
        space_ = false;
    }

    std::u16string out_;
    bool space_ = false;
    int lines_ = 0;
};

void CollectText(const HtmlDocument& doc, int id, TextCollector& text, bool preformatted) {
    const HtmlNode& node = doc.Node(id);
    if (node.kind == HtmlNodeKind::Comment) return;
    if (node.kind == HtmlNodeKind::Text) {
        text.Text(node.text, preformatted);
        return;
    }
    // Content that is never shown is skipped together with its whole subtree.
    if (IsOneOf(node.tag, {"script", "style", "head", "title", "noscript", "template"})) return;
    if (node.tag == "br") {
        text.HardBreak();
        return;
    }
    const bool block = IsBlock(node.tag);
    if (block) text.LineBreak();
    for (int child : node.children)
        CollectText(doc, child, text, preformatted || node.tag == "pre" || node.tag == "textarea");
    if (block) text.LineBreak();
}

} // namespace

std::u16string HtmlDocument::InnerText(int element) const {
    TextCollector text;
    for (int child : Node(element).children)
        CollectText(*this, child, text, Node(element).tag == "pre");
    std::u16string out = text.Take();
    size_t end = out.size();
    // Trailing white space, the last line break included, is cut; the collector never writes
    // leading spaces.
    while (end > 0 && IsSpace(out[end - 1]))
        --end;
    out.resize(end);
    return out;
}

} // namespace radar
