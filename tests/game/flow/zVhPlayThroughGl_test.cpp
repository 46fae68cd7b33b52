// The game played as a player plays it: the program on the sample data root in its own window on
// the virtual display, driven only by the window system's pointer and keyboard (XTest, through
// xdotool: short clicks, key taps, typed text), never by a call into the game. What the player sees
// is read from the window tree (the shown windows, their texts and their buttons' states) and from
// the pixels of the last frame presented; in a warm-up the pilot's hand (zVhTestPilot.h) reads the
// ship's build spots and the placement preview's colour from the scene. At every frame the test
// fails on a shown text that is a sentence id or the text of a missing sentence, on a text button
// left without its text, on the missing-texture checker drawn for a picture, and on a resource the
// game reports missing; at every screen on one flat colour; and it keeps a picture of each screen
// in build/play-through/. It shows on copies of the root with a picture or a sentence taken out
// that these walks then fail.

#include "game/flow/zVhProgramStart.h"

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/render/zImage.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/records/zSaveFolder.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhToolTip.h"
#include "platform/process/zsysProcess.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestProcess.h"
#include "zVhTestClock.h"
#include "zVhTestPilot.h"

// Last: the X window system's macros (None, Bool) break names of the headers above.
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// ---- What is on screen --------------------------------------------------------------------------

