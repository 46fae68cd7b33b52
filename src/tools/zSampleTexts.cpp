// The generator's sentence tables: the csv sources of the tables of archive "Text" and of the game's
// workbooks, every text taken from the one sentence list (zSampleSentences.cpp), and their compiled
// sentence files.

#include "tools/zSampleWriter.h"

#include "common/files/zLocalSentence.h"
#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"
#include "tools/zSampleSentences.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace zsample {

namespace {

// Keys that a level names in one of the list's tables but that the list does not hold there: the
// generation fails on them once the levels are written.
std::vector<std::string>& UnlistedSentences() {
  static std::vector<std::string> s_keys;
  return s_keys;
}

bool IsListedTable(const char* table) {
  for (const zSSampleSentenceTable& listed : zSampleSentenceTables())
    if (std::strcmp(listed.m_pszTable, table) == 0) return true;
  return false;
}

std::string TextTablePath(const char* table) { return std::string("Text/") + table; }

// A sentence table of archive "Text" read once through its manager: its cooked copy is the engine's
// compile of the csv, a main file and the column files beside it.
bool CompileSentenceTable(zSSampleWriter& w, const char* table) {
  std::string cooked;
  if (!w.CookedPathOf("Text", table, *zCLocalText::GetStaticMetaClass(), cooked)) return false;
  zCResourceHandle handle;
  zGetResource(zCResourceRef("Text"_zl, zCStringView::FromSz(table), zCLocalText::GetStaticMetaClass()),
               zGetLocalTextManager(), zRESOURCE_DEFAULT_FLAGS, handle);
  zCLocalText* text = static_cast<zCLocalText*>(handle.Peek());
  const bool read = text && !text->HoldsDefaultContent() && text->GetSentenceCount() != 0;
  zCTArray<zCString> paths;
  if (text) text->AppendLoadPath(paths);
  handle.Release();
  if (!read) return w.Fail(cooked, "was not compiled");
  for (const zCString& path : paths) {
    const std::string full = StdOf(path);
    if (full.compare(0, w.m_sRoot.size(), w.m_sRoot) != 0 || !zIsFile(path)) continue;
    w.Record(full.substr(w.m_sRoot.size()), zESampleFileKind::CompiledText);
  }
  return true;
}

// The csv of the keys from the sentence list; a key without a row fails the table.
bool WriteSentenceTable(zSSampleWriter& w, const std::string& path, const std::vector<std::string>& keys,
                        zESampleFileKind kind) {
  std::string csv, missing;
  if (!zSampleSentenceTableCsv(keys, csv, missing))
    return w.Fail(path, ("names the key \"" + missing + "\", which has no row in the sentence list").c_str());
  return w.WriteText(path, csv, kind);
}

}  // namespace

// --- The tables of archive "Text": the engine's menu, the first run's, the intro's and the library's.

bool WriteTextTables(zSSampleWriter& w) {
  UnlistedSentences().clear();  // what a failed generation left
  for (const zSSampleSentenceTable& table : zSampleSentenceTables())
    if (!WriteSentenceTable(w, TextTablePath(table.m_pszTable), zSampleSentenceTableKeys(table), zESampleFileKind::TextTable))
      return false;
  return true;
}

bool CompileTextTables(zSSampleWriter& w) {
  for (const zSSampleSentenceTable& table : zSampleSentenceTables())
    if (!CompileSentenceTable(w, table.m_pszTable)) return false;
  return true;
}

void SetSampleSentence(zCLocalSentence& sentence, const char* table, zSz id) {
  sentence.m_oTable.Set("Text"_zl, zCStringView::FromSz(table));
  sentence.m_sSentenceId = zCStringView::FromSz(id);
  const zSSampleSentenceTable* holder = zSampleSentenceTableOf(id);
  if (IsListedTable(table) && (!zFindSampleSentence(id) || !holder || std::strcmp(holder->m_pszTable, table) != 0))
    UnlistedSentences().push_back(std::string(table) + "/" + id);
}

void SetListedSentence(zCLocalSentence& sentence, zSz id) {
  const zSSampleSentenceTable* holder = zSampleSentenceTableOf(id);
  if (!holder) {
    UnlistedSentences().push_back(id);
    return;
  }
  SetSampleSentence(sentence, holder->m_pszTable, id);
}

