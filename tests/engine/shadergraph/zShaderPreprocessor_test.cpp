/*
 * Runs the shader preprocessor on small sources written to a temporary data root and checks three
 * results: success, output text and log. The fixture creates an archive with two include folders,
 * and its Run helper writes a source, preprocesses it with a list of options and collects the
 * results. The preprocessor and its context are shared by the runs of a test, while the output
 * string is new in each Run. The tests go from conditions, defines and branches to includes and
 * line endings, and end with the map from output lines back to source lines.
 */
#include "engine/shadergraph/zShaderPreprocessor.h"

#include "common/files/zArchive.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds the string from pointer and length, so the view need not end in a null.
std::string Text(const zCStringView& v) { return std::string(v.GetText(), v.GetLength()); }
zCStringView V(const std::string& s) { return zCStringView(s.c_str(), zUInt32(s.size())); }

// The results of one run. Success and log are separate because they can disagree: a missing
// include fails the run and logs nothing.
struct zSResult {
  bool m_bOk = false;
  std::string m_sOutput;
  std::string m_sLog;
};

// A data root holding the archive "shaders", whose Archive.ini adds two include folders, Common and
// Lib; a file outside every folder that no include may read.
class ShaderSources : public ::testing::Test {
 protected:
  // The order matters: files first, then the data root, then the scan that lets the archive be
  // found by name, then its include folders. Without the archive the folder list stays empty, and
  // the closing assertion stops the test before its body runs.
  void SetUp() override {
    Write("shaders/Archive.ini", "[Include]\nInclude0=Common/\nInclude1=Lib/\n");
    Write("Common/both.h", "common both\n");
    Write("Lib/both.h", "lib both\n");
    Write("Lib/light.h", "#define LIGHT_H 1\nlib light\n");
    Write("Common/self.h", "a\n#include \"self.h\"\nb\n");
    Write("secret.h", "secret\n");
    zSetDataRoot(V(m_root.Path()));
    zScanArchiveFolders(zEmptyViewA);
    zCArchive* archive = zFindArchive("shaders"_zl, false);
    if (archive) zReadArchiveIncludes(*archive, m_aFolders);
    ASSERT_EQ(m_aFolders.GetCount(), 2u);
  }
  // Archives are found through a global lookup, so they are dropped here and the next test scans
  // its own temporary root afresh.
  void TearDown() override { zDestroyAllArchives(); }

  // Creates the missing parent folders first, so tests can add headers anywhere under the root,
  // also after SetUp.
  void Write(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }

  // Writes the source into the archive's own folder and runs on it as the shader loaders do: the
  // full path, the archive's include folders.
  zSResult Run(const std::string& source, std::vector<const char*> options = {}, bool evaluate = true) {
    Write("shaders/case.gl.px", source);
    // The option list ends with a null pointer, as the preprocessor gets no count. The vector is
    // passed by value, so the caller's list does not grow when it is reused for the next case.
    options.push_back(nullptr);
    const std::string path = m_root / "shaders/case.gl.px";
    zSResult result;
    zCString output;
    result.m_bOk = m_oPreprocessor.Run(m_aFolders, V(path), output, options.data(), evaluate);
    result.m_sOutput = Text(output);
    result.m_sLog = Text(m_oContext.m_sLog);
    return result;
  }

  zTestFolder m_root;
  zCTArray<zCString> m_aFolders;
  // One context for every run of a test: each run must start from nothing that the last one left.
  zSPreprocessorContext m_oContext;
  // Holds a reference to the context, which must therefore be declared above it: members are
  // constructed in order of declaration and destroyed in reverse.
  zCShaderPreprocessor m_oPreprocessor{m_oContext};
};

