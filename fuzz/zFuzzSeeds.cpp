// Writes the seeds of the targets whose formats are binary or long (the text seeds are kept by
// hand): objects of every class the program announces in both object formats, the game's field
// forms holding values, each cooked-copy class's own copy, a compiled sentence table, a profile
// file, level streams, state saves, small workbooks, sound files, and materials, mesh buffers and
// meshes. Run it after a format changes:
// fuzz_seeds <fuzz/corpus folder>. The workbooks come from the writer the import tests use.
#include "zFuzzObjects.h"
#include "zFuzzParticleHolder.h"
#include "zFuzzSoundSeeds.h"
#include "zFuzzSupport.h"

#include "common/core/zStdText.h"
#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"
#include "common/files/zResource.h"
#include "common/files/zResourceImporter.h"
#include "common/math/zHeightMap.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zTextSaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/app/zUserProfiles.h"
#include "engine/cine/z2dElementCineBlocs.h"
#include "engine/cine/zBlackBarsCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "engine/cine/zFloatNoiseCineBloc.h"
#include "engine/cine/zFloatRampCineBlocs.h"
#include "engine/cine/zPictureCineBlocs.h"
#include "engine/components/zBasicMusicGo.h"
#include "engine/components/zBasicParticleGo.h"
#include "engine/components/zBoneAttachGo.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zFxGo.h"
#include "engine/components/zLocalTransformGo.h"
#include "engine/components/zCameraCineBlocs.h"
#include "engine/components/zObjectCineBlocs.h"
#include "engine/components/zShadowMaskGo.h"
#include "engine/components/zDecalGo.h"
#include "engine/components/zSimpleVisualGo.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/components/zAnimTesterGo.h"
#include "engine/components/zGoCptDetect.h"
#include "engine/components/zGoCptFollowPath.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/components/zGoCptProjectile.h"
#include "engine/components/zGoCptVirtualStick.h"
#include "engine/cine/zAnimaticsPlayer.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGoGraph.h"
#include "engine/shadergraph/zFileGraphNode.h"
#include "engine/shadergraph/zFxGraph.h"
#include "engine/shadergraph/zShaderGraphNodes.h"
#include "engine/scene/zCollisionMesh.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"
#include "engine/golibrary/zCinematicGoState.h"
#include "engine/golibrary/zMaterialDef.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "engine/golibrary/zBasicSignalGo.h"
#include "engine/golibrary/zCameraShakeCall.h"
#include "engine/golibrary/zCameraStagingGo.h"
#include "engine/golibrary/zDetectorGo.h"
#include "engine/golibrary/zGoDelegateCall.h"
#include "engine/golibrary/zScriptParameter.h"
#include "engine/golibrary/zScriptValueGo.h"
#include "engine/golibrary/zTimerGo.h"
#include "engine/golibrary/zTestGos.h"
#include "engine/golibrary/zWindowDescGo.h"
#include "engine/golibrary/zToggleGo.h"
#include "engine/scene/zGameCalls.h"
#include "engine/scene/zGameProject.h"
#include "engine/scene/zStateSave.h"
#include "engine/scene/zStateStore.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/particles/zVisualEffect.h"
#include "engine/particles/zTrailTank.h"
#include "engine/render/zMesh.h"
#include "engine/render/zShaderVariantCache.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/run/zVhWeaponController.h"
#include "engine/ui/z2dElementClass.h"
#include "engine/ui/z2dElementDesc.h"
#include "editor/zEditorMemos.h"
#include "zTestModels.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/records/zVhCommunication.h"
#include "game/flow/zVhGameCineBlocs.h"
#include "game/records/zVhPlayer.h"
#include "engine/render/zTestCursorFiles.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhShipSettings.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexFactory.h"
#include "game/ship/zOlderRows.h"
#include "game/ship/zVhShipHexStdGunSettings.h"
#include "game/ship/zVhShipHexPowerGenSettings.h"
#include "game/ship/zVhShipHexShieldSettings.h"
#include "game/ship/zVhShipHexSentrySettings.h"
#include "game/ship/zVhShipHexThrusterSettings.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhGunShootSettings.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexSpecialAbility.h"
#include "game/ship/zVhShipHexWeaponSettings.h"
#include "zTestWorkbook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_sCorpus;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Seed(const std::string& target, const std::string& name, std::string_view bytes) {
  const std::string folder = g_sCorpus + "/" + target;
  std::filesystem::create_directories(folder);
  zfuzz::WriteFile(folder + "/" + name, bytes);
}

std::string Name(const zCMetaClass& meta) { return std::string(meta.GetName().GetText(), meta.GetName().GetLength()); }

// The object as a one-object vector, as the object targets read it, in text.
std::string ObjectText(zISerializable* object) {
  zCTArray<zISerializable*> objects;
  objects.Append(object);
  zCString text;
  return zSaveObjectVectorToText(objects, text) ? std::string(text.GetText(), text.GetLength()) : std::string();
}

// One object in both object formats (the text form, changed by the edit, as text only when given).
void ObjectSeed(const std::string& name, zISerializable& object, std::string (*edit)(std::string) = nullptr) {
  zCTArray<zISerializable*> objects;
  objects.Append(&object);
  zCString text;
  if (zSaveObjectVectorToText(objects, text)) {
    std::string saved(text.GetText(), text.GetLength());
    Seed("text_object", name, edit ? edit(saved) : saved);
  }
  if (edit) return;
  zCObjectVectorHolder holder;
  holder.m_vpObjects = objects;
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (saver.Open(stream) && saver.SerializeRoot(&holder, "Object Vector")) {
    saver.CloseFile();
    Seed("binary_object", name, std::string_view(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()));
  }
  holder.m_vpObjects.Clear();
}

void ObjectSeeds() {
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    if (meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct || !meta->IsKindOf(zISerializable::GetStaticMetaClass()))
      continue;
    // Only the particle_tank target knows the holder's form.
    if (meta == zfuzz::zCFuzzParticleHolder::GetStaticMetaClass()) continue;
    auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
    if (!object) continue;
    ObjectSeed(Name(*meta), *object);
    zDeleteInstance(*meta, object);
  }
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// The text with the line that holds the key removed.
std::string EraseLineWith(std::string text, const std::string& key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return text;
  const size_t begin = text.rfind('\n', at) + 1;
  return text.erase(begin, text.find('\n', at) + 1 - begin);
}

// An invoke-method call naming a method and a target after a delay, an argument holding a float,
// and one whose stored class id names a type no argument holds.
void DelegateCallSeeds() {
  zCGoDelegateCall call;
  call.m_fDelay = 0.5f;
  call.m_oDelegate.m_uMethodId = 0x8142731;
  call.m_oDelegate.m_oTarget.SetTargetName("scene:Counter"_zl);
  ObjectSeed("invoke-method-call", call);
  zCGoDelegateCallArgument argument;
  const zFloat value = 1.5f;
  argument.m_vValue.SetCopy(zTMetaTypeOf<zFloat>(), &value);
  ObjectSeed("invoke-method-argument-float", argument);
  ObjectSeed("invoke-method-argument-double-id", argument,
             [](std::string text) { return ReplaceAll(text, "uClassId=15", "uClassId=16"); });
}

// A material definition holding one parameter of each kind, with settings off their defaults.
void MaterialDefSeeds() {
  zCMaterialDef def;
  const auto add = [&def](zCMetaClass* meta, const char* name) {
    auto* param = static_cast<zCMaterialDefParam*>(zNewInstance(*meta));
    param->m_sName = zCStringView::FromSz(name);
    def.m_vpParams.Append(param);
    return param;
  };
  static_cast<zCMaterialDefParamFloat*>(add(zCMaterialDefParamFloat::GetStaticMetaClass(), "u_Gloss"))->m_fValue = 0.5f;
  static_cast<zCMaterialDefParamFloat2*>(add(zCMaterialDefParamFloat2::GetStaticMetaClass(), "u_Scroll"))->m_v2Value =
      zCVec2(1.0f, 2.0f);
  static_cast<zCMaterialDefParamTexture*>(add(zCMaterialDefParamTexture::GetStaticMetaClass(), "u_Detail"))
      ->m_oTexture.Set("Textures"_zl, "detail.png"_zl);
  add(zCMaterialDefParamColor::GetStaticMetaClass(), "u_Tint")->m_bOverride = true;
  def.m_oShader.Set("shaders"_zl, "water"_zl);
  def.m_bShowAllParams = true;
  def.m_bCastsShadows.m_iValue = zCTriBool::kTrue;
  def.m_sForceRenderPassName = "Water"_zl;
  def.m_eUv2Mode = 2;
  ObjectSeed("material-def-four-kinds", def);
  // The 1.2 form, which named the shader by a string that loads now read and drop.
  Seed("text_object", "material-def-1.2",
       "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=1\n*SingleObject0=zCMaterialDef[68047478]\n"
       "SingleObject0=zCMaterialDef[68047478](1.2)|zISerializable[1941868](1.0)|\n{\n"
       "\t\ttxt|m_sArchive=>NULL_ARCHIVE\n\t\ttxt|m_sStream=>NULL_STREAM\n\t\ttxt|=\n"
       "\t\tuint|Vector.Length=0\n\ttxt|sShaderName=lit\n\tbool|m_bShowAllParams=1\n}\n"
       "Object Vector=zISerializable[1941868](1.0)|\n{\n\t\tuint|Vector.Length=1\n\t\tVector.Item[0]=&0\n}\n");
  // An edition list of two entries, one naming no material.
  zCMaterialEditionListGo list;
  for (const char* stream : {"hull.mat.zt", static_cast<const char*>(nullptr)}) {
    auto* entry = static_cast<zCMaterialEditionListEntry*>(zNewInstance(*zCMaterialEditionListEntry::GetStaticMetaClass()));
    if (stream) entry->m_oMaterialRef.Set("Materials"_zl, zCStringView::FromSz(stream));
    list.m_vpMaterials.Append(entry);
  }
  ObjectSeed("material-edition-list", list);
}

// A player whose set holds two groups, a group of the 1.0 form (no weights), and an animatic stored
// under its older class name.
void AnimaticSeeds() {
  zCAnimaticsPlayer player;
  player.m_oAnimaticSet.SetGroupCount(2);
  zCAnimaticsGroup& walk = *player.m_oAnimaticSet.m_vpInternalGroups[0];
  walk.m_sName = "Walk"_zl;
  walk.AddAlternate();
  walk.m_vfWeights[1] = 3.0f;
  walk.m_vpAlternates[0]->m_rAnimation.Set("Anim"_zl, "walk_a.zanm"_zl);
  walk.m_vpAlternates[1]->m_rAnimation.Set("Anim"_zl, "walk_b.zanm"_zl);
  ObjectSeed("zCAnimaticsPlayer-two-groups", player);

  zCAnimaticsGroup older;
  older.m_sName = "Idle"_zl;
  older.AddAlternate()->m_fInitProbability = 2.0f;
  older.AddAlternate()->m_fInitProbability = 1.0f;
  older.m_vfWeights.Clear();
  ObjectSeed("zCAnimaticsGroup-1.0", older, [](std::string text) {
    // The group's record, first in the file, ends with its empty weights vector: a 1.0 record ends
    // before it.
    const std::string weights = "\n\t\tuint|Vector.Length=0\n}";
    const size_t at = text.find(weights);
    if (at != std::string::npos) text.erase(at + 1, weights.size() - 2);
    return ReplaceAll(text, "zCAnimaticsGroup[109162380](1.1)", "zCAnimaticsGroup[109162380](1.0)");
  });

  zCAnimatic animatic;
  animatic.m_rAnimation.Set("Anim"_zl, "old.zanm"_zl);
  ObjectSeed("zCAnimRefWithEvents", animatic,
             [](std::string text) { return ReplaceAll(text, "zCAnimatic[109162378]", "zCAnimRefWithEvents[109162378]"); });
}

// The text without the count lines that follow the line holding key.
std::string WithoutLinesAfter(std::string text, const std::string& key, int count) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return text;
  size_t from = text.find('\n', at) + 1, to = from;
  for (int i = 0; i < count && to < text.size(); ++i) to = text.find('\n', to) + 1;
  text.erase(from, to - from);
  return text;
}

// A vector of three floats inserted before the first line holding key at or after from, as deep as
// that line and the extra indentation.
std::string WithLeadingVector(std::string text, const std::string& key, const std::string& extra, size_t from = 0) {
  const size_t at = text.find(key, from);
  if (at == std::string::npos) return text;
  const size_t line = text.rfind('\n', at) + 1;
  const std::string indent = text.substr(line, at - line) + extra;
  text.insert(line, indent + "float|m_fX=9.000000\n" + indent + "float|m_fY=9.000000\n" + indent + "float|m_fZ=9.000000\n");
  return text;
}

// Particle effect settings whose groups hold an item of every concrete emitter and effector
// settings class of the program, so that the loaders meet each kind nested in its group.
void ParticleEffectSeeds() {
  zC3dParticleEffectSetting effect;
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    if (meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct) continue;
    zIRsSettingsGroup* group = nullptr;
    if (meta->IsKindOf(zI3dParticleEmitterSetting::GetStaticMetaClass())) group = &effect.m_oEmitSettings;
    if (meta->IsKindOf(zI3dParticleEffectorSetting::GetStaticMetaClass())) group = &effect.m_oEffectorSettings;
    if (!group) continue;
    auto* item = static_cast<zIRsSettings*>(zNewInstance(*meta));
    group->AddSettings(item);
    zDeleteInstance(*meta, item);
  }
  ObjectSeed("zC3dParticleEffectSetting-every-kind", effect);

  // A visual-effect group holding a particle setting with an emitter, an effector and a renderer:
  // the group's items, the nested effect and its three groups, each one level deeper.
  zCVisualEffectParticleSetting particle;
  zC3dParticleEmitterPointSettings pointItem;
  particle.m_oParticleEffect.m_oEmitSettings.AddSettings(&pointItem);
  if (!effect.m_oEffectorSettings.m_vpSettings.IsEmpty())
    particle.m_oParticleEffect.m_oEffectorSettings.AddSettings(effect.m_oEffectorSettings.m_vpSettings[0]);
  zI3dBillboardParticleRendererSettings billboard;
  particle.m_oParticleEffect.m_oRenderSettings.AddSettings(&billboard);
  zCVisualEffectSettings visualEffects;
  visualEffects.AddSettings(&particle);
  ObjectSeed("zCVisualEffectSettings-particle", visualEffects);

  // The point and sphere emitters as their older versions held them: 1.0 of both with a leading
  // vector nothing reads, 1.1 of the point without its speeds.
  zC3dParticleEmitterPointSettings point;
  point.m_fRandomRadius = 2.0f;
  ObjectSeed("zC3dParticleEmitterPointSettings-1.1", point, [](std::string text) {
    return ReplaceAll(WithoutLinesAfter(text, "m_fRandomRadius", 6), "[79481082](1.2)", "[79481082](1.1)");
  });
  ObjectSeed("zC3dParticleEmitterPointSettings-1.0", point, [](std::string text) {
    text = WithLeadingVector(WithoutLinesAfter(text, "m_fRandomRadius", 6), "float|m_fRandomRadius", "\t");
    return ReplaceAll(text, "[79481082](1.2)", "[79481082](1.0)");
  });
  zC3dParticleEmitterSphereSettings sphere;
  sphere.m_fRadius = 3.0f;
  ObjectSeed("zC3dParticleEmitterSphereSettings-1.0", sphere, [](std::string text) {
    // The speed is the first vector after the base's last member.
    const size_t base = text.find("m_bAutoEmit");
    if (base != std::string::npos) text = WithLeadingVector(text, "float|m_fX", "", base);
    return ReplaceAll(text, "[79622928](1.1)", "[79622928](1.0)");
  });
}

