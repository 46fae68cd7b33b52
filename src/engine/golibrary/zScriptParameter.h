#pragma once
// Script parameters: a named, typed value that a designer can override, saved inside the object
// that holds it. The kinds hold an integer, a float, a text or a game-object pointer; the pointer
// kind resolves scoped names in the scope of its own game object, m_pGo.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zUniqueNameAccess.h"

class zCGameObject;

class zIScriptParameter : public zISerializable {
  Z_REFLECT_OBJECT(zIScriptParameter, zISerializable, 0x40c0ac4, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Script parameter", its icon, the override switch and the name property.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  const zCString& GetName() const { return m_sName; }
  // The name is given by loading only: the editor's property shows it and changes nothing.
  void SetName(const zCString&) {}

  zCString m_sName;
  zBool m_bOverride = false;
};

class zCScriptParameterInt : public zIScriptParameter {
  Z_REFLECT_OBJECT(zCScriptParameterInt, zIScriptParameter, 0x40c0b86, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The value, shown without a caption.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zInt m_iValue = 0;
};

class zCScriptParameterFloat : public zIScriptParameter {
  Z_REFLECT_OBJECT(zCScriptParameterFloat, zIScriptParameter, 0x40c0b97, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The value, shown without a caption.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zFloat m_fValue = 0.0f;
};

class zCScriptParameterString : public zIScriptParameter {
  Z_REFLECT_OBJECT(zCScriptParameterString, zIScriptParameter, 0x40c1259, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The value, shown without a caption.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zCString m_sValue;
};

// No meta members of its own: the editor edits the pointer through its holder.
class zCScriptParameterGoPtr : public zIScriptParameter {
  Z_REFLECT_OBJECT(zCScriptParameterGoPtr, zIScriptParameter, 0x40c1bd0, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCScriptParameterGoPtr();
  // Takes the source's name, switch, m_pGo and target name, in a pointer of its own that is
  // unbound and resolves through this parameter.
  zCScriptParameterGoPtr(const zCScriptParameterGoPtr& other);
  zCScriptParameterGoPtr& operator=(const zCScriptParameterGoPtr&) = delete;

  bool Serialize(zISerializer& serializer) override;

  // Answers through m_pGo's name access as it is at the time of asking; nothing while it is unset.
  class zCGoScopeAccess : public zIUniqueNameAccess {
   public:
    explicit zCGoScopeAccess(const zCScriptParameterGoPtr& owner) : m_rOwner(owner) {}
    const zCGoArray& GetScopeObjects(const zCString& scope) override;
    zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
    void EnumerateScopes(zIScopeVisitor& visitor) override;

   private:
    zIUniqueNameAccess* Target() const;
    const zCScriptParameterGoPtr& m_rOwner;
  };

  zCGoScopeAccess m_oAccess{*this};
  zCGameObject* m_pGo = nullptr;
  zCTGoPtr<zCGameObject> m_oGoPtr{&m_oAccess, zGOPTR_SCOPE_NONE};
};
