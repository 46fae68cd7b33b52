#pragma once
// The text stream: a resource that stands for a text file of the data root. Its text is the
// file's full path; readers open the file themselves.

#include "common/files/zResource.h"

class zCTextStream : public zIResource {
  Z_REFLECT_OBJECT(zCTextStream, zIResource, 0x14ff224, concrete)

 public:
  // Label "Text resource", file pattern "*.gm".
  static void StaticConstructor(zCMetaClass* meta);

  // The text becomes the stream's file path (empty without a stream); never fails.
  bool LoadFromSource() override;
  void MakeDefault() override;
  void Unload() override;

  const zCString& GetText() const { return m_sText; }

  zCString m_sText;
};

// Resources are never copied: a copy through the meta class ends the program.
[[noreturn]] void zFailResourceCopy(const zCMetaClass* meta);

// Gives a resource class's meta class a copy callback that ends the program.
template <class T>
void zRefuseResourceCopies(zCMetaClass* meta) {
  meta->SetCallbacks([](void* memory) -> void* { return ::new (memory) T(); },
                     [](void*, const void*) -> void* { zFailResourceCopy(T::GetStaticMetaClass()); },
                     [](void* instance) { static_cast<T*>(instance)->~T(); }, nullptr);
}