// The game's field forms holding values: the player's fixed arrays of flags and of records with its
// vectors of records, and a hex shape's vector of cells. A default object's arrays are all alike.
void FieldFormSeeds() {
  zCVhPlayer player;
  player.m_abCompanyScreenUnlock[1] = true;
  player.m_aoShipHexUnlock[2].m_bUnlocked = true;
  player.m_aoShipHexUnlock[2].m_uUpgradeLevel = 3;
  player.m_aoThreatEntityUnlock[5].m_uKillCount = 17;
  player.m_abAchievementComplete[29] = true;
  player.m_abHelpScreenUnlock[6] = true;
  player.m_aoLevelScore.AppendDefault().m_uReputation = 40;
  player.m_aoLevelScore.AppendDefault().m_uReputation = 7;
  player.m_aoAiShipThreatUnlock.AppendDefault().m_uKillCount = 2;
  ObjectSeed("field-forms-player", player);

  zCHexShape shape;
  shape.UI_SetShapeSize({2, 2});
  shape.m_oGrid.m_aoCells[3].m_iHexLibraryIndex = 5;
  shape.m_oGrid.m_aoCells[3].m_uHexAngle = 2;
  ObjectSeed("field-forms-hex-shape", shape);

  // A ship design holding a layout, a name and a pattern of two waypoints.
  zCVhAIShipSettings design;
  design.m_oShipShape.UI_SetShapeSize({2, 2});
  design.m_oShipShape.m_oGrid.m_aoCells[0].m_iHexLibraryIndex = 1;
  design.m_lsShipName.m_sSentenceId = "SHIP_RAIDER";
  design.m_oPatternData.UiAddWaypoint();
  design.m_oPatternData.UiAddWaypoint();
  design.m_oPatternData.m_vpWaypoints[1]->m_iWaypointType = zCVhPatternWaypoint::kArcToAngle;
  ObjectSeed("field-forms-ai-ship-design", design);
}

// The editor's memos holding values, and a tree view's memo as files of 1.0 hold it (one map of
// visible types, read and dropped).
void MemoSeeds() {
  zCEditorMemoCamera camera;
  camera.m_v3Eye = {1.5f, 20.0f, -4.25f};
  camera.m_v3Target = {0.0f, 1.0f, 8.0f};
  ObjectSeed("zCEditorMemoCamera-placed", camera);

  zCEditorMemoTreeViewStatus status;
  const auto put = [](zCEditorMemoTreeViewStatus::zCVisibilityMap& map, zUInt32 key, bool value) {
    auto* pair = map.PushBack();
    pair->m_Key = key;
    pair->m_Value = value;
  };
  put(status.m_mFolderVisible, 0x2a, true);
  put(status.m_mFolderVisible, 7, false);
  put(status.m_mCatOpen, 0xFFFFFFFFu, true);
  ObjectSeed("zCEditorMemoTreeViewStatus-entries", status);
  ObjectSeed("zCEditorMemoTreeViewStatus-1.0", status, [](std::string text) {
    // The category map's record, from its line to the close of its braces.
    const size_t cat = text.find("\tm_mCatOpen=");
    if (cat == std::string::npos) return text;
    text.erase(cat, text.find("\t}\n", cat) + 3 - cat);
    text = ReplaceAll(text, "m_mFolderVisible", "m_mTypeVisible");
    return ReplaceAll(text, "zCEditorMemoTreeViewStatus[56978649](1.1)", "zCEditorMemoTreeViewStatus[56978649](1.0)");
  });
}

// A cinematic holding one bloc of each concrete kind, with a scheduled vibration and named targets,
// and a vibration bloc as files of version 1.0 hold it (no priority).
void CinematicSeeds() {
  zCCinematic cinematic;
  cinematic.m_fDuration = 4.0f;
  auto* method = static_cast<zCFloatRampMethodCineBloc*>(zNewInstance(*zCFloatRampMethodCineBloc::GetStaticMetaClass()));
  method->m_oRamp.SetKey(0.5f, 0.25f);
  method->m_oDelegate.m_uMethodId = 0x17e3;
  method->m_oDelegate.m_oTarget.SetTargetName("level:Switch"_zl);
  auto* vibration = static_cast<zCInputPadVibrationCineBloc*>(zNewInstance(*zCInputPadVibrationCineBloc::GetStaticMetaClass()));
  vibration->m_fStartTime = 1.0f;
  vibration->m_fMagnitude = 2.0f;
  vibration->m_iSchedulePriority = 10;
  auto* noise = static_cast<zCFloatNoiseMethodCineBloc*>(zNewInstance(*zCFloatNoiseMethodCineBloc::GetStaticMetaClass()));
  noise->m_fDuration = 2.5f;
  noise->m_oDelegate.m_uMethodId = 0x17e3;
  noise->m_oDelegate.m_oTarget.SetTargetName("Lamp"_zl);
  for (zICineBloc* bloc : {static_cast<zICineBloc*>(method), static_cast<zICineBloc*>(vibration), static_cast<zICineBloc*>(noise)}) {
    bloc->m_pOwnerCinematic = &cinematic;
    cinematic.m_vpBlocs.Append(bloc);
  }
  ObjectSeed("cinematic-with-blocs", cinematic);

  zCInputPadVibrationCineBloc older;
  std::string text = ObjectText(&older);
  const std::string version = "zCInputPadVibrationCineBloc[119976523](1.1)";
  const size_t at = text.find(version);
  const size_t priority = text.find("m_iSchedulePriority");
  if (at == std::string::npos || priority == std::string::npos) return;
  const size_t lineBegin = text.rfind('\n', priority) + 1;
  text.erase(lineBegin, text.find('\n', priority) + 1 - lineBegin);
  text.replace(at, version.size(), "zCInputPadVibrationCineBloc[119976523](1.0)");
  Seed("text_object", "vibration-bloc-1.0", text);
}

// A cinematic holding one bloc of each kind that shows windows, with pictures, a font and a
// sentence set named; a 2D element as files of version 1.0 hold it (positions from the centre, no
// sizes or placements) and black bars of version 1.0 (no behind-all-windows flag).
void WindowBlocSeeds() {
  zCCinematic cinematic;
  auto* fadeIn = static_cast<zCPictureCineBlocFadeIn*>(zNewInstance(*zCPictureCineBlocFadeIn::GetStaticMetaClass()));
  fadeIn->m_rPicture.Set("Cine"_zl, "black.png"_zl);
  auto* fadeOut = static_cast<zCPictureCineBlocFadeOut*>(zNewInstance(*zCPictureCineBlocFadeOut::GetStaticMetaClass()));
  fadeOut->m_fStartTime = 3.0f;
  auto* text = static_cast<zCCineBloc2dText*>(zNewInstance(*zCCineBloc2dText::GetStaticMetaClass()));
  text->m_sText = "Later"_zl;
  text->m_rFont.Set("Fonts"_zl, "title.fnt"_zl);
  text->m_rSentences.Set("Text"_zl, "Intro~GAM.xls"_zl);
  text->m_uLocalSentenceIndex = 4;
  text->m_eHReference = text->m_eHPivot = 1;
  auto* picture = static_cast<zCCineBloc2dPicture*>(zNewInstance(*zCCineBloc2dPicture::GetStaticMetaClass()));
  picture->m_rTexture.Set("Cine"_zl, "logo.png"_zl);
  picture->m_fZoom = 0.5f;
  picture->m_fSizeX = 0.25f;
  auto* bars = static_cast<zCCineBlocBlackBars*>(zNewInstance(*zCCineBlocBlackBars::GetStaticMetaClass()));
  bars->m_fAspectRatio = 1.85f;
  for (zICineBloc* bloc : {static_cast<zICineBloc*>(fadeIn), static_cast<zICineBloc*>(fadeOut), static_cast<zICineBloc*>(text),
                           static_cast<zICineBloc*>(picture), static_cast<zICineBloc*>(bars)}) {
    bloc->m_pOwnerCinematic = &cinematic;
    cinematic.m_vpBlocs.Append(bloc);
  }
  ObjectSeed("cinematic-with-window-blocs", cinematic);

  zCCineBloc2dPicture older;
  older.m_fPosX = older.m_fPosY = 0.0f;
  ObjectSeed("2d-element-1.0", older, [](std::string saved) {
    saved = WithoutLinesAfter(saved, "m_fFadeDuration", 7);
    return ReplaceAll(saved, "zICineBloc2dElement[38834579](1.2)", "zCCineBloc2dElement[38834579](1.0)");
  });
  zCCineBlocBlackBars olderBars;
  ObjectSeed("black-bars-1.0", olderBars, [](std::string saved) {
    saved = WithoutLinesAfter(saved, "m_fAspectRatio", 1);
    return ReplaceAll(saved, "zCCineBlocBlackBars[120420961](1.1)", "zCCineBlocBlackBars[120420961](1.0)");
  });
}

// The camera animation as files of version 1.0 hold it (a dropped duration after the animation, no
// recorded track and nothing after the camera), and the point animation under its former class name
// at 1.1.
void CameraBlocSeeds() {
  zCCineBlocCamAnim path;
  std::string text = ObjectText(&path);
  const std::string version = "zCCineBlocCamAnim[20908179](1.8)";
  const size_t at = text.find(version);
  const size_t track = text.find("m_oInternalTrack=");
  const size_t line = text.find("m_uLine=");
  const size_t camera = text.find("int|iVersion=");
  const size_t last = text.rfind("m_sTargetName=");
  if (at == std::string::npos || track == std::string::npos || line == std::string::npos || camera == std::string::npos ||
      last == std::string::npos)
    return;
  const size_t trackLine = text.rfind('\n', track) + 1;
  text.erase(trackLine, text.find('\n', last) + 1 - trackLine);
  const size_t lineStart = text.rfind('\n', line) + 1;
  const std::string indent = text.substr(lineStart, text.find_first_not_of('\t', lineStart) - lineStart);
  text.insert(text.rfind('\n', camera) + 1, indent + "float|fDuration=2.000000\n");
  text.replace(at, version.size(), "zCCineBlocCamAnim[20908179](1.0)");
  Seed("text_object", "camera-animation-1.0", text);

  zCCamAnimPointsCineBloc points;
  Seed("text_object", "camera-points-former-name-1.1",
       ReplaceAll(ObjectText(&points), "zCCamAnimPointsCineBloc[133883579](1.1)", "zCCineBlocCamAnimPoints[133883579](1.1)"));
}

// A game-call bloc whose signal holds a call, a show/hide bloc as files of version 1.0 hold it (no
// switches after the object), and a shadow mask naming its light and camera.
// The particle component as files of 1.5 (the additive and binary switches, no alpha modes and
// nothing later) and 1.10 (the setting's three groups one by one) held it.
void ParticleComponentSeeds() {
  zCGoCptParticle particles;
  zC3dParticleEffectorDampingSettings damping;
  particles.m_oParticleSetting.m_oEffectorSettings.AddSettings(&damping);
  const std::string text = ObjectText(&particles);
  const std::string header = "zCGoCptParticle[4062192](1.12)";
  const size_t alpha = text.find("\tuint|m_eMaterialAlphaMode=");
  const size_t setting = text.find("\tm_oParticleSetting=");
  const size_t batch = text.find("\tuint|m_uParticleBatch=");
  if (text.find(header) == std::string::npos || alpha == std::string::npos || setting == std::string::npos ||
      batch == std::string::npos)
    return;
  std::string five = text.substr(0, alpha) + text.substr(text.rfind("}"));
  five = ReplaceAll(five, header, "zCGoCptParticle[4062192](1.5)");
  five = ReplaceAll(five, "\tbool|m_bSmallerWithLife=", "\tbool|bIsAdditive=0\n\tbool|m_bSmallerWithLife=");
  five = ReplaceAll(five, "\tm_oColorRamp=", "\tbool|bIsBinary=1\n\tm_oColorRamp=");
  Seed("text_object", "particle-component-1.5", five);

  const size_t body = text.find("\t{\n", setting) + 3;
  const size_t close = text.rfind("\t}\n", batch);
  std::string ten = text.substr(0, setting) + text.substr(body, close - body) + text.substr(text.find('\n', batch) + 1);
  ten = ReplaceAll(ten, header, "zCGoCptParticle[4062192](1.10)");
  ten = ReplaceAll(ten, "m_oEffectorSettings=", "m_oParticleSetting.GrabEffectors()=");
  ten = ReplaceAll(ten, "m_oEmitSettings=", "m_oParticleSetting.GrabEmitters()=");
  ten = ReplaceAll(ten, "m_oRenderSettings=", "m_oParticleSetting.GrabRenderers()=");
  Seed("text_object", "particle-component-1.10", ten);
}

void ObjectBlocSeeds() {
  zCCineBlocGameCall call;
  auto* log = static_cast<zCLogGameCall*>(zNewInstance(*zCLogGameCall::GetStaticMetaClass()));
  log->m_sMsg = "fired"_zl;
  log->m_fDelay = 0.5f;
  call.m_oGameSignal.AddCall(log);
  ObjectSeed("game-call-bloc-with-call", call);

  zCShowHideCineBloc show;
  show.m_pGo.SetTargetName("Crate"_zl);
  ObjectSeed("show-hide-1.0", show, [](std::string saved) {
    saved = WithoutLinesAfter(saved, "m_sTargetName=Crate", 2);
    return ReplaceAll(saved, "zCShowHideCineBloc[127740851](1.2)", "zCShowHideCineBloc[127740851](1.0)");
  });

  zCSpotLightShadowMaskGo mask;
  mask.m_pLight.SetTargetName("Lamp"_zl);
  mask.m_pCamera.SetTargetName("Cam"_zl);
  mask.m_v3HalfSize = zCVec3(1.0f, 2.0f, 1.0f);
  ObjectSeed("shadow-mask-named", mask);
}