struct zSShownText {
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;  // in the window's client pixels
  bool disabled = false;  // a button drawn in its disabled state (a locked mission)
  bool active = false;    // a button drawn in its active state (the company tab shown)
  int stars = -1;         // the stars a mission's button shows earned; -1 on other windows
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

// The windows that draw their title as text; others (layers, panels) keep a name there.
bool DrawsItsTitle(zCUIWindow& window) {
  return dynamic_cast<zCUILabel*>(&window) || dynamic_cast<zCUIButton*>(&window) || dynamic_cast<zCVhButton*>(&window) ||
         dynamic_cast<zCUIEdit*>(&window);
}

// The missing-texture checker where a shown picture window's picture should be; empty when the
// picture is there. (A picture whose file the game could not find at all draws nothing: the
// resource system's report of it is read instead.)
std::string MissingPicture(zCUIWindow& window) {
  const auto* pPicture = dynamic_cast<zCUIPicture*>(&window);
  const zCTexture* pTexture = pPicture ? zTextureOf(pPicture->GetTexture()) : nullptr;
  if (!pTexture) return {};
  // The plain white texture a backdrop tints is no file's picture.
  const zIRenderModule* pModule = zGetRenderModule();
  if (!pTexture->HoldsDefaultContent() || (pModule && pTexture == zTextureOf(pModule->m_hDefaultTexture))) return {};
  const zCString name = pTexture->Ui_GetName();
  return "the missing-texture checker for \"" + std::string(name.GetText(), name.GetLength()) + "\"";
}

// Every window shown in the tree that draws its title, depth first in drawing order; every shown
// picture window whose picture is missing, the text saying what it draws instead; and every shown
// button that draws a picture alone (a company's tab), without a text.
void CollectShown(zCUIWindow& window, std::vector<zSShownText>& out, std::vector<zSShownText>& missing, std::vector<zSShownText>& icons) {
  if (!window.IsVisible()) return;
  const zCInt2 at = window.ToScreen(0, 0);
  const zCString& title = window.GetTitleRef();
  const auto* pButton = dynamic_cast<zCVhButton*>(&window);
  zSShownText* shown = nullptr;
  if (!title.IsEmpty() && DrawsItsTitle(window))
    shown = &out.emplace_back(zSShownText{std::string(title.GetText(), title.GetLength()), at.m_iX, at.m_iY, window.GetWidth(), window.GetHeight()});
  else if (pButton && title.IsEmpty())
    shown = &icons.emplace_back(zSShownText{std::string(), at.m_iX, at.m_iY, window.GetWidth(), window.GetHeight()});
  if (shown && pButton) {
    shown->disabled = pButton->IsDisabled();
    shown->active = pButton->IsActive();
  }
  if (const auto* pMission = dynamic_cast<zCVhMissionButton*>(&window); shown && pMission) shown->stars = int(pMission->m_uStarsEarned);
  // A missing sentence reads as an empty text: a button of a text's shape left without one. An
  // icon's button (the close box) is about as high as wide.
  if ((dynamic_cast<zCUIButton*>(&window) || dynamic_cast<zCVhButton*>(&window)) && title.IsEmpty() &&
      window.GetWidth() > 2 * window.GetHeight())
    missing.push_back({"a button without its text", at.m_iX, at.m_iY, window.GetWidth(), window.GetHeight()});
  if (std::string instead = MissingPicture(window); !instead.empty())
    missing.push_back({std::move(instead), at.m_iX, at.m_iY, window.GetWidth(), window.GetHeight()});
  for (zCUIWindow* child = window.GetFirstChild(); child && !zCUIWindow::IsEnd(child); child = child->m_pNextSibling)
    CollectShown(*child, out, missing, icons);
}

// A text players should never read: a sentence id ("Main_Play", "INTRO_STORY") shown in place of
// its sentence, or what the localisation shows for a sentence it cannot find.
bool IsUnresolvedText(const std::string& text) {
  static const std::regex id("[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+");
  std::string upper = text;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return std::regex_match(text, id) || upper.find("<LOCAL SENTENCE INDEX INVALID>") != std::string::npos;
}

// The last frame presented, bottom row first, three bytes a pixel.
std::vector<unsigned char> LastFrame(const zCGfxView& view) {
  std::vector<unsigned char> rgb(std::size_t(view.m_uWidth) * std::size_t(view.m_uHeight) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, GLsizei(view.m_uWidth), GLsizei(view.m_uHeight), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// ---- The player ---------------------------------------------------------------------------------

// One screen of the path: what shows that it is up, then what the player does there.
struct zSStep {
  std::string name;
  std::function<bool()> ready;
  std::function<void()> act;
  int settleFrames = 3;  // frames the screen stays ready before the player looks and acts
  int patience = 1;      // a run takes longer to come to its end than a menu to open
  std::function<void()> whileWaiting = nullptr;
};

class zCPlayer {
 public:
  // The X window of the program's main window, once it exists.
  unsigned long m_uWindow = 0;
  std::vector<zSShownText> m_aShown;
  std::vector<zSShownText> m_aIcons;  // the buttons shown without a text, their texts empty
  std::vector<zSStep> m_aSteps;
  std::size_t m_uStep = 0;
  int m_iReadyFrames = 0;
  int m_iStepFrames = 0;
  int m_iFrames = 0;
  bool m_bTimedOut = false;
  // The resources the game looked for and did not find since the last frame, as it reports them.
  std::vector<std::string> m_asUnresolved;
  // The program is ended at the first fault seen (a walk that only has to show that it fails).
  bool m_bStopAtFirstFault = false;
  std::vector<std::string> m_asFaults;
  std::vector<std::string> m_asScreens;  // the steps done, in order
  std::string m_sShotFolder;
  // What the hand does at the coming frames, one a frame.
  std::vector<std::function<void()>> m_aLater;
  const zCGfxView* m_pView = nullptr;
  zIGame* m_pGame = nullptr;
  int m_iPointerX = -1, m_iPointerY = -1;  // where the walk last moved the pointer

  const zSShownText* Find(const std::string& text) const {
    // The last one drawn is the one on top.
    for (auto it = m_aShown.rbegin(); it != m_aShown.rend(); ++it)
      if (it->text == text) return &*it;
    return nullptr;
  }
  bool Shows(const std::string& text) const { return Find(text) != nullptr; }
  bool ShowsPart(const std::string& part) const {
    return std::any_of(m_aShown.begin(), m_aShown.end(), [&](const zSShownText& s) { return s.text.find(part) != std::string::npos; });
  }

  // The window system's events, as a player's hand makes them.
  static void Run(const std::string& command) {
    const int rc = std::system(command.c_str());
    EXPECT_EQ(rc, 0) << command;
  }
  void Focus() const { Run("xdotool windowfocus --sync " + std::to_string(m_uWindow)); }
  // The pointer stays where it is when it is there already: a synchronous move that moves nothing
  // waits for a motion that never comes.
  void MoveTo(int x, int y) {
    if (x == m_iPointerX && y == m_iPointerY) return;
    Run("xdotool mousemove --sync --window " + std::to_string(m_uWindow) + " " + std::to_string(x) + " " + std::to_string(y));
    m_iPointerX = x;
    m_iPointerY = y;
  }
  void Click(const std::string& text) {
    const zSShownText* shown = Find(text);
    if (!shown) {
      m_asFaults.push_back("no \"" + text + "\" to click on " + StepName());
      return;
    }
    ClickAt(shown->CentreX(), shown->CentreY());
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Run("xdotool click 1");
  }
  // Pressed on one frame, moved on the next, let go on the one after: a drag the program follows.
  void Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    Run("xdotool mousedown 1");
    m_aLater.push_back([this, x0, x1, y1] {
      MoveTo((x0 + x1) / 2, y1);
      m_aLater.push_back([this, x1, y1] {
        MoveTo(x1, y1);
        m_aLater.push_back([] { Run("xdotool mouseup 1"); });
      });
    });
  }
  void Tap(const std::string& key) const {
    Focus();
    Run("xdotool key " + key);
  }
  // Typed while the program waits: a character every 150 ms holds this frame for that long times
  // the characters (1.5 s for the player's name), so the program runs below two frames a second
  // while the name is typed, and every character must still arrive.
  void Type(const std::string& text) const {
    Focus();
    Run("xdotool type --delay 150 '" + text + "'");
  }

  std::string StepName() const { return m_uStep < m_aSteps.size() ? m_aSteps[m_uStep].name : "the end"; }

  // Called once a frame, before the frame draws: the back buffer still holds the frame presented
  // last, as the virtual display's software driver presents by copying.
  void Look(zCGfxView& view, zIGame& game) {
    ++m_iFrames;
    m_pGame = &game;
    auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
    zCGlWindow* pWindow = pEngine ? pEngine->GetMainGlWindow() : nullptr;
    if (!pWindow) return;
    if (!m_uWindow) {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (!SDL_GetWindowWMInfo(pWindow->GetHandle().SdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
        if (m_iFrames == 1) m_asFaults.push_back(std::string("the program's window is no X window: ") + SDL_GetError());
        return;
      }
      m_uWindow = info.info.x11.window;
      Focus();
    }
    m_aShown.clear();
    m_aIcons.clear();
    std::vector<zSShownText> missing;
    if (auto* pRoot = static_cast<zCUIWindow*>(pWindow->GetUiRootWindow())) CollectShown(*pRoot, m_aShown, missing, m_aIcons);
    // A board slid out of the screen is shown to nobody.
    const int w = int(view.m_uWidth), h = int(view.m_uHeight);
    const auto offScreen = [w, h](const zSShownText& s) { return s.x + s.width <= 0 || s.y + s.height <= 0 || s.x >= w || s.y >= h; };
    std::erase_if(m_aShown, offScreen);
    std::erase_if(m_aIcons, offScreen);
    std::erase_if(missing, offScreen);
    CheckWhatIsShown(missing);
    for (const std::string& path : m_asUnresolved) Fault(StepName() + ": \"" + path + "\" is missing");
    m_asUnresolved.clear();
    if (m_bStopAtFirstFault && !m_asFaults.empty()) {
      pEngine->m_bQuit = 1;
      return;
    }
    if (!m_aLater.empty()) {
      const std::function<void()> next = std::move(m_aLater.front());
      m_aLater.erase(m_aLater.begin());
      next();
      return;
    }
    if (m_uStep >= m_aSteps.size()) return;
    zSStep& step = m_aSteps[m_uStep];
    ++m_iStepFrames;
    m_pView = &view;
    m_iReadyFrames = step.ready() ? m_iReadyFrames + 1 : 0;
    if (m_iReadyFrames == 0 && step.whileWaiting) step.whileWaiting();
    if (m_iReadyFrames > step.settleFrames) {
      LookAtTheScreen(view, step.name);
      m_asScreens.push_back(step.name);
      ++m_uStep;
      m_iReadyFrames = 0;
      m_iStepFrames = 0;
      if (step.act) step.act();
    } else if (m_iStepFrames > kFramesPerScreen * step.patience) {
      GiveUp("the screen \"" + step.name + "\" did not come");
    }
  }

  // Whether the next frame's look may read the frame drawn now back: the step's screen has stayed
  // ready long enough to be taken, or the step is about to be given up on with a picture.
  bool MayLookNext() const {
    if (m_uStep >= m_aSteps.size()) return false;
    const zSStep& step = m_aSteps[m_uStep];
    return m_iReadyFrames >= step.settleFrames || m_iStepFrames >= kFramesPerScreen * step.patience;
  }

  // Ends the walk where it stands: what was shown (each text at its top left), and a picture of it.
  void GiveUp(const std::string& why) {
    std::string shown;
    for (const zSShownText& text : m_aShown) shown += " \"" + text.text + "\"@" + std::to_string(text.x) + "," + std::to_string(text.y);
    m_asFaults.push_back(why + "; shown:" + shown);
    m_bTimedOut = true;
    ShootTheScreen(StepName() + "-not-reached");
    if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
  }

  // The checks every frame passes: no text is a sentence id or a missing sentence, no picture and
  // no button's text is missing. Each fault is told once.
  void Fault(const std::string& what) {
    if (std::find(m_asFaults.begin(), m_asFaults.end(), what) == m_asFaults.end()) m_asFaults.push_back(what);
  }
  void CheckWhatIsShown(const std::vector<zSShownText>& missing) {
    for (const zSShownText& shown : m_aShown)
      if (IsUnresolvedText(shown.text)) Fault(StepName() + " shows \"" + shown.text + "\"");
    for (const zSShownText& instead : missing)
      Fault(StepName() + " shows " + instead.text + " at " + std::to_string(instead.x) + "," + std::to_string(instead.y) + " (" +
            std::to_string(instead.width) + " x " + std::to_string(instead.height) + ")");
  }

  // The check of a whole screen, and its picture: the frame read once serves both.
  void LookAtTheScreen(const zCGfxView& view, const std::string& name) {
    const std::vector<unsigned char> rgb = LastFrame(view);
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (std::size_t i = 0; i < rgb.size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min<int>(lo[k], rgb[i + std::size_t(k)]);
        hi[k] = std::max<int>(hi[k], rgb[i + std::size_t(k)]);
      }
    if (hi[0] - lo[0] < 8 && hi[1] - lo[1] < 8 && hi[2] - lo[2] < 8) m_asFaults.push_back(name + " is one flat colour");
    SavePicture(view, rgb, name);
  }

  void ShootTheScreen(const std::string& name) {
    if (m_pView) SavePicture(*m_pView, LastFrame(*m_pView), name);
  }

  // The frame as read back (bottom row first) written as a PNG file, top row first.
  void SavePicture(const zCGfxView& view, const std::vector<unsigned char>& rgb, const std::string& name) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", m_asScreens.size());
    const std::string path = m_sShotFolder + prefix + name + ".png";
    const std::size_t w = view.m_uWidth, h = view.m_uHeight;
    zSRgbaImage image;
    zResizeRgbaImage(zUInt32(w), zUInt32(h), image);
    for (std::size_t y = 0; y < h; ++y)
      for (std::size_t x = 0; x < w; ++x) {
        const unsigned char* from = &rgb[((h - 1 - y) * w + x) * 3];
        unsigned char* to = &image.m_pData[(y * w + x) * 4];
        to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
      }
    if (!zSaveImageFile(image, zCStringView::FromSz(path.c_str()))) Fault("the picture " + path + " could not be saved");
  }

  // A screen that does not come within this many frames fails the walk.
  static constexpr int kFramesPerScreen = 300;
};

zCPlayer* g_pPlayer = nullptr;

void ReportUnresolved(const zCString& path) {
  if (g_pPlayer) g_pPlayer->m_asUnresolved.emplace_back(path.GetText(), path.GetLength());
}

// Whether the ship of a delivery flies: the run's play phase, where the next look is all that reads
// the pixels.
bool AShipFlies(zIGame& game) {
  const auto* pRun = dynamic_cast<zCVhRunGs*>(game.GetTopState());
  return pRun && pRun->IsPhase(&zCVhRunGs::PlayPhase);
}

void PlayFrame(zCGfxView& view, zIGame& game) {
  if (g_pPlayer) g_pPlayer->Look(view, game);
  // A flying ship's frames are read back only by a look at its screen: the view's layers, most of
  // what the software driver draws, are drawn for the frame a look may read and skipped otherwise.
  if (!g_pPlayer || !AShipFlies(game) || g_pPlayer->MayLookNext()) zRenderGameViewLayers(view, game);
}

// The program on the sample data root, its saves in the test's folder, played by the player; its
// exit code.
int RunTheProgram(const zTestFolder& saves, zCPlayer& player, const std::string& shots) {
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  player.m_sShotFolder = shots;
  g_pPlayer = &player;
  const zCTestHook<zFnUnresolvedResourceHook> unresolved(&zSetUnresolvedResourceHook, &ReportUnresolved);
  zVhSetSaveRootFolder(zCStringView::FromSz(saves.Path().c_str()));
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  const int iExit = zVhRunProgram(1, apszArgs, &PlayFrame);
  zVhSetSaveRootFolder(zCStringView());
  g_pPlayer = nullptr;
  return iExit;
}

bool HasTools() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

std::string ShotFolder(const std::string& walk) { return std::string(ZTEST_BINARY_DIR) + "/play-through/" + walk + "/"; }

// Ends the walk's checks: every fault the player saw, every screen reached.
void ExpectAWalkWithoutFaults(const zCPlayer& player) {
  for (const std::string& fault : player.m_asFaults) ADD_FAILURE() << fault;
  EXPECT_EQ(player.m_uStep, player.m_aSteps.size()) << "stopped at " << player.StepName();
}

// ---- The walks ------------------------------------------------------------------------------------

// Ten characters: typed over one and a half seconds.
constexpr const char* kName = "AnnHauler7";

void AddTheWayIn(zCPlayer& p) {
  p.m_aSteps.push_back({"splash", [&p] { return p.m_iFrames > 1 && !p.Shows("Create") && !p.Shows("Play"); }, nullptr, 1});
  p.m_aSteps.push_back({"new-profile", [&p] { return p.Shows("Create"); }, [&p] {
                          // The prompt offers a name; the player's own replaces it.
                          p.Tap("ctrl+a BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
                          p.Type(kName);
                        }});
  p.m_aSteps.push_back({"name-typed", [&p] { return p.Shows(kName) && p.Shows("Create"); }, [&p] { p.Click("Create"); }, 1});
  p.m_aSteps.push_back({"main-menu", [&p] { return p.Shows("Play") && p.Shows("Quit") && !p.Shows("Create player"); }, [&p] { p.Click("Play"); }, 20});
}

// The music volume as the option window's sound tab shows it: the percentage on the right of the
// slider under the "Music" heading.
const zSShownText* MusicPercentage(const zCPlayer& p) {
  const zSShownText* music = p.Find("Music");
  const zSShownText* best = nullptr;
  for (const zSShownText& s : p.m_aShown)
    if (music && !s.text.empty() && s.text.back() == '%' && s.y > music->y && s.x > music->x && (!best || s.y < best->y)) best = &s;
  return best;
}

// The sound tab of the option window: the music slider dragged from its knob to a fifth of its
// track, and its percentage seen to change.
void AddTheOptionChange(zCPlayer& p, std::string& musicBefore) {
  p.m_aSteps.push_back({"options", [&p] { return p.Shows("Music") && MusicPercentage(p); }, [&p, &musicBefore] {
                          const zSShownText* music = p.Find("Music");
                          const zSShownText* percentage = MusicPercentage(p);
                          musicBefore = percentage->text;
                          // The track runs from under the heading to just short of the percentage.
                          const int left = music->x, right = percentage->x - percentage->height;
                          const int value = std::atoi(musicBefore.c_str());
                          p.Drag(left + (right - left) * value / 100, percentage->CentreY(), left + (right - left) / 5, percentage->CentreY());
                        }, 20});
  p.m_aSteps.push_back({"option-changed", [&p, &musicBefore] {
                          const zSShownText* percentage = MusicPercentage(p);
                          return percentage && percentage->text != musicBefore;
                        }, nullptr, 10});
}

void PlayTheIntroPauseItThenQuit() {
  zTestFolder saves;
  zCPlayer p;
  AddTheWayIn(p);
  // A new profile goes from Play straight into the intro: its cinematic tells its story line.
  p.m_aSteps.push_back({"intro", [&p] { return p.ShowsPart("The belt needs haulers"); }, [&p] { p.Tap("Escape"); }, 5});
  // One Escape skips the intro and does nothing more: the run goes on without a pause.
  p.m_aSteps.push_back({"intro-skipped", [&p] { return !p.ShowsPart("The belt needs haulers") && !p.Shows("Continue"); },
                        [&p] { p.Tap("Escape"); }, 30});
  p.m_aSteps.push_back({"pause", [&p] { return p.Shows("Pause") && p.Shows("Continue"); }, [&p] { p.Click("Options"); }, 20});
  std::string musicBefore;
  AddTheOptionChange(p, musicBefore);
  // One Escape closes the option window and nothing more: the pause stays up.
  p.m_aSteps.push_back({"escape-options", [&p] { return p.Shows("Music"); }, [&p] { p.Tap("Escape"); }, 1});
  p.m_aSteps.push_back({"options-closed", [&p] { return !p.Shows("Music") && p.Shows("Pause") && p.Shows("Continue"); }, nullptr, 20});
  // The pause's Quit ends the intro run; the campaign it uncovers closes back to the menu, as the
  // profile has not seen the intro through.
  p.m_aSteps.push_back({"quit-from-pause", [&p] { return p.Shows("Pause") && p.Shows("Quit"); }, [&p] { p.Click("Quit"); }, 1});
  p.m_aSteps.push_back({"menu-again", [&p] { return p.Shows("Play") && p.Shows("Quit") && !p.Shows("Pause"); }, [&p] { p.Click("Quit"); }, 20});
  ASSERT_EQ(RunTheProgram(saves, p, ShotFolder("intro-pause")), 0);
  ExpectAWalkWithoutFaults(p);
  EXPECT_TRUE(std::filesystem::exists(saves / (std::string("Save/Player/") + kName + ".sav"))) << "the typed name is the profile's";
  EXPECT_TRUE(std::filesystem::exists(saves / "Save/LocalSettings.sav")) << "the changed volume was saved";
}


// The mission list of the campaign board: the texts below its "Deliveries" heading, top to bottom.
std::vector<zSShownText> MissionList(const zCPlayer& p) {
  std::vector<zSShownText> list;
  const zSShownText* heading = nullptr;
  for (const zSShownText& s : p.m_aShown)
    if (s.text == "Deliveries" && (!heading || s.y > heading->y)) heading = &s;
  if (!heading) return list;
  for (const zSShownText& s : p.m_aShown)
    if (s.y > heading->y + heading->height / 2 && s.x < heading->x + heading->width && s.x + s.width > heading->x) list.push_back(s);
  std::sort(list.begin(), list.end(), [](const zSShownText& a, const zSShownText& b) { return a.y < b.y; });
  return list;
}

// The display's pointer as the pilot's warm-up hand uses it (zVhTestPilot.h): a click is the
// pointer moved there in one frame and the button pressed and let go at the next, through XTest.
class zCDisplayPointer {
 public:
  explicit zCDisplayPointer(zCPlayer& p) : m_p(p) {}
  bool ClickStep(const zCUIWindow& window) {
    const zCInt2 at = zCVhTestPointer::VisibleCentre(window);
    return ClickStepAt(at.m_iX, at.m_iY);
  }
  bool ClickStepAt(int x, int y) {
    if (!m_bMoved) {
      m_p.MoveTo(x, y);
      m_bMoved = true;
      return false;
    }
    m_p.ClickAt(x, y);
    m_bMoved = false;
    return true;
  }
  void PointAt(int x, int y) { m_p.MoveTo(x, y); }

 private:
  zCPlayer& m_p;
  bool m_bMoved = false;
};

// The warm-up's free modules placed as a player places them, a frame at a time: the pilot's hand,
// which picks each module by its button and clicks on a build spot once the preview shows it green.
class zCModulePlacer {
 public:
  explicit zCModulePlacer(zCPlayer& p) : m_oPointer(p), m_p(p) {}
  void Frame() {
    auto* pRun = m_p.m_pGame ? dynamic_cast<zCVhRunGs*>(m_p.m_pGame->GetTopState()) : nullptr;
    if (!pRun || !pRun->m_pGameScene || !pRun->IsPhase(&zCVhRunGs::WarmupPhase)) return;
    m_oHand.Step(m_oPointer, pRun->m_oWarmup, pRun->m_pGameScene->GetRunManager());
  }

 private:
  zCDisplayPointer m_oPointer;
  zSVhWarmupHand m_oHand;
  zCPlayer& m_p;
};

// The warm-up's count of free modules placed, "<placed>/<total>" as its two texts show it; -1 when
// not shown.
std::pair<int, int> FreeModuleCount(const zCPlayer& p) {
  static const std::regex total("/([0-9]+)");
  for (const zSShownText& s : p.m_aShown) {
    std::smatch m;
    if (!std::regex_match(s.text, m, total)) continue;
    // The placed count stands just left of the total.
    for (const zSShownText& placed : p.m_aShown)
      if (placed.y == s.y && placed.x < s.x && !placed.text.empty() && std::isdigit(static_cast<unsigned char>(placed.text[0])))
        return {std::atoi(placed.text.c_str()), std::atoi(m[1].str().c_str())};
    return {0, std::atoi(m[1].str().c_str())};
  }
  return {-1, -1};
}

// While a screen is awaited: the dispatch's words read with Next, then closed.
std::function<void()> ReadTheDispatch(zCPlayer& p) {
  return [&p, frames = 0]() mutable {
    if (++frames % 10 == 0 && (p.Shows("Next") || p.Shows("Close"))) p.Click(p.Shows("Next") ? "Next" : "Close");
  };
}

// The mission a player picks next on the campaign board: the first entry of the list that is
// neither locked nor done.
const zSShownText* NextMission(const std::vector<zSShownText>& list) {
  const auto open = std::find_if(list.begin(), list.end(), [](const zSShownText& s) { return s.stars == 0 && !s.disabled; });
  return open == list.end() ? nullptr : &*open;
}

// A mission picked on the campaign board: its name, and its company's tab (the tab shown active
// above the list), which shows its list again.
struct zSPickedMission {
  std::string name;
  std::optional<zSShownText> tab;
};

// The company tab the campaign board shows active: a picture button above the mission list.
std::optional<zSShownText> ActiveCompanyTab(const zCPlayer& p) {
  const std::vector<zSShownText> list = MissionList(p);
  for (const zSShownText& icon : p.m_aIcons)
    if (icon.active && !list.empty() && icon.y + icon.height <= list.front().y) return icon;
  return std::nullopt;
}

// The entry of the mission on the campaign board's list, or nothing when the list does not show it.
std::optional<zSShownText> ListedMission(const zCPlayer& p, const std::string& mission) {
  for (const zSShownText& s : MissionList(p))
    if (s.text == mission) return s;
  return std::nullopt;
}

// What the sample data says of the cargo bay every delivery carries.
constexpr const char* kCargoDescription = "Holds the client's goods. Bring it in whole.";

// The goods a delivery carries, as the campaign board shows them under its name beside the list:
// the count on a cargo slot's key cap ("x2"); nothing when the board shows none.
std::optional<zSShownText> CarriedGoods(const zCPlayer& p) {
  const std::vector<zSShownText> list = MissionList(p);
  if (list.empty()) return std::nullopt;
  const int right = list.front().x + list.front().width;
  static const std::regex count("x[0-9]+");
  for (const zSShownText& s : p.m_aShown)
    if (s.x >= right && std::regex_match(s.text, count)) return s;
  return std::nullopt;
}

// The shown window under this one that draws the text, or null.
const zCUIWindow* ShownWindowOf(zCUIWindow& window, const std::string& text) {
  if (!window.IsVisible()) return nullptr;
  const zCString& title = window.GetTitleRef();
  if (DrawsItsTitle(window) && std::string(title.GetText(), title.GetLength()) == text) return &window;
  for (zCUIWindow* child = window.GetFirstChild(); child && !zCUIWindow::IsEnd(child); child = child->m_pNextSibling)
    if (const zCUIWindow* found = ShownWindowOf(*child, text)) return found;
  return nullptr;
}

struct zSBox {
  int x0, y0, x1, y1;
  bool Overlaps(const zSBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
zSBox BoxOf(const zCUIWindow& window) {
  const zCInt2 at = window.ToScreen(0, 0);
  return {at.m_iX, at.m_iY, at.m_iX + window.GetWidth(), at.m_iY + window.GetHeight()};
}

// The first shown text under the window whose box, clipped to the scroll panels that hold it,
// meets the area; the texts of the window left out are not looked at.
std::string TextIn(zCUIWindow& window, const zCUIWindow& leftOut, const zSBox& area, zSBox clip) {
  if (&window == &leftOut || !window.IsVisible()) return {};
  zSBox box = BoxOf(window);
  box = {std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1), std::min(box.y1, clip.y1)};
  const zCString& title = window.GetTitleRef();
  if (box.x0 < box.x1 && box.y0 < box.y1 && !title.IsEmpty() && DrawsItsTitle(window) && box.Overlaps(area))
    return std::string(title.GetText(), title.GetLength());
  if (dynamic_cast<zCVhScrollPanel*>(&window)) clip = box;
  for (zCUIWindow* child = window.GetFirstChild(); child && !zCUIWindow::IsEnd(child); child = child->m_pNextSibling)
    if (std::string text = TextIn(*child, leftOut, area, clip); !text.empty()) return text;
  return {};
}

// A text of the screen that the tool tip showing the given text hides; empty when it hides none.
std::string TextUnderTheToolTip(const std::string& tipText) {
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  zCGlWindow* pMain = pEngine ? pEngine->GetMainGlWindow() : nullptr;
  auto* pRoot = pMain ? static_cast<zCUIWindow*>(pMain->GetUiRootWindow()) : nullptr;
  if (!pRoot) return {};
  const zCUIWindow* tip = ShownWindowOf(*pRoot, tipText);
  while (tip && !dynamic_cast<const zCVhToolTip*>(tip)) tip = tip->GetParent();
  if (!tip) return {};
  return TextIn(*pRoot, *tip, BoxOf(*tip), {0, 0, pMain->m_iClientWidth, pMain->m_iClientHeight});
}

// What dispatch says when a delivery is started, by the delivery's name, as the sample campaign
// words it.
const char* BriefingOf(const std::string& mission) {
  static const std::pair<const char*, const char*> briefings[] = {
      {"First haul", "Place the free modules on the green cells, then press Launch. Collect hex nuts on the way."},
      {"Ore run", "Rocks drift across the lane. Keep the cargo whole."},
      {"Ice for the colony", "Fighters patrol this lane. A gun will help."},
      {"Medical crates", "Pirates want these crates. Raise a shield."},
      {"Deep belt", "Huge rocks split when hit. Keep out of their way."},
      {"No escort", "Two wings and a boarder wait for you."},
      {"The last lane", "Everything the belt hides, at once. Good luck."}};
  for (const auto& [name, line] : briefings)
    if (mission == name) return line;
  return "";
}

// A mission from the campaign board: the next one picked in the list (its name and tab kept in
// the picked mission), started from its briefing; dispatch's word on it read and closed with Next;
// the warm-up that follows must be that mission's, then each free module goes on a green cell and
// the launch button begins the run.
void AddAMission(zCPlayer& p, const std::string& name, zSPickedMission& picked, zCModulePlacer& placer) {
  p.m_aSteps.push_back({name + "-board", [&p] { return p.Shows("Start") && NextMission(MissionList(p)); }, [&p, &picked] {
                          const std::vector<zSShownText> list = MissionList(p);
                          const zSShownText& next = *NextMission(list);
                          picked = {next.text, ActiveCompanyTab(p)};
                          p.ClickAt(next.CentreX(), next.CentreY());
                        }, 20});
  // The briefing names the mission picked beside the list, and the goods it carries.
  p.m_aSteps.push_back({name + "-briefing", [&p, &picked] {
                          return p.Shows("Start") && std::count_if(p.m_aShown.begin(), p.m_aShown.end(),
                                                                   [&](const zSShownText& s) { return s.text == picked.name; }) > 1;
                        }, [&p, &picked] {
                          const std::optional<zSShownText> goods = CarriedGoods(p);
                          if (!goods) return p.GiveUp("the board shows no goods for \"" + picked.name + "\"");
                          p.MoveTo(goods->CentreX(), goods->CentreY());
                        }, 10});
  // The pointer on the goods describes them in a tool tip, which hides none of the board's texts.
  p.m_aSteps.push_back({name + "-goods", [&p] { return p.Shows("Start") && p.Shows(kCargoDescription); }, [&p] {
                          if (const std::string covered = TextUnderTheToolTip(kCargoDescription); !covered.empty())
                            p.Fault("the goods' tool tip covers \"" + covered + "\"");
                          p.Click("Start");
                        }, 5});
  // Start brings dispatch's word on the mission first; its one line read, Next starts it.
  p.m_aSteps.push_back({name + "-dispatch", [&p, &picked] { return p.Shows("Next") && p.Shows(BriefingOf(picked.name)); },
                        [&p] { p.Click("Next"); }, 10});
  // The warm-up's card board on the left describes the goods on board until a module is picked.
  p.m_aSteps.push_back({name + "-warmup", [&p] { return p.Shows("Launch") && p.Shows("Cargo bay"); }, [&p, &picked] {
                          if (!p.ShowsPart(picked.name)) p.GiveUp("the warm-up is not the one of \"" + picked.name + "\", the mission clicked");
                        }, 20, 2});
  p.m_aSteps.push_back({name + "-modules-placed",
                        [&p] {
                          const auto [placed, total] = FreeModuleCount(p);
                          return total > 0 && placed == total;
                        },
                        [&p] { p.Click("Launch"); }, 10, 4, [&placer] { placer.Frame(); }});
}

// The number a text holds between a head and a tail, when it is those and a number alone; -1
// otherwise. The pound sign is one byte of the game's code page, or two in UTF-8.
double NumberBetween(std::string text, const std::string& head, const std::string& tail) {
  for (std::size_t at; (at = text.find("\xC2\xA3")) != std::string::npos;) text.erase(at, 1);
  if (text.size() <= head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
      text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
    return -1.0;
  const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
  if (number.find_first_not_of("0123456789.") != std::string::npos || number.find_first_of("0123456789") == std::string::npos)
    return -1.0;
  return std::stod(number);
}

// Whether the score board's credits have been counted up to what its rows pay: the figure under
// the heading ("+200\xA3") is the sum of the rows ("+100\xA3 ", one a module kind) times the rank's
// factor ("\xA3 x 2"). While the figure counts, or when it is not that product, it is not.
bool CreditsCountedToWhatTheRowsPay(const zCPlayer& p) {
  double shown = -1.0, rows = 0.0, factor = -1.0;
  for (const zSShownText& s : p.m_aShown) {
    if (const double n = NumberBetween(s.text, "+", "\xA3"); n >= 0.0) shown = n;
    if (const double n = NumberBetween(s.text, "+", "\xA3 "); n >= 0.0) rows += n;
    if (const double n = NumberBetween(s.text, "\xA3 x ", ""); n >= 0.0) factor = n;
  }
  return shown >= 0.0 && factor >= 0.0 && shown == std::floor(float(rows) * float(factor));
}

// The run flown to its end with a few of the run's keys, the score counted and continued, and the
// campaign board again with the mission done: its entry shows the stars earned. The board may
// come back on another company's list: the mission's tab shows its own. The score is looked at
// once its credits have been counted, as a player reads it.
void AddTheRunToItsEnd(zCPlayer& p, const std::string& name, const zSPickedMission& picked) {
  p.m_aSteps.push_back({name + "-score", [&p] { return p.Shows("Continue") && p.ShowsPart("delivered") && CreditsCountedToWhatTheRowsPay(p); },
                        [&p] { p.Click("Continue"); }, 20,
                        10, [&p, &picked, frame = 0]() mutable {
                          static const char* const keys[] = {"space", "e", "d", "Up", "Down"};
                          if (p.Shows("Delivery failed")) return p.GiveUp("\"" + picked.name + "\" was lost");
                          if (++frame % 60 == 0) p.Tap(keys[(frame / 60) % 5]);
                        }});
  // The score board takes Continue once it has counted its stars: a click before is clicked again.
  // The dispatch may have a word on the board.
  p.m_aSteps.push_back({name + "-done", [&p, &picked] {
                          const std::optional<zSShownText> entry = ListedMission(p, picked.name);
                          return p.Shows("Start") && entry && entry->stars > 0;
                        }, nullptr, 20, 1, [&p, &picked, frames = 0, dispatch = ReadTheDispatch(p)]() mutable {
                          if (p.Shows("Continue")) {
                            if (++frames % 20 == 0) p.Click("Continue");
                          } else if (p.Shows("Next") || p.Shows("Close")) {
                            dispatch();
                          } else if (p.Shows("Start") && !ListedMission(p, picked.name) && picked.tab && ++frames % 20 == 0) {
                            p.ClickAt(picked.tab->CentreX(), picked.tab->CentreY());
                          }
                        }});
}

// The first two deliveries won; the second paused on the way for a change of option, then
// continued.
void PlayTheCampaignFromANewProfile() {
  const zCVhSteppedClock clock;
  zTestFolder saves;
  zCPlayer p;
  AddTheWayIn(p);
  // The intro plays to its own end and hands the new profile to the campaign.
  p.m_aSteps.push_back({"intro", [&p] { return p.ShowsPart("The belt needs haulers"); }, nullptr, 5});
  // The dispatch's first word comes before the board.
  p.m_aSteps.push_back({"campaign", [&p] { return p.Shows("Start") && !MissionList(p).empty(); }, nullptr, 20, 4, ReadTheDispatch(p)});
  zCModulePlacer firstPlacer(p), secondPlacer(p);
  zSPickedMission first, second;
  AddAMission(p, "first-delivery", first, firstPlacer);
  AddTheRunToItsEnd(p, "first-delivery", first);
  AddAMission(p, "second-delivery", second, secondPlacer);
  p.m_aSteps.push_back({"second-run", [&p] { return !p.Shows("Start") && !p.Shows("Continue"); }, [&p] { p.Tap("Escape"); }, 60});
  p.m_aSteps.push_back({"pause", [&p] { return p.Shows("Pause") && p.Shows("Options"); }, [&p] { p.Click("Options"); }, 20});
  std::string musicBefore;
  AddTheOptionChange(p, musicBefore);
  p.m_aSteps.push_back({"escape-options", [&p] { return p.Shows("Music"); }, [&p] { p.Tap("Escape"); }, 1});
  p.m_aSteps.push_back({"continue-from-pause", [&p] { return !p.Shows("Music") && p.Shows("Pause") && p.Shows("Continue"); },
                        [&p] { p.Click("Continue"); }, 20});
  AddTheRunToItsEnd(p, "second-delivery", second);
  p.m_aSteps.push_back({"campaign-again", [&p] { return p.Shows("Start") && !p.Shows("Pause"); }, [&p] { p.Tap("Escape"); }, 1});
  p.m_aSteps.push_back({"menu-again", [&p] { return p.Shows("Play") && p.Shows("Quit"); }, [&p] { p.Click("Quit"); }, 20});
  EXPECT_EQ(RunTheProgram(saves, p, ShotFolder("campaign")), 0);
  ExpectAWalkWithoutFaults(p);
  EXPECT_NE(first.name, second.name) << "the second delivery is another mission than the first";
}

// ---- A damaged root -------------------------------------------------------------------------------

// Set in the environment of this program started on a damaged copy of the root: the test then only
// plays the first screens, up to the main menu, and ends at the first fault.
constexpr const char* kFirstScreensOnly = "VOIDHAUL_PLAY_FIRST_SCREENS";

void PlayTheFirstScreens() {
  zTestFolder saves;
  zCPlayer p;
  p.m_bStopAtFirstFault = true;
  AddTheWayIn(p);
  p.m_aSteps.back().act = [&p] { p.Click("Quit"); };
  RunTheProgram(saves, p, ShotFolder("first-screens"));
  ExpectAWalkWithoutFaults(p);
}

namespace fs = std::filesystem;

// A copy of the generated root beside a link to this test program, whose data-root search then
// finds the copy; the copy damaged by the case.
struct zSDamage {
  const char* what;
  void (*damage)(const fs::path& root);
  const char* fault;  // what the walk's failure says
};

// A file of the root and the copies cooked from it ("_Cooking/<file>.<kind>...").
void RemoveWithItsCookedCopies(const fs::path& root, const std::string& file) {
  std::error_code ignored;
  const bool bSource = fs::remove(root / file, ignored);
  int copies = 0;
  const fs::path cooked = root / "_Cooking" / fs::path(file).parent_path();
  const std::string name = fs::path(file).filename().string() + ".";
  if (fs::is_directory(cooked))
    for (const fs::directory_entry& entry : fs::directory_iterator(cooked))
      if (entry.path().filename().string().rfind(name, 0) == 0) copies += fs::remove(entry.path());
  ASSERT_TRUE(bSource || copies > 0) << file << " is not in the root";
}

// The menus' sentence table, as the game reads it: the workbook the generator writes cooked.
constexpr const char* kMenuTable = "White/Text/Menu~GAM.xls";

// The table's row of the sentence id answers to another id of the same length: the table stays
// whole and the sentence is gone from it.
void RemoveTheRow(const fs::path& root, const std::string& id) {
  const fs::path index = root / "_Cooking" / (std::string(kMenuTable) + ".LocalText.gen");
  std::ifstream in(index, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // The id whole, behind its length: not the start of a longer one.
  const std::string length(1, char(id.size()));
  const std::size_t at = bytes.find(length + std::string(3, '\0') + id);
  ASSERT_NE(at, std::string::npos) << id << " in " << index;
  bytes[at + 4 + id.size() - 1] = '~';
  fs::remove(index);
  std::ofstream(index, std::ios::binary) << bytes;
}

// The generator writes the splash picture twice (under "White/Ui" and "ui"), and the game finds
// either: both go.
const zSDamage kDamages[] = {
    {"the splash picture removed",
     [](const fs::path& root) {
       RemoveWithItsCookedCopies(root, "White/Ui/splash-screen.png");
       RemoveWithItsCookedCopies(root, "ui/splash-screen.png");
     },
     "splash-screen.png\" is missing"},
    {"the Create button's sentence removed", [](const fs::path& root) { RemoveTheRow(root, "Main_Create"); },
     "new-profile shows a button without its text"},
};

// This program run on a damaged copy of the root, playing the first screens; its exit status and
// what it printed.
std::pair<int, std::string> PlayTheFirstScreensOn(const zSDamage& damage) {
  zTestFolder folder;
  const fs::path root = fs::path(folder.Path()) / "VoidResources";
  fs::copy(fs::path(ZTEST_SOURCE_DIR) / "VoidResources", root, fs::copy_options::recursive);
  damage.damage(root);
  const fs::path program = fs::path(folder.Path()) / "flow_play_gl_tests";
  std::error_code linked;
  fs::create_hard_link(zsys::ExecutablePath(), program, linked);
  if (linked) fs::copy_file(zsys::ExecutablePath(), program);
  const std::string command = std::string(kFirstScreensOnly) + "=1 '" + program.string() +
                              "' --gtest_filter=zVhPlayThrough.AWalkOnARootWithAPictureOrASentenceRemovedFails 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot start " + command};
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
}  // namespace

// The walk sees what a missing picture or sentence leaves on screen: each case runs the first
// screens on a copy of the root with one file or one row taken out, and expects that walk to fail
// for that reason.
TEST(zVhPlayThrough, AWalkOnARootWithAPictureOrASentenceRemovedFails) {
  if (!HasTools()) GTEST_SKIP() << "xdotool is needed (scripts/bootstrap installs it)";
  if (std::getenv(kFirstScreensOnly)) return zRunInAFreshProcess(&PlayTheFirstScreens);
  ASSERT_TRUE(fs::is_directory(fs::path(ZTEST_SOURCE_DIR) / "VoidResources")) << "make data writes the sample root";
  for (const zSDamage& damage : kDamages) {
    const auto [status, output] = PlayTheFirstScreensOn(damage);
    EXPECT_NE(status, 0) << damage.what << ": the walk passed\n" << output;
    EXPECT_NE(output.find(damage.fault), std::string::npos) << damage.what << ": no \"" << damage.fault << "\" in\n" << output;
  }
}

TEST(zVhPlayThrough, ANewProfileTypedByKeysPlaysIntoTheIntroSkipsItPausesChangesAnOptionAndQuits) {
  if (!HasTools()) GTEST_SKIP() << "xdotool is needed (scripts/bootstrap installs it)";
  zRunInAFreshProcess(&PlayTheIntroPauseItThenQuit);
}

TEST(zVhPlayThrough, ANewProfilePlaysTheIntroToItsEndAndWinsTheFirstTwoDeliveriesPausingTheSecondForAnOption) {
  if (!HasTools()) GTEST_SKIP() << "xdotool is needed (scripts/bootstrap installs it)";
  zRunInAFreshProcess(&PlayTheCampaignFromANewProfile);
}
