#pragma once
// The run's message boxes and subtitles. For now it keeps how long each shown box stays, which is
// what the run reads (the crew stays silent while a box is shown); the boxes' windows join it with
// the HUD.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/reflection/zReflect.h"

class zCVhRunManager;

class zCVhMessageBoxManager {
  // A plain reflected class: its meta class answers for it, it asks no object.
  Z_REFLECT(zCVhMessageBoxManager, zCNullClass, 0x292049d, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhMessageBoxManager() = default;
  zCVhMessageBoxManager(const zCVhMessageBoxManager&) = delete;
  zCVhMessageBoxManager& operator=(const zCVhMessageBoxManager&) = delete;
  virtual ~zCVhMessageBoxManager() = default;

  // A box shown for the duration, in seconds.
  void Show(zFloat fDuration) { m_afRemaining.Append(fDuration); }
  // A floating message on its own channel, kept as its text for the duration; the crew does not
  // wait for it.
  void AddFloatingMessage(const zCString& text, zFloat fDuration);
  // Boxes whose time ran out go.
  void Update(const zSTimePair& time);
  void Clear();
  zUInt32 GetShownCount() const { return m_afRemaining.GetCount(); }
  const zCTArray<zCString>& GetFloatingTexts() const { return m_asFloatingTexts; }

  zCVhRunManager* m_pRunManager = nullptr;

 private:
  zCTArray<zFloat> m_afRemaining;
  zCTArray<zCString> m_asFloatingTexts;
  zCTArray<zFloat> m_afFloatingRemaining;
};
