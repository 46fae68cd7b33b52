// One walk over the whole registry of the program, as its start-up builds it: every announced type
// is found by id and by name, made by id, copied, saved and loaded in both object formats, compared
// member by member and destroyed; and every class given the reflection macro in the source tree is
// announced. The test program calls no class's getter before the registry is built, so a load here
// finds a class only because its list announced it.

#include "reflect/zProgramStartup.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include "common/core/zHeapEngine.h"
#include "common/core/zLogCapture.h"
#include "common/files/zResource.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zValueHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Name(const zCMetaItem& type) {
  const zCString& name = type.GetName();
  return std::string(name.GetText(), name.GetLength());
}

// ---------------------------------------------------------------------------------------------------
// Every class given the reflection macro

// The classes that the source text gives Z_REFLECT or Z_REFLECT_OBJECT, outside comments and
// preprocessor directives (the macro's own definition, and macros that wrap it, name parameters).
std::vector<std::string> ReflectedClassNames(const std::string& source) {
  static const std::regex kUse(R"(\bZ_REFLECT(_OBJECT)?\s*\(\s*([A-Za-z_]\w*))");
  std::vector<std::string> names;
  std::istringstream lines(source);
  std::string line;
  bool inDirective = false;
  bool inBlockComment = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool continues = !line.empty() && line.back() == '\\';
    const size_t first = line.find_first_not_of(" \t");
    if (inDirective || (first != std::string::npos && line[first] == '#')) {
      inDirective = continues;
      continue;
    }
    std::string code;
    for (size_t i = 0; i < line.size(); ++i) {
      if (inBlockComment) {
        if (line.compare(i, 2, "*/") == 0) inBlockComment = false, ++i;
      } else if (line.compare(i, 2, "/*") == 0) {
        inBlockComment = true, ++i;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else {
        code += line[i];
      }
    }
    for (std::sregex_iterator it(code.begin(), code.end(), kUse), end; it != end; ++it) names.push_back((*it)[2]);
  }
  return names;
}

std::vector<std::string> Unannounced(const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    if (!zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(name.c_str()))) missing.push_back(name);
  }
  return missing;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(zRegistry, TheScanFindsAPlantedClassThatNoListAnnounces) {
  zStartProgramRegistry();
  const std::string planted =
      "// Z_REFLECT_OBJECT(zCInAComment, zISerializable, 1, concrete)\n"
      "#define Z_WRAP(T, P) \\\n"
      "  Z_REFLECT_OBJECT(T, P, 2, concrete) \\\n"
      "  Z_REFLECT(zCInADefinition, zCNullClass, 3, concrete)\n"
      "/* Z_REFLECT(zCInABlockComment, zCNullClass, 4, concrete) */\n"
      "class zCPlantedUnannounced : public zISerializable {\n"
      "  Z_REFLECT_OBJECT(zCPlantedUnannounced, zISerializable, 0x7E5710FF, concrete)\n"
      "};\n"
      "struct zCVec3 {\n"
      "  Z_REFLECT( zCVec3 , zCNullClass, 0x001CBAD1, concrete)\n"
      "};\n";
  EXPECT_EQ(ReflectedClassNames(planted), (std::vector<std::string>{"zCPlantedUnannounced", "zCVec3"}));
  EXPECT_EQ(Unannounced(ReflectedClassNames(planted)), std::vector<std::string>{"zCPlantedUnannounced"});
}

TEST(zRegistry, EveryClassGivenTheReflectionMacroInTheSourceTreeIsAnnounced) {
  zStartProgramRegistry();
  const std::filesystem::path root = std::filesystem::path(ZTEST_SOURCE_DIR) / "src";
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = item.path().extension().string();
    if (!item.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    for (std::string& name : ReflectedClassNames(ReadFile(item.path()))) names.push_back(std::move(name));
  }
  EXPECT_GT(names.size(), 100u) << "the scan reads the source tree";
  const std::vector<std::string> missing = Unannounced(names);
  std::string list;
  for (const std::string& name : missing) list += " " + name;
  EXPECT_TRUE(missing.empty()) << "reflected but on no announcement list:" << list;
}