// A post effect wired through catalogue nodes, a file node with the plugs its file would give and
// the fixed-name file node, with an added uniform input: every kind of link a shader graph saves.
void ShaderGraphSeeds() {
  zCPostFxGraph graph;
  const auto add = [&graph](const zCMetaClass* meta, zSz name) {
    auto* node = static_cast<zI2dGraphNode*>(zNewInstance(*meta));
    graph.AddNode(node, zCStringView::FromSz(name));
    return node;
  };
  zI2dGraphNode* pixel = add(zCShaderGraphNodeTexPixel::GetStaticMetaClass(), "pixel");
  zI2dGraphNode* grey = add(zCShaderGraphNodeDesaturate::GetStaticMetaClass(), "grey");
  zI2dGraphNode* emboss = add(zCShaderGraphNodeTexEmboss::GetStaticMetaClass(), "emboss");
  auto* file = static_cast<zCFile2dGraphNode*>(add(zCFile2dGraphNode::GetStaticMetaClass(), "file"));
  file->m_sFileName = "inverse"_zl;
  const char plugs[] = "// IN float4 c\n// OUT float4 o\n";
  zParseShNodePlugs(*file, plugs, sizeof(plugs) - 1);
  zI2dGraphNode* inverse = add(zCShaderGraphNodeInverse::GetStaticMetaClass(), "inverse");
  graph.UiAddFloatInput();
  graph.AddConnector(graph.GetInput(0), pixel->GetInput(0));
  graph.AddConnector(graph.GetInput(0), emboss->GetInput(0));
  graph.AddConnector(graph.GetInput(3), pixel->GetInput(1));
  graph.AddConnector(pixel->GetOutput(0), grey->GetInput(0));
  graph.AddConnector(graph.GetInput(5), grey->GetInput(1));
  graph.AddConnector(grey->GetOutput(0), file->GetInput(0));
  graph.AddConnector(file->GetOutput(0), graph.GetOutput(0));
  (void)inverse;
  ObjectSeed("shader-graph", graph);
}

void CookedCopySeeds() {
  const zCTArray<zCMetaClass*>& classes = zfuzz::CookedCopyClasses();
  for (zUInt32 i = 0; i < classes.GetCount(); ++i) {
    const std::string path = zfuzz::ScratchFolder() + "copy.gen";
    std::filesystem::remove(path);
    auto* resource = static_cast<zIResource*>(zNewInstance(*classes[i]));
    resource->MakeDefault();
    resource->SaveCookedCopy(nullptr, zCString(path.c_str()));
    zDeleteInstance(*classes[i], resource);
    const std::string bytes = ReadFile(path);
    if (!bytes.empty()) Seed("cooked_copy", Name(*classes[i]), std::string(1, char(i)) + bytes);
  }
}

// A compiled workbook as one local_text input: its load flags, then the main, language and raw files.
void CompiledTableSeed(const std::string& name, const std::string& csv) {
  const std::string source = zfuzz::ScratchFolder() + "Table~GAM.csv";
  zfuzz::WriteFile(source, csv);
  const std::string main = source + ".LocalText.gen";
  if (!zCompileLocalTextSource(zCStringView::FromSz(source.c_str()), zCStringView::FromSz(main.c_str()))) return;
  const std::string language = zGetLocalTextLanguageCode(zGetLocalTextGroupLanguage("GAM"_zl)).GetText();
  for (const char* suffix : {".A", ".W"}) {
    const char flags = suffix[1] == 'W' ? char(zLOCAL_TEXT_WIDE) : char(0);
    Seed("local_text", name + suffix,
         std::string(1, flags) + ReadFile(main) + "\n--8<--\n" + ReadFile(main + "." + language + suffix) + "\n--8<--\n" +
             ReadFile(main + ".RAW" + suffix));
  }
}

void LocalTextSeeds() {
  static const char* kCsv[] = {
      "ID,RAW,EN,FR\nhello,Hi,Hello,Bonjour\nbye,Bye,,Salut\n",
      ("ID,ID,RAW,EN (English),ENGLISH,FR\na,b,first,one,ignored,un\n,,blank,x,,\n  ,,spaces,y,,\na,b,again,z,,\n"
       "c,,\"quoted, with comma\",\"say \"\"hi\"\"\",,\n"),
      "RAW,ID\n2,two\n",
  };
  for (size_t i = 0; i < std::size(kCsv); ++i) {
    Seed("local_text_csv", "table" + std::to_string(i) + ".csv", kCsv[i]);
    CompiledTableSeed("table" + std::to_string(i), kCsv[i]);
  }
  // The game's own: a generated workbook, and a generated HUD font for the font target.
  CompiledTableSeed("abilities-workbook", ReadFile(ZFUZZ_SAMPLE_ROOT "Text/Game/Abilities~GAM.csv"));
  const std::string font = ReadFile(ZFUZZ_SAMPLE_ROOT "Font/VoidHaul/Glow/VoidHaul_Glow_22.fnt");
  if (!font.empty()) Seed("font", "hud-glow-22.fnt", font);
}

void ProfileSeeds() {
  setenv("XDG_DATA_HOME", zfuzz::ScratchFolder().c_str(), 1);
  zCLocalGameInfo info;
  // Fixed identifiers: fresh ones would write the seed anew on every run.
  zUInt32 serial = 0;
  for (const char* name : {"first", "second"}) {
    zCUserProfile& profile = info.m_aProfiles.AppendDefault();
    profile.m_sName = zCStringView::FromSz(name);
    profile.m_sFirstName = "First"_zl;
    zCUniqueId guid;
    guid.m_u32Val1 = ++serial;
    zAppendUniqueIdText(profile.m_sGUID, guid, true);
  }
  info.m_iCurrentProfile = 1;
  if (zUserProfiles::Save(info)) Seed("user_profiles", "two", ReadFile(std::string(zUserProfiles::GetFolder().GetText()) + "UserProfiles.zb"));
}

