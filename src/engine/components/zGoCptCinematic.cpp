#include "engine/components/zGoCptCinematic.h"

#include "common/reflection/zMetaClass.h"
#include "engine/components/zGoCptLoad.h"
#include "engine/components/zGoCptSharedUpdater.h"
#include "engine/cine/zCineBloc.h"
#include "engine/game/zGameObject.h"

namespace {

using zTCinematicPlayers = zTGoCptSharedUpdater<zCGoCptCinematic, &zCGoCptCinematic::Step>;

// Files written before the flag existed played their auto-play cinematic once per start.
bool PlayOnceWhenAutoPlaying(zISerializer&, zCGoCptCinematic& component) {
  component.m_bPlayOnlyOnce = component.m_bAutoPlayOnStart;
  return true;
}

}  // namespace

// What a load of the component keeps of its cinematic: its own blocs, taken out so that the load
// does not destroy them, with its times. The blocs that a failed load read belong to the loader,
// which destroys them after the failure: the cinematic lets go of them and takes its own back. A
// load that succeeds destroys the blocs kept.
struct zSKeptCinematic {
  zSKeptCinematic() = default;
  zSKeptCinematic(zSKeptCinematic&& other) noexcept
      : m_vpBlocs(static_cast<zCTArray<zICineBloc*>&&>(other.m_vpBlocs)),
        m_fDuration(other.m_fDuration),
        m_bDisplayTimeCode(other.m_bDisplayTimeCode) {
    other.m_vpBlocs.Clear();
  }
  ~zSKeptCinematic() {
    for (zICineBloc* bloc : m_vpBlocs) zDeleteInstance(*bloc->GetMetaClass(), bloc);
  }

  mutable zCTArray<zICineBloc*> m_vpBlocs;
  zFloat m_fDuration = 0.0f;
  bool m_bDisplayTimeCode = false;
};

// Chosen over the copying form for the component's own (non-constant) member.
zSKeptCinematic zKeptValue(zCCinematic& cinematic) {
  zSKeptCinematic kept;
  kept.m_vpBlocs = static_cast<zCTArray<zICineBloc*>&&>(cinematic.m_vpBlocs);
  cinematic.m_vpBlocs.Clear();
  kept.m_fDuration = cinematic.m_fDuration;
  kept.m_bDisplayTimeCode = cinematic.m_bDisplayTimeCode;
  return kept;
}

// The blocs a failed load read stand where the kept ones go back: those the loader's table does not
// destroy are destroyed here, each once.
void zLetGoOfRead(zISerializer& serializer, zCCinematic& cinematic) {
  for (zICineBloc* bloc : cinematic.m_vpBlocs)
    if (bloc && !serializer.DestroysWithTable(bloc)) zDeleteInstance(*bloc->GetMetaClass(), bloc);
  cinematic.m_vpBlocs.Clear();
}

void zRestoreKept(zCCinematic& cinematic, const zSKeptCinematic& kept) {
  cinematic.m_vpBlocs = static_cast<zCTArray<zICineBloc*>&&>(kept.m_vpBlocs);
  kept.m_vpBlocs.Clear();
  cinematic.m_fDuration = kept.m_fDuration;
  cinematic.m_bDisplayTimeCode = kept.m_bDisplayTimeCode;
}

Z_MEMBER_LIST(zCGoCptCinematic,
  zSince(1, Z_FIELD(m_oCine, 0, nullptr)),
  zSince(2, Z_FIELD(m_bAutoPlayOnStart, 0, nullptr)),
  zSince(3, Z_SAVED(m_bLoopWhenAutoPlay)),
  zSince(4, Z_FIELD(m_bPlayOnlyOnce, 0, nullptr)),
  zOnlyBefore(4, Z_STEP(PlayOnceWhenAutoPlaying)),
  zSince(5, Z_FIELD(m_bSavePlayState, 0, nullptr)))

void zCGoCptCinematic::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Cinematic component"_zl);
  meta->SetIcon("@ui\\cine-go.png"_zl);
  meta->SetVersion(1, 5);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCptCinematic::~zCGoCptCinematic() {
  // The shared updater would step a destroyed component.
  LeaveUpdater();
}

