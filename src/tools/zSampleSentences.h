#pragma once
// The texts of the sample data root: every sentence a player can read, in English and in French,
// listed once. The generator writes each sentence table from this list, so a text is changed here
// and nowhere else; a table that asks for a key the list lacks stops the generator.

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of the list. The French texts are written without accents: the sample fonts draw
// printable ASCII only.
struct zSSampleSentence {
  const char* m_pszKey;
  const char* m_pszEnglish;
  const char* m_pszFrench;
};

std::span<const zSSampleSentence> zSampleSentences();
// The row of the key, null when the list has none.
const zSSampleSentence* zFindSampleSentence(std::string_view key);

// The csv source of a sentence table holding the keys in their order: the header "ID,RAW,EN,FR",
// then one row per key (the raw text is the English one). A field holding a comma, a quote or a
// line break is quoted, its quotes doubled, as the table import reads it. False, with the first key
// the list lacks in missing, when a key has no row.
bool zSampleSentenceTableCsv(const std::vector<std::string>& keys, std::string& csv, std::string& missing);

// The sentence tables of archive "Text" that the sample levels name, each holding the rows of the
// list whose key begins with its prefix.
struct zSSampleSentenceTable {
  const char* m_pszTable;   // the stream, "Run01~GAM.csv"
  const char* m_pszPrefix;  // "RUN01_"
};
std::span<const zSSampleSentenceTable> zSampleSentenceTables();
// The keys of the list that a table holds, in list order.
std::vector<std::string> zSampleSentenceTableKeys(const zSSampleSentenceTable& table);
// The table of archive "Text" that holds the key, null when no table's prefix matches it.
const zSSampleSentenceTable* zSampleSentenceTableOf(std::string_view key);
