#pragma once
// Cooked shader variants. With cooked shaders on, every variant a shader makes is also written into
// a file of its own under the data root's "_Cooking" folder: the record below, holding the two
// programs' sources after preprocessing with the variant's defines. Later runs build the variant
// from that text and never read or preprocess the shader's sources. The text is Cg source, not
// compiled code, so a record stays valid whatever the back end compiles it to.
//
// A shader's cooked files lie beside its cooked marker ("<stream>.Shader.gen", empty) and are named
// "<stream>~UID<key in decimal>.ShaderVariant.gen".

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zArchive.h"
#include "common/files/zResource.h"
#include "common/reflection/zSerializable.h"

class zCShaderVariantCache : public zISerializable {
  Z_REFLECT_OBJECT(zCShaderVariantCache, zISerializable, 0x66FB2D1, concrete)
  Z_REFLECT_MEMBERS

 public:
  // No label and no editor members: the record is only ever made by its loader.
  static void StaticConstructor(zCMetaClass* meta);

  // "m_sPxCode", "m_sVxCode", "m_sVxFileName", "m_sPxFileName", "m_uUid", then the shader's
  // reference one level deeper; the first failure stops it.
  bool Serialize(zISerializer& serializer) override;

  zCString m_sVxCode;
  zCString m_sPxCode;
  zCString m_sVxFileName;  // the sources the texts were preprocessed from
  zCString m_sPxFileName;
  zUInt64 m_uUid = 0;      // the variant key
  zCResourceRef m_oShader;
};

// The record as the root "Cache" of a binary object file held in memory; false (the record possibly
// half-read) when the bytes are not that. name is the file the loader's reports name.
bool zLoadShaderVariantCache(const void* bytes, zUInt32 size, const zCStringView& name, zCShaderVariantCache& record);
// The same from a file; false when it cannot be read.
bool zReadShaderVariantCache(const zCStringView& path, zCShaderVariantCache& record);
// Writes the record through a temporary file renamed into place; false when nothing was written.
bool zWriteShaderVariantCache(zCShaderVariantCache& record, const zCStringView& path);

// "~UID" + the key as an unsigned decimal number: what follows the stream name in a cooked variant
// file's name, before its ".ShaderVariant.gen".
void zAppendCookedVariantTag(zCString& path, zUInt64 key);
// The key of a cooked variant file of the stream file name (the stream name after its last folder):
// the name must be exactly that, "~UID", one to twenty decimal digits that fit 64 bits, and
// ".ShaderVariant.gen". False for anything else, another shader's files included.
bool zParseCookedVariantFileName(const zCStringView& fileName, const zCStringView& streamFileName, zUInt64& key);
