// The animation readers of the model importer: one take of a source (or of the source an ".afbx"
// list file names) into an animation, and every take with keys into an animation set.
#include "common/core/zLoadingProgress.h"
#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/files/zFiles.h"
#include "common/files/zMiniIni.h"
#include "editor/zFbxImporter.h"
#include "engine/scene3d/zAnimation.h"

#include <cmath>
#include <string>

namespace {

// Kit time units per millisecond: times cross between seconds and kit units as whole milliseconds.
constexpr zInt64 kUnitsPerMillisecond = zmodel::kTimeUnitsPerSecond / 1000;
// Degrees to radians as the settings convert them (pi / 180 rounded to a float).
constexpr zFloat kRadiansPerDegree = 0.01745329238474369f;
constexpr zFloat kDefaultPositionTolerance = 0.001f;
constexpr zFloat kDefaultRotationTolerance = 0.097402826f;
// More samples than an hour at 240 frames per second: a range from damaged settings or a damaged
// source, which would take all memory (and a float clock stops advancing long before).
constexpr zUInt32 kMaxSamples = 1u << 20;

// Milliseconds beyond this (about three years) would overflow the kit time; settings may hold any
// number.
constexpr double kMaxMilliseconds = 1.0e11;

zInt64 WholeMilliseconds(zInt64 kitTime) { return kitTime / kUnitsPerMillisecond; }

zFloat SecondsOf(zInt64 kitTime) { return zFloat(WholeMilliseconds(kitTime)) / 1000.0f; }

zInt64 KitTimeOf(zFloat seconds) {
  double ms = std::trunc(double(seconds) * 1000.0);
  if (!(ms == ms)) ms = 0;
  ms = ms > kMaxMilliseconds ? kMaxMilliseconds : (ms < -kMaxMilliseconds ? -kMaxMilliseconds : ms);
  return zInt64(ms) * kUnitsPerMillisecond;
}

// Every occurrence of the pattern removed, letter case counting.
std::string RemoveAll(std::string text, const std::string& pattern) {
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern)) text.erase(at, pattern.size());
  return text;
}

bool ContainsNoCase(const std::string& text, const char* pattern) {
  return zCStringView::FromSz(text.c_str()).ContainsNoCase(zCStringView::FromSz(pattern));
}

// A sample time in kit units.
zInt64 KitTimeAt(zFloat seconds) { return zInt64(double(seconds) * double(zmodel::kTimeUnitsPerSecond)); }

// The time mode's period, and the sample times from s to e (relative to s): 0, T, 2T ... with the
// last one whose successor would pass e moved to e. The clock runs in floats, as the kit's does.
bool BuildSampleTimes(zFloat s, zFloat e, zFloat period, zCTArray<zFloat>& times) {
  times.Clear();
  for (zFloat u = s; u <= e;) {
    if (times.GetCount() >= kMaxSamples) return false;
    times.Append((u + period > e ? e : u) - s);
    const zFloat next = u + period;
    if (!(next > u)) return false;
    u = next;
  }
  return true;
}

// The rows 0 to 2 of b turned by r (rows 0 to 2 of r x b); b's translation row stays.
void RotateRows(const zCMatrix4& r, zCMatrix4& b) {
  zCMatrix4 out = b;
  for (zInt row = 0; row < 3; ++row)
    for (zInt col = 0; col < 4; ++col) {
      zFloat sum = 0.0f;
      for (zInt k = 0; k < 3; ++k) sum += r[row * 4 + k] * b[k * 4 + col];
      out[row * 4 + col] = sum;
    }
  b = out;
}

}  // namespace

bool zCFbxImporter::ResolveAnimationList(const zCResourceRef& ref, zCString& file) {
  if (!zIsFile(file)) return FailImport(ref, "the animation list file is missing");
  if (!zMiniIniGetString(file, "FBX", "AnimName", m_sTakeName))
    m_sTakeName = zCString(RemoveAll(ref.m_sStream.GetText(), ".afbx").c_str());
  zCString listed;
  if (!zMiniIniGetString(file, "FBX", "FileName", listed)) return FailImport(ref, "the animation list names no model file");
  std::string name = listed.GetText();
  if (!ContainsNoCase(name, ".fbx")) name += ".fbx";
  // The list file is data: it may name a model beside it or in a folder of its archive, never a
  // file elsewhere on the machine.
  const bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos);
  zCString stream((zFbxFolderOf(ref) + name).c_str());
  zFbxNormalizeStream(stream);
  if (absolute || stream.StartsWith(".."_zl) || stream.IsEmpty())
    return FailImport(ref, "the animation list names a model file outside its archive");
  zCResourceRef model(ref.m_sArchive, stream, ref.m_pResourceClass);
  model.GetFilePath(file);
  if (!zIsFile(file)) return FailImport(ref, "the model file the animation list names is missing");
  return true;
}

