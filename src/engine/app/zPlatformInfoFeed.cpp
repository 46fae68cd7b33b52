/*
 * Reports the system's name, the executable and the time as one section of the info feeds.
 * Registration and removal both go through the same function-local object, so the pointer put on
 * the list is the one taken off.
 */
#include "engine/app/zPlatformInfoFeed.h"

#include "engine/app/zPlatformInfo.h"
#include "engine/app/zSystemText.h"

zCString zCPlatformInfoFeed::GetName() const { return zCString("Platform Infos"_zl); }

void zCPlatformInfoFeed::WriteInfo(zIInfoFeedWriter& writer) {
  // The name and folder are appended, so these strings have to start empty.
  zCString os, exe, folder, time;
  zAppendOsName(os);
  zGetModulePath(exe);
  zGetExeFolder(folder);
  zGetTimeText(zGetCurrentTime(), time);
  writer.WriteLine("OS"_zl, os);
  writer.WriteQuotedLine("Exe"_zl, exe);
  writer.WriteLine("Directory"_zl, folder);
  writer.WriteLine("System time"_zl, time);
}

zCPlatformInfoFeed& zGetPlatformInfoFeed() {
  static zCPlatformInfoFeed s_feed;
  return s_feed;
}

void zRegisterExeNameFeed(bool bStart) {
  zCPlatformInfoFeed& feed = zGetPlatformInfoFeed();
  if (bStart) zRegisterInfoFeed(&feed);
  else zUnregisterInfoFeed(&feed);
}

void zLogPlatformInfo(bool) {
  zCString os, exe, folder;
  zAppendOsName(os);
  zGetModulePath(exe);
  zGetExeFolder(folder);
}
