#pragma once
// The level's and the scripts' handle on a bone attachment: it keeps one object on a bone of
// another while attached, and may make that object follow the bone owner's visibility. What is
// attached to what, and how, is the embedded part; this object only says whether it is in force.

#include "common/core/zTypes.h"
#include "engine/components/zGoBoneAttach.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoListUpdater.h"

class zCBoneAttachGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zCBoneAttachGo, zIImmaterialGo, 0x7282682, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Bone attach", its icon, version 1.1, the three members and the five script methods.
  static void StaticConstructor(zCMetaClass* meta);

  // The part's two pointers belong to this object: it is their owner and resolves their names.
  zCBoneAttachGo() { m_oBoneAttach.SetOwner(this); }
  zCBoneAttachGo(const zCBoneAttachGo&) = delete;
  zCBoneAttachGo& operator=(const zCBoneAttachGo&) = delete;

  // The game object, the part and the start flag nested under their names, then (from 1.1) the
  // visibility switch.
  bool Serialize(zISerializer& serializer) override;

  // In force only when both objects are bound and the bone is found; refused silently otherwise.
  // While in force the object sits in its scene's list of bone attach objects.
  void Attach();
  void Detach();

  zBool Sc_IsAttached() { return m_bAttached; }
  void Sc_ToggleAttachement();
  // Nothing when the object already is as asked.
  void Sc_SetAttached(zBool attached);
  void Sc_Attach();
  void Sc_Detach();

  // Binding at Register lets the objects that register later still be found by the refresh of
  // PostRegister; Unregister unbinds for good.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;
  void Start() override;
  void Stop() override;

  // The line from the attached object to its bone, in white, or in the selection's colour.
  void DrawDebug(zIDebugDrawer& drawer) override;
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  // One frame of an attached object: onto the bone, then (when asked) the bone owner's visibility.
  void Step(const zSTimePair* time);

  zCGoBoneAttach m_oBoneAttach;
  bool m_bAttachedOnStart = true;
  bool m_bSyncVisibility = false;

 private:
  bool m_bAttached = false;  // a run state, never saved
};

// Runs after every other list of the scene, so that the bone owner has moved for the frame.
using zCBoneAttachGoList = zCTGoListUpdater<zCBoneAttachGo, kBoneAttachGoList, &zCBoneAttachGo::Step>;
