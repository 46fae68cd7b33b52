// The program's start-up on the sample data root under the virtual display: a few frames of the
// main menu, then the main view's pixels as the frame left them.

#include "game/flow/zVhStandIn.h"

#include "game/flow/zSaveFolder.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhRootGs.h"

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/render/zRenderTarget.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestProcess.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr int kStandInShotFrame = 4;

// The frames counted from when the main menu is up and the splash screen has faded out (its fade
// takes 0.25 s of game time).
struct zCMenuFrames {
  int Next(const zIGame& game) {
    // The menu asks for a profile name over itself at once when there is none.
    if (game.GetStateCount() < 2 || !dynamic_cast<zCVhMainMenuGs*>(game.GetState(1))) return 0;
    if (m_fSince < 0.0f) m_fSince = game.m_oTime.m_fTime;
    if (game.m_oTime.m_fTime - m_fSince < 0.5f) return 0;
    return ++m_iFrames;
  }
  zFloat m_fSince = -1.0f;
  int m_iFrames = 0;
};
zCMenuFrames g_oShotFrames;

// The program's saves go to a fresh folder for the test's time, not beside the test program.
class zCTestSaveRoot {
 public:
  zCTestSaveRoot() { zVhSetSaveRootFolder(zCStringView::FromSz(m_folder.Path().c_str())); }
  ~zCTestSaveRoot() { zVhSetSaveRootFolder(zCStringView()); }

 private:
  zTestFolder m_folder;
};

struct zSStandInShot {
  int frames = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // bottom row first, as GL reads it

  const unsigned char* At(int x, int yFromTop) const { return &rgb[std::size_t(((height - 1 - yFromTop) * width + x) * 3)]; }
};
zSStandInShot g_oStandInShot;

// The program's own frame, then on the shot frame the pixels, and the run is asked to end.
void RenderAndReadBack(zCGfxView& view, zIGame& game) {
  zVhRenderSceneAndCaption(view, game);
  g_oStandInShot.frames = g_oShotFrames.Next(game);
  if (g_oStandInShot.frames != kStandInShotFrame) return;
  g_oStandInShot.width = int(view.m_uWidth);
  g_oStandInShot.height = int(view.m_uHeight);
  g_oStandInShot.rgb.resize(std::size_t(g_oStandInShot.width * g_oStandInShot.height * 3));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, g_oStandInShot.width, g_oStandInShot.height, GL_RGB, GL_UNSIGNED_BYTE, g_oStandInShot.rgb.data());
  if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
}

int Brightness(const unsigned char* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

}  // namespace

TEST(zVhStandInProgram, TheMenuLevelShowsLitMeshesAndTheTextLineOverThem) {
  zCTestSaveRoot saves;
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zVhRunProgram(1, apszArgs, &RenderAndReadBack), 0);
  ASSERT_EQ(g_oStandInShot.frames, kStandInShotFrame) << "the run ends once the shot is taken";
  const zSStandInShot& shot = g_oStandInShot;
  ASSERT_GT(shot.width, 400);
  ASSERT_GT(shot.height, 300);

  // The centre region: the meshes stand out of the clear colour, shaded by the level's lights from
  // dark to bright; the hexagonal prism stands in its left half, the asteroid in its right half.
  const unsigned char* clear = shot.At(shot.width - 2, shot.height - 2);
  struct zSHalf {
    int covered = 0, darkest = 255, brightest = 0, total = 0;
  } halves[2];
  std::set<int> colours;
  for (int y = shot.height / 3; y < shot.height * 2 / 3; ++y) {
    for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x) {
      const unsigned char* p = shot.At(x, y);
      zSHalf& half = halves[x < shot.width / 2 ? 0 : 1];
      ++half.total;
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      if (std::abs(p[0] - clear[0]) + std::abs(p[1] - clear[1]) + std::abs(p[2] - clear[2]) < 40) continue;
      ++half.covered;
      half.darkest = std::min(half.darkest, Brightness(p));
      half.brightest = std::max(half.brightest, Brightness(p));
    }
  }
  for (int i = 0; i < 2; ++i) {
    const zSHalf& half = halves[i];
    EXPECT_GT(half.covered, half.total / 10) << (i ? "right" : "left") << ": geometry covers the centre";
    EXPECT_GT(half.brightest - half.darkest, 60) << (i ? "right" : "left") << ": its brightness varies across the mesh";
  }
  EXPECT_GE(colours.size(), 50u) << "a picture, not a cleared frame";

  // The text line at the view's top left, in its yellow.
  int text = 0;
  for (int y = 24; y < 90; ++y) {
    for (int x = 24; x < 280; ++x) {
      const unsigned char* p = shot.At(x, y);
      if (p[0] > 150 && p[1] > 140 && p[2] < 150) ++text;
    }
  }
  EXPECT_GT(text, 200) << "the text line's pixels";
}

