// The script methods of game objects, levels and scenes, called as visual scripting calls them:
// through their meta methods, with the arguments in value holders.

#include "engine/game/zGameObject.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zTestGameObject.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A game object with a transform of its own, as position-rotation objects have.
class zCScriptMoverGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCScriptMoverGo, zCGameObject, 0x7e57a001, concrete)

 public:
  zCVec3 GetPos() const override { return m_v3Pos; }
  // Each call is counted, even one that writes the position already held, so a test can tell a
  // move that ends where it began from a method that never moved the object.
  void SetPos(const zCVec3& position) override {
    m_v3Pos = position;
    ++m_iMoves;
  }
  zCQuaternion GetRot() const override { return m_qRot; }
  void SetRot(const zCQuaternion& rotation) override {
    m_qRot = rotation;
    ++m_iTurns;
  }

  zCVec3 m_v3Pos = zCVec3::Zero;
  zCQuaternion m_qRot = zCQuaternion::Identity;
  // Both counts start at zero in a fresh object, so 0 means the setter was not reached and 1 means
  // it ran once.
  zInt m_iMoves = 0;
  zInt m_iTurns = 0;
};

// Every test calls this first, before it looks up a meta class or a method.
void PrepareScriptClasses() { zPrepareGameClasses<zCScriptMoverGo, zCTestGameObject>(); }

// Holds the address of v and not a copy, so the vector must outlive the typed pointer and whatever
// the called script method hands back from it.
zCTypedPtr ScriptVec(zCVec3& v) { return zCTypedPtr(&v, zCVec3::GetStaticMetaClass()); }
zCTypedPtr ScriptObject(zCGameObject& object) { return zCTypedPtr(&object, object.GetMetaClass()); }

// An argument that borrows the caller's value.
template <class T>
zCValueHolder ScriptArg(T& value) {
  // The holder gets the address of the caller's variable, and false leaves the ownership with the
  // caller. The parameter is a plain reference, so arguments have to be named variables that live
  // through the call.
  return zCValueHolder(zTMetaTypeOf<T>(), &value, false);
}

// Invokes the method of the target's class (or its bases) with the id; Invoke's answer.
bool ScriptInvoke(void* target, zCMetaClass* meta, zUInt32 id, std::initializer_list<zCValueHolder> args,
                  zCValueHolder* result = nullptr) {
  // With true the search goes on into the base classes. That is how a mover answers ids whose
  // methods belong to zCGameObject.
  const zCMetaMethod* method = meta->FindMethodById(id, true);
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
  // and the next line leaves. A mistyped id therefore still fails a test that expects false from
  // the call.
  EXPECT_NE(method, nullptr) << std::hex << id;
  if (!method) return false;
  zCTArray<zCValueHolder> arguments;
  for (const zCValueHolder& arg : args) arguments.Append(arg);
  return method->Invoke(target, arguments, result);
}

bool ScriptCall(zCGameObject& object, zUInt32 id, std::initializer_list<zCValueHolder> args,
                zCValueHolder* result = nullptr) {
  return ScriptInvoke(&object, object.GetMetaClass(), id, args, result);
}

constexpr zUInt32 kGetDistanceTo = 0x15671ad;
constexpr zUInt32 kGetProximity = 0x15671ae;
constexpr zUInt32 kLookTowards = 0x2997808;
constexpr zUInt32 kMoveTowards = 0x2997809;
constexpr zUInt32 kForcePosition = 0x31bf6d7;
constexpr zUInt32 kTranslatePosition = 0x2997b1c;
constexpr zUInt32 kSetOrientation = 0x2997d98;
constexpr zUInt32 kGetLevel = 0x299b035;

// Forward is the local Z axis. The X and Y axes come out of the same call and are dropped.
zCVec3 ForwardOf(const zCQuaternion& q) {
  zCVec3 x, y, z;
  zCQuaternion::GetAxes(q, x, y, z);
  return z;
}

// The directions have passed through a quaternion, so they are compared with a small tolerance and
// not bit by bit.
void ExpectNearScriptVec(const zCVec3& v, const zCVec3& e) {
  EXPECT_NEAR(v.m_fX, e.m_fX, 1e-6f);
  EXPECT_NEAR(v.m_fY, e.m_fY, 1e-6f);
  EXPECT_NEAR(v.m_fZ, e.m_fZ, 1e-6f);
}

}  // namespace

