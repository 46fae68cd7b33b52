#pragma once
// The report section about the machine and the process: "Platform Infos".

#include "common/core/zInfoFeed.h"

class zCPlatformInfoFeed : public zIInfoFeed {
 public:
  // "Platform Infos".
  zCString GetName() const override;
  // "OS" (the system's name), "Exe" (the executable's path, quoted), "Directory" (its folder, with
  // the trailing separator) and "System time" (the local time text), in that order.
  void WriteInfo(zIInfoFeedWriter& writer) override;
};

// The process's platform feed, made on first use and destroyed at exit (leaving the feed list if
// it is still there).
zCPlatformInfoFeed& zGetPlatformInfoFeed();

// Init-term bodies. The platform feed joins the feed list at start-up and leaves it at shut-down.
// The platform facts are worked out at start-up and shut-down and dropped; this fills the
// system-name buffer before anything can fail.
void zRegisterExeNameFeed(bool bStart);
void zLogPlatformInfo(bool bStart);