bool zCFbxImporter::ImportAnimationSource(const zCResourceRef& ref, zIResource* target) {
  zCAnimation* animation = dynamic_cast<zCAnimation*>(target);
  if (!animation) return false;
  zCString file;
  ref.GetFilePath(file);
  const zCString& stream = ref.m_sStream;
  if (stream.GetLength() > 4 && stream.EndsWith(".afbx"_zl) && !ResolveAnimationList(ref, file)) return false;
  zmodel::Scene scene;
  if (!ImportScene(file, scene)) return false;
  m_bRootFlag = file.Contains("KBlaze"_zl);
  m_pScene = &scene;
  ImportAnimation(scene, *animation, ref);
  m_pScene = nullptr;
  return true;
}

void zCFbxImporter::ImportAnimation(const zmodel::Scene& scene, zCAnimation& animation, const zCResourceRef& ref) {
  const size_t takes = scene.takes.size();
  if (takes == 0) return;
  zInt k = 0;
  if (takes > 1) {
    std::string wanted;
    if (!m_sTakeName.IsEmpty()) {
      wanted = m_sTakeName.GetText();
    } else {
      wanted = zGetFileNameView(ref.m_sStream).GetText();
      wanted = RemoveAll(RemoveAll(wanted, ".anm"), ".fbx");
    }
    for (size_t i = 0; i < takes; ++i)
      if (zCStringView::FromSz(scene.takes[i].name.c_str()).EqualsNoCase(zCStringView::FromSz(wanted.c_str()))) {
        k = zInt(i);
        break;
      }
  }
  ConvertTake(scene, k, animation, ref);
}

