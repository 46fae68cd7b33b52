#include "game/ship/zBasicHexNode.h"

#include "engine/game/zGameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A ship's scene object, placed and turned.
class zCHexOwnerGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCHexOwnerGo, zCGameObject, 0x7e57a1e6, concrete)

 public:
  zCVec3 GetPos() const override { return m_v3Pos; }
  zCQuaternion GetRot() const override { return m_qRot; }

  zCVec3 m_v3Pos = zCVec3::Zero;
  zCQuaternion m_qRot = zCQuaternion::Identity;
};

std::vector<const zCBasicHexNode*> Children(const zCBasicHexNode& parent) {
  std::vector<const zCBasicHexNode*> out;
  for (const zCBasicHexNode* n = parent.m_oChildren.m_pFirst; !zCBasicHexNode::IsEnd(n); n = n->m_pNext) out.push_back(n);
  return out;
}

void ExpectNear(const zCVec3& a, const zCVec3& b) {
  EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f);
  EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f);
}

} // namespace

TEST(zBasicHexNode, LinkingInsertsAtTheHeadAndUnlinkingMendsTheChain) {
  zCBasicHexNode parent;
  EXPECT_TRUE(zCBasicHexNode::IsEnd(parent.m_oChildren.m_pFirst));
  zCBasicHexNode a, b, c;
  a.LinkTo(parent);
  EXPECT_EQ(parent.m_oChildren.m_pLast, &a);
  b.LinkTo(parent);
  c.LinkTo(parent);
  EXPECT_EQ(Children(parent), (std::vector<const zCBasicHexNode*>{&c, &b, &a}));
  EXPECT_EQ(parent.m_oChildren.m_uCount, 3u);
  EXPECT_EQ(a.m_pPrev, &b);
  EXPECT_EQ(b.m_pParent, &parent);

  b.Unlink(); // the middle
  EXPECT_EQ(Children(parent), (std::vector<const zCBasicHexNode*>{&c, &a}));
  EXPECT_EQ(a.m_pPrev, &c);
  EXPECT_EQ(b.m_pParent, nullptr);
  EXPECT_EQ(b.m_pOwnerList, nullptr);
  a.Unlink(); // the last
  EXPECT_EQ(parent.m_oChildren.m_pLast, &c);
  EXPECT_TRUE(zCBasicHexNode::IsEnd(c.m_pNext));
  {
    zCBasicHexNode d;
    d.LinkTo(parent);
    c.Unlink(); // the first, then the destructor unlinks the only one
  }
  EXPECT_EQ(parent.m_oChildren.m_uCount, 0u);
  EXPECT_TRUE(zCBasicHexNode::IsEnd(parent.m_oChildren.m_pFirst));
  EXPECT_EQ(parent.m_oChildren.m_pLast, nullptr);
}

TEST(zBasicHexNode, AnglesAndCellsComposeDownTheTree) {
  zCBasicHexNode ship, hex, ext;
  ship.m_oCell = {1, 0};
  ship.m_uAngle = 4;
  hex.LinkTo(ship);
  hex.m_oCell = {1, 0};
  hex.m_uAngle = 5;
  ext.LinkTo(hex);
  ext.m_oCell = {0, 1};
  ext.m_uAngle = 2;
  EXPECT_EQ(hex.GetGlobalAngle(), 3u);
  EXPECT_EQ(ext.GetGlobalAngle(), 5u);
  // Each cell's centre is its parent's centre plus its own, turned by the parent's global angle.
  for (const zCBasicHexNode* n : {&hex, &ext}) {
    const zSHexCellPos p = n->m_pParent->GetGlobalCell();
    const zSHexCellPos g = n->GetGlobalCell();
    zCVec3 turned;
    zCQuaternion::Rotate(turned, zHexCellCentre(n->m_oCell.m_iCol, n->m_oCell.m_iRow), zHexAngleRotation(n->m_pParent->GetGlobalAngle()));
    ExpectNear(zHexCellCentre(g.m_iCol, g.m_iRow), zHexCellCentre(p.m_iCol, p.m_iRow) + turned);
  }
  ship.m_oCell = {0, 0};
  ship.m_uAngle = 3;
  hex.m_uAngle = 0;
  EXPECT_EQ(hex.GetGlobalCell(), (zSHexCellPos{-1, -1}));
}

TEST(zBasicHexNode, TheRootOwnerPlacesTheTreeInTheWorld) {
  zCHexOwnerGo owner;
  owner.m_v3Pos = {10.0f, 2.0f, -3.0f};
  owner.m_qRot = zHexAngleRotation(1); // a quarter of the way round would do as well; any turn about +Y
  zCBasicHexNode ship, hex;
  hex.LinkTo(ship);
  hex.m_oCell = {0, 1};
  hex.m_uAngle = 2;
  EXPECT_EQ(hex.GetRootOwner(), nullptr);
  EXPECT_EQ(hex.GetGlobalRotation(), zHexAngleRotation(2));
  ExpectNear(hex.GetGlobalPosition(), zHexCellCentre(0, 1));

  ship.m_pRootOwner = &owner;
  EXPECT_EQ(hex.GetRootOwner(), &owner);
  // Owner turn 60 degrees, hex turn 120: 180 degrees about +Y.
  const zCQuaternion q = hex.GetGlobalRotation();
  EXPECT_NEAR(std::abs(q.m_fY), 1.0f, 1e-6f);
  EXPECT_NEAR(q.m_fW, 0.0f, 1e-6f);
  // The owner turns the centre 60 degrees, onto its direction-1 neighbour's spot, then moves it.
  const zCVec3 expected = zHexCellCentre(-1, 0) + owner.m_v3Pos;
  ExpectNear(hex.GetGlobalPosition(), expected);
  const zCMatrix4 m = hex.GetGlobalMatrix();
  ExpectNear(m.GetTranslation(), expected);

  // A non-commuting owner turn checks the order of the product.
  owner.m_qRot = {std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f)};
  const zCQuaternion o = owner.m_qRot, h = zHexAngleRotation(2);
  const zCQuaternion got = hex.GetGlobalRotation();
  EXPECT_NEAR(got.m_fX, o.m_fW * h.m_fX + o.m_fX * h.m_fW + o.m_fZ * h.m_fY - o.m_fY * h.m_fZ, 1e-6f);
  EXPECT_NEAR(got.m_fZ, o.m_fW * h.m_fZ + o.m_fZ * h.m_fW + o.m_fY * h.m_fX - o.m_fX * h.m_fY, 1e-6f);
  EXPECT_NE(got.m_fZ, 0.0f);
}