// Every case shares these options and a leading "#define A 2", so operands may come from either
// source. "A+1 == 3" is 2+1, and "A+A+ == 4" is 2+2 with the empty last part counting 0. "1||0&&0"
// settles the precedence: read as 1||(0&&0) it is true, read as (1||0)&&0 it would be false.
TEST_F(ShaderSources, ConditionsFollowTheSmallExpressionLanguage) {
  const std::vector<const char*> options = {"-DSH_LIGHTS=2", "-DSH_LIGHT0=3", "-DSH_SKINNING", "-DSH_PAD=3 ", "-X=1"};
  const struct {
    const char* pszCondition;
    bool bTrue;
    const char* pszLog;
  } aCases[] = {
      {"SH_LIGHTS > 1", true, ""},
      {"SH_LIGHTS >= 2", true, ""},
      {"SH_LIGHTS <= 1", false, ""},
      {"SH_LIGHTS < 3", true, ""},
      {"SH_LIGHT0 == 3", true, ""},
      {"SH_LIGHT0 != 3", false, ""},
      {"SH_PAD == 3", false, ""},  // "3 " is not "3": values compare as texts
      {"X == 1", false, ""},       // only "-D" options define
      {"1", true, ""},
      {"0", false, ""},
      {"UNDEFINED", false, ""},
      {"SH_SKINNING", false, "Error : #if does not references a value at SH_SKINNING\n"},
      {"SH_LIGHTS", false, "Error : Use #ifdef instead of #if for defines at SH_LIGHTS\n"},
      {"A+1 == 3", true, ""},
      {"A + 1 == 3", false, ""},  // the part "A " with its blank is no name and counts 0
      {"A+A+ == 4", true, ""},
      {"(A)", false, "Error : #if does not handle defined() function at (A)\n"},
      {"defined(A)", false, "Error : #if does not handle defined() function at defined(A)\n"},
      {"A)", false, "Error : #if does not handle parenthesis at A)\n"},
      {"SH_LIGHTS > -1", true, "Error : Value cannot contain * / - ( ) at -1\n"},  // a refused operand counts 0
      {"SH_LIGHTS > 1&&SH_LIGHT0 == 3", true, ""},
      {"SH_LIGHTS > 1&&SH_LIGHT0 == 2", false, ""},
      {"0||SH_LIGHT0 == 3", true, ""},
      {"1||0&&0", true, ""},  // "||" binds loosest
      {"0||1&&0", false, ""},
      {"A == 3 || A == 2", true, ""},  // comparison operands lose their blanks
      {"A ||0", false, ""},            // a bare "A " keeps its blank: no name, no report
      {"   1", true, ""},
  };
  for (const auto& c : aCases) {
    const std::string source = std::string("#define A 2\n#if ") + c.pszCondition + "\nyes\n#else\nno\n#endif\n";
    // The define line is copied to the output as well as carried out, which is why the expected
    // text starts with it. The two branches have different texts, so a condition that wrongly
    // enabled both or neither would show.
    const zSResult r = Run(source, options);
    EXPECT_EQ(r.m_sOutput, std::string("#define A 2\n") + (c.bTrue ? "yes\n" : "no\n")) << c.pszCondition;
    EXPECT_EQ(r.m_sLog, c.pszLog) << c.pszCondition;
    EXPECT_EQ(r.m_bOk, *c.pszLog == 0) << "a reported problem fails the run: " << c.pszCondition;
  }
}

// Entries of the same name form a stack. With -DU=1 and -DU=2 the name reads 2, one undef brings
// back 1, and a second leaves it undefined. A define overwrites the top, so after "#define U 3"
// and one undef the 1 is still there and "left" is printed. Undef lines are consumed, whereas
// define lines stay in the output.
TEST_F(ShaderSources, DefinesAndUndefsKeepTheNewestEntry) {
  const struct {
    const char* pszSource;
    std::vector<const char*> options;
    const char* pszOutput;
    const char* pszLog;
  } aCases[] = {
      {"#define N 4\n#if N == 4\nfour\n#endif\n", {}, "#define N 4\nfour\n", ""},
      // A value that cannot be read still defines the name, empty, and fails the run.
      {"#define N -1\n#ifdef N\nempty\n#endif\n", {}, "#define N -1\nempty\n", "Error : Value cannot contain * / - ( ) at -1\n"},
      // Macros with arguments go to the compiler untouched and define nothing here.
      {"#define M(x) x\n#ifdef M\nmacro\n#endif\n", {}, "#define M(x) x\n", ""},
      {"#define S 1+2\n#if S == 3\nsum\n#endif\n", {}, "#define S 1+2\nsum\n", ""},
      // A define replaces the newest entry; an undef removes it, uncovering an older one.
      {"#if U == 2\ntwo\n#endif\n#undef U\n#if U == 1\none\n#endif\n#undef U\n#ifndef U\ngone\n#endif\n",
       {"-DU=1", "-DU=2"},
       "two\none\ngone\n",
       ""},
      {"#define U 3\n#undef U\n#ifdef U\nleft\n#endif\n", {"-DU=1", "-DU=2"}, "#define U 3\nleft\n", ""},
      // In a branch that is off nothing is defined or undefined.
      {"#if 0\n#define Z 1\n#undef U\n#endif\n#ifdef Z\nz\n#endif\n#ifdef U\nu\n#endif\n", {"-DU"}, "u\n", ""},
      // ifdef takes the whole rest of the line as the name.
      {"#ifdef  U\nblank\n#endif\n", {"-DU"}, "", ""},
  };
  for (const auto& c : aCases) {
    // Options are given per case, so an entry such as -DU exists just where the row names it.
    const zSResult r = Run(c.pszSource, c.options);
    EXPECT_EQ(r.m_sOutput, c.pszOutput) << c.pszSource;
    EXPECT_EQ(r.m_sLog, c.pszLog) << c.pszSource;
    EXPECT_EQ(r.m_bOk, *c.pszLog == 0) << c.pszSource;
  }
}

