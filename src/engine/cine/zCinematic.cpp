/*
 * Owns the blocs of a timeline and looks after them through loading, copying, preparing, sorting
 * and removal. The array holds owning pointers, so blocs are cloned rather than shared, and each
 * loaded or cloned bloc gets its owner pointer set here because the stream does not carry it.
 * PrepareBlocs and ReleaseBlocs form a pair guarded by one flag. The order on screen comes from
 * each bloc's line number, and the array is sorted again after a line changes.
 */
#include "engine/cine/zCinematic.h"

#include "common/core/zFormatBraces.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCineBloc.h"
#include "common/core/zValidation.h"

#include <cstdlib>

namespace {

void DeleteBloc(zICineBloc* bloc) {
  // The array mixes kinds under one base type, so the bloc's own metaclass goes along to destroy
  // the right one.
  if (bloc) zDeleteInstance(*bloc->GetMetaClass(), bloc);
}

// The blocs are links the cinematic owns, of any bloc class, saved without a member name of their
// own; loaded ones become the cinematic's, and a load that fails leaves those it held.
bool SerializeBlocs(zISerializer& serializer, zCCinematic& cinematic) {
  zCTArray<zICineBloc*>& blocs = cinematic.m_vpBlocs;
  if (!serializer.IsSaving()) {
    zCTArray<zICineBloc*> replaced;
    // The former blocs are handed over in the second array and destroyed only after the load has
    // succeeded.
    if (!zLoadOwnedLinksReplacing(serializer, blocs, replaced, &cinematic)) return false;
    for (zICineBloc* bloc : blocs) bloc->m_pOwnerCinematic = &cinematic;
    for (zICineBloc* bloc : replaced) DeleteBloc(bloc);
    return true;
  }
  const bool ok = zSerializeOwnedLinks(serializer, blocs, &cinematic);
  // A loader that gives up clears the links to the objects it destroys through a saving walk.
  zUInt kept = 0;
  // Closes the gaps in place, also after a failure: A, null, B becomes A, B with a count of 2. The
  // write index never passes the read position, so nothing unread is overwritten.
  for (zICineBloc* bloc : blocs)
    if (bloc) blocs[kept++] = bloc;
  blocs.Truncate(kept);
  return ok;
}

}  // namespace

