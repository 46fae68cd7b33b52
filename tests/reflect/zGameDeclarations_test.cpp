// The catalogue of the game's member declarations, checked as data and against every class that has
// landed: its fields, properties and methods must be the rows, in order, with the ids, groups,
// labels and hints that level data and the editor rely on.

#include "reflect/zGameDeclarationRows.h"
#include "reflect/zProgramStartup.h"

#include "common/math/zVec.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zGoPtr.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zgamedecl_test {

using namespace zgamedecl;

// Copies by length, not up to a terminator, so a zero inside the text still counts in a
// comparison. The fallback to "" is needed because std::string must not be built from a null
// pointer; it relies on a null text having length 0.
std::string Text(const zCString& text) { return std::string(text.GetText() ? text.GetText() : "", text.GetLength()); }

// The rows of one owner, in order.
std::vector<const Row*> RowsOf(const std::string& owner, Kind kind) {
  // The pointers refer to elements of kDeclarations itself, so nothing is copied or owned. An
  // owner without rows of this kind gets an empty list, which CheckList then expects the class to
  // match with no members.
  std::vector<const Row*> rows;
  for (const Row& row : kDeclarations)
    if (owner == row.owner && row.kind == kind) rows.push_back(&row);
  return rows;
}

// Whether the member's value type is the row's value kind; kinds without an engine type to compare
// with only need a type.
bool HasValueKind(const zCMetaField& field, Value value) {
  const zCMetaType* type = field.GetType();
  if (!type) return false;
  // Plain values must have exactly the wanted type, while pointers and components below go through
  // IsKindOf, so a type derived from the base passes too.
  const auto is = [type](const zCMetaType* want) { return type == want; };
  const auto kindOf = [type](const zCMetaType* base) { return type->IsKindOf(base); };
  switch (value) {
    case Float: return is(zTMetaTypeOf<zFloat>());
    case Bool: return is(zTMetaTypeOf<zBool>());
    case Int: return is(zTMetaTypeOf<zInt>());
    case UInt: return is(zTMetaTypeOf<zUInt>());
    case Vec3: return is(zTMetaTypeOf<zCVec3>());
    case Int2: return is(zTMetaTypeOf<zCInt2>());
    case Vec2: return is(zTMetaTypeOf<zCVec2>());
    case GoPtr: return kindOf(zIGoPtr::GetStaticMetaClass());
    case Component: return kindOf(zCGoComponent::GetStaticMetaClass());
    // A value kind without a case passes as soon as the member has a type, so a kind added to the
    // catalogue stays unchecked until it gets a case above.
    default: return true;
  }
}

// The label the member has, or the one the start-up's labelling (init-term 3800) gives it; the
// member is left as it was.
std::string LabelAfterStartUp(zCMetaAttachable& member) {
  if (!member.GetLabel().IsEmpty()) return Text(member.GetLabel());
  zMakeMissingLabel(member);
  const std::string label = Text(member.GetLabel());
  // The meta class belongs to the registry that the other tests of this process read too, so the
  // generated label is taken off again; left in place, it would look like one the class declared.
  member.SetLabel(zCString());
  return label;
}

