/*
 * Computes flocking, seeking, arriving and intercept steering for positioning nodes, and the step
 * that turns a force into movement. The tree-level calls share one path: a steering definition
 * gives the search area, the neighbours are gathered from the tree, and a force function reduces
 * them to one weighted vector. Seek and arrive instead return the change from the current velocity
 * to a desired one. Nothing is kept between calls; results go back by value or into the caller's
 * references. Forces are not limited until the integration step, which caps force first and speed
 * afterwards.
 */
#include "game/run/zVhSteering.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zScalar.h"
#include "game/kit/zVhDistances.h"
#include "game/run/zVhSteeringDef.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A node without a radius counts as a point, so the stale or unset field is not read.
zFloat SizeOf(const zCVhGlobalPositioningNode& node) { return node.m_bHasRadius ? node.m_fRadius : 0.0f; }

zCVec3 Velocity(const zCVhGlobalPositioningNode& node) { return node.m_bHasVelocity ? node.m_v3Velocity : zCVec3::Zero; }

// Two nodes this close have no direction between them.
bool Coincide(zFloat fDistance) { return fDistance < zNORMALIZE_EPSILON; }

// Scales in double and stores each component as a float, as the step's callers expect.
zCVec3 ScaledD(const zCVec3& v, zDouble s) {
  return {static_cast<zFloat>(v.m_fX * s), static_cast<zFloat>(v.m_fY * s), static_cast<zFloat>(v.m_fZ * s)};
}

// Squaring in double keeps large components finite: 1e20 squared overflows a float but not a
// double.
zDouble LengthD(const zCVec3& v) {
  return std::sqrt(static_cast<zDouble>(v.m_fX) * v.m_fX + static_cast<zDouble>(v.m_fY) * v.m_fY +
                   static_cast<zDouble>(v.m_fZ) * v.m_fZ);
}

}  // namespace

// The mean counts only neighbours that have a velocity. The result is a velocity difference, not a
// unit vector: neighbours at 10 and 20 along Z, self at 12 and weight 0.5 give (15 - 12) * 0.5 =
// 1.5 along Z.
zCVec3 zVhSteerAlignment(const zCVhSteeringNeighbours& neighbours, const zCVhSteeringDef& def,
                         const zCVhGlobalPositioningNode& self) {
  if (def.m_fWeight <= 0.0f) return zCVec3::Zero;
  zCVec3 sum = zCVec3::Zero;
  zUInt count = 0;
  for (const zCVhGlobalPositioningNode* n : neighbours) {
    if (!n->m_bHasVelocity) continue;
    sum += n->m_v3Velocity;
    ++count;
  }
  if (count == 0) return zCVec3::Zero;
  return (sum / static_cast<zFloat>(count) - Velocity(self)) * def.m_fWeight;
}

// Only the direction to the neighbours' mean position matters, not how far it is: neighbours at x
// = 4 and x = 8 pull a node at the origin with exactly the weight along +X.
zCVec3 zVhSteerCohesion(const zCVhSteeringNeighbours& neighbours, const zCVhSteeringDef& def,
                        const zCVhGlobalPositioningNode& self) {
  if (def.m_fWeight <= 0.0f || neighbours.GetCount() == 0) return zCVec3::Zero;
  zCVec3 sum = zCVec3::Zero;
  for (const zCVhGlobalPositioningNode* n : neighbours) sum += n->m_v3Position;
  zCVec3 towards = sum / static_cast<zFloat>(neighbours.GetCount()) - self.m_v3Position;
  towards.SafeNormalize();
  return towards * def.m_fWeight;
}

