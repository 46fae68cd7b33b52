#pragma once
// The steering forces of the run's movers (starfighters, entity groups, AI ships): flocking against
// their neighbours, seeking and arriving at targets. An entity and each neighbour are read through
// their positioning nodes: position, velocity (a node with a velocity takes part in alignment),
// heading (when it has one) and radius (when it has one). Each force comes back unweighted by any
// other; the entity adds them up and integrates them.

#include "common/math/zVec.h"
#include "game/hud/zVhGlobalPositioningNode.h"

class zCColor;
class zCVhSteeringDef;
class zIDebugDrawer;

using zCVhSteeringNeighbours = zCVhGlobalPositioningNode::zCNodeArray;

// A behaviour whose weight is not above 0 gives the zero vector in every flocking force.

// The mean velocity of the neighbours that take part, less the own one; nothing is subtracted when
// none takes part, so a lone entity is not braked.
zCVec3 zVhSteerAlignment(const zCVhSteeringNeighbours& neighbours, const zCVhSteeringDef& def,
                         const zCVhGlobalPositioningNode& self);
// Towards the neighbours' mean position, of unit length (kept as it is when too short to turn).
zCVec3 zVhSteerCohesion(const zCVhSteeringNeighbours& neighbours, const zCVhSteeringDef& def,
                        const zCVhGlobalPositioningNode& self);
// Away from every neighbour, stronger as the gap between the two surfaces closes; a neighbour on
// the very same point pushes along +z, the one direction both can agree on. A radius not above 0
// leaves nothing to fall off over (files can hold one): zero, where the ratio would divide by it.
zCVec3 zVhSteerSeparation(const zCVhSteeringNeighbours& neighbours, const zCVhGlobalPositioningNode& self,
                          const zCVhSteeringDef& def);
// Sideways, across the own heading, away from the one neighbour with the smallest gap below the
// radius; the nearer and the more ahead it is, the harder. Only x and z are ever non-zero.
zCVec3 zVhSteerShipSeparation(const zCVhSteeringNeighbours& neighbours, const zCVhGlobalPositioningNode& self,
                              const zCVhSteeringDef& def);

// The velocity change that heads straight for the target at the speed.
zCVec3 zVhSteerSeek(const zCVec3& target, const zCVec3& position, const zCVec3& velocity, zFloat fSpeed);
// The velocity that reaches the target and slows inside the slowing distance, in proportion to the
// distance left; (0, 0, 1) is the direction when the two points coincide.
zCVec3 zVhArriveVelocity(const zCVec3& target, const zCVec3& position, zFloat fSpeed, zFloat fSlowingDistance);
zCVec3 zVhSteerArrive(const zCVec3& target, const zCVec3& position, const zCVec3& velocity, zFloat fSpeed,
                      zFloat fSlowingDistance);
// Arriving at a target that moves: its velocity is matched on top.
zCVec3 zVhSteerArriveMoving(const zCVec3& target, const zCVec3& targetVelocity, const zCVec3& position,
                            const zCVec3& velocity, zFloat fSpeed, zFloat fSlowingDistance);

// When a projectile fired at the speed (at least 0.01) from the shooter meets a target moving in a
// straight line: 0 for a target on the shooter or standing still.
zFloat zVhInterceptTime(const zCVec3& shooter, const zCVec3& target, const zCVec3& targetVelocity, zFloat fSpeed);
// Where it meets it.
zCVec3 zVhInterceptPoint(const zCVec3& shooter, const zCVec3& target, const zCVec3& targetVelocity, zFloat fSpeed);

// The wanted velocity towards the target at the speed; (0, 0, speed) when the target is too close
// to give a direction.
zCVec3 zVhSeek(const zCVec3& target, const zCVec3& position, zFloat fSpeed);

// One Euler step: the force is capped at fMaxForce, the velocity grows by force / mass × dt and is
// capped at fMaxSpeed, the position advances by velocity × dt. Products are formed in double and
// stored per component.
void zVhSteeringIntegrate(const zCVec3& force, zCVec3& velocity, zCVec3& position, zFloat fMass, zFloat fMaxForce,
                          zFloat fMaxSpeed, zFloat fDt);

// Appends the nodes of the kind (-1 any) that the behaviour sees from the entity, the entity's own
// node left out: all around within the radius (plus the own radius) when the behaviour sees a full
// circle or the entity has no heading, else the cone of half the angle along the heading.
void zVhGatherNeighbours(const zCVhGlobalPositioningNode& self, zCVhSteeringNeighbours& results, zInt32 iKind,
                         zCVhGlobalPositioningNode* pTree, const zCVhSteeringDef& def);

// The flocking forces over the positioning tree: the neighbours of the kind under the root that the
// definition sees from the node (zVhGatherNeighbours), then the force above, written to out and
// returned. A behaviour switched off (weight not above 0) gives zero without searching the tree.
const zCVec3& zVhCohesionForce(zCVhGlobalPositioningNode* pRoot, zInt32 iKind, zCVec3& out, const zCVhSteeringDef& def,
                               const zCVhGlobalPositioningNode& node);
const zCVec3& zVhSeparationForce(zCVhGlobalPositioningNode* pRoot, zInt32 iKind, zCVec3& out,
                                 const zCVhSteeringDef& def, const zCVhGlobalPositioningNode& node);
// Against ships only (kind 0).
const zCVec3& zVhShipSeparationForce(zCVhGlobalPositioningNode* pRoot, zCVec3& out, const zCVhSteeringDef& def,
                                     const zCVhGlobalPositioningNode& node);

// The shape the behaviour sees from a body: the full circle of its radius (plus the body's own
// radius, for a node that has one) in the ground plane, or the cone of its angle and radius along
// the forward direction, the same cone the neighbour search looks into.
void zVhDrawSteeringDef(const zCVhSteeringDef& def, const zCVec3& position, const zCVec3& forward,
                        const zCColor& colour, zIDebugDrawer& drawer, zFloat fOwnRadius = 0.0f);
