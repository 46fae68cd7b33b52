/*
 * Pushes hand-made SDL events into the queue and checks which window messages come out. The
 * builder functions fill one event each; Deliver clears the recorder, pushes an event and pumps,
 * and Record, installed as the window's procedure, notes each message as a Seen that is compared
 * with the expected list. The builders stamp window and motion events with kInjected, and a filter
 * drops unstamped ones. The pump's result tells whether a close request found a procedure to ask.
 */
#include "platform/window/zwinMessage.h"
#include "platform/window/zwinWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zwin::MessageKind;

// One message reduced to comparable fields; unused ones keep their defaults, so a row such as
// {MessageKind::Close} states the whole expectation.
struct Seen {
  MessageKind kind;
  int a = 0;  // value, x or width
  int b = 0;  // y or height
  std::string text = {};
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must share Seen's namespace; it makes
// failed comparisons readable.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << static_cast<int>(s.kind) << ", " << s.a << ", " << s.b << ", \"" << s.text << "\"}";
}

struct Recorder {
  std::vector<Seen> seen;
  bool destroyOnActivate = false;
};

// user is the Recorder given to SetMessageProc. Only the fields that belong to a kind are copied,
// and kinds without a case of their own are compared through value.
void Record(zwin::Window& window, const zwin::Message& m, void* user) {
  auto* r = static_cast<Recorder*>(user);
  Seen s{m.kind};
  switch (m.kind) {
    case MessageKind::Size: s.a = m.width; s.b = m.height; break;
    case MessageKind::MouseMove:
    case MessageKind::LButtonDblClk:
    case MessageKind::RButtonDblClk: s.a = m.x; s.b = m.y; break;
    case MessageKind::DropFiles: s.text = m.text ? m.text : "<null>"; break;
    default: s.a = m.value; break;
  }
  // Recording comes first, so the Activate that triggers the destruction is still seen.
  r->seen.push_back(s);
  if (r->destroyOnActivate && m.kind == MessageKind::Activate) window.Destroy();
}

// The window system sends focus, pointer and size events of its own whenever it likes (focus even
// after a delay); they are kept out so that a case sees only what it injected.
const Sint32 kInjected = 0x2A1F00D;

// A result of 0 drops the event. Other types pass unmarked, so keys, wheel, clicks, text, drops
// and quit need no stamp.
int OnlyInjected(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT) return e->window.data1 == kInjected && e->window.data2 == kInjected;
  if (e->type == SDL_MOUSEMOTION) return e->motion.which == static_cast<Uint32>(kInjected);
  return 1;
}

SDL_Event WindowEvent(std::uint32_t id, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  e.window.event = what;
  // The marker takes the place of the new width and height, so the expected 320x240 of the resized
  // case must come from the window itself, not from the event.
  e.window.data1 = kInjected;
  e.window.data2 = kInjected;
  return e;
}

SDL_Event Wheel(std::uint32_t id, int x, int y, Uint32 direction) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = id;
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

SDL_Event Click(std::uint32_t id, Uint8 button, Uint8 clicks, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.state = SDL_PRESSED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Text(std::uint32_t id, const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = id;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return e;
}

SDL_Event Key(std::uint32_t id, SDL_Keycode key, Uint8 repeat) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = id;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

SDL_Event Motion(std::uint32_t id, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.which = static_cast<Uint32>(kInjected);
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event DropFile(std::uint32_t id, const char* path) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.windowID = id;
  e.drop.file = SDL_strdup(path);  // the pump frees it, as it frees the window system's own
  return e;
}

class zwinMessage : public ::testing::Test {
 protected:
  // The filter goes in before the pump, and the recorder is cleared after it, so messages caused
  // by creating the window don't count towards a case.
  void SetUp() override {
    ASSERT_TRUE(m_window.Create("messages", 320, 240)) << zwin::LastError();
    m_window.SetMessageProc(&Record, &m_recorder);
    SDL_SetEventFilter(&OnlyInjected, nullptr);
    zwin::PumpEvents();
    m_recorder.seen.clear();
  }

  // The filter is global to SDL and would otherwise go on dropping events in later tests.
  void TearDown() override { SDL_SetEventFilter(nullptr, nullptr); }

  std::vector<Seen> Deliver(const SDL_Event& e) {
    m_recorder.seen.clear();
    // SDL_PushEvent takes a non-const pointer, hence the copy. It is shallow: a drop event's path
    // is freed by the pump, so each such event can be delivered only once.
    SDL_Event copy = e;
    EXPECT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    EXPECT_TRUE(zwin::PumpEvents());
    return m_recorder.seen;
  }

  zwin::Window m_window;
  Recorder m_recorder;
};

TEST_F(zwinMessage, WindowSystemEventsBecomeTheWindowsMessages) {
  const std::uint32_t id = m_window.Id();
  const std::uint32_t gone = id + 100;
  struct Case {
    const char* what;
    SDL_Event event;
    std::vector<Seen> expected;
  };
  // Only a click count of exactly 2 gives a double click. Typed text arrives one UTF-8 byte per
  // message, as unsigned values: e acute gives 0xC3 then 0xA9, not negative numbers. Control
  // characters come from key events instead, repeats included, while a letter key gives nothing,
  // so a letter is not entered twice. A flipped wheel has its sign reversed, 2 becoming -2.
  const Case cases[] = {
      {"wheel towards the user", Wheel(id, 0, -3, SDL_MOUSEWHEEL_NORMAL), {{MessageKind::MouseWheel, -3}}},
      {"wheel away from the user", Wheel(id, 0, 1, SDL_MOUSEWHEEL_NORMAL), {{MessageKind::MouseWheel, 1}}},
      {"flipped wheel", Wheel(id, 0, 2, SDL_MOUSEWHEEL_FLIPPED), {{MessageKind::MouseWheel, -2}}},
      {"sideways scroll", Wheel(id, 1, 0, SDL_MOUSEWHEEL_NORMAL), {}},
      {"right double click", Click(id, SDL_BUTTON_RIGHT, 2, 5, 6), {{MessageKind::RButtonDblClk, 5, 6}}},
      {"left double click", Click(id, SDL_BUTTON_LEFT, 2, 7, 8), {{MessageKind::LButtonDblClk, 7, 8}}},
      {"single click", Click(id, SDL_BUTTON_LEFT, 1, 7, 8), {}},
      {"triple click", Click(id, SDL_BUTTON_LEFT, 3, 7, 8), {}},
      {"middle double click", Click(id, SDL_BUTTON_MIDDLE, 2, 7, 8), {}},
      {"typed letter", Text(id, "a"), {{MessageKind::Char, 'a'}}},
      {"typed e acute", Text(id, "\xC3\xA9"), {{MessageKind::Char, 0xC3}, {MessageKind::Char, 0xA9}}},
      {"backspace", Key(id, SDLK_BACKSPACE, 0), {{MessageKind::Char, 8}}},
      {"held tab repeats", Key(id, SDLK_TAB, 1), {{MessageKind::Char, 9}}},
      {"return", Key(id, SDLK_RETURN, 0), {{MessageKind::Char, 13}}},
      {"keypad enter", Key(id, SDLK_KP_ENTER, 0), {{MessageKind::Char, 13}}},
      {"escape", Key(id, SDLK_ESCAPE, 0), {{MessageKind::Char, 27}}},
      {"a letter key types through text only", Key(id, SDLK_a, 0), {}},
      {"pointer move", Motion(id, 11, 12), {{MessageKind::MouseMove, 11, 12}}},
      {"close box", WindowEvent(id, SDL_WINDOWEVENT_CLOSE), {{MessageKind::Close}}},
      {"focus gained", WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED), {{MessageKind::Activate, 1}, {MessageKind::SetFocus}}},
      {"focus lost", WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST), {{MessageKind::Activate, 0}}},
      {"pointer entered", WindowEvent(id, SDL_WINDOWEVENT_ENTER), {{MessageKind::NcMouseMove}}},
      {"resized", WindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED), {{MessageKind::Size, 320, 240}}},
      {"dropped file", DropFile(id, "/tmp/some ship.zt"), {{MessageKind::DropFiles, 0, 0, "/tmp/some ship.zt"}}},
      {"event of a window that is gone", Wheel(gone, 0, 1, SDL_MOUSEWHEEL_NORMAL), {}},
      {"file dropped on a window that is gone", DropFile(gone, "/tmp/x"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Deliver(c.event), c.expected) << c.what;
}

