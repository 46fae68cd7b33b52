#pragma once
// Writers that append a structured document to an engine string: one in wiki markup ("=" headings,
// "^" and "|" tables, "[[" links, "{{" images, "**" bold, "//" italic), one in HTML with a fixed
// style sheet. Every line they write ends with a single line feed. They keep no state besides the
// output (and the HTML image folder) and never fail.
//
// Table rows take up to five cells; the first two are always written, the last three only when not
// empty.

#include "common/core/zString.h"

class zCWikiWriter {
public:
  explicit zCWikiWriter(zCString& output) : m_rOutput(output) {}

  void Heading1(const zCStringView& text);
  void Heading2(const zCStringView& text);
  void Heading3(const zCStringView& text);
  void Line(const zCStringView& text);
  void ListItem(const zCStringView& text);
  // A link to an anchor of the same page.
  void Link(const zCStringView& target, const zCStringView& text);
  void Image(const zCStringView& path);
  void TableHeaderRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2 = zEmptyViewA,
                      const zCStringView& c3 = zEmptyViewA, const zCStringView& c4 = zEmptyViewA);
  void TableRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2 = zEmptyViewA,
                const zCStringView& c3 = zEmptyViewA, const zCStringView& c4 = zEmptyViewA);

  // Marked-up copies; an empty text gives an empty string.
  static zCString Bold(const zCStringView& text);
  static zCString Italic(const zCStringView& text);

private:
  zCString& m_rOutput;
};

// Texts are escaped on the way out ("<", ">" and line feeds); anchor names and link targets are
// written as they are, since they are the engine's own names.
class zCHtmlWriter {
public:
  // Image paths are written behind the image folder prefix.
  explicit zCHtmlWriter(zCString& output, const zCStringView& imagePrefix = zEmptyViewA)
      : m_rOutput(output), m_sImagePrefix(imagePrefix) {}

  // The fixed document head with its style sheet, up to the opening of the body.
  void BeginDocument();
  void EndDocument();
  // Each heading is preceded by an anchor named after its text.
  void Heading1(const zCStringView& text);
  void Heading2(const zCStringView& text);
  void Heading3(const zCStringView& text);
  void Line(const zCStringView& text);
  void BeginList();
  void EndList();
  void ListItem(const zCStringView& text);
  void Link(const zCStringView& target, const zCStringView& text);
  void Image(const zCStringView& path);
  // Opens the table.
  void TableHeaderRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2 = zEmptyViewA,
                      const zCStringView& c3 = zEmptyViewA, const zCStringView& c4 = zEmptyViewA);
  // An empty second cell shows a non-breaking space so that the cell keeps its border.
  void TableRow(const zCStringView& c0, const zCStringView& c1, const zCStringView& c2 = zEmptyViewA,
                const zCStringView& c3 = zEmptyViewA, const zCStringView& c4 = zEmptyViewA);
  void EndTable();

  // "<" and ">" become entities and line feeds "<br/>"; "&" is left alone. An empty text gives an
  // empty string.
  static zCString Escape(const zCStringView& text);
  static zCString Italic(const zCStringView& text);

private:
  void Heading(const zCStringView& close, const zCStringView& end, const zCStringView& text);

  zCString& m_rOutput;
  zCString m_sImagePrefix;
};
