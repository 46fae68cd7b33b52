/*
 * Evaluates trees of boolean conditions and manages their lifetime. A probe owns the root test and
 * combiners own their children, so destroying the probe takes down the whole tree. Evaluation runs
 * down the tree, and each combiner reads its children through zEvaluateTestValue, which applies
 * their negation. Name lookups go the other way, from a test through its probe to the probe's
 * owner access, so a test gets its owner before it is bound.
 */
#include "engine/game/zGameTest.h"

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameObject.h"

namespace {

// Tests are made through their meta classes when a file is read, so they go the same way.
void DestroyTest(zIGameTest* test) {
  if (!test) return;
  if (const zCMetaClass* meta = test->GetMetaClass()) zDeleteInstance(*meta, test);
}

// Null when the test has no probe or the probe has no owner access; lookups then come back empty.
zIUniqueNameAccess* OwnerAccess(const zIGameTest& test) {
  return test.m_pOwner ? test.m_pOwner->m_pOwnerAccess : nullptr;
}

// A link read into a test pointer must be a test.
bool ReadTestLink(zISerializer& serializer, zIGameTest*& test, zSz name) {
  // Link works on the base pointer, so the kind check must come before the cast back. A wrong kind
  // returns before the assignment, and the caller's pointer keeps its old value.
  zISerializable* object = test;
  if (!serializer.Link(object, name)) return false;
  if (object && !serializer.IsSaving()) {
    const zCMetaClass* meta = object->GetMetaClass();
    if (!meta || !meta->IsKindOf(zIGameTest::GetStaticMetaClass())) return false;
  }
  test = static_cast<zIGameTest*>(object);
  return true;
}

}  // namespace

