/*
 * Builds, saves and prepares animatics: a clip with events and a cinematic, gathered as weighted
 * alternatives in groups, and groups in sets. A group keeps three parallel lists: the
 * alternatives, their default weights and the current weights that the draw reads. MendLists
 * brings them back into step after a load or a copy. A set owns its internal groups, only refers
 * to external ones, and shares one list of cinematics between both kinds. Prepare fills that list,
 * Release empties it, and RefreshContexts must follow a change to it, because the cinematics hold
 * a raw pointer to its storage.
 */
#include "engine/cine/zAnimatic.h"

#include "common/math/zRandom.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"

namespace {

template <class T>
void DeleteOwned(T* object) {
  // Deletion goes through the object's own meta class, the counterpart of the zNewInstance calls
  // below, so an object of a derived class is destroyed as what it is. Null is ignored.
  if (object) zDeleteInstance(*object->GetMetaClass(), object);
}

// A loader that gives up clears, through a saving walk, the links to the objects it destroys: the
// owner keeps the others.
template <class T>
void DropEmptyLinks(zCTArray<T*>& items) {
  // Compacts in place and keeps the order: A, null, B becomes A, B with kept at 2, and Truncate
  // drops the rest.
  zUInt kept = 0;
  for (T* item : items)
    if (item) items[kept++] = item;
  items.Truncate(kept);
}

// The editor keeps the values it stores at or above the bound; loading leaves them as saved.
void ConstrainToMinimum(zCMetaClass* meta, zUInt32 id, zFloat minimum) {
  // An id that the meta class does not know is passed over, so the member list must be declared
  // before this is called.
  if (auto* member = static_cast<zCMetaMember*>(meta->FindMember(id, false))) member->AddHandler(zNewValueMinimum(minimum));
}

constexpr zSz kAnimaticIcon = "@ui\\animatic.png";

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCAnimatic

Z_MEMBER_LIST(zCAnimatic,
  Z_SAVED(m_rAnimation),
  Z_SAVED(m_oEvents),
  zSince(1, Z_FIELD(m_oCinematic, 0x6dcc784, nullptr)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCAnimatic, "an animatic's clip, events or cinematic cannot be read")

void zCAnimatic::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animatic"_zl);
  meta->SetIcon(zCStringView::FromSz(kAnimaticIcon));
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

bool zCAnimatic::AcceptStoredClass(zSStoredClassInfo* info) {
  // The base's rule is asked first; only when it refuses is the stored name compared with the
  // former one.
  if (zISerializable::AcceptStoredClass(info)) return true;
  return zAcceptFormerClassName(info, "zCAnimRefWithEvents"_zl, GetStaticClassInfo());
}

void zCAnimatic::GetDebugName(zCString& out) const { out = m_rAnimation.m_sStream; }

// Appends, where GetDebugName replaces, so that a derived class can write a prefix first.
void zCAnimatic::WriteLabel(zCString& out) const { out.Append(m_rAnimation.m_sStream); }

// The events and the cinematic are prepared before the clip is looked at, so an animatic that
// names no clip still has them ready. False means only that no clip is named; the result of Bind
// is not reported.
bool zCAnimatic::Prepare(zUInt32 loadFlags) {
  m_oEvents.PrepareKeys();
  m_oCinematic.PrepareBlocs();
  if (m_rAnimation.IsNull()) return false;
  m_rAnimation.Bind(loadFlags);
  return true;
}

void zCAnimatic::Release() {
  m_rAnimation.Release();
  m_oEvents.ReleaseKeys();
  m_oCinematic.ReleaseBlocs();
}

void zCAnimatic::CopyFrom(const zCAnimatic& source) {
  // The reference's assignment takes path, class and null flag and lets the held clip go.
  m_rAnimation = source.m_rAnimation;
  // The cinematic is a member, not a link, so its contents are copied and its address stays the
  // same for the lists that point at it.
  m_oCinematic.CopyFrom(source.m_oCinematic);
}

// Peek gives null while the clip is not loaded, and the length is then 0; callers must not divide
// by it unchecked.
zFloat zCAnimatic::GetAnimationLength() const {
  const zCAnimation* clip = m_rAnimation.Peek();
  return clip ? clip->m_fDuration : 0.0f;
}

// ---------------------------------------------------------------------------------------------------
// zCAlternateAnimatic

namespace {

// Runs as a step of the member walk, right after m_fInitProbability, and copies the value just
// read. Moved ahead of that member it would take the value from before the load. A save changes
// nothing.
bool TakeSecondWeight(zISerializer& serializer, zCAlternateAnimatic& alternate) {
  if (!serializer.IsSaving()) alternate.m_fSecondWeight = alternate.m_fInitProbability;
  return true;
}

constexpr zUInt32 kProbabilityPropertyId = 0x6dcc785;

}  // namespace

Z_MEMBER_LIST(zCAlternateAnimatic,
  Z_SAVED(m_fInitProbability),
  Z_STEP(TakeSecondWeight),
  Z_PROPERTY_NAMED("_Ui_GetDefaultProbability", "_Ui_SetDefaultProbability", Ui_GetDefaultProbability,
                   Ui_SetDefaultProbability, kProbabilityPropertyId, "Probability"))
Z_SERIALIZE_MEMBER_LIST(zCAlternateAnimatic)

void zCAlternateAnimatic::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animatic"_zl);
  meta->SetIcon(zCStringView::FromSz(kAnimaticIcon));
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
  // Must come after zDeclareMemberList, since the property is looked up by its id in the meta
  // class.
  ConstrainToMinimum(meta, kProbabilityPropertyId, 0.0f);
}

void zCAlternateAnimatic::WriteLabel(zCString& out) const {
  if (m_pGroup) {
    out.Append(m_pGroup->m_sName);
    out.Append(":"_zl);
  }
  zCAnimatic::WriteLabel(out);
}

// Finds the weight by the alternative's position in its group, as the two lists run in parallel.
// Null without a group, when the group does not list this alternative, or when it has no weight at
// that position. The pointer goes into the array, so it must not be kept across a change to the
// weights.
zFloat* zCAlternateAnimatic::GroupWeight() const {
  if (!m_pGroup) return nullptr;
  const zInt32 index = m_pGroup->IndexOf(this);
  if (index < 0 || zUInt(index) >= m_pGroup->m_vfWeights.GetCount()) return nullptr;
  return &m_pGroup->m_vfWeights[zUInt(index)];
}

// The group's weight is the value in force; the alternative's own m_fInitProbability counts only
// while there is no such weight.
zFloat zCAlternateAnimatic::Ui_GetDefaultProbability() const {
  const zFloat* weight = GroupWeight();
  return weight ? *weight : m_fInitProbability;
}

// Writes to the same place the getter reads. With a group the default weight changes, while
// m_fInitProbability and the group's current weights stay as they were.
void zCAlternateAnimatic::Ui_SetDefaultProbability(zFloat probability) {
  if (zFloat* weight = GroupWeight()) {
    *weight = probability;
  } else {
    m_fInitProbability = probability;
  }
}

// ---------------------------------------------------------------------------------------------------
// zCAnimaticsGroup

namespace {

bool SerializeAlternates(zISerializer& serializer, zCAnimaticsGroup& group) {
  // The result is kept until the empty links are dropped, so the list holds no null even when the
  // walk failed; later loops use its entries without a test.
  const bool ok = zSerializeOwnedLinks(serializer, group.m_vpAlternates, &group);
  DropEmptyLinks(group.m_vpAlternates);
  return ok;
}

}  // namespace

// The alternatives are owned links saved without a member name of their own; a write through the
// field gives the group copies of its own.
Z_MEMBER_LIST(zCAnimaticsGroup,
  Z_SAVED(m_sName),
  Z_STEP(SerializeAlternates),
  Z_SHOWN_OWNED(m_vpAlternates, 0x72519a7, nullptr, &zCAnimaticsGroup::AdoptAlternates),
  zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fBlendInDuration, 0x72519a6, nullptr)),
  zSince(1, Z_SAVED(m_vfWeights)))

