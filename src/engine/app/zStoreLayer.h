#pragma once
// The store layer: the player's achievements on the store platform, the statistics request, the
// per-frame callback pump, the player's language and shut-down. The game flow starts the platform
// when its root state activates and drives the rest; every operation is skipped or answers false
// while the layer is not up, so the game runs unchanged without a store.

#include "common/core/zArray.h"
#include "common/core/zRef.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "engine/app/zStaticUnits.h"
#include "platform/store/zstoreApi.h"

// One achievement as the platform reports it.
struct zSStoreAchievement {
  zCString m_sApiName;
  zCString m_sDisplayName;
  zCString m_sDescription;
  // The display attribute "hidden" is exactly "1".
  bool m_bHidden = false;
  bool m_bAchieved = false;
  // Null when the platform has no icon or its pixels could not be read.
  zCTRefPtr<zIResource> m_pIcon;
};
Z_DECLARE_RELOCATABLE(zSStoreAchievement);

// How the layer makes an icon texture: the renderer installs a maker of in-memory textures. Create
// answers a texture of the size (null on failure); Pixels answers its buffer of the given size in
// bytes, giving it one when it has none (null on failure). Without a maker achievements have no icon.
struct zSStoreIconMaker {
  zIResource* (*m_pfnCreate)(zUInt32 uWidth, zUInt32 uHeight);
  zUInt8* (*m_pfnPixels)(zIResource* pTexture, zUInt32 uBytes);
};
// Installs the maker (null removes it); answers the one installed before.
const zSStoreIconMaker* zSetStoreIconMaker(const zSStoreIconMaker* pMaker);

class zCStoreLayer {
 public:
  zCStoreLayer();
  ~zCStoreLayer();
  zCStoreLayer(const zCStoreLayer&) = delete;
  zCStoreLayer& operator=(const zCStoreLayer&) = delete;

  // The layer, made on first use.
  static zCStoreLayer* Get();

  // Starts the platform; the layer is up when it started. The game flow calls it when its root
  // state activates.
  bool Start();
  bool IsUp() const { return m_bUp; }

  bool IsLoggedOn() const;
  // When up, lets the platform deliver its notifications. Once per frame.
  void RunCallbacks();
  // The platform's game language, else its interface language.
  zCString GetLanguage() const;
  // True at once when the achievements are known; false when not up or not logged on; otherwise
  // asks for them (they arrive through RunCallbacks) and answers true.
  bool RequestStats();
  // First record whose api name equals the name exactly; null when none.
  zSStoreAchievement* FindAchievement(const zCStringView& apiName);
  // Sets the achievement on the platform; when that succeeds the record is achieved and the
  // statistics stored. The caller has checked that the layer is up and the statistics received.
  bool Unlock(zSStoreAchievement& achievement);
  bool IndicateProgress(zSStoreAchievement& achievement, zUInt32 uCurrent, zUInt32 uMax);
  void ResetAllStats();
  // When up: empties the achievements, shuts the platform down and clears up.
  void Shutdown();

  // The statistics notification.
  void OnUserStatsReceived(const zstore::UserStatsReceived& payload);

  const zCTArray<zSStoreAchievement>& GetAchievements() const { return m_aAchievements; }

  bool m_bUp = false;
  zCTArray<zSStoreAchievement> m_aAchievements;

 private:
  void ReadIcon(zSStoreAchievement& achievement, zstore::Backend& platform);

  zstore::Callback m_StatsCallback;
};

// The layer as a static object, made by its unit's construct routine.
void zConstructStoreLayer();
inline constexpr zSStaticUnit zStoreLayerUnit{"store layer", zConstructStoreLayer};
