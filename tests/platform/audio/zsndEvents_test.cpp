// The event system on the program's own project format: a valid project and what it offers (events
// by full name, parameters, properties, wave banks, categories, reverbs), malformed projects that
// fail with the file and line and leave the loaded ones alone, every cut of a valid file, and the
// standard reverb table.

#include "platform/audio/zsndEvents.h"

#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shared fixture text, whose details the tests below count on. Param1 stands before Param0 so
// that a listing in file order can be told from one in index order. Weapons appears just in the
// laser's path and has no Group section of its own. The laser sets no Mode, which leaves it to the
// default. Music is named only as the parent of Music/Battle. A change to a name, range or count
// here has to be carried into the expectations.
const char kGameProject[] =
    "; the game's events\n"
    "[Project]\n"
    "Name=Game\n"
    "[Group Ships]\n"
    "[Event Ships/Engine]\n"
    "Bank=ShipBank\n"
    "Bank2=Common\n"
    "LengthMs=1500\n"
    "Mode=3D\n"
    "MinDistance=5\n"
    "MaxDistance=250.5\n"
    "RollOff=Linear\n"
    "Param1=load;-1;1\n"
    "Param0=rpm;0;10\n"
    "[Event Ships/Weapons/Laser]\n"
    "Bank=ShipBank\n"
    "[Group Ambience]\n"
    "[Event Ambience/Wind]\n"
    "Bank=Nature\n"
    "Mode=2D\n"
    "[Category Music/Battle]\n"
    "Volume=0.5\n"
    "Pitch=2\n"
    "[Reverb Hangar bay]\n"
    "Env=10\n"
    "Room=-900\n";

// Builds one line from the parameters in the order their indices give. Limits are cut to whole
// numbers, so this suits ranges such as -1 to 1 but would show 250.5 as 250. Each entry ends with
// a space, the last one too: load with limits -1 and 1 becomes "load[-1,1] ".
std::string ParameterText(zsnd::Event* event) {
  std::string out;
  int count = 0;
  event->getNumParameters(&count);
  for (int i = 0; i < count; ++i) {
    zsnd::EventParameter* parameter = nullptr;
    const char* name = nullptr;
    float minimum = 0, maximum = 0;
    event->getParameterByIndex(i, &parameter);
    parameter->getInfo(nullptr, &name);
    parameter->getRange(&minimum, &maximum);
    out += std::string(name) + "[" + std::to_string(int(minimum)) + "," + std::to_string(int(maximum)) + "] ";
  }
  return out;
}

}  // namespace

// An event system whose media path is a fresh folder holding the given files.
class zsndEventsTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so no project, category or file carries over from
  // one test to the next. The media path has to be set before Load, which passes bare file names
  // to the system.
  void SetUp() override {
    ASSERT_EQ(zsnd::EventSystem_Create(&system), zsnd::OK);
    system->init(64, 0, nullptr);
    system->setMediaPath(folder.Path().c_str());
  }
  void TearDown() override { system->release(); }

  // Writes the text first, then loads it by its bare name, which is resolved against the media
  // path from SetUp. A name used again replaces the earlier file, as the table of malformed
  // projects does with Bad.fev. The project pointer may be null when a test needs no handle.
  zsnd::Result Load(const std::string& name, const std::string& text, zsnd::EventProject** project) {
    zTestFolder::Write(folder / name, text);
    return system->load(name.c_str(), nullptr, project);
  }

  // Destroyed after TearDown has run, so the files are still there while the system is released.
  zTestFolder folder;
  zsnd::EventSystem* system = nullptr;
};

