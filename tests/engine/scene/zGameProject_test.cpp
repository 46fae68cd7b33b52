/*
 * Checks the game project, a list of level entries that each hold a level reference, a random id
 * and links to sibling entries. A new entry goes to the head of the list and takes the previous
 * head as its loaded sibling. Saving writes the links as ids, and loading makes the entries and
 * then turns those ids into pointers to the read project's own entries. The last cases reach the
 * same list through reflection, where adding works and overwriting the whole list is refused. Each
 * case builds the type registry before it makes a project.
 */
#include "engine/scene/zGameProject.h"

#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zFieldConstraint.h"
#include "zTestRegistry.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Announces the project, its entry type and the reference type that entries contain.
void BuildProjectRegistry() {
  const zSMetaTypeAnnouncement rows[] = {Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zCGameProjectLevel),
                                         Z_META_ANNOUNCE(zCGameProject)};
  zBuildTestRegistry(rows);
}

// The entries from the head, named by their level's stream.
std::vector<std::string> ProjectOrder(const zCGameProject& project) {
  std::vector<std::string> names;
  // GetLevelAt returns null past the last entry, and that null ends the loop.
  for (zUInt i = 0; zCGameProjectLevel* level = project.GetLevelAt(i); ++i) names.push_back(zTestStr(level->m_rrLevel.m_sStream));
  return names;
}

zCGameProjectLevel* AddNamedLevel(zCGameProject& project, const char* name) {
  zCGameProjectLevel* level = project.AddLevel();
  // The name is set after AddLevel has linked the entry in, so the entry is briefly in the list
  // without one.
  level->m_rrLevel.Set("Levels"_zl, zCStringView::FromSz(name));
  return level;
}

std::string SavedProject(zCGameProject& project) {
  zCString text;
  EXPECT_TRUE(project.SaveToText(text));
  return zTestStr(text);
}

}  // namespace

TEST(zGameProject, EachNewEntryGoesToTheHeadWithThePreviousHeadAsItsLoadedSibling) {
  BuildProjectRegistry();
  zCGameProject project;
  std::vector<zCGameProjectLevel*> told;
  project.m_pAddedObject = &told;
  project.m_pfnAdded = [](void* object, zCGameProjectLevel* level) { static_cast<std::vector<zCGameProjectLevel*>*>(object)->push_back(level); };
  zCGameProjectLevel* a = AddNamedLevel(project, "A");
  zCGameProjectLevel* b = AddNamedLevel(project, "B");
  zCGameProjectLevel* c = AddNamedLevel(project, "C");

  EXPECT_EQ(ProjectOrder(project), (std::vector<std::string>{"C", "B", "A"}));
  // The callback hears entries in the order of their creation, a, b, c, which is the reverse of
  // the list order.
  EXPECT_EQ(told, (std::vector<zCGameProjectLevel*>{a, b, c}));
  // A was added to an empty list and has no sibling. B takes A, and C takes B alone: the link goes
  // to the previous head and not to every earlier entry.
  EXPECT_EQ(a->m_vpLoadedSiblings.GetCount(), 0u);
  ASSERT_EQ(b->m_vpLoadedSiblings.GetCount(), 1u);
  EXPECT_EQ(b->m_vpLoadedSiblings[0], a);
  ASSERT_EQ(c->m_vpLoadedSiblings.GetCount(), 1u);
  EXPECT_EQ(c->m_vpLoadedSiblings[0], b);
  for (zCGameProjectLevel* level : {a, b, c}) {
    EXPECT_EQ(level->m_pProject, &project);
    // Shifting by 28 leaves the top four bits, the version of a UUID, where 4 means random:
    // 0x4abc1234 gives 4. The mask 0xC0 keeps the two variant bits, which must read 10 in binary:
    // a low byte of 0xA7 gives 0x80.
    EXPECT_EQ(level->m_oId.m_u32Val2 >> 28, 4u) << "a random id";
    EXPECT_EQ(level->m_oId.m_u32Val3 & 0xC0, 0x80u) << "of the standard variant";
    EXPECT_EQ(project.FindById(level->m_oId), level);
  }
  EXPECT_NE(a->m_oId, b->m_oId);
  // A default-made id matches no entry, and index 3 is one past the last of three; both give null.
  EXPECT_EQ(project.FindById(zCUniqueId()), nullptr);
  EXPECT_EQ(project.GetLevelAt(3), nullptr);
}