void zCAnimaticsGroup::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animatic group"_zl);
  meta->SetIcon(zCStringView::FromSz(kAnimaticIcon));
  // The minor version must stay at 1 or above for the weights, which the member list has only
  // since 1.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCAnimaticsGroup::zCAnimaticsGroup(const zCAnimaticsGroup& other)
    : zISerializable(other),
      m_sName(other.m_sName),
      m_fBlendInDuration(other.m_fBlendInDuration),
      m_vfWeights(other.m_vfWeights),
      m_pfnDraw(other.m_pfnDraw) {
  // The alternatives are copied as new objects, because each group destroys its own. The attached
  // probabilities stay with the source, whose list holds their addresses.
  zAssignOwnedCopies(m_vpAlternates, other.m_vpAlternates);
  MendLists();
  // Taken after MendLists, which resets the current weights and would wipe them. If the count does
  // not match the mended defaults, they are reset once more.
  m_vfCurrentWeights = other.m_vfCurrentWeights;
  if (m_vfCurrentWeights.GetCount() != m_vfWeights.GetCount()) ResetCurrentWeights();
}

zCAnimaticsGroup& zCAnimaticsGroup::operator=(const zCAnimaticsGroup& other) {
  // Clear destroys this group's alternatives, which in a self-assignment are also the ones to be
  // copied.
  if (&other == this) return *this;
  Clear();
  m_sName = other.m_sName;
  m_fBlendInDuration = other.m_fBlendInDuration;
  m_pfnDraw = other.m_pfnDraw;
  zAssignOwnedCopies(m_vpAlternates, other.m_vpAlternates);
  m_vfWeights = other.m_vfWeights;
  // Points the copies at this group and resets the current weights; unlike the copy constructor,
  // assignment does not take over the source's current weights.
  MendLists();
  return *this;
}