TEST_F(zsndEventsTest, AProjectGivesItsEventsByExactFullNameWithParametersPropertiesAndBanks) {
  zsnd::EventProject* project = nullptr;
  ASSERT_EQ(Load("Game.fev", kGameProject, &project), zsnd::OK) << system->getLastError();
  const char* name = nullptr;
  project->getInfo(&name);
  EXPECT_STREQ(name, "Game");
  int groups = 0;
  project->getNumGroups(&groups);
  // Ships and Ambience make two. Weapons lies below Ships and is not counted at this level.
  EXPECT_EQ(groups, 2);

  zsnd::Event* engine = nullptr;
  ASSERT_EQ(project->getEvent("Ships/Engine", zsnd::EVENT_INFOONLY, &engine), zsnd::OK);
  EXPECT_EQ(ParameterText(engine), "rpm[0,10] load[-1,1] ") << "parameters come in index order";
  int mode = 0, rollOff = 0;
  float minDistance = 0, maxDistance = 0;
  EXPECT_EQ(engine->getPropertyByIndex(zsnd::EVENTPROPERTY_MODE, &mode), zsnd::OK);
  EXPECT_EQ(engine->getPropertyByIndex(zsnd::EVENTPROPERTY_3D_ROLLOFF, &rollOff), zsnd::OK);
  EXPECT_EQ(engine->getPropertyByIndex(zsnd::EVENTPROPERTY_3D_MINDISTANCE, &minDistance), zsnd::OK);
  EXPECT_EQ(engine->getPropertyByIndex(zsnd::EVENTPROPERTY_3D_MAXDISTANCE, &maxDistance), zsnd::OK);
  EXPECT_EQ(mode, int(zsnd::MODE_3D));
  EXPECT_EQ(rollOff, int(zsnd::MODE_3D_LINEARROLLOFF));
  EXPECT_EQ(minDistance, 5.0f);
  EXPECT_EQ(maxDistance, 250.5f);
  // Passes a float pointer on purpose: the property's type has to match the pointer's type, and a
  // mismatch is reported instead of being converted. The distance in minDistance was checked
  // above, so its content no longer matters.
  EXPECT_NE(engine->getPropertyByIndex(zsnd::EVENTPROPERTY_MODE, &minDistance), zsnd::OK) << "mode is an int";

  zsnd::EventWaveBankInfo banks[4];
  zsnd::EventInfo info;
  // This field works both ways: the caller puts in the room in the array and getInfo puts back the
  // number of names it filled in. With room for 1 of the 2 banks it comes back as 1, with room for
  // 4 as 2. It therefore has to be set again before the second call.
  info.maxWaveBanks = 1;
  info.waveBankInfo = banks;
  engine->getInfo(nullptr, nullptr, &info);
  EXPECT_EQ(info.lengthMs, 1500);
  EXPECT_EQ(info.maxWaveBanks, 1) << "only as many as there is room for";
  EXPECT_STREQ(banks[0].name, "ShipBank");
  info.maxWaveBanks = 4;
  engine->getInfo(nullptr, nullptr, &info);
  EXPECT_EQ(info.maxWaveBanks, 2);
  EXPECT_STREQ(banks[1].name, "Common");

  zsnd::Event* again = nullptr;
  project->getEvent("Ships/Engine", zsnd::EVENT_INFOONLY, &again);
  EXPECT_EQ(again, engine) << "info-only events are shared";
  zsnd::Event* instance = nullptr;
  // The default mode hands out an instance of its own, so its pointer must differ from the shared
  // info-only event.
  ASSERT_EQ(project->getEvent("Ships/Engine", zsnd::EVENT_DEFAULT, &instance), zsnd::OK);
  EXPECT_NE(instance, engine);

  // Near misses of real names: wrong case in the group or the event, the event without its group,
  // a group in place of an event, an empty path part and a trailing slash. The lookup has to match
  // the full path exactly and repair none of them.
  for (const char* missing : {"ships/Engine", "Ships/engine", "Engine", "Ships/Weapons", "Ships//Engine", "Ships/Engine/"}) {
    // Starts as a valid event so that the null check proves the failed call cleared it.
    zsnd::Event* event = engine;
    EXPECT_EQ(project->getEvent(missing, zsnd::EVENT_INFOONLY, &event), zsnd::ERR_EVENT_NOTFOUND) << missing;
    EXPECT_EQ(event, nullptr);
  }
  // The laser is found although its group Weapons has no section; the event's path is enough to
  // create the levels above it.
  zsnd::Event* laser = nullptr;
  EXPECT_EQ(project->getEvent("Ships/Weapons/Laser", zsnd::EVENT_INFOONLY, &laser), zsnd::OK);
  int laserMode = 0;
  laser->getPropertyByIndex(zsnd::EVENTPROPERTY_MODE, &laserMode);
  EXPECT_EQ(laserMode, int(zsnd::MODE_2D)) << "2D unless the file says otherwise";
}

