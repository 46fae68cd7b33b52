/*
 * Slides a panel by turning one progress number into a pixel position. Setup stores the geometry
 * and motion settings and rests the panel at an end; each Step then moves the progress toward the
 * end chosen by m_bTargetOpen, clamps it and renews the flags and the position. A snap changes
 * neither target nor speed, so a panel snapped away from its target heads back on the next Step.
 */
#include "game/hud/zVhPanelAnim.h"

#include "common/core/zRoutines.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/run/zVhApproach.h"

Z_MEMBER_LIST(zCVhPanelAnim,
  Z_FIELD(m_fAnimSpeed, 0, "Animation speed"),
  Z_FIELD(m_fAnimAcc, 0, "Animation acceleration"),
  Z_FIELD(m_fBrakeDist, 0, "Brake distance"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhPanelAnim, "a panel slide's settings are damaged or cut short")

void zCVhPanelAnim::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

zCInt2 zCVhPanelAnim::Setup(bool bStartOpen, const zCInt2& extent, zFloat fSpeed, const zCInt2& anchor,
                            zInt32 iDirection, zFloat fAcc, zFloat fBrakeDist) {
  m_i2Anchor = anchor;
  m_i2Extent = extent;
  m_iDirection = iDirection;
  m_fAnimSpeed = fSpeed;
  m_fAnimAcc = fAcc;
  m_fBrakeDist = fBrakeDist;
  m_fSpeed = 0.0f;
  m_bTargetOpen = bStartOpen;
  SetProgress(bStartOpen ? 0.0f : 1.0f);
  return m_i2Position;
}

zCInt2 zCVhPanelAnim::Step(const zSTimePair& time) {
  // The aim lies just beyond the end, so that the braking curve still has speed when it gets
  // there; the clamp below stops it on the end.
  const zFloat fAim = m_bTargetOpen ? -0.01f : 1.01f;
  const zFloat fEnd = m_bTargetOpen ? 0.0f : 1.0f;
  // The clamp below writes exactly 0 or 1, so this exact comparison holds for a panel at rest and
  // the approach is skipped.
  if (m_fProgress != fEnd) {
    zVhDampedApproach(m_fSpeed, m_fProgress, fAim, 0.0f, m_fBrakeDist, m_fAnimSpeed, m_fAnimAcc, 20.0f, time.m_fDt);
  }
  if (m_fProgress < 0.0f || m_fProgress > 1.0f) {
    m_fProgress = m_fProgress < 0.0f ? 0.0f : 1.0f;
    m_fSpeed = 0.0f;
  }
  // Each flag needs the end and the matching target, so once the target flips both stay false
  // until the far end is reached.
  m_bOpen = m_fProgress == 0.0f && m_bTargetOpen;
  m_bClosed = m_fProgress == 1.0f && !m_bTargetOpen;
  m_i2Position = ComputePosition();
  return m_i2Position;
}

zCInt2 zCVhPanelAnim::ComputePosition() const {
  // Progress 0.25 of an extent of 200 is a shift of 50: kLeft from anchor x 300 gives 250.
  const zInt32 iAcross = zSaturateToInt32(m_fProgress * zFloat(m_i2Extent.m_iX));
  const zInt32 iDown = zSaturateToInt32(m_fProgress * zFloat(m_i2Extent.m_iY));
  switch (m_iDirection) {
    case kDown: return zCInt2(m_i2Anchor.m_iX, m_i2Anchor.m_iY + iDown);
    case kRight: return zCInt2(m_i2Anchor.m_iX + iAcross, m_i2Anchor.m_iY);
    case kLeft: return zCInt2(m_i2Anchor.m_iX - iAcross, m_i2Anchor.m_iY);
    default: return zCInt2(m_i2Anchor.m_iX, m_i2Anchor.m_iY - iDown);
  }
}

void zCVhPanelAnim::SnapClosed() { SetProgress(1.0f); }

void zCVhPanelAnim::SnapOpen() { SetProgress(0.0f); }

void zCVhPanelAnim::SetProgress(zFloat fProgress) {
  m_fProgress = fProgress;
  m_bOpen = fProgress == 0.0f;
  m_bClosed = fProgress == 1.0f;
  m_i2Position = ComputePosition();
}