// In a chain the first true branch wins and later ones are dropped even if their condition holds,
// as in the third case, where "#elif 1" follows the chosen c. An inner "#if 1" inside a branch
// that is off stays off, together with its else. Comments go before directives are read, so
// "#endif // closes the if" still closes. Leading blanks and empty lines vanish, but the blank
// between "a = b;" and its comment is kept.
TEST_F(ShaderSources, OnlyTheActiveBranchReachesTheOutput) {
  const struct {
    const char* pszSource;
    const char* pszOutput;
  } aCases[] = {
      {"#if 0\na\n#elif 1\nb\n#else\nc\n#endif\nd\n", "b\nd\n"},
      {"#if 1\na\n#elif 1\nb\n#else\nc\n#endif\nd\n", "a\nd\n"},
      {"#if 0\na\n#elif 0\nb\n#elif 1\nc\n#elif 1\nd\n#else\ne\n#endif\nf\n", "c\nf\n"},
      {"#if 1\n#if 0\nx\n#elif 1\ny\n#endif\nz\n#endif\nw\n", "y\nz\nw\n"},
      {"#if 0\n#if 1\nx\n#else\ny\n#endif\n#else\nz\n#endif\n", "z\n"},
      // Directives the preprocessor does not know are the compiler's, in every branch.
      {"#if 0\n#pragma x\na\n#endif\n#  version 120\n", "#pragma x\n#version 120\n"},
      // A known word without its blank is another directive.
      {"#if\n#undef\n", "#if\n#undef\n"},
      {"  a = b; // c\n   // only a comment\n\t\tx\n\n   \n//\n", "a = b; \nx\n"},
      {"#if 1\nx\n#endif // closes the if\n", "x\n"},
  };
  for (const auto& c : aCases) {
    const zSResult r = Run(c.pszSource);
    EXPECT_EQ(r.m_sOutput, c.pszOutput) << c.pszSource;
    EXPECT_TRUE(r.m_bOk) << c.pszSource << r.m_sLog;
  }
}

// The log quotes the directive without its "#". A stray else or elif must not switch anything off:
// the x after it is still written. In the last case the first endif closes its if and just the
// second is reported.
TEST_F(ShaderSources, AConditionalWithoutItsIfIsReportedAndTheRestStillComes) {
  const struct {
    const char* pszSource;
    const char* pszLog;
  } aCases[] = {
      {"#endif\nx\n", "Error : unbalanced conditional at endif\n"},
      {"#else\nx\n", "Error : unbalanced conditional at else\n"},
      {"#elif 1\nx\n", "Error : unbalanced conditional at elif 1\n"},
      {"#if 1\n#endif\n#endif\nx\n", "Error : unbalanced conditional at endif\n"},
  };
  for (const auto& c : aCases) {
    const zSResult r = Run(c.pszSource);
    EXPECT_FALSE(r.m_bOk) << c.pszSource;
    EXPECT_EQ(r.m_sOutput, "x\n") << c.pszSource;
    EXPECT_EQ(r.m_sLog, c.pszLog) << c.pszSource;
  }
}