TEST_F(zsndEventsTest, CategoriesFollowTheProjectsThatDefineThemAndTheMasterIsAlwaysThere) {
  zsnd::EventCategory* master = nullptr;
  EXPECT_EQ(system->getCategory("master", &master), zsnd::OK);
  zsnd::EventCategory* battle = nullptr;
  // Fails before the load, which shows that the later success comes from the project and not from
  // the system itself.
  EXPECT_NE(system->getCategory("Music/Battle", &battle), zsnd::OK);

  zsnd::EventProject* project = nullptr;
  ASSERT_EQ(Load("Game.fev", kGameProject, &project), zsnd::OK);
  ASSERT_EQ(system->getCategory("Music/Battle", &battle), zsnd::OK);
  zsnd::EventCategory* music = nullptr;
  EXPECT_EQ(system->getCategory("Music", &music), zsnd::OK) << "parents come with their children";
  float volume = 0, pitch = 0;
  battle->getVolume(&volume);
  battle->getPitch(&pitch, nullptr);
  EXPECT_EQ(volume, 0.5f);
  EXPECT_EQ(pitch, 2.0f);
  EXPECT_NE(system->getCategory("music/Battle", &music), zsnd::OK);

  // Takes the project's categories out of the lookup by name. The battle pointer was fetched
  // before this point and is used once more below.
  project->release();
  EXPECT_NE(system->getCategory("Music/Battle", &music), zsnd::OK);
  EXPECT_EQ(music, nullptr);
  // A handle kept from before stays usable.
  EXPECT_EQ(battle->setVolume(0.25f), zsnd::OK);
}

TEST_F(zsndEventsTest, ReverbsOfLoadedProjectsAreFoundByName) {
  zsnd::ReverbProperties properties;
  EXPECT_NE(system->getReverbPreset("Hangar bay", &properties, nullptr), zsnd::OK);
  // Loaded without asking for the project handle; the reverb is looked up through the system, not
  // through the project.
  ASSERT_EQ(Load("Game.fev", kGameProject, nullptr), zsnd::OK);
  int index = -1;
  ASSERT_EQ(system->getReverbPreset("Hangar bay", &properties, &index), zsnd::OK);
  EXPECT_EQ(properties.environment, 10);
  // One value, because the section gives just Room beside Env.
  EXPECT_EQ(properties.values, std::vector<float>{-900.0f});
  EXPECT_EQ(index, 0);
  EXPECT_NE(system->getReverbPreset("hangar bay", &properties, nullptr), zsnd::OK);
}

TEST_F(zsndEventsTest, AMalformedProjectFailsWithItsFileAndLineAndTheLoadedProjectsStay) {
  zsnd::EventProject* good = nullptr;
  ASSERT_EQ(Load("Game.fev", kGameProject, &good), zsnd::OK);
  using namespace std::string_literals;
  struct Case {
    // A std::string and not a char pointer, because one case holds a zero byte in the middle of a
    // line. Its s suffix keeps the full length, where a plain literal would end at the zero.
    std::string text;
    int line;
  };
  const Case kCases[] = {
      {"[Group a]\n[Event]\n", 2},                                // a section without a name
      {"[Event a/b]\nParam0=rpm;0\n", 2},                         // two fields
      {"[Event a/b]\nParam0=rpm;0;x\n", 2},                       // a range that is no number
      {"[Event a/b]\nMinDistance=far\n", 2},                      // a distance that is no number
      {"[Event a/b]\nMaxDistance=-1\n", 2},                       // below zero
      {"[Event a/b]\nBank=a\nBank2=b\nBank3=c\nBank4=d\nBank5=e\n", 6},  // a fifth bank
      {"[Event a/b]\nBank1=a\n", 2},
      {"[Event a/b]\nBank=../x\n", 2},                            // outside the project's folder
      {"[Event a/b]\nBank2=x/y\n", 2},
      {"[Event a/b]\nBank=x\\y\n", 2},
      {"[Event a/b]\nBank=\n", 2},
      {"[Event a/b]\nMode=4D\n", 2},
      {"[Event a/b]\nParam0=a;0;1\nParam1=a;0;1\n", 3},           // the same name twice
      {"[Event a/b]\nParam0=a;0;1\nParam0=b;0;1\n", 3},           // the same index twice
      {"[Event a/b]\n\n[Event a/b]\n", 3},                        // the same event twice
      {"[Event b]\n", 1},                                         // an event outside a group
      {"[Group a//b]\n", 1},
      {"[Group a\n", 1},
      {"[Sound a]\n", 1},
      {"[Project] x\n", 1},
      {"Name=x\n", 1},                                            // a key outside a section
      {"[Project]\nName\n", 2},                                   // neither a section nor a key
      {"[Project]\nColour=red\n", 2},
      {"[Category master/Music]\n", 1},
      {"[Category Music]\nVolume=loud\n", 2},
      {"[Reverb Big]\n[Group a]\n", 1},                           // a reverb without Env=
      {"[Reverb Big]\nEnv=x\n", 2},
      {"[Group a]\nx\0y=1\n"s, 2},
      {"[Group a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/A/B/C/D/E/F/G]\n", 1},  // 33 levels
  };
  for (const Case& c : kCases) {
    const std::string& text = c.text;
    SCOPED_TRACE(text);
    // Starts as the good project, so a failed load has to overwrite it with null.
    zsnd::EventProject* project = good;
    EXPECT_EQ(Load("Bad.fev", text, &project), zsnd::ERR_FILE_BAD);
    EXPECT_EQ(project, nullptr);
    const std::string prefix = folder / "Bad.fev";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The message must begin with the full path, though the file was loaded by its bare name, then
    // the line, as in "Bad.fev:2: " after the folder.
    EXPECT_EQ(system->getLastError().rfind(prefix + ":" + std::to_string(c.line) + ": ", 0), 0u) << system->getLastError();
    EXPECT_EQ(system->getLastError().find('\n'), std::string::npos) << "one line";
  }
  // Still one after all the failed loads: none of them left a half-read project behind, and the
  // good one answers below as before.
  int count = 0;
  system->getNumProjects(&count);
  EXPECT_EQ(count, 1);
  zsnd::Event* engine = nullptr;
  EXPECT_EQ(good->getEvent("Ships/Engine", zsnd::EVENT_INFOONLY, &engine), zsnd::OK);
  EXPECT_EQ(ParameterText(engine), "rpm[0,10] load[-1,1] ");
}

