/*
 * Drives the wiki and HTML document writers one operation at a time and compares the exact text
 * that each leaves in a string. The case tables pair a callback with its expected markup, and
 * their loops give each case a fresh string that already holds "start:", so an operation that
 * replaced the text instead of appending would fail. The static helpers such as Bold and Escape
 * return their text and are checked directly.
 */
#include "common/core/zDocWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Copies by length, so the comparison does not depend on a terminator.
std::string Text(const zCStringView& v) { return std::string(v.GetText(), v.GetLength()); }

}  // namespace

TEST(zCWikiWriter, EachOperationAppendsItsMarkup) {
  struct Case {
    const char* what;
    std::function<void(zCWikiWriter&)> write;
    std::string expected;
  };
  // In the header row "A", "", "", "D" the second cell is written though empty, which leaves two
  // spaces between its carets, while the empty third adds nothing, so D moves up to the third
  // column.
  const Case cases[] = {
      {"heading 1", [](zCWikiWriter& w) { w.Heading1("Top"_zl); }, "===== Top =====\n"},
      {"heading 2", [](zCWikiWriter& w) { w.Heading2("Intro"_zl); }, "==== Intro ====\n"},
      {"heading 3", [](zCWikiWriter& w) { w.Heading3("Sub"_zl); }, "=== Sub ===\n"},
      {"line, unescaped", [](zCWikiWriter& w) { w.Line("a<b>"_zl); }, "a<b>\n"},
      {"list item", [](zCWikiWriter& w) { w.ListItem("x"_zl); }, "  * x\n"},
      {"link", [](zCWikiWriter& w) { w.Link("anchor"_zl, "see"_zl); }, "[[#anchor|see]]\n"},
      {"image", [](zCWikiWriter& w) { w.Image("a/b.png"_zl); }, "{{a/b.png}}"},
      {"header row, two cells", [](zCWikiWriter& w) { w.TableHeaderRow("A"_zl, "B"_zl); }, "^ A ^ B ^\n"},
      {"header row, empty cells skipped after the second",
       [](zCWikiWriter& w) { w.TableHeaderRow("A"_zl, ""_zl, ""_zl, "D"_zl); }, "^ A ^  ^ D ^\n"},
      {"row, five cells", [](zCWikiWriter& w) { w.TableRow("1"_zl, "2"_zl, "3"_zl, "4"_zl, "5"_zl); },
       "| 1 | 2 | 3 | 4 | 5 |\n"},
      {"operations append in order",
       [](zCWikiWriter& w) {
         w.Line("a"_zl);
         // Line adds only its own line feed and writes no separator, so the bold text starts right
         // after the first line's end.
         w.Line(zCWikiWriter::Bold("b"_zl));
       },
       "a\n**b**\n"},
  };
  for (const Case& c : cases) {
    zCString out("start:"_zl);
    zCWikiWriter writer(out);
    c.write(writer);
    // The text is read without any flush or closing call, so each operation must have reached the
    // string by the time it returns.
    EXPECT_EQ(Text(out), "start:" + c.expected) << c.what;
  }
}

TEST(zCWikiWriter, BoldAndItalicMarkTextAndLeaveEmptyTextEmpty) {
  EXPECT_EQ(Text(zCWikiWriter::Bold("b"_zl)), "**b**");
  EXPECT_EQ(Text(zCWikiWriter::Italic("i"_zl)), "//i//");
  // Empty text must not yield bare markers, which would otherwise show up as "****".
  EXPECT_EQ(zCWikiWriter::Bold(""_zl).GetLength(), 0u);
  EXPECT_EQ(zCWikiWriter::Italic(""_zl).GetLength(), 0u);
}

TEST(zCHtmlWriter, EscapingReplacesAngleBracketsAndLineFeedsOnly) {
  // The ampersand passes through unchanged; only the line feed and the two angle brackets are
  // rewritten.
  EXPECT_EQ(Text(zCHtmlWriter::Escape("x\n<y> & z"_zl)), "x<br/>&lt;y&gt; & z");
  EXPECT_EQ(Text(zCHtmlWriter::Escape("plain"_zl)), "plain");
  EXPECT_EQ(zCHtmlWriter::Escape(""_zl).GetLength(), 0u);
  EXPECT_EQ(Text(zCHtmlWriter::Italic("a<b"_zl)), "<i>a&lt;b</i>");
  EXPECT_EQ(zCHtmlWriter::Italic(""_zl).GetLength(), 0u);
}