Z_MEMBER_LIST(zCCinematic,
  Z_STEP(SerializeBlocs),
  zSinceOrCleared(1, Z_SAVED(m_fDuration)),
  zSinceOrCleared(2, Z_SAVED(m_bDisplayTimeCode)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCinematic, "a cinematic's blocs or times cannot be read")

void zCCinematic::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Cinematic"_zl);
  meta->SetIcon("@ui\\cine-go.png"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

zCCinematic::zCCinematic() : m_oPlayer(this) {}

// The copy gets a player bound to itself, not the source's, which would go on driving the source.
// Context and siblings are taken over here because CopyFrom leaves them out.
zCCinematic::zCCinematic(const zCCinematic& other)
    : zISerializable(other),
      m_oPlayer(this),
      m_pContextScene(other.m_pContextScene),
      m_pContextLevel(other.m_pContextLevel),
      m_mReferenceTransform(other.m_mReferenceTransform),
      m_ppSiblings(other.m_ppSiblings),
      m_uSiblingCount(other.m_uSiblingCount) {
  CopyFrom(other);
}

zCCinematic& zCCinematic::operator=(const zCCinematic& other) {
  // Assignment replaces the content only: the target keeps its own context, siblings and player.
  CopyFrom(other);
  return *this;
}

zCCinematic::~zCCinematic() { DestroyBlocs(); }

void zCCinematic::DestroyBlocs() {
  for (zICineBloc* bloc : m_vpBlocs) DeleteBloc(bloc);
  m_vpBlocs.Clear();
}

void zCCinematic::CopyFrom(const zCCinematic& source) {
  // Without this test a self-assignment would destroy the blocs it is about to clone.
  if (&source == this) return;
  DestroyBlocs();
  for (zICineBloc* bloc : source.m_vpBlocs) {
    // Pointers copied would leave two cinematics destroying the same blocs.
    zISerializable* clone = nullptr;
    // A bloc that cannot be cloned is left out, so the copy may hold fewer blocs than its source.
    if (!bloc || !zCloneThroughBinary(bloc, clone)) continue;
    auto* copy = static_cast<zICineBloc*>(clone);
    copy->m_pOwnerCinematic = this;
    m_vpBlocs.Append(copy);
  }
  m_fDuration = source.m_fDuration;
  m_bDisplayTimeCode = source.m_bDisplayTimeCode;
}

void zCCinematic::PrepareBlocs() {
  // The flag makes repeated calls harmless: blocs are prepared once until ReleaseBlocs clears it.
  if (m_bBlocsPrepared) return;
  for (zICineBloc* bloc : m_vpBlocs) bloc->Prepare();
  m_bBlocsPrepared = true;
}

void zCCinematic::RefreshBlocReferences() {
  for (zICineBloc* bloc : m_vpBlocs) bloc->RefreshReferences();
}

void zCCinematic::ReleaseBlocs() {
  if (!m_bBlocsPrepared) return;
  for (zICineBloc* bloc : m_vpBlocs) bloc->Release();
  m_bBlocsPrepared = false;
}

void zCCinematic::Validate(zInt32 context, zCValidationReport* report) {
  const zUInt count = m_vpBlocs.GetCount();
  for (zUInt i = 0; i < count; ++i) {
    zICineBloc* bloc = m_vpBlocs[i];
    // A start of -3 with a duration of 2 ends at -1 and is reported; a start of -1 ends at 1 and
    // is not, since part of it can still play.
    if (bloc->GetEndTime() < 0.0f && report) {
      zCString label, message;
      bloc->WriteLabel(label);
      // The label is an argument, never the pattern: a name may hold braces of its own.
      zFormatBraces("Cine bloc {0} ends before zero", message, label);
      report->Add(2, message);
    }
    // Runs for each bloc, even when there is no report to write to.
    bloc->Validate(context, report);
  }
}

void zCCinematic::ResetContext() {
  // The blocs read their context through this cinematic, so from here on their name lookups answer
  // empty or null.
  m_pContextScene = nullptr;
  m_pContextLevel = nullptr;
  m_mReferenceTransform = zCMatrix4::Identity;
  m_ppSiblings = nullptr;
  m_uSiblingCount = 0;
}

zUInt32 zCCinematic::GetMaxLine() const {
  zUInt32 line = 0;
  for (const zICineBloc* bloc : m_vpBlocs)
    if (bloc->m_uLine > line) line = bloc->m_uLine;
  return line;
}

void zCCinematic::SortBlocsByLine() {
  if (m_vpBlocs.GetCount() < 2) return;
  // The comparison receives pointers to array slots, hence the double indirection. The lines are
  // compared rather than subtracted because an unsigned difference would wrap. The sort is not
  // stable, so blocs on the same line may come out in either order.
  std::qsort(m_vpBlocs.GetItems(), m_vpBlocs.GetCount(), sizeof(zICineBloc*), [](const void* a, const void* b) {
    const zUInt32 lineA = (*static_cast<zICineBloc* const*>(a))->m_uLine;
    const zUInt32 lineB = (*static_cast<zICineBloc* const*>(b))->m_uLine;
    return lineA < lineB ? -1 : lineA > lineB ? 1 : 0;
  });
}

void zCCinematic::MoveBlocDown(zICineBloc* bloc) {
  ++bloc->m_uLine;
  SortBlocsByLine();
}

void zCCinematic::MoveBlocUp(zICineBloc* bloc) {
  // The line is unsigned, so going below 0 would wrap to the largest value and send the bloc to
  // the end.
  if (bloc->m_uLine == 0) return;
  --bloc->m_uLine;
  SortBlocsByLine();
}

void zCCinematic::RemoveBloc(zICineBloc* bloc) {
  // An active bloc is ended before its release, so that it can drop what it made in Begin, such as
  // windows on a desktop.
  if (bloc->m_bActive) bloc->End(kZeroTimePair);
  bloc->Release();
  zUInt at = 0;
  // The bloc leaves the array but is not destroyed; from here on the cinematic no longer deletes
  // it, and that falls to the caller.
  if (m_vpBlocs.Find(bloc, &at)) m_vpBlocs.RemoveAt(at);
}

bool zCCinematic::HasBlocOfClass(zUInt32 classId) const {
  for (const zICineBloc* bloc : m_vpBlocs)
    if (bloc->GetMetaClass()->GetId() == classId) return true;
  return false;
}