// What one declared member gets wrong against its row; empty when it matches.
std::vector<std::string> CheckMember(zCMetaAttachable& member, const Row& row) {
  std::vector<std::string> problems;
  const std::string where = std::string(row.owner) + "::" + row.name + ": ";
  if (Text(member.GetName()) != row.name) problems.push_back(where + "declared as " + Text(member.GetName()));
  // Only ids that data already uses are fixed here; the others stay the class's own choice.
  if (row.id && member.GetId() != row.id) problems.push_back(where + "id " + std::to_string(member.GetId()));
  const std::string label = LabelAfterStartUp(member);
  // A row with a label demands exactly that text. A row with a null label accepts whatever text
  // the member ends up with, as long as it isn't empty.
  if (row.label ? label != row.label : label.empty()) problems.push_back(where + "label \"" + label + "\"");
  if (row.kind == Method) {
    // Flag 2 is required of each method. Flag 4 must be clear for an EditorAdd row and is not
    // looked at for the other methods.
    const bool flags = member.HasFlags(2) && (row.flags != MethodFlags::EditorAdd || !member.HasFlags(4));
    if (!flags) problems.push_back(where + "flags " + std::to_string(member.GetFlags()));
    // Methods must leave here: the cast below treats the member as a zCMetaMember, and group,
    // element count and range are columns for fields and properties.
    return problems;
  }
  auto& value = static_cast<zCMetaMember&>(member);
  if (Text(value.GetGroup()) != row.group) problems.push_back(where + "group \"" + Text(value.GetGroup()) + "\"");
  if (row.kind == Field) {
    auto& field = static_cast<zCMetaField&>(value);
    const zInt count = field.GetElementCount(nullptr);
    // A count of 0 in the row means a single value, for which the field must answer -1. A row with
    // 6 expects 6, so a single value checked against it is reported as "element count -1".
    if (count != (row.count ? zInt(row.count) : -1)) problems.push_back(where + "element count " + std::to_string(count));
    if (!HasValueKind(field, row.value)) problems.push_back(where + "value type");
  }
  if (row.range.IsSet()) {
    bool found = false;
    for (zIMetaMemberHandler* handler : value.GetHandlers()) {
      // The hint may stand anywhere among the handlers, and both bounds must equal the row's
      // exactly. A range on a member whose row has none is not reported.
      const auto* range = dynamic_cast<const zCValueRange<zFloat>*>(handler);
      found = found || (range && range->m_tMinimum == row.range.min && range->m_tMaximum == row.range.max);
    }
    if (!found) problems.push_back(where + "range hint missing");
  }
  return problems;
}

// What a landed class gets wrong against its rows: the same members, in the same order.
template <class M>
std::vector<std::string> CheckList(const zCTArray<M*>& members, const std::vector<const Row*>& rows, const char* what) {
  std::vector<std::string> problems;
  if (members.GetCount() != rows.size()) {
    problems.push_back(std::string(rows.empty() ? "?" : rows[0]->owner) + ": " + std::to_string(members.GetCount()) + " " + what +
                       " declared, " + std::to_string(rows.size()) + " in the catalogue");
    // Members and rows are paired by index, so with unequal counts the loop would compare the
    // wrong pairs or run past the shorter list. The count is then the one problem reported.
    return problems;
  }
  for (zUInt i = 0; i < members.GetCount(); ++i)
    for (std::string& problem : CheckMember(*members[i], *rows[i])) problems.push_back(std::move(problem));
  return problems;
}

// Each kind is compared as a list of its own, so the order is checked among fields, among
// properties and among methods, but not between the kinds.
std::vector<std::string> CheckClass(const zCMetaClass& meta, const std::string& owner) {
  std::vector<std::string> problems = CheckList(meta.GetFields(), RowsOf(owner, Field), "fields");
  for (std::string& p : CheckList(meta.GetProperties(), RowsOf(owner, Property), "properties")) problems.push_back(std::move(p));
  for (std::string& p : CheckList(meta.GetMethods(), RowsOf(owner, Method), "methods")) problems.push_back(std::move(p));
  return problems;
}

std::vector<std::string> Owners() {
  std::vector<std::string> owners;
  // A name is compared with the last one added, not with all of them, so a split class shows up
  // twice: rows of A, A, B, A give A, B, A. The catalogue test finds such a split by comparing
  // this list's size with that of a set.
  for (const Row& row : kDeclarations)
    if (owners.empty() || owners.back() != row.owner) owners.push_back(row.owner);
  return owners;
}

