// The open-close map under its widget name, and the open-close window that remembers its state in
// it.

#include "engine/ui/zUIUnit.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Takes the keys a test added out of the process-wide map again.
struct zSOpenCloseKeys {
  std::vector<const char*> m_apKeys;
  ~zSOpenCloseKeys() {
    for (const char* psz : m_apKeys) zOpenCloseStates().Remove(zCStringView::FromSz(psz));
  }
};

}  // namespace

TEST(zUIOpenCloseStates, SetKeepsACopyOfTheKeyAndFindAnswersItsFlag) {
  zSOpenCloseKeys keys{{"OC-Test-Physics"}};
  const zUInt uBefore = zOpenCloseStates().GetCount();
  char buffer[] = "OC-Test-Physics";
  // Not owned: a string assigned from it would only point at the buffer.
  const zCStringView key(buffer, zSTRING_NOT_OWNED | zUInt32(std::strlen(buffer)));
  EXPECT_EQ(zUIOpenCloseStates::Find(key), nullptr);
  zUIOpenCloseStates::Set(key, false);
  std::memcpy(buffer, "XXXXXXXXXXXXXXX", std::strlen(buffer));

  bool* pOpen = zUIOpenCloseStates::Find("OC-Test-Physics"_zl);
  ASSERT_NE(pOpen, nullptr);
  EXPECT_FALSE(*pOpen);
  zUIOpenCloseStates::Set("OC-Test-Physics"_zl, true);
  EXPECT_EQ(zUIOpenCloseStates::Find("OC-Test-Physics"_zl), pOpen) << "the same entry, changed in place";
  EXPECT_TRUE(*pOpen);
  EXPECT_EQ(zOpenCloseStates().GetCount(), uBefore + 1);
  EXPECT_EQ(zUIOpenCloseStates::Find("OC-Test-Physic"_zl), nullptr) << "a prefix is another key";
}