// ---------------------------------------------------------------------------------------------------
// Every announced type, made, copied, saved, loaded and destroyed

// Compares two values of the type member by member and appends what differs, named by its path.
// Basic types, enumerations and classes with a comparison compare whole; links compare by whether
// they are set, since a load makes objects of its own.
void CompareValues(const zCMetaType* type, const void* a, const void* b, const std::string& path, int depth,
                   std::vector<std::string>& differences) {
  if (!type || depth > 8) return;
  const zInt kind = type->GetKind();
  if (kind == zMETA_KIND_POINTER || kind == zMETA_KIND_REFERENCE) {
    const bool setA = a && *static_cast<void* const*>(a);
    const bool setB = b && *static_cast<void* const*>(b);
    if (setA != setB) differences.push_back(path + ": one link is set, the other not");
    return;
  }
  if (kind != zMETA_KIND_CLASS) return;
  const zCMetaClass* meta = static_cast<const zCMetaClass*>(type);
  if (meta->HasFlags(zMETA_NATIVE) || meta->m_pfnEquals) {
    // The text form writes six decimals: a float that came through it (a default such as pi / 8)
    // comes back as close as that allows, not bit for bit.
    if (type == zTMetaTypeOf<zFloat>() && path.rfind("text", 0) == 0) {
      const zFloat fa = *static_cast<const zFloat*>(a), fb = *static_cast<const zFloat*>(b);
      if (!(std::fabs(fa - fb) <= 1e-6f)) differences.push_back(path + " (zFloat) differs beyond the text form's decimals");
      return;
    }
    if (!meta->Equals(a, b)) differences.push_back(path + " (" + Name(*meta) + ") differs");
    return;
  }
  zCTArray<zCMetaMember*> members;
  meta->GetAllMembers(members, true);
  for (const zCMetaMember* member : members) {
    const std::string memberPath = path + "." + Name(*member);
    void* instanceA = const_cast<void*>(a);
    void* instanceB = const_cast<void*>(b);
    const zInt count = member->GetElementCount(instanceA);
    if (count != member->GetElementCount(instanceB)) {
      differences.push_back(memberPath + ": the element counts differ");
      continue;
    }
    for (zInt index = count < 0 ? -1 : 0; index < (count < 0 ? 0 : count) && index < 256; ++index) {
      zCValueHolder valueA, valueB;
      const bool gotA = member->GetValue(instanceA, valueA, index);
      const bool gotB = member->GetValue(instanceB, valueB, index);
      const std::string at = index < 0 ? memberPath : memberPath + "[" + std::to_string(index) + "]";
      if (gotA != gotB) {
        differences.push_back(at + ": read from one value only");
      } else if (gotA) {
        CompareValues(valueA.GetType(), zHolderValueAddress(valueA), zHolderValueAddress(valueB), at, depth + 1, differences);
      }
    }
  }
}

// zCGameLevelDatabase.
constexpr zUInt32 kNeverSavedClassId = 0x64a9acd;

bool IsResource(const zCMetaClass& meta) { return meta.IsKindOf(zIResource::GetCachedMetaClass()); }

