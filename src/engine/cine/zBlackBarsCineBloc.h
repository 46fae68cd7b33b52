#pragma once
// "Black bars": letterboxes the desktop during the bloc with two bars of the render module's
// default texture, one at the top and one at the bottom, so that the picture between them has the
// bloc's aspect ratio; the bars fade in at the start and out at the end.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zCineBloc.h"

class zCUIPicture;

class zCCineBlocBlackBars : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocBlackBars, zICineBloc, 0x72d7a61, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label, icon, version 1.1, the fade (at least 0) and the behind-all-windows flag.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocBlackBars() = default;
  // The bars stay with the source.
  zCCineBlocBlackBars(const zCCineBlocBlackBars& other)
      : zICineBloc(other),
        m_fFadeDuration(other.m_fFadeDuration),
        m_fDuration(other.m_fDuration),
        m_fAspectRatio(other.m_fAspectRatio),
        m_bBehindAllWindows(other.m_bBehindAllWindows) {}
  ~zCCineBlocBlackBars() override;

  // The duration, the fade, the ratio; the behind-all-windows flag from 1.1 (older files: true).
  bool Serialize(zISerializer& serializer) override;
  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;
  bool HasDuration() const override { return true; }
  void SetDuration(zFloat duration) override { m_fDuration = duration; }
  zFloat GetDuration() const override { return m_fDuration; }

  // Makes both bars, transparent, on the scene's desktop.
  void Begin(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;
  // Lays the bars out for the desktop's size as it is now, then fades them.
  void Update(const zSTimePair& time) override;

  // The height of each bar on a desktop of the height and aspect ratio: what the bloc's ratio
  // leaves over, halved; 0 when the desktop is not wider than the ratio.
  zInt32 GetBarHeight(zInt32 height, zFloat aspect) const;
  // Up over the fade at the start, down over the fade at the end (the start wins where they
  // overlap); opaque throughout without a fade.
  zFloat GetOpacity(zFloat localTime) const;

  zFloat m_fFadeDuration = 1.0f;
  zFloat m_fDuration = 5.0f;
  zFloat m_fAspectRatio = 2.35f;
  bool m_bBehindAllWindows = true;

 private:
  void DestroyBars();

  zCUIPicture* m_pTopBar = nullptr;
  zCUIPicture* m_pBottomBar = nullptr;
};
