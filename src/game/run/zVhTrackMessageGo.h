#pragma once
// The two storytelling track keys: a message key hands one line of the run's communication (who
// speaks, what is said, a picture and a spoken line, how long and how soon) to the HUD's message
// boxes when it is shown; a cinematic key plays its cinematic once when the run reaches it.

#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/audio/zSound.h"
#include "engine/game/zGoPtr.h"
#include "engine/render/zTexture.h"
#include "game/run/zVhTrackKeyGo.h"

class zCCinematicGo;
class zCVhRunManager;

class zCVhTrackMessageScreenGo : public zCVhTrackKeyGo {
  Z_REFLECT_OBJECT(zCVhTrackMessageScreenGo, zCVhTrackKeyGo, 0x293c9bd, concrete)
  Z_REFLECT_MEMBERS

 public:
  // What m_iMessageId shows; any other value shows nothing.
  enum : zInt32 { kCommunication = 0, kTip = 1, kSubtitle = 2 };
  // Who shows it (m_iMessagePlace): the run track, the warm-up when it begins, only objectives,
  // the warm-up once everything is ready.
  enum : zInt32 { kPlaceRunTrack = 0, kPlaceWarmup = 1, kPlaceExternTrigger = 2, kPlaceWarmupReady = 3 };

  // "Track Message", version 1.10, the game's category; "Message" and "Message Tip" rows.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhTrackMessageScreenGo() = default;
  zCVhTrackMessageScreenGo(const zCVhTrackMessageScreenGo&) = delete;
  zCVhTrackMessageScreenGo& operator=(const zCVhTrackMessageScreenGo&) = delete;

  // The key, then every layout from 1.0 on; what older files held and nothing reads is dropped.
  bool Serialize(zISerializer& serializer) override;
  // The key's registration, then the picture, the two texts' tables and the speech, each when named.
  void Register() override;
  // The texts, the picture and the speech let go; then the base.
  void Unregister() override;
  // A small marker beside the track (blue for a tip) and a line across it.
  void DrawOnTrack(const zCVhRunTrack& track, zIDebugDrawer& drawer) override;

  // Hands the message to the run's message boxes by its kind and marks it shown (whatever the kind).
  void ShowMessage(zCVhRunManager& run);
  // The message box's close callback: the message has been closed.
  void OnClosed(const void* pArgument);
  // Neither shown nor closed: the run starts again.
  void ResetShown() { m_bShown = m_bClosed = false; }
  bool IsShown() const { return m_bShown; }
  bool IsClosed() const { return m_bClosed; }
  zInt32 GetMessagePlace() const { return m_iMessagePlace; }

  zInt32 m_iMessageId = kCommunication;
  zInt32 m_iMessagePlace = kPlaceRunTrack;
  zFloat m_fMsgDelay = 0.0f;
  bool m_bImmediate = false;
  zFloat m_fMsgTimer = 5.0f;
  bool m_bSilent = false;
  zCTResourceRef<zCTexture> m_rMessagePic;
  zCLocalSentence m_lsSpeaker;
  zCLocalSentence m_lsMessage;
  zCTResourceRef<zCSound> m_oSpeechRef;
  // Saved and edited only: the HUD places its tips itself.
  bool m_bSpecificPos = false;
  zCInt2 m_i2TipPos;
  bool m_bMoreButton = false;
  zInt32 m_iHelpIndex = -1;

  // Run-time state.
  bool m_bShown = false;
  bool m_bClosed = false;
};

class zCVhTrackCinematicGo : public zCVhTrackKeyGo {
  Z_REFLECT_OBJECT(zCVhTrackCinematicGo, zCVhTrackKeyGo, 0x29408a1, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Track Cinematic", version 1.0, the game's category, the "Cinematic" pointer.
  static void StaticConstructor(zCMetaClass* meta);

  // The pointer resolves through this object.
  zCVhTrackCinematicGo();
  zCVhTrackCinematicGo(const zCVhTrackCinematicGo&) = delete;
  zCVhTrackCinematicGo& operator=(const zCVhTrackCinematicGo&) = delete;

  // The key, then the pointer's record.
  bool Serialize(zISerializer& serializer) override;
  // A named pointer not bound yet binds.
  void PostRegister() override;
  void Unregister() override;
  // A light grey line across the track and a marker.
  void DrawOnTrack(const zCVhRunTrack& track, zIDebugDrawer& drawer) override;

  // Marks the key played and plays its cinematic from the start, as a script would: a cinematic that
  // plays already, or that plays once and has played, stays as it is.
  void PlayOnce();

  zCTGoPtr<zCCinematicGo> m_pCinematic;
  bool m_bPlayed = false;
};