zCAnimaticsGroup::~zCAnimaticsGroup() {
  // The attached probabilities hold a pointer to this group, so they are detached before it goes.
  DetachProbabilities();
  DestroyAlternates();
}

// Not a plain member walk: a load reads into a fresh group, so that one that fails leaves this group
// whole, and mends its lists after the walk.
bool zCAnimaticsGroup::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) return zSerializeMemberList(serializer, this, GetMemberList());
  // A temporary of the same class takes the whole walk; nothing of this group changes until the
  // walk has succeeded.
  zCAnimaticsGroup read;
  if (!zSerializeMemberList(serializer, &read, GetMemberList())) {
    zLetGoOfClaimedRead(serializer, read.m_vpAlternates);
    zReportDamagedInput(serializer, "an animatics group's alternatives or weights cannot be read");
    return false;
  }
  Clear();
  m_sName = static_cast<zCString&&>(read.m_sName);
  m_fBlendInDuration = read.m_fBlendInDuration;
  // The move has to leave the temporary's list empty, since its destructor destroys the
  // alternatives it still holds. Their group pointers are set to this group by MendLists below.
  m_vpAlternates = static_cast<zCTArray<zCAlternateAnimatic*>&&>(read.m_vpAlternates);
  m_vfWeights = static_cast<zCTArray<zFloat>&&>(read.m_vfWeights);
  // A 1.0 file holds no weights and a damaged one may hold too few or too many: the draw reads one
  // weight per alternative.
  MendLists();
  return true;
}

// Keeps the weights that have an alternative, cuts the surplus and fills gaps from
// m_fInitProbability. With three alternatives and one weight, held is 1 and two weights are
// appended; with five weights, held is 3 and two are cut. It needs a list without nulls, and it
// discards current weights set earlier.
void zCAnimaticsGroup::MendLists() {
  const zUInt count = m_vpAlternates.GetCount();
  const zUInt held = m_vfWeights.GetCount() < count ? m_vfWeights.GetCount() : count;
  m_vfWeights.Truncate(held);
  for (zUInt i = held; i < count; ++i) m_vfWeights.Append(m_vpAlternates[i]->m_fInitProbability);
  for (zCAlternateAnimatic* alternate : m_vpAlternates) alternate->m_pGroup = this;
  ResetCurrentWeights();
}

void zCAnimaticsGroup::AdoptAlternates(void* group) {
  auto* self = static_cast<zCAnimaticsGroup*>(group);
  // The weights of the alternatives the write replaced say nothing of the copies.
  self->m_vfWeights.Clear();
  // With no weights left, MendLists takes one from the m_fInitProbability of each copy and makes
  // this group their owner.
  self->MendLists();
}

// Touches only the alternatives; a caller that goes on using the group must bring both weight
// lists into step, as Clear does.
void zCAnimaticsGroup::DestroyAlternates() {
  for (zCAlternateAnimatic* alternate : m_vpAlternates) DeleteOwned(alternate);
  m_vpAlternates.Clear();
}

void zCAnimaticsGroup::DetachProbabilities() {
  // Each detach takes its entry out of the list.
  while (!m_vpProbabilities.IsEmpty()) m_vpProbabilities[0]->Detach();
}