TEST_F(zsndEventsTest, ThirtyTwoGroupLevelsLoadAndAMissingFileIsNotFound) {
  // The letters a to z give 26 levels and A to F another 6, which makes the 32 that are allowed.
  // The table above adds G and is refused.
  EXPECT_EQ(Load("Deep.fev", "[Group a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/A/B/C/D/E/F]\n", nullptr),
            zsnd::OK)
      << system->getLastError();
  zsnd::EventProject* project = nullptr;
  EXPECT_EQ(system->load("Missing.fev", nullptr, &project), zsnd::ERR_FILE_NOTFOUND);
  EXPECT_EQ(project, nullptr);
}

TEST(zsndEventProjectText, EveryCutOfAValidProjectParsesOrFailsWithALine) {
  const std::string text = kGameProject;
  // Runs from the empty text to the full one, both included. The text goes on after position n, so
  // the parser must stop by the length it is given and not look for a terminator.
  for (std::size_t n = 0; n <= text.size(); ++n) {
    zsnd::ProjectDesc project;
    std::string error;
    // Either result is accepted, since some cuts fall on a line end and leave a valid shorter
    // project. A cut such as "[Proj" leaves a header open and must name the file in its error.
    if (!zsnd::ParseEventProject(text.data(), n, "cut.fev", &project, &error)) {
      EXPECT_EQ(error.rfind("cut.fev:", 0), 0u) << n;
    }
  }
  zsnd::ProjectDesc project;
  std::string error;
  ASSERT_TRUE(zsnd::ParseEventProject(text.data(), text.size(), "Sounds/Game.fev", &project, &error)) << error;
  // The description from the parse above is used again and still holds the name Game. Getting
  // Empty shows that a parse replaces old content, and that the folder and the extension are
  // dropped from the file name.
  ASSERT_TRUE(zsnd::ParseEventProject("", 0, "Sounds/Empty.fev", &project, &error));
  EXPECT_EQ(project.name, "Empty") << "without Name= the file's name";
  // The literal has 22 bytes: 3 for the byte order mark, 9 for the header, 6 for the note and 2
  // for each line end. A length of 21 leaves out the last line feed, so the text ends in a bare
  // carriage return.
  ASSERT_TRUE(zsnd::ParseEventProject("\xEF\xBB\xBF[Group a]\r\n# note\r\n", 21, "x.fev", &project, &error)) << error;
  EXPECT_EQ(project.groups.size(), 1u);
}

TEST(zsndReverb, TheStandardTableHasTwentyThreeEnvironmentsAndAnythingElseIsOff) {
  for (int i = 0; i < zsnd::kStandardReverbCount; ++i) EXPECT_EQ(zsnd::StandardReverbProperties(i).environment, i);
  // 23 is the first index past the table, which runs from 0 to 22, and -1 lies just below it. An
  // environment of -1 stands for no reverb.
  for (int i : {-1, 23, 1000}) EXPECT_EQ(zsnd::StandardReverbProperties(i).environment, -1) << i;
  EXPECT_EQ(zsnd::ReverbOffProperties().environment, -1);
}
