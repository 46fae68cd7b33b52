/*
 * Loads tables of localized sentences from compiled column files and answers them by row index.
 * LoadCookedCopy takes the group from the file name and the language from the group, then reads
 * the identifiers, that language's column and the raw column. The getters answer placeholders when
 * a table or index has nothing to give. Tables share the current language, the group list and the
 * resource manager. Changing a group's language reloads its tables, while changing the current
 * language only affects later loads.
 */
#include "common/files/zLocalText.h"

#include "common/files/zArchive.h"
#include "common/files/zCookedOnly.h"
#include "common/files/zFiles.h"
#include "common/files/zLocalTextImport.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zSerializer.h"

namespace {

zCTResourceManager<zCLocalText> g_oLocalTexts;

// The position is the language number and the code becomes part of a column's file name, so 2
// selects the DE column; a code inserted in the middle would shift those after it.
constexpr zCStringView kLanguageCodes[zLOCAL_TEXT_LANGUAGE_COUNT] = {
    "EN"_zl, "FR"_zl, "DE"_zl, "ES"_zl, "IT"_zl, "PT"_zl, "NL"_zl, "NO"_zl, "SV"_zl, "FI"_zl, "PL"_zl, "CS"_zl,
    "SK"_zl, "EL"_zl, "RO"_zl, "BG"_zl, "HU"_zl, "UK"_zl, "RU"_zl, "JP"_zl, "ZH"_zl, "KO"_zl, "C0"_zl, "C1"_zl};

constinit zUInt32 g_uCurrentLanguage = 1;

// Placeholders: built on first use, handed out by reference.
enum ePlaceholder { kWideLoaded, kNotWide, kDefaultText, kInvalidSentence, kDefaultRaw, kInvalidRaw, kDefaultId, kInvalidId };
// Indexed by ePlaceholder, so both lists must keep the same order.
constexpr zSz kPlaceholderTexts[] = {"<no sentence, loaded as wide>", "<no sentence, not loaded as wide>",
                                     "<default local text>",          "<no sentence, invalid sentence index>",
                                     "<default raw>",                 "<no raw, invalid sentence index>",
                                     "<default id>",                  "<no id, invalid sentence index>"};

const zCString& Placeholder(ePlaceholder which) {
  static const zCString s_aTexts[] = {
      zCString(zCStringView::FromSz(kPlaceholderTexts[0])), zCString(zCStringView::FromSz(kPlaceholderTexts[1])),
      zCString(zCStringView::FromSz(kPlaceholderTexts[2])), zCString(zCStringView::FromSz(kPlaceholderTexts[3])),
      zCString(zCStringView::FromSz(kPlaceholderTexts[4])), zCString(zCStringView::FromSz(kPlaceholderTexts[5])),
      zCString(zCStringView::FromSz(kPlaceholderTexts[6])), zCString(zCStringView::FromSz(kPlaceholderTexts[7]))};
  return s_aTexts[which];
}

const zCStringW& PlaceholderW(ePlaceholder which) {
  static const zCStringW* s_apTexts = [] {
    static zCStringW s_aTexts[8];
    for (int i = 0; i < 8; ++i) s_aTexts[i].Assign(zCStringView::FromSz(kPlaceholderTexts[i]));
    return s_aTexts;
  }();
  return s_apTexts[which];
}

const zCString& EmptyText() {
  static const zCString s_empty;
  return s_empty;
}
const zCStringW& EmptyTextW() {
  static const zCStringW s_empty;
  return s_empty;
}

// Linear search: of duplicates the first wins, and -1 means not found.
template <class T>
zInt32 FindIn(const zCTArray<T>& array, const zCStringView& text) {
  for (zUInt32 i = 0; i < array.GetCount(); ++i)
    if (array[i].Equals(text)) return zInt32(i);
  return -1;
}

// The sentence vector of a compiled file: "uVersion", "uCharsize", "uSentencesCount", the vector.
template <class T>
bool ReadSentenceVector(zCBinaryLoader& loader, zCTArray<T>& out) {
  zUInt32 version = 0, charSize = 0, count = 0;
  if (!loader.UInt32(version, "uVersion") || !loader.UInt32(charSize, "uCharsize") ||
      !loader.UInt32(count, "uSentencesCount"))
    return false;
  return zSerializeVector(loader, out);
}

template <class T>
bool ReadColumnFile(const zCString& path, zCTArray<T>& out) {
  zCBinaryLoader loader;
  return loader.OpenFile(path.GetText()) && ReadSentenceVector(loader, out);
}

// Main path d/x with code DE gives d/x.DE.A, or d/x.DE.W for the wide column.
zCString ColumnPath(const zCStringView& mainPath, const zCStringView& code, bool wide) {
  zCString path(mainPath);
  path.AppendChar('.');
  path.Append(code);
  path.Append(wide ? ".W"_zl : ".A"_zl);
  return path;
}

// Reads the column in the resource's character mode into the 8-bit or the wide array.
bool ReadColumn(zUInt32 flags, const zCStringView& mainPath, const zCStringView& code, zCTArray<zCString>& narrow,
                zCTArray<zCStringW>& wide) {
  // Wide is tested first, so it wins when the converted flag is set too. With neither flag the
  // 8-bit file is read as it is.
  if (flags & zLOCAL_TEXT_WIDE) return ReadColumnFile(ColumnPath(mainPath, code, true), wide);
  if (!(flags & zLOCAL_TEXT_CONVERTED)) return ReadColumnFile(ColumnPath(mainPath, code, false), narrow);
  zCTArray<zCStringW> texts;
  if (!ReadColumnFile(ColumnPath(mainPath, code, true), texts)) return false;
  // One slot per text is made beforehand, so row i stays row i when a conversion fails;
  // GetSentence then falls back to that row's raw text.
  narrow.InsertEmpty(0, texts.GetCount());
  // A text that cannot be encoded stays empty.
  for (zUInt32 i = 0; i < texts.GetCount(); ++i) zWideToUtf8(texts[i], narrow[i]);
  return true;
}

// Answers the pointer itself by reference, so that callers can create and delete the table behind
// it. It is null until zGetLocalTextGroups is called.
zCTArray<zSLocalTextGroup>*& GroupTable() {
  static zCTArray<zSLocalTextGroup>* s_pGroups = nullptr;
  return s_pGroups;
}

}  // namespace

