// The tolerant HTML parser and the engine-style serialisation of inner HTML. Expected texts are
// UTF-16 literals; page bytes are UTF-8 (u8 literals) or GBK (narrow literals are GBK here).
#include "web/html_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace radar;

namespace {

std::string Utf8(std::u8string_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// Inner HTML of the body of a page given as UTF-8.
std::u16string BodyHtml(std::u8string_view page) {
    // Parse gets no Content-Type here, so the charset comes from the page bytes alone. The charset
    // cases below show that undeclared valid UTF-8 is read as UTF-8.
    HtmlDocument doc = HtmlDocument::Parse(Utf8(page));
    return doc.InnerHtml(doc.Body());
}

// One row of a table test. `note` is streamed into the failure message so a failing row can be
// found, and `bodyHtml` is the exact expected InnerHtml of Body().
struct SerialCase {
    const char* note;
    std::u8string_view page;
    std::u16string_view bodyHtml;
};

// The rows pin the engine's style. Tag names are written upper-case and attribute names
// lower-case. A value stays unquoted unless it is empty or holds a space or quote; then it is
// double-quoted with inner `"` written as &quot;. For example, title='say "hi"' becomes title="say
// &quot;hi&quot;". In text, `<` and `&` are escaped, a no-break space comes back as &nbsp;, and
// `"` is written bare.
const SerialCase kSerialCases[] = {
    {"lower-case source, quoted attributes", u8"<body><label id=\"zxrsts1\">321</label>次</body>",
     u"<LABEL id=zxrsts1>321</LABEL>次"},
    {"single quotes and mixed case", u8"<BODY><Label ID='zxrsts'>12</LaBeL>人</BODY>",
     u"<LABEL id=zxrsts>12</LABEL>人"},
    {"values that need quotes keep them", u8"<body><a href=\"http://x.cn/a b\" title='say \"hi\"'>x</a></body>",
     u"<A href=\"http://x.cn/a b\" title=\"say &quot;hi&quot;\">x</A>"},
    {"an empty value is quoted", u8"<body><p class=\"\">a</p></body>", u"<P class=\"\">a</P>"},
    {"attribute without value", u8"<body><input type=checkbox checked></body>", u"<INPUT type=checkbox checked>"},
    {"unquoted value ends at space", u8"<body><div class=a id=b>x</div></body>", u"<DIV class=a id=b>x</DIV>"},
    {"duplicate attribute: the first wins", u8"<body><b id=a id=b>x</b></body>", u"<B id=a>x</B>"},
    {"unclosed elements end with their parent", u8"<body><div><span>a<b>b</div>c</body>",
     u"<DIV><SPAN>a<B>b</B></SPAN></DIV>c"},
    {"misnested end tag closes what is inside", u8"<body><b><i>x</b>y</i></body>", u"<B><I>x</I></B>y"},
    {"stray end tag dropped", u8"<body>a</span>b</body>", u"ab"},
    {"void elements hold nothing", u8"<body><br>a<img src=p.png>b<hr/>c</body>", u"<BR>a<IMG src=p.png>b<HR>c"},
    {"end tag of br is a br", u8"<body>a</br>b</body>", u"a<BR>b"},
    {"paragraph closed by a block", u8"<body><p>one<p>two<div>three</div></body>",
     u"<P>one</P><P>two</P><DIV>three</DIV>"},
    {"list items close each other", u8"<body><ul><li>a<li>b</ul></body>", u"<UL><LI>a</LI><LI>b</LI></UL>"},
    {"comments kept", u8"<body>a<!-- note -->b</body>", u"a<!-- note -->b"},
    {"unclosed comment runs to the end", u8"<body>a<!-- open", u"a<!-- open-->"},
    {"script is raw text", u8"<body><script>if (a<b && c>d) x='</div>';</script>z</body>",
     u"<SCRIPT>if (a<b && c>d) x='</div>';</SCRIPT>z"},
    {"script end tag in any case", u8"<body><script>1</SCRIPT >2</body>", u"<SCRIPT>1</SCRIPT>2"},
    {"unclosed script runs to the end", u8"<body><script>var a = '<b>';", u"<SCRIPT>var a = '<b>';</SCRIPT>"},
    {"entities decoded and written back", u8"<body>&lt;a&gt; &amp; &quot;&nbsp;&#20013;&#x6587;&copy</body>",
     u"&lt;a&gt; &amp; \"&nbsp;中文\u00A9"},
    {"unknown entity stays", u8"<body>&bogus; & &#; &#xZZ;</body>", u"&amp;bogus; &amp; &amp;#; &amp;#xZZ;"},
    {"entity in an attribute", u8"<body><a title=\"a&amp;b\">x</a></body>", u"<A title=\"a&amp;b\">x</A>"},
    {"out-of-range character reference", u8"<body>&#1114112;&#0;</body>", u"\uFFFD\uFFFD"},
    {"bare < is text", u8"<body>1 < 2 <3 <</body>", u"1 &lt; 2 &lt;3 &lt;"},
    {"doctype and processing instruction dropped", u8"<!DOCTYPE html><?xml version=1?><body>x</body>", u"x"},
    {"text after </body> belongs to the body", u8"<body>a</body>b</html>c", u"abc"},
    {"whitespace kept in inner HTML", u8"<body><div>目录列表 </div></body>", u"<DIV>目录列表 </DIV>"},
    {"tag never closed at the end", u8"<body><div id=x", u"<DIV id=x></DIV>"},
    {"table cells close each other", u8"<body><table><tr><td>a<td>b<tr><td>c</table></body>",
     u"<TABLE><TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR></TABLE>"},
};

TEST(HtmlDocument, SerialisesInnerHtmlAsTheEngineDoes) {
    // EXPECT_EQ rather than ASSERT_EQ, so every failing row is reported in one run instead of
    // stopping at the first.
    for (const SerialCase& c : kSerialCases)
        EXPECT_EQ(BodyHtml(c.page), c.bodyHtml) << c.note;
}

// Without a body element Body() is the root itself. InnerHtml of the root gives the two divisions
// with no html or body wrapper, so none is added by the parser.
TEST(HtmlDocument, PageWithoutBodyUsesTheRoot) {
    HtmlDocument doc = HtmlDocument::Parse("<div>a</div><div>b</div>");
    EXPECT_EQ(doc.Body(), doc.Root());
    EXPECT_EQ(doc.Elements(doc.Body(), "div").size(), 2u);
    EXPECT_EQ(doc.InnerHtml(doc.Body()), u"<DIV>a</DIV><DIV>b</DIV>");
}

// The tag name is matched without regard to case, and results come in document order: the outer
// division 1, its nested division 2, then the sibling 3. The search covers descendants only. The
// title in the head is not counted, and Elements(divs[0], "div") finds only the nested one, not
// divs[0] itself.
TEST(HtmlDocument, ElementsInDocumentOrderByTagWithoutCase) {
    HtmlDocument doc = HtmlDocument::Parse(
        "<html><head><title>t</title></head><body><div id=1><div id=2></div><p>x</p></div><DIV id=3></DIV></body>");
    std::vector<int> divs = doc.Elements(doc.Body(), "DIV");
    ASSERT_EQ(divs.size(), 3u);
    EXPECT_EQ(doc.Attribute(divs[0], "id"), u"1");
    EXPECT_EQ(doc.Attribute(divs[1], "ID"), u"2");
    EXPECT_EQ(doc.Attribute(divs[2], "id"), u"3");
    EXPECT_EQ(doc.Elements(doc.Body()).size(), 4u); // all: three divisions and the paragraph
    EXPECT_EQ(doc.Elements(divs[0], "div").size(), 1u);
    EXPECT_EQ(doc.TagName(divs[0]), u"DIV");
    // A missing attribute reads as an empty string, the same as an attribute present with an empty
    // value.
    EXPECT_EQ(doc.Attribute(divs[0], "title"), u"");
}

// One InnerText row: `inner` is placed inside a body division and `text` is the expected reading
// of that division.
struct TextCase {
    const char* note;
    std::u8string_view inner;
    std::u16string_view text;
};

// Together the rows give the text rules. Outer white space is trimmed and inner runs collapse to
// one space. Script, style and comments give nothing. br and block boundaries become CRLF, while
// pre keeps its spaces.
const TextCase kTextCases[] = {
    {"plain", u8"25", u"25"},
    {"surrounding white space trimmed", u8"\n  25 \t", u"25"},
    {"inner white space collapsed", u8"a  \n b", u"a b"},
    {"inline elements join", u8"<b>2</b><i>5</i>", u"25"},
    {"script, style and comments left out", u8"a<script>x</script><style>y</style><!--z-->b", u"ab"},
    {"br breaks the line", u8"a<br>b", u"a\r\nb"},
    {"blocks on lines of their own", u8"a<div>b</div>c", u"a\r\nb\r\nc"},
    {"entities decoded", u8"&lt;&amp;&#50;5", u"<&25"},
    {"pre keeps white space", u8"<pre>a  b</pre>", u"a  b"},
};

TEST(HtmlDocument, InnerTextAsAReaderSeesIt) {
    for (const TextCase& c : kTextCases) {
        std::u8string page = u8"<body><div>";
        page += c.inner;
        page += u8"</div></body>";
        HtmlDocument doc = HtmlDocument::Parse(Utf8(page));
        // The wrapper division comes first in document order, so divs[0] is it even when the
        // case's own markup holds another div.
        std::vector<int> divs = doc.Elements(doc.Body(), "div");
        ASSERT_FALSE(divs.empty()) << c.note;
        EXPECT_EQ(doc.InnerText(divs[0]), c.text) << c.note;
    }
}

// `bytes` and `contentType` are the inputs to DetectHtmlCharset, and `charset` is the answer
// expected from them.
struct CharsetCase {
    const char* note;
    std::string bytes;
    std::string contentType;
    HtmlCharset charset;
};

// The rows show the precedence. A byte order mark beats the Content-Type, since the first row has
// a gbk header yet gives Utf8. The Content-Type beats a meta tag, and a meta tag beats guessing.
// GB2312 and gb18030 both map to Gbk, and an unknown name falls back to the byte guess. A UTF-8
// sequence cut off at the end counts as invalid, so the page is taken as GBK. The UTF-16LE row
// needs the explicit length 4 because of its zero byte.
const CharsetCase kCharsetCases[] = {
    {"UTF-8 byte order mark", "\xEF\xBB\xBF<p>x</p>", "text/html; charset=gbk", HtmlCharset::Utf8},
    {"UTF-16LE byte order mark", std::string("\xFF\xFE<\0", 4), "", HtmlCharset::Utf16Le},
    {"Content-Type charset", "<meta charset=utf-8>", "text/html; charset=GB2312", HtmlCharset::Gbk},
    {"Content-Type charset quoted", "", "text/html;charset=\"UTF-8\"", HtmlCharset::Utf8},
    {"meta charset", "<html><head><meta charset=\"gbk\">", "text/html", HtmlCharset::Gbk},
    {"meta http-equiv", "<META HTTP-EQUIV=Content-Type CONTENT='text/html; charset=gb18030'>", "", HtmlCharset::Gbk},
    {"unknown charset: guessed", "<meta charset=koi8-r>abc", "", HtmlCharset::Utf8},
    {"undeclared valid UTF-8", "\xE4\xB8\xAD", "", HtmlCharset::Utf8},
    {"undeclared invalid UTF-8 is GBK", "\xD6\xD0\xCE\xC4", "", HtmlCharset::Gbk},
    {"cut-off UTF-8 sequence", "ab\xE4\xB8", "", HtmlCharset::Gbk},
};

TEST(HtmlDocument, DetectsTheDeclaredCharset) {
    for (const CharsetCase& c : kCharsetCases)
        EXPECT_EQ(DetectHtmlCharset(c.bytes, c.contentType), c.charset) << c.note;
}

TEST(HtmlDocument, DecodesGbkAndUtf8Pages) {
    // 软件 in GBK: C8 ED BC FE; in UTF-8: E8 BD AF E4 BB B6.
    HtmlDocument gbk = HtmlDocument::Parse("<meta charset=gbk><body><div>\xC8\xED\xBC\xFE</div></body>");
    EXPECT_EQ(gbk.InnerHtml(gbk.Body()), u"<DIV>软件</DIV>");
    HtmlDocument utf8 =
        HtmlDocument::Parse("<body><div>\xE8\xBD\xAF\xE4\xBB\xB6</div></body>", "text/html; charset=utf-8");
    EXPECT_EQ(utf8.InnerHtml(utf8.Body()), u"<DIV>软件</DIV>");
    // FE FF is a big-endian byte order mark. The bytes are 00 3C, 00 62 and 00 3E for `<b>`, then
    // 8F 6F. The explicit length 10 keeps the zero bytes, and the unclosed B is closed at the end
    // of input.
    HtmlDocument utf16 = HtmlDocument::Parse(std::string("\xFE\xFF\0<\0b\0>\x8F\x6F", 10));
    EXPECT_EQ(utf16.InnerHtml(utf16.Body()), u"<B>软</B>");
}

TEST(HtmlDocument, InvalidUtf8BecomesReplacementCharacters) {
    // Declared UTF-8, so not guessed as GBK: each bad sequence is one U+FFFD, zero bytes dropped.
    HtmlDocument doc = HtmlDocument::Parse(std::string("<body>a\x80"
                                                       "b\xE5\xBF"
                                                       "c\0d</body>",
                                                       17),
                                           "text/html; charset=utf-8");
    // The two-byte start of a three-byte sequence (E5 BF) gives one U+FFFD, not two.
    EXPECT_EQ(doc.InnerHtml(doc.Body()), u"a\uFFFDb\uFFFDcd");
}

// The page holds 5000 nested divisions. All of them are still found, but the last one is at most
// kMaxHtmlDepth + 1 parent steps below the root, so divisions past the limit are not placed
// deeper. The text x must survive too.
TEST(HtmlDocument, DeepNestingIsFlattenedAtTheLimit) {
    std::string page = "<body>";
    for (int i = 0; i < 5000; ++i)
        page += "<div>";
    page += "x</body>";
    HtmlDocument doc = HtmlDocument::Parse(page);
    EXPECT_EQ(doc.Elements(doc.Body(), "div").size(), 5000u);
    std::u16string html = doc.InnerHtml(doc.Body());
    EXPECT_NE(html.find(u"x"), std::u16string::npos);
    size_t depth = 0;
    // Walks from the last division up through Node(id).parent, counting steps until the root is
    // reached.
    for (int id = doc.Elements(doc.Body(), "div").back(); id != doc.Root(); id = doc.Node(id).parent)
        ++depth;
    EXPECT_LE(depth, kMaxHtmlDepth + 1);
}

// About 3 MiB of one repeated row, each with a <b> left open and closed by </span>. The row count
// and the final division check that nothing is lost over a large input. divs[0] checks that B ends
// inside SPAN.
TEST(HtmlDocument, PageOfSeveralMebibytes) {
    std::string page = "<html><body>";
    const std::string block = "<div class=\"row\"><span>一行文字 &amp; <b>粗体</span></div>\n";
    while (page.size() < 3u * 1024 * 1024)
        page += block;
    page += "<div id=last>end</div></body></html>";
    HtmlDocument doc = HtmlDocument::Parse(page);
    std::vector<int> divs = doc.Elements(doc.Body(), "div");
    ASSERT_GT(divs.size(), 50000u);
    EXPECT_EQ(doc.Attribute(divs.back(), "id"), u"last");
    EXPECT_EQ(doc.InnerText(divs.back()), u"end");
    EXPECT_EQ(doc.InnerHtml(divs[0]), u"<SPAN>一行文字 &amp; <B>粗体</B></SPAN>");
}

// Truncated markup of every kind must still give at least the root node, and serialising or
// reading it must not fail.
TEST(HtmlDocument, EmptyAndMarkupOnlyInputs) {
    for (const char* page : {"", "<", "</", "<!", "<!--", "<a", "<a b", "<a b=", "<a b='", "&", "&#", "&#x", "</p"}) {
        HtmlDocument doc = HtmlDocument::Parse(page);
        EXPECT_GE(doc.NodeCount(), 1u) << page;
        (void)doc.InnerHtml(doc.Body());
        (void)doc.InnerText(doc.Body());
    }
    // Node id 0 holds the A element here. The cut-off value `b='` yields an empty value, which is
    // written quoted.
    EXPECT_EQ(HtmlDocument::Parse("<a b='").InnerHtml(0), u"<A b=\"\"></A>");
}

} // namespace