// Level streams: a level of two objects, a graph node standing for the first, identifier and
// links, as a cooked buffer and as text files (all three objects, no identifier, the format-3 form
// of the level alone), and an identifier-only buffer. The first byte picks the subset read.
void LevelStreamSeeds() {
  zCGameLevelIdentifier id;
  id.m_oIdentifier.m_oRef.Set("Levels"_zl, "a.level.zt"_zl);
  id.m_oIdentifier.m_oId.m_u32Val1 = 0x1234;
  id.m_sLevelShortId = "A"_zl;
  zCGameLevelLinks links;
  links.m_vSiblings.AppendDefault().m_oRef.Set("Levels"_zl, "sib.level.zt"_zl);
  zCGameLevel level;
  for (const char* name : {"Door", "Hidden"}) {
    auto* object = static_cast<zCGameObject*>(zNewInstance(*zCMultiStateStoreGo::GetStaticMetaClass()));
    object->m_sGoName = zCStringView::FromSz(name);
    level.m_vpGos.Append(object);
  }
  level.m_vpGos[1]->bExcludedFromPrefab = true;
  auto* node = static_cast<zCGoGraphNodeObject*>(zNewInstance(*zCGoGraphNodeObject::GetStaticMetaClass()));
  node->m_pGo = level.m_vpGos[0];
  level.m_pGoGraph->AddNode(node);

  const auto buffer = [&](zCGameLevelIdentifier* i, zCGameLevelLinks* l, zCGameLevel* v) {
    zCMemoryStream stream;
    zWriteLevelStreamToBuffer(stream, true, i, l, v);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
  };
  const std::string path = zfuzz::ScratchFolder() + "a.level.zt";
  const auto text = [&](zCGameLevelIdentifier* i, zCGameLevelLinks* l, zCGameLevel* v) {
    zSaveLevelStreamText(path.c_str(), false, i, l, v);
    return ReadFile(path);
  };
  Seed("level_stream", "cooked-all", "\x07" + buffer(&id, &links, &level));
  // The content library's level: the library binding a hex and a laser by name, beside them and a
  // delivery mission with a starting ability.
  zCGameLevel content;
  auto* library = static_cast<zCVhLibraryGo*>(zNewInstance(*zCVhLibraryGo::GetStaticMetaClass()));
  library->m_sGoName = "Library"_zl;
  library->m_apShipHexes[0].SetTargetName("Hex Empty"_zl);
  library->m_apProjectiles[0].SetTargetName("Laser"_zl);
  library->m_aoSoundCpts[9].m_oSoundRef.Set("Sounds"_zl, "Beep~2D.wav"_zl);
  auto* hex = static_cast<zCVhShipHexGo*>(zNewInstance(*zCVhShipHexGo::GetStaticMetaClass()));
  hex->m_sGoName = "Hex Empty"_zl;
  auto* laser = static_cast<zCVhProjectileLaserGo*>(zNewInstance(*zCVhProjectileLaserGo::GetStaticMetaClass()));
  laser->m_sGoName = "Laser"_zl;
  auto* mission = static_cast<zCVhMissionDataGo*>(zNewInstance(*zCVhMissionDataGo::GetStaticMetaClass()));
  mission->m_sGoName = "Mission"_zl;
  mission->m_iMissionType = 1;
  mission->m_rMissionLevel.Set("Zt"_zl, "Run.level.zt"_zl);
  mission->UiAddStartingAbility();
  for (zCGameObject* object : std::initializer_list<zCGameObject*>{library, hex, laser, mission}) content.m_vpGos.Append(object);
  Seed("level_stream", "cooked-library", "\x04" + buffer(nullptr, nullptr, &content));
  Seed("level_stream", "text-library", "\x04" + text(nullptr, nullptr, &content));
  Seed("level_stream", "cooked-id-only", "\x01" + buffer(&id, nullptr, nullptr));
  Seed("level_stream", "text-all", "\x07" + text(&id, &links, &level));
  Seed("level_stream", "text-no-id", "\x06" + text(nullptr, &links, &level));
  // The generated run level as the game ships it: level settings, its player ship and a zone.
  const std::string run = ReadFile(ZFUZZ_SAMPLE_ROOT "Zt/Runs/Run01.level.zt");
  if (!run.empty()) Seed("level_stream", "text-run01", "\x07" + run);
  // The generated intro level: its cinematic holds the game's message blocs.
  const std::string intro = ReadFile(ZFUZZ_SAMPLE_ROOT "Zt/Runs/Intro.level.zt");
  if (!intro.empty()) Seed("level_stream", "text-intro", "\x07" + intro);
  // A level of a static mesh and the simple visual objects, each under its class's name.
  zCGameLevel visuals;
  for (zCMetaClass* meta : {zCStaticMeshGO::GetStaticMetaClass(), zCPosRotSolidGO::GetStaticMetaClass(), zCDummyGo::GetStaticMetaClass(),
                            zC3dTextGo::GetStaticMetaClass(), zCLightmapGO::GetStaticMetaClass()}) {
    auto* object = static_cast<zCGameObject*>(zNewInstance(*meta));
    object->m_sGoName = meta->GetName();
    object->m_pLevel = &visuals;
    visuals.m_vpGos.Append(object);
  }
  Seed("level_stream", "cooked-simple-objects", "\x07" + buffer(&id, &links, &visuals));
  Seed("level_stream", "text-simple-objects", "\x07" + text(&id, &links, &visuals));
  zCString graph;
  zSaveGraphToText(&level, graph);
  std::string old(graph.GetText(), graph.GetLength());
  old.replace(old.find("//V1.7"), 6, "//V1.3");
  Seed("level_stream", "text-format-3", "\x05" + old);

  // A graph wire from a plug that no node holds: the load leaves the wire out and releases the plug.
  auto* input = zNewGraphPlug<zC2dGraphPlugFloat>(0.5f);
  node->AddInput(input, "open"_zl);
  auto* stray = zNewGraphPlug<zC2dGraphPlugFloat>(2.0f);
  level.m_pGoGraph->AddConnector(stray, input);
  Seed("level_stream", "text-graph-stray-wire", "\x04" + text(nullptr, nullptr, &level));
  Seed("level_stream", "cooked-graph-stray-wire", "\x04" + buffer(nullptr, nullptr, &level));
  level.m_pGoGraph->RemoveConnector(&level.m_pGoGraph->GetConnector(0));
  zDeleteInstance(*stray->GetMetaClass(), stray);

  // The first logic objects levels use: a toggle whose change signal holds a call, and a multi
  // toggle stored with a maximum its load lowers.
  zCGameLevel toggles;
  auto* toggle = static_cast<zCToggleGo*>(zNewInstance(*zCToggleGo::GetStaticMetaClass()));
  toggle->m_sGoName = "Switch"_zl;
  toggle->m_bInitValue = true;
  auto* log = static_cast<zCLogGameCall*>(zNewInstance(*zCLogGameCall::GetStaticMetaClass()));
  log->m_sMsg = "switched"_zl;
  toggle->m_oCallToggle.AddCall(log);
  auto* multi = static_cast<zCMultiToggleGo*>(zNewInstance(*zCMultiToggleGo::GetStaticMetaClass()));
  multi->m_sGoName = "Dial"_zl;
  multi->m_uMaxValue = 7;
  multi->m_uInitValue = 5;
  toggles.m_vpGos.Append(toggle);
  toggles.m_vpGos.Append(multi);
  Seed("level_stream", "cooked-toggles", "\x04" + buffer(nullptr, nullptr, &toggles));
  Seed("level_stream", "text-toggles", "\x07" + text(&id, &links, &toggles));

  // Detectors, signals and conditions: a detector of each stored version (1.0 with its dropped pair
  // of vectors and neither extent nor auto-deactivation, 1.1 without auto-deactivation), a signal
  // firing every frame and a condition whose probe holds a negated test.
  zCGameLevel logic;
  auto* detector = static_cast<zCDetectorGo*>(zNewInstance(*zCDetectorGo::GetStaticMetaClass()));
  detector->m_sGoName = "Gate"_zl;
  detector->m_bAutoDeactivate = true;
  detector->m_pTarget.SetTargetName("scene:Ship"_zl);
  auto* entered = static_cast<zCLogGameCall*>(zNewInstance(*zCLogGameCall::GetStaticMetaClass()));
  entered->m_sMsg = "entered"_zl;
  detector->m_oTargetEnters.AddCall(entered);
  auto* signal = static_cast<zCBasicSignalGo*>(zNewInstance(*zCBasicSignalGo::GetStaticMetaClass()));
  signal->m_sGoName = "Pulse"_zl;
  signal->m_bTriggerEveryFrame = true;
  auto* condition = static_cast<zCConditionGo*>(zNewInstance(*zCConditionGo::GetStaticMetaClass()));
  condition->m_sGoName = "Check"_zl;
  auto* test = static_cast<zIGameTest*>(zNewInstance(*zCBoolGoDelegateGameTest::GetStaticMetaClass()));
  test->m_bNegate = true;
  condition->m_oProbe.SetRootTest(test);
  logic.m_vpGos.Append(detector);
  logic.m_vpGos.Append(signal);
  logic.m_vpGos.Append(condition);
  Seed("level_stream", "cooked-logic", "\x04" + buffer(nullptr, nullptr, &logic));
  const std::string logicText = text(nullptr, nullptr, &logic);
  Seed("level_stream", "text-logic", "\x04" + logicText);
  // The detector's record: its auto-deactivation line, and its extent from "uVersion" to that line.
  const size_t record = logicText.find("zCDetectorGo[8220](1.2)");
  const size_t autoLine = logicText.rfind('\n', logicText.find("m_bAutoDeactivate", record)) + 1;
  const size_t autoEnd = logicText.find('\n', autoLine) + 1;
  const size_t extentLine = logicText.rfind('\n', logicText.find("uVersion", record)) + 1;
  if (record != std::string::npos && autoLine > extentLine) {
    std::string v11 = logicText;
    v11.erase(autoLine, autoEnd - autoLine);
    v11.replace(record, 23, "zCDetectorGo[8220](1.1)");
    Seed("level_stream", "text-detector-1.1", "\x04" + v11);
    std::string v10 = logicText;
    v10.erase(extentLine, autoEnd - extentLine);
    v10.replace(record, 23, "zCDetectorGo[8220](1.0)");
    const size_t startFlag = v10.find('\n', v10.find("m_bInitiallyActive", record)) + 1;
    const std::string indent(size_t(std::count(v10.begin() + v10.rfind('\n', startFlag - 2) + 1, v10.begin() + startFlag, '\t')) + 1, '\t');
    std::string vectors;
    for (const char* axis : {"m_fX=1.0", "m_fY=2.0", "m_fZ=3.0", "m_fX=4.0", "m_fY=5.0", "m_fZ=6.0"})
      vectors += indent + "float|" + axis + "\n";
    v10.insert(startFlag, vectors);
    Seed("level_stream", "text-detector-1.0", "\x04" + v10);
  }

  // A bone attach naming its two objects and bone, beside a music player off the origin; the bone
  // attach also as version 1.0 wrote it, without the visibility switch.
  zCGameLevel attached;
  auto* attach = static_cast<zCBoneAttachGo*>(zNewInstance(*zCBoneAttachGo::GetStaticMetaClass()));
  attach->m_sGoName = "Holster"_zl;
  attach->m_oBoneAttach.m_pTarget.SetTargetName("Robot"_zl);
  attach->m_oBoneAttach.m_pAttached.SetTargetName("Gun"_zl);
  attach->m_oBoneAttach.m_sBoneName = "hand"_zl;
  attach->m_bSyncVisibility = true;
  auto* music = static_cast<zCBasicMusicGo*>(zNewInstance(*zCBasicMusicGo::GetStaticMetaClass()));
  music->m_sGoName = "Theme"_zl;
  music->m_bPlayOnStart = false;
  music->SetPos(zCVec3(1.0f, 2.0f, 3.0f));
  attached.m_vpGos.Append(attach);
  attached.m_vpGos.Append(music);
  Seed("level_stream", "cooked-bone-attach-music", "\x04" + buffer(nullptr, nullptr, &attached));
  Seed("level_stream", "text-bone-attach-music", "\x04" + text(nullptr, nullptr, &attached));
  ObjectSeed("zCBoneAttachGo-1.0", *attach, [](std::string saved) {
    return ReplaceAll(EraseLineWith(saved, "m_bSyncVisibility"), "zCBoneAttachGo[120071810](1.1)", "zCBoneAttachGo[120071810](1.0)");
  });

  // A window description whose panel holds a titled child, beside a particle emitter off the origin
  // and a particle holder; the description also as version 1.1 wrote it, without the fade time, and
  // the emitter as 1.0 wrote it, without its place.
  zCGameLevel panels;
  auto* panel = static_cast<zC2dWindowDescGo*>(zNewInstance(*zC2dWindowDescGo::GetStaticMetaClass()));
  panel->m_sGoName = "Panel"_zl;
  panel->m_fShowHideTime = 0.25f;
  panel->m_oRootElement.m_sIdentifier = "ROOT"_zl;
  auto* title = static_cast<zC2dElementDesc*>(zNewInstance(*zC2dElementDesc::GetStaticMetaClass()));
  title->m_sIdentifier = "TITLE"_zl;
  title->m_fSizeX = title->m_fSizeY = 0.5f;
  panel->m_oRootElement.AddChild(title);
  auto* emitter = static_cast<zCBasicParticleGo*>(zNewInstance(*zCBasicParticleGo::GetStaticMetaClass()));
  emitter->m_sGoName = "Sparks"_zl;
  emitter->m_oParticleCpt.m_fParticlePerSecond = 25.0f;
  emitter->m_v3Translation = zCVec3(1.0f, 2.0f, 3.0f);
  auto* holder = static_cast<zCBasicParticleHolderGo*>(zNewInstance(*zCBasicParticleHolderGo::GetStaticMetaClass()));
  holder->m_sGoName = "Held"_zl;
  holder->m_v3InitPos = zCVec3(-1.0f, 0.0f, 4.0f);
  panels.m_vpGos.Append(panel);
  panels.m_vpGos.Append(emitter);
  panels.m_vpGos.Append(holder);
  Seed("level_stream", "cooked-panel-particles", "\x04" + buffer(nullptr, nullptr, &panels));
  Seed("level_stream", "text-panel-particles", "\x04" + text(nullptr, nullptr, &panels));
  ObjectSeed("zC2dWindowDescGo-1.1", *panel, [](std::string saved) {
    return ReplaceAll(EraseLineWith(saved, "m_fShowHideTime"), "zC2dWindowDescGo[126437803](1.2)", "zC2dWindowDescGo[126437803](1.1)");
  });
  ObjectSeed("zCBasicParticleGo-1.0", *emitter, [](std::string saved) {
    // Position and rotation follow the component's record unnamed, up to the object's close.
    const size_t componentEnd = saved.find("\n\t}\n", saved.find("m_uParticleBatch"));
    const size_t objectEnd = componentEnd == std::string::npos ? componentEnd : saved.find("\n}\n", componentEnd);
    if (objectEnd != std::string::npos) saved.erase(componentEnd + 3, objectEnd - (componentEnd + 3));
    return ReplaceAll(saved, "zCBasicParticleGo[33607180](1.1)", "zCBasicParticleGo[33607180](1.0)");
  });

  // A prefab naming its level off the origin and a local transform keeping a target at an offset,
  // in a level; the prefab also as versions 1.5 and 1.2 (a bare level name, no game-object fields)
  // wrote it, and the local transform alone.
  zCGameLevel placed;
  auto* prefab = static_cast<zCMultiGameObject*>(zNewInstance(*zCMultiGameObject::GetStaticMetaClass()));
  prefab->m_sGoName = "Crates"_zl;
  prefab->m_oLevelRef.Set("Prefabs"_zl, "Crates.level.zt"_zl);
  prefab->m_v3Position = zCVec3(5.0f, 0.0f, 0.0f);
  prefab->m_qRotation = zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
  auto* mover = static_cast<zCLocalTransformGo*>(zNewInstance(*zCLocalTransformGo::GetStaticMetaClass()));
  mover->m_sGoName = "Mover"_zl;
  mover->m_pLocalTransformedGo.SetTargetName("Crates"_zl);
  mover->m_v3InitLocalTranslation = zCVec3(0.0f, 0.0f, 1.0f);
  mover->m_qInitLocalRotation = zCQuaternion(0.6f, 0.0f, 0.0f, 0.8f);
  mover->m_bActiveOnStart = true;
  placed.m_vpGos.Append(prefab);
  placed.m_vpGos.Append(mover);
  Seed("level_stream", "cooked-prefab-local-transform", "\x04" + buffer(nullptr, nullptr, &placed));
  Seed("level_stream", "text-prefab-local-transform", "\x04" + text(nullptr, nullptr, &placed));
  ObjectSeed("zCMultiGameObject-1.5", *prefab);
  ObjectSeed("zCLocalTransformGo-filled", *mover);
  ObjectSeed("zCMultiGameObject-1.2", *prefab, [](std::string saved) {
    // Up to 1.2: no game-object fields, the level as a bare name, no reference and no load flag.
    const size_t version = saved.find("zCMultiGameObject[5720](1.5)");
    if (version != std::string::npos) saved.replace(version, 28, "zCMultiGameObject[5720](1.2)");
    const size_t fields = saved.find("txt|m_sGoName"), transform = saved.find("float|m_fX");
    if (fields == std::string::npos || transform == std::string::npos) return saved;
    const size_t fieldsLine = saved.rfind('\n', fields) + 1, transformLine = saved.rfind('\n', transform) + 1;
    const std::string indent = saved.substr(fieldsLine, fields - fieldsLine);
    saved.replace(fieldsLine, transformLine - fieldsLine, indent + "txt|sLevelName=Crates\n");
    const size_t reference = saved.rfind('\n', saved.find("txt|m_sArchive")) + 1, close = saved.find("}", reference);
    if (reference != 0 && close != std::string::npos) saved.erase(reference, saved.rfind('\n', close) + 1 - reference);
    return saved;
  });

  // The six test objects in one level, each named after its class, the input test with a call on its
  // first button; the geometry test also as 1.0 wrote it, without the box switch, and the animation
  // tester as 1.0 wrote it, ending after its animation.
  zCGameLevel tests;
  for (zCMetaClass* meta : {zCAnimTesterGO::GetStaticMetaClass(), zCAudioListenerTestGo::GetStaticMetaClass(),
                            zCLocalTestGo::GetStaticMetaClass(), zCLine3dTestGo::GetStaticMetaClass(),
                            zCInputTestGo::GetStaticMetaClass(), zCGeomtryIntersectTestGo::GetStaticMetaClass()}) {
    auto* object = static_cast<zCGameObject*>(zNewInstance(*meta));
    object->m_sGoName = meta->GetName();
    tests.m_vpGos.Append(object);
  }
  auto* pad = static_cast<zCInputTestGo*>(tests.m_vpGos[4]);
  auto* pressed = static_cast<zCLogGameCall*>(zNewInstance(*zCLogGameCall::GetStaticMetaClass()));
  pressed->m_sMsg = "pressed"_zl;
  pad->m_oButton0Signal.AddCall(pressed);
  auto* tester = static_cast<zCAnimTesterGO*>(tests.m_vpGos[0]);
  tester->m_oAnimation.Set("Anim"_zl, "Walk.zanm"_zl);
  tester->m_bForceAnimPosition = true;
  tester->m_fAnimPosition = 5.0f;
  Seed("level_stream", "cooked-test-objects", "\x04" + buffer(nullptr, nullptr, &tests));
  Seed("level_stream", "text-test-objects", "\x04" + text(nullptr, nullptr, &tests));
  ObjectSeed("zCGeomtryIntersectTestGo-1.0", *tests.m_vpGos[5], [](std::string saved) {
    return ReplaceAll(EraseLineWith(saved, "m_bDisplayBoundingAABox1"), "zCGeomtryIntersectTestGo[941](1.1)",
                      "zCGeomtryIntersectTestGo[941](1.0)");
  });
  ObjectSeed("zCAnimTesterGO-1.0", *tester, [](std::string saved) {
    const size_t speed = saved.rfind('\n', saved.find("|m_fAnimSpeed="));
    const size_t end = saved.rfind("\n}\n");
    if (speed != std::string::npos && end != std::string::npos && speed < end) saved.erase(speed, end - speed);
    return ReplaceAll(saved, "zCAnimTesterGO[85395920](1.7)", "zCAnimTesterGO[85395920](1.0)");
  });

  // An FX with one delayed part of each kind and a named sound, beside a cinematic object; the FX
  // also as version 1.0 wrote it, its three lists and nothing after them.
  zCGameLevel effects;
  auto* fx = static_cast<zCFxGo*>(zNewInstance(*zCFxGo::GetStaticMetaClass()));
  fx->m_sGoName = "Blast"_zl;
  fx->m_bRandomizeSounds = true;
  auto* boom = static_cast<zCGoCptSoundDelay*>(zNewInstance(*zCGoCptSoundDelay::GetStaticMetaClass()));
  fx->AddComponent("Sounds 1"_zl, boom);
  fx->m_vpSounds.Append(boom);
  boom->m_sUiName = "Boom"_zl;
  boom->m_fDelay = 0.25f;
  fx->AddParticle()->m_fDelay = 0.5f;
  fx->AddParticleEffect();
  auto* cine = static_cast<zCCinematicGo*>(zNewInstance(*zCCinematicGo::GetStaticMetaClass()));
  cine->m_sGoName = "Intro"_zl;
  cine->m_oCinematicCpt.m_bSavePlayState = true;
  effects.m_vpGos.Append(fx);
  effects.m_vpGos.Append(cine);
  Seed("level_stream", "cooked-fx-cinematic", "\x04" + buffer(nullptr, nullptr, &effects));
  Seed("level_stream", "text-fx-cinematic", "\x04" + text(nullptr, nullptr, &effects));
  ObjectSeed("zCFxGo-parts", *fx);
  ObjectSeed("zCFxGo-1.0", *fx, [](std::string saved) {
    const size_t listsEnd = saved.rfind('\n', saved.find("m_bRandomizeSounds"));
    const size_t objectEnd = listsEnd == std::string::npos ? listsEnd : saved.find("\n}\n", listsEnd);
    if (objectEnd != std::string::npos) saved.erase(listsEnd, objectEnd - listsEnd);
    return ReplaceAll(saved, "zCFxGo[5413160](1.3)", "zCFxGo[5413160](1.0)");
  });

  // Camera stagings: an outer staging and an inner one of higher priority naming it as parent, and a
  // detector whose entry runs a camera shake that moves the eye. The filled staging and shake are
  // object seeds too.
  zCGameLevel staged;
  auto* shake = static_cast<zCCameraShakeCall*>(zNewInstance(*zCCameraShakeCall::GetStaticMetaClass()));
  shake->m_fLifeTime = 0.5f;
  shake->m_oNoise.m_v3MoveAmount = zCVec3(1.0f, 0.0f, 0.0f);
  shake->m_oNoise.m_v3MoveFrequency = zCVec3(1.0f, 1.0f, 1.0f);
  ObjectSeed("zCCameraShakeCall-moving", *shake);
  auto* trap = static_cast<zCDetectorGo*>(zNewInstance(*zCDetectorGo::GetStaticMetaClass()));
  trap->m_sGoName = "Trap"_zl;
  trap->m_pTarget.SetTargetName("scene:Ship"_zl);
  trap->m_oTargetEnters.AddCall(shake);
  staged.m_vpGos.Append(trap);
  for (const char* name : {"Hall", "Alcove"}) {
    auto* staging = static_cast<zCCameraStagingGO*>(zNewInstance(*zCCameraStagingGO::GetStaticMetaClass()));
    const bool inner = name[0] == 'A';
    staging->m_sGoName = zCString(name);
    staging->m_oActivatorPtr.SetTargetName("scene:Ship"_zl);
    staging->m_oCameraPtr.SetTargetName(inner ? "CloseCam"_zl : "WideCam"_zl);
    if (inner) staging->m_oParentPtr.SetTargetName("Hall"_zl);
    staging->m_iPriority = inner ? 2 : 1;
    staging->m_fTransitionTime = inner ? 2.0f : 0.5f;
    staging->m_oActivationBox.m_b3Box = inner ? zCBox3(10.0f, 0.0f, -5.0f, 20.0f, 10.0f, 5.0f) : zCBox3(-30.0f, 0.0f, -30.0f, 30.0f, 10.0f, 30.0f);
    staging->m_bDetectionRestrictedToMasterLevel = inner;
    if (inner) ObjectSeed("zCCameraStagingGO-nested", *staging);
    staged.m_vpGos.Append(staging);
  }
  Seed("level_stream", "cooked-stagings", "\x04" + buffer(nullptr, nullptr, &staged));
  Seed("level_stream", "text-stagings", "\x04" + text(nullptr, nullptr, &staged));
  // A timer whose loop signal holds a call, a counter with its threshold signal, and one script
  // parameter of each kind as extra objects; the game-object kind links the timer.
  zCGameLevel scripted;
  auto* timer = static_cast<zCTimerGo*>(zNewInstance(*zCTimerGo::GetStaticMetaClass()));
  timer->m_sGoName = "Clock"_zl;
  timer->m_uLoopsCount = 3;
  timer->m_fLoopDuration = 0.5f;
  timer->m_bBeginOnGameStart = true;
  auto* tick = static_cast<zCLogGameCall*>(zNewInstance(*zCLogGameCall::GetStaticMetaClass()));
  tick->m_sMsg = "tick"_zl;
  timer->m_oOneLoopEndSignal.AddCall(tick);
  auto* counter = static_cast<zCCounterGo*>(zNewInstance(*zCCounterGo::GetStaticMetaClass()));
  counter->m_sGoName = "Count"_zl;
  counter->m_tInitialValue = 2;
  counter->m_iThreshold = 4;
  auto* reached = static_cast<zCLogGameCall*>(zNewInstance(*zCLogGameCall::GetStaticMetaClass()));
  reached->m_sMsg = "reached"_zl;
  counter->m_oThresholdReached.AddCall(reached);
  scripted.m_vpGos.Append(timer);
  scripted.m_vpGos.Append(counter);
  auto* integer = static_cast<zCScriptParameterInt*>(zNewInstance(*zCScriptParameterInt::GetStaticMetaClass()));
  integer->m_sName = "Lives"_zl;
  integer->m_bOverride = true;
  integer->m_iValue = 3;
  auto* real = static_cast<zCScriptParameterFloat*>(zNewInstance(*zCScriptParameterFloat::GetStaticMetaClass()));
  real->m_sName = "Speed"_zl;
  real->m_fValue = 2.5f;
  auto* words = static_cast<zCScriptParameterString*>(zNewInstance(*zCScriptParameterString::GetStaticMetaClass()));
  words->m_sName = "Greeting"_zl;
  words->m_sValue = "hello"_zl;
  auto* pointer = static_cast<zCScriptParameterGoPtr*>(zNewInstance(*zCScriptParameterGoPtr::GetStaticMetaClass()));
  pointer->m_sName = "Target"_zl;
  pointer->m_pGo = timer;
  pointer->m_oGoPtr.SetTargetName("level:Count"_zl);
  for (zISerializable* parameter : std::initializer_list<zISerializable*>{integer, real, words, pointer})
    scripted.m_vpExtraObjects.Append(parameter);
  Seed("level_stream", "cooked-scripted", "\x04" + buffer(nullptr, nullptr, &scripted));
  Seed("level_stream", "text-scripted", "\x07" + text(&id, &links, &scripted));

  // A material edition list of two entries, one naming no material.
  zCGameLevel materials;
  auto* editionList = static_cast<zCMaterialEditionListGo*>(zNewInstance(*zCMaterialEditionListGo::GetStaticMetaClass()));
  editionList->m_sGoName = "Materials"_zl;
  for (const char* stream : {"hull.mat.zt", static_cast<const char*>(nullptr)}) {
    auto* entry = static_cast<zCMaterialEditionListEntry*>(zNewInstance(*zCMaterialEditionListEntry::GetStaticMetaClass()));
    if (stream) entry->m_oMaterialRef.Set("Materials"_zl, zCStringView::FromSz(stream));
    editionList->m_vpMaterials.Append(entry);
  }
  materials.m_vpGos.Append(editionList);
  Seed("level_stream", "cooked-material-list", "\x04" + buffer(nullptr, nullptr, &materials));
  Seed("level_stream", "text-material-list", "\x04" + text(nullptr, nullptr, &materials));

  // The four components of the effects library as extra objects of a level, each read by its own
  // loader, with values that differ from their defaults.
  zCGameLevel components;
  auto* projectile = static_cast<zCGoCptProjectile*>(zNewInstance(*zCGoCptProjectile::GetStaticMetaClass()));
  projectile->m_oGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
  auto* detect = static_cast<zCGoCptDetect*>(zNewInstance(*zCGoCptDetect::GetStaticMetaClass()));
  detect->m_pTarget.SetTargetName("Door"_zl);
  zCExtentUnion::SetCylinder(detect->m_oExtent, 2.0f, 3.0f);
  auto* follow = static_cast<zCGoCptFollowPath*>(zNewInstance(*zCGoCptFollowPath::GetStaticMetaClass()));
  follow->m_oPath.AddPoint(zCVec3(0.0f, 0.0f, 4.0f));
  follow->SetPingPong(false);
  auto* stick = static_cast<zCGoCptVirtualStick*>(zNewInstance(*zCGoCptVirtualStick::GetStaticMetaClass()));
  stick->m_oStick.m_bLeftStick = false;
  for (zISerializable* component : std::initializer_list<zISerializable*>{projectile, detect, follow, stick})
    components.m_vpExtraObjects.Append(component);
  Seed("level_stream", "cooked-components", "\x04" + buffer(nullptr, nullptr, &components));
  Seed("level_stream", "text-components", "\x04" + text(nullptr, nullptr, &components));
}