TEST(zGameDeclarations, TheCatalogueHoldsEveryDeclarationOnceWithItsKindAndSharedIds) {
  std::map<Kind, int> kinds;
  std::map<Value, int> values;
  std::map<zUInt32, int> ids;
  int arrays = 0;
  std::set<std::pair<std::string, std::string>> seen;
  for (const Row& row : kDeclarations) {
    ++kinds[row.kind];
    // Arrays are counted apart, so the totals per value kind below cover single fields alone; a
    // float array adds to the 24 arrays and not to the 242 floats.
    if (row.count) {
      ++arrays;
    } else if (row.kind == Field) {
      ++values[row.value];
    }
    if (row.id) ++ids[row.id];
    EXPECT_TRUE(seen.insert({row.owner, row.name}).second) << row.owner << "::" << row.name;
    if (row.kind == Method) {
      EXPECT_STREQ(row.group, "") << row.name << ": methods never take a group";
    }
    EXPECT_EQ(row.kind == Method, row.flags != MethodFlags::NotAMethod) << row.name;
    EXPECT_EQ(row.kind == Field, row.value != None) << row.name;
  }
  // The three kinds add up to the whole: 619 fields, 26 properties and 7 methods make 652. A new
  // row changes this total, its kind's count and, for a single field of a counted type, that
  // type's count.
  EXPECT_EQ(std::size(kDeclarations), 652u);
  EXPECT_EQ(kinds[Field], 619);
  EXPECT_EQ(kinds[Property], 26);
  EXPECT_EQ(kinds[Method], 7);
  EXPECT_EQ(arrays, 24);
  EXPECT_EQ(values[Float], 242);
  EXPECT_EQ(values[Bool], 64);
  EXPECT_EQ(values[Int], 35);
  EXPECT_EQ(values[UInt], 28);

  // One run of rows per class: a class's declarations are never split.
  const std::vector<std::string> owners = Owners();
  EXPECT_EQ(owners.size(), 75u);
  EXPECT_EQ(std::set<std::string>(owners.begin(), owners.end()).size(), owners.size());

  // Ids that several members share, as data refers to them.
  EXPECT_EQ(ids[0xcf221d], 4);
  EXPECT_EQ(ids[0x15eeea], 2);
  EXPECT_EQ(ids[0x16b97e], 6);
}

TEST(zGameDeclarations, EveryLandedClassDeclaresItsRowsInOrder) {
  zStartProgramRegistry();
  int landed = 0;
  for (const std::string& owner : Owners()) {
    zCMetaClass* meta = zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(owner.c_str()));
    // A class that hasn't landed is skipped without a failure, which is why the total is checked
    // after the loop: if each lookup came back null, the test would otherwise pass having compared
    // nothing.
    if (!meta) continue;
    SCOPED_TRACE(owner);
    for (const std::string& problem : CheckClass(*meta, owner)) ADD_FAILURE() << problem;
    landed += int(RowsOf(owner, Field).size() + RowsOf(owner, Property).size() + RowsOf(owner, Method).size());
  }
  EXPECT_GT(landed, 0) << "the ship-design cells and shapes are landed";
  std::cout << "declarations: " << landed << " of " << std::size(kDeclarations) << " landed\n";
}

TEST(zGameDeclarations, TheCheckTellsEachWrongColumn) {
  zStartProgramRegistry();
  zCMetaClass* cell = zCMetaClassLister::Get().FindByNameExact("zCHexCell"_zl);
  ASSERT_NE(cell, nullptr);
  zCMetaField& angle = *cell->GetFields()[1];
  const Row right = *RowsOf("zCHexCell", Field)[1];
  // The unchanged row must give no problem first; otherwise a case below could owe its problem to
  // the field and not to its altered column.
  EXPECT_TRUE(CheckMember(angle, right).empty());

  // Each row departs from the right one in a single column, so CheckMember must report exactly one
  // problem, and its text must hold the string given here.
  const struct {
    Row row;
    const char* problem;
  } cases[] = {
      {{"zCHexCell", "", "m_uHexAngle", Field, 0, UInt, 0x1234}, "id"},
      {{"zCHexCell", "Cell", "m_uHexAngle", Field, 0, UInt}, "group"},
      {{"zCHexCell", "", "m_uHexAngle", Field, 6, UInt}, "element count"},
      {{"zCHexCell", "", "m_uHexAngle", Field, 0, Float}, "value type"},
      {{"zCHexCell", "", "m_uHexAngle", Field, 0, UInt, 0, "Angle"}, "label"},
      {{"zCHexCell", "", "m_uHexAngle", Field, 0, UInt, 0, nullptr, {0.0f, 5.0f}}, "range hint"},
      {{"zCHexCell", "", "m_uAngle", Field, 0, UInt}, "declared as"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const std::vector<std::string> problems = CheckMember(angle, c.row);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
  // Index 1 was read above, so the class has at least two fields; against a single row the counts
  // differ and CheckList stops with one problem.
  EXPECT_EQ(CheckList(cell->GetFields(), {&right}, "fields").size(), 1u) << "a missing row is told";
}

}  // namespace zgamedecl_test
