#pragma once
// The rendering context that the renderer has made current, for the system services that hand it to
// the platform. Opaque here; the renderer sets it when it makes its context current and clears it when
// it releases that context at shut-down.

extern void* zCurrentGlContext;