// The group owns the result. All three lists grow together, which keeps one index valid for them.
// When no instance can be made, null is returned and the lists are unchanged.
zCAlternateAnimatic* zCAnimaticsGroup::AddAlternate() {
  auto* alternate = static_cast<zCAlternateAnimatic*>(zNewInstance(*zCAlternateAnimatic::GetStaticMetaClass()));
  if (!alternate) return nullptr;
  alternate->m_pGroup = this;
  m_vpAlternates.Append(alternate);
  m_vfWeights.Append(1.0f);
  m_vfCurrentWeights.Append(1.0f);
  // Alternatives added to a prepared group are prepared at once, because the group's own Prepare
  // has already run.
  if (m_bPrepared) alternate->Prepare(zRESOURCE_DEFAULT_FLAGS);
  return alternate;
}

// The copy goes right behind its source, so later alternatives move up by one and indexes held to
// them must be renewed. Both weights are inserted at the same place.
zCAlternateAnimatic* zCAnimaticsGroup::DuplicateAlternate(zUInt index) {
  if (index >= m_vpAlternates.GetCount()) return nullptr;
  const zCAlternateAnimatic* source = m_vpAlternates[index];
  auto* alternate = static_cast<zCAlternateAnimatic*>(zNewInstance(*zCAlternateAnimatic::GetStaticMetaClass()));
  if (!alternate) return nullptr;
  alternate->CopyFrom(*source);
  alternate->m_fInitProbability = source->m_fInitProbability;
  alternate->m_pGroup = this;
  m_vpAlternates.Insert(index + 1, alternate);
  m_vfWeights.Insert(index + 1, m_vfWeights[index]);
  m_vfCurrentWeights.Insert(index + 1, m_vfCurrentWeights[index]);
  if (m_bPrepared) alternate->Prepare(zRESOURCE_DEFAULT_FLAGS);
  return alternate;
}

void zCAnimaticsGroup::RemoveAlternate(zUInt index) {
  // The last alternative cannot be removed, so a group that has one keeps something to draw.
  if (m_vpAlternates.GetCount() < 2 || index >= m_vpAlternates.GetCount()) return;
  zCAlternateAnimatic* alternate = m_vpAlternates[index];
  // Released while the object still exists, and only if the group was prepared.
  if (m_bPrepared) alternate->Release();
  DeleteOwned(alternate);
  m_vpAlternates.RemoveAt(index);
  m_vfWeights.RemoveAt(index);
  m_vfCurrentWeights.RemoveAt(index);
}

// Replaces the alternatives with copies of the given animatics and skips null entries. The sources
// must not be this group's own alternatives, since Clear destroys those before they are read.
void zCAnimaticsGroup::SetAlternates(const zCTArray<zCAnimatic*>& animatics, zUInt32 loadFlags) {
  Clear();
  for (const zCAnimatic* source : animatics) {
    if (!source) continue;
    zCAlternateAnimatic* alternate = AddAlternate();
    if (!alternate) continue;
    alternate->CopyFrom(*source);
    // Only an alternative carries an initial probability, so the class is checked before the cast.
    if (source->GetMetaClass()->IsKindOf(zCAlternateAnimatic::GetStaticMetaClass()))
      alternate->m_fInitProbability = static_cast<const zCAlternateAnimatic*>(source)->m_fInitProbability;
  }
  // AddAlternate prepared each new alternative before its clip was copied in; this pass binds the
  // copied clips, with the caller's flags.
  if (m_bPrepared) Prepare(loadFlags);
}

// Leaves the name, the blend duration and m_bPrepared as they are, so a prepared group that is
// refilled knows it has to prepare its new alternatives.
void zCAnimaticsGroup::Clear() {
  if (m_bPrepared)
    for (zCAlternateAnimatic* alternate : m_vpAlternates) alternate->Release();
  DestroyAlternates();
  m_vfWeights.Clear();
  m_vfCurrentWeights.Clear();
}

void zCAnimaticsGroup::Prepare(zUInt32 loadFlags) {
  // The flag also makes later calls of AddAlternate and DuplicateAlternate prepare what they add.
  m_bPrepared = true;
  for (zCAlternateAnimatic* alternate : m_vpAlternates) alternate->Prepare(loadFlags);
}

void zCAnimaticsGroup::Release() {
  m_bPrepared = false;
  for (zCAlternateAnimatic* alternate : m_vpAlternates) alternate->Release();
}

