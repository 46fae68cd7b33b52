/*
 * Turns SDL events into Messages and hands them to window procedures. PumpEvents empties the SDL
 * queue, passing window events to DispatchWindowEvent, and both build a Message with Make and
 * deliver it with Send. Procedures run synchronously inside the pump, so they may change or
 * destroy windows between two messages. One keepRunning flag is passed by reference through all of
 * them; it starts true, can only turn false, and becomes the pump's result.
 */
#include "platform/window/zwinMessage.h"

#include "platform/window/zwinVideo.h"
#include "platform/window/zwinWindow.h"

#include <SDL2/SDL.h>

namespace zwin {
namespace {

// A procedure may destroy windows, so every message looks its window up again by id.
void Send(std::uint32_t id, const Message& m, bool& keepRunning) {
  Window* w = FindWindow(id);
  if (!w) return;
  // With a procedure installed, closing is entirely its decision and keepRunning stays as it is.
  // Without one, a Close ends the run and other messages are dropped.
  if (MessageProc proc = w->Proc())
    proc(*w, m, w->UserData());
  else if (m.kind == MessageKind::Close)
    keepRunning = false;
}

Message Make(MessageKind kind) {
  Message m;
  m.kind = kind;
  return m;
}

// The window system sends no control characters as text; the UI still needs these four typed.
int ControlCharOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

void DispatchWindowEvent(const SDL_WindowEvent& ev, bool& keepRunning) {
  switch (ev.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The size is taken from the window, not from the event, so the message carries the size at
      // delivery time even if several changes were queued.
      Window* w = FindWindow(ev.windowID);
      if (!w) return;
      Message m = Make(MessageKind::Size);
      m.width = w->ClientWidth();
      m.height = w->ClientHeight();
      Send(ev.windowID, m, keepRunning);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      Message m = Make(MessageKind::Activate);
      m.value = 1;
      Send(ev.windowID, m, keepRunning);
      // Sent separately after Activate; if that procedure destroyed the window, the id lookup in
      // Send drops this one.
      Send(ev.windowID, Make(MessageKind::SetFocus), keepRunning);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      Message m = Make(MessageKind::Activate);
      m.value = 0;
      Send(ev.windowID, m, keepRunning);
      break;
    }
    case SDL_WINDOWEVENT_ENTER: Send(ev.windowID, Make(MessageKind::NcMouseMove), keepRunning); break;
    case SDL_WINDOWEVENT_CLOSE: Send(ev.windowID, Make(MessageKind::Close), keepRunning); break;
    default: break;
  }
}

}  // namespace

bool PumpEvents() {
  bool keepRunning = true;
  if (!detail::VideoActive()) return keepRunning;
  SDL_Event ev;
  // The loop goes on after keepRunning turns false, so events already queued are still delivered
  // before the caller learns of it.
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_WINDOWEVENT: DispatchWindowEvent(ev.window, keepRunning); break;
      case SDL_QUIT: {
        // A quit request (a signal, the session ending) asks the main window to close.
        Window* main = MainWindow();
        if (main)
          Send(main->Id(), Make(MessageKind::Close), keepRunning);
        else
          keepRunning = false;
        break;
      }
      case SDL_MOUSEMOTION: {
        Message m = Make(MessageKind::MouseMove);
        m.x = ev.motion.x;
        m.y = ev.motion.y;
        Send(ev.motion.windowID, m, keepRunning);
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        // The second click of a pair is the double click; a third starts nothing new.
        if (ev.button.clicks != 2) break;
        // Only the left and right buttons have a double-click message.
        if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) break;
        Message m = Make(ev.button.button == SDL_BUTTON_LEFT ? MessageKind::LButtonDblClk : MessageKind::RButtonDblClk);
        m.x = ev.button.x;
        m.y = ev.button.y;
        Send(ev.button.windowID, m, keepRunning);
        break;
      }
      case SDL_MOUSEWHEEL: {
        // A flipped direction means SDL reports reversed values, so the sign is turned back: a
        // flipped -1 becomes 1.
        int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        // A sideways scroll turns no wheel.
        if (notches == 0) break;
        Message m = Make(MessageKind::MouseWheel);
        m.value = notches;
        Send(ev.wheel.windowID, m, keepRunning);
        break;
      }
      case SDL_TEXTINPUT: {
        // Each byte becomes its own Char message, so a two-byte UTF-8 letter such as 0xC3 0xA9
        // arrives as 195 and then 169, and the receiver must join them.
        for (const char* p = ev.text.text; *p && p < ev.text.text + sizeof(ev.text.text); ++p) {
          Message m = Make(MessageKind::Char);
          // Plain char may be signed; the cast keeps bytes from 128 up positive.
          m.value = static_cast<unsigned char>(*p);
          Send(ev.text.windowID, m, keepRunning);
        }
        break;
      }
      case SDL_KEYDOWN: {
        // Key repeats type again, as held keys do.
        int c = ControlCharOf(ev.key.keysym.sym);
        // Other keys give no Char here; the text they type comes as SDL_TEXTINPUT, so sending it
        // here would type it twice.
        if (c == 0) break;
        Message m = Make(MessageKind::Char);
        m.value = c;
        Send(ev.key.windowID, m, keepRunning);
        break;
      }
      case SDL_DROPFILE: {
        if (ev.drop.file) {
          Message m = Make(MessageKind::DropFiles);
          m.text = ev.drop.file;
          Send(ev.drop.windowID, m, keepRunning);
        }
        // SDL hands over ownership of the path, so it is freed once the procedure has returned. A
        // procedure that needs the path later must copy it.
        SDL_free(ev.drop.file);
        break;
      }
      // Dropped text makes no message, but its buffer still has to be released.
      case SDL_DROPTEXT: SDL_free(ev.drop.file); break;
      default: break;
    }
  }
  return keepRunning;
}

}  // namespace zwin
