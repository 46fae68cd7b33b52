#pragma once
// The small reflected types around the event system: a reverb chosen by name, an empty cue, an event
// category named by its path that follows projects as they load, and a set of changes to apply to
// a category.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "platform/audio/zsndEvents.h"

class zCFModEventProject;

class zCFModEventReverbPreset : public zISerializable {
  Z_REFLECT_OBJECT(zCFModEventReverbPreset, zISerializable, 0x1f5e, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  // The names of the standard presets, "<preset> 00 Generic" to "<preset> 22 Under water".
  static const zCString s_asStandardNames[zsnd::kStandardReverbCount];

  // Sets the event system's reverb from the name: empty switches it off; "<preset> " and a number
  // N selects standard preset N (nothing for a minus sign, no number, or N past the last preset);
  // any other name is a reverb defined by a loaded project (nothing when none has it).
  void Apply();

  zCString m_sName;
};

class zCFModCue : public zISerializable {
  Z_REFLECT_OBJECT(zCFModCue, zISerializable, 0x22ce, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  // "uVersion" (0) alone.
  bool Serialize(zISerializer& serializer) override;
};

class zCFModEventCategory {
  Z_REFLECT(zCFModEventCategory, zCNullClass, 0x2300, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCFModEventCategory() = default;
  // A copy has the name only: the callbacks registered by a bound category name that category.
  zCFModEventCategory(const zCFModEventCategory& other) : m_sName(other.m_sName) {}
  zCFModEventCategory& operator=(const zCFModEventCategory& other);
  // A bound category unbinds: the project lists must not keep a category that is gone.
  ~zCFModEventCategory();

  // Not empty, not ending with "/", not below "master/" (paths are relative to the master category).
  static bool IsUsableName(const zCString& sName);
  // The category of the name when usable, else null (no look-up).
  zsnd::EventCategory* Find() const;
  // When the name is usable and its category found: keeps it, follows the projects, true.
  bool Bind();
  void Unbind();
  void SetName(const zCString& sName);

  static void OnProjectLoaded(void* pUserData, zCFModEventProject* pProject);
  static void OnProjectUnloaded(void* pUserData, zCFModEventProject* pProject);

  zsnd::EventCategory* m_pCategory = nullptr;
  bool m_bBound = false;
  zCString m_sName;
};

class zCFModEventCategorySetup {
  Z_REFLECT(zCFModEventCategorySetup, zCNullClass, 0x22f7, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer);

  // On the category's handle, when it has one: stop, mute, pause, pitch (tones), volume.
  void Apply(zCFModEventCategory& category) const;

  bool m_bStopAllEvents = false;
  bool m_bApplyMute = false;
  bool m_bApplyPause = false;
  bool m_bApplyPitch = false;
  bool m_bApplyVolume = true;
  bool m_bMute = true;
  bool m_bPause = true;
  zFloat m_fPitch = 1.0f;
  zFloat m_fVolume = 1.0f;
};
