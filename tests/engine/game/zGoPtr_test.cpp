/*
 * Checks pointers that hold a game object's name, with an optional scope before a colon, and bind
 * to the object a resolver finds for it. Binding links the pointer into the target's referrer list
 * and tells the resolver, so the tests watch both the list and the notifications. They follow a
 * pointer from lookup through activation, renaming, refresh and the destruction of either side,
 * then cover arrays, the saved form, validation and the typed pointer. Some tests resolve through
 * objects of a small test world, others through a recording resolver that gives a prepared answer.
 */
#include "engine/game/zGoPtr.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "engine/game/zGameTestWorld.h"
#include "common/core/zValidation.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/core/zLogCapture.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {


// A resolver that records what it is asked and told.
class zCRecordingAccess : public zIUniqueNameAccess {
 public:
  const zCGoArray& GetScopeObjects(const zCString&) override { return zEmptyGoArray(); }
  // Notes each question as "scope|name" before answering. Without `forward` the same `answer`
  // comes back whatever the name, so a test using it checks when a lookup happens and not what it
  // finds.
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override {
    asked.push_back(zTestStr(scope) + "|" + zTestStr(name));
    return forward ? forward->FindObject(name, scope) : answer;
  }
  void EnumerateScopes(zIScopeVisitor& visitor) override {
    for (const std::string& scope : scopes) visitor.Visit(zCString(scope.c_str()));
  }
  // Records whether the pointer was linked at the moment of the call, which is how the tests see
  // that binding is told after linking and unbinding before the link is cut.
  void OnGoPtrBound(zInt32 reason, zIGoPtr* pointer) override {
    events.push_back("bound " + std::to_string(reason) + (pointer->IsBound() ? " linked" : ""));
  }
  void OnGoPtrUnbound(zInt32 reason, zIGoPtr* pointer) override {
    events.push_back("unbound " + std::to_string(reason) + (pointer->IsBound() ? " linked" : ""));
  }

  // Null means that nothing is found.
  zCGameObject* answer = nullptr;
  zIUniqueNameAccess* forward = nullptr;  // when set, answers what it finds instead of `answer`
  std::vector<std::string> asked;
  std::vector<std::string> events;
  std::vector<std::string> scopes;
};

zCString Text(const char* s) { return zCString(s); }

// Two unrelated classes of targets, so that a pointer can name an object of the wrong one.
class zCDoorTestGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCDoorTestGo, zCGameObject, 0x7e576001, concrete)
};
class zCLampTestGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCLampTestGo, zCGameObject, 0x7e576002, concrete)
};

// Owners attach their pointer members in their constructors, one through itself, one through a
// name access of its own.
class zCDoorSwitchTestGo : public zCGameObject {
 public:
  // The object passes itself, so it becomes both the resolver and the owner of the pointer.
  zCDoorSwitchTestGo() { zCTGoPtr<zCDoorTestGo>::MakeAttached(&m_oDoor, this); }
  zCTGoPtr<zCDoorTestGo> m_oDoor;
};
struct zSDoorSettingsTest {
  // Given only a name access, the pointer has a resolver but no owner.
  explicit zSDoorSettingsTest(zIUniqueNameAccess* access) { zCTGoPtr<zCDoorTestGo>::MakeAttached(&m_oDoor, access); }
  zCTGoPtr<zCDoorTestGo> m_oDoor;
};

}  // namespace

