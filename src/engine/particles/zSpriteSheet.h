#pragma once
// Sprite sheets: named frame ranges of an image laid out as a grid of frames. A sheet is a
// resource read from a small INI file that lists its animations; the animation record is also a
// reflected value that particle settings and 2D graphics embed. The alignment enumeration of the
// graphic classes that place images is registered here too.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"

#include <map>

// How a graphic sits in its box along one axis.
struct zEGfxAlign {
  enum EType : zUInt32 { Left = 0, Center = 1, Right = 2 };

  // The reflected enumeration "zEGfxAlign": "Left/Top", "Center", "Right/Bottom".
  static constexpr zUInt32 kClassId = 0x7140051;
  static inline zCMetaClass* s_pMetaClass = nullptr;
  static zCMetaClass* GetStaticMetaClass();
  static void StaticConstructor(zCMetaClass* meta);
};

template <>
struct zTMetaTypeTraits<zEGfxAlign::EType> {
  static zCMetaType* Get() { return zEGfxAlign::GetStaticMetaClass(); }
};

// One named animation: frames m_iStart to m_iEnd (inclusive) played at m_fFps.
class zCSpriteAnimDef {
  Z_REFLECT_OBJECT(zCSpriteAnimDef, zCNullClass, 0x23a587a, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCSpriteAnimDef() = default;

  // "iVersion" (3), "m_fFps", "m_iStart", "m_iEnd", "m_bLoop", then "m_sName" (stored from version
  // 2) and "m_bHorizontalFlip" (from version 3). A failed read leaves the record as it was.
  bool Serialize(zISerializer& serializer);

  // Seconds of one pass through the frames.
  zFloat GetDuration() const;
  // Only a non-looping animation ends: when the time is past its duration.
  bool IsFinished(zFloat fTime) const;
  // The frame shown at the time: the last one once a non-looping animation has ended.
  zInt32 GetFrame(zFloat fTime) const;

  zCString m_sName;
  zFloat m_fFps = 25.0f;
  zInt32 m_iStart = 0;
  zInt32 m_iEnd = 9;
  bool m_bLoop = true;
  bool m_bHorizontalFlip = false;
};

// Animation names in the order the sheet keeps them: shorter names first, then by their bytes.
struct zSSpriteNameOrder {
  bool operator()(const zCString& a, const zCString& b) const;
};

class zCSpriteSheet : public zIResource {
  Z_REFLECT_OBJECT(zCSpriteSheet, zIResource, 0x2815a40, concrete)

 public:
  // Label "Game Stream", file pattern "*.ini".
  static void StaticConstructor(zCMetaClass* meta);

  // Reads the stream's file (LoadFile).
  bool LoadFromSource() override;
  // Default content keeps the animations it has; only the path goes.
  void MakeDefault() override;
  void Unload() override;

  // Section "Animations": "Anim0Name", "Anim1Name", ... up to the first missing one, each with
  // "Anim<n>Start" and "Anim<n>End" (0 when missing). A name read before gets the later frames;
  // its other values stay. A path that is no file leaves the sheet as it is. Always true: a sheet
  // with no animations is still a sheet.
  bool LoadFile(const zCString& path);

  std::map<zCString, zCSpriteAnimDef, zSSpriteNameOrder> m_oAnims;
  zCString m_sFilePath;
};