void zCAnimaticsGroup::SetContext(zCGameScene* scene, zCGameLevel* level) {
  for (zCAlternateAnimatic* alternate : m_vpAlternates) alternate->m_oCinematic.SetContext(scene, level);
}

zInt32 zCAnimaticsGroup::PickAlternateIndex() const {
  const zUInt n = m_vpAlternates.GetCount();
  // An empty group (a loaded empty vector) has nothing to draw: rand() mod 0 is no answer.
  if (n == 0) return -1;
  // A single alternative is taken whatever its weight, and no random number is used up.
  if (n == 1) return 0;
  const zFnAnimaticsDraw draw = m_pfnDraw ? m_pfnDraw : &zRand;
  zFloat sum = 0.0f;
  for (zUInt i = 0; i < n; ++i) sum += m_vfCurrentWeights[i];
  // Weights that add up to nothing give no proportions, so each alternative gets an even chance
  // instead.
  if (sum <= 1.0e-7f) return zInt32(zUInt(draw()) % n);
  // Scales one of 1000 steps to the sum, then walks the weights until r is used up. With weights 1
  // and 3 the sum is 4: a draw of 100 gives r = 0.4, which the first weight brings below zero, so
  // index 0; a draw of 500 gives 2.0, which leaves 1.0, so index 1.
  zFloat r = zFloat(draw() % 1000) * 0.001f * sum;
  for (zUInt i = 0; i + 1 < n; ++i) {
    r -= m_vfCurrentWeights[i];
    if (r <= 0.0f) return zInt32(i);
  }
  // The loop stops before the last alternative, which takes whatever remains, rounding errors
  // included.
  return zInt32(n - 1);
}

zCAlternateAnimatic* zCAnimaticsGroup::PickAlternate() const {
  const zInt32 index = PickAlternateIndex();
  return index < 0 ? nullptr : m_vpAlternates[zUInt(index)];
}

zInt32 zCAnimaticsGroup::IndexOf(const zCAlternateAnimatic* alternate) const {
  for (zUInt i = 0; i < m_vpAlternates.GetCount(); ++i)
    if (m_vpAlternates[i] == alternate) return zInt32(i);
  // GroupWeight and FindGroupOf take a negative answer to mean that the alternative is not in this
  // group.
  return -1;
}

// ---------------------------------------------------------------------------------------------------
// zCAnimaticsGroupProbabilities

namespace {

constexpr zUInt32 kProbabilitiesFieldId = 0x7883d1b;

}  // namespace

Z_MEMBER_LIST(zCAnimaticsGroupProbabilities,
  Z_FIELD(m_vfValues, kProbabilitiesFieldId, "Probabilities"),
  Z_DROPPED(zCTArray<zCString>, "m_vsNames"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCAnimaticsGroupProbabilities, "a set of animatics weights cannot be read")

void zCAnimaticsGroupProbabilities::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
  ConstrainToMinimum(meta, kProbabilitiesFieldId, 0.0f);
}

// Only the values are copied. The new object is in no group's list, so it must be attached before
// Apply has an effect.
zCAnimaticsGroupProbabilities::zCAnimaticsGroupProbabilities(const zCAnimaticsGroupProbabilities& other)
    : zISerializable(other), m_vfValues(other.m_vfValues) {}

zCAnimaticsGroupProbabilities& zCAnimaticsGroupProbabilities::operator=(const zCAnimaticsGroupProbabilities& other) {
  // This object keeps its own attachment; only the values change, and the group sees them at the
  // next Apply.
  m_vfValues = other.m_vfValues;
  return *this;
}

void zCAnimaticsGroupProbabilities::Attach(zCAnimaticsGroup* group) {
  // Leaving the former group first keeps this object in one group's list at most. A null group
  // therefore just detaches.
  Detach();
  if (!group) return;
  m_pGroup = group;
  // Being listed lets the group's destructor detach this object, so that m_pGroup does not outlive
  // the group.
  group->m_vpProbabilities.Append(this);
}

void zCAnimaticsGroupProbabilities::AttachAndCopy(zCAnimaticsGroup* group) {
  Attach(group);
  // Starts from the group's default weights, not from the current ones another set may have
  // applied.
  if (group) m_vfValues = group->m_vfWeights;
}