namespace {

// Two pictures of the menu: before and after its camera object moved.
struct zSMovedCameraRun {
  int frames = 0;
  std::vector<unsigned char> before, after;
  zCVec3 eyeBefore, eyeAfter;  // the game camera's eye at the two pictures
};
zSMovedCameraRun g_oMovedCameraRun;

std::vector<unsigned char> ReadMenuPixels(const zCGfxView& view) {
  std::vector<unsigned char> rgb(std::size_t(view.m_uWidth * view.m_uHeight * 3));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, GLsizei(view.m_uWidth), GLsizei(view.m_uHeight), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

void RenderThenMoveTheMenuCamera(zCGfxView& view, zIGame& game) {
  zVhRenderSceneAndCaption(view, game);
  zSMovedCameraRun& run = g_oMovedCameraRun;
  run.frames = g_oShotFrames.Next(game);
  if (run.frames == 3) {
    run.before = ReadMenuPixels(view);
    run.eyeBefore = game.m_oCamera.m_v3Position;
    zIGameState* root = game.GetRootState();
    zCGameScene* scene = root ? zGetRootGameScene(*root) : nullptr;
    zCGameObject* camera = scene ? scene->FindGo("MenuCamera"_zl) : nullptr;
    if (camera) camera->SetPosition(zCVec3(2.5f, 2.0f, 3.0f));
  } else if (run.frames == 6) {
    run.after = ReadMenuPixels(view);
    run.eyeAfter = game.m_oCamera.m_v3Position;
    if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
  }
}

void RunTheMenuWithAMovedCamera() {
  zCTestSaveRoot saves;
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zVhRunProgram(1, apszArgs, &RenderThenMoveTheMenuCamera), 0);
  const zSMovedCameraRun& run = g_oMovedCameraRun;
  ASSERT_EQ(run.frames, 6);
  ASSERT_EQ(run.before.size(), run.after.size());
  EXPECT_NEAR(run.eyeBefore.m_fZ, 4.6f, 1e-4f) << "the menu is seen from the level's camera";
  EXPECT_NEAR(run.eyeAfter.m_fX, 2.5f, 1e-4f) << "and from where it moved to";
  std::size_t changed = 0;
  for (std::size_t i = 0; i + 2 < run.before.size(); i += 3) {
    const int d = std::abs(run.before[i] - run.after[i]) + std::abs(run.before[i + 1] - run.after[i + 1]) +
                  std::abs(run.before[i + 2] - run.after[i + 2]);
    if (d > 40) ++changed;
  }
  EXPECT_GT(changed, run.before.size() / 3 / 20) << "the meshes moved on the screen";
}

}  // namespace

// A run of the program of its own: the first test's run has ended its process's engine.
TEST(zVhStandInProgram, TheMenuViewFollowsTheLevelsCameraObject) { zRunInAFreshProcess(&RunTheMenuWithAMovedCamera); }