// The listed fields are kept aside and put back on a failed load: a component cannot be copied whole.
bool zCGoCptCinematic::Serialize(zISerializer& serializer) {
  return zSerializeComponentKeeping(serializer, *this, "a cinematic component's data is damaged or cut short",
                                    &zCGoCptCinematic::m_oCine, &zCGoCptCinematic::m_bAutoPlayOnStart,
                                    &zCGoCptCinematic::m_bLoopWhenAutoPlay, &zCGoCptCinematic::m_bPlayOnlyOnce,
                                    &zCGoCptCinematic::m_bSavePlayState);
}

void zCGoCptCinematic::Register() {
  zCGoComponent::Register();
  if (m_pOwner && m_pOwner->m_pLevel) {
    m_oCine.SetContext(m_pScene, m_pOwner->m_pLevel);
    zCMatrix4::SetRotationTranslation(m_pOwner->GetRot(), m_pOwner->GetPos(), m_oCine.m_mReferenceTransform);
  }
  m_oCine.PrepareBlocs();
}

void zCGoCptCinematic::PostRegister() { m_oCine.RefreshBlocReferences(); }

void zCGoCptCinematic::Unregister() {
  m_oCine.ReleaseBlocs();
  zCGoComponent::Unregister();
}

void zCGoCptCinematic::Start() {
  zCGoComponent::Start();
  m_bPlayed = false;
  if (m_bAutoPlayOnStart) Play(m_bLoopWhenAutoPlay, false);
}

void zCGoCptCinematic::Stop() {
  StopPlaying();
  zCGoComponent::Stop();
  m_bPlayed = false;
}

void zCGoCptCinematic::Play(bool loop, bool advanceNow) {
  zCCinematicPlayer& player = m_oCine.m_oPlayer;
  if (player.m_bIsPlaying) return;
  if (m_bPlayOnlyOnce && m_bPlayed) return;
  m_bPlayed = true;
  player.Play(loop, 0.0f, advanceNow);
  JoinUpdater();
}

bool zCGoCptCinematic::Restart(const zSTimePair& time) {
  zCCinematicPlayer& player = m_oCine.m_oPlayer;
  if (player.m_bIsStuck || (m_bPlayOnlyOnce && m_bPlayed)) return false;
  m_bPlayed = true;
  // The player's own play stops a playing cinematic first, so its active blocs end.
  player.Play(false, 0.0f, false);
  player.Update(time);
  JoinUpdater();
  return true;
}

void zCGoCptCinematic::StopPlaying() {
  if (!m_oCine.m_oPlayer.m_bIsPlaying) return;
  m_oCine.m_oPlayer.Stop();
  LeaveUpdater();
}

zSCinematicGoRecord zCGoCptCinematic::GetPlayState() const {
  const zCCinematicPlayer& player = m_oCine.m_oPlayer;
  zSCinematicGoRecord state;
  state.m_bIsPlaying = player.m_bIsPlaying;
  state.m_bIsLooping = player.m_bIsLooping;
  state.m_bIsStuck = player.m_bIsStuck;
  if (m_bSavePlayState) state.m_fCurTime = player.m_fCurTime;
  state.m_bHasEverPlayed = m_bPlayed;
  return state;
}

void zCGoCptCinematic::ApplyPlayState(const zSCinematicGoRecord& state) {
  m_bPlayed = state.m_bHasEverPlayed;
  zCCinematicPlayer& player = m_oCine.m_oPlayer;
  if (m_bSavePlayState) {
    player.ApplyState(state);
    if (player.m_bIsPlaying) JoinUpdater();
    else LeaveUpdater();
  } else if (state.m_bHasEverPlayed && m_bPlayOnlyOnce && player.m_bIsPlaying) {
    StopPlaying();
  }
}

void zCGoCptCinematic::Step(const zSTimePair* time) {
  m_oCine.m_oPlayer.Update(*time);
  if (!m_oCine.m_oPlayer.m_bIsPlaying) LeaveUpdater();
}

void zCGoCptCinematic::JoinUpdater() {
  if (m_pUpdaterScene || !m_pScene) return;
  m_pUpdaterScene = m_pScene;
  zTCinematicPlayers::Join(*m_pUpdaterScene, this);
}

void zCGoCptCinematic::LeaveUpdater() {
  if (!m_pUpdaterScene) return;
  zTCinematicPlayers::Leave(*m_pUpdaterScene, this);
  m_pUpdaterScene = nullptr;
}