// The array kinds of shader parameters are made only with their length: their meta classes refuse
// to make one without.
bool IsMadeOnlyWithALength(const zCMetaClass& meta) {
  static const char* const kNames[] = {"zCFloatArrayShaderParam", "zCIntArrayShaderParam", "zCVec2ArrayShaderParam",
                                       "zCVec3ArrayShaderParam", "zCVec4ArrayShaderParam", "zCMatrix4ArrayShaderParam",
                                       "zCTextureArrayShaderParam"};
  for (const char* name : kNames)
    if (meta.GetName().Equals(zCStringView::FromSz(name))) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Byte-identical round trips

// Classes whose text form cannot carry their default values bit for bit, each with its reason: the
// text writes six decimals. Each still saves, loads and saves again to the same bytes in each
// format; only its binary after a trip through text differs.
struct zSRoundTripException {
  const char* m_szName;
  const char* m_szReason;
};
const zSRoundTripException kRoundTripExceptions[] = {
    {"zCAdvancedLensFlareSettings", "its emission and incidence angles start at pi / 2"},
    {"zCGoCptSpotLight", "its spot cone's angles start at pi / 8 and pi / 16"},
    {"zCSpotLightGo", "its spot cone's angles start at pi / 8 and pi / 16"},
    {"zCLightGo", "its spot cone's angles start at pi / 8 and pi / 16"},
    {"zC3dParticleEffectorSelfRotateSettings", "its rotation speed starts at pi"},
    {"zCVhWeaponControllerSettings", "its arc, turning speeds and angles start at multiples of pi"},
    {"zCDecalGo", "its rotation starts a quarter turn about x and its incidence angle at 5 degrees"},
    {"zCVhGunShootSettings", "it embeds the weapon controller settings"},
    {"zCVhShipHexStdGunSettings", "it embeds three gun shoot settings"},
    {"zCVhShipHexStdGunGo", "it embeds the standard gun's settings"},
    {"zCLine3dTestGo", "its ring's points start at cosines and sines of multiples of pi / 5"},
    {"zCGeomtryIntersectTestGo", "its cone's half angle starts at pi / 4"},
    {"zCVhSteeringDef", "its view cone's angle starts at 2 pi"},
    {"zCVhPatternWaypoint", "its arc's end angle starts at pi"},
    {"zCVhSpawnWaypoint", "its circle's angle starts at pi / 2"},
    {"zCVhShipSettings", "its hull's strafe yaw starts at pi / 16"},
    {"zCVhPlayerShipSettings", "its hull's strafe yaw starts at pi / 16"},
    {"zCVhAIShipSettings", "its hull's strafe yaw starts at pi / 16"},
    {"zCVhStationShipSettings", "its hull's strafe yaw starts at pi / 16"},
    {"zCVhBonusSettings", "its steering definitions' view cones start at 2 pi"},
    {"zCVhBonusGo", "it embeds the bonus settings"},
    {"zCVhAsteroidEntitySettings", "its spread angle starts at pi / 2"},
    {"zCVhAsteroidEntityGo", "it embeds the asteroid settings"},
    {"zCVhStarfighterEntitySettings", "its turning and roll speeds start at pi and its steering view cones at 2 pi"},
    {"zCVhStarfighterEntityGo", "it embeds the starfighter settings"},
    {"zCVhAIShipGo", "it embeds an AI ship design"},
    {"zCVhPlayerShipGo", "it embeds a player ship design"},
    {"zCVhStationShipGo", "it embeds a station ship design"},
    {"zCVhRunLightGo", "its spot cone's angles start at pi / 8 and pi / 16"},
    {"zCVhSpawnFakeShipHexGo", "it embeds a ship design"},
    {"zCVhShipHexSentrySettings", "its sectors start at 2 pi / 3 and its gatling's speed at 2 pi"},
    {"zCVhShipHexSentryGo", "it embeds the sentry's settings"},
};

const char* RoundTripException(const zCMetaClass& meta) {
  for (const zSRoundTripException& e : kRoundTripExceptions) {
    if (meta.GetName().Equals(zCStringView::FromSz(e.m_szName))) return e.m_szReason;
  }
  return nullptr;
}

// Save, load into a fresh object, save again: the two saves must be the same bytes, in each format;
// and the object loaded from text, saved as binary, must give the original's binary bytes.
void CheckByteIdenticalRoundTrips(zCMetaClass& meta, zISerializable* source, std::vector<std::string>& problems) {
  for (const zSTestFormat& format : kTestFormats) {
    const std::string saved = format.pfnSave(*source);
    auto* loaded = static_cast<zISerializable*>(zNewInstance(meta));
    if (!loaded) return;
    const bool ok = format.pfnLoad(*loaded, saved);
    const std::string again = ok ? format.pfnSave(*loaded) : std::string();
    const std::string asBinary = ok && format.pfnSave != &zTestSaveBinary ? zTestSaveBinary(*loaded) : std::string();
    zDeleteInstance(meta, loaded);
    if (!ok) {
      problems.push_back(std::string("the ") + format.pszName + " round trip failed");
    } else if (again != saved) {
      problems.push_back(std::string(format.pszName) + " saved, loaded and saved again differs:\n" + saved + "\n---\n" + again);
    } else if (format.pfnSave != &zTestSaveBinary && !RoundTripException(meta) && asBinary != zTestSaveBinary(*source)) {
      problems.push_back("text loaded and saved as binary differs from the original's binary");
    }
  }
}

// What goes wrong with one class, each problem as a line; empty when all is well.
std::vector<std::string> ExerciseClass(zCMetaClass& meta) {
  std::vector<std::string> problems;
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  zSMetaTypeKey key;
  meta.AppendTypeKey(key);
  const bool keyFindsIt = lister.FindByKey(key) == &meta;
  // Containers share their template's id and name: the registry tells them apart by their keys.
  // Their elements are the classes', exercised by their own rows.
  if (dynamic_cast<const zCContainerMetaClass*>(&meta)) {
    if (!keyFindsIt) problems.push_back("its key finds another type or none");
    return problems;
  }
  // Typed resource references share their template's id as well, but each has a name of its own.
  const bool sharesItsId = dynamic_cast<const zCResourceRefMetaClass*>(&meta) != nullptr;
  if (sharesItsId && !keyFindsIt) problems.push_back("its key finds another type or none");
  if (!sharesItsId && lister.FindById(meta.GetId()) != &meta) problems.push_back("its id finds another class or none");
  if (lister.FindByNameExact(meta.GetName()) != &meta) problems.push_back("its name finds another class or none");

  zCMetaClass* byId = sharesItsId ? &meta : lister.FindById(meta.GetId());
  if (!byId) return problems;
  // A concrete class without a construct callback is made only by its owners (run entities from
  // their settings); the unit tables say which classes those are.
  if (!meta.HasFlags(zMETA_ABSTRACT) && meta.GetSize() != 0 && !meta.m_pfnConstruct) return problems;
  void* object = zNewInstance(*byId);
  // An abstract class, and "void", which holds no value, are never made.
  if (meta.HasFlags(zMETA_ABSTRACT) || meta.GetSize() == 0 || IsMadeOnlyWithALength(meta)) {
    if (object) {
      problems.push_back("an abstract class, or one made only with a length, was constructed");
      zDeleteInstance(meta, object);
    }
    return problems;
  }
  if (!object) {
    problems.push_back("a concrete class refused construction");
    return problems;
  }
  const auto compare = [&](const void* other, const char* what) {
    std::vector<std::string> differences;
    CompareValues(&meta, object, other, what, 0, differences);
    for (std::string& difference : differences) problems.push_back(std::move(difference));
  };

  // A class without a copy callback refuses copying: that is its answer, not a fault. Resources
  // refuse too, by ending the program (see the test below).
  if ((meta.HasFlags(zMETA_NATIVE) || meta.m_pfnCopy) && !IsResource(meta)) {
    void* memory = meta.Alloc();
    void* copy = meta.CopyConstruct(memory, object);
    if (!copy) {
      problems.push_back("a class with a copy operation did not copy");
      meta.Free(memory);
    } else {
      compare(copy, "copy");
      zDeleteInstance(meta, copy);
    }
  }

  // Value types that are not serializable objects are saved by their owners' routines. The level
  // database is rebuilt by scanning, never saved: its refusal is its answer.
  zCMetaClass* serializable = zISerializable::GetCachedMetaClass();
  if (meta.IsKindOf(serializable) && meta.GetId() == kNeverSavedClassId) {
    zCString text;
    if (zSaveSingleObjectToText(static_cast<zISerializable*>(object), text)) problems.push_back("a class that is never saved saved");
  } else if (meta.IsKindOf(serializable)) {
    zISerializable* source = static_cast<zISerializable*>(object);
    zCString text;
    if (!zSaveSingleObjectToText(source, text)) {
      problems.push_back("the text save failed");
    } else {
      // As saved (the table names the class with its id), then with the name alone.
      std::string byName(text.GetText(), text.GetLength());
      const size_t entry = byName.find("*SingleObject0=");
      const size_t open = byName.find('[', entry);
      const size_t close = byName.find(']', open);
      if (entry == std::string::npos || open == std::string::npos || close == std::string::npos ||
          byName.find('\n', entry) < open) {
        problems.push_back("the text has no table entry naming the class");
      } else {
        byName.erase(open, close + 1 - open);
      }
      const zCStringView asSaved(text.GetText(), text.GetLength());
      const zCStringView named(byName.c_str(), zUInt32(byName.size()));
      for (const zCStringView& saved : {asSaved, named}) {
        zISerializable* loaded = nullptr;
        if (!zLoadSingleObjectFromText(saved, loaded) || !loaded) {
          problems.push_back("the text load failed");
          continue;
        }
        if (loaded->GetMetaClass() != &meta) problems.push_back("the text load made an object of another class");
        else compare(loaded, "text");
        zDeleteInstance(*loaded->GetMetaClass(), loaded);
      }
    }
    CheckByteIdenticalRoundTrips(meta, source, problems);
    zISerializable* clone = nullptr;
    if (!zCloneThroughBinary(source, clone) || !clone) {
      problems.push_back("the binary round trip failed");
    } else {
      if (clone->GetMetaClass() != &meta) problems.push_back("the binary load made an object of another class");
      else compare(clone, "binary");
      zDeleteInstance(*clone->GetMetaClass(), clone);
    }
  }
  zDeleteInstance(meta, object);
  return problems;
}

// Resources are never copied: a resource class either has no copy operation or ends the program
// when asked for a copy through its meta class.
TEST(zRegistryDeathTest, EveryResourceClassRefusesCopying) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  int resources = 0;
  for (zCMetaClass* meta : startup.m_vBuilt) {
    if (!IsResource(*meta) || meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnCopy) continue;
    SCOPED_TRACE(Name(*meta));
    ++resources;
    void* object = zNewInstance(*meta);
    ASSERT_NE(object, nullptr);
    void* memory = meta->Alloc();
    EXPECT_DEATH(meta->CopyConstruct(memory, object), "resources are never copied");
    meta->Free(memory);
    zDeleteInstance(*meta, object);
  }
  EXPECT_GT(resources, 0);
}

