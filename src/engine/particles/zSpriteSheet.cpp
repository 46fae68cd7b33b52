/*
 * Turns playback times into frame numbers and fills sprite sheets from INI files. LoadFromSource
 * takes the path from the stream and hands it to LoadFile, which writes each frame range into a
 * map keyed by animation name. The animation record works out its duration and current frame from
 * its own fields, without the sheet. The alignment enumeration's registration stands apart from
 * both.
 */
#include "engine/particles/zSpriteSheet.h"

#include "common/core/zFormatBraces.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zMiniIni.h"
#include "common/reflection/zEnumMetaType.h"
#include "common/reflection/zReflectMembers.h"

#include <cmath>
#include <cstring>

namespace {
zCTResourceManager<zCSpriteSheet> g_oSpriteSheets;
}  // namespace

// ---------------------------------------------------------------------------------------------------
// zEGfxAlign

zCMetaClass* zEGfxAlign::GetStaticMetaClass() {
  return zFindOrBuildEnumMetaType(s_pMetaClass, kClassId, zUInt32(sizeof(EType)), &StaticConstructor);
}

void zEGfxAlign::StaticConstructor(zCMetaClass* meta) {
  zNameEnumMetaType(meta, "zEGfxAlign"_zl, zEmptyViewA);
  // One enumeration serves both axes, so the outer labels name a side for each.
  zDeclareEnumValue(meta, 0x7140052, Left, "zEGfxAlign::Left"_zl, "Left/Top"_zl);
  zDeclareEnumValue(meta, 0x7140053, Center, "zEGfxAlign::Center"_zl, "Center"_zl);
  zDeclareEnumValue(meta, 0x7140056, Right, "zEGfxAlign::Right"_zl, "Right/Bottom"_zl);
}

// ---------------------------------------------------------------------------------------------------
// zCSpriteAnimDef

// The record holds its own version word; the editor shows the name first.
Z_MEMBER_LIST(zCSpriteAnimDef,
  Z_VERSION_WORD(zInt32, "iVersion", 3),
  zShownAs(nullptr, nullptr, &zUnitFramesPerSecond, Z_FIELD(m_fFps, 0, "FPS")),
  Z_FIELD(m_iStart, 0x23a5b79, "Start frame"),
  Z_FIELD(m_iEnd, 0x23a5b7a, "End frame"),
  Z_FIELD(m_bLoop, 0x23a5b7b, "Loop"),
  zShownAt(0, zSinceOrCleared(2, Z_FIELD(m_sName, 0, "Name"))),
  zSinceOrCleared(3, Z_FIELD(m_bHorizontalFlip, 0x287f9ea, "Horizontal Flip")))
Z_SERIALIZE_MEMBER_LIST_WHOLE(zCSpriteAnimDef)

void zCSpriteAnimDef::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

zFloat zCSpriteAnimDef::GetDuration() const {
  // In 64 bits: frame numbers come from files and may lie at both ends of the range.
  return zFloat(zInt64(m_iEnd) - zInt64(m_iStart) + 1) / m_fFps;
}

bool zCSpriteAnimDef::IsFinished(zFloat fTime) const { return !m_bLoop && fTime > GetDuration(); }

zInt32 zCSpriteAnimDef::GetFrame(zFloat fTime) const {
  const zInt64 count = zInt64(m_iEnd) - zInt64(m_iStart) + 1;
  // An end before the start leaves nothing to count through: the start stands still.
  if (count <= 0) return m_iStart;
  if (IsFinished(fTime)) return m_iEnd;
  // The frame counter is an unsigned 32-bit number: it wraps rather than overflows, and a time
  // before the start, or no time at all, counts as frame 0.
  double frames = std::floor(double(m_fFps) * double(fTime));
  // The negated test also catches a NaN, which fails every comparison.
  if (!(frames >= 0.0)) frames = 0.0;
  // Converting a double beyond the 32-bit range is undefined, so the wrap is done first:
  // 4294967301 becomes 5.
  if (frames >= 4294967296.0) frames = std::fmod(frames, 4294967296.0);
  const zUInt32 counter = zUInt32(frames);
  // Frames 3 to 5 at 25 per second and time 0.3 give counter 7, 7 % 3 = 1, so frame 4. The sum
  // never passes m_iEnd, so it fits 32 bits again.
  return zInt32(m_iStart + zInt64(counter % zUInt64(count)));
}

// ---------------------------------------------------------------------------------------------------
// zCSpriteSheet

bool zSSpriteNameOrder::operator()(const zCString& a, const zCString& b) const {
  // "b" sorts before "aa". The map finds names through this order, so changing it also changes the
  // order of iteration.
  if (a.GetLength() != b.GetLength()) return a.GetLength() < b.GetLength();
  // Two empty names compare as equal without their text being read.
  return a.GetLength() != 0 && std::memcmp(a.GetText(), b.GetText(), a.GetLength()) < 0;
}

void zCSpriteSheet::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game Stream"_zl);
  zRegisterResourceFilePattern("*.ini"_zl, meta);
}

bool zCSpriteSheet::LoadFromSource() {
  zCString path;
  if (m_pStream) path = m_pStream->m_sFilePath;
  return LoadFile(path);
}

bool zCSpriteSheet::LoadFile(const zCString& path) {
  // Stored before the check, so the sheet names this path even when nothing is read from it.
  m_sFilePath = path;
  if (!zIsFile(path)) return true;
  for (zInt32 n = 0;; ++n) {
    zCString key;
    zFormatBraces("Anim{0}Name", key, n);
    zCString name;
    // The numbers must run without a gap: after Anim0 and Anim1, a missing Anim2 hides Anim3.
    if (!zMiniIniGetString(path, "Animations", key.GetText(), name)) break;
    zInt start = 0;
    zInt end = 0;
    key.Clear();
    zFormatBraces("Anim{0}Start", key, n);
    if (!zMiniIniGetInt(path, "Animations", key.GetText(), start)) start = 0;
    key.Clear();
    zFormatBraces("Anim{0}End", key, n);
    if (!zMiniIniGetInt(path, "Animations", key.GetText(), end)) end = 0;
    // A new name gets a record with the default rate and looping, since the file supplies only the
    // range. Records already in the map are not cleared by a load; Unload does that.
    zCSpriteAnimDef& anim = m_oAnims[name];
    anim.m_iStart = zInt32(start);
    anim.m_iEnd = zInt32(end);
  }
  return true;
}

void zCSpriteSheet::MakeDefault() {
  zIResource::MakeDefault();
  m_sFilePath.Clear();
}

void zCSpriteSheet::Unload() {
  m_sFilePath.Clear();
  m_oAnims.clear();
  zIResource::Unload();
}
