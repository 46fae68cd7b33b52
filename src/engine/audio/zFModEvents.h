#pragma once
// Event projects and events of the event system. A project (".fev", its wave banks ".fsb" beside it)
// is a resource that the program's audio module loads into its event system; objects that follow
// the event system register on the two static lists that run when a project loads and unloads. An
// event names one event of a project by its full name and resolves to its info-only handle; the
// data-driven kind carries parameter values set in data, the code-driven kind is checked against
// the parameter ranges its code expects.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zDrawParams.h"
#include "common/math/zFloatRange.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "platform/audio/zsndEvents.h"

class zIDebugDrawer;
class zCValidationReport;
class zCFModEventProject;

// Run with the project after each load attempt and before each unload; the entry's object is the
// callback's user data. Entries may come and go while the list runs (zCTCallbackList).
using zCFModProjectCallbackList = zCTCallbackList<zCFModEventProject*>;

class zCFModEventProject : public zIResource {
  Z_REFLECT_OBJECT(zCFModEventProject, zIResource, 0x2274, concrete)

 public:
  // File pattern "*.fev"; copies refused.
  static void StaticConstructor(zCMetaClass* meta);

  // The project file's path without the data root's length of leading characters, loaded by the
  // event system (whose media path is the data root); false without an event system. The loaded
  // list runs after every attempt.
  bool LoadFromSource() override;
  // The unloaded list runs first, while the project is still there; then the project goes.
  void Unload() override;
  // The project file, then its folder + bank + ".fsb" for every distinct wave bank its events use,
  // in first-seen order (groups depth first). A project not loaded is loaded for the walk only.
  void AppendLoadPath(zCTArray<zCString>& paths) const override;

  static zCFModProjectCallbackList& GetLoadedCallbacks();
  static zCFModProjectCallbackList& GetUnloadedCallbacks();

  // The event system's project; null while not loaded.
  zsnd::EventProject* m_pProject = nullptr;
};

// Reloads every loaded project (the language changed).
void zReloadEventProjects();
// Unloads every project that holds an event-system project: the event system is going away, and a
// project handle kept past it would be released into freed memory later.
void zReleaseEventProjects();

class zCFModEvent : public zISerializable {
  Z_REFLECT_OBJECT(zCFModEvent, zISerializable, 0x226a, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  // "uVersion" (3) first: later fields are read only from files whose version has them.
  bool Serialize(zISerializer& serializer) override;

  // Binds the project and finds the event of m_sEventFullName in it, info only (null when the
  // project is not loaded or has no such event). An empty project reference binds nothing.
  virtual void Resolve();
  // Lets the project go and forgets the handle (an info-only handle is not released).
  virtual void Release();
  // For a resolved event that is not 2D: the minimum and maximum distances as three-circle spheres.
  virtual void DebugDraw(const zCVec3& vPosition, zIDebugDrawer& drawer, const zSDrawParams& params);
  // Sets the data's values on an instance of the event.
  virtual void ApplyParameters(zsnd::Event* pInstance) {}

  bool IsResolved() const { return m_bResolved; }

  zsnd::Event* m_pEvent = nullptr;
  bool m_bResolved = false;
  bool m_bBreakOnPlay = false;
  bool m_bOverridePitch = false;
  bool m_bOverrideRadius = false;
  zSFloatRange m_oPitchOverride{-1.0f, 1.0f};
  zSFloatRange m_oRadiusOverride{0.0f, 0.0f};
  zCTResourceRef<zCFModEventProject> m_rrProject;
  zCString m_sEventFullName;
};

class zCFModDataDrivenEventParameter {
  Z_REFLECT(zCFModDataDrivenEventParameter, zCNullClass, 0x22a6, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer);

  zCFModDataDrivenEventParameter() = default;
  zCFModDataDrivenEventParameter(const zCFModDataDrivenEventParameter&) = default;
  zCFModDataDrivenEventParameter& operator=(const zCFModDataDrivenEventParameter&) = default;
  virtual ~zCFModDataDrivenEventParameter() = default;

  zsnd::EventParameter* m_pParameter = nullptr;
  zCString m_sName;
  zFloat m_fVal = 0.0f;
};

class zCFModDataDrivenEvent : public zCFModEvent {
  Z_REFLECT_OBJECT(zCFModDataDrivenEvent, zCFModEvent, 0x229c, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  // Then, with a handle, the parameters follow the event's: stale ones go, missing ones come.
  void Resolve() override;
  void Release() override;
  // The instance's volume, then each parameter's value by name (a missing one is skipped).
  void ApplyParameters(zsnd::Event* pInstance) override;

  void RemoveStaleParameters();
  void AddMissingParameters();
  void BindParameters();

  zFloat m_fVolume = 1.0f;
  zCTArray<zCFModDataDrivenEventParameter> m_vParameters;
};

class zCFModCodeDrivenEventParameter {
  Z_REFLECT(zCFModCodeDrivenEventParameter, zCNullClass, 0x2298, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer);

  zCString m_sName;
  // The range the code expects the parameter to have.
  zSFloatRange m_oRange;
};

class zCFModCodeDrivenEvent : public zCFModEvent {
  Z_REFLECT_OBJECT(zCFModCodeDrivenEvent, zCFModEvent, 0x2299, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  // Reports what keeps the event from serving the code that sets these parameters: not resolved,
  // a parameter missing or of another range, or no event assigned. Nothing when bSkip is set.
  // Defined with the validation report (engine/game), which lies above this floor.
  static void Check(zCValidationReport& report, zCFModCodeDrivenEvent& event,
                    const zCTArray<zCFModCodeDrivenEventParameter>& parameters, bool bSkip);
};

Z_DECLARE_RELOCATABLE(zCFModDataDrivenEventParameter);
Z_DECLARE_RELOCATABLE(zCFModCodeDrivenEventParameter);