bool CheckLevelSentences(zSSampleWriter&) {
  std::vector<std::string> unlisted;
  unlisted.swap(UnlistedSentences());
  for (const std::string& key : unlisted)
    zLogF(zSLogLevel::Error, "a sample level names the sentence \"%s\", which has no row in the sentence list", key.c_str());
  return unlisted.empty();
}

// --- The game's workbooks

namespace {

// The five workbooks the HUD reads ("Text\Common~GAM.xls" ... in archive "White") exist only as
// their compiled sentence files, compiled by the engine's table compiler from csv tables kept
// beside the other sentence tables: a row for every key of the game's key tables, in their order.
struct zSSampleWorkbook {
  zEVhWorkbook m_eWorkbook;
  const char* m_pszTable;
  std::vector<std::pair<const zCStringView*, zSize>> m_aKeys;
};

const std::vector<zSSampleWorkbook>& SampleWorkbooks() {
  static const std::vector<zSSampleWorkbook> kWorkbooks = {
      {zVH_WORKBOOK_COMMON, "Common~GAM.csv", {{zVhNameKeys, std::size(zVhNameKeys)}}},
      {zVH_WORKBOOK_MENU, "GameMenu~GAM.csv", {{zVhMenuKeys, std::size(zVhMenuKeys)}}},
      {zVH_WORKBOOK_CARD_DESC, "CardDesc~GAM.csv", {{zVhCardDescKeys, std::size(zVhCardDescKeys)}}},
      {zVH_WORKBOOK_ABILITIES, "Abilities~GAM.csv", {{zVhAbilityKeys, std::size(zVhAbilityKeys)}}},
      {zVH_WORKBOOK_ACHIEVEMENTS,
       "Achievements~GAM.csv",
       {{zVhAchievementNameKeys, std::size(zVhAchievementNameKeys)},
        {zVhAchievementDescKeys, std::size(zVhAchievementDescKeys)}}},
  };
  return kWorkbooks;
}

std::string WorkbookTablePath(const zSSampleWorkbook& workbook) { return std::string("Text/Game/") + workbook.m_pszTable; }

}  // namespace

bool WriteGameTextTables(zSSampleWriter& w) {
  for (const zSSampleWorkbook& workbook : SampleWorkbooks()) {
    std::vector<std::string> keys;
    for (const auto& [table, count] : workbook.m_aKeys)
      for (zSize i = 0; i < count; ++i) keys.emplace_back(table[i].GetText(), table[i].GetLength());
    if (!WriteSentenceTable(w, WorkbookTablePath(workbook), keys, zESampleFileKind::GameTextTable)) return false;
  }
  return true;
}

bool CompileGameTextTables(zSSampleWriter& w) {
  zCArchive* white = zFindArchive("White"_zl, false);
  if (!white) return w.Fail("White", "is not an archive");
  for (const zSSampleWorkbook& workbook : SampleWorkbooks()) {
    zSArchiveStream stream;
    stream.m_pArchive = white;
    stream.m_sName = zVhTextWorkbook(workbook.m_eWorkbook).m_oRef.m_sStream;
    const zCString target = zCookedFileName(zCookedFilePath(stream), *zCLocalText::GetStaticMetaClass());
    const std::string cooked = StdOf(target).substr(w.m_sRoot.size());
    if (!w.MakeFolderOf(cooked) || !zCompileLocalTextSource(ViewOf(w.Full(WorkbookTablePath(workbook))), target))
      return w.Fail(cooked, "was not compiled");
    w.Record(cooked, zESampleFileKind::CompiledGameText);
    // The column files beside the main file, in a fixed order.
    const std::size_t slash = cooked.rfind('/');
    zCTArray<zSDirEntry> entries;
    zListDirectory(ViewOf(w.Full(cooked.substr(0, slash + 1))), entries, "*"_zl, false, false);
    std::set<std::string> columns;
    const std::string prefix = cooked.substr(slash + 1) + ".";
    for (const zSDirEntry& entry : entries) {
      const std::string name = StdOf(entry.m_sName);
      if (name.rfind(prefix, 0) == 0) columns.insert(cooked.substr(0, slash + 1) + name);
    }
    for (const std::string& column : columns) w.Record(column, zESampleFileKind::CompiledGameText);
  }
  return true;
}

}  // namespace zsample
