#pragma once
// Objects that try engine features inside a level: the audio listener placed at an object, a
// localized sentence shown above one, a 3D polyline, the pad's state on screen with signals on four
// pad buttons, and a cone tested against a sphere. Start-up files them all under the "Test"
// category (zSetAllSampleTestGoClassIcon).

#include "common/files/zLocalSentence.h"
#include "common/math/zLine3d.h"
#include "common/math/zShapes.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoSignals.h"

class zCUIWindow;

// Places the audio module's listener at its position, facing along its rotation, once at start.
class zCAudioListenerTestGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCAudioListenerTestGo, zCPosRotGo, 0x3b7, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  void Start() override;
  // The class icon at the position and a white arrow 3 long along the listener's forward axis.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  // The stored rotation applied to +Z.
  zCVec3 GetForward() const;
};

// A localized sentence drawn as white 3D text one unit above the object.
class zCLocalTestGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCLocalTestGo, zCPosRotGo, 0x51709d1, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;
  // The sentence's table is bound (wide text when m_bUtf8) while the object is registered.
  void Register() override;
  void Unregister() override;
  void DrawDebug(zIDebugDrawer& drawer) override;

  bool GetUtf8() const { return m_bUtf8; }
  // On a registered object the table is bound again with the new flags.
  void SetUtf8(bool utf8);
  // The resource load flags the sentence's table is bound with.
  zUInt32 GetSentenceLoadFlags() const;

  zCLocalSentence m_oSentence;
  bool m_bUtf8 = false;
};

// A 3D polyline to edit in the editor; it starts as a closed ring of 10 points of radius 1 in the
// XZ plane.
class zCLine3dTestGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCLine3dTestGo, zCPosRotGo, 0x3b8, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCLine3dTestGo();
  bool Serialize(zISerializer& serializer) override;

  zCLine3d m_oWorldLine;
};

// Shows the first pad's state in a window at the lower left of the UI root while registered, and
// fires one signal per press of each of the four face buttons.
class zCInputTestGo : public zTGoWithSignals<zIImmaterialGo> {
  Z_REFLECT_OBJECT(zCInputTestGo, zIImmaterialGo, 0x26e2, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCInputTestGo();
  zCInputTestGo(const zCInputTestGo&) = delete;
  zCInputTestGo& operator=(const zCInputTestGo&) = delete;
  ~zCInputTestGo() override { DestroyWindow(); }

  bool Serialize(zISerializer& serializer) override;
  void Register() override;
  void Unregister() override;
  // Fires the signal of each face button that went down in this frame's poll.
  void Update(const zSTimePair* time) override;

  zCUIWindow* GetWindow() const { return m_pWindow; }

  bool m_bDrawLabels = false;
  zCGameCallSignal m_oButton0Signal;
  zCGameCallSignal m_oButton1Signal;
  zCGameCallSignal m_oButton2Signal;
  zCGameCallSignal m_oButton3Signal;

 private:
  void DestroyWindow();

  zCUIWindow* m_pWindow = nullptr;  // owned, while registered
};

// A cone and a sphere, drawn bright when they intersect and dark when they do not.
class zCGeomtryIntersectTestGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCGeomtryIntersectTestGo, zCGameObject, 0x3ad, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  bool Intersects() const;

  zCCone m_oCone1{zCVec3(1.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f), 1.0f, 0.7853982f};
  zCSphere m_oSphere2{zCVec3(-1.0f, 0.0f, 0.0f), 1.0f};
  bool m_bDisplayBoundingSphere1 = false;
  bool m_bDisplayBoundingAABox1 = false;
  bool m_bDisplayBoundingSphere2 = false;
};