TEST(GoPtr, NamesResolveInTheScopeTheirPrefixNames) {
  zSTestWorld world;
  zCGameObject* asker = world.Add("Asker", 0);
  zCGameObject* doorA = world.Add("Door", 0);
  zCGameObject* doorB = world.Add("Door", 1);
  zCGameObject* lampB = world.Add("Lamp", 1);
  // "Door" is in both levels and "Lamp" only in the second. For an asker in the first level, the
  // bare name and "scene:" give the first door and "b:" gives the other one. "Lamp" is found bare
  // but not through "level:", which stays in the asker's level. Case matters, and a scope with no
  // name after it finds nothing.
  struct Case {
    const char* name;
    zCGameObject* expected;
  } cases[] = {
      {"Door", doorA},         {"scene:Door", doorA}, {"level:Door", doorA}, {"b:Door", doorB},
      {"Lamp", lampB},         {"level:Lamp", nullptr}, {"scene:", nullptr}, {"", nullptr},
      {"c:Door", nullptr},     {"door", nullptr},     {"b:", nullptr},
  };
  for (const Case& c : cases) {
    zIGoPtr pointer(asker, zGOPTR_SCOPE_NONE);
    pointer.SetTargetName(Text(c.name));
    zCGameObject* found = nullptr;
    EXPECT_EQ(pointer.Resolve(found), c.expected != nullptr) << c.name;
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

TEST(GoPtr, TheScopeIsTheTextBeforeTheFirstColonAndSibIsAnOrdinaryWord) {
  zCRecordingAccess access;
  // The resolver answers null to all of these; what counts is the question it was asked. A name
  // without a prefix is asked in "scene", and in "lvl:a:b" the second colon stays part of the
  // name.
  for (const char* name : {"sib:x", "scene:x", "x", "lvl:a:b"}) {
    zIGoPtr pointer(&access, zGOPTR_SCOPE_NONE);
    pointer.SetTargetName(Text(name));
    zCGameObject* found = nullptr;
    pointer.Resolve(found);
  }
  EXPECT_EQ(access.asked, (std::vector<std::string>{"sib|x", "scene|x", "scene|x", "lvl|a:b"}));
}

TEST(GoPtr, ShortNameAndScopeSplitAtTheFirstColon) {
  struct Case {
    const char* name;
    const char* shortName;
    const char* scope;
  } cases[] = {{"sib:x", "x", "sib"}, {"x", "x", "scene"}, {"level:Door", "Door", "level"}, {"b:c:d", "c:d", "b"}, {"", "", "scene"}};
  for (const Case& c : cases) {
    // No resolver is needed, since the split works on the text alone.
    zIGoPtr pointer;
    pointer.SetTargetName(Text(c.name));
    EXPECT_EQ(zTestStr(pointer.GetShortName()), c.shortName) << c.name;
    EXPECT_EQ(zTestStr(pointer.GetScope()), c.scope) << c.name;
  }
}

TEST(GoPtr, ScopeConstructorsStartWithTheScopeAsName) {
  // Indexed by the scope number; the last two have no prefix and start empty.
  const char* expected[] = {"scene:", "level:", "sib:", "", ""};
  for (int scope = 0; scope < 5; ++scope) {
    // The cast states which pointer type is meant, as a bare nullptr would fit any pointer
    // parameter.
    zIGoPtr pointer(static_cast<zIUniqueNameAccess*>(nullptr), scope);
    EXPECT_EQ(zTestStr(pointer.GetTargetName()), expected[scope]);
  }
}

TEST(GoPtr, ActivationBindsFirstInTheTargetsListAndNotifiesAfterLinking) {
  zSTestWorld world;
  zCGameObject* door = world.Add("Door", 0);
  zCRecordingAccess access;
  access.answer = door;
  zIGoPtr first(&access, zGOPTR_SCOPE_NONE);
  zIGoPtr second(&access, zGOPTR_SCOPE_NONE);
  first.SetTargetName(Text("Door"));
  second.SetTargetName(Text("Door"));
  EXPECT_EQ(first.Activate(zGOPTR_ACTIVATION), door);
  EXPECT_EQ(second.Activate(zGOPTR_ACTIVATION), door);
  EXPECT_EQ(door->m_oReferrers.GetCount(), 2u);
  // The pointer bound last stands first in the target's list.
  EXPECT_EQ(door->m_oReferrers.Begin(), &second);
  EXPECT_EQ(access.events, (std::vector<std::string>{"bound 2 linked", "bound 2 linked"}));

  access.events.clear();
  first.Deactivate();
  EXPECT_FALSE(first.IsBound());
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(door->m_oReferrers.GetCount(), 1u);
  // The notification still sees the link, so a resolver can ask the pointer for its target while
  // it is being let go.
  EXPECT_EQ(access.events, (std::vector<std::string>{"unbound 2 linked"}));
}

TEST(GoPtr, RenamingAnActivePointerRebindsEvenToTheSameObject) {
  zSTestWorld world;
  zCGameObject* door = world.Add("Door", 0);
  zCRecordingAccess access;
  access.answer = door;
  zIGoPtr pointer(&access, zGOPTR_SCOPE_NONE);
  pointer.SetTargetName(Text("Door"));
  pointer.Activate(zGOPTR_ACTIVATION);
  access.events.clear();

  pointer.SetTargetName(Text("Door"));
  EXPECT_TRUE(access.events.empty()) << "the same name changes nothing";
  // A different text is enough to unbind and bind again, even though the resolver gives the same
  // door. Both notifications carry reason 0 here, where activation gives 2.
  pointer.SetTargetName(Text("scene:Door"));
  EXPECT_EQ(access.events, (std::vector<std::string>{"unbound 0 linked", "bound 0 linked"}));
  EXPECT_EQ(pointer.GetBoundTarget(), door);
}

TEST(GoPtr, AnInactivePointerOnlyTakesTheName) {
  zSTestWorld world;
  zCGameObject* asker = world.Add("Asker", 0);
  world.Add("Door", 0);
  zIGoPtr pointer(asker, zGOPTR_SCOPE_NONE);
  pointer.SetTargetName(Text("Door"));
  // The name would resolve in this world, so it is the missing activation alone that keeps the
  // pointer unbound.
  EXPECT_FALSE(pointer.IsBound());
  EXPECT_FALSE(pointer.Refresh());
}

TEST(GoPtr, RefreshFollowsTheNameExceptInLevelScope) {
  zSTestWorld world;
  zCGameObject* asker = world.Add("Asker", 0);
  zCGameObject* door = world.Add("Door", 0);
  zCGameObject* other = world.Add("Other", 0);
  zIGoPtr scenePointer(asker, zGOPTR_SCOPE_NONE);
  zIGoPtr levelPointer(asker, zGOPTR_SCOPE_NONE);
  scenePointer.SetTargetName(Text("Door"));
  levelPointer.SetTargetName(Text("level:Door"));
  scenePointer.Activate(zGOPTR_ACTIVATION);
  levelPointer.Activate(zGOPTR_ACTIVATION);
  // Refresh answers whether the target changed; here the name still leads to the same door.
  EXPECT_FALSE(scenePointer.Refresh());

  // The name moves to another object in the same level, so a fresh lookup in either scope would
  // find `other`.
  door->m_sGoName = Text("Gone");
  other->m_sGoName = Text("Door");
  EXPECT_TRUE(scenePointer.Refresh());
  EXPECT_EQ(scenePointer.GetBoundTarget(), other);
  // A pointer in level scope keeps the object it was bound to, even though that object no longer
  // has the name.
  EXPECT_FALSE(levelPointer.Refresh());
  EXPECT_EQ(levelPointer.GetBoundTarget(), door);
}

TEST(GoPtr, DestructionOfEitherSideLeavesNoLink) {
  zSTestWorld world;
  zCGameObject* asker = world.Add("Asker", 0);
  // Owned by the test and not made by the world, so that it can be destroyed while a pointer is
  // still bound to it.
  auto door = std::make_unique<zCGameObject>();
  door->m_sGoName = Text("Door");
  // The object is entered in both its level and the scene, and has to be taken out of both again
  // before it is destroyed.
  world.levels[0]->m_vpGos.Append(door.get());
  world.scene.AddObject(door.get());
  {
    zIGoPtr pointer(asker, zGOPTR_SCOPE_NONE);
    pointer.SetTargetName(Text("Door"));
    pointer.Activate(zGOPTR_ACTIVATION);
    EXPECT_EQ(door->m_oReferrers.GetCount(), 1u);
  }
  // The pointer went first and took itself out of the door's list.
  EXPECT_EQ(door->m_oReferrers.GetCount(), 0u);

  zIGoPtr pointer(asker, zGOPTR_SCOPE_NONE);
  pointer.SetTargetName(Text("Door"));
  pointer.Activate(zGOPTR_ACTIVATION);
  // The door was the last object appended to this level, so removing the last entry removes the
  // door.
  world.levels[0]->m_vpGos.RemoveLast();
  world.scene.RemoveObject(door.get());
  // Now the target goes first, and has to clear the pointer that still refers to it.
  door.reset();
  EXPECT_FALSE(pointer.IsBound());
}

// Pointers held in a growable array move as the array grows, opens a slot and shrinks: every bound
// pointer stays in its target's referrer list, at its place there.
TEST(GoPtr, AGrowableArrayOfBoundPointersKeepsEveryLinkAsItGrowsAndShrinks) {
  zSTestWorld world;
  zCGameObject* asker = world.Add("Asker", 0);
  zCGameObject* doors[3] = {world.Add("D0", 0), world.Add("D1", 0), world.Add("D2", 0)};
  zCTArray<zIGoPtr> pointers;
  std::vector<int> ids;  // the pointer each slot holds, by the order it was made in
  const auto add = [&](zUInt at, int id) {
    // The pointer is put in place unbound, then named and activated in its slot. The pointers
    // behind it that are already bound have to move to make room.
    pointers.Insert(at, zIGoPtr(asker, zGOPTR_SCOPE_NONE));
    ids.insert(ids.begin() + at, id);
    // The id chooses the door: 4 % 3 = 1 gives "D1".
    pointers[at].SetTargetName(Text(("D" + std::to_string(id % 3)).c_str()));
    ASSERT_EQ(pointers[at].Activate(zGOPTR_ACTIVATION), doors[id % 3]);
  };
  // Each door's referrers as pointer ids, first to last; -1 for one that is not in the array.
  const auto referrers = [&](const zCGameObject* door) {
    std::vector<int> out;
    for (zIGoPtr* p = door->m_oReferrers.Begin(); !zCGoPtrList::AtEnd(p); p = zCGoPtrList::Next(p)) {
      // Turns an address in the list into a slot. An index outside the array gives -1, which no
      // expected list contains, so a link left pointing at an old place makes the check fail.
      const zUInt k = zUInt(p - pointers.GetItems());
      out.push_back(k < pointers.GetCount() ? ids[k] : -1);
    }
    return out;
  };
  // The ids of the door's pointers still in the array, most recently bound first.
  const auto expected = [&](int door) {
    std::vector<int> out;
    for (int id : ids)
      if (id % 3 == door) out.push_back(id);
    // Ids are given out in binding order and each binding goes to the head of the list, so the
    // list must run from the highest id down. Sorting through reverse iterators gives that order.
    std::sort(out.rbegin(), out.rend());
    return out;
  };
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    // Looks at the link from both ends: the doors' lists here, then the target each pointer holds.
    for (int d = 0; d < 3; ++d) EXPECT_EQ(referrers(doors[d]), expected(d)) << "door " << d;
    for (zUInt k = 0; k < pointers.GetCount(); ++k) EXPECT_EQ(pointers[k].GetBoundTarget(), doors[ids[k] % 3]) << k;
  };

  for (int id = 0; id < 20; ++id) add(pointers.GetCount(), id);
  check("grown past two reallocations");
  // Opening the first slot shifts all twenty bound pointers by one.
  add(0, 20);
  check("a slot opened at the front");
  // After the insertion at the front, slot 5 holds id 4, so door 1 loses a referrer from within
  // its list.
  pointers.RemoveAt(5);
  ids.erase(ids.begin() + 5);
  check("a slot removed in the middle");
  // The ids left are 20, 0, 1, 2, 3 and 5, so door 2, for example, must list 20, 5, 2.
  pointers.Truncate(6);
  ids.resize(6);
  // The smaller capacity shows that the remaining pointers really moved to another block, which is
  // the case to be checked.
  ASSERT_EQ(pointers.GetCapacity(), 8u) << "the block shrank";
  check("cut to six");
  pointers.Clear();
  for (zCGameObject* door : doors) EXPECT_EQ(door->m_oReferrers.GetCount(), 0u);
}

TEST(GoPtr, SavedFormIsVersionTwoAndTheName) {
  zIGoPtr pointer;
  pointer.SetTargetName(Text("scene:Door"));
  // True makes the serializer save; the loading tests below pass false.
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(pointer.Serialize(saver));
  EXPECT_EQ(saver.Lines(), (std::vector<std::string>{"\tint iVersion=2", "\tstring m_sTargetName=scene:Door"}));
}

TEST(GoPtr, VersionOneNoneLoadsAsTheEmptyNameButVersionTwoKeepsIt) {
  struct Case {
    const char* version;
    const char* expected;
  } cases[] = {{"1", ""}, {"2", "-- None --"}};
  for (const Case& c : cases) {
    zIGoPtr pointer;
    pointer.SetTargetName(Text("old"));
    zCRecordingSerializer loader(false);
    // Values are fed in the order Serialize reads them, the version before the name. The version
    // decides whether this text stands for no name or is a name like any other.
    loader.Feed({c.version, "-- None --"});
    ASSERT_TRUE(pointer.Serialize(loader));
    EXPECT_EQ(zTestStr(pointer.GetTargetName()), c.expected);
  }
}

TEST(GoPtr, AFailedReadKeepsTheName) {
  zIGoPtr pointer;
  pointer.SetTargetName(Text("Door"));
  zCRecordingSerializer loader(false);
  // The fed name differs from the one held, so a name taken over in spite of the failure would
  // show.
  loader.Feed({"2", "Other"});
  loader.failAt = 1;
  EXPECT_FALSE(pointer.Serialize(loader));
  EXPECT_EQ(zTestStr(pointer.GetTargetName()), "Door");
}

TEST(GoPtr, ValidationMessagesNameTheObjectTheClassAndTheTarget) {
  zPrepareGameClasses();
  zSTestWorld world;
  zCGameObject* owner = world.Add("Switch", 0);
  zCValidationReport report;
  // The scope constructor leaves "scene:" as the whole name, so there is a prefix but no object
  // name, and the required check reports the pointer as empty.
  zIGoPtr empty(owner, zGOPTR_SCOPE_SCENE);
  empty.ValidateRequired(zCString("Switch"), report, nullptr);
  zIGoPtr missing(owner, zGOPTR_SCOPE_NONE);
  missing.SetTargetName(Text("a:Nowhere"));
  missing.Validate(zCString("Switch"), report, nullptr);
  // A name without a scope that finds nothing adds no message, which is why three checks give only
  // two.
  zIGoPtr bare(owner, zGOPTR_SCOPE_NONE);
  bare.SetTargetName(Text("Nowhere"));
  bare.Validate(zCString("Switch"), report, nullptr);

  ASSERT_EQ(report.GetMessages().GetCount(), 2u);
  EXPECT_EQ(zTestStr(report.GetMessages()[0].m_sText), "Switch: Pointer (Game object): scene: is empty in Switch");
  EXPECT_EQ(zTestStr(report.GetMessages()[1].m_sText), "Switch: Pointer (Game object): a:Nowhere not found");
  EXPECT_EQ(report.GetMessages()[1].m_iSeverity, 1);
}

TEST(GoPtr, TargetClassComesFromTheEditorProvidersWhenNothingResolves) {
  class zCProvider : public zIGoTargetClassProvider {
   public:
    const zCTArray<zSGoClassEntry>& GetEntries(const zCString& scope) override {
      // Only scope "b" has entries; any other gets an empty list.
      if (scope.Equals("b"_zl)) return entries;
      return none;
    }
    zCTArray<zSGoClassEntry> entries, none;
  } provider;
  // Any class other than the plain game object would do, so that the answer can be told from the
  // fallback.
  zCMetaClass* serializable = zISerializable::GetStaticMetaClass();
  zSGoClassEntry& entry = provider.entries.AppendDefault();
  entry.m_sName = Text("Door");
  entry.m_pClass = serializable;

  zSTestWorld world;
  zCGameObject* asker = world.Add("Asker", 0);
  zIGoPtr pointer(asker, zGOPTR_SCOPE_NONE);
  pointer.SetTargetName(Text("b:Door"));
  // No object named "Door" exists in the world and no provider is known yet, so the class falls
  // back to that of game objects.
  EXPECT_FALSE(pointer.IsValid());
  EXPECT_EQ(pointer.GetTargetMetaClass(), zGetGameObjectMetaClass());
  zAddGoTargetClassProvider(&provider);
  EXPECT_TRUE(pointer.IsValid());
  EXPECT_EQ(pointer.GetTargetMetaClass(), serializable);
  // The provider is a local object and must be taken out before it goes out of scope. The checks
  // above are EXPECTs, which carry on after a failure, so this line is still reached.
  zRemoveGoTargetClassProvider(&provider);
}

TEST(GoPtr, AcquireBindsOnFirstUseAndAnswersOnlyAnObjectOfItsClass) {
  zSTestWorld world;
  zCGameObject* asker = world.Add("Asker", 0);
  zCDoorTestGo* door = world.Add<zCDoorTestGo>("Door", 0);
  zCLampTestGo* lamp = world.Add<zCLampTestGo>("Lamp", 0);
  zCRecordingAccess access;
  // Lookups pass through to a real object of the world while the questions are still recorded.
  access.forward = asker;

  zCTGoPtr<zCDoorTestGo> empty(&access, zGOPTR_SCOPE_NONE);
  // The first use activates the pointer even though there is nothing to look up.
  EXPECT_EQ(empty.Acquire(), nullptr);
  EXPECT_TRUE(empty.IsActive());
  EXPECT_TRUE(access.asked.empty()) << "an empty name asks nothing";

  zCTGoPtr<zCDoorTestGo> named(&access, zGOPTR_SCOPE_NONE);
  named.SetTargetName(Text("level:Door"));
  EXPECT_EQ(named.Acquire(), door);
  EXPECT_EQ(named.Acquire(), door);
  EXPECT_EQ(access.asked, (std::vector<std::string>{"level|Door"})) << "a bound pointer does not ask again";
  EXPECT_EQ(access.events, (std::vector<std::string>{"bound 2 linked"}));

  zCTGoPtr<zCDoorTestGo> wrong(&access, zGOPTR_SCOPE_NONE);
  wrong.SetTargetName(Text("Lamp"));
  // The lamp is found and bound, but it is not of the pointer's class, so the caller gets null
  // while the link stays in place.
  EXPECT_EQ(wrong.Acquire(), nullptr);
  EXPECT_EQ(wrong.GetBoundTarget(), lamp) << "binding tests no class";
  EXPECT_EQ(lamp->m_oReferrers.Begin(), &wrong);

  // Made without a resolver, so the name cannot lead anywhere.
  zCTGoPtr<zCDoorTestGo> loose;
  loose.SetTargetName(Text("level:Door"));
  EXPECT_EQ(loose.Acquire(), nullptr);
  EXPECT_FALSE(loose.IsBound());
}

TEST(GoPtr, AnAttachedMemberResolvesThroughItsOwnerAndCopiesUnbound) {
  zPrepareGameClasses<zIGoPtr>();
  zSTestWorld world;
  zCDoorTestGo* door = world.Add<zCDoorTestGo>("Door", 0);
  zCDoorSwitchTestGo* owner = world.Add<zCDoorSwitchTestGo>("Switch", 0);
  zCTGoPtr<zCDoorTestGo>& member = owner->m_oDoor;
  EXPECT_EQ(member.GetResolver(), owner);
  EXPECT_EQ(member.GetOwner(), owner);
  EXPECT_TRUE(member.GetTargetName().IsEmpty()) << "scope 3 has no prefix";
  EXPECT_EQ(member.GetRequiredClass(), zCDoorTestGo::GetStaticMetaClass());
  EXPECT_FALSE(member.IsBound());

  zCRecordingAccess access;
  zSDoorSettingsTest settings(&access);
  EXPECT_EQ(settings.m_oDoor.GetResolver(), &access);
  EXPECT_EQ(settings.m_oDoor.GetOwner(), nullptr);
  EXPECT_EQ(settings.m_oDoor.GetRequiredClass(), zCDoorTestGo::GetStaticMetaClass());

  member.SetTargetName(Text("Door"));
  ASSERT_EQ(member.Acquire(), door);
  // A copy takes the name, the owner and the resolver but neither the link nor the active state,
  // so copying adds nothing to the door's referrers.
  zCTGoPtr<zCDoorTestGo> copy(member);
  EXPECT_EQ(zTestStr(copy.GetTargetName()), "Door");
  EXPECT_EQ(copy.GetOwner(), owner);
  EXPECT_EQ(copy.GetResolver(), owner);
  EXPECT_FALSE(copy.IsBound());
  EXPECT_FALSE(copy.IsActive());
  EXPECT_EQ(copy.Acquire(), door) << "the copy binds on its own first use";

  // The meta class of the untyped pointer copies through the source's own routine.
  zCMetaClass* meta = zIGoPtr::GetStaticMetaClass();
  void* place = meta->Alloc();
  // The meta class is that of the untyped pointer, yet the dynamic_cast finds the typed class: the
  // copy got the source's real type.
  auto* reflected = dynamic_cast<zCTGoPtr<zCDoorTestGo>*>(static_cast<zIGoPtr*>(meta->CopyConstruct(place, &member)));
  ASSERT_NE(reflected, nullptr);
  EXPECT_EQ(zTestStr(reflected->GetTargetName()), "Door");
  EXPECT_EQ(reflected->GetOwner(), owner);
  EXPECT_FALSE(reflected->IsBound());
  // Ends the copied object but keeps its storage, which is used again below and given back by
  // Free.
  meta->Destroy(reflected);

  // An untyped pointer has no copy routine of its own: the copy is refused with a line and the
  // storage is left as it was.
  zIGoPtr untyped;
  // Fills the storage with a known pattern, so that a write by the refused copy can be noticed.
  std::memset(place, 0xAB, meta->GetSize());
  {
    zCLogCapture log;
    EXPECT_EQ(meta->CopyConstruct(place, &untyped), nullptr);
    EXPECT_NE(log.Written().find("CopyConstruct refused for the type \"zIGoPtr\""), std::string::npos) << log.Written();
  }
  EXPECT_EQ(static_cast<unsigned char*>(place)[0], 0xAB);
  meta->Free(place);

  // Attaching again over a bound member lets go of its target first.
  EXPECT_EQ(door->m_oReferrers.GetCount(), 2u);
  // The two referrers are `member` and `copy`. Attaching again unbinds only the member and empties
  // its name, so the copy's link is the one that remains.
  zCTGoPtr<zCDoorTestGo>::MakeAttached(&member, owner);
  EXPECT_EQ(door->m_oReferrers.GetCount(), 1u);
  EXPECT_TRUE(member.GetTargetName().IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// A pointer field written through its meta member, as the editor and the cinematics write one.

namespace {

// Keeps its pointer as an ordinary reflected field, with a resolver chosen by the test.
class zCGoPtrFieldOwner {
  Z_REFLECT(zCGoPtrFieldOwner, zCNullClass, 0x7E5753B1, descriptor)
 public:
  explicit zCGoPtrFieldOwner(zIUniqueNameAccess* access) : m_pTarget(access, zGOPTR_SCOPE_NONE) {}
  zCTGoPtr<zCGameObject> m_pTarget;
};

zCMetaField* TargetField() {
  zCMetaClass* meta = zCGoPtrFieldOwner::GetStaticMetaClass();
  constexpr zUInt32 kId = 0x7E5753B2;
  // The field is added to the meta class on the first call; later calls find it by its id and do
  // not add it twice.
  if (zCMetaField* field = meta->FindFieldById(kId, false)) return field;
  return Z_META_FIELD(meta, zCGoPtrFieldOwner, m_pTarget, kId);
}

}  // namespace

TEST(GoPtr, AFieldWriteTakesTheNameOnlyAndRebindsOnlyWhenTheNameChanges) {
  zSTestWorld world;
  zCGameObject* door = world.Add("Door", 0);
  zCGameObject* gate = world.Add("Gate", 0);
  zCRecordingAccess access;
  access.answer = door;
  zCGoPtrFieldOwner owner(&access);
  owner.m_pTarget.SetTargetName(Text("Door"));
  ASSERT_EQ(owner.m_pTarget.Activate(zGOPTR_ACTIVATION), door);
  access.events.clear();

  zCMetaField* field = TargetField();
  // The source has no resolver, so if a write copied more than the name, the field's pointer would
  // lose its own.
  zCTGoPtr<zCGameObject> source(static_cast<zIUniqueNameAccess*>(nullptr), zGOPTR_SCOPE_NONE);
  source.SetTargetName(Text("Door"));
  // The holder refers to `source` and does not copy it: the names given to `source` further down
  // reach the field through this same holder.
  const zCValueHolder held(zIGoPtr::GetStaticMetaClass(), &source, false);
  EXPECT_TRUE(field->SetValue(&owner, held, -1));
  EXPECT_TRUE(access.events.empty()) << "the same name leaves the pointer bound as it was";
  EXPECT_EQ(owner.m_pTarget.GetBoundTarget(), door);
  EXPECT_EQ(owner.m_pTarget.GetResolver(), &access) << "the resolver stays the field's own";

  // The resolver gives its set answer for any name, so the answer has to change along with the
  // name.
  access.answer = gate;
  source.SetTargetName(Text("Gate"));
  EXPECT_TRUE(field->SetValue(&owner, held, -1));
  EXPECT_EQ(access.events, (std::vector<std::string>{"unbound 0 linked", "bound 0 linked"}));
  EXPECT_EQ(owner.m_pTarget.GetBoundTarget(), gate);
  // The old target is released as part of the write, not left with a stale referrer.
  EXPECT_EQ(door->m_oReferrers.GetCount(), 0u);
  EXPECT_EQ(zTestStr(owner.m_pTarget.GetTargetName()), "Gate");

  // A pointer written while inactive takes the name and binds on its next activation.
  owner.m_pTarget.Deactivate();
  // The answer differs from the last target, so the binding at the end must come from a new
  // lookup.
  access.answer = door;
  source.SetTargetName(Text("Door"));
  EXPECT_TRUE(field->SetValue(&owner, held, -1));
  EXPECT_FALSE(owner.m_pTarget.IsBound());
  EXPECT_EQ(owner.m_pTarget.Activate(zGOPTR_ACTIVATION), door);
}