void zCAnimaticsGroupProbabilities::Detach() {
  if (!m_pGroup) return;
  // The group's DetachProbabilities loops until its list is empty and relies on this removal to
  // finish.
  m_pGroup->m_vpProbabilities.RemoveValue(this);
  m_pGroup = nullptr;
}

void zCAnimaticsGroupProbabilities::Apply() {
  // With values for two alternatives in a group of three, the counts differ and the check below
  // resets the current weights instead.
  if (m_pGroup) m_pGroup->SetCurrentWeights(m_vfValues);
  // The draw reads one current weight per alternative, whatever these values count.
  if (m_pGroup && m_pGroup->m_vfCurrentWeights.GetCount() != m_pGroup->m_vpAlternates.GetCount())
    m_pGroup->ResetCurrentWeights();
}

// The share of one value in the sum: values 1 and 3 give 0.75 for index 1. When the sum is close
// to zero each share is even, as in the draw, so four zeros give 0.25. An index past the end gives
// 0, which also keeps an empty list from dividing by its count.
zFloat zCAnimaticsGroupProbabilities::GetNormalized(zUInt index) const {
  const zUInt count = m_vfValues.GetCount();
  if (index >= count) return 0.0f;
  zFloat sum = 0.0f;
  for (zFloat value : m_vfValues) sum += value;
  if (sum < 1.0e-7f) return 1.0f / zFloat(count);
  return m_vfValues[index] / sum;
}

// ---------------------------------------------------------------------------------------------------
// zCAnimaticsSet

namespace {

// Every group of the set, internal ones first, until the visitor answers true; answers that group.
template <class F>
zCAnimaticsGroup* FindGroupIn(const zCAnimaticsSet& set, F&& visit) {
  // A visitor that always answers false is taken through every group, and the result is null; the
  // two walks over cinematics below use it that way.
  for (const zCTArray<zCAnimaticsGroup*>* groups : {&set.m_vpInternalGroups, &set.m_vpExternalGroups})
    for (zCAnimaticsGroup* group : *groups)
      if (visit(*group)) return group;
  return nullptr;
}

bool SerializeInternalGroups(zISerializer& serializer, zCAnimaticsSet& set) {
  const bool ok = zSerializeOwnedLinks(serializer, set.m_vpInternalGroups, &set);
  DropEmptyLinks(set.m_vpInternalGroups);
  return ok;
}

}  // namespace

// The groups are owned links saved without a member name of their own; a write through the field
// gives the set copies of its own, each of which has mended its lists as it loaded.
Z_MEMBER_LIST(zCAnimaticsSet,
  Z_STEP(SerializeInternalGroups),
  Z_SHOWN_OWNED(m_vpInternalGroups, 0x7258d7e, "Internal groups", nullptr))

void zCAnimaticsSet::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animatic set"_zl);
  meta->SetIcon(zCStringView::FromSz(kAnimaticIcon));
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

// Copies the internal groups, the scene and the level. External groups belong to others, and the
// list of cinematics points into the source's groups, so neither is taken over.
zCAnimaticsSet::zCAnimaticsSet(const zCAnimaticsSet& other)
    : zISerializable(other), m_pScene(other.m_pScene), m_pLevel(other.m_pLevel) {
  zAssignOwnedCopies(m_vpInternalGroups, other.m_vpInternalGroups);
}

zCAnimaticsSet& zCAnimaticsSet::operator=(const zCAnimaticsSet& other) {
  if (&other == this) return *this;
  // Release empties the list of cinematics, whose entries point into the groups about to be
  // replaced. The set is left unprepared, so Prepare must be called again.
  if (m_bPrepared) Release();
  zAssignOwnedCopies(m_vpInternalGroups, other.m_vpInternalGroups);
  m_pScene = other.m_pScene;
  m_pLevel = other.m_pLevel;
  return *this;
}

zCAnimaticsSet::~zCAnimaticsSet() { DestroyInternalGroups(); }

// The list of cinematics still points into the destroyed groups afterwards; a caller that keeps
// using the set has to clear it, as Serialize does.
void zCAnimaticsSet::DestroyInternalGroups() {
  for (zCAnimaticsGroup* group : m_vpInternalGroups) {
    if (m_bPrepared) group->Release();
    DeleteOwned(group);
  }
  m_vpInternalGroups.Clear();
}

