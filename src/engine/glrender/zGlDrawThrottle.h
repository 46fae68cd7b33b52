#pragma once
// Keeps the driver's queue of submitted but unrastered draws short. The software driver bins every
// triangle of a draw into its tiles before its threads raster them, and when they fall behind it
// opens a new scene instead of waiting: a frame of ten thousand small draws held some 700 MB of
// binned work at its peak, memory the allocator then keeps. A fence closes each slice of submitted
// triangles and the next slice's end waits for it, so at most two slices are queued while the
// driver still rasters one slice as the program submits the next.

#include "common/core/zTypes.h"

class zCGlDrawThrottle {
 public:
  // Triangles per slice: a few megabytes of binned work on the software driver, and a wait per few
  // dozen object draws where the draws are small.
  static constexpr zUInt64 kSliceTriangles = 32768;

  // The fence calls (tests give their own). Place marks the end of the work submitted so far and
  // sends it to the driver; null when the driver has no fences, after waiting for all work instead.
  // Finish waits for a placed mark and frees it.
  struct zSCalls {
    void* (*m_pfnPlace)();
    void (*m_pfnFinish)(void* fence);
  };
  static const zSCalls& GlCalls();

  explicit zCGlDrawThrottle(const zSCalls& calls = GlCalls()) : m_oCalls(calls) {}
  zCGlDrawThrottle(const zCGlDrawThrottle&) = delete;
  zCGlDrawThrottle& operator=(const zCGlDrawThrottle&) = delete;

  // Counts the triangles of a submitted draw; at a slice's end waits for the slice before it.
  void Drawn(zUInt64 triangles);
  // Waits for the open fence and frees it, while its context is still current (module stop).
  void Forget();

 private:
  zSCalls m_oCalls;
  void* m_pOpenFence = nullptr;
  zUInt64 m_uSliceTriangles = 0;
};