// State saves: an empty one, and one with a store value and a store entry of two items, in both
// object formats.
// A mono entry of the save, stored by the named store, whose items hold the states (given to the
// save) of the named objects.
void AddMonoEntry(zCStateSave& save, const char* store, std::initializer_list<std::pair<const char*, zIGoState*>> states) {
  auto* entry = zNewOwnedItem<zCMonoStateSaveEntry>();
  entry->SetOwner(&save);
  entry->m_oStore.SetTargetName(zCStringView::FromSz(store));
  for (const auto& [name, state] : states) {
    auto* item = zNewOwnedItem<zCMonoStateSaveEntryItem>();
    item->SetOwner(entry);
    item->m_oObject.SetTargetName(zCStringView::FromSz(name));
    item->m_pState = state;
    entry->m_vpItems.Append(item);
  }
  save.m_vpMonoEntries.Append(entry);
}

void StateSaveSeeds() {
  const std::string path = zfuzz::ScratchFolder() + "state.sav";
  const auto file = [&](zCStateSave& save, bool binary) {
    zWriteSaveFile(path.c_str(), &save, binary);
    return ReadFile(path);
  };
  zCStateSave empty;
  Seed("state_save", "empty-text", file(empty, false));
  zCStateSave full;
  auto* multi = zNewOwnedItem<zCMultiStateSaveEntry>();
  multi->SetOwner(&full);
  multi->m_oStore.SetTargetName("scene:Progress"_zl);
  multi->m_uStateValue = 1;
  full.m_vpMultiEntries.Append(multi);
  AddMonoEntry(full, "scene:Doors", {{"lvl1:Door", nullptr}, {"lvl2:Door", nullptr}});
  Seed("state_save", "full-text", file(full, false));
  Seed("state_save", "full-binary", file(full, true));



  // The values a toggle and a multi toggle keep.
  auto* toggleState = zNewOwnedItem<zCToggleGoState>();
  toggleState->m_bCurrentValue = true;
  auto* multiState = zNewOwnedItem<zCMultiToggleGoState>();
  multiState->m_uCurrentValue = 3;
  zCStateSave toggles;
  AddMonoEntry(toggles, "scene:Switches", {{"lvl1:Switch", toggleState}, {"lvl1:Dial", multiState}});
  Seed("state_save", "toggles-text", file(toggles, false));
  Seed("state_save", "toggles-binary", file(toggles, true));

  // A cinematic that was playing, looping, at 3.5 s.
  auto* cinematicState = zNewOwnedItem<zCCinematicGoState>();
  cinematicState->m_oState.m_bIsPlaying = true;
  cinematicState->m_oState.m_bIsLooping = true;
  cinematicState->m_oState.m_fCurTime = 3.5f;
  cinematicState->m_oState.m_bHasEverPlayed = true;
  zCStateSave cinematics;
  AddMonoEntry(cinematics, "scene:Cinematics", {{"lvl1:Intro", cinematicState}});
  Seed("state_save", "cinematic-text", file(cinematics, false));
  Seed("state_save", "cinematic-binary", file(cinematics, true));

  // Whether a detector is active and whether a staging's detection is on.
  zCStateSave logicStates;
  auto* detectorState = zNewOwnedItem<zCGoStateDetectorGo>();
  detectorState->m_bActive = true;
  auto* stagingState = zNewOwnedItem<zCCameraStagingGoState>();
  stagingState->m_bDetectionEnabled = false;
  AddMonoEntry(logicStates, "scene:Logic", {{"lvl1:Gate", detectorState}, {"lvl1:Stage", stagingState}});
  Seed("state_save", "logic-text", file(logicStates, false));
  Seed("state_save", "logic-binary", file(logicStates, true));

  // The value a counter keeps.
  auto* counterState = zNewOwnedItem<zCCounterGoState>();
  counterState->m_iCurrentValue = 7;
  zCStateSave counters;
  AddMonoEntry(counters, "scene:Counters", {{"lvl1:Count", counterState}});
  Seed("state_save", "counter-text", file(counters, false));
  Seed("state_save", "counter-binary", file(counters, true));

  // A texture decal that was hidden.
  auto* decalState = zNewOwnedItem<zCDecalGoState>();
  decalState->m_bVisible = false;
  zCStateSave decals;
  AddMonoEntry(decals, "scene:Decals", {{"lvl1:Stain", decalState}});
  Seed("state_save", "decal-text", file(decals, false));
  Seed("state_save", "decal-binary", file(decals, true));
}

void WorkbookSeeds() {
  Seed("workbook", "one-sheet", zCTestWorkbook::Make({{"Text", {{"ID", "RAW", "EN", "FR"}, {"hello", "Hi", "Hello", "Bonjour"}}}}));
  Seed("workbook", "two-sheets",
       zCTestWorkbook::Make({{"A", {{"ID", "RAW"}, {"one", "1"}}}, {"B", {{"RAW", "ID"}, {"2", "two"}, {"", "x"}}}}));
}

void SoundSeeds() {
  zfuzz::WriteSoundSeeds(zfuzz::ScratchFolder(), [](const std::string& name, const std::string& bytes) { Seed("sound", name, bytes); });
}

std::string CacheBytes(zIResource& resource) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (!saver.Open(stream) || !zSerializeCacheRoot(saver, &resource)) return std::string();
  saver.CloseFile();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

void RenderResourceSeeds() {
  const zCResourceRef dynamic(">DYN"_zl, zEmptyViewA, nullptr);
  zCMaterial plain;
  zCString text;
  if (plain.SaveToText(text)) Seed("material", "plain.mat.zt", std::string_view(text.GetText(), text.GetLength()));
  zCMaterial full;
  full.m_eAlphaMode = 2;
  full.SetShaderRef(zCResourceRef("shaders"_zl, "Water.cg.px"_zl, nullptr));
  full.m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fWave"_zl))->Set(0.5f);
  full.SetForceRenderPassName("glow"_zl);
  if (full.SaveToText(text)) Seed("material", "full.mat.zt", std::string_view(text.GetText(), text.GetLength()));
  // The hexes' generated looks, as the sample data root holds them.
  for (const char* look : {"BuildingHex.mat.zt", "Hologram.mat.zt"})
    Seed("material", look, ReadFile(std::string(ZFUZZ_SAMPLE_ROOT "Materials/") + look));

  zCMeshBuffer box;
  box.MakeDefault();
  box.m_oTriMesh.m_asBoneNames.Append(zCString("root"_zl));
  Seed("mesh_buffer", "box", CacheBytes(box));
  zCMeshBuffer empty;
  Seed("mesh_buffer", "empty", CacheBytes(empty));

  zCMesh own;
  zGetMeshBuffer(own.m_hMeshBuffer, dynamic, 4);
  zMeshBufferOf(own.m_hMeshBuffer)->MakeDefault();
  own.m_sOriginalName = "box"_zl;
  Seed("mesh", "own-material", CacheBytes(own));
  zCMesh byPath;
  zGetMaterial(byPath.m_hMaterial, zCResourceRef("Mats"_zl, "hull.mat.zt"_zl, zCMaterial::GetStaticMetaClass()));
  Seed("mesh", "material-by-path", CacheBytes(byPath));
}

void CollisionMeshSeeds() {
  zCCollisionMesh empty;
  Seed("collision_mesh", "empty", CacheBytes(empty));
  zCCollisionMesh cube;
  cube.MakeDefault();
  Seed("collision_mesh", "unit-cube", CacheBytes(cube));
  zCCollisionMesh two;
  const zCBox3 box(-1.0f, -1.0f, -1.0f, 2.0f, 2.0f, 2.0f);
  zCCollisionShapeList::AddBox(two.GetShapes(), &box).m_m4Frame.SetRow(3, zCVec3(5.0f, 0.0f, 0.0f));
  zSTriangleMesh triangle;
  // Made, not only opened (SetCount): the unset fields of opened slots would be saved as whatever
  // the heap held.
  triangle.m_aVertices.Resize(3);
  triangle.m_aVertices[1].m_v3Position = zCVec3(1.0f, 0.0f, 0.0f);
  triangle.m_aVertices[2].m_v3Position = zCVec3(0.0f, 0.0f, 1.0f);
  triangle.m_aTriangles.SetCount(1);
  triangle.m_aTriangles[0] = zSTriangle{0, 1, 2};
  zCCollisionShapeList::AddMesh(two.GetShapes(), zCMatrix4::Identity, triangle);
  Seed("collision_mesh", "box-and-mesh", CacheBytes(two));
}

// Cooked shader variant records: a default variant's, an empty one and the largest key's.
void ShaderVariantCacheSeeds() {
  const std::string path = zfuzz::ScratchFolder() + "seed.ShaderVariant.gen";
  const auto seed = [&](const char* name, zCShaderVariantCache& record) {
    if (zWriteShaderVariantCache(record, zCString(zCStringView::FromSz(path.c_str()))))
      Seed("shader_variant_cache", name, ReadFile(path));
  };
  zCShaderVariantCache record;
  record.m_sVxCode = "void main_v(float4 p : POSITION, out float4 o : POSITION) { o = p; }\n"_zl;
  record.m_sPxCode = "float4 main_f() : COLOR { return float4(1, 1, 1, 1); }\n"_zl;
  record.m_sVxFileName = "VoidResources/shaders/_default_vx.cg.vx"_zl;
  record.m_sPxFileName = "VoidResources/SH/lit.cg.px"_zl;
  record.m_uUid = 48;
  record.m_oShader.Set("SH"_zl, "lit.cg.px"_zl);
  seed("default-variant", record);
  record.m_uUid = ~zUInt64(0);
  record.m_oShader.Set("SH"_zl, "sub\\lit.cg.px"_zl);
  seed("largest-key", record);
  zCShaderVariantCache empty;
  seed("empty", empty);
}