// Not a plain member walk: a load reads the groups aside, so that one that fails leaves the set
// whole; one that works destroys the groups the set owns and lets the others go.
bool zCAnimaticsSet::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) return zSerializeMemberList(serializer, this, GetMemberList());
  zCAnimaticsSet read;
  if (!zSerializeMemberList(serializer, &read, GetMemberList())) {
    zLetGoOfClaimedRead(serializer, read.m_vpInternalGroups);
    zReportDamagedInput(serializer, "an animatics set's groups cannot be read");
    return false;
  }
  DestroyInternalGroups();
  // External groups are not owned, so they are only marked as belonging to no set and dropped from
  // the lists.
  for (zCAnimaticsGroup* group : m_vpExternalGroups) group->m_iSetId = -1;
  m_vpExternalGroups.Clear();
  m_viExternalIds.Clear();
  // The listed cinematics belonged to the groups just destroyed.
  m_vpCinematics.Clear();
  // As with the group's load, the temporary's list has to be left empty, because its destructor
  // destroys the groups in it.
  m_vpInternalGroups = static_cast<zCTArray<zCAnimaticsGroup*>&&>(read.m_vpInternalGroups);
  return true;
}

// Shrinks from the end, so the indexes of the groups that remain stay valid. If an instance cannot
// be made, growth stops and the set has fewer groups than asked for.
void zCAnimaticsSet::SetGroupCount(zUInt count) {
  while (m_vpInternalGroups.GetCount() > count) {
    zCAnimaticsGroup* group = m_vpInternalGroups[m_vpInternalGroups.GetCount() - 1];
    if (m_bPrepared) group->Release();
    DeleteOwned(group);
    m_vpInternalGroups.RemoveLast();
  }
  while (m_vpInternalGroups.GetCount() < count) {
    auto* group = static_cast<zCAnimaticsGroup*>(zNewInstance(*zCAnimaticsGroup::GetStaticMetaClass()));
    if (!group) return;
    // A new group starts with one alternative, so a draw from it has an answer.
    group->AddAlternate();
    m_vpInternalGroups.Append(group);
  }
}

zInt32 zCAnimaticsSet::AddExternalGroup(zCAnimaticsGroup* group) {
  // Ids count down and are not given out again after a removal. GetGroup takes numbers from 0 up
  // as internal indexes, so the counter has to stay negative.
  const zInt32 id = m_iNextExternalId--;
  m_vpExternalGroups.Append(group);
  m_viExternalIds.Append(id);
  for (zCAlternateAnimatic* alternate : group->m_vpAlternates) m_vpCinematics.Append(&alternate->m_oCinematic);
  // Appending can move the list's storage, so the pointer and count held by each listed cinematic
  // are renewed.
  RefreshContexts();
  return id;
}

void zCAnimaticsSet::RemoveExternalGroup(zCAnimaticsGroup* group) {
  zUInt at = 0;
  // The groups and their ids are parallel lists, so the position found here serves for both
  // removals. A group that is not in the set is left untouched.
  if (!m_vpExternalGroups.Find(group, &at)) return;
  m_vpExternalGroups.RemoveAt(at);
  m_viExternalIds.RemoveAt(at);
  for (zCAlternateAnimatic* alternate : group->m_vpAlternates) m_vpCinematics.RemoveValue(&alternate->m_oCinematic);
  // The group's cinematics no longer see this set's list.
  for (zCAlternateAnimatic* alternate : group->m_vpAlternates) {
    alternate->m_oCinematic.m_ppSiblings = nullptr;
    alternate->m_oCinematic.m_uSiblingCount = 0;
  }
  // The remaining cinematics still hold the old count and need the new one.
  RefreshContexts();
}

void zCAnimaticsSet::RebuildCinematics() {
  m_vpCinematics.Clear();
  FindGroupIn(*this, [this](const zCAnimaticsGroup& group) {
    for (zCAlternateAnimatic* alternate : group.m_vpAlternates) m_vpCinematics.Append(&alternate->m_oCinematic);
    return false;
  });
  RefreshContexts();
}

// Gives each alternative's cinematic the scene, the level and a view of the shared list. The view
// is a raw pointer and a count, not a copy, so it goes stale as soon as the list changes. An empty
// list is passed as null.
void zCAnimaticsSet::RefreshContexts() {
  FindGroupIn(*this, [this](const zCAnimaticsGroup& group) {
    for (zCAlternateAnimatic* alternate : group.m_vpAlternates) {
      zCCinematic& cinematic = alternate->m_oCinematic;
      cinematic.SetContext(m_pScene, m_pLevel);
      cinematic.m_ppSiblings = m_vpCinematics.IsEmpty() ? nullptr : m_vpCinematics.GetItems();
      cinematic.m_uSiblingCount = m_vpCinematics.GetCount();
    }
    return false;
  });
}