TEST(zCHtmlWriter, EachOperationAppendsItsMarkup) {
  struct Case {
    const char* what;
    std::function<void(zCHtmlWriter&)> write;
    std::string expected;
  };
  // Headings and links both write the anchor name raw and escape only the visible text, so a link
  // made from the same text finds its heading; changing one alone would part them. In the first
  // case the text's own line feed becomes one break and Line adds the second.
  const Case cases[] = {
      {"line", [](zCHtmlWriter& w) { w.Line("a<b>c\n"_zl); }, "a&lt;b&gt;c<br/><br/>\n"},
      {"heading anchors take the raw text", [](zCHtmlWriter& w) { w.Heading2("a<b"_zl); },
       "<a name=\"a<b\"></a><h2>a&lt;b</h2>\n"},
      {"heading 1", [](zCHtmlWriter& w) { w.Heading1("T"_zl); }, "<a name=\"T\"></a><h1>T</h1>\n"},
      {"heading 3", [](zCHtmlWriter& w) { w.Heading3("T"_zl); }, "<a name=\"T\"></a><h3>T</h3>\n"},
      {"list",
       [](zCHtmlWriter& w) {
         w.BeginList();
         w.ListItem("<x>"_zl);
         w.EndList();
       },
       "<ul>\n<li>&lt;x&gt;</li>\n</ul>\n"},
      {"link", [](zCHtmlWriter& w) { w.Link("a<b"_zl, "go>"_zl); }, "<a href=\"#a<b\">go&gt;</a><br/>\n"},
      {"image behind the folder prefix", [](zCHtmlWriter& w) { w.Image("p.png"_zl); }, "<img src=\"img/p.png\" />"},
      {"header row opens the table, empty second cell stays empty",
       [](zCHtmlWriter& w) { w.TableHeaderRow("x<"_zl, ""_zl); },
       "<table><tr bgcolor=\"#DDD\"><td>x&lt;</td><td></td></tr>\n"},
      {"row: empty second cell shows a space, empty third adds no cell",
       [](zCHtmlWriter& w) { w.TableRow("a"_zl, ""_zl, ""_zl, "d"_zl); },
       "<tr><td>a</td><td>&nbsp;</td><td>d</td></tr>\n"},
      {"row, five escaped cells", [](zCHtmlWriter& w) { w.TableRow("1"_zl, "2"_zl, "3"_zl, "4"_zl, ">"_zl); },
       "<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>&gt;</td></tr>\n"},
      {"end table", [](zCHtmlWriter& w) { w.EndTable(); }, "</table>\n"},
      {"end document", [](zCHtmlWriter& w) { w.EndDocument(); }, "  </body>\n</html>\n"},
  };
  for (const Case& c : cases) {
    zCString out("start:"_zl);
    // The second argument is put in front of image names only: "p.png" comes out as "img/p.png",
    // while link targets stay as given.
    zCHtmlWriter writer(out, "img/"_zl);
    c.write(writer);
    EXPECT_EQ(Text(out), "start:" + c.expected) << c.what;
  }
}

TEST(zCHtmlWriter, TheDocumentHeadIsSeventeenLinesOfFixedStyle) {
  zCString out;
  zCHtmlWriter writer(out);
  writer.BeginDocument();
  const std::string head = Text(out);
  // The length pins the whole head, and the checks below sample its start, one style row and its
  // end. Any edit to the style text must update this number, and the line count too if lines come
  // or go.
  EXPECT_EQ(head.size(), 756u);
  EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 17);
  // Searching backwards from position 0 can match only at position 0, so this is a starts-with
  // test.
  EXPECT_EQ(head.rfind("<html>\n  <head>\n    <style type=\"text/css\">\n", 0), 0u);
  EXPECT_NE(head.find("\n      table th { border-width: 1px; padding: 2px; border-style: solid; border-color: gray;\t}\n"),
            std::string::npos);
  const std::string tail = "    </style>\n  </head>\n  <body>\n";
  EXPECT_EQ(head.substr(head.size() - tail.size()), tail);
}
