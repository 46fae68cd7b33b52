#pragma once
// Particles on a game object. The particle component is the simple emitter: flat emission
// parameters edited in the component, copied into a legacy emitter with one emission record and
// four fixed older effectors at registration and again at every edit; it emits continuously, in
// timed impulses (the scene's shared updater counts them down) or at a place on request. The
// particle-effect component plays a full effect setting.

#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRamp.h"
#include "common/math/zVec.h"
#include "engine/game/zGoComponent.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/render/zTexture.h"

class zCBasic3dGraphNode;
class zCParticlesEmitter3dObject;
class zCParticlesEmitterLegacy3dObject;
class zC3dParticleEffectorFadeWithLife;
class zC3dParticleEffectorColorRampOld;
class zC3dParticleEffectorSizeRampOld;
class zC3dParticleModSizeWithLifeOld;
class zI3dGraphNode;
struct zSParticleEmissionNode;
struct zSTimePair;

class zCGoCptParticle : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptParticle, zCGoComponent, 0x3dfbf0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The life the effector rates divide by at least: a file may hold a life of 0.
  static constexpr zFloat kMinLife = 0.001f;

  // Label "Particle component", its icon, version 1.12, the editor's four groups.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptParticle();
  // The run-time objects are the scene's while registered.
  zCGoCptParticle(const zCGoCptParticle&) = delete;
  zCGoCptParticle& operator=(const zCGoCptParticle&) = delete;
  ~zCGoCptParticle() override;

  // Versions 0 to 12; files before 6 give the material alpha mode from their additive and binary
  // switches. Damaged data is reported once.
  bool Serialize(zISerializer& serializer) override;
  // Two nodes under the scene's root, the legacy emitter on the effect node with its record and
  // four effectors, the parameters applied; emitting when it emits on start.
  void Register() override;
  // Destroys the emitter and both nodes.
  void Unregister() override;
  // Joins the scene's shared impulse updater; Stop leaves it.
  void Start() override;
  void Stop() override;
  // The component draws the owner's selection itself: nothing, so the owner draws no box.
  bool DrawSelection(zIDebugDrawer&, const zSGoDrawParams&) override { return true; }
  // In a stopped (edited) scene, the selection drawn as hovered.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // Copies the parameters into the run-time objects; nothing before registration.
  void Apply();

  // One update and simulation step of the emitter at the place, then the emitting flag as it was;
  // each particle emitted in the step goes through the callback when it has one.
  void EmitAt(const zCVec3& position, const zCQuaternion& rotation, const zSTimePair& time,
              const zSParticleCallback& callback = {});
  // An impulse of m_fTotalDuration seconds; every particle it emits gets the added velocity.
  void Trigger(const zCVec3& addedVelocity = zCVec3::Zero);
  void StopEmitting();
  // Stops emitting and kills every particle at once.
  void StopAndClear();
  void SetEmissionPosition(const zCVec3& position);
  void SetEmissionRotation(const zCQuaternion& rotation);
  // Moves the emitter node under that node, or leaves it without a parent for null.
  void SetEmitterParent(zI3dGraphNode* parent);
  // The emission box in world space: half-extents bias x 0.5 + size x 0.707107.
  void GetBounds(zCBox3& out) const;
  void SetVisible(bool visible);
  bool IsEmitting() const;

  // The scene's impulse countdown for one member.
  void StepImpulse(const zSTimePair* time);

  // The editor's accessors; every setter that changes a value re-applies.
  bool GetEmitsOnStart() const { return m_bEmitsOnStart; }
  void SetEmitsOnStart(bool value) { Store(m_bEmitsOnStart, value); }
  const zCTResourceRef<zCTexture>& UIGetTextureRef() const { return m_oTextureRef; }
  void UISetTextureRef(const zCTResourceRef<zCTexture>& ref);
  zFloat GetParticlePerSecond() const { return m_fParticlePerSecond; }
  void SetParticlePerSecond(zFloat value);
  zUInt32 GetParticleBatch() const { return m_uParticleBatch; }
  void SetParticleBatch(zUInt32 value) { Store(m_uParticleBatch, value); }
  zFloat GetLifeMean() const { return m_fLifeMean; }
  void SetLifeMean(zFloat value);
  zFloat GetLifeBias() const { return m_fLifeBias; }
  void SetLifeBias(zFloat value);
  zFloat GetSizeMean() const { return m_fSizeMean; }
  void SetSizeMean(zFloat value);
  zFloat GetSizeBias() const { return m_fSizeBias; }
  void SetSizeBias(zFloat value);
  bool GetSmallerWithLife() const { return m_bSmallerWithLife; }
  void SetSmallerWithLife(bool value) { Store(m_bSmallerWithLife, value); }
  bool GetOrientWithSpeed() const { return m_bOrientWithSpeed; }
  void SetOrientWithSpeed(bool value) { Store(m_bOrientWithSpeed, value); }
  zFloat GetAspectRatio() const { return m_fAspectRatio; }
  // Re-applies even when the value is the same.
  void SetAspectRatio(zFloat value);
  zFloat GetRotSpeedMean() const { return m_fRotSpeedMean; }
  void SetRotSpeedMean(zFloat value) { Store(m_fRotSpeedMean, value); }
  zFloat GetRotSpeedBias() const { return m_fRotSpeedBias; }
  void SetRotSpeedBias(zFloat value) { Store(m_fRotSpeedBias, value); }
  const zCVec3& GetPosMean() const { return m_v3PosOffset; }
  void SetPosMean(const zCVec3& value) { Store(m_v3PosOffset, value); }
  const zCVec3& GetPosBias() const { return m_v3PosBias; }
  void SetPosBias(const zCVec3& value) { Store(m_v3PosBias, value); }
  const zCVec3& GetSpeedMean() const { return m_v3SpeedMean; }
  void SetSpeedMean(const zCVec3& value) { Store(m_v3SpeedMean, value); }
  const zCVec3& GetSpeedBias() const { return m_v3SpeedBias; }
  void SetSpeedBias(const zCVec3& value) { Store(m_v3SpeedBias, value); }
  const zCVec3& GetAccelMean() const { return m_v3AccelMean; }
  void SetAccelMean(const zCVec3& value) { Store(m_v3AccelMean, value); }
  const zCVec3& GetAccelBias() const { return m_v3AccelBias; }
  void SetAccelBias(const zCVec3& value) { Store(m_v3AccelBias, value); }
  zFloat GetTotalDuration() const { return m_fTotalDuration; }
  void SetTotalDuration(zFloat value);
  const zCColor& GetColor() const { return m_cColor; }
  void SetColor(const zCColor& value) { Store(m_cColor, value); }
  void SetColorAlphaMode(zUInt32 value) { Store(m_eColorAlphaMode, value); }
  void SetMaterialAlphaMode(zUInt32 value) { Store(m_eMaterialAlphaMode, value); }

  zCParticlesEmitterLegacy3dObject* GetEmitter() const { return m_pEmitter; }

  zCVec3 m_v3PosOffset;  // the position mean
  zCVec3 m_v3PosBias{1.0f, 1.0f, 1.0f};
  zCVec3 m_v3SpeedMean{0.0f, 5.0f, 0.0f};
  zCVec3 m_v3SpeedBias;
  zCVec3 m_v3AccelMean;
  zCVec3 m_v3AccelBias;
  bool m_bEmitsOnStart = false;
  bool m_bSmallerWithLife = false;
  bool m_bOrientWithSpeed = false;
  zFloat m_fAspectRatio = 1.0f;
  zFloat m_fRotSpeedMean = 0.0f;
  zFloat m_fRotSpeedBias = 0.0f;
  zFloat m_fSizeMean = 0.2f;
  zFloat m_fSizeBias = 0.0f;
  zFloat m_fLifeMean = 1.0f;  // seconds
  zFloat m_fLifeBias = 0.0f;
  zFloat m_fParticlePerSecond = 10.0f;
  // Saved and edited; the run-time emitter has no batch.
  zUInt32 m_uParticleBatch = 0;
  zFloat m_fTotalDuration = 1.0f;  // seconds of an impulse
  zUInt32 m_eMaterialAlphaMode = 4;  // additive
  zUInt32 m_eColorAlphaMode = 1;     // 0 opaque, 1 fade with life, 2 colour ramp
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCColorRamp m_oColorRamp;
  zCFloatRamp m_oSizeRamp;
  zCTResourceRef<zCTexture> m_oTextureRef;
  zC3dParticleEffectSetting m_oParticleSetting;

 private:
  friend struct zSParticleComponentSteps;

  template <class V>
  void Store(V& field, const V& value) {
    if (field == value) return;
    field = value;
    Apply();
  }
  void SetEmittingFlag(bool emitting);
  void PlaceEmitterNode();

  zCVec3 m_v3EmissionPos;
  zCQuaternion m_qEmissionRot;
  zFloat m_fImpulseLeft = 0.0f;
  zCVec3 m_v3AddedVelocity;  // the impulse's, read by the emitter's callback while it emits
  zCBasic3dGraphNode* m_pEffectNode = nullptr;   // owned; owns the emitter while it holds it
  zCBasic3dGraphNode* m_pEmitterNode = nullptr;  // owned
  zCParticlesEmitterLegacy3dObject* m_pEmitter = nullptr;
  zSParticleEmissionNode* m_pRecord = nullptr;  // the emitter's
  zC3dParticleEffectorFadeWithLife* m_pFade = nullptr;  // the four are the emitter's
  zC3dParticleEffectorColorRampOld* m_pColorRamp = nullptr;
  zC3dParticleEffectorSizeRampOld* m_pSizeRamp = nullptr;
  zC3dParticleModSizeWithLifeOld* m_pSizeWithLife = nullptr;
  bool m_bInImpulseUpdater = false;
  // Read by files before version 6, between their read and the alpha mode they decide.
  bool m_bLoadedAdditive = false;
  bool m_bLoadedBinary = false;
};