zCVec3 zVhSteerSeparation(const zCVhSteeringNeighbours& neighbours, const zCVhGlobalPositioningNode& self,
                          const zCVhSteeringDef& def) {
  // The radius is a divisor below, so a zero radius has to leave here.
  if (def.m_fWeight <= 0.0f || def.m_fRadius <= 0.0f) return zCVec3::Zero;
  const zFloat R = def.m_fRadius;
  zCVec3 sum = zCVec3::Zero;
  for (const zCVhGlobalPositioningNode* n : neighbours) {
    const zCVec3 away = self.m_v3Position - n->m_v3Position;
    const zFloat dist = away.GetNorm();
    if (Coincide(dist)) {
      // Without a direction to divide out, the push takes a fixed axis at full strength, the same
      // as a touching neighbour gives.
      sum.m_fZ += 1.0f;
      continue;
    }
    // The gap runs between surfaces, and overlap counts as 0. With radius 10, distance 6 and two
    // sizes of 1, the gap is 4 and the push 0.6.
    const zFloat gap = std::max(0.0f, dist - SizeOf(self) - SizeOf(*n));
    sum += away / dist * ((R - gap) / R);
  }
  return sum * def.m_fWeight;
}

// Pushes sideways only, away from the neighbour with the smallest gap; the others add nothing. The
// push grows as that neighbour is nearer and closer to the heading. With radius 20, a point
// neighbour 5 away, 45 degrees off the heading and a half angle of 90 degrees, it is 0.75 * 0.5 =
// 0.375 times the weight.
zCVec3 zVhSteerShipSeparation(const zCVhSteeringNeighbours& neighbours, const zCVhGlobalPositioningNode& self,
                              const zCVhSteeringDef& def) {
  const zFloat w = def.m_fWeight;
  if (w <= 0.0f) return zCVec3::Zero;
  constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
  const zFloat R = def.m_fRadius;
  const zCVec3& F = self.m_v3Direction;
  // Perpendicular to the heading and without a Y part, so this force never lifts or lowers the
  // node.
  const zCVec3 S(-F.m_fZ, 0.0f, F.m_fX);
  const zFloat H = def.m_bFullCircle ? kPi : def.m_fAngle * 0.5f;
  zFloat bestGap = R;
  zFloat d = 0.0f;
  for (const zCVhGlobalPositioningNode* n : neighbours) {
    const zCVec3 D = self.m_v3Position - n->m_v3Position;
    const zFloat dist = D.GetNorm();
    zCVec3 U;
    zFloat gap;
    if (Coincide(dist)) {
      U = D + zCVec3(0.0f, 0.0f, 1.0f);
      gap = dist;
    } else {
      U = D / dist;
      gap = std::max(0.0f, dist - SizeOf(self) - SizeOf(*n));
    }
    // The strict test drops gaps of the radius or more, and on a tie the earlier neighbour stays.
    if (!(gap < bestGap)) continue;
    bestGap = gap;
    // How wide the neighbour looks from here, and how far its near side is.
    const zFloat sizes = SizeOf(self) + SizeOf(*n);
    zFloat alpha = 0.0f;
    // Overlapping sizes would push asin past 1, so they count as filling the whole view.
    if (n->m_bHasRadius) alpha = sizes > dist ? kPi : std::asin(sizes / dist);
    const zFloat e = n->m_bHasRadius ? dist - n->m_fRadius : dist;
    const zFloat beta = std::acos(std::clamp(zCVec3::Dot(-U, F), -1.0f, 1.0f));
    // The angle from the heading to the neighbour's edge; zero or less means the heading points
    // into it, which gives the full factor.
    const zFloat delta = std::fabs(beta) - std::fabs(alpha);
    const zFloat h = delta > 0.0f ? 1.0f - delta / H : 1.0f;
    // U points from the neighbour to this node, so the sign selects the side facing away from it.
    // A neighbour dead ahead gives 0 and takes the positive side.
    const zFloat s = zCVec3::Dot(U, S) >= 0.0f ? 1.0f : -1.0f;
    d = s * (1.0f - e / R) * h;
  }
  return S * (d * w);
}

zCVec3 zVhSteerSeek(const zCVec3& target, const zCVec3& position, const zCVec3& velocity, zFloat fSpeed) {
  zCVec3 desired = zCVec3::Zero;
  zVec3SetLength(target - position, desired, fSpeed);
  return desired - velocity;
}

