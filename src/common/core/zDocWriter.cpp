/*
 * Appends wiki markup or HTML piece by piece to a string that the caller owns and must keep alive
 * as long as the writer. Both writers build table rows through AppendRow and inline markup through
 * Enclosed; the HTML one first passes visible text through Escape. Nothing checks the order of
 * calls: in HTML the caller must pair BeginDocument with EndDocument and BeginList with EndList,
 * and close each table begun by TableHeaderRow with EndTable.
 */
#include "common/core/zDocWriter.h"

#include <initializer_list>

namespace {

// open, c0, separator, c1, then a separator and each of c2 to c4 that is not empty, then close.
void AppendRow(zCString& output, const zCStringView& open, const zCStringView& separator, const zCStringView& close,
               std::initializer_list<zCStringView> cells) {
  output.Append(open);
  zUInt32 uIndex = 0;
  for (const zCStringView& cell : cells) {
    // A skipped cell leaves no gap, so later cells move left: a, b, empty, d, empty gives "| a | b
    // | d |" in wiki markup. The index still advances, as it tells the two fixed cells from the
    // optional ones.
    if (uIndex >= 2 && cell.IsEmpty()) {
      ++uIndex;
      continue;
    }
    if (uIndex != 0) output.Append(separator);
    output.Append(cell);
    ++uIndex;
  }
  output.Append(close);
}

// Without the test for empty text, an empty bold text would leave a bare "****" in the output.
zCString Enclosed(const zCStringView& open, const zCStringView& text, const zCStringView& close) {
  zCString s;
  if (text.IsNotEmpty()) s.AssignJoin({open, text, close});
  return s;
}

// The head of every HTML document; the tab in the style of table headers is part of the format.
constexpr zCharA kHtmlHead[] =
    "<html>\n"
    "  <head>\n"
    "    <style type=\"text/css\">\n"
    "      body { font-family:Arial; }\n"
    "      a:link { color:#88C; }\n"
    "      a:visited { color:#88C; }\n"
    "      a:hover { color:#C88; }\n"
    "      a:active { color:#88C; }\n"
    "      h1 { font-size:180%; padding: 4px; border : 1px solid black; background-color : #EEE; }\n"
    "      h2 { font-size:150%; border-bottom : 1px solid black; }\n"
    "      h3 { font-size:120%; text-decoration : underline; }\n"
    "      table { border-width: 1px; border-spacing: 0px; border-style: solid; border-color: gray; border-collapse: separate; }\n"
    "      table th { border-width: 1px; padding: 2px; border-style: solid; border-color: gray;\t}\n"
    "      table td { border-width: 1px; padding: 2px; border-style: solid; border-color: gray; }\n"
    "    </style>\n"
    "  </head>\n"
    "  <body>\n";

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Wiki markup

void zCWikiWriter::Heading1(const zCStringView& text) { m_rOutput.Append("===== "_zl).Append(text).Append(" =====\n"_zl); }
// The number of signs falls as the level goes down: five, four, then three.
void zCWikiWriter::Heading2(const zCStringView& text) { m_rOutput.Append("==== "_zl).Append(text).Append(" ====\n"_zl); }
void zCWikiWriter::Heading3(const zCStringView& text) { m_rOutput.Append("=== "_zl).Append(text).Append(" ===\n"_zl); }
void zCWikiWriter::Line(const zCStringView& text) { m_rOutput.Append(text).Append("\n"_zl); }
void zCWikiWriter::ListItem(const zCStringView& text) { m_rOutput.Append("  * "_zl).Append(text).Append("\n"_zl); }

void zCWikiWriter::Link(const zCStringView& target, const zCStringView& text) {
  m_rOutput.Append("[[#"_zl).Append(target).Append("|"_zl).Append(text).Append("]]\n"_zl);
}

// No line feed follows an image, here or in HTML, so the next output continues on the same line.
void zCWikiWriter::Image(const zCStringView& path) { m_rOutput.Append("{{"_zl).Append(path).Append("}}"_zl); }

void zCWikiWriter::TableHeaderRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2,
                                  const zCStringView& c3, const zCStringView& c4) {
  AppendRow(m_rOutput, "^ "_zl, " ^ "_zl, " ^\n"_zl, {c0, c1, c2, c3, c4});
}

void zCWikiWriter::TableRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2,
                            const zCStringView& c3, const zCStringView& c4) {
  AppendRow(m_rOutput, "| "_zl, " | "_zl, " |\n"_zl, {c0, c1, c2, c3, c4});
}

