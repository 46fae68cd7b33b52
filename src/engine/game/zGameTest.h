#pragma once
// Game tests: the conditions of visual scripting. A test answers whether it could be evaluated and,
// when it could, its raw result; whoever reads it applies the test's negation. A probe holds the
// root of a tree of tests for the call or object that owns it.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zUniqueNameAccess.h"

class zCGameProbe;

class zIGameTest : public zISerializable, public zIUniqueNameAccess {
  Z_REFLECT_OBJECT(zIGameTest, zISerializable, 0x202e, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1 added m_bNegate.
  static void StaticConstructor(zCMetaClass* meta);

  // m_bNegate, from data stored at 1.1 on.
  bool Serialize(zISerializer& serializer) override;

  virtual void Bind() {}
  virtual void Unbind() {}
  virtual void Refresh() {}
  // Takes ownership of a child test; tests without children refuse.
  virtual bool AddChild(zIGameTest* child) { return false; }
  virtual void SetOwner(zCGameProbe* owner) { m_pOwner = owner; }
  // Whether the test could be evaluated; when it could, the raw result.
  virtual bool Evaluate(bool& result) = 0;

  // Lookups pass to the name access of the probe's owner.
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  zCGameProbe* GetOwner() const { return m_pOwner; }

  zCGameProbe* m_pOwner = nullptr;
  bool m_bNegate = false;
};

// The value of a test as its reader sees it: the evaluation's success, and raw result xor negation.
bool zEvaluateTestValue(zIGameTest& test, bool& value);

// "Invoke GO method": the result of a script method of a game object without parameters.
class zCBoolGoDelegateGameTest : public zIGameTest {
  Z_REFLECT_OBJECT(zCBoolGoDelegateGameTest, zIGameTest, 0x2018, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCBoolGoDelegateGameTest();
  zCBoolGoDelegateGameTest(const zCBoolGoDelegateGameTest& other);
  ~zCBoolGoDelegateGameTest() override;

  bool Serialize(zISerializer& serializer) override;
  void Bind() override { m_oDelegate.Bind(); }
  void Unbind() override { m_oDelegate.Unbind(); }
  void Refresh() override;
  // Fails without a bound target and method, and for a method that takes parameters or does not
  // answer a boolean; else the method's answer.
  bool Evaluate(bool& result) override;

  zCGoDelegate m_oDelegate;
};

// "Combine": all children (AND) or one of them (OR), in order, stopping at the one that decides.
class zCCombinerGameTest : public zIGameTest {
  Z_REFLECT_OBJECT(zCCombinerGameTest, zIGameTest, 0x2019, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCCombinerGameTest() = default;
  zCCombinerGameTest(const zCCombinerGameTest&) = delete;
  zCCombinerGameTest& operator=(const zCCombinerGameTest&) = delete;
  // Destroys the children.
  ~zCCombinerGameTest() override;

  bool Serialize(zISerializer& serializer) override;
  // "ALL TRUE", "ANY FALSE", "ANY TRUE" or "ALL FALSE" by mode and negation.
  void GetDebugName(zCString& out) const override;
  void Bind() override;
  void Unbind() override;
  void Refresh() override;
  // Gives the child the owner, binds it when the owner probe is active, appends it.
  bool AddChild(zIGameTest* child) override;
  void SetOwner(zCGameProbe* owner) override;
  bool Evaluate(bool& result) override;

  zCTArray<zIGameTest*> m_vpTests;
  bool m_bAnd = false;

 private:
  void DestroyChildren();
  // The children, as owned links: a load destroys the ones held first.
  static bool SerializeTests(zISerializer& serializer, zCCombinerGameTest& test);
};

class zCGameProbe : public zISerializable {
  Z_REFLECT_OBJECT(zCGameProbe, zISerializable, 0x201b, concrete)

 public:
  // Version 1.1 holds the root test where 1.0 held a delegate.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCGameProbe(zIUniqueNameAccess* owner = nullptr) : m_pOwnerAccess(owner) {}
  zCGameProbe(const zCGameProbe&) = delete;
  zCGameProbe& operator=(const zCGameProbe&) = delete;
  ~zCGameProbe() override;

  bool Serialize(zISerializer& serializer) override;

  // The holder starts the probe: the root test gets the probe as owner when it has none, and is
  // bound. Stopping unbinds it.
  void Start();
  void Stop();
  // Replaces (and destroys) the root test.
  void SetRootTest(zIGameTest* test);
  // A probe value written over this one: the probe takes a copy of the other's test tree, owned by
  // this probe (and bound when this probe is active); owner access and state stay this probe's.
  // Sharing the other's tree would leave two probes destroying it. False, unchanged, when the copy
  // fails.
  bool AssignFrom(const zCGameProbe& other);

  bool IsActive() const { return m_bActive != 0; }

  zIUniqueNameAccess* m_pOwnerAccess = nullptr;
  zIGameTest* m_pRootTest = nullptr;
  zUInt8 m_bActive = 0;
};
