#include "common/files/zResource.h"

#include "common/reflection/zMetaClass.h"

namespace {
constexpr zCStringView kNullArchive = ">NULL_ARCHIVE"_zl;
constexpr zCStringView kNullStream = ">NULL_STREAM"_zl;
}  // namespace

zCResourceRef::zCResourceRef() : m_sArchive(kNullArchive), m_sStream(kNullStream) {}

zCResourceRef::zCResourceRef(const zCStringView& archive, const zCStringView& stream, zCMetaClass* resourceClass)
    : m_sArchive(archive), m_sStream(stream), m_pResourceClass(resourceClass) {
  UpdateNull();
}

void zCResourceRef::Set(const zCStringView& archive, const zCStringView& stream) {
  m_sArchive = archive;
  m_sStream = stream;
  UpdateNull();
}

void zCResourceRef::SetNull() {
  m_sArchive = kNullArchive;
  m_sStream = kNullStream;
  m_bNull = 1;
}

// The reserved names are compared byte for byte: ">null_archive" names an archive.
void zCResourceRef::UpdateNull() {
  m_bNull = (m_sArchive.Equals(kNullArchive) && m_sStream.Equals(kNullStream)) ? 1 : 0;
}

bool zCResourceRef::operator==(const zCResourceRef& other) const {
  return m_bNull == other.m_bNull && m_sArchive.Equals(other.m_sArchive) && m_sStream.Equals(other.m_sStream);
}
