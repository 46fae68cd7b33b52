// The sample's sentence list: every row reads in English and French with letters the sample fonts
// draw, every row is written into some table, and a table's csv comes back through the table
// import text for text (a comma inside a text once split a tool tip into the next column).

#include "tools/zSampleSentences.h"

#include "common/files/zLocalTextImport.h"
#include "game/hud/zVhKeyTables.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The length comes from the string itself, so the copy does not stop at a zero byte and a stray
// one would show up as a difference.
std::string ImportedText(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

// The placeholders of a text, "{0}" and the like, sorted.
std::multiset<std::string> Placeholders(const std::string& text) {
  // A multiset keeps repeats and ignores order: "{1} of {0}" matches "{0} / {1}", but a text using
  // {0} twice does not match one using it once.
  std::multiset<std::string> found;
  // Exactly one digit between the braces counts, so "{10}" or "{name}" would go unnoticed here.
  const std::regex brace(R"(\{[0-9]\})");
  for (std::sregex_iterator m(text.begin(), text.end(), brace), end; m != end; ++m) found.insert(m->str());
  return found;
}

// Every key of the game's key tables, the keys its HUD looks up.
std::set<std::string> GameKeys() {
  std::set<std::string> keys;
  // The arrays differ in length, so each travels as a pointer with its count. The first pair
  // spells out its type because the list's element type is deduced from it alone; the bare braces
  // after it convert to that type.
  for (const auto& [table, count] : {std::pair<const zCStringView*, std::size_t>{zVhNameKeys, std::size(zVhNameKeys)},
                                     {zVhMenuKeys, std::size(zVhMenuKeys)},
                                     {zVhCardDescKeys, std::size(zVhCardDescKeys)},
                                     {zVhAbilityKeys, std::size(zVhAbilityKeys)},
                                     {zVhAchievementNameKeys, std::size(zVhAchievementNameKeys)},
                                     {zVhAchievementDescKeys, std::size(zVhAchievementDescKeys)}})
    for (std::size_t i = 0; i < count; ++i) keys.emplace(table[i].GetText(), table[i].GetLength());
  return keys;
}

}  // namespace

TEST(zSampleSentences, EveryRowReadsInBothLanguagesWithTheFontsLettersAndTheSamePlaceholders) {
  std::set<std::string> keys;
  for (const zSSampleSentence& row : zSampleSentences()) {
    const std::string key = row.m_pszKey, english = row.m_pszEnglish, french = row.m_pszFrench;
    EXPECT_TRUE(keys.insert(key).second) << key << " has two rows";
    EXPECT_FALSE(english.empty()) << key;
    EXPECT_FALSE(french.empty()) << key;
    // A text that merely repeats its key is not empty, so it needs a check of its own.
    EXPECT_NE(english, key) << key;
    EXPECT_NE(french, key) << key;
    EXPECT_NE(english, french) << key << ": the French text is a copy of the English one";
    // Accented letters fail whether char is signed or not: a byte such as 0xC3 is either negative,
    // below 0x20, or 195, above 0x7e. French rows must therefore do without accents.
    for (const std::string& text : {english, french})
      for (const char c : text) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << key << ": \"" << text << "\" holds a letter the fonts lack";
    EXPECT_EQ(Placeholders(english), Placeholders(french)) << key;
  }
}

TEST(zSampleSentences, EveryGameKeyHasARowAndEveryRowIsWrittenIntoATable) {
  const std::set<std::string> game = GameKeys();
  // The set swallows repeats, so a key listed twice leaves the size short. The number has to
  // follow whenever a key is added to or removed from the game's tables.
  EXPECT_EQ(game.size(), 438u) << "the key tables list each key once";
  for (const std::string& key : game) EXPECT_NE(zFindSampleSentence(key), nullptr) << key;
  for (const zSSampleSentence& row : zSampleSentences()) {
    const bool workbook = game.count(row.m_pszKey) != 0;
    const bool text = zSampleSentenceTableOf(row.m_pszKey) != nullptr;
    // On two bools != is an exclusive or: a key found in both places fails, and so does one found
    // in neither.
    EXPECT_TRUE(workbook != text) << row.m_pszKey << " must belong to one table";
  }
  for (const zSSampleSentenceTable& table : zSampleSentenceTables()) {
    const std::vector<std::string> keys = zSampleSentenceTableKeys(table);
    EXPECT_FALSE(keys.empty()) << table.m_pszTable;
    // Addresses are compared, not contents: a key claimed by two tables resolves to one of them
    // and fails under the other.
    for (const std::string& key : keys) EXPECT_EQ(zSampleSentenceTableOf(key), &table) << key;
  }
}