// Resources nobody holds stay cached until the engine purges them between frames (a loaded
// animation set entry leaves such a dynamic animation behind); the heap check purges as the engine
// does, so that the cache is not taken for bytes a class leaves behind.
void PurgeUnusedDynamicResources() {
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
    manager->PurgeUnusedAll(false);
}

// ---------------------------------------------------------------------------------------------------
// Every announced class loaded alone from a damaged text tells which class and member failed

// The damaged forms of a class's saved text: its own record ("SingleObject0=" ... its "}") with
// nothing between the braces, and with its last value missing. Empty where the record holds no
// value, or ends in a nested record (the emptied form covers that class).
struct zSDamage {
  const char* m_szWhat;
  std::string (*m_pfnDamage)(const std::string& text);
};

// Where the class's own record opens ("{" line) and closes ("}" line), or npos.
std::pair<size_t, size_t> OwnRecord(const std::string& text) {
  const size_t header = text.find("\nSingleObject0=");
  const size_t open = header == std::string::npos ? header : text.find("\n{\n", header);
  const size_t close = open == std::string::npos ? open : text.find("\n}\n", open + 2);
  return {open, close};
}

const zSDamage kDamages[] = {
    {"emptied", [](const std::string& text) {
       const auto [open, close] = OwnRecord(text);
       if (close == std::string::npos || close == open + 2) return std::string();
       return text.substr(0, open + 3) + text.substr(close + 1);
     }},
    {"one value short", [](const std::string& text) {
       const auto [open, close] = OwnRecord(text);
       if (close == std::string::npos || close == open + 2) return std::string();
       const size_t last = text.rfind('\n', close - 1);
       const std::string line = text.substr(last + 1, close - last - 1);
       const size_t first = line.find_first_not_of('\t');
       if (line.find('=') == std::string::npos || first == std::string::npos || line[first] == '{' || line[first] == '}')
         return std::string();
       return text.substr(0, last) + text.substr(close);
     }},
};

