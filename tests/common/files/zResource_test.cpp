#include "common/files/zResource.h"

#include "common/reflection/zMetaClass.h"

#include <gtest/gtest.h>

namespace {

class Texture : public zIResource {
  Z_REFLECT_OBJECT(Texture, zIResource, 0x7E57101, concrete)
};

}  // namespace

TEST(zCResourceRef, EveryReferenceStartsAsTheNullReferenceAndTheNamesDecideNullness) {
  zCResourceRef ref;
  EXPECT_TRUE(ref.IsNull());
  EXPECT_TRUE(ref.m_sArchive.Equals(">NULL_ARCHIVE"_zl));
  EXPECT_TRUE(ref.m_sStream.Equals(">NULL_STREAM"_zl));
  EXPECT_EQ(ref.m_sArchive.GetCapacity(), 0u) << "the null names are referenced, not copied";

  ref.Set(">null_archive"_zl, ">NULL_STREAM"_zl);
  EXPECT_FALSE(ref.IsNull()) << "reserved names compare byte for byte";
  ref.Set(">NULL_ARCHIVE"_zl, ">NULL_STREAM"_zl);
  EXPECT_TRUE(ref.IsNull());

  zCResourceRef a(">ui"_zl, "icons\\a.png"_zl, nullptr), b(">UI"_zl, "icons\\a.png"_zl, nullptr);
  EXPECT_FALSE(a == b) << "equality counts letter case";
  EXPECT_TRUE(a == zCResourceRef(a));
}

TEST(zCTResourceRef, CopiesShareTheResourceAndAssignmentsLetItGo) {
  Texture texture;
  {
    zCTResourceRef<Texture> ref;
    EXPECT_EQ(ref.m_pResourceClass, Texture::GetStaticMetaClass());
    ref.Set("ui"_zl, "a.png"_zl);
    ref.GetHandle() = &texture;
    EXPECT_EQ(texture.GetUseCount(), 1u);

    zCTResourceRef<Texture> copy(ref);
    EXPECT_EQ(texture.GetUseCount(), 2u) << "copying a reference raises the resource's count";
    EXPECT_EQ(copy.Get(), &texture);
    EXPECT_EQ(copy.GetHandle().m_pOwner, &copy);

    zCTResourceRef<Texture> assigned;
    assigned.GetHandle() = &texture;
    EXPECT_EQ(texture.GetUseCount(), 3u);
    assigned = ref;
    EXPECT_EQ(texture.GetUseCount(), 2u) << "an assigned reference lets its resource go";
    EXPECT_TRUE(assigned.GetHandle().IsEmpty());
    EXPECT_TRUE(assigned.m_sStream.Equals("a.png"_zl));
    EXPECT_FALSE(assigned.IsNull());

    copy.Release();
    copy.Release();
    EXPECT_EQ(texture.GetUseCount(), 1u);
  }
  EXPECT_EQ(texture.GetUseCount(), 0u) << "destroying a reference lowers the count; the resource stays";
}

TEST(zCTResourceRef, ReferencesMovedByAnArrayPointTheirHandlesBackAtThemselves) {
  Texture texture;
  zCTArray<zCTResourceRef<Texture>> refs;
  for (int i = 0; i < 8; ++i) refs.AppendDefault().GetHandle() = &texture;
  refs.AppendDefault();  // the block moves
  refs.RemoveAt(0);      // and the tail shifts
  EXPECT_EQ(texture.GetUseCount(), 7u);
  for (zUInt32 i = 0; i < refs.GetCount(); ++i) EXPECT_EQ(refs[i].GetHandle().m_pOwner, &refs[i]);

  zCTArray<zCTResourceRef<Texture>> copy(refs);
  EXPECT_EQ(texture.GetUseCount(), 14u);
  copy.Free();
  refs.Free();
  EXPECT_EQ(texture.GetUseCount(), 0u);
}

TEST(zIResource, TheUseCountStartsAtZeroAndTheClassIsAbstract) {
  Texture texture;
  EXPECT_EQ(texture.GetUseCount(), 0u);
  EXPECT_EQ(zIResource::GetStaticClassId(), 0x17b6u);
  EXPECT_EQ(texture.GetClassId(), Texture::GetStaticClassId()) << "an instance answers its own class";
  EXPECT_TRUE(zIResource::GetStaticMetaClass()->HasFlags(zMETA_ABSTRACT));
  EXPECT_TRUE(Texture::GetStaticMetaClass()->IsKindOf(zISerializable::GetStaticMetaClass()));
}