TEST(zGameProject, AnEmptyProjectSavesTheVersionAndACountOfZeroOnly) {
  BuildProjectRegistry();
  zCGameProject project;
  const std::string text = SavedProject(project);
  EXPECT_NE(text.find("uVersion"), std::string::npos);
  EXPECT_NE(text.find("uLevelsCount"), std::string::npos);
  // These names belong to the parts written per entry, so none may appear when there are no
  // entries.
  for (const char* absent : {"m_u16Major", "m_u32Val1", "Siblings"}) EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  zCGameProject read;
  // The target holds an entry beforehand, so the count of 0 shows that loading removed it.
  AddNamedLevel(read, "gone");
  ASSERT_TRUE(read.LoadFromMemory(text.data(), text.size()));
  EXPECT_EQ(read.m_lLevels.GetCount(), 0u) << "loading empties the list first";
}

TEST(zGameProject, ARoundTripKeepsEntriesAndTheirSiblingsById) {
  BuildProjectRegistry();
  zCGameProject project;
  zCGameProjectLevel* a = AddNamedLevel(project, "A");
  AddNamedLevel(project, "B");
  zCGameProjectLevel* c = AddNamedLevel(project, "C");
  // In the list C, B, A the loaded siblings point to later entries, while this link points from
  // the last entry back to the first. Ids therefore have to be resolved in both directions.
  a->m_vpAccessibleSiblings.Append(c);
  const std::string text = SavedProject(project);

  zCGameProject read;
  ASSERT_TRUE(read.LoadFromMemory(text.data(), text.size()));
  ASSERT_EQ(ProjectOrder(read), (std::vector<std::string>{"C", "B", "A"}));
  for (zUInt i = 0; i < 3; ++i) {
    const zCGameProjectLevel& original = *project.GetLevelAt(i);
    const zCGameProjectLevel& copy = *read.GetLevelAt(i);
    SCOPED_TRACE(zTestStr(copy.m_rrLevel.m_sStream));
    EXPECT_EQ(copy.m_oId, original.m_oId);
    EXPECT_EQ(copy.m_rrLevel, original.m_rrLevel);
    EXPECT_EQ(copy.m_pProject, &read);
    ASSERT_EQ(copy.m_vpLoadedSiblings.GetCount(), original.m_vpLoadedSiblings.GetCount());
    for (zUInt s = 0; s < copy.m_vpLoadedSiblings.GetCount(); ++s) {
      EXPECT_EQ(copy.m_vpLoadedSiblings[s]->m_pProject, &read) << "siblings are the read project's own entries";
      EXPECT_EQ(copy.m_vpLoadedSiblings[s]->m_oId, original.m_vpLoadedSiblings[s]->m_oId);
    }
  }
  const zCGameProjectLevel* readA = read.GetLevelAt(2);
  ASSERT_EQ(readA->m_vpAccessibleSiblings.GetCount(), 1u);
  EXPECT_EQ(readA->m_vpAccessibleSiblings[0], read.GetLevelAt(0));
}

