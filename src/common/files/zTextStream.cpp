/*
 * Implements a resource whose content is just its stream's file path, so loading opens no file,
 * and the fatal stop for attempts to copy a resource.
 */
#include "common/files/zTextStream.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/core/zFatalError.h"

#include <cstdio>
#include <cstdlib>

namespace {
zCTResourceManager<zCTextStream> g_oTextStreams;
}  // namespace

void zFailResourceCopy(const zCMetaClass* meta) {
  zLogLine("Fatal error: the resource class \"%s\" was asked to copy a resource; resources are never copied",
           meta ? meta->GetName().GetText() : "?");
  zFatalError(nullptr);
  // _Exit flushes no stdio buffers and runs no static destructors, so the log text would be lost
  // without this.
  std::fflush(nullptr);
  std::_Exit(zFATAL_ERROR_EXIT_CODE);
}

void zCTextStream::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Text resource"_zl);
  zRegisterResourceFilePattern("*.gm"_zl, meta);
  zRefuseResourceCopies<zCTextStream>(meta);
}

bool zCTextStream::LoadFromSource() {
  if (m_pStream)
    m_sText = m_pStream->m_sFilePath;
  else
    m_sText.Clear();
  return true;
}

void zCTextStream::MakeDefault() {
  zIResource::MakeDefault();
  m_sText.Clear();
}

void zCTextStream::Unload() {
  m_sText.Clear();
  m_uLoaded = 0;
  m_uWatching = 0;
}
