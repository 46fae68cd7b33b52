#pragma once
// The render settings block: the one static record of render switches and [Render] values of
// "EngineSettings.ini", read by the render modules, the render layers and the run loop. The window
// engine's settings reader and its setters fill it; the game's options set vertical sync.

#include "common/core/zTypes.h"

struct zSRenderSettings {
  zUInt8 m_bShowLoadingProgress = 1;  // the main window draws the loading bar
  zUInt8 m_bEnableCookedShaders = 0;  // cooked shader variants are loaded
  zUInt8 m_bWireframe = 0;            // every object drawn as untextured lines
  zUInt8 m_bCheckGlEngine = 0;        // read and kept, used by nothing
  zUInt8 m_bSoftSkinning = 0;         // skinned meshes skinned on the processor
  zUInt8 m_bBufferDrawing = 1;        // mesh buffers drawn from their GPU buffers
  zUInt8 m_bParticleBufferReuse = 1;  // particle vertex buffers rebuilt only when needed
  zUInt8 m_bFog = 1;
  zUInt8 m_bLightsForced = 0;         // every object's key names its lights as forced (count 7)
  zUInt8 m_bLightsOff = 0;            // objects drawn without their lights
  zUInt8 m_bLightLimit = 1;           // a fifth light gives light count 5, else lights past four are ignored
  zUInt8 m_bCullingEnabled = 1;
  zUInt8 m_bShadowsEnabled = 0;
  zUInt8 m_bVerticalSync = 0;         // swap interval 1 when set, 0 when clear
  // The run loop keeps running frames without the focus.
  zUInt8 m_bRunIfNoFocus = 0;
  // Frame rate without the focus, and the frame cap; a 0 read from the file counts as 1.
  zUInt32 m_uFpsIfNoFocus = 5;
  zUInt32 m_uMaxFps = 60;
  zUInt32 m_uShadowQuality = 1;
  zUInt8 m_bCustomOutputColor = 0;    // every object's variant key gets the customised-output bit
  zUInt8 m_bCgLocking = 1;            // Cg programs use the no-locks policy
  // Switches no operation of the program changes.
  zUInt8 m_bTextureOverride = 0;
  zUInt8 m_bSpecularOverride = 0;
  zUInt8 m_bNormalMapOverride = 0;
  zUInt8 m_bOffsetMap = 0;
  zUInt8 m_bShadowFrontFaceCulling = 0;
  zUInt8 m_bShowSceneBounds = 0;
  zUInt8 m_bFlareOcclusion = 1;
};

extern zSRenderSettings g_oRenderSettings;

// Gives the block its defaults.
void zResetRenderSettings();

// The per-frame draw counters, cleared at the start of every frame: draw calls and triangles, and the
// debug drawer's shapes asked for and shapes culled.
struct zSFrameDrawCounters {
  zUInt32 m_uDrawCalls = 0;
  zUInt32 m_uTriangles = 0;
  zUInt32 m_uDebugShapes = 0;
  zUInt32 m_uDebugShapesCulled = 0;
};
extern zSFrameDrawCounters g_oFrameDrawCounters;