// Full speed outside the slowing distance, then falling in proportion: speed 20 and slowing
// distance 10 give 10 at distance 5.
zCVec3 zVhArriveVelocity(const zCVec3& target, const zCVec3& position, zFloat fSpeed, zFloat fSlowingDistance) {
  const zCVec3 towards = target - position;
  const zFloat dist = towards.GetNorm();
  const zCVec3 unit = Coincide(dist) ? zCVec3(0.0f, 0.0f, 1.0f) : towards / dist;
  return unit * std::min(fSpeed, dist / fSlowingDistance * fSpeed);
}

zCVec3 zVhSteerArrive(const zCVec3& target, const zCVec3& position, const zCVec3& velocity, zFloat fSpeed,
                      zFloat fSlowingDistance) {
  return zVhArriveVelocity(target, position, fSpeed, fSlowingDistance) - velocity;
}

// Adding the target's velocity makes the force vanish once the node sits on the target and moves
// with it.
zCVec3 zVhSteerArriveMoving(const zCVec3& target, const zCVec3& targetVelocity, const zCVec3& position,
                            const zCVec3& velocity, zFloat fSpeed, zFloat fSlowingDistance) {
  return zVhArriveVelocity(target, position, fSpeed, fSlowingDistance) + targetVelocity - velocity;
}

// Solves the triangle by the law of sines, as both sides are flown in the same time. A target 30
// away crossing at right angles at 6, with a shot speed of 10, gives sin B = 0.6, sine 0.8 at the
// meeting point and a time of 30 / 0.8 / 10 = 3.75. A target at rest or on the shooter gives 0, so
// zVhInterceptPoint returns its present position.
zFloat zVhInterceptTime(const zCVec3& shooter, const zCVec3& target, const zCVec3& targetVelocity, zFloat fSpeed) {
  const zFloat s = std::max(fSpeed, 0.01f);
  const zCVec3 D = shooter - target;
  zCVec3 toShooter = D, heading = targetVelocity;
  if (!toShooter.SafeNormalize() || !heading.SafeNormalize()) return 0.0f;
  // The triangle shooter, target, meeting point: A at the target, B at the shooter.
  const zFloat A = std::acos(std::clamp(zCVec3::Dot(toShooter, heading), -1.0f, 1.0f));
  const zFloat v = targetVelocity.GetNorm();
  const zFloat B = std::asin(std::clamp(v / s * std::sin(A), -1.0f, 1.0f));
  const zFloat atMeeting = std::sin(std::numbers::pi_v<zFloat> - (A + B));
  // A target flying straight at the shooter or straight away leaves no triangle: the closing speed
  // decides, and a target that flies away faster than the shot is never met.
  if (std::fabs(atMeeting) < 1e-6f) {
    // The cosine is 1 for a target coming in and -1 for one leaving: at distance 30, shot speed 10
    // and target speed 5 leaving, the closing speed is 5 and the time 6.
    const zFloat closing = s + v * std::cos(A);
    return closing > 0.0f ? D.GetNorm() / closing : 0.0f;
  }
  return D.GetNorm() * std::sin(A) / atMeeting / s;
}

zCVec3 zVhInterceptPoint(const zCVec3& shooter, const zCVec3& target, const zCVec3& targetVelocity, zFloat fSpeed) {
  return target + targetVelocity * zVhInterceptTime(shooter, target, targetVelocity, fSpeed);
}

void zVhGatherNeighbours(const zCVhGlobalPositioningNode& self, zCVhSteeringNeighbours& results, zInt32 iKind,
                         zCVhGlobalPositioningNode* pTree, const zCVhSteeringDef& def) {
  if (!pTree) return;
  // A cone needs an axis, so a node without a direction searches the circle. The circle is widened
  // by the node's own size, the cone is not.
  if (def.m_bFullCircle || !self.m_bHasDirection) {
    zCVhGlobalPositioningNode::QueryInRadius(pTree, results, &self, iKind, self.m_v3Position,
                                             def.m_fRadius + SizeOf(self));
    return;
  }
  zCVhGlobalPositioningNode::QueryInCone(pTree, results, &self, iKind, self.m_v3Position, self.m_v3Direction,
                                         def.m_fRadius, def.m_fAngle * 0.5f);
}

