#pragma once
// A line of text shown as a textured mesh in the scene: the glyph quads of a bitmap font in one mesh
// on a matrix node under the scene's root, placed by its owner (the 3D text object) through
// SetMatrix so that the text is centred on the owner and zoom units high.

#include "common/core/zString.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoComponent.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"

class zCGraphic3dObject;
class zCMatrix3dGraphNode;

class zCGoCpt3dText : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCpt3dText, zCGoComponent, 0x64544c6, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1 and its icon; the class name is its label.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCpt3dText() = default;
  // The render resources and the node belong to one registration.
  zCGoCpt3dText(const zCGoCpt3dText&) = delete;
  zCGoCpt3dText& operator=(const zCGoCpt3dText&) = delete;
  ~zCGoCpt3dText() override;

  // The text, the zoom, the colour, the font, and the material from version 1.
  bool Serialize(zISerializer& serializer) override;
  // Builds the text's mesh and shows it on a node under the scene's root; an empty text builds
  // nothing.
  void Register() override;
  // Lets every resource of the build go.
  void Unregister() override;

  // The node takes the matrix with its axes scaled to zoom / the font's line height and its origin
  // moved so that the text's box is centred on it. A font of no line height gives the matrix as it
  // is: the scale would divide by 0.
  void SetMatrix(const zCMatrix4& matrix);

  // The node's world box once built; before, a box of 0.25 either way around the owner so that an
  // unbuilt text can still be picked and framed.
  zCBox3 GetWorldBox() const;
  // The text's own box under the node's world matrix once built; before, the world box with the
  // caller's transform left as it was.
  void GetBounds(zSBounds& bounds) const;

  zCMatrix3dGraphNode* GetNode() const { return m_pNode; }
  zCGraphic3dObject* GetGraphic() const { return m_pGraphic; }
  zCMaterial* GetMaterial() const { return zMaterialOf(m_hMaterial); }

  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};  // saved; the mesh is white
  zCTResourceRef<zCFont> m_oFont;              // none: the render module's default font
  zCString m_sText;
  zFloat m_fZoom = 1.0f;                       // the text's height in scene units
  zCTResourceRef<zCMaterial> m_oMaterial;      // none: a material is made

 private:
  // The held font, else the render module's default one.
  zCFont* GetFont() const;

  zCResourceHandle m_hVertexData;
  zCResourceHandle m_hMesh;
  zCResourceHandle m_hGeometry;
  zCResourceHandle m_hMaterial;
  bool m_bBuilt = false;
  zCGraphic3dObject* m_pGraphic = nullptr;  // owned; on m_pNode while built
  zCMatrix3dGraphNode* m_pNode = nullptr;   // owned
};