zCStringView zGetLocalTextLanguageCode(zUInt32 language) {
  return language < zLOCAL_TEXT_LANGUAGE_COUNT ? kLanguageCodes[language] : zEmptyViewA;
}

// Loaded tables keep their texts. A group without a language of its own uses the new one at its
// next load, but zAddLocalTextGroup gave its groups a copy of the old one.
void zSetLocalTextCurrentLanguage(zUInt32 uLanguage) { g_uCurrentLanguage = uLanguage; }

zUInt32 zGetLocalTextCurrentLanguage() { return g_uCurrentLanguage; }

zIResourceManager& zGetLocalTextManager() { return g_oLocalTexts; }

// Converts UTF-16 to UTF-8, all or nothing: the bytes gather in result, and an unpaired surrogate
// returns false with out empty.
bool zWideToUtf8(const zCStringViewW& text, zCString& out) {
  out.Clear();
  zCString result;
  const zUInt32 n = text.GetLength();
  for (zUInt32 i = 0; i < n; ++i) {
    zUInt32 cp = zUInt16(text[i]);
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A high surrogate at the very end gets 0 as its partner and so fails the range test below.
      const zUInt32 next = i + 1 < n ? zUInt16(text[i + 1]) : 0;
      if (cp > 0xDBFF || next < 0xDC00 || next > 0xDFFF) return false;
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, which the last branch writes as F0 9F
      // 98 80.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      result.AppendChar(zCharA(cp));
    } else if (cp < 0x800) {
      result.AppendChar(zCharA(0xC0 | (cp >> 6)));
      result.AppendChar(zCharA(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      result.AppendChar(zCharA(0xE0 | (cp >> 12)));
      result.AppendChar(zCharA(0x80 | ((cp >> 6) & 0x3F)));
      result.AppendChar(zCharA(0x80 | (cp & 0x3F)));
    } else {
      result.AppendChar(zCharA(0xF0 | (cp >> 18)));
      result.AppendChar(zCharA(0x80 | ((cp >> 12) & 0x3F)));
      result.AppendChar(zCharA(0x80 | ((cp >> 6) & 0x3F)));
      result.AppendChar(zCharA(0x80 | (cp & 0x3F)));
    }
  }
  out = result;
  return true;
}

// In a/b~DLG.csv the name starts at 2, the tilde is at 3 and the dot at 7, so the three characters
// from 4 on give DLG. Without a tilde in the file name, or a dot after it, the group is SYS.
zCString zLocalTextGroupOfPath(const zCStringView& path) {
  zUInt32 start = 0;
  for (zUInt32 i = 0; i < path.GetLength(); ++i)
    if (path[i] == '/' || path[i] == '\\') start = i + 1;
  zUInt32 tilde = path.GetLength();
  for (zUInt32 i = start; i < path.GetLength(); ++i)
    if (path[i] == '~') {
      tilde = i;
      break;
    }
  for (zUInt32 i = tilde + 1; i < path.GetLength(); ++i)
    if (path[i] == '.') {
      zCString group;
      group.AppendRange(path, tilde + 1, i - tilde - 1);
      return group;
    }
  return zCString("SYS"_zl);
}

// ---------------------------------------------------------------------------------------------------
// zCLocalText

void zCLocalText::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Localized text"_zl);
  meta->SetIcon("@ui\\16-file-page.png"_zl);
  zRegisterResourceFilePattern("*.csv"_zl, meta);
  zRegisterResourceFilePattern("*.xls"_zl, meta);
  // Only the compiled columns are read; a table never loads from its workbook itself.
  zSetReadOnlyFromCookedCopies(*meta);
}

