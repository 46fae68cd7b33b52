/*
 * Checks how the application context finds its data folder and what it publishes. The resolver
 * starts at the executable's folder and tries candidate places for the resource folder, and the
 * configuration path then lies inside the chosen root. A context becomes the global one when
 * constructed and leaves none when destroyed, while the configuration path is global state that
 * can also be set directly.
 */
#include "engine/app/zAppContext.h"

#include "common/core/zCurrentContext.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(DataRoot, the_first_existing_folder_of_the_three_candidates_is_taken_normalised) {
  struct Case {
    const char* name;
    bool folderBeside, fileBeside, folderTwoUp;
    const char* expected;  // relative to the test folder
  } cases[] = {
      {"beside", true, false, true, "a/b/c/bin/VoidResources/"},
      {"file beside, folder two up", false, true, true, "a/b/VoidResources/"},
      {"nothing", false, false, false, "a/VoidResources/"},
  };
  // From a/b/c/bin/ the candidates are that folder itself, a/b two levels up and a three levels
  // up. With nothing on disk the third is still returned, so the result need not exist.
  for (const Case& c : cases) {
    zTestFolder tmp;
    const std::string exe = tmp / "a/b/c/bin/";
    std::filesystem::create_directories(exe);
    if (c.folderBeside) std::filesystem::create_directories(exe + "VoidResources");
    // A plain file with the folder's name must not count as a match, or the search would stop
    // there.
    if (c.fileBeside) zTestFolder::Write(exe + "VoidResources", "x");
    if (c.folderTwoUp) std::filesystem::create_directories(tmp / "a/b/VoidResources");
    const zCString root = zResolveDataRootFrom(zCStringView::FromSz(exe.c_str()), zVH_RESOURCE_FOLDER);
    EXPECT_EQ(std::string(root.GetText()), tmp / c.expected) << c.name;
  }
}

TEST(AppContext, the_context_holds_the_games_ids_and_names_and_is_current_while_it_lives) {
  {
    zSAppContext context(nullptr, zVH_RESOURCE_FOLDER);
    EXPECT_EQ(zGetAppContext(), &context);
    EXPECT_EQ(context.m_uGameClassId, 0x27c6e78u);
    EXPECT_EQ(context.m_uRootStateClassId, 0x26e9bcdu);
    EXPECT_TRUE(context.m_sAppName.Equals("Void Haul"_zl));
    // Both names reference their literals and carry the transient mark.
    EXPECT_TRUE(context.m_sAppName.IsTransient());
    // Each unit may fold the literal into its own copy (the sanitizer build keeps them apart), so the
    // text is compared, and the reference shows in the transient mark.
    EXPECT_TRUE(context.m_sResourceFolderName.Equals(zVH_RESOURCE_FOLDER));
    EXPECT_TRUE(context.m_sResourceFolderName.IsTransient());
    EXPECT_EQ(context.m_pGame, nullptr);
    EXPECT_EQ(context.m_pRootState, nullptr);
    const zCString path = zGetConfigurationPath();
    EXPECT_TRUE(path.EndsWith("/VoidResources/EngineSettings.ini"_zl)) << path.GetText();
    EXPECT_FALSE(path.Contains("/../"_zl));
  }
  EXPECT_EQ(zGetAppContext(), nullptr);
}

TEST(AppContext, an_empty_configuration_path_reads_as_the_executable_without_its_extension) {
  // The path is global, so it is emptied here instead of relying on what an earlier test left
  // behind.
  zSetConfigurationPath(""_zl);
  EXPECT_TRUE(zIsConfigurationPathEmpty());
  const zCString path = zGetConfigurationPath();
  EXPECT_TRUE(path.EndsWith("/app_tests"_zl)) << path.GetText();
}