TEST(zSampleSentences, ATablesCsvComesBackThroughTheImportTextForText) {
  std::vector<std::string> keys;
  // Keys go in list order, which lets row i of the imported table be compared with row i of the
  // list below.
  for (const zSSampleSentence& row : zSampleSentences()) keys.emplace_back(row.m_pszKey);
  std::string csv, missing;
  ASSERT_TRUE(zSampleSentenceTableCsv(keys, csv, missing)) << missing;
  zTestFolder folder;
  const std::string path = folder / "All~GAM.csv";
  zTestFolder::Write(path, csv);
  zCLocalTextTable table;
  zCString error;
  ASSERT_TRUE(zImportWorkbook(zCStringView(path.data(), zUInt32(path.size())), table, &error)) << ImportedText(error);
  zCleanLocalTextTable(table);
  // Counted after the cleaning, so that step may drop no row. The assertion also keeps the loop's
  // index within the list.
  ASSERT_EQ(table.GetRowCount(), keys.size());
  // The text columns are found by their header names, so the check does not depend on their
  // position.
  const zUInt32 english = zLocalTextColumnOfHeader("EN"_zl), french = zLocalTextColumnOfHeader("FR"_zl);
  std::size_t commas = 0;
  for (zUInt32 i = 0; i < table.GetRowCount(); ++i) {
    const zSSampleSentence& row = zSampleSentences()[i];
    // The bool adds 0 or 1. The count proves at the end that the round trip really met a comma.
    commas += std::string(row.m_pszEnglish).find(',') != std::string::npos;
    EXPECT_EQ(ImportedText(table.m_aColumns[zLOCAL_TEXT_COLUMN_ID].m_aTexts[i]), row.m_pszKey);
    EXPECT_EQ(ImportedText(table.m_aColumns[english].m_aTexts[i]), row.m_pszEnglish) << row.m_pszKey;
    EXPECT_EQ(ImportedText(table.m_aColumns[french].m_aTexts[i]), row.m_pszFrench) << row.m_pszKey;
  }
  EXPECT_GT(commas, 0u) << "the list holds texts with commas, the case the quoting is for";
}

TEST(zSampleSentences, ATableNamingAKeyTheListLacksIsRefusedWithThatKey) {
  // The second case lacks two keys and expects the first of them in list order. An empty list of
  // keys is no failure.
  const struct {
    std::vector<std::string> keys;
    bool written;
    const char* missing;
  } cases[] = {{{"Common_Next", "Main_Play"}, true, ""},
               {{"Common_Next", "Common_Nxt", "Main_Gone"}, false, "Common_Nxt"},
               {{"common_next"}, false, "common_next"},  // letter case counts, as in the tables
               {{}, true, ""}};
  for (const auto& c : cases) {
    // Fresh strings for each case, so a key reported by the previous one cannot linger in a case
    // that expects none.
    std::string csv, missing;
    EXPECT_EQ(zSampleSentenceTableCsv(c.keys, csv, missing), c.written) << c.missing;
    EXPECT_EQ(missing, c.missing);
  }
  std::string csv, missing;
  ASSERT_TRUE(zSampleSentenceTableCsv({"Intro_Screen1"}, csv, missing));
  // Pins the exact bytes: RAW repeats the English text, the texts with commas stand in quotes
  // while the key stays bare, and the last row ends with a newline too.
  EXPECT_EQ(csv,
            "ID,RAW,EN,FR\n"
            "Intro_Screen1,\"The belt is rich, the lanes are dangerous, and somebody has to move the cargo.\","
            "\"The belt is rich, the lanes are dangerous, and somebody has to move the cargo.\","
            "\"La ceinture est riche, les couloirs sont dangereux, et il faut bien que quelqu'un porte la cargaison.\"\n");
}
