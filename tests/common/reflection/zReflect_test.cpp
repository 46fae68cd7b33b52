// What the glue lets the registry do with a class follows from the class's own constructors: the
// five lifetime groups of the game's classes, as small fixtures, and what a refusal looks like to
// the registry's callers and to a loader.

#include "common/reflection/zReflect.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializationTestClasses.h"

#include <gtest/gtest.h>

#include <string>

using namespace ztest;

namespace {

// Number of zSLiveCount members alive now. The fixture classes carry one each, so a leaked or
// doubly destroyed object shows up as a wrong count.
int g_iLiveFixtures = 0;

// Counts copies as well as default constructions; without the copy constructor a copied object
// would lower the count on destruction without ever having raised it.
struct zSLiveCount {
  zSLiveCount() { ++g_iLiveFixtures; }
  zSLiveCount(const zSLiveCount&) { ++g_iLiveFixtures; }
  ~zSLiveCount() { --g_iLiveFixtures; }
};

// A member that refuses copies, as the game-object, window and state bases do.
struct zSNoCopyTest {
  // Has to be spelled out, because declaring the copy constructor, even as deleted, takes away the
  // implicit default one.
  zSNoCopyTest() = default;
  zSNoCopyTest(const zSNoCopyTest&) = delete;
};

struct zSShipSettingsTest {
  zInt32 m_iHull = 40;
};

// Group A: made and copied.
class zCCardDescTest : public zISerializable {
  Z_REFLECT_OBJECT(zCCardDescTest, zISerializable, 0x7E57A001, concrete)

 public:
  bool Serialize(zISerializer& s) override { return zSerializeIntMember(s, m_iCost, "m_iCost"); }
  zInt32 m_iCost = 3;
  zSLiveCount m_oLive;
};

// Group B: made, never copied.
class zCBoardTest : public zISerializable {
  Z_REFLECT_OBJECT(zCBoardTest, zISerializable, 0x7E57A002, concrete)

 public:
  bool Serialize(zISerializer&) override { return true; }
  // This member alone deletes the implicit copy constructor of the class; default construction
  // stays possible.
  zSNoCopyTest m_oWindowPart;
  zSLiveCount m_oLive;
};

// Built from its settings, as the game's run-time objects are: no default construction.
class zCSettingsMadeTest : public zISerializable {
 public:
  // Declaring this constructor removes the implicit default one, and classes that only inherit it
  // have no default construction either.
  explicit zCSettingsMadeTest(const zSShipSettingsTest& settings) : m_iValue(settings.m_iHull) {}
  bool Serialize(zISerializer& s) override { return zSerializeIntMember(s, m_iValue, "m_iValue"); }
  zInt32 m_iValue;
  zSLiveCount m_oLive;
};

// Group C: only ever copied from one its settings made.
class zCProjectileTest : public zCSettingsMadeTest {
  // The reflected parent is zISerializable because the C++ base in between, zCSettingsMadeTest, is
  // not reflected itself.
  Z_REFLECT_OBJECT(zCProjectileTest, zISerializable, 0x7E57A003, concrete)

 public:
  using zCSettingsMadeTest::zCSettingsMadeTest;
};

// Group D: made by its settings only.
class zCRunShipTest : public zCSettingsMadeTest {
  Z_REFLECT_OBJECT(zCRunShipTest, zISerializable, 0x7E57A004, concrete)

 public:
  using zCSettingsMadeTest::zCSettingsMadeTest;
  // Takes away the copying that zCProjectileTest still has, so neither way of making the object is
  // left to the registry.
  zSNoCopyTest m_oHexes;
};

// Group E: an interface.
class zIShipHexTest : public zISerializable {
  Z_REFLECT_OBJECT(zIShipHexTest, zISerializable, 0x7E57A005, abstract)

 public:
  // Being pure, this keeps the class abstract, so there is nothing to construct or copy as this
  // exact class.
  virtual zInt32 GetSlots() const = 0;
};

// Gives the test a real object to offer as the copy source for the abstract zIShipHexTest.
class zCShipHexTest : public zIShipHexTest {
  Z_REFLECT_OBJECT(zCShipHexTest, zIShipHexTest, 0x7E57A006, concrete)

 public:
  bool Serialize(zISerializer&) override { return true; }
  zInt32 GetSlots() const override { return 6; }
  zSLiveCount m_oLive;
};

class zReflectLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(A),             Z_META_ANNOUNCE(zCCardDescTest),
        Z_META_ANNOUNCE(zCBoardTest),    Z_META_ANNOUNCE(zCProjectileTest), Z_META_ANNOUNCE(zCRunShipTest),
        Z_META_ANNOUNCE(zIShipHexTest),  Z_META_ANNOUNCE(zCShipHexTest),
    };
    // Runs before each test, so no test depends on a registry another one built.
    zBuildTestRegistry(kRows);
  }
  // The locals of the test body are gone by now, so a count above 0 means an object made through
  // the registry was not destroyed.
  void TearDown() override { EXPECT_EQ(g_iLiveFixtures, 0) << "nothing made here outlives its test"; }
};