class zCGoCptParticleEffect : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptParticleEffect, zCGoComponent, 0x5d13e0e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Particle component", its icon, version 1.1, "Settings" and the "Emit one" button.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptParticleEffect() = default;
  zCGoCptParticleEffect(const zCGoCptParticleEffect&) = delete;
  zCGoCptParticleEffect& operator=(const zCGoCptParticleEffect&) = delete;
  ~zCGoCptParticleEffect() override;

  // Files of version 0 hold a bool and a float before the setting, read and dropped.
  bool Serialize(zISerializer& serializer) override;
  // A node under the scene's root with the run-time effect on its setting and world matrix.
  void Register() override;
  // Destroys the effect and its node.
  void Unregister() override;
  // The setting draws its shapes; the owner still draws its box.
  bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  // The setting's shapes; in a stopped (edited) scene the selection is drawn first, so they show
  // twice there.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // Makes the effect active (it joins the scene's emitters) and starts it with the callback.
  void Play(const zSParticleCallback& callback = {});
  // Live particles finish their lives; the effect leaves the scene's emitters once they are gone.
  void StopEmitting();
  void StopAndClear();
  // Stored, and handed to the effect when there is one. With resync the effect's three lists are
  // bound to the setting again first, so that edits made to its items without notice reach the
  // runtimes.
  void SetWorldMatrix(const zCMatrix4& matrix, bool resync = false);
  // The effect's world matrix from the rotation and position, then one update and simulation step.
  void EmitOneFrame(const zCQuaternion& rotation, const zCVec3& position, const zSTimePair& time);
  // The "Emit one" button: one frame at the owner's place with the scene's time.
  void UiTestEmitOneFrame();
  // The empty box without an effect.
  void GetBounds(zCBox3& out) const;
  void SetVisible(bool visible);

  zCParticlesEmitter3dObject* GetEffect() const { return m_pEffect; }
  zCBasic3dGraphNode* GetNode() const { return m_pNode; }

  zC3dParticleEffectSetting m_oParticleSetting;
  zCMatrix4 m_m4World = zCMatrix4::Identity;

 private:
  zCBasic3dGraphNode* m_pNode = nullptr;            // owned; owns the effect while it holds it
  zCParticlesEmitter3dObject* m_pEffect = nullptr;
};
