#pragma once
// The slide of a HUD panel between its anchor (progress 0, open) and one extent away (progress 1,
// closed), driven by the damped approach. Boards embed one; the owner writes m_bTargetOpen to start
// a motion and calls Step every frame until the panel rests.

#include "common/core/zFrameUpdater.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCVhPanelAnim : public zISerializable {
  Z_REFLECT_OBJECT(zCVhPanelAnim, zISerializable, 0x2c33b43, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Directions: where the panel goes when it closes.
  enum { kUp, kDown, kRight, kLeft };

  // The three motion settings.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  // Rest at start open or closed with these settings; answers the position.
  zCInt2 Setup(bool bStartOpen, const zCInt2& extent, zFloat fSpeed, const zCInt2& anchor, zInt32 iDirection,
               zFloat fAcc, zFloat fBrakeDist);
  // One frame of motion toward the target; answers the new position.
  zCInt2 Step(const zSTimePair& time);
  // Where the panel stands at the current progress; changes nothing.
  zCInt2 ComputePosition() const;
  // Jump to an end; the target stays as the owner set it.
  void SnapClosed();
  void SnapOpen();
  bool IsOpen() const { return m_bOpen; }
  bool IsClosed() const { return m_bClosed; }

  // Older names used by the cinematic blocks.
  zCInt2 Init(bool bStartOpen, const zCInt2& extent, zFloat fSpeed, const zCInt2& anchor, zInt32 iDirection,
              zFloat fAcc, zFloat fBrakeDist) {
    return Setup(bStartOpen, extent, fSpeed, anchor, iDirection, fAcc, fBrakeDist);
  }
  zCInt2 Update(const zSTimePair& time) { return Step(time); }
  zCInt2 GetPosition() const { return ComputePosition(); }
  void SetShown() { SnapOpen(); }
  void SetHidden() { SnapClosed(); }

  zCInt2 m_i2Position{0, 0};
  zFloat m_fProgress = 0.0f;
  zFloat m_fSpeed = 0.0f;
  bool m_bOpen = true;
  bool m_bClosed = false;
  bool m_bTargetOpen = true;
  zCInt2 m_i2Anchor{0, 0};
  zCInt2 m_i2Extent{0, 0};
  zInt32 m_iDirection = kUp;
  zFloat m_fAnimSpeed = 1.0f;
  zFloat m_fAnimAcc = 1.0f;
  zFloat m_fBrakeDist = 1.0f;

 private:
  void SetProgress(zFloat fProgress);
};