TEST(zGameProject, MalformedListsFailAndKeepTheEntriesRead) {
  BuildProjectRegistry();
  zCGameProject project;
  zCGameProjectLevel* a = AddNamedLevel(project, "A");
  AddNamedLevel(project, "B");
  const std::string text = SavedProject(project);

  // B's loaded sibling is A: naming an id that no entry has fails the load.
  const std::string aFirst = "m_u32Val1=" + std::to_string(a->m_oId.m_u32Val1) + "\n";
  const size_t lastA = text.rfind(aFirst);
  ASSERT_NE(lastA, std::string::npos) << text;
  std::string unknown = text;
  // Flipping the lowest bit always gives a different number, 6 becoming 7 for example, so the
  // sibling id no longer matches A.
  unknown.replace(lastA, aFirst.size(), "m_u32Val1=" + std::to_string(a->m_oId.m_u32Val1 ^ 1u) + "\n");
  zCGameProject read;
  EXPECT_FALSE(read.LoadFromMemory(unknown.data(), unknown.size()));
  // The load fails while siblings are resolved, after both entries were made, and they stay in the
  // list.
  EXPECT_EQ(read.m_lLevels.GetCount(), 2u);

  // A count of a million followed by two entries and nothing more: made one at a time, so the
  // third read fails at the end of the text.
  size_t siblingForm = 0;
  // The first two matches are the entries' own ids and the third opens the sibling's. Cutting the
  // text there leaves two whole entries and nothing after them.
  for (int i = 0; i < 3; ++i) siblingForm = text.find("\tuint|m_u16Major", siblingForm + 1);
  ASSERT_NE(siblingForm, std::string::npos);
  const std::string huge = zTestReplace(text.substr(0, siblingForm), "uLevelsCount=2", "uLevelsCount=1000000");
  zCGameProject big;
  EXPECT_FALSE(big.LoadFromMemory(huge.data(), huge.size()));
  EXPECT_EQ(ProjectOrder(big), (std::vector<std::string>{"B", "A"}));

  // Half a project, text of another kind and an empty buffer must each be reported as a failed
  // load.
  for (const std::string& cut : {text.substr(0, text.size() / 2), std::string("not a project"), std::string()}) {
    zCGameProject broken;
    EXPECT_FALSE(broken.LoadFromMemory(cut.data(), cut.size()));
  }
}

TEST(zGameProject, TheLevelsElementEditorAddsThroughTheProjectAndNamesEntriesByTheirStream) {
  BuildProjectRegistry();
  zCGameProject project;
  const zCMetaField* field = zCGameProject::GetStaticMetaClass()->FindFieldById(0x20d6, false);
  ASSERT_NE(field, nullptr);
  zICollectionAccess* access = zFindCollectionAccess(field->GetType());
  ASSERT_NE(access, nullptr);
  const zCValueHolder value(field->GetType(), &project.m_lLevels, false);
  AddNamedLevel(project, "first");
  // The holder refers to the project's own list, and adding through it acts as AddLevel does: the
  // new entry gets an id and the head position, which moves "first" to index 1.
  ASSERT_TRUE(access->AddItem(value));
  ASSERT_EQ(access->GetCount(value), 2u);
  zCGameProjectLevel* added = project.GetLevelAt(0);
  EXPECT_EQ(added->m_oId.m_u32Val2 >> 28, 4u) << "a fresh id";
  added->m_rrLevel.Set("Levels"_zl, "second"_zl);
  zCString label;
  access->GetItemLabel(value, 0, label);
  EXPECT_STREQ(label.GetText(), "second");
  access->GetItemLabel(value, 1, label);
  EXPECT_STREQ(label.GetText(), "first");
  zCValueHolder item;
  access->GetItem(value, 1, item);
  // The item refers to the entry itself and not to a copy, so edits made through it reach the
  // project.
  EXPECT_EQ(item.GetInstance(), project.GetLevelAt(1));
  EXPECT_EQ(item.GetType(), zCGameProjectLevel::GetStaticMetaClass());
}

TEST(zGameProject, AFieldWriteOfTheLevelsIsRefusedAndLeavesBothListsAlone) {
  BuildProjectRegistry();
  zCGameProject target;
  zCGameProject source;
  zCGameProjectLevel* kept = AddNamedLevel(target, "kept");
  AddNamedLevel(source, "s1");
  AddNamedLevel(source, "s2");
  const zCMetaField* field = zCGameProject::GetStaticMetaClass()->FindFieldById(0x20d6, false);
  ASSERT_NE(field, nullptr);
  const zCValueHolder value(field->GetType(), &source.m_lLevels, false);
  // Entries point back to their project, so a list taken over from source would bring in entries
  // that still name source as theirs.
  EXPECT_FALSE(zSetMemberValue(*field, &target, value, -1));
  EXPECT_EQ(ProjectOrder(target), std::vector<std::string>{"kept"});
  // Comparing the address shows that the same entry is still there, not a new one with the same
  // name.
  EXPECT_EQ(target.GetLevelAt(0), kept);
  EXPECT_EQ(ProjectOrder(source), (std::vector<std::string>{"s2", "s1"}));
}