// An empty sentence falls back to the raw text of the same row; only an index past the end gives
// the invalid-index placeholder.
const zCString& zCLocalText::GetSentence(zUInt32 index) const {
  if (IsWide()) return Placeholder(kWideLoaded);
  if (HoldsDefaultContent()) return Placeholder(kDefaultText);
  if (index < m_aSentences.GetCount()) {
    if (!m_aSentences[index].IsEmpty()) return m_aSentences[index];
    return index < m_aRaws.GetCount() ? m_aRaws[index] : EmptyText();
  }
  return Placeholder(kInvalidSentence);
}

const zCStringW& zCLocalText::GetSentenceW(zUInt32 index) const {
  if (!IsWide()) return PlaceholderW(kNotWide);
  if (HoldsDefaultContent()) return PlaceholderW(kDefaultText);
  if (index < m_aSentencesW.GetCount()) {
    if (!m_aSentencesW[index].IsEmpty()) return m_aSentencesW[index];
    return index < m_aRawsW.GetCount() ? m_aRawsW[index] : EmptyTextW();
  }
  return PlaceholderW(kInvalidSentence);
}

const zCString& zCLocalText::GetRaw(zUInt32 index) const {
  if (HoldsDefaultContent()) return Placeholder(kDefaultRaw);
  if (index < m_aRaws.GetCount()) return m_aRaws[index];
  return Placeholder(kInvalidRaw);
}

const zCStringW& zCLocalText::GetRawW(zUInt32 index) const {
  if (HoldsDefaultContent()) return PlaceholderW(kDefaultRaw);
  if (index < m_aRawsW.GetCount()) return m_aRawsW[index];
  return PlaceholderW(kInvalidRaw);
}

const zCString& zCLocalText::GetId(zUInt32 index) const {
  if (HoldsDefaultContent()) return Placeholder(kDefaultId);
  if (index < m_aIds.GetCount()) return m_aIds[index];
  return Placeholder(kInvalidId);
}

zInt32 zCLocalText::FindSentenceIndex(const zCStringView& id) const { return FindIn(m_aIds, id); }

// Leaves m_uLoadFlags alone, since ReadColumn picks the character mode from it on the next load.
void zCLocalText::Unload() {
  m_aIds.Clear();
  m_aRaws.Clear();
  m_aRawsW.Clear();
  m_aSentences.Clear();
  m_aSentencesW.Clear();
  m_sGroup.Clear();
  m_uLanguage = zLOCAL_TEXT_NO_LANGUAGE;
  m_uLoaded = 0;
  m_uWatching = 0;
}

bool zCLocalText::LoadCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  // Group and language are settled first because the language picks the column file to open.
  m_sGroup = zLocalTextGroupOfPath(cookedPath);
  m_uLanguage = zGetLocalTextGroupLanguage(m_sGroup);
  bool ok = false;
  {
    zCBinaryLoader loader;
    zUInt32 version = 0;
    // The identifier file has a Version word in front of its sentence vector, which the column
    // files lack.
    ok = loader.OpenFile(cookedPath.GetText()) && loader.UInt32(version, "Version") &&
         ReadSentenceVector(loader, m_aIds);
  }
  ok = ok && ReadColumn(m_uLoadFlags, cookedPath, zGetLocalTextLanguageCode(m_uLanguage), m_aSentences, m_aSentencesW);
  ok = ok && ReadColumn(m_uLoadFlags, cookedPath, "RAW"_zl, m_aRaws, m_aRawsW);
  if (ok) return true;
  // A failure part way, such as an unreadable language column, must not leave identifiers without
  // their texts.
  Unload();
  return false;
}