namespace {

using zFnFlockingForce = zCVec3 (*)(const zCVhSteeringNeighbours&, const zCVhGlobalPositioningNode&,
                                    const zCVhSteeringDef&);

// Clears the output before the weight test, so a switched-off force does not keep its last value,
// and skips the tree search in that case. The returned reference is the caller's own output.
const zCVec3& FlockOverTree(zFnFlockingForce pfnForce, zCVhGlobalPositioningNode* pRoot, zInt32 iKind, zCVec3& out,
                            const zCVhSteeringDef& def, const zCVhGlobalPositioningNode& node) {
  out = zCVec3::Zero;
  if (def.m_fWeight <= 0.0f) return out;
  zCVhSteeringNeighbours neighbours;
  zVhGatherNeighbours(node, neighbours, iKind, pRoot, def);
  out = pfnForce(neighbours, node, def);
  return out;
}

// Swaps the last two arguments so that cohesion fits the shared function pointer type.
zCVec3 CohesionOf(const zCVhSteeringNeighbours& neighbours, const zCVhGlobalPositioningNode& node,
                  const zCVhSteeringDef& def) {
  return zVhSteerCohesion(neighbours, def, node);
}

}  // namespace

const zCVec3& zVhCohesionForce(zCVhGlobalPositioningNode* pRoot, zInt32 iKind, zCVec3& out, const zCVhSteeringDef& def,
                               const zCVhGlobalPositioningNode& node) {
  return FlockOverTree(&CohesionOf, pRoot, iKind, out, def, node);
}

const zCVec3& zVhSeparationForce(zCVhGlobalPositioningNode* pRoot, zInt32 iKind, zCVec3& out,
                                 const zCVhSteeringDef& def, const zCVhGlobalPositioningNode& node) {
  return FlockOverTree(&zVhSteerSeparation, pRoot, iKind, out, def, node);
}

const zCVec3& zVhShipSeparationForce(zCVhGlobalPositioningNode* pRoot, zCVec3& out, const zCVhSteeringDef& def,
                                     const zCVhGlobalPositioningNode& node) {
  return FlockOverTree(&zVhSteerShipSeparation, pRoot, 0, out, def, node);
}

// The new velocity moves the position, so the order of the updates matters. With mass 2, force 30
// capped to 20 and a step of 0.1, a node at rest gains speed 1 and moves 0.1. The mass must not be
// zero.
void zVhSteeringIntegrate(const zCVec3& force, zCVec3& velocity, zCVec3& position, zFloat fMass, zFloat fMaxForce,
                          zFloat fMaxSpeed, zFloat fDt) {
  zCVec3 f = force;
  const zDouble forceLength = LengthD(f);
  if (forceLength > fMaxForce) f = ScaledD(f, fMaxForce / forceLength);
  velocity += ScaledD(f, (1.0 / fMass) * fDt);
  const zDouble speed = LengthD(velocity);
  if (speed > fMaxSpeed) velocity = ScaledD(velocity, fMaxSpeed / speed);
  position += ScaledD(velocity, fDt);
}

zCVec3 zVhSeek(const zCVec3& target, const zCVec3& position, zFloat fSpeed) {
  zCVec3 out;
  // With no direction to the target, the result still has the asked speed, along +Z.
  if (!zVec3SetLength(target - position, out, fSpeed)) return {0.0f, 0.0f, fSpeed};
  return out;
}

void zVhDrawSteeringDef(const zCVhSteeringDef& def, const zCVec3& position, const zCVec3& forward,
                        const zCColor& colour, zIDebugDrawer& drawer, zFloat fOwnRadius) {
  if (def.m_bFullCircle) {
    // Adds the own radius as the circle search does, so the drawing shows the area searched.
    drawer.DrawCircle(position, def.m_fRadius + fOwnRadius, zCVec3(0.0f, 1.0f, 0.0f), zSDrawParams(colour));
    return;
  }
  zDrawDirectionCone(position, drawer, forward, colour, def.m_fRadius, def.m_fAngle);
}