TEST_F(zwinMessage, TypedWordThenBackspaceThenReturnArriveInOrder) {
  const std::uint32_t id = m_window.Id();
  // All three are queued before one pump, so the order checked is that of the queue across text
  // and key events.
  for (SDL_Event e : {Text(id, "a"), Key(id, SDLK_BACKSPACE, 0), Key(id, SDLK_RETURN, 0)}) SDL_PushEvent(&e);
  EXPECT_TRUE(zwin::PumpEvents());
  std::vector<Seen> expected{{MessageKind::Char, 'a'}, {MessageKind::Char, 8}, {MessageKind::Char, 13}};
  EXPECT_EQ(m_recorder.seen, expected);
}

// Closing a window only asks; the window stays open and hears later events until someone destroys it.
TEST_F(zwinMessage, CloseRequestLeavesTheWindowOpenAndListening) {
  const std::uint32_t id = m_window.Id();
  Deliver(WindowEvent(id, SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(m_window.IsOpen());
  EXPECT_EQ(Deliver(Wheel(id, 0, 4, SDL_MOUSEWHEEL_NORMAL)), (std::vector<Seen>{{MessageKind::MouseWheel, 4}}));
}

TEST_F(zwinMessage, QuitRequestAsksTheMainWindowOnly) {
  zwin::Window second;
  Recorder secondRecorder;
  ASSERT_TRUE(second.Create("second", 32, 32)) << zwin::LastError();
  second.SetMessageProc(&Record, &secondRecorder);
  zwin::PumpEvents();
  secondRecorder.seen.clear();

  // SDL_QUIT names no window; the one opened first is asked, and the second hears nothing.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Deliver(quit), (std::vector<Seen>{{MessageKind::Close}}));
  EXPECT_TRUE(secondRecorder.seen.empty());
}

TEST_F(zwinMessage, CloseWithNobodyToAskEndsThePump) {
  zwin::Window bare;
  ASSERT_TRUE(bare.Create("no procedure", 32, 32)) << zwin::LastError();
  // This window has no procedure, so the request cannot be passed on and the pump answers false.
  SDL_Event close = WindowEvent(bare.Id(), SDL_WINDOWEVENT_CLOSE);
  SDL_PushEvent(&close);
  EXPECT_FALSE(zwin::PumpEvents());

  // With the main window gone a quit request has nobody to ask either.
  m_window.Destroy();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(zwin::PumpEvents());
}

// A procedure may destroy its own window; the rest of that event is then dropped.
TEST_F(zwinMessage, WindowDestroyedByItsProcedureGetsNoFurtherMessages) {
  const std::uint32_t id = m_window.Id();
  m_recorder.destroyOnActivate = true;
  // FOCUS_GAINED normally gives Activate and then SetFocus; here the second is missing because the
  // window is gone.
  EXPECT_EQ(Deliver(WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED)), (std::vector<Seen>{{MessageKind::Activate, 1}}));
  EXPECT_FALSE(m_window.IsOpen());
}

}  // namespace
