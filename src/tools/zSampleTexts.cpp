// The generator's sentence tables: the csv sources of the menu's, the run's, the intro's and the
// game's workbooks, and their compiled sentence files.

#include "tools/zSampleWriter.h"

#include "common/files/zLocalSentence.h"
#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"

#include <algorithm>
#include <set>

namespace zsample {

namespace {

// --- Sentence tables

constexpr const char* kMenuText = "Menu~GAM.csv";

}  // namespace

bool WriteTextTables(zSSampleWriter& w) {
  // UTF-8, as the table import reads it; the accent exercises the wide column files.
  const std::string csv =
      "ID,RAW,EN,FR,DE\n"
      "MENU_TITLE,Void Haul,Void Haul,Void Haul,Void Haul\n"
      "MENU_PLAY,Play,Play,Jouer,Spielen\n"
      "MENU_OPTIONS,Options,Options,Options,Optionen\n"
      "MENU_QUIT,Quit,Quit,Quitter,Beenden\n"
      "MENU_START,Start,Start,D\xc3\xa9marrer,Starten\n";
  return w.WriteText(std::string("Text/") + kMenuText, csv, zESampleFileKind::TextTable);
}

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

bool CompileTextTables(zSSampleWriter& w) { return CompileSentenceTable(w, kMenuText); }

void SetSampleSentence(zCLocalSentence& sentence, const char* table, zSz id) {
  sentence.m_oTable.Set("Text"_zl, zCStringView::FromSz(table));
  sentence.m_sSentenceId = zCStringView::FromSz(id);
}

// --- The sample run's texts: what its track keys say.

bool WriteRunTextTable(zSSampleWriter& w) {
  const std::string csv =
      "ID,RAW,EN,FR\n"
      "RUN01_TIP,Collect the hex nuts,Collect the hex nuts the wrecks leave,Ramassez les ecrous des epaves\n"
      "RUN01_NUTS_TITLE,Hex nuts,Hex nuts,Ecrous\n"
      "RUN01_NUTS_TIP,Fly over the nuts,Fly over the nuts to collect them,Survolez les ecrous\n";
  return w.WriteText(std::string("Text/") + kRunText, csv, zESampleFileKind::TextTable);
}

bool CompileRunTextTable(zSSampleWriter& w) { return CompileSentenceTable(w, kRunText); }

// --- The intro's texts: what its cinematic says, a story line and then the dispatcher's welcome.

bool WriteIntroTextTable(zSSampleWriter& w) {
  const std::string csv =
      "ID,RAW,EN,FR\n"
      "INTRO_STORY,The belt needs haulers,The belt needs haulers and you have a ship,La ceinture manque de "
      "transporteurs et vous avez un vaisseau\n"
      "INTRO_SPEAKER,Dispatch,Dispatch,Regulation\n"
      "INTRO_WELCOME,Welcome aboard,Welcome aboard: your first cargo waits down the lane,Bienvenue a bord : votre "
      "premiere cargaison attend au bout du couloir\n";
  return w.WriteText(std::string("Text/") + kIntroText, csv, zESampleFileKind::TextTable);
}

bool CompileIntroTextTable(zSSampleWriter& w) { return CompileSentenceTable(w, kIntroText); }

namespace {

// --- The game's workbooks

// The five workbooks the HUD reads ("Text\Common~GAM.xls" ... in archive "White") exist only as
// their compiled sentence files, compiled by the engine's table compiler from csv tables kept
// beside the other sentence tables. Every key of the game's key tables has a row: the English text
// is the key in words, the French one says so.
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

// The texts a player reads first (the menu, the profile prompt, the campaign, the pause and the
// option tabs) in words of their own, English then French (plain letters: the sample fonts have no
// accented glyphs; the French column differs from the English one everywhere); every other key
// reads as its words.
struct zSSampleSentence {
  const char* m_pszKey;
  const char* m_pszEnglish;
  const char* m_pszFrench;
};
constexpr zSSampleSentence kSampleSentences[] = {
    {"Name_GameTitle", "Void Haul", "Le Void Haul"},
    {"Name_Vovu", "Captain", "Capitaine"},
    {"Common_Next", "Next", "Suivant"},
    {"Common_Close", "Close", "Fermer"},
    {"Common_Ok", "OK", "D'accord"},
    {"Common_Cancel", "Cancel", "Annuler"},
    {"Common_Choose", "Choose", "Choisir"},
    {"Common_Done", "Done", "Fini"},
    {"Common_More", "More", "Plus"},
    {"Common_Reputation", "Reputation", "Renommee"},
    {"Common_SpaceCredit", "Credits", "Solde"},
    {"Main_Play", "Play", "Jouer"},
    {"Main_Player", "Player", "Joueur"},
    {"Main_Option", "Options", "Reglages"},
    {"Main_Quit", "Quit", "Quitter"},
    {"Main_Credits", "Credits", "Generique"},
    {"Main_SkipIntro", "Skip intro", "Passer l'intro"},
    {"Main_CreatePlayer", "Create player", "Nouveau joueur"},
    {"Main_DefaultPlayerName", "Pilot", "Pilote"},
    {"Main_Create", "Create", "Creer"},
    {"Main_SelectPlayer", "Select player", "Choisir le joueur"},
    {"Main_Restart", "Restart", "Recommencer"},
    {"Main_Continue", "Continue", "Continuer"},
    {"Main_Pause", "Pause", "En pause"},
    {"Main_Help", "Help", "Aide"},
    {"Main_DeleteProfilTitle", "Delete player", "Supprimer le joueur"},
    {"Main_DeleteProfilText", "Delete this player for good?", "Supprimer ce joueur pour de bon ?"},
    {"Main_SelectedProfil", "Player", "Joueur"},
    {"Campaign_Delivery", "Deliveries", "Livraisons"},
    {"Campaign_Engineering", "Engineering", "Ingenierie"},
    {"Campaign_StartMission", "Start", "Demarrer"},
    {"Campaign_DeliveryList", "Deliveries", "Livraisons"},
    {"Campaign_DeliveryInfo", "Delivery", "Livraison"},
    {"Option_Audio", "Sound", "Son"},
    {"Option_Graphic", "Display", "Affichage"},
    {"Option_Control", "Controls", "Commandes"},
    {"Option_AudioSfxVolume", "Effects", "Effets"},
    {"Option_AudioMusicVolume", "Music", "Musique"},
    {"Option_AudioSpeechVolume", "Voices", "Voix"},
    {"Option_ControlPresskey", "Press a key", "Appuyez sur une touche"},
    {"Option_ControlUnassigned", "Unassigned", "Libre"},
    {"Score_SafeRank", "{0}% delivered", "{0}% livres"},
    {"Score_Fast1", "Rank B in {0}", "Rang B en {0}"},
    {"Score_Fast2", "Rank A in {0}", "Rang A en {0}"},
    {"Score_SpaceCreditCargo", "Cargo pays {0}", "La cargaison paie {0}"},
    {"Score_SpaceCreditFast1", "Rank B pays {0}", "Le rang B paie {0}"},
    {"Score_SpaceCreditFast2", "Rank A pays {0}", "Le rang A paie {0}"},
};

}  // namespace

bool WriteGameTextTables(zSSampleWriter& w) {
  for (const zSSampleWorkbook& workbook : SampleWorkbooks()) {
    std::string csv = "ID,RAW,EN,FR\n";
    for (const auto& [keys, count] : workbook.m_aKeys)
      for (zSize i = 0; i < count; ++i) {
        std::string id(keys[i].GetText(), keys[i].GetLength());
        std::string words = id;
        std::replace(words.begin(), words.end(), '_', ' ');
        std::string english = words, french = words + " (FR)";
        for (const zSSampleSentence& sentence : kSampleSentences)
          if (id == sentence.m_pszKey) {
            english = sentence.m_pszEnglish;
            french = sentence.m_pszFrench;
          }
        csv += id + "," + words + "," + english + "," + french + "\n";
      }
    if (!w.WriteText(WorkbookTablePath(workbook), csv, zESampleFileKind::GameTextTable)) return false;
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