// A geometry with a locator, a default mesh and a skeleton of a root and a child; one without parts.
void GeometrySeeds() {
  zCGeometry ship;
  zCLocator& locator = ship.m_vLocators.AppendDefault();
  locator.m_sName = "thruster1"_zl;
  locator.m_sParentName = "hull"_zl;
  zGetMesh(ship.m_vMeshes.AppendDefault(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
  zMeshOf(ship.m_vMeshes[0])->MakeDefault();
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCSkeleton::GetStaticMetaClass()), zGetSkeletonManager(), 0,
               ship.m_hSkeleton);
  auto* skeleton = static_cast<zCSkeleton*>(ship.m_hSkeleton.Peek());
  skeleton->AddBone("root"_zl);
  skeleton->AddBone("arm"_zl).m_uParentId = 0;
  skeleton->Rebuild();
  ship.UpdateBox();
  Seed("geometry", "ship", CacheBytes(ship));
  zCGeometry empty;
  Seed("geometry", "empty", CacheBytes(empty));
  // The sample starfighter: a mesh with its named muzzles and thruster.
  Seed("geometry", "starfighter", ReadFile(ZFUZZ_SAMPLE_ROOT "Meshes/Starfighter.zgeo"));
}

// An animation of two named tracks with bounds; one without tracks.
void AnimationSeeds() {
  zCAnimation walk;
  walk.m_sName = "walk"_zl;
  walk.m_fDuration = 1.0f;
  walk.m_oBounds = zCBox3(-1.0f, 0.0f, -1.0f, 1.0f, 2.0f, 1.0f);
  for (const char* name : {"hip", "knee"}) {
    zCAnimationTrack& track = walk.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = zCStringView::FromSz(name);
    for (int k = 0; k < 3; ++k) {
      track.m_vKeyTimes.Append(0.5f * zFloat(k));
      track.m_vKeys.Append(zSBonePose{zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f), zCVec3(zFloat(k), 1.0f, 0.0f)});
    }
  }
  Seed("animation", "walk", CacheBytes(walk));
  zCAnimation empty;
  Seed("animation", "empty", CacheBytes(empty));
}

}  // namespace

// Game projects: an empty one, and three entries tied as the editor ties them, with one accessible
// sibling.
void GameProjectSeeds() {
  zCGameProject empty;
  zCString text;
  if (empty.SaveToText(text)) Seed("game_project", "empty", std::string_view(text.GetText(), text.GetLength()));
  zCGameProject three;
  zCGameProjectLevel* first = nullptr;
  zUInt32 serial = 0;
  for (const char* name : {"a.level.zt", "b.level.zt", "c.level.zt"}) {
    zCGameProjectLevel* level = three.AddLevel();
    level->m_rrLevel.Set("Levels"_zl, zCStringView::FromSz(name));
    // A fixed id in place of the fresh one AddLevel gives, which would change the seed on every run.
    level->m_oId = zCUniqueId();
    level->m_oId.m_u32Val1 = ++serial;
    if (!first) first = level;
  }
  first->m_vpAccessibleSiblings.Append(three.GetLevelAt(0));
  if (three.SaveToText(text)) Seed("game_project", "three", std::string_view(text.GetText(), text.GetLength()));
}

void TrailTankSeeds() {
  zCTrailTank empty;
  Seed("trail_tank", "empty", CacheBytes(empty));
  zCTrailTank two;
  two.m_oBounds = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
  zSTrail& trail = two.AddTrail();
  for (int i = 0; i < 3; ++i) {
    zSTrailPoint& p = trail.m_aPoints.AppendDefault();
    p.m_v3Position = zCVec3(zFloat(i), 0.0f, 0.0f);
    p.m_fTime = 1.0f - 0.5f * zFloat(i);
  }
  two.AddTrail();
  Seed("trail_tank", "two-trails", CacheBytes(two));
  // A trail of one point is refused on load: the trail code needs none or at least two.
  zCTrailTank one;
  one.AddTrail().m_aPoints.AppendDefault();
  Seed("trail_tank", "one-point-trail", CacheBytes(one));
}

// The particle_tank target's tank form: its form byte, then the tank's cooked bytes.
std::string TankBytes(zCParticleTank& tank) { return std::string(1, zfuzz::kParticleTankForm) + CacheBytes(tank); }

void ParticleTankSeeds() {
  zCParticleTank empty;
  Seed("particle_tank", "empty", TankBytes(empty));
  zCParticleTank compact;
  compact.m_eMemoryMgmt = 1;
  compact.m_fParticleMaxSize = 0.5f;
  for (int i = 0; i < 3; ++i) {
    zSParticle& p = compact.m_aParticles[compact.AllocParticle()];
    p.m_v3Position = zCVec3(zFloat(i), 1.0f, 2.0f);
    p.m_v3Velocity = zCVec3(0.0f, 1.0f, 0.0f);
    p.m_fLifeMax = 2.0f;
  }
  compact.m_uParticleCount = 4;
  Seed("particle_tank", "compact", TankBytes(compact));
  // Living records among dead ones: only the living are written, and the load pads to the count.
  zCParticleTank scattered;
  for (int i = 0; i < 5; ++i) {
    zSParticle& p = scattered.m_aParticles[scattered.AllocParticle()];
    p.m_v3Position = zCVec3(zFloat(i), 0.0f, 0.0f);
  }
  scattered.KillParticle(0);
  scattered.KillParticle(3);
  scattered.m_uParticleCount = 6;
  Seed("particle_tank", "scattered-holes", TankBytes(scattered));

  zfuzz::zCFuzzParticleHolder holder;
  for (int i = 0; i < 2; ++i) {
    zSParticle& p = holder.m_oHolder.GetParticleForWrite(holder.m_oHolder.AllocParticle());
    p.m_v3Position = zCVec3(zFloat(i), 0.0f, 1.0f);
    p.m_fLife = 1.0f;
  }
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (saver.Open(stream) && saver.SerializeRoot(&holder, "Holder")) {
    saver.CloseFile();
    Seed("particle_tank", "holder-two-particles",
         std::string(1, zfuzz::kParticleHolderForm) + std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()));
  }
}

// One small file per format the model reader accepts, each behind the byte that picks its format
// in the target (0 fbx, 1 dae, 2 obj, 3 3ds, 4 dxf), written through Assimp's exporters.
// The exporters stamp their files with the time of the export: the stamps are set to one fixed
// time, so that the seeds are the same on every run.
std::string WithoutExportTime(std::string file) {
  for (const char* tag : {"created", "modified"}) {
    const std::string open = std::string("<") + tag + ">", close = std::string("</") + tag + ">";
    const size_t begin = file.find(open), end = file.find(close);
    if (begin != std::string::npos && end != std::string::npos && end > begin)
      file.replace(begin + open.size(), end - begin - open.size(), "2000-01-01T00:00:00");
  }
  const size_t stamp = file.find("CreationTimeStamp:");
  const size_t stampEnd = stamp == std::string::npos ? stamp : file.find('}', stamp);
  for (const char* field : {"Year: ", "Month: ", "Day: ", "Hour: ", "Minute: ", "Second: ", "Millisecond: "}) {
    const size_t at = stamp == std::string::npos ? stamp : file.find(field, stamp);
    if (at == std::string::npos || at > stampEnd) continue;
    const size_t digits = at + std::strlen(field), lineEnd = file.find('\n', digits);
    const bool date = std::strcmp(field, "Year: ") == 0 || std::strcmp(field, "Month: ") == 0 || std::strcmp(field, "Day: ") == 0;
    file.replace(digits, lineEnd - digits, std::strcmp(field, "Year: ") == 0 ? "2000" : date ? "1" : "0");
  }
  return file;
}

void ModelImportSeeds() {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "zfuzz-model-seeds";
  std::filesystem::create_directories(scratch);
  auto scene = zMakeTestScene({{"Hull", zTestTriangle()}});
  struct Format {
    char byte;
    const char* exporter;
    const char* file;
  };
  for (const Format& f : {Format{0, "fbxa", "seed.fbx"}, Format{1, "collada", "seed.dae"},
                          Format{3, "3ds", "seed.3ds"}}) {
    const std::string path = (scratch / f.file).string();
    if (zWriteTestModel(*scene, f.exporter, path)) Seed("model_import", f.file, std::string(1, f.byte) + WithoutExportTime(ReadFile(path)));
  }
  // A skinned and an animated FBX: clusters, bones and a take with keys.
  for (const auto& [name, skinnedOrAnimated] :
       {std::pair{"skinned.fbx", zMakeTestSkinnedScene()}, std::pair{"animated.fbx", zMakeTestAnimatedScene()}}) {
    const std::string path = (scratch / name).string();
    if (zWriteTestFbx(*skinnedOrAnimated, path)) Seed("model_import", name, std::string(1, '\0') + WithoutExportTime(ReadFile(path)));
  }
  // The OBJ without its material library (a source in memory has no file beside it).
  Seed("model_import", "seed.obj", std::string(1, '\2') + "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  Seed("model_import", "seed.dxf", std::string(1, '\4') + zTestDxfTriangle());
  // Sources that name what they do not hold: a corner beyond the vertices, texture coordinates and
  // normals beyond theirs, a cube with two material groups, and that cube cut short.
  Seed("model_import", "missing-vertex.obj", std::string(1, '\2') + "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99\n");
  Seed("model_import", "missing-uv.obj",
       std::string(1, '\2') + "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvn 0 0 1\nf 1/1/1 2/7/1 3/1/9\n");
  std::string cube = "o Cube\n";
  for (int i = 0; i < 8; ++i)
    cube += std::string("v ") + (i & 1 ? "1" : "-1") + (i & 2 ? " 1" : " -1") + (i & 4 ? " 1\n" : " -1\n");
  cube += "usemtl hull\nf 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nusemtl engine\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
  Seed("model_import", "cube-two-materials.obj", std::string(1, '\2') + cube);
  Seed("model_import", "cube-cut.obj", std::string(1, '\2') + cube.substr(0, cube.size() / 2));
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}

// The text with the line that holds the key given more lines before or after it, in the key line's
// indentation.
std::string AddLinesAround(std::string text, const std::string& key, const std::vector<std::string>& lines, bool after) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return text;
  const size_t begin = text.rfind('\n', at) + 1;
  const std::string indent = text.substr(begin, text.find_first_not_of('\t', begin) - begin);
  std::string added;
  for (const std::string& line : lines) added += indent + line + "\n";
  return text.insert(after ? text.find('\n', at) + 1 : begin, added);
}

// The run's saved settings as older files hold them: collision settings of version 1.2 (with the
// dropped flag) and under their former class name, a run camera of version 1.4 (with the values
// dropped since), weapon controller settings of 1.3 (before the ion aim) and a run track of 1.19
// (with the values it held then), starfighter settings of 1.17, projectile settings of 1.0 (with the collision circle they
// dropped) and missile settings of 1.3 (with the unnamed circle they dropped, before the fall from
// the sky).
void RunSeeds() {
  zCVhCollisionSettings collision;
  collision.m_fRadius = 2.5f;
  collision.m_bStatic = true;
  ObjectSeed("zCVhCollisionSettings-1.2", collision, [](std::string text) {
    text = ReplaceAll(text, "zCVhCollisionSettings[45971176](1.3)", "zCVhCollisionSettings[45971176](1.2)");
    return ReplaceAll(text, "\tbool|m_bStatic=1\n", "\tbool|m_bStatic=1\n\tbool|bTemp=1\n");
  });
  ObjectSeed("zCVhCollisionSettings-former-name", collision, [](std::string text) {
    return ReplaceAll(text, "zCVhCollisionSettings[", "zCVhRunCollisionSettings[");
  });
  zCVhRunCamera camera;
  ObjectSeed("zCVhRunCamera-1.4", camera, [](std::string text) {
    for (const char* name : {"m_fMinSpeedToShake=", "m_fSpeedShakeAmplitudeRatio=", "m_fSpeedShakeFreqRatio=",
                             "m_fZoomInHeight=", "m_fWarmupHeight=", "m_fRunHeight=", "m_fZoomOutHeight="})
      text = EraseLineWith(text, name);
    text = AddLinesAround(text, "m_fCameraAngle=", {"float|=1.000000", "float|=2.000000", "float|=3.000000"}, false);
    text = AddLinesAround(text, "m_fHeightFov=", {"unsigned int|=4"}, true);
    return ReplaceAll(text, "zCVhRunCamera[11744910](1.7)", "zCVhRunCamera[11744910](1.4)");
  });
  zCVhWeaponControllerSettings weapon;
  ObjectSeed("zCVhWeaponControllerSettings-1.3", weapon, [](std::string text) {
    text = EraseLineWith(EraseLineWith(text, "m_bAimIon="), "m_fAimingIonWeight=");
    return ReplaceAll(text, "zCVhWeaponControllerSettings[45554776](1.5)", "zCVhWeaponControllerSettings[45554776](1.3)");
  });
  // Starfighter settings of 1.17: before the gunship speed, the aiming weights and the indices, with
  // the values such files held that nothing reads.
  zCVhStarfighterEntitySettings fighter;
  ObjectSeed("zCVhStarfighterEntitySettings-1.17", fighter, [](std::string text) {
    for (const char* name : {"m_fGunshipSpeed=", "m_fValidationDist=", "m_fAimingDistWeight=", "m_fAimingAngleWeight=",
                             "m_iProjectileIndex=", "m_iRunEntityIndex=", "m_fRunEntityShootSpeed="})
      text = EraseLineWith(text, name);
    text = AddLinesAround(text, "m_fShootRange=", {"bool|=1", "float|=7.000000", "float|=8.000000"}, false);
    text = AddLinesAround(text, "m_uShootInARow=", {"uint|=9"}, true);
    return ReplaceAll(text, "zCVhStarfighterEntitySettings[47891177](1.23)", "zCVhStarfighterEntitySettings[47891177](1.17)");
  });
  zCVhProjectileSettings projectile;
  ObjectSeed("zCVhProjectileSettings-1.0", projectile, [](std::string text) {
    for (const char* name : {"iVersion=", "m_sTargetName=", "m_bExplosive=", "m_fExplosionRadius=", "m_fExplosionDamage=",
                             "m_bIonDamage=", "m_fOutOfOrderDuration="})
      text = EraseLineWith(text, name);
    text = AddLinesAround(text, "m_fDamagePoint=",
                          {"oSettings=zCVhCollisionSettings[45971176](1.1)|zISerializable[1941868](1.0)|", "{",
                           "\tfloat|m_fRadius=2.500000", "\tfloat|m_fWeightFactor=1.000000",
                           "\tfloat|m_fBounceFactor=0.100000", "\tbool|m_bStatic=0", "}"},
                          true);
    return ReplaceAll(text, "zCVhProjectileSettings[45998176](1.4)", "zCVhProjectileSettings[45998176](1.0)");
  });
  zCVhProjectileMissileSettings missile;
  ObjectSeed("zCVhProjectileMissileSettings-1.3", missile, [](std::string text) {
    text = EraseLineWith(EraseLineWith(text, "m_bFromTheSky="), "m_fFromTheSkyAltitude=");
    text = AddLinesAround(text, "m_fTargetingRatio=",
                          {"=zCVhCollisionSettings[45971176](1.3)|zISerializable[1941868](1.0)|", "{",
                           "\tfloat|m_fRadius=2.500000", "\tfloat|m_fWeightFactor=1.000000",
                           "\tfloat|m_fBounceFactor=0.100000", "\tbool|m_bStatic=0", "}"},
                          true);
    return ReplaceAll(text, "zCVhProjectileMissileSettings[44578776](1.5)", "zCVhProjectileMissileSettings[44578776](1.3)");
  });
  zCVhRunTrack track;
  ObjectSeed("zCVhRunTrack-1.19", track, [](std::string text) {
    text = AddLinesAround(text, "m_fTrackLength=", {"float|fTrackTime=9.000000"}, true);
    text = AddLinesAround(text, "m_fUnspawnDist=", {"float|=1.000000", "float|=2.000000"}, true);
    text = AddLinesAround(text, "m_fPlayerSize=",
                          {"float|afRankTime=1.000000", "float|afRankTime=2.000000", "float|afRankTime=3.000000",
                           "uint|auBonusSpaceCredit=1", "uint|auBonusSpaceCredit=2", "uint|auBonusSpaceCredit=3"},
                          true);
    return ReplaceAll(text, "zCVhRunTrack[49960190](1.21)", "zCVhRunTrack[49960190](1.19)");
  });
}

