#pragma once
// A texture shown as one camera-facing particle on a node of the scene: a marker in the 3D view for
// objects that have no geometry of their own. The owner places it and shows it; it starts hidden.

#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "engine/game/zGoComponent.h"
#include "engine/render/zTexture.h"

class zCBasic3dGraphNode;
class zCPartHolder3dObject;

class zCGoCpt3dIcon : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCpt3dIcon, zCGoComponent, 0x8e4ee1, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "3d icon component", version 1.2, the properties "Texture" and "Position offset".
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCpt3dIcon() = default;
  // The node and its holder are the scene's while registered.
  zCGoCpt3dIcon(const zCGoCpt3dIcon&) = delete;
  zCGoCpt3dIcon& operator=(const zCGoCpt3dIcon&) = delete;
  ~zCGoCpt3dIcon() override;

  // Only the component header is saved: the texture and offset are set by the owner's code.
  // A hidden node under the scene's root holding the particle holder and its one particle.
  void Register() override;
  // Destroys the node, and the holder with it.
  void Unregister() override;

  void SetPosition(const zCVec3& position);
  void SetVisible(bool visible);
  void SetColor(const zCColor& color);

  const zCTResourceRef<zCTexture>& UIGetTextureRef() const { return m_oTexture; }
  // Takes the names; a registered icon shows the new texture at once.
  void UISetTextureRef(const zCTResourceRef<zCTexture>& ref);
  const zCVec3& GetPosOffset() const { return m_v3PosOffset; }
  void SetPosOffset(const zCVec3& offset) { m_v3PosOffset = offset; }

  zCBasic3dGraphNode* GetNode() const { return m_pNode; }

  zCTResourceRef<zCTexture> m_oTexture;
  zCVec3 m_v3PosOffset{0.0f, 2.0f, 0.0f};

 private:
  void ApplyTexture();

  zCPartHolder3dObject* m_pHolder = nullptr;  // owned by m_pNode
  zCBasic3dGraphNode* m_pNode = nullptr;      // owned
  // The icon's particle, by index: the tank's array may move when it grows.
  zUInt m_uParticle = 0;
};
