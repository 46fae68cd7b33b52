#pragma once
// Engine modules (audio, input, render, 2D render): each links itself at the front of one global
// list when it is constructed and unlinks when it is destroyed; the engine copies the list at start.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zIEngineModule {
 public:
  zIEngineModule();
  virtual ~zIEngineModule();
  zIEngineModule(const zIEngineModule&) = delete;
  zIEngineModule& operator=(const zIEngineModule&) = delete;

  virtual void OnSettingsChanged() {}
  virtual void Start() {}
  virtual void ReleaseResources() {}
  virtual void Stop() {}
  virtual zCString GetName() const = 0;
  // True for the render modules, which start with the main window.
  virtual bool IsRenderModule() const { return false; }
  // The module's own readers of the settings file; nothing in the base.
  virtual void ReadSettings(const zCString* pSettingsFile) { (void)pSettingsFile; }

  // The settings reader the engine keeps for the module: its readers with the handle, then
  // OnSettingsChanged.
  static void SettingsCallback(void* pModule, const zCString* pSettingsFile);

  // The engine's settings-file handle, given at start.
  const zCString* m_pSettingsFile = nullptr;
  // The next module of the global list (constructed before this one).
  zIEngineModule* m_pNextModule = nullptr;
};

// The most recently constructed module; follow m_pNextModule for the others.
zIEngineModule* zGetFirstEngineModule();