// Where the line holding the key (searched from `from`) starts; npos when no line holds it.
size_t LineOf(const std::string& text, const std::string& key, size_t from = 0) {
  const size_t at = text.find(key, from);
  return at == std::string::npos ? at : text.rfind('\n', at) + 1;
}
// The text without its lines from the one holding `first` up to the one holding `next` (kept).
std::string EraseLinesFromTo(std::string text, const std::string& first, const std::string& next) {
  const size_t begin = LineOf(text, first);
  const size_t end = begin == std::string::npos ? begin : LineOf(text, next, begin);
  return end == std::string::npos ? text : text.erase(begin, end - begin);
}
// The text without the fixed array whose first item is `item0` (its length line on), up to `next`.
std::string EraseFixedArray(std::string text, const std::string& item0, const std::string& next) {
  const size_t item = text.find(item0);
  if (item == std::string::npos) return text;
  const size_t begin = text.rfind('\n', text.rfind("t_uLength=", item)) + 1;
  const size_t end = LineOf(text, next, item);
  return end == std::string::npos ? text : text.erase(begin, end - begin);
}
// The text without `count` lines from the one holding the key.
std::string EraseLines(std::string text, const std::string& key, int count, size_t from = 0) {
  const size_t begin = LineOf(text, key, from);
  if (begin == std::string::npos) return text;
  size_t end = begin;
  for (int i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', end) + 1;
  return text.erase(begin, end - begin);
}

// Hex settings as versions 1.44 (no third effect pointer), 1.37 (build-hex ids read and forgotten;
// no debug name, highlight flags, building around the builder or effect pointers) and 1.23 (the
// older name string and ability entries; none of the fields of 1.24 on) wrote them.
void HexSettingsSeeds() {
  zCVhShipHexSettings settings;
  settings.m_aiBuildHexId[0] = 2;
  settings.m_pImpactFx.SetTargetName("fx:impact"_zl);
  settings.m_pExplosiveHexFx.SetTargetName("fx:blast"_zl);
  ObjectSeed("zCVhShipHexSettings-1.44", settings, [](std::string text) {
    const size_t first = text.find("|iVersion=", text.find("m_aoBuildSoundCpts[1]="));
    const size_t third = text.find("|iVersion=", text.find("|iVersion=", first + 1) + 1);
    text = EraseLines(text, "|iVersion=", 2, text.rfind('\n', third));
    return ReplaceAll(text, "zCVhShipHexSettings[45691176](1.45)", "zCVhShipHexSettings[45691176](1.44)");
  });
  ObjectSeed("zCVhShipHexSettings-1.37", settings, [](std::string text) {
    text = EraseLines(text, "|iVersion=", 6, text.rfind('\n', text.find("|iVersion=", text.find("m_aoBuildSoundCpts[1]="))));
    text = EraseLineWith(EraseLineWith(text, "|m_sDebugName="), "|m_bBuildAroundBuilder=");
    text = EraseFixedArray(text, "m_abBuildHexHighlight[0]", "m_oReinforcedAbilitySettings=");
    return ReplaceAll(text, "zCVhShipHexSettings[45691176](1.45)", "zCVhShipHexSettings[45691176](1.37)");
  });
  ObjectSeed("zCVhShipHexSettings-1.23", settings, [](std::string text) {
    const size_t name = LineOf(text, "|m_sDebugName=");
    if (name == std::string::npos) return text;
    const std::string indent = text.substr(name, text.find_first_not_of('\t', name) - name);
    // The debug name and the two texts give way to the older name string.
    text = EraseLines(text, "|m_sDebugName=", 13);
    text.insert(name, indent + "txt|m_sShipHexName=Old hex\n");
    // The older ability entries: their count, then an empty fixed array.
    text = AddLinesAround(text, "|m_fSpaceCredit=", {"uint|uSpecialAbilityCount=0", "\t\tuint|t_uLength=0"}, true);
    text = EraseLinesFromTo(text, "|m_iCompanyIndex=", "|m_fReinforcedLifeFactor=");
    text = EraseLineWith(text, "|m_fReinforcedLifeFactor=");
    text = EraseLineWith(EraseLineWith(text, "|m_fDamageUnpowered="), "|m_bBuildAroundBuilder=");
    text = EraseFixedArray(text, "m_abValidAngle[0]", "Vector.Length=");
    // The build sounds and the effect pointers are newer: the record ends after the three sounds.
    const size_t sounds = text.rfind('\n', text.rfind("t_uLength=", text.find("m_aoBuildSoundCpts[0]="))) + 1;
    const size_t last = text.find("|m_sTargetName=", text.find("|m_sTargetName=", text.find("|m_sTargetName=", sounds) + 1) + 1);
    text.erase(sounds, text.find('\n', last) + 1 - sounds);
    return ReplaceAll(text, "zCVhShipHexSettings[45691176](1.45)", "zCVhShipHexSettings[45691176](1.23)");
  });
}

// A height map with uneven heights as version 1.1 saves it (the heights as raw "Bytes"), and as text
// files of version 1.0 hold it (the heights as a float array).
constexpr zFloat kSeedHeights[] = {0.0f, 1.5f, -2.0f, 0.25f, 3.0f, -0.5f};

void HeightMapSeeds() {
  zCHeightMap map(zCUInt2(2, 1));
  map.SetTileSize({2.0f, 4.0f});
  map.SetTilesCount(zCUInt2(2, 1), 0.0f);
  map.m_v3Corner = {10.0f, 5.0f, 20.0f};
  for (zUInt k = 0; k < map.GetHeightCount(); ++k) map.m_vfHeights[k] = kSeedHeights[k];
  ObjectSeed("zCHeightMap-2x1-bytes", map);
  ObjectSeed("zCHeightMap-1.0-float-array", map, [](std::string text) {
    const size_t length = LineOf(text, "uint|uLength=");
    const size_t bytes = LineOf(text, "Bytes(bin)=");
    if (length == std::string::npos || bytes == std::string::npos) return text;
    std::string items = "\t\tuint|Vector.Length=6\n";
    for (zUInt k = 0; k < 6; ++k) {
      char line[64];
      std::snprintf(line, sizeof line, "\t\tfloat|Vector.Item[%u]=%f\n", unsigned(k), double(kSeedHeights[k]));
      items += line;
    }
    text.replace(length, text.find('\n', bytes) + 1 - length, items);
    return ReplaceAll(text, "zCHeightMap[2376392](1.1)", "zCHeightMap[2376392](1.0)");
  });
}

// A static mesh as 1.7 wrote it, its mesh's settings in its own legacy rows and lit by nothing; a 3D
// text that faces the camera and starts hidden; the engine's positioned mesh with its geometry.
void SimpleObjectSeeds() {
  zCStaticMeshGO mesh;
  mesh.m_sGoName = "Rock"_zl;
  mesh.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  ObjectSeed("zCStaticMeshGO-1.7-unlit", mesh, [](std::string text) {
    // The decal flag and the geometry component came with 1.8 and 1.9.
    const size_t component = LineOf(text, "m_oGeometryCpt=");
    const size_t decals = LineOf(text, "|m_bReceivesDecals=");
    if (component == std::string::npos || decals == std::string::npos) return text;
    const std::string close = "\n" + text.substr(component, text.find_first_not_of('\t', component) - component) + "}\n";
    const size_t end = text.find(close, component);
    if (end == std::string::npos) return text;
    text.erase(decals, end + close.size() - decals);
    text = ReplaceAll(text, "|bReceivesLight=1\n", "|bReceivesLight=0\n");
    text = ReplaceAll(text, "|sForcePass=\n", "|sForcePass=Glow\n");
    text.replace(text.find(">NULL_ARCHIVE"), 13, "Meshes");
    text.replace(text.find(">NULL_STREAM"), 12, "Rock.zgeo");
    return ReplaceAll(text, "zCStaticMeshGO[5722](1.9)", "zCStaticMeshGO[5722](1.7)");
  });
  zC3dTextGo text;
  text.m_oText3dCpt.m_sText = "Hello"_zl;
  text.m_bInitiallyVisible = false;
  text.m_bFaceCamera = true;
  ObjectSeed("zC3dTextGo-facing-camera", text);
  zCPosRotSolidGO solid;
  solid.m_oMeshCpt.m_oGeometryRef.Set("Meshes"_zl, "Rock.zgeo"_zl);
  ObjectSeed("zCPosRotSolidGO-with-mesh", solid);
}

// Ability settings as version 1.22 wrote them: the name as a plain string, then the logbook values.
// The weapon record of a file older than 1.6: the values such a version stored, read and dropped
// under no name, before the record closes (the ability object from 1.5 on).
std::string AsOlderWeaponSettings(std::string text, zUInt16 minor) {
  const size_t close = text.find("\n}\nObject Vector=");
  if (close == std::string::npos) return text;
  std::vector<std::string> lines = {"float|=1.500000", "float|=2.500000", "float|=3.500000", "float|=4.500000"};
  if (minor >= 2) lines.push_back("bool|=1");
  if (minor >= 4) lines.push_back("bool|=0");
  if (minor >= 3) lines.push_back("bool|=1");
  for (const char* line : {"float|=5.500000", "float|=6.500000", "float|=7.500000", "float|=8.500000"}) lines.push_back(line);
  if (minor >= 5) {
    zCVhShipHexSpecialAbilitySettings ability;
    ability.m_fCoolDown = 3.0f;
    const std::string saved = ObjectText(&ability);
    const size_t head = LineOf(saved, "SingleObject0=zCVhShipHexSpecialAbilitySettings");
    const size_t end = saved.find("\n}\nObject Vector=");
    if (head == std::string::npos || end == std::string::npos) return text;
    std::istringstream record(saved.substr(saved.find('(', head), end + 2 - saved.find('(', head)));
    std::string line;
    std::getline(record, line);
    lines.push_back("=zCVhShipHexSpecialAbilitySettings[45859876]" + line);
    while (std::getline(record, line)) lines.push_back(line);
    lines.push_back("float|=9.500000");
  }
  std::string added;
  for (const std::string& line : lines) added += "\t" + line + "\n";
  text.insert(close + 1, added);
  return ReplaceAll(text, "zCVhShipHexWeaponSettings[12373676](1.6)",
                    "zCVhShipHexWeaponSettings[12373676](1." + std::to_string(minor) + ")");
}

// Weapon hex settings as 1.5 and 1.2 wrote them, and gun shoot settings of 1.0 (no continuous
// effect: the shot sound follows the shot effect).
void WeaponSeeds() {
  zCVhShipHexWeaponSettings weapon;
  weapon.m_fStructurePoint = 250.0f;
  ObjectSeed("zCVhShipHexWeaponSettings-1.5", weapon, [](std::string text) { return AsOlderWeaponSettings(text, 5); });
  ObjectSeed("zCVhShipHexWeaponSettings-1.2", weapon, [](std::string text) { return AsOlderWeaponSettings(text, 2); });
  zCVhGunShootSettings gun;
  gun.m_pShotFx.SetTargetName("fx:shot"_zl);
  gun.m_pContinuousShotFx.SetTargetName("fx:stream"_zl);
  ObjectSeed("zCVhGunShootSettings-1.0", gun, [](std::string text) {
    const size_t name = text.find("|m_sTargetName=fx:stream");
    if (name == std::string::npos) return text;
    const size_t begin = LineOf(text, "|iVersion=", text.rfind("|iVersion=", name));
    text.erase(begin, text.find('\n', name) + 1 - begin);
    return ReplaceAll(text, "zCVhGunShootSettings[45512376](1.1)", "zCVhGunShootSettings[45512376](1.0)");
  });
}

// The text without the lines from the one holding the key to the end of the object's record.
std::string EraseToRecordEnd(std::string text, const std::string& key) {
  const size_t begin = LineOf(text, key);
  const size_t close = text.find("\n}\nObject Vector=");
  if (begin == std::string::npos || close == std::string::npos || close < begin) return text;
  return text.erase(begin, close + 1 - begin);
}

// Hex kinds' settings of older layouts: a command bridge of 1.1 (neither of its values), a factory
// of 1.2 (no smoke component), cargo of 1.1 (none of its own values) and of 1.0 (two numbers that
// nothing reads).
void HexKindSeeds() {
  zCVhShipHexCommandSettings command;
  command.m_fStructurePoint = 250.0f;
  ObjectSeed("zCVhShipHexCommandSettings-1.1", command, [](std::string text) {
    text = EraseToRecordEnd(text, "|m_uPowerGenerated=");
    return ReplaceAll(text, "zCVhShipHexCommandSettings[45778676](1.2)", "zCVhShipHexCommandSettings[45778676](1.1)");
  });
  zCVhShipHexFactorySettings factory;
  factory.m_fSpaceCreditPerSec = 7.0f;
  ObjectSeed("zCVhShipHexFactorySettings-1.2", factory, [](std::string text) {
    text = EraseToRecordEnd(text, "m_oSmokeParticles=");
    return ReplaceAll(text, "zCVhShipHexFactorySettings[45791676](1.3)", "zCVhShipHexFactorySettings[45791676](1.2)");
  });
  zCVhShipHexCargoSettings cargo;
  cargo.m_uCargoValue = 30;
  ObjectSeed("zCVhShipHexCargoSettings-1.1", cargo, [](std::string text) {
    text = EraseToRecordEnd(text, "m_oExpertAbilitySettings=");
    return ReplaceAll(text, "zCVhShipHexCargoSettings[42882276](1.10)", "zCVhShipHexCargoSettings[42882276](1.1)");
  });
  ObjectSeed("zCVhShipHexCargoSettings-1.0", cargo, [](std::string text) {
    text = EraseToRecordEnd(text, "m_oExpertAbilitySettings=");
    const size_t close = text.find("\n}\nObject Vector=");
    if (close != std::string::npos) text.insert(close + 1, "\tuint|=3\n\tuint|=4\n");
    return ReplaceAll(text, "zCVhShipHexCargoSettings[42882276](1.10)", "zCVhShipHexCargoSettings[42882276](1.0)");
  });
}

// Settings as files of older versions held them: the values of the base class TBase as they stand,
// then the rows of the class's own list that the version holds, dropped values included.
template <class TBase, class T>
void OlderSettingsSeeds(T& settings, const char* name, std::initializer_list<zUInt16> minors) {
  zCMetaClass* meta = settings.GetMetaClass();
  const zSVersionPair current = meta->GetVersion();
  for (zUInt16 minor : minors) {
    zTOlderSettingsWriter<T, TBase> writer(settings, minor);
    meta->SetVersion(current.m_u16Major, minor);
    ObjectSeed(std::string(name) + "-1." + std::to_string(minor), writer, [](std::string text) { return text; });
    meta->SetVersion(current.m_u16Major, current.m_u16Minor);
  }
}

// The standard gun as files of older versions held it: the weapon base as it stands, then the rows
// of the gun's list that the version holds (the legacy layout up to 1.25, the current one after).
void StdGunSeeds() {
  zCVhShipHexStdGunSettings gun;
  gun.m_fStructurePoint = 250.0f;
  gun.m_bTwinCanon = true;
  gun.m_uMunitionNb = 5;
  gun.m_fZoneStrikeRadius = 12.0f;
  gun.m_pDeployFx.SetTargetName("fx:deploy"_zl);
  gun.m_pBarrageFire.SetTargetName("fx:barrage"_zl);
  OlderSettingsSeeds<zCVhShipHexWeaponSettings>(gun, "zCVhShipHexStdGunSettings", {24, 25, 26, 31, 33, 37});
}

// The thruster of 1.2 (particles only), 1.3 (a backward force nothing reads), 1.5 (two unnamed
// floats) and 1.16 (no Break start effect); the power generator of 1.3 and 1.5 (an unnamed number).
void PowerThrusterSeeds() {
  zCVhShipHexThrusterSettings thruster;
  thruster.m_fStructurePoint = 250.0f;
  thruster.m_fThrustForce = 1.5f;
  thruster.m_fThrustBoostForce = 4.0f;
  thruster.m_oThrusterParticles.m_bEmitsOnStart = true;
  thruster.m_pBreakOn2Fx.SetTargetName("fx:break2"_zl);
  thruster.m_pBreakOnStartFx.SetTargetName("fx:breakstart"_zl);
  OlderSettingsSeeds<zCVhShipHexSettings>(thruster, "zCVhShipHexThrusterSettings", {2, 3, 5, 16});
  zCVhShipHexPowerGenSettings generator;
  generator.m_fStructurePoint = 250.0f;
  generator.m_uPowerGenerated = 3;
  generator.m_uInfusePowerGenerated = 4;
  generator.m_rLightingGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
  OlderSettingsSeeds<zCVhShipHexSettings>(generator, "zCVhShipHexPowerGenSettings", {3, 5});
}

// The shield of 1.2 (two unnamed numbers, no Recharge ability), 1.3 (an unnamed flag, the ability
// and an unnamed number) and 1.4 (the ability and an unnamed number).
void ShieldSeeds() {
  zCVhShipHexShieldSettings shield;
  shield.m_fStructurePoint = 250.0f;
  shield.m_fShieldRadius = 3.5f;
  shield.m_fRechargeSpeed = 150.0f;
  shield.m_oRechargeAbilitySettings.m_fCoolDown = 11.0f;
  shield.m_rShieldGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
  OlderSettingsSeeds<zCVhShipHexSettings>(shield, "zCVhShipHexShieldSettings", {2, 3, 4});
}

// The sentry of 1.2 (Overload and Deviation, no flags nor drones), 1.4 (drones without the eject
// speed), 1.5 (with it) and 1.12 (no gravity-beam catch effect).
void SentrySeeds() {
  zCVhShipHexSentrySettings sentry;
  sentry.m_fStructurePoint = 250.0f;
  sentry.m_fFireRate = 2.0f;
  sentry.m_bDroneSentry = true;
  sentry.m_uMaxDroneCount = 6;
  sentry.m_fDroneSpawnEjectSpeed = 4.0f;
  sentry.m_fOverloadFireRate = 5.0f;
  sentry.m_pEmpWaveStartFx.SetTargetName("fx:wave"_zl);
  sentry.m_pGravityBeamCatchFx.SetTargetName("fx:catch"_zl);
  OlderSettingsSeeds<zCVhShipHexSettings>(sentry, "zCVhShipHexSentrySettings", {2, 4, 5, 12});
}

void ShipHexSeeds() {
  zCVhShipHexSpecialAbilitySettings ability;
  ability.m_bLogbook = true;
  ObjectSeed("zCVhShipHexSpecialAbilitySettings-1.22", ability, [](std::string text) {
    const size_t body = text.find("{\n") + 2;
    const size_t logbook = text.find("\tbool|m_bLogbook=");
    if (body == std::string::npos + 2 || logbook == std::string::npos) return text;
    text.replace(body, logbook - body, "\ttxt|m_sAbilityName=Shield\n");
    return ReplaceAll(text, "zCVhShipHexSpecialAbilitySettings[45859876](1.31)", "zCVhShipHexSpecialAbilitySettings[45859876](1.22)");
  });
  HexSettingsSeeds();
  WeaponSeeds();
  HexKindSeeds();
  StdGunSeeds();
  PowerThrusterSeeds();
  ShieldSeeds();
  SentrySeeds();
}

// A cursor file of each image kind: 32-bit, 1-bit with its mask, PNG.
void CursorSeeds() {
  Seed("cursor_file", "cursor-32bit", ztestcursor::Cursor32(32, 32, 1, 1));
  Seed("cursor_file", "cursor-1bit-mask", ztestcursor::Cursor1Bit(5, 1));
  Seed("cursor_file", "cursor-png", ztestcursor::CursorPng(2, 1));
}

// Ability settings as the files of 1.8 hold them: two draft values and three icons of an earlier
// set, all dropped on load, and no name.
void AbilitySeeds() {
  zIVhAbilitySettings settings;
  ObjectSeed("zIVhAbilitySettings-1.8", settings, [](std::string text) {
    text = EraseLineWith(text, "m_sAbilityName=");
    const std::string icon = "\t\ttxt|m_sArchive=>NULL_ARCHIVE\n\t\ttxt|m_sStream=>NULL_STREAM\n\t\ttxt|=\n";
    for (int i = 0; i < 3; ++i) text.erase(text.find(icon), icon.size());
    text = ReplaceAll(text, "{\n\t\ttxt|", "{\n\tuint|uTemp=1\n\tfloat|fTemp=2.000000\n\t\ttxt|");
    return ReplaceAll(text, "zIVhAbilitySettings[47861176](1.12)", "zIVhAbilitySettings[47861176](1.8)");
  });
}

// Texture decals saved with and without the "Cooked" flag: the cooked one carries the quad it built
// over a decal-receiving floor of its level (its geometry held in memory), as does the level that
// holds both and is saved cooked.
void DecalSeeds() {
  zCGameLevel level;
  auto* floor = static_cast<zCStaticMeshGO*>(zNewInstance(*zCStaticMeshGO::GetStaticMetaClass()));
  floor->m_sGoName = "Floor"_zl;
  floor->m_bReceivesDecals = true;
  zCTResourceRef<zCGeometry>& ref = floor->m_oGeometryCpt.m_oGeometryRef;
  ref.Set("Geo"_zl, "Floor.zgeo"_zl);
  zGetGeometry(ref.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCGeometry::GetStaticMetaClass()));
  auto* geometry = ref.Peek();
  zCResourceHandle& meshHandle = geometry->m_vMeshes.AppendDefault();
  zGetMesh(meshHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
  zCMesh* mesh = zMeshOf(meshHandle);
  zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
  zSTriangleMesh& quad = zMeshBufferOf(mesh->m_hMeshBuffer)->m_oTriMesh;
  for (const zCVec3& p : {zCVec3(-4, 0, -4), zCVec3(-4, 0, 4), zCVec3(4, 0, 4), zCVec3(4, 0, -4)}) {
    zSVertex& v = quad.m_aVertices.AppendDefault();
    v.m_v3Position = p;
    v.m_v3Normal = zCVec3(0, 1, 0);
  }
  quad.m_aTriangles.Append(zSTriangle{0, 1, 2});
  quad.m_aTriangles.Append(zSTriangle{2, 3, 0});
  zMeshBufferOf(mesh->m_hMeshBuffer)->ComputeBounds();
  geometry->UpdateBox();
  auto* decal = static_cast<zCDecalGo*>(zNewInstance(*zCDecalGo::GetStaticMetaClass()));
  decal->m_sGoName = "Stain"_zl;
  decal->m_v3Position = zCVec3(0, 0.5f, 0);
  decal->m_oTexture.Set("Textures"_zl, "stain.dds"_zl);
  decal->m_pLevel = &level;
  level.m_vpGos.Append(floor);
  level.m_vpGos.Append(decal);

  zCObjectVectorHolder holder;
  holder.m_vpObjects.Append(decal);
  zCTStringTextFile text;
  zCTextSaver textSaver;
  textSaver.m_bCooked = true;
  if (textSaver.Open(text) && textSaver.SerializeRoot(&holder, "Object Vector")) {
    textSaver.Attach(nullptr);
    Seed("text_object", "zCDecalGo-cooked", std::string(text.GetText().GetText(), text.GetText().GetLength()));
  }
  zCMemoryStream stream;
  zCBinarySaver binarySaver;
  binarySaver.m_bCooked = true;
  if (binarySaver.Open(stream) && binarySaver.SerializeRoot(&holder, "Object Vector")) {
    binarySaver.CloseFile();
    Seed("binary_object", "zCDecalGo-cooked", std::string_view(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()));
  }
  holder.m_vpObjects.Clear();

  zCMemoryStream cooked;
  zWriteLevelStreamToBuffer(cooked, true, nullptr, nullptr, &level);
  Seed("level_stream", "cooked-decal", "\x04" + std::string(reinterpret_cast<const char*>(cooked.GetData()), cooked.GetSize()));
  const std::string path = zfuzz::ScratchFolder() + "decal.level.zt";
  zSaveLevelStreamText(path.c_str(), false, nullptr, nullptr, &level);
  Seed("level_stream", "text-decal", "\x04" + ReadFile(path));
}

// The background swapper as 1.1 wrote it (its second list twice, the second kept) and as 1.0 wrote
// it (no far prefab nor front flag either); a dialog line as 1.2 wrote it (no clear flag, no speech).
// Where the swapper's pointer `index` starts (0 the far prefab, 1 to 8 the first list, 9 to 16 the
// second): each is a version line and a name line; npos past the last.
size_t SwapperPointerAt(const std::string& text, int index) {
  size_t at = LineOf(text, "|iVersion=");
  for (int i = 0; i < index && at != std::string::npos; ++i) at = LineOf(text, "|iVersion=", text.find('\n', at) + 1);
  return at;
}
std::string TwiceTheNextPrefabs(std::string text) {
  const size_t begin = SwapperPointerAt(text, 9), end = LineOf(text, "m_fPrefabStep=");
  return begin == std::string::npos || end == std::string::npos ? text : text.insert(end, text.substr(begin, end - begin));
}

void FlowSeeds() {
  zCVhBackGroundSwapGo swapper;
  swapper.m_pFarPrefab.SetTargetName("far"_zl);
  swapper.m_apPrefab[0].SetTargetName("piece0"_zl);
  swapper.m_apNextPrefab[1].SetTargetName("next1"_zl);
  ObjectSeed("zCVhBackGroundSwapGo-1.1", swapper, [](std::string text) {
    return ReplaceAll(TwiceTheNextPrefabs(text), "zCVhBackGroundSwapGo[5378022](1.2)", "zCVhBackGroundSwapGo[5378022](1.1)");
  });
  ObjectSeed("zCVhBackGroundSwapGo-1.0", swapper, [](std::string text) {
    text = EraseLineWith(TwiceTheNextPrefabs(text), "m_bIsFrontSwapper=");
    const size_t far = SwapperPointerAt(text, 0), first = SwapperPointerAt(text, 1);
    if (first != std::string::npos) text.erase(far, first - far);
    return ReplaceAll(text, "zCVhBackGroundSwapGo[5378022](1.2)", "zCVhBackGroundSwapGo[5378022](1.0)");
  });
  zCVhDialogLine line;
  line.m_bSpeakerOnTheRight = true;
  ObjectSeed("zCVhDialogLine-1.2", line, [](std::string text) {
    text = EraseLineWith(text, "m_bClearOtherSpeaker=");
    // The speech reference: the record's last three lines, after the message's sentence id.
    text = EraseLines(text, "txt|m_sArchive=", 3, text.rfind("m_sSentenceId="));
    return ReplaceAll(text, "zCVhDialogLine[1238628](1.4)", "zCVhDialogLine[1238628](1.2)");
  });
  // A message bloc as 1.2 wrote it (no voice) and as 1.1 wrote it (no subtitle flag either).
  zCVhMessageCineBloc message;
  message.m_bSubtitle = true;
  message.m_lsText.m_sSentenceId = "Text"_zl;
  ObjectSeed("zCVhMessageCineBloc-1.2", message, [](std::string text) {
    text = EraseLines(text, "txt|m_sArchive=", 3, text.rfind("m_sSentenceId="));
    return ReplaceAll(text, "zCVhMessageCineBloc[38555598](1.3)", "zCVhMessageCineBloc[38555598](1.2)");
  });
  ObjectSeed("zCVhMessageCineBloc-1.1", message, [](std::string text) {
    text = EraseLineWith(EraseLines(text, "txt|m_sArchive=", 3, text.rfind("m_sSentenceId=")), "m_bSubtitle=");
    return ReplaceAll(text, "zCVhMessageCineBloc[38555598](1.3)", "zCVhMessageCineBloc[38555598](1.1)");
  });
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  g_sCorpus = argv[1];
  zfuzz::AnnounceParticleHolderForm();
  zfuzz::BuildProgramRegistry();
  ObjectSeeds();
  MaterialDefSeeds();
  DelegateCallSeeds();
  AnimaticSeeds();
  ParticleEffectSeeds();
  FieldFormSeeds();
  CinematicSeeds();
  WindowBlocSeeds();
  CameraBlocSeeds();
  ObjectBlocSeeds();
  ParticleComponentSeeds();
  MemoSeeds();
  HeightMapSeeds();
  ShaderGraphSeeds();
  CookedCopySeeds();
  LocalTextSeeds();
  ProfileSeeds();
  LevelStreamSeeds();
  DecalSeeds();
  StateSaveSeeds();
  WorkbookSeeds();
  SoundSeeds();
  RenderResourceSeeds();
  CollisionMeshSeeds();
  ShaderVariantCacheSeeds();
  GeometrySeeds();
  GameProjectSeeds();
  AnimationSeeds();
  TrailTankSeeds();
  ParticleTankSeeds();
  ModelImportSeeds();
  RunSeeds();
  ShipHexSeeds();
  SimpleObjectSeeds();
  AbilitySeeds();
  FlowSeeds();
  CursorSeeds();
  return 0;
}
