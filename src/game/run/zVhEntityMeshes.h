#pragma once
// The meshes of the run's bodies, which the ship's hexes build the same way: a mesh hung on a node
// in a material, and a body that plays its skeleton's rest animation when it has one.

#include "common/files/zResource.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/zGeometry.h"

class zCAnimDictionnary;
class zCBasic3dGraphNode;
class zCMaterialOverride;

// Builds the mesh of a body on its node: the geometry (resolved when not yet) in the material, when
// one is named, through the override. Null without geometry or node.
zCGraphic3dObject* zVhHangMesh(zCBasic3dGraphNode* pNode, zCTResourceRef<zCGeometry>& geometry,
                               zCTResourceRef<zCMaterial>& material, zCMaterialOverride& materialOverride);

// The body of a run object on its geometry (resolved when not yet): when the geometry has a
// skeleton, an animated object playing the dictionary's "Static" in a loop (its bind pose without
// one); else a graphic object. Null without geometry.
zCGraphic3dObject* zVhMakeBody(zCTResourceRef<zCGeometry>& geometry, zCAnimDictionnary& animations, bool& bAnimated,
                               zCResourceHandle& hStatic);