TEST(zGameObjectScript, TargetsAreVisibleObjectsAndVectorsAndNothingElse) {
  PrepareScriptClasses();
  zCScriptMoverGo self;
  zCScriptMoverGo visible;
  visible.m_v3Pos = {0.0f, 0.0f, 2.0f};
  zCTestGameObject hidden;
  hidden.SetVisible(false);
  // The caller stands at the origin, so (3, 4, 0) is sqrt(9 + 16) = 5 away. The other two points
  // lie on the limit of five and just past it, which pins the comparison as "at most" and not
  // "less than".
  zCVec3 pythagoras(3.0f, 4.0f, 0.0f), atFive(5.0f, 0.0f, 0.0f), beyondFive(5.1f, 0.0f, 0.0f);
  // Carries a valid instance and a valid class, so it can only be turned down for being neither a
  // vector nor a game object.
  zCQuaternion notAPoint = zCQuaternion::Identity;
  const struct {
    const char* what;
    zCTypedPtr target;
    // A target without a usable position answers -1. The proximity must still be false for it,
    // although -1 is less than five.
    zFloat distance;
    bool withinFive;
  } cases[] = {
      {"a vector", ScriptVec(pythagoras), 5.0f, true},
      {"exactly five away", ScriptVec(atFive), 5.0f, true},
      {"just beyond five", ScriptVec(beyondFive), 5.1f, false},
      {"a visible object", ScriptObject(visible), 2.0f, true},
      {"a hidden object", ScriptObject(hidden), -1.0f, false},
      {"an empty target", zCTypedPtr(), -1.0f, false},
      {"an instance without a class", zCTypedPtr(&pythagoras, nullptr), -1.0f, false},
      {"a value of another class", zCTypedPtr(&notAPoint, zCQuaternion::GetStaticMetaClass()), -1.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The table entries are const, so the target is copied into a plain variable whose type is
    // exactly the parameter's type.
    zCTypedPtr target = c.target;
    zFloat five = 5.0f;
    zCValueHolder distance, near;
    // The call succeeds for the refused targets too: an empty or hidden target is a legal
    // argument, and -1 is the method's own answer to it. An argument of a wrong type makes Invoke
    // itself return false.
    ASSERT_TRUE(ScriptCall(self, kGetDistanceTo, {ScriptArg(target)}, &distance));
    EXPECT_FLOAT_EQ(*static_cast<const zFloat*>(distance.GetInstance()), c.distance);
    ASSERT_TRUE(ScriptCall(self, kGetProximity, {ScriptArg(target), ScriptArg(five)}, &near));
    EXPECT_EQ(*static_cast<const bool*>(near.GetInstance()), c.withinFive);
  }
}

TEST(zGameObjectScript, MovingStepsBySpeedTimesTheScenesDtAndLandsOnTheTarget) {
  PrepareScriptClasses();
  zCGameScene scene;
  // The first value is the dt of 0.5 and the second is a different number, so a step computed from
  // the wrong one would show. Speed 2 gives 2 * 0.5 = 1, speed 100 would give 50 and stops at the
  // target 10 away, and speed 20 gives exactly 10.
  scene.m_oTime = {0.5f, 7.0f};
  // The second point is so near the origin that the mover is put on it even at speed 0, where the
  // step itself has no length.
  zCVec3 target(10.0f, 0.0f, 0.0f), close(1e-13f, 0.0f, 0.0f);
  const struct {
    const char* what;
    zCVec3* target;
    zFloat speed;
    bool inScene;
    zCVec3 expected;
  } cases[] = {
      {"a step of one", &target, 2.0f, true, {1.0f, 0.0f, 0.0f}},
      {"a step beyond the target", &target, 100.0f, true, target},
      {"a step of exactly the distance", &target, 20.0f, true, target},
      {"outside a scene dt is 0", &target, 2.0f, false, zCVec3::Zero},
      {"practically there", &close, 0.0f, true, close},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCScriptMoverGo mover;
    if (c.inScene) mover.m_pScene = &scene;
    zCTypedPtr to = ScriptVec(*c.target);
    zFloat speed = c.speed;
    ASSERT_TRUE(ScriptCall(mover, kMoveTowards, {ScriptArg(to), ScriptArg(speed)}));
    // The comparison is exact: on arrival the position must be the target itself and not a sum
    // that comes close to it.
    EXPECT_EQ(mover.m_v3Pos, c.expected);
    // The setter runs once in every case, also outside a scene, where the position written is the
    // one the mover already had.
    EXPECT_EQ(mover.m_iMoves, 1);
  }
}

TEST(zGameObjectScript, TranslatingNeedsADirectionAndASpeedAndForcingTeleports) {
  PrepareScriptClasses();
  zCGameScene scene;
  scene.m_oTime = {0.5f, 0.0f};
  zCScriptMoverGo pointer;
  pointer.m_v3Pos = {0.0f, 0.0f, 8.0f};  // an object stands for the vector to its position
  // The first vector has length 2 to show that only its direction counts: normalised it is (0, 0,
  // 1), and 4 * 0.5 = 2 takes z from 1 to 3. The object at (0, 0, 8) gives the same direction, and
  // speed -2 takes z from 1 back to 0.
  zCVec3 along(0.0f, 0.0f, 2.0f), zero = zCVec3::Zero, tiny(1e-3f, 0.0f, 0.0f);
  const struct {
    const char* what;
    zCTypedPtr direction;
    zFloat speed;
    zCVec3 expected;  // from (1, 1, 1)
  } cases[] = {
      {"a vector", ScriptVec(along), 4.0f, {1.0f, 1.0f, 3.0f}},
      {"an object", ScriptObject(pointer), -2.0f, {1.0f, 1.0f, 0.0f}},
      {"speed 0", ScriptVec(along), 0.0f, {1.0f, 1.0f, 1.0f}},
      {"a zero direction", ScriptVec(zero), 4.0f, {1.0f, 1.0f, 1.0f}},
      {"a direction too short to normalise", ScriptVec(tiny), 4.0f, {1.0f, 1.0f, 1.0f}},
      {"no direction", zCTypedPtr(), 4.0f, {1.0f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCScriptMoverGo mover;
    mover.m_pScene = &scene;
    mover.m_v3Pos = {1.0f, 1.0f, 1.0f};
    zCTypedPtr direction = c.direction;
    zFloat speed = c.speed;
    ASSERT_TRUE(ScriptCall(mover, kTranslatePosition, {ScriptArg(direction), ScriptArg(speed)}));
    EXPECT_EQ(mover.m_v3Pos, c.expected);
  }

  // This mover is in no scene, so its dt is 0. Forcing a position works all the same because it
  // does not go through a step.
  zCScriptMoverGo mover;
  zCTypedPtr to = ScriptVec(along);
  ASSERT_TRUE(ScriptCall(mover, kForcePosition, {ScriptArg(to)}));
  EXPECT_EQ(mover.m_v3Pos, along);
  zCTypedPtr nowhere;
  // An empty target is accepted as an argument but moves nothing: the count below is still the 1
  // from the call before.
  ASSERT_TRUE(ScriptCall(mover, kForcePosition, {ScriptArg(nowhere)}));
  EXPECT_EQ(mover.m_iMoves, 1);
}

TEST(zGameObjectScript, TurningLooksAlongTheDirectionAndRefusesOnlyWhatHasNoDirection) {
  PrepareScriptClasses();
  // The mover stands at the origin, so each vector serves both as a point to look at and as the
  // direction to it. The short one separates the two methods: LookTowards refuses it,
  // SetOrientation turns along it. The last has no horizontal part, which leaves the heading open,
  // and must still give a forward of +Y.
  zCVec3 east(1.0f, 0.0f, 0.0f), near(1e-3f, 0.0f, 0.0f), zero = zCVec3::Zero, up(0.0f, 3.0f, 0.0f);
  const struct {
    const char* what;
    zUInt32 method;
    zCVec3* argument;  // a target for LookTowards, a direction for SetOrientation
    bool turns;
    zCVec3 forward;
  } cases[] = {
      {"looking at a point", kLookTowards, &east, true, east},
      {"looking at a point too close", kLookTowards, &near, false, {}},
      {"looking at its own position", kLookTowards, &zero, false, {}},
      {"orienting along +X", kSetOrientation, &east, true, east},
      {"orienting along a short vector", kSetOrientation, &near, true, east},
      {"orienting along straight up", kSetOrientation, &up, true, {0.0f, 1.0f, 0.0f}},
      {"orienting along nothing", kSetOrientation, &zero, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCScriptMoverGo mover;
    zCTypedPtr argument = ScriptVec(*c.argument);
    ASSERT_TRUE(ScriptCall(mover, c.method, {ScriptArg(argument)}));
    // The count is needed besides the rotation, since writing the identity again would look the
    // same as not turning.
    EXPECT_EQ(mover.m_iTurns, c.turns ? 1 : 0);
    if (c.turns) {
      ExpectNearScriptVec(ForwardOf(mover.m_qRot), c.forward);
    } else {
      EXPECT_EQ(mover.m_qRot, zCQuaternion::Identity);
    }
  }
}

TEST(zGameObjectScript, OnAPlainGameObjectTheMoversChangeNothing) {
  PrepareScriptClasses();
  zCGameScene scene;
  scene.m_oTime = {0.5f, 0.0f};
  zCTestGameObject object;
  // The scene gives a dt of 0.5, so the two stepping methods have a real step to make and the
  // unchanged position is not just the result of a zero dt.
  object.m_pScene = &scene;
  zCVec3 somewhere(3.0f, 2.0f, 1.0f);
  zCTypedPtr target = ScriptVec(somewhere);
  zFloat speed = 10.0f;
  // These three take a target alone, the two on the next line also take a speed. A call with the
  // wrong number of arguments would be refused before it reached the object.
  for (zUInt32 id : {kLookTowards, kForcePosition, kSetOrientation}) ASSERT_TRUE(ScriptCall(object, id, {ScriptArg(target)}));
  for (zUInt32 id : {kMoveTowards, kTranslatePosition}) ASSERT_TRUE(ScriptCall(object, id, {ScriptArg(target), ScriptArg(speed)}));
  EXPECT_EQ(object.GetPos(), zCVec3::Zero);
  EXPECT_EQ(object.GetRot(), zCQuaternion::Identity);
}

TEST(zGameObjectScript, WrongArgumentsAreRefusedWithoutCallingTheMethod) {
  PrepareScriptClasses();
  zCScriptMoverGo mover;
  zCVec3 target(4.0f, 0.0f, 0.0f);
  zCTypedPtr to = ScriptVec(target);
  zFloat speed = 1.0f;
  // An integer is not converted to the float parameter, even though its value would fit.
  zInt32 notAFloat = 1;
  zSz notATarget = "Door";
  EXPECT_FALSE(ScriptCall(mover, kForcePosition, {ScriptArg(notATarget)}));
  EXPECT_FALSE(ScriptCall(mover, kForcePosition, {}));
  EXPECT_FALSE(ScriptCall(mover, kMoveTowards, {ScriptArg(to)}));
  EXPECT_FALSE(ScriptCall(mover, kMoveTowards, {ScriptArg(to), ScriptArg(notAFloat)}));
  // Both arguments are of accepted types but in the wrong order, so the types are checked place by
  // place.
  EXPECT_FALSE(ScriptCall(mover, kMoveTowards, {ScriptArg(speed), ScriptArg(to)}));
  zCValueHolder distance;
  EXPECT_FALSE(ScriptCall(mover, kGetDistanceTo, {ScriptArg(speed)}, &distance));
  // A refused call leaves the result holder empty, so a caller must look at the answer of Invoke
  // before it reads the result.
  EXPECT_EQ(distance.GetInstance(), nullptr);
  EXPECT_EQ(mover.m_iMoves, 0);
  EXPECT_EQ(mover.m_v3Pos, zCVec3::Zero);
}

TEST(zGameObjectScript, TheNameAndTheLevelComeBackAsTheObjectsOwn) {
  PrepareScriptClasses();
  zSTestWorld world;
  zCGameObject* door = world.Add("Door", 1);
  zCValueHolder name, level;
  ASSERT_TRUE(ScriptCall(*door, 0x13701e, {}, &name));
  // Both sides are character pointers, so this compares addresses and not text. The returned name
  // is the object's own buffer and is good only as long as that name stays unchanged.
  EXPECT_EQ(*static_cast<const zSz*>(name.GetInstance()), door->m_sGoName.GetText()) << "not a copy";
  ASSERT_TRUE(ScriptCall(*door, kGetLevel, {}, &level));
  const auto& typed = *static_cast<const zCTypedPtr*>(level.GetInstance());
  EXPECT_EQ(typed.m_pInstance, world.levels[1]);
  EXPECT_EQ(typed.m_pMetaClass, zCGameLevel::GetStaticMetaClass());

  zCTestGameObject loose;
  // The holder still has the door's level from the call above, so the empty pair below proves that
  // the result is overwritten when an object has no level.
  ASSERT_TRUE(ScriptCall(loose, kGetLevel, {}, &level));
  const auto& none = *static_cast<const zCTypedPtr*>(level.GetInstance());
  EXPECT_EQ(none.m_pInstance, nullptr);
  EXPECT_EQ(none.m_pMetaClass, nullptr);
}

TEST(zGameObjectScript, FindersCompareNamesExactlyAndOnlyTheScenesFindTheEmptyName) {
  PrepareScriptClasses();
  zSTestWorld world;
  world.Add("Hatch", 0);
  // Added before the door of level 1. The scene must answer with this one, while level 1 must
  // answer with its own.
  zCGameObject* otherDoor = world.Add("Door", 0);
  zCGameObject* unnamed = world.Add("", 1);
  zCGameObject* door = world.Add("Door", 1);
  zCMetaClass* levelMeta = zCGameLevel::GetStaticMetaClass();
  zCMetaClass* sceneMeta = zCGameScene::GetStaticMetaClass();
  const struct {
    const char* name;
    zCGameObject* inLevel;  // in level "b"
    zCGameObject* inScene;
  } cases[] = {
      {"Door", door, otherDoor},  // the scene's order is the order in which the objects joined
      {"door", nullptr, nullptr},
      {"Door ", nullptr, nullptr},
      {"", nullptr, unnamed},
      {"Nothing", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSz name = c.name;
    zCValueHolder inLevel, inScene;
    // Level 1 does hold the unnamed object, so its null answer to the empty name is a refusal and
    // not a failed search.
    ASSERT_TRUE(ScriptInvoke(world.levels[1], levelMeta, 0x171124, {ScriptArg(name)}, &inLevel));
    ASSERT_TRUE(ScriptInvoke(&world.scene, sceneMeta, 0x25b6a68, {ScriptArg(name)}, &inScene));
    // The holder contains a pointer to a game object, hence the extra level of indirection. A
    // search without a match gives a null pointer inside a filled holder.
    EXPECT_EQ(*static_cast<zCGameObject* const*>(inLevel.GetInstance()), c.inLevel);
    EXPECT_EQ(*static_cast<zCGameObject* const*>(inScene.GetInstance()), c.inScene);
  }
  EXPECT_EQ(world.scene.Sc_FindGo(nullptr), unnamed) << "a null text is the empty name";
  EXPECT_EQ(world.levels[1]->Sc_FindGo(nullptr), nullptr);

  zCVec3 spot(1.0f, 2.0f, 3.0f);
  // The scene hands back the address of this local vector, as the check in the loop shows, so the
  // extra object is registered by reference.
  world.scene.AddExtraObject(zCString("Spot"), ScriptVec(spot));
  for (const char* name : {"Spot", "spot"}) {
    zSz text = name;
    zCValueHolder found;
    ASSERT_TRUE(ScriptInvoke(&world.scene, sceneMeta, 0x1563fdb, {ScriptArg(text)}, &found));
    const auto& typed = *static_cast<const zCTypedPtr*>(found.GetInstance());
    EXPECT_EQ(typed.m_pInstance, name[0] == 'S' ? &spot : nullptr) << name;
  }
}

TEST(zGameObjectScript, ADelegateAimedAtADerivedObjectFindsTheGameObjectsMethods) {
  PrepareScriptClasses();
  zSTestWorld world;
  zCGameObject* owner = world.Add("Owner", 0);
  // The target's class is derived from zCGameObject and does not declare the method itself, so
  // binding has to search the bases.
  world.Add<zCScriptMoverGo>("Mover", 0);
  zCGoDelegate delegate;
  delegate.SetOwner(owner);
  delegate.m_uMethodId = kGetDistanceTo;
  delegate.m_oTarget.SetTargetName(zCString("Mover"));
  // Comes last because it works from the owner, the method id and the target name set above.
  delegate.Bind();
  ASSERT_NE(delegate.GetBoundMethod(), nullptr);
  EXPECT_STREQ(delegate.GetBoundMethod()->GetName().GetText(), "Sc_GetDistanceTo");
  // The owner of a method is the class that declares it, not the class of the object the delegate
  // is aimed at.
  EXPECT_EQ(delegate.GetBoundMethod()->GetOwner(), zCGameObject::GetStaticMetaClass());
  delegate.Unbind();
}