TEST(zRegistry, EveryAnnouncedClassLoadedAloneFromADamagedTextFailsWithOneLine) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  zCMetaClass* serializable = zISerializable::GetCachedMetaClass();
  int damaged = 0;
  for (zCMetaClass* meta : startup.m_vBuilt) {
    if (!meta->IsKindOf(serializable) || meta->GetId() == kNeverSavedClassId || meta->HasFlags(zMETA_ABSTRACT) ||
        dynamic_cast<const zCContainerMetaClass*>(meta) || dynamic_cast<const zCResourceRefMetaClass*>(meta) ||
        IsMadeOnlyWithALength(*meta) || !meta->m_pfnConstruct)
      continue;
    auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
    if (!object) continue;
    zCString saved;
    const bool savedOk = zSaveSingleObjectToText(object, saved);
    zDeleteInstance(*meta, object);
    if (!savedOk) continue;
    const std::string text(saved.GetText(), saved.GetLength());
    for (const zSDamage& damage : kDamages) {
      const std::string broken = damage.m_pfnDamage(text);
      if (broken.empty()) continue;
      SCOPED_TRACE(Name(*meta) + ", " + damage.m_szWhat);
      ++damaged;
      zISerializable* loaded = nullptr;
      zCLogCapture log;
      const bool ok = zLoadSingleObjectFromText(zCStringView(broken.c_str(), zUInt32(broken.size())), loaded);
      const std::string errors = log.Written();
      if (ok && loaded) zDeleteInstance(*loaded->GetMetaClass(), loaded);
      EXPECT_FALSE(ok) << broken;
      EXPECT_EQ(zTestErrorLines(errors), 1) << errors << broken;
      // Whoever tells it (the loader, or the routine in its own words), the line says where to
      // look: the member that failed, with the class whose list or record holds it.
      EXPECT_NE(errors.find(" (at the member \""), std::string::npos) << errors;
      EXPECT_NE(errors.find("\" of \""), std::string::npos) << errors;
    }
  }
  EXPECT_GT(damaged, 100);
}

TEST(zRegistry, EveryAnnouncedClassIsFoundMadeCopiedSavedLoadedAndDestroyed) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  ASSERT_FALSE(startup.m_vBuilt.empty());
  for (zCMetaClass* meta : startup.m_vBuilt) {
    SCOPED_TRACE(Name(*meta));
    for (const std::string& problem : ExerciseClass(*meta)) ADD_FAILURE() << problem;
    // The first pass made whatever is made once (types of members, shared records); a second pass
    // must give back to the engine heap every byte it takes.
    PurgeUnusedDynamicResources();
    const zSize inUse = zheap::Stats().inUseBytes;
    ExerciseClass(*meta);
    PurgeUnusedDynamicResources();
    EXPECT_EQ(zheap::Stats().inUseBytes, inUse) << "bytes left on the engine heap";
  }
}

}  // namespace
