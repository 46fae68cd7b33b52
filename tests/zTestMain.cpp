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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new zCProcessSettingsGuard);
  return RUN_ALL_TESTS();
}