TEST_F(ShaderSources, IncludesAreFoundOnlyInsideTheIncludeFolders) {
  // Only Lib has light.h, so the search must go on past the first folder. Both folders have
  // both.h, and the earlier one in the list wins.
  zSResult r = Run("#include \"light.h\"\n#include \"both.h\"\n#ifdef LIGHT_H\nlit\n#endif\n");
  EXPECT_TRUE(r.m_bOk) << r.m_sLog;
  EXPECT_EQ(r.m_sOutput, "#define LIGHT_H 1\nlib light\ncommon both\nlit\n")
      << "light.h from the second folder, both.h from the first, the include's define seen after it";

  // The refused condition still opens a conditional, which the endif then closes. Otherwise that
  // endif would be unbalanced.
  Write("Lib/bad.h", "#if (\n#endif\nbad\n");
  r = Run("#include \"bad.h\"\nafter\n");
  EXPECT_FALSE(r.m_bOk);
  EXPECT_EQ(r.m_sOutput, "bad\nafter\n") << "a problem logged in an include fails the run at its end, not at once";

  r = Run("#if 0\n#include \"missing.h\"\n#endif\nx\n");
  EXPECT_TRUE(r.m_bOk) << "an include in a branch that is off is not looked for";

  // Output written before the missing include is kept, and the log stays empty, so the return
  // value is the sole sign of this failure. The cases below differ in this: they must leave a log
  // line.
  r = Run("a\n#include \"missing.h\"\nb\n");
  EXPECT_FALSE(r.m_bOk);
  EXPECT_EQ(r.m_sOutput, "a\n") << "a missing include ends the run at once";
  EXPECT_EQ(r.m_sLog, "");

  const std::string absolute = m_root / "secret.h";
  // The file exists at the data root, so its absence from the output comes from the refusal and
  // not from a failed lookup. The names try a backslash, a slash, a climb through a subfolder and
  // an absolute path. Seen from Common, "sub/../../secret.h" goes down one level and up two, which
  // lands on the root.
  for (const std::string& name : {std::string("..\\secret.h"), std::string("../secret.h"), std::string("sub/../../secret.h"), absolute}) {
    r = Run("#include \"" + name + "\"\n");
    EXPECT_FALSE(r.m_bOk) << name;
    EXPECT_EQ(r.m_sOutput.find("secret"), std::string::npos) << name;
    EXPECT_EQ(r.m_sLog, "Error : include outside the include folders at " + name + "\n");
  }
}

// Each open level of self.h writes "a", includes itself, and writes "b" once that include returns.
// The output is therefore a run of a's on the way down, then as many b's on the way up. Unlike a
// missing include, the refused one does not end the run, so the b's and "end" still come.
TEST_F(ShaderSources, AFileIncludingItselfStopsAtTheDepthLimit) {
  const zSResult r = Run("#include \"self.h\"\nend\n");
  EXPECT_FALSE(r.m_bOk);
  EXPECT_EQ(r.m_sLog, "Error : include depth exceeded at self.h\n");
  std::string expected;
  for (zUInt32 i = 0; i < zCShaderPreprocessor::kMaxIncludeDepth; ++i) expected += "a\n";
  for (zUInt32 i = 0; i < zCShaderPreprocessor::kMaxIncludeDepth; ++i) expected += "b\n";
  EXPECT_EQ(r.m_sOutput, expected + "end\n") << "32 levels open, the 33rd is refused, every other line comes";
}

TEST_F(ShaderSources, LongLinesAndCarriageReturnsReadLikeTheirPlainForms) {
  // A line over the limit is read as two lines, so it comes out with a break in it. The size shows
  // this: 3000 characters plus one line feed for each of the two pieces gives 3002.
  const std::string line(3000, 'x');
  const zSResult longLine = Run(line + "\n");
  const zSResult plain = Run(line.substr(0, zCShaderPreprocessor::kMaxLineLength) + "\n" +
                             line.substr(zCShaderPreprocessor::kMaxLineLength) + "\n");
  EXPECT_EQ(longLine.m_sOutput, plain.m_sOutput);
  EXPECT_EQ(plain.m_sOutput.size(), 3002u);

  // The same source is converted to CR LF and to lone CR. It contains conditionals and an include
  // because a carriage return left at the end of a directive would become part of its condition or
  // file name.
  const std::string unix = "#if 1\na\n#else\nb\n#endif\n#include \"both.h\"\nc\n";
  const zSResult lf = Run(unix);
  std::string crlf, cr;
  for (char ch : unix) {
    crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    cr += ch == '\n' ? '\r' : ch;
  }
  EXPECT_EQ(Run(crlf).m_sOutput, lf.m_sOutput);
  EXPECT_EQ(Run(cr).m_sOutput, lf.m_sOutput);
  EXPECT_EQ(lf.m_sOutput, "a\ncommon both\nc\n");
}

// With evaluation off, the option -DX=2 has no effect, both branches are written and the unclosed
// "#ifdef Y" is not reported. Two things still happen: the include is replaced by its text, and
// blanks after "#" are dropped, so "#  define" becomes "#define".
TEST_F(ShaderSources, WithoutEvaluationOnlyIncludesAreCarriedOut) {
  const zSResult r = Run("#include \"light.h\"\n#  define X 1\n#if X\na\n#else\nb\n#endif\n#undef X\n#ifdef Y\n", {"-DX=2"},
                         false);
  EXPECT_TRUE(r.m_bOk) << r.m_sLog;
  EXPECT_EQ(r.m_sOutput, "#define LIGHT_H 1\nlib light\n#define X 1\n#if X\na\n#else\nb\n#endif\n#undef X\n#ifdef Y\n");
}