zCString zCWikiWriter::Bold(const zCStringView& text) { return Enclosed("**"_zl, text, "**"_zl); }
zCString zCWikiWriter::Italic(const zCStringView& text) { return Enclosed("//"_zl, text, "//"_zl); }

// ---------------------------------------------------------------------------------------------------
// HTML

zCString zCHtmlWriter::Escape(const zCStringView& text) {
  zCString s;
  if (text.IsEmpty()) return s;
  s.Assign(text.Transient());
  // The angle brackets must be replaced before the line feeds; otherwise the brackets of the
  // inserted "<br/>" would be escaped too. "a<b", a line feed and "c" become "a&lt;b<br/>c".
  s.ReplaceText("<"_zl, "&lt;"_zl);
  s.ReplaceText(">"_zl, "&gt;"_zl);
  s.ReplaceText("\n"_zl, "<br/>"_zl);
  return s;
}

// Escaping comes before enclosing, so the tags themselves stay intact.
zCString zCHtmlWriter::Italic(const zCStringView& text) { return Enclosed("<i>"_zl, Escape(text), "</i>"_zl); }

void zCHtmlWriter::BeginDocument() { m_rOutput.Append(zLiteral(kHtmlHead)); }
void zCHtmlWriter::EndDocument() { m_rOutput.Append("  </body>\n</html>\n"_zl); }

// The close argument ends the name attribute and the anchor, then opens the heading tag. Heading1
// with "Start" writes <a name="Start"></a><h1>Start</h1>.
void zCHtmlWriter::Heading(const zCStringView& close, const zCStringView& end, const zCStringView& text) {
  m_rOutput.Append("<a name=\""_zl).Append(text).Append(close).Append(Escape(text)).Append(end);
}

void zCHtmlWriter::Heading1(const zCStringView& text) { Heading("\"></a><h1>"_zl, "</h1>\n"_zl, text); }
void zCHtmlWriter::Heading2(const zCStringView& text) { Heading("\"></a><h2>"_zl, "</h2>\n"_zl, text); }
void zCHtmlWriter::Heading3(const zCStringView& text) { Heading("\"></a><h3>"_zl, "</h3>\n"_zl, text); }

void zCHtmlWriter::Line(const zCStringView& text) { m_rOutput.Append(Escape(text)).Append("<br/>\n"_zl); }
void zCHtmlWriter::BeginList() { m_rOutput.Append("<ul>\n"_zl); }
void zCHtmlWriter::EndList() { m_rOutput.Append("</ul>\n"_zl); }
void zCHtmlWriter::ListItem(const zCStringView& text) { m_rOutput.Append("<li>"_zl).Append(Escape(text)).Append("</li>\n"_zl); }

// The target has to equal the unescaped heading text, since Heading uses that as the anchor name.
void zCHtmlWriter::Link(const zCStringView& target, const zCStringView& text) {
  m_rOutput.Append("<a href=\"#"_zl).Append(target).Append("\">"_zl).Append(Escape(text)).Append("</a><br/>\n"_zl);
}

void zCHtmlWriter::Image(const zCStringView& path) {
  // The prefix and path are joined without a separator, so the prefix must bring its own trailing
  // slash.
  m_rOutput.Append("<img src=\""_zl).Append(m_sImagePrefix).Append(path).Append("\" />"_zl);
}

void zCHtmlWriter::TableHeaderRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2,
                                  const zCStringView& c3, const zCStringView& c4) {
  // Escape keeps empty texts empty, so AppendRow still recognises and drops the empty optional
  // cells.
  const zCString e0 = Escape(c0), e1 = Escape(c1), e2 = Escape(c2), e3 = Escape(c3), e4 = Escape(c4);
  AppendRow(m_rOutput, "<table><tr bgcolor=\"#DDD\"><td>"_zl, "</td><td>"_zl, "</td></tr>\n"_zl, {e0, e1, e2, e3, e4});
}

void zCHtmlWriter::TableRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2,
                            const zCStringView& c3, const zCStringView& c4) {
  // Only the second cell gets the filler: "a" with an empty second text gives
  // <tr><td>a</td><td>&nbsp;</td></tr>, while an empty first cell stays empty.
  const zCString e0 = Escape(c0), e1 = c1.IsEmpty() ? zCString("&nbsp;"_zl) : Escape(c1);
  const zCString e2 = Escape(c2), e3 = Escape(c3), e4 = Escape(c4);
  AppendRow(m_rOutput, "<tr><td>"_zl, "</td><td>"_zl, "</td></tr>\n"_zl, {e0, e1, e2, e3, e4});
}

void zCHtmlWriter::EndTable() { m_rOutput.Append("</table>\n"_zl); }