void zCFbxImporter::ConvertTake(const zmodel::Scene& scene, zInt iTake, zCAnimation& animation,
                                const zCResourceRef& ref) {
  const zmodel::Take& take = scene.takes[size_t(iTake)];
  zFloat s = SecondsOf(take.start);
  zFloat end = s + SecondsOf(take.stop - take.start);

  zCString section;
  zAnimationTakeSection(ref.m_sStream, section);
  const zSz sectionName = section.GetText();
  const bool startFound = zMiniIniListGetFloat(m_asSettingsFiles, sectionName, "AnimStartTime", s);
  zMiniIniListGetFloat(m_asSettingsFiles, sectionName, "AnimEndTime", end);
  zFloat positionTolerance = kDefaultPositionTolerance;
  zMiniIniListGetFloat(m_asSettingsFiles, sectionName, "OptimPositionTolerance", positionTolerance);
  zFloat rotationTolerance = kDefaultRotationTolerance;
  zMiniIniListGetFloat(m_asSettingsFiles, sectionName, "OptimRotationTolerance", rotationTolerance);
  const zFloat duration = end - s;
  rotationTolerance *= kRadiansPerDegree;

  zLoadingProgressStep(1.0f);
  m_iCurrentTake = iTake;
  if (!startFound && s != 0.0f) s = 0.0f;
  const zInt64 kitStart = KitTimeOf(s), kitEnd = KitTimeOf(end);
  if (take.GetLayerCount() == 0) return;

  animation.m_sName = zCString(take.name.c_str());
  animation.m_fDuration = duration;

  zCTArray<zFloat> times;
  const zFloat period = zFloat(1.0 / scene.frameRate);
  s = SecondsOf(kitStart);
  const zFloat e = SecondsOf(kitEnd);
  // Checked before any track is made, so that a range with no samples leaves no empty tracks.
  if (!(period > 0.0f) || !BuildSampleTimes(s, e, period, times) || times.GetCount() == 0) {
    zCString name;
    ref.GetDisplayText(name);
    zLogF(zSLogLevel::Warn, "%s: take \"%s\" has no time to sample from %g to %g s; the animation has no tracks",
          name.GetText(), take.name.c_str(), double(s), double(e));
    m_iCurrentTake = -1;
    return;
  }

  zCTArray<zSFbxBoneTrack> bones;
  if (!scene.nodes.empty()) CollectBoneNodes(0, bones);
  for (zSFbxBoneTrack& bone : bones) {
    bone.m_uTrack = animation.m_vAnimTracks.GetCount();
    animation.m_vAnimTracks.AppendDefault().m_sTrackName = zCString(scene.nodes[size_t(bone.m_iNode)].name.c_str());
  }

  zCVec3 animationScale(1.0f, 1.0f, 1.0f);
  const char* const axes[3] = {"X", "Y", "Z"};
  for (zInt a = 0; a < 3; ++a) {
    const std::string key = std::string("AnimEvalScale") + axes[a];
    if (!zMiniIniListGetFloat(m_asSettingsFiles, sectionName, key.c_str(), animationScale[a]))
      zMiniIniListGetFloat(m_asSettingsFiles, "All", key.c_str(), animationScale[a]);
  }
  for (zSFbxBoneTrack& bone : bones) {
    const std::string& node = scene.nodes[size_t(bone.m_iNode)].name;
    struct Correction {
      const char* key;
      zCVec3& value;
    };
    for (const Correction& c : {Correction{"TrackEvalScale", bone.m_v3Scale}, Correction{"TrackEvalRot", bone.m_v3Rotation},
                                Correction{"TrackEvalTrans", bone.m_v3Translation}})
      for (zInt a = 0; a < 3; ++a) {
        const std::string key = std::string(c.key) + axes[a];
        if (!zMiniIniListGetFloat(m_asSettingsFiles, node.c_str(), key.c_str(), c.value[a]))
          zMiniIniListGetFloat(m_asSettingsFiles, "All", key.c_str(), c.value[a]);
      }
    for (zInt a = 0; a < 3; ++a) bone.m_v3Scale[a] *= animationScale[a];
    zInt applyMeshRot = 0;
    zMiniIniListGetInt(m_asSettingsFiles, node.c_str(), "ApplyMeshRot", applyMeshRot);
    bone.m_bApplyMeshRot = applyMeshRot != 0;
    bone.m_bRoot = m_bRootFlag && node.find("Bip01 Pelvis") != std::string::npos;
    zResizeBonePoseArray(bone.m_aKeys, times.GetCount());
  }

  zCBox3 box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  for (zUInt32 t = 0; t < times.GetCount(); ++t) {
    m_iGlobalsTime = KitTimeAt(s + times[t]);
    scene.EvaluateGlobals(m_iCurrentTake, m_iGlobalsTime, m_aGlobals);
    m_bGlobals = true;
    for (zSFbxBoneTrack& bone : bones) {
      const zSFbxBoneSample sample{bone.m_iNode,         this,           bone.m_v3Scale,         bone.m_v3Rotation,
                                   bone.m_v3Translation, !bone.m_bBone,  bone.m_bRoot,           bone.m_bApplyMeshRot,
                                   1.0f};
      SampleBonePose(sample, s + times[t], bone.m_aKeys[t], box);
    }
  }
  m_bGlobals = false;
  animation.m_oBounds = box;

  for (zSFbxBoneTrack& bone : bones) {
    zCAnimationTrack& track = animation.m_vAnimTracks[bone.m_uTrack];
    track.BuildFromSamples(times, bone.m_aKeys);
    track.ReduceKeys(positionTolerance, rotationTolerance);
  }
  m_iCurrentTake = -1;
}

void zCFbxImporter::CollectBoneNodes(zInt iNode, zCTArray<zSFbxBoneTrack>& tracks) const {
  const zmodel::Scene& scene = *m_pScene;
  // Depth first without recursion: a chain of thousands of nodes must not exhaust the stack. Each
  // entry carries whether a skeleton node lies above it; the pushes are bounded by the node count,
  // so a loop in a hand-made scene ends too.
  struct Pending {
    zInt node;
    bool belowSkeleton;
  };
  std::vector<Pending> stack{{iNode, false}};
  size_t visits = 0;
  while (!stack.empty() && visits++ <= scene.nodes.size()) {
    const Pending at = stack.back();
    stack.pop_back();
    if (at.node < 0 || size_t(at.node) >= scene.nodes.size()) continue;
    zLoadingProgressStep(1.0f);
    const zmodel::Node& node = scene.nodes[size_t(at.node)];
    const bool skeleton = node.kind == zmodel::NodeKind::Skeleton;
    if (skeleton || at.belowSkeleton) tracks.AppendDefault().m_iNode = at.node;
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
      stack.push_back({*child, skeleton || at.belowSkeleton});
  }
}

