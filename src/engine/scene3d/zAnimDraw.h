#pragma once
// Debug drawing of animations on a skeleton: where each bone travels over a time span, and the
// pose at one time.

#include "common/core/zTypes.h"

class zCAnimation;
class zCSkeleton;
class zIDebugDrawer;

// One magenta line strip per bone through its model-space positions every 0.1 s from the start
// time up to and including the end time (the last step stops at the end), wireframe, width 1.
void zDrawAnimationTrajectories(zCAnimation* animation, zCSkeleton* skeleton, zIDebugDrawer& drawer, zFloat startTime,
                                zFloat endTime);
// The skeleton's bones in the animation's pose at the time, in red.
void zDrawAnimationPose(zCAnimation* animation, zCSkeleton* skeleton, zIDebugDrawer& drawer, zFloat time);