Z_MEMBER_LIST(zIGameTest,
  zSince(1, Z_FIELD(m_bNegate, 0, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zIGameTest)

void zIGameTest::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

const zCGoArray& zIGameTest::GetScopeObjects(const zCString& scope) {
  zIUniqueNameAccess* owner = OwnerAccess(*this);
  return owner ? owner->GetScopeObjects(scope) : zEmptyGoArray();
}

zCGameObject* zIGameTest::FindObject(const zCString& name, const zCString& scope) {
  zIUniqueNameAccess* owner = OwnerAccess(*this);
  return owner ? owner->FindObject(name, scope) : nullptr;
}

void zIGameTest::EnumerateScopes(zIScopeVisitor& visitor) {
  if (zIUniqueNameAccess* owner = OwnerAccess(*this)) owner->EnumerateScopes(visitor);
}

// A failed evaluation leaves value untouched, and negation does not turn it into true. A raw true
// with m_bNegate set gives true != true, so false.
bool zEvaluateTestValue(zIGameTest& test, bool& value) {
  bool raw = false;
  if (!test.Evaluate(raw)) return false;
  value = raw != test.m_bNegate;
  return true;
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zCBoolGoDelegateGameTest, Z_FIELD_WITH(m_oDelegate, 0, nullptr, zSerializeDelegateMember))
Z_SERIALIZE_MEMBER_LIST(zCBoolGoDelegateGameTest)

void zCBoolGoDelegateGameTest::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Invoke GO method"_zl);
  meta->SetIcon("@ui\\16-character.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCBoolGoDelegateGameTest::zCBoolGoDelegateGameTest() { m_oDelegate.SetOwner(this); }

zCBoolGoDelegateGameTest::zCBoolGoDelegateGameTest(const zCBoolGoDelegateGameTest& other) : zIGameTest(other) {
  // The base copy took over the original's probe; the copy belongs to none until SetOwner is
  // called.
  m_pOwner = nullptr;
  m_oDelegate.SetOwner(this);
  m_oDelegate.CopyUnbound(other.m_oDelegate);
}

zCBoolGoDelegateGameTest::~zCBoolGoDelegateGameTest() { m_oDelegate.Release(); }

void zCBoolGoDelegateGameTest::Refresh() { m_oDelegate.Rebind(); }

bool zCBoolGoDelegateGameTest::Evaluate(bool& result) {
  zCGameObject* target = m_oDelegate.GetBoundTarget();
  const zCMetaMethod* method = m_oDelegate.GetBoundMethod();
  // An unbound delegate is a failed evaluation, not a false answer, so a combiner that reads this
  // test fails too.
  if (!target || !method) return false;
  // Only a method without parameters answering a boolean can be read: the first byte of any other
  // result (a float's, say) is no answer, and a method with parameters would be called without them.
  const zCMetaType* answers = method->GetReturn().GetType();
  if (method->GetParameterCount() != 0 || answers != zGetBasicMetaClass<zEBasicTypeId::zBool>()) return false;
  zCValueHolder value;
  if (!method->Invoke(target, zEmptyArguments(), &value)) return false;
  const void* address = zHolderValueAddress(value);
  if (!address) return false;
  result = *static_cast<const bool*>(address);
  return true;
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zCCombinerGameTest,
  Z_STEP(SerializeTests),
  Z_SAVED(m_bAnd))
Z_SERIALIZE_MEMBER_LIST(zCCombinerGameTest)

void zCCombinerGameTest::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Combine"_zl);
  meta->SetIcon("@ui\\16-script.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCCombinerGameTest::~zCCombinerGameTest() { DestroyChildren(); }

void zCCombinerGameTest::DestroyChildren() {
  // The unsigned index is compared before it is decremented: three tests go 2, 1, 0, and an empty
  // list ends at once.
  for (zUInt32 i = m_vpTests.GetCount(); i-- > 0;) DestroyTest(m_vpTests[i]);
  m_vpTests.Clear();
}

bool zCCombinerGameTest::SerializeTests(zISerializer& serializer, zCCombinerGameTest& test) {
  if (!serializer.IsSaving()) test.DestroyChildren();
  if (serializer.IsSaving()) return zSerialize(serializer, test.m_vpTests);
  // Tests of a list read only in part were claimed by no one: they stay the table's.
  if (!zSerialize(serializer, test.m_vpTests)) {
    // Clearing without destroying keeps DestroyChildren from later deleting tests this combiner
    // does not own.
    test.m_vpTests.Clear();
    return false;
  }
  return zClaimLinkedObjects(serializer, test.m_vpTests);
}

void zCCombinerGameTest::GetDebugName(zCString& out) const {
  // The names describe the value after negation: not all true means any false, not any true means
  // all false.
  if (m_bAnd) out = m_bNegate ? "ANY FALSE"_zl : "ALL TRUE"_zl;
  else out = m_bNegate ? "ALL FALSE"_zl : "ANY TRUE"_zl;
}

void zCCombinerGameTest::Bind() {
  for (zUInt32 i = 0; i < m_vpTests.GetCount(); ++i) {
    if (m_vpTests[i]) m_vpTests[i]->Bind();
  }
}

void zCCombinerGameTest::Unbind() {
  for (zUInt32 i = 0; i < m_vpTests.GetCount(); ++i) {
    if (m_vpTests[i]) m_vpTests[i]->Unbind();
  }
}

void zCCombinerGameTest::Refresh() {
  for (zUInt32 i = 0; i < m_vpTests.GetCount(); ++i) {
    if (m_vpTests[i]) m_vpTests[i]->Refresh();
  }
}

bool zCCombinerGameTest::AddChild(zIGameTest* child) {
  if (!child) return false;
  child->SetOwner(m_pOwner);
  // A child added before the probe starts stays unbound here; Start reaches it later through the
  // combiner's Bind.
  if (m_pOwner && m_pOwner->IsActive()) child->Bind();
  m_vpTests.Append(child);
  return true;
}

void zCCombinerGameTest::SetOwner(zCGameProbe* owner) {
  m_pOwner = owner;
  for (zUInt32 i = 0; i < m_vpTests.GetCount(); ++i) {
    if (m_vpTests[i]) m_vpTests[i]->SetOwner(owner);
  }
}

// A child value that differs from m_bAnd decides: false for AND, true for OR. For OR with children
// false, true, failing, the second ends the loop and the third is not evaluated; with the failing
// one first, the whole evaluation fails. The combiner's own negation is left to its reader.
bool zCCombinerGameTest::Evaluate(bool& result) {
  for (zUInt32 i = 0; i < m_vpTests.GetCount(); ++i) {
    bool value = false;
    if (!m_vpTests[i] || !zEvaluateTestValue(*m_vpTests[i], value)) return false;
    if (value != m_bAnd) {
      result = value;
      return true;
    }
  }
  // No child decided, so AND gives true and OR gives false, also for an empty list.
  result = m_bAnd;
  return true;
}

// ---------------------------------------------------------------------------------------------------

void zCGameProbe::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  meta->SetLabel("Game probe"_zl);
  meta->SetIcon("ui\\icon_probe_32.png"_zl);
}

zCGameProbe::~zCGameProbe() { SetRootTest(nullptr); }

void zCGameProbe::SetRootTest(zIGameTest* test) {
  // Setting the held test again must not destroy it. A new root gets neither owner nor binding
  // here.
  if (test == m_pRootTest) return;
  DestroyTest(m_pRootTest);
  m_pRootTest = test;
}

// Not its member list: version 1.0 held a delegate that is read and dropped, and the root test is a
// link the probe claims.
bool zCGameProbe::Serialize(zISerializer& serializer) {
  if (!serializer.IsSaving()) {
    // Emptied first, so a version 1.0 load or a link that fails to read leaves the probe without a
    // test.
    SetRootTest(nullptr);
    if (serializer.GetStoredClassVersion(GetStaticClassId()).m_uMinor == 0) {
      // Such data held a delegate here, which probes no longer have.
      zCGoDelegate former;
      serializer.AddIndent(1);
      const bool ok = former.SerializeFields(serializer);
      serializer.AddIndent(-1);
      former.Clear();
      return ok;
    }
  }
  serializer.AddIndent(1);
  const bool ok = ReadTestLink(serializer, m_pRootTest, "m_pRootTest");
  serializer.AddIndent(-1);
  return ok && zClaimLinkedObject(serializer, m_pRootTest);
}

bool zCGameProbe::AssignFrom(const zCGameProbe& other) {
  if (&other == this) return true;
  zISerializable* copy = nullptr;
  // When the other probe has no test, copy stays null: this probe drops its own test and the call
  // succeeds.
  if (other.m_pRootTest && !zCloneThroughBinary(other.m_pRootTest, copy)) return false;
  SetRootTest(static_cast<zIGameTest*>(copy));
  if (m_pRootTest) {
    m_pRootTest->SetOwner(this);
    if (m_bActive) m_pRootTest->Bind();
  }
  return true;
}

void zCGameProbe::Start() {
  // Set even without a root test, so that a tree brought in later by AssignFrom is bound at once.
  m_bActive = 1;
  if (!m_pRootTest) return;
  if (!m_pRootTest->GetOwner()) m_pRootTest->SetOwner(this);
  m_pRootTest->Bind();
}

void zCGameProbe::Stop() {
  if (m_pRootTest) m_pRootTest->Unbind();
  m_bActive = 0;
}
