// The editor's pick and draw adapters of ship-design cells, as the registry builds them: found by
// class id under their interfaces, built in place, copied as fresh adapters, and offering nothing
// to pick or draw on a ship without a design.

#include "game/ship/zShipHexCellAdapters.h"

#include "common/math/zRecordingDrawer.h"
#include "game/ship/zVhLibraryObjects.h"
#include "reflect/zProgramStartup.h"

#include "common/reflection/zMetaClassLister.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row per adapter: the class name expected in the registry, the id it is looked up by, and the
// interface its class must have as parent.
struct AdapterCase {
  const char* name;
  zUInt32 id;
  // A function rather than a stored pointer: the table is initialised before the test body starts
  // the registry, so the interface class is asked for only inside the loop, after
  // zStartProgramRegistry.
  zCMetaClass* (*interfaceClass)();
};

const AdapterCase kAdapters[] = {
    {"zCShipHexCellPick3dAdapter", 0x84524f, [] { return zIPick3dAccess::GetStaticMetaClass(); }},
    {"zCShipHexCellDraw3dAdapter", 0x246fd0, [] { return zIDraw3dAccess::GetStaticMetaClass(); }},
};

// A cast from void* moves no address, so this holds only while the zCMetaAdapter part lies at the
// very start of the object.
zCMetaAdapter* AsAdapter(void* object) { return static_cast<zCMetaAdapter*>(object); }

}  // namespace

TEST(zShipHexCellAdapters, EachIsFoundByIdUnderItsInterfaceAndBuiltInPlace) {
  zStartProgramRegistry();
  for (const AdapterCase& c : kAdapters) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = zCMetaClassLister::Get().FindById(c.id);
    ASSERT_NE(meta, nullptr);
    EXPECT_TRUE(meta->GetName().Equals(zCStringView::FromSz(c.name)));
    zCMetaClass* interfaceClass = c.interfaceClass();
    EXPECT_EQ(meta->GetParent(), interfaceClass);
    EXPECT_TRUE(meta->IsKindOf(interfaceClass));

    // Built in storage the caller gives, the way the registry places an adapter in its class.
    void* memory = meta->Alloc();
    ASSERT_NE(memory, nullptr);
    void* object = meta->Construct(memory);
    // Construct must hand back the address it was given, since Destroy later takes the object and
    // Free the memory.
    ASSERT_EQ(object, memory);
    zCMetaAdapter* adapter = AsAdapter(object);
    EXPECT_EQ(adapter->GetInterfaceMetaClass(), interfaceClass);
    void* part = adapter->GetInterface();
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, object) << "the interface part sits after the adapter's own";
    // The part's address differs from the object's, yet the interface class must still name the
    // adapter's full class from it.
    EXPECT_EQ(interfaceClass->GetDynamicClass(part), meta);

    // A copy holds nothing of its source: a fresh adapter whose interface part is its own.
    void* copyMemory = meta->Alloc();
    void* copy = meta->CopyConstruct(copyMemory, object);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(AsAdapter(copy)->GetInterface(), part);
    EXPECT_EQ(interfaceClass->GetDynamicClass(AsAdapter(copy)->GetInterface()), meta);

    // Each object is destroyed before its storage is freed, in the reverse order of their making.
    meta->Destroy(copy);
    meta->Free(copyMemory);
    meta->Destroy(object);
    meta->Free(memory);
  }
}

TEST(zShipHexCellAdapters, AShipWithoutADesignOffersNoCellToPickAndDrawsOnlyItsOutline) {
  zIVhShipGo ship;
  ship.m_v3InitPos = {3, 0, -2};
  ship.m_fUiShapeRadius = 6.5f;
  // Neither class nor aspect is given, just the ship's address, as the adapters are called
  // directly here without a registry lookup.
  const zCMetaElementRef e(zCValueHolder(nullptr, &ship, false), nullptr, 0);

  zCShipHexCellPick3dAdapter pick;
  zIPick3dAccess& picking = pick;
  zSPickVolume volume;
  volume.m_b3Box.SetZero();
  EXPECT_FALSE(picking.GetPickVolume(e, volume));
  EXPECT_FALSE(volume.HasVolume());
  // A value no point on the segment could have, so finding it unchanged shows that a miss writes
  // nothing.
  zFloat fraction = -1.0f;
  // The segment runs along the x axis and passes 2 units from the ship's centre (3, 0, -2), well
  // within its radius of 6.5, and still picks nothing.
  EXPECT_EQ(picking.PickSegment(e, {-10, 0, 0}, {10, 0, 0}, &fraction), zPICK_NOTHING);
  EXPECT_EQ(fraction, -1.0f);

  zCShipHexCellDraw3dAdapter draw;
  zCRecordingDrawer drawer;
  zSGoDrawParams state;
  state.m_bSelected = true;
  state.m_cColor = zCColor(0, 1, 0, 1);
  static_cast<zIDraw3dAccess&>(draw).Draw(e, drawer, state);
  // Asserted, as the checks below read calls[0].
  ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"CircleAxes"}) << "no cell, only the outline about the ship";
  EXPECT_EQ(drawer.calls[0].points[0], zCVec3(3, 0, -2));
  EXPECT_EQ(drawer.calls[0].value, 6.5f);
  EXPECT_EQ(drawer.calls[0].colour, state.m_cColor);
}

TEST(zShipHexCellAdapters, AShipGameObjectOffersThemUnderItsHexCellAspect) {
  zStartProgramRegistry();
  zIVhShipGo ship;
  zCMetaClass* meta = zIVhShipGo::GetStaticMetaClass();
  const zCMetaElementRef cell(zCValueHolder(meta, &ship, false), zGetNamedAspect(meta, "HexCell"_zl), 0);
  zIPick3dAccess* pick = zGetElementAccess<zIPick3dAccess>(cell, false);
  zIDraw3dAccess* draw = zGetElementAccess<zIDraw3dAccess>(cell, false);
  ASSERT_NE(pick, nullptr);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(zIPick3dAccess::GetStaticMetaClass()->GetDynamicClass(pick), zCShipHexCellPick3dAdapter::GetStaticMetaClass());
  EXPECT_EQ(zIDraw3dAccess::GetStaticMetaClass()->GetDynamicClass(draw), zCShipHexCellDraw3dAdapter::GetStaticMetaClass());
  // Same ship and class with a null aspect: the aspect alone makes the difference from the lookups
  // above.
  const zCMetaElementRef whole(zCValueHolder(meta, &ship, false), nullptr, 0);
  EXPECT_EQ(zGetElementAccess<zIPick3dAccess>(whole, false), nullptr) << "the ship itself offers no cell adapter";
}
