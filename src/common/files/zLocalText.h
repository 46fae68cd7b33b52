#pragma once
// Localized text tables. A zCLocalText holds, for one language at a time, the sentences of one
// table with their identifiers and raw texts; the sentence index is the position in its arrays.
// It is never read from its workbook at run time: its cooked copy is a set of compiled sentence
// files (a main file with the identifiers, one ".A" and one ".W" file per column), built by the
// text-table import. Tables belong to language groups ("SYS" for the engine's, "GAM" for the
// game's) so that each group can follow a language of its own. Main thread only.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"

// Load flags that choose the character mode: neither gives 8-bit texts from the ".A" files;
// converted reads the ".W" files into UTF-8; wide (which wins) keeps the ".W" texts as they are.
inline constexpr zUInt32 zLOCAL_TEXT_WIDE = 0x20;
inline constexpr zUInt32 zLOCAL_TEXT_CONVERTED = 0x40;

// The languages of the table columns, by index; zLOCAL_TEXT_NO_LANGUAGE means none.
inline constexpr zUInt32 zLOCAL_TEXT_LANGUAGE_COUNT = 24;
inline constexpr zUInt32 zLOCAL_TEXT_NO_LANGUAGE = 24;
// "EN", "FR", "DE" ... "C0", "C1"; empty past the table.
zCStringView zGetLocalTextLanguageCode(zUInt32 language);

// The program's current language (initially 1). It lives here, below the application, because
// every sentence table reads it; the application's zGetCurrentLanguage and zSetCurrentLanguage
// read and write this one value.
void zSetLocalTextCurrentLanguage(zUInt32 uLanguage);
zUInt32 zGetLocalTextCurrentLanguage();

class zCLocalText : public zIResource {
  Z_REFLECT_OBJECT(zCLocalText, zIResource, 0x14ff225, concrete)

 public:
  // Label "Localized text", its icon, file patterns "*.csv" and "*.xls".
  static void StaticConstructor(zCMetaClass* meta);

  zCLocalText() = default;

  // The sentence, or its raw text when the sentence is empty; placeholders for wide mode, default
  // content and an index out of range. The answers are references that callers must not change.
  const zCString& GetSentence(zUInt32 index) const;
  const zCStringW& GetSentenceW(zUInt32 index) const;
  const zCString& GetRaw(zUInt32 index) const;
  const zCStringW& GetRawW(zUInt32 index) const;
  const zCString& GetId(zUInt32 index) const;
  // The first identifier equal to the text (letter case counts); -1 when none.
  zInt32 FindSentenceIndex(const zCStringView& id) const;

  zUInt32 GetLanguage() const { return m_uLanguage; }
  const zCString& GetGroupName() const { return m_sGroup; }
  zUInt32 GetSentenceCount() const { return m_aSentences.GetCount(); }
  bool IsWide() const { return (m_uLoadFlags & zLOCAL_TEXT_WIDE) != 0; }

  // Only the compiled copy is ever read.
  bool LoadFromSource() override { return false; }
  bool UsesCookedCopy() const override { return true; }
  void Unload() override;
  // Reads the main file at the path and the files of the group's language and of the raw texts.
  bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  // Compiles the workbook into the compiled files.
  void BuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  // Copies the source file to the path, never over an existing file.
  void SaveCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  // The main file and every column file beside it.
  void AppendLoadPath(zCTArray<zCString>& paths) const override;

  zUInt32 m_uLanguage = zLOCAL_TEXT_NO_LANGUAGE;
  zCString m_sGroup;
  zCTArray<zCString> m_aIds;
  zCTArray<zCString> m_aRaws;
  zCTArray<zCStringW> m_aRawsW;
  zCTArray<zCString> m_aSentences;
  zCTArray<zCStringW> m_aSentencesW;
};

zIResourceManager& zGetLocalTextManager();

// The workbook a static reference holds, as a counted handle (empty when the reference holds none);
// what the handle held before is let go.
inline void zGetSentenceSet(zCStaticResourceRef& ref, zCResourceHandle& handle) {
  handle = ref.m_hResource;
  handle.m_pOwner = &ref.m_oRef;
}

// The group of a compiled file: the file name's text between its first '~' and the next '.', or
// "SYS" when there is none.
zCString zLocalTextGroupOfPath(const zCStringView& path);

// Language groups.
struct zSLocalTextGroup {
  zCString m_sName;
  zUInt32 m_uLanguage = zLOCAL_TEXT_NO_LANGUAGE;
  zCTArray<void*> m_apObjects;
  // The languages the group's workbooks hold, in their order; empty when the group names none.
  zCTArray<zUInt32> m_auLanguages;
};
Z_DECLARE_RELOCATABLE(zSLocalTextGroup);

zCTArray<zSLocalTextGroup>& zGetLocalTextGroups();
// Exact comparison; null when none.
zSLocalTextGroup* zFindLocalTextGroup(const zCStringView& name);
// The group's language when it has one, else the current language.
zUInt32 zGetLocalTextGroupLanguage(const zCStringView& name);
// Sets the group's language and reloads the loaded tables of the group; nothing when the language
// does not change or the group is unknown.
void zSetLocalTextGroupLanguage(zUInt32 language, const zCStringView& name);
// Appends a group with the current language.
void zAddLocalTextGroup(const zCStringView& name);
// Destroys every group.
void zDestroyLocalTextGroups();

// Text in UTF-8, every unit taken as a code point and surrogate pairs joined; false (out emptied)
// when a surrogate unit is not part of a pair.
bool zWideToUtf8(const zCStringViewW& text, zCString& out);
