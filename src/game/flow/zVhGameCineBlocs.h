#pragma once
// The game's cine blocs: a picture that slides across the HUD, a message box or subtitle of the
// run, and the camera pointed at the run's target ship. Each lasts its own duration (5 s unless set),
// saved after the cine bloc base's fields.

#include "common/files/zLocalSentence.h"
#include "common/math/zVec.h"
#include "engine/audio/zSound.h"
#include "engine/cine/zCineBloc.h"
#include "engine/render/zTexture.h"

class zCUIWindow;
class zCVhGameScene;
class zCVhGameUiManager;
class zCVhRunManager;
class zCVhSlidePicture;

// The bloc's scene as the game's scene, or null.
zCVhGameScene* zVhCineGameScene(const zICineBloc& bloc);

class zCVhSlideCineBloc : public zICineBloc {
  Z_REFLECT_OBJECT(zCVhSlideCineBloc, zICineBloc, 0x24cd0b6, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The reference screen the position and sizes are given in.
  static constexpr zInt32 kReferenceWidth = 2560;
  static constexpr zInt32 kReferenceHeight = 1440;

  // Label "Vh Slide Cine Bloc", its icon, version 1.1 and the members.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhSlideCineBloc() = default;
  // The copy names the same picture but holds no texture and shows nothing.
  zCVhSlideCineBloc(const zCVhSlideCineBloc& other);
  ~zCVhSlideCineBloc() override;

  // Read whole or not at all: a damaged bloc is told in one line and stays as it was.
  bool Serialize(zISerializer& serializer) override;
  bool HasDuration() const override { return true; }
  void SetDuration(zFloat fDuration) override { m_fDuration = fDuration; }
  zFloat GetDuration() const override { return m_fDuration; }
  // The picture's path.
  void GetDebugName(zCString& out) const override;
  void Prepare() override;
  void Release() override;
  // The picture in the HUD's "BackLayer", placed from the reference screen's centre, sliding and
  // fading in.
  void Begin(const zSTimePair& time) override;
  // Fades out once the time left is the fade's.
  void Update(const zSTimePair& time) override;
  // The picture goes.
  void End(const zSTimePair& time) override;

  // The bloc's value at the UI scale, rounded: truncated, one more when the dropped fraction
  // exceeds one half.
  static zInt32 ScaleRounded(zFloat fValue, zFloat fScale);
  // Where the picture goes in a layer of that size at the UI scale.
  zCInt2 PlaceInLayer(const zCInt2& layerSize, zFloat fScale) const;

  // The picture window in the layer, sliding and fading in.
  void ShowPicture(zCVhGameUiManager& hud, zCUIWindow& layer);

  zFloat m_fDuration = 5.0f;
  zCTResourceRef<zCTexture> m_rPicture;
  zCInt2 m_i2Position{0, 0};
  zCInt2 m_i2Size{0, 0};
  zCVec2 m_v2Slide{0.0f, 0.0f};
  zFloat m_fSlideSpeed = 0.1f;
  zFloat m_fSoftShowHideTime = 0.5f;
  zCVhSlidePicture* m_pPicture = nullptr;  // shown between Begin and End, owned
  bool m_bStarted = false;
  bool m_bHiding = false;
};

class zCVhMessageCineBloc : public zICineBloc {
  Z_REFLECT_OBJECT(zCVhMessageCineBloc, zICineBloc, 0x24c4fce, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Vh Message Cine Bloc", its icon, version 1.3 and the members.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhMessageCineBloc() = default;
  // The copy names the same picture, texts and voice but holds none of them.
  zCVhMessageCineBloc(const zCVhMessageCineBloc& other);

  // The base's fields, then the duration from 1.1, the subtitle flag from 1.2, the picture, the
  // title and the text, and the voice from 1.3. Read whole or not at all: a damaged bloc is told in
  // one line and stays as it was.
  bool Serialize(zISerializer& serializer) override;
  bool HasDuration() const override { return true; }
  void SetDuration(zFloat fDuration) override { m_fDuration = fDuration; }
  zFloat GetDuration() const override { return m_fDuration; }
  // The text's sentence id.
  void GetDebugName(zCString& out) const override;
  // The run of the scene, kept for the bloc's play; let go with the texts and resources.
  void Prepare() override;
  void Release() override;
  // A box with the picture, the title and the text (or, as a subtitle, a story line with the text)
  // of the run for the duration, handed the voice; nothing while no run is initialised.
  void Begin(const zSTimePair& time) override;

  zFloat m_fDuration = 5.0f;
  bool m_bSubtitle = false;
  zCTResourceRef<zCTexture> m_rPicture;
  zCLocalSentence m_lsTitle;
  zCLocalSentence m_lsText;
  zCTResourceRef<zCSound> m_rVoice;
  // Boxes and subtitles this bloc showed.
  zUInt32 m_uShownCount = 0;
  zCVhRunManager* m_pRunManager = nullptr;
};

class zCVhTargetShipCineBloc : public zICineBloc {
  Z_REFLECT_OBJECT(zCVhTargetShipCineBloc, zICineBloc, 0x69d949e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Vh Camera Target Ship", its icon and the members.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhTargetShipCineBloc() = default;
  zCVhTargetShipCineBloc(const zCVhTargetShipCineBloc& other);

  // Read whole or not at all.
  bool Serialize(zISerializer& serializer) override;
  bool HasDuration() const override { return true; }
  void SetDuration(zFloat fDuration) override { m_fDuration = fDuration; }
  zFloat GetDuration() const override { return m_fDuration; }
  // The run of the scene, kept for the bloc's play.
  void Prepare() override;
  void Release() override;
  // The camera's aim on the target ship: where it is now.
  void Begin(const zSTimePair& time) override;
  // Where the ship is now, or where it was at the start with "Don't follow".
  void Update(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;

  zFloat m_fDuration = 5.0f;
  bool m_bDontFollow = false;
  zCVec3 m_v3StartPosition{0.0f, 0.0f, 0.0f};
  // Where the camera aims while the bloc plays.
  zCVec3 m_v3Target{0.0f, 0.0f, 0.0f};
  bool m_bAiming = false;
  zCVhRunManager* m_pRunManager = nullptr;

 private:
  // The target ship's position; false without a ship.
  bool ShipPosition(zCVec3& out) const;
  void Aim();
};