void zCAnimaticsSet::SetContext(zCGameScene* scene, zCGameLevel* level) {
  m_pScene = scene;
  m_pLevel = level;
  // Before Prepare the values are only stored; Prepare passes them on through RebuildCinematics.
  if (m_bPrepared) RefreshContexts();
}

void zCAnimaticsSet::SetTransform(const zCMatrix4& transform) {
  // Reaches only listed cinematics. Those of internal groups are listed by Prepare, so a transform
  // set earlier does not reach them.
  for (zCCinematic* cinematic : m_vpCinematics) cinematic->m_mReferenceTransform = transform;
}

void zCAnimaticsSet::Prepare(zUInt32 loadFlags) {
  m_bPrepared = true;
  // The cinematics get their scene, level and siblings before their blocs are prepared. External
  // groups are listed here too, but their own Prepare is left to their owner.
  RebuildCinematics();
  for (zCAnimaticsGroup* group : m_vpInternalGroups) group->Prepare(loadFlags);
}

void zCAnimaticsSet::Release() {
  m_vpCinematics.Clear();
  // With the list now empty, this sets the sibling pointers to null, external groups included. The
  // next Prepare lists them again.
  RefreshContexts();
  m_bPrepared = false;
  for (zCAnimaticsGroup* group : m_vpInternalGroups) group->Release();
}

// With three internal groups, 0 to 2 give a group and 3 gives null; a negative number is looked up
// among the external ids, and an unknown one gives null.
zCAnimaticsGroup* zCAnimaticsSet::GetGroup(zInt32 index) const {
  if (index >= 0) return zUInt(index) < m_vpInternalGroups.GetCount() ? m_vpInternalGroups[zUInt(index)] : nullptr;
  zUInt at = 0;
  return m_viExternalIds.Find(index, &at) ? m_vpExternalGroups[at] : nullptr;
}

// The reverse of GetGroup: a position for an internal group, the id for an external one, and -1
// for a group that is in neither list.
zInt32 zCAnimaticsSet::GetGroupIndex(const zCAnimaticsGroup* group) const {
  for (zUInt i = 0; i < m_vpInternalGroups.GetCount(); ++i)
    if (m_vpInternalGroups[i] == group) return zInt32(i);
  for (zUInt i = 0; i < m_vpExternalGroups.GetCount(); ++i)
    if (m_vpExternalGroups[i] == group) return m_viExternalIds[i];
  return -1;
}

zCAnimaticsGroup* zCAnimaticsSet::FindGroupOf(const zCAlternateAnimatic* alternate, zInt32* index) const {
  zCAnimaticsGroup* group = FindGroupIn(*this, [alternate](const zCAnimaticsGroup& g) { return g.IndexOf(alternate) >= 0; });
  // The index is optional, and is written even when nothing is found, so the caller never reads an
  // old value.
  if (index) *index = group ? GetGroupIndex(group) : -1;
  return group;
}

namespace {

// The first alternative of the set's groups that answers true.
template <class F>
zCAlternateAnimatic* FindAlternate(const zCAnimaticsSet& set, F&& match) {
  zCAlternateAnimatic* found = nullptr;
  FindGroupIn(set, [&](const zCAnimaticsGroup& group) {
    for (zCAlternateAnimatic* alternate : group.m_vpAlternates)
      if (match(*alternate)) found = alternate;
    return found != nullptr;
  });
  return found;
}

}  // namespace

zCAlternateAnimatic* zCAnimaticsSet::FindAlternateOfCinematic(const zCCinematic* cinematic) const {
  // Compares addresses, not contents: the cinematic is a member of its alternative, so its address
  // identifies one alternative.
  return FindAlternate(*this, [cinematic](const zCAlternateAnimatic& a) { return &a.m_oCinematic == cinematic; });
}

zCAlternateAnimatic* zCAnimaticsSet::FindAlternateByPath(const zCResourceRef& path) const {
  return FindAlternate(*this, [&path](const zCAlternateAnimatic& a) {
    return static_cast<const zCResourceRef&>(a.m_rAnimation) == path;
  });
}
