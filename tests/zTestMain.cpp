// The entry point of every test program. The tests of one program share a process (and run in any
// order, repeatedly), so process-wide settings that a test changes -- environment variables, the
// working folder -- are put back as they were after each test; a test that forgot to restore
// TMPDIR would otherwise send every later test's temporary files to a folder that does not exist.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

class zCProcessSettingsGuard : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    m_vsEnvironment.clear();
    for (char** p = environ; *p; ++p) m_vsEnvironment.emplace_back(*p);
    char folder[PATH_MAX];
    m_sFolder = getcwd(folder, sizeof folder) ? folder : "";
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    if (Environment() != m_vsEnvironment) {
      clearenv();
      for (const std::string& entry : m_vsEnvironment) {
        const std::string::size_type eq = entry.find('=');
        if (eq != std::string::npos) setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
      }
    }
    if (!m_sFolder.empty() && chdir(m_sFolder.c_str()) != 0) std::fprintf(stderr, "cannot return to %s\n", m_sFolder.c_str());
  }

 private:
  static std::vector<std::string> Environment() {
    std::vector<std::string> entries;
    for (char** p = environ; *p; ++p) entries.emplace_back(*p);
    return entries;
  }

  std::vector<std::string> m_vsEnvironment;
  std::string m_sFolder;
};

// A shuffled run that fails names the orders it ran in: the brief output CTest asks for leaves out
// the seed line that the full output prints, and without the seed the orders cannot be run again.
// A pass may fail only because of what the passes before it left, so the whole run is replayed from
// the first seed (each later pass takes the next seed from it).
class zCShuffleSeedReport : public ::testing::EmptyTestEventListener {
 public:
  void OnTestIterationStart(const ::testing::UnitTest& unit, int iteration) override {
    if (iteration == 0) m_iFirstSeed = unit.random_seed();
  }
  void OnTestIterationEnd(const ::testing::UnitTest& unit, int iteration) override {
    if (!GTEST_FLAG_GET(shuffle) || unit.failed_test_count() == 0) return;
    std::fprintf(stderr, "pass %d failed in its shuffled order: --gtest_shuffle --gtest_repeat=%d --gtest_random_seed=%d runs the same orders again\n",
                 iteration + 1, iteration + 1, m_iFirstSeed);
  }

 private:
  int m_iFirstSeed = 0;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new zCProcessSettingsGuard);
  ::testing::UnitTest::GetInstance()->listeners().Append(new zCShuffleSeedReport);
  return RUN_ALL_TESTS();
}