void zCFbxImporter::SampleBonePose(const zSFbxBoneSample& sample, zFloat fTime, zSBonePose& key, zCBox3& box) const {
  const zmodel::Scene& scene = *m_pScene;
  const zInt64 time = KitTimeAt(fTime);
  const zCMatrix4 global = zFbxMatrixToMatrix4(GetGlobalAt(sample.m_iNode, time));
  box.AddPoint(global.GetTranslation());
  zCMatrix4 b = sample.m_bUseGlobal ? global : zFbxMatrixToMatrix4(scene.EvaluateLocal(sample.m_iNode, m_iCurrentTake, time));

  if (sample.m_bRoot || sample.m_bApplyMeshRot) {
    zCMatrix4 m = sample.m_pImporter->m_mRefMeshRotation;
    m.SetRow(3, zCVec3(0.0f, 0.0f, 0.0f));
    zCMatrix4 turned;
    zCMatrix4::MultiplyFull(m, b, turned);
    b = turned;
  } else {
    zFloat f = sample.m_fScale * sample.m_pImporter->m_mRefMeshRotation.GetRow(2).GetNorm();
    const zmodel::Node& node = scene.nodes[size_t(sample.m_iNode)];
    if (node.inherit == zmodel::InheritMode::Rrs)
      f *= sample.m_pImporter->m_fUnitScale;
    else if (node.parent >= 0)
      f *= zFbxMatrixToMatrix4(GetGlobalAt(node.parent, time)).GetRow(2).GetNorm();
    b.SetRow(3, b.GetTranslation() * f);
  }
  if (sample.m_v3Scale != zCVec3(1.0f, 1.0f, 1.0f)) b.SetRow(3, b.GetTranslation() * sample.m_v3Scale);
  if (sample.m_v3Rotation != zCVec3(0.0f, 0.0f, 0.0f)) {
    zCQuaternion q;
    zCQuaternion::SetFromEuler(q, sample.m_v3Rotation * kRadiansPerDegree);
    zCMatrix4 r;
    zCMatrix4::SetRotationQuat(r, q);
    RotateRows(r, b);
  }
  b.SetRow(3, b.GetTranslation() + sample.m_v3Translation);
  for (zInt row = 0; row < 3; ++row) {
    zCVec3 axis = b.GetRow(row);
    axis.SafeNormalize();
    b.SetRow(row, axis);
  }
  zCQuaternion::SetFromMatrix(key.m_oRotation, b);
  key.m_v3Position = b.GetTranslation();
}

zmodel::Matrix zCFbxImporter::GetGlobalAt(zInt iNode, zInt64 iTime) const {
  if (m_bGlobals && iTime == m_iGlobalsTime && iNode >= 0 && size_t(iNode) < m_aGlobals.size())
    return m_aGlobals[size_t(iNode)];
  return m_pScene->EvaluateGlobal(iNode, m_iCurrentTake, iTime);
}

bool zCFbxImporter::ImportAnimSet(const zCResourceRef& ref, zIResource* target) {
  zCAnimSet* set = dynamic_cast<zCAnimSet*>(target);
  if (!set) return false;
  zmodel::Scene scene;
  if (!ImportSourceScene(ref, scene)) return false;
  m_bRootFlag = false;
  m_pScene = &scene;
  for (size_t i = 0; i < scene.takes.size(); ++i) {
    zLoadingProgressStep(1.0f);
    const zmodel::Take& take = scene.takes[i];
    // Without layers there is nothing to key; this back-end's takes have at most one layer, so no
    // bake is needed and none fails.
    if (take.GetLayerCount() == 0) continue;
    zCAnimSetEntry& entry = set->AddEntry(zCStringView::FromSz(take.name.c_str()));
    if (zCAnimation* animation = entry.GetAnimation()) ConvertTake(scene, zInt(i), *animation, ref);
  }
  m_iCurrentTake = -1;
  m_pScene = nullptr;
  return true;
}