void zCLocalText::BuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) {
  if (stream) zCompileLocalTextSource(stream->m_sFilePath, cookedPath);
}

void zCLocalText::SaveCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) {
  // A file already at cookedPath is kept and ends the call, since overwrite is false; only a fresh
  // copy is made writable.
  if (!stream || !zCopyFile(stream->m_sFilePath, cookedPath, false)) return;
  zClearReadOnly(cookedPath);
}

// Lists the identifier file together with its columns, which share its name as a prefix. For d/x
// the folder is d/ and the pattern x*, which matches x, x.DE.A and x.RAW.A. A table without a
// stream adds one empty path.
void zCLocalText::AppendLoadPath(zCTArray<zCString>& paths) const {
  if (!m_pStream) {
    paths.Append(zCString());
    return;
  }
  const zCString main = zCookedFileName(zCookedFilePath(*m_pStream), *GetMetaClass());
  const zCStringView slash = main.FindLastChar('/');
  if (slash.GetLength() == 0) return;
  zCString folder;
  folder.AppendRange(main, 0, main.GetLength() - slash.GetLength() + 1);
  zCString pattern(slash.ViewFrom(1));
  pattern.AppendChar('*');
  zCTArray<zSDirEntry> entries;
  zListFilesRecursive(folder, entries, pattern, true);
  for (const zSDirEntry& e : entries) paths.Append(e.m_sPath);
}

// ---------------------------------------------------------------------------------------------------
// Language groups

zCTArray<zSLocalTextGroup>& zGetLocalTextGroups() {
  zCTArray<zSLocalTextGroup>*& table = GroupTable();
  if (!table) table = new zCTArray<zSLocalTextGroup>();
  return *table;
}

// Never creates the group table. The pointer aims into the array, so do not keep it while groups
// are added or destroyed.
zSLocalTextGroup* zFindLocalTextGroup(const zCStringView& name) {
  if (!GroupTable()) return nullptr;
  for (zSLocalTextGroup& g : *GroupTable())
    if (g.m_sName.Equals(name)) return &g;
  return nullptr;
}

zUInt32 zGetLocalTextGroupLanguage(const zCStringView& name) {
  const zSLocalTextGroup* group = zFindLocalTextGroup(name);
  if (group && group->m_uLanguage != zLOCAL_TEXT_NO_LANGUAGE) return group->m_uLanguage;
  return zGetLocalTextCurrentLanguage();
}

void zSetLocalTextGroupLanguage(zUInt32 language, const zCStringView& name) {
  zSLocalTextGroup* group = zFindLocalTextGroup(name);
  if (!group || group->m_uLanguage == language) return;
  // Stored before the reloads, because LoadCookedCopy asks the group for its language.
  group->m_uLanguage = language;
  // The name may be a view into some table's m_sGroup, which a reload writes anew; the copy keeps
  // the comparison steady.
  const zCString groupName(name);
  for (zIResource* r = g_oLocalTexts.GetNamed().Begin(); !zCResourceList::AtEnd(r); r = r->m_pNext) {
    auto* table = static_cast<zCLocalText*>(r);
    if (table->m_pStream && table->m_sGroup.Equals(groupName) && !table->HoldsDefaultContent()) table->Reload();
  }
}

// The group starts with a copy of the current language. A name added twice makes a second entry,
// which zFindLocalTextGroup does not reach.
void zAddLocalTextGroup(const zCStringView& name) {
  zCTArray<zSLocalTextGroup>& groups = zGetLocalTextGroups();
  groups.InsertEmpty(groups.GetCount(), 1);
  zSLocalTextGroup& group = groups[groups.GetCount() - 1];
  group.m_sName = name;
  group.m_uLanguage = zGetLocalTextCurrentLanguage();
}

void zDestroyLocalTextGroups() {
  delete GroupTable();
  // The null lets zGetLocalTextGroups build a new empty table; until then every group name answers
  // the current language.
  GroupTable() = nullptr;
}