TEST_F(ShaderSources, ARunStartsFromAnEmptyContext) {
  // Ends with conditionals still open, a define made and a log that is not empty. In the second
  // run a surviving "#if 0" would swallow "clean", and a surviving LEAK would add "leak".
  Run("#define LEAK 1\n#if 0\n#if (\n");
  EXPECT_FALSE(m_oContext.m_sLog.IsEmpty());
  const zSResult r = Run("#ifdef LEAK\nleak\n#endif\nclean\n");
  EXPECT_TRUE(r.m_bOk) << r.m_sLog;
  EXPECT_EQ(r.m_sOutput, "clean\n") << "no define, condition or log line of the last run is left";
}

// RunOnFile takes no folder list and resolves local.h beside the file itself. The loader function
// gets the archive's folders, Common and Lib, so the same file fails there.
TEST_F(ShaderSources, OnAFileItsFolderIsTheIncludeFolder) {
  Write("shaders/local.h", "local\n");
  Write("shaders/main.gl.vx", "#include \"local.h\"\nmain\n");
  const zCharA* const options[] = {"-DSH_LIGHTS=1", nullptr};
  // The output starts with text of its own, to show that a run adds to the string instead of
  // replacing it.
  zCString output("kept\n"_zl);
  const std::string path = m_root / "shaders/main.gl.vx";
  EXPECT_TRUE(m_oPreprocessor.RunOnFile(V(path), output, options, true));
  EXPECT_EQ(Text(output), "kept\nlocal\nmain\n") << "a run appends to the output";

  // The failing include is the first line of main.gl.vx, so that run has no text to write before
  // it stops. The same string is then used for light.h and must hold that file's text alone.
  zCString viaLoaderName;
  EXPECT_FALSE(zRunShaderPreprocessor(m_aFolders, m_oContext, V(path), viaLoaderName, options, true))
      << "local.h is not in the archive's include folders";
  EXPECT_TRUE(zRunShaderPreprocessor(m_aFolders, m_oContext, "light.h"_zl, viaLoaderName, options, true))
      << "a bare name is looked for in the include folders";
  EXPECT_EQ(Text(viaLoaderName), "#define LIGHT_H 1\nlib light\n");
  // A file that does not exist fails the run.
  EXPECT_FALSE(m_oPreprocessor.RunOnFile(V(m_root / "shaders/none.gl.vx"), output, options, true));
}


// The compiler counts the lines it is given; the map gives each back in the source's own numbers,
// whatever the preprocessor dropped (comments, blank lines, branches that are off, their
// directives) and whatever an include added.
TEST_F(ShaderSources, TheLineMapGivesEveryOutputLineItsSourceLine) {
  const std::string source =
      "// comment\n"           // 1
      "\r\n"                   // 2
      "#if 0\n"                // 3
      "off\n"                  // 4
      "#endif\n"               // 5
      "#include \"light.h\"\n"  // 6: two lines
      "a\r"                    // 7
      "b\r\n"                  // 8
      "\n"                     // 9
      "c\n";                   // 10
  zCTArray<zUInt32> map;
  m_oPreprocessor.SetLineMap(&map);
  const zSResult r = Run(source);
  // The map is a local variable while the preprocessor belongs to the fixture and outlives it. The
  // pointer is taken back before the first assertion, because a failed ASSERT leaves the function
  // at once.
  m_oPreprocessor.SetLineMap(nullptr);
  ASSERT_TRUE(r.m_bOk) << r.m_sLog;
  EXPECT_EQ(r.m_sOutput, "#define LIGHT_H 1\nlib light\na\nb\nc\n");
  EXPECT_EQ(std::vector<zUInt32>(map.begin(), map.end()), (std::vector<zUInt32>{6, 6, 7, 8, 10}));

  const zCString listing = zMapShaderListingLines(
      "ERROR: 0:3: 'a' : undeclared\n0:5(2): error\n0:6: past the map\nlevel 10:3\n"_zl, map, "lit.cg.px"_zl);
  EXPECT_STREQ(listing.GetText(), "ERROR: lit.cg.px:7: 'a' : undeclared\nlit.cg.px:10(2): error\n0:6: past the map\nlevel 10:3\n");
}

}  // namespace