// Counts occurrences of part that do not overlap; with "\n" that is the number of finished lines.
// The part must not be empty, as the search would then never move on.
int CountLines(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
  return count;
}

TEST_F(zReflectLifetimeTest, EachGroupIsMadeAndCopiedExactlyAsItsConstructorsAllow) {
  const zSShipSettingsTest settings;
  zCCardDescTest card;
  zCBoardTest board;
  zCProjectileTest projectile(settings);
  zCRunShipTest ship(settings);
  zCShipHexTest hex;
  // The flags are the expected outcome of Construct and CopyConstruct. Each source is a live
  // object, so a refused copy cannot be put down to a missing source.
  const struct {
    zCMetaClass* meta;
    const void* source;
    bool constructs, copies;
  } groups[] = {
      {zCCardDescTest::GetStaticMetaClass(), &card, true, true},
      {zCBoardTest::GetStaticMetaClass(), &board, true, false},
      {zCProjectileTest::GetStaticMetaClass(), &projectile, false, true},
      {zCRunShipTest::GetStaticMetaClass(), &ship, false, false},
      {zIShipHexTest::GetStaticMetaClass(), &hex, false, false},
  };
  // Taken after the five locals, each holding one counter, so it is 5. An allowed attempt raises
  // it to 6 until Destroy; a refused one must leave it at 5.
  const int live = g_iLiveFixtures;
  for (const auto& g : groups) {
    const std::string name = g.meta->GetName().GetText();
    SCOPED_TRACE(name);
    for (const bool copy : {false, true}) {
      const bool allowed = copy ? g.copies : g.constructs;
      // Memory and object are handled apart: Alloc and Free pair up on both paths, and Destroy
      // runs only if an object was made.
      void* memory = g.meta->Alloc();
      // Opened anew for each attempt, after the allocation, so it holds only what this one
      // construction wrote.
      zCLogCapture log;
      void* made = copy ? g.meta->CopyConstruct(memory, g.source) : g.meta->Construct(memory);
      const std::string written = log.Written();
      if (allowed) {
        EXPECT_EQ(made, memory);
        EXPECT_EQ(written, "");
        // Asks the object itself for its class, which shows that the right constructor ran in that
        // memory.
        EXPECT_EQ(g.meta->GetDynamicClass(made), g.meta);
        g.meta->Destroy(made);
      } else {
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(CountLines(written, "\n"), 1) << written;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix of the message.
        EXPECT_EQ(written.rfind("Error: ", 0), 0u) << written;
        // The quotes belong to the pattern, so a longer class name that merely contains this one
        // does not count.
        EXPECT_EQ(CountLines(written, "\"" + name + "\""), 1) << written;
      }
      g.meta->Free(memory);
      EXPECT_EQ(g_iLiveFixtures, live) << (copy ? "copy" : "construct");
    }
  }
}

TEST_F(zReflectLifetimeTest, AFileNamingAClassTheRegistryCannotMakeFailsToLoadAndLeavesNothing) {
  const zSShipSettingsTest settings;
  zCRunShipTest ship(settings);
  zCProjectileTest projectile(settings);
  zCCardDescTest card;
  // The projectile can be copied but not default-constructed, and loading has no source to copy
  // from, so it must fail just as the ship does. The casts give both pointers the one type the
  // list needs.
  for (zISerializable* linked : {static_cast<zISerializable*>(&ship), static_cast<zISerializable*>(&projectile)}) {
    SCOPED_TRACE(linked->GetMetaClass()->GetName().GetText());
    A saved;
    saved.m_pNext = linked;
    // Saving works on an object that already exists, so the refusal can only show when the bytes
    // are loaded.
    const std::string bytes = SaveGraphBinary(&saved);
    // The ship, the projectile and the card are alive here, so the count is 3 before the load and
    // must be 3 after it.
    const int live = g_iLiveFixtures;
    A loaded;
    zCLogCapture log;
    EXPECT_FALSE(LoadGraphBinary(bytes, &loaded));
    EXPECT_EQ(loaded.m_pNext, nullptr);
    EXPECT_EQ(g_iLiveFixtures, live);
  }

  // The loads after a refused one go on as before.
  A saved;
  saved.m_pNext = &card;
  A loaded;
  ASSERT_TRUE(LoadGraphBinary(SaveGraphBinary(&saved), &loaded));
  ASSERT_NE(loaded.m_pNext, nullptr);
  EXPECT_EQ(loaded.m_pNext->GetMetaClass(), zCCardDescTest::GetStaticMetaClass());
  // The load made this object and A does not delete what it links to, so the test must; otherwise
  // TearDown would find one fixture alive.
  zDeleteInstance(*loaded.m_pNext->GetMetaClass(), loaded.m_pNext);
}

}  // namespace
