#pragma once
// A desktop back-end that records what the pointer and box services ask of it, and a fixture that
// installs it and puts the pointer back as a new process has it, so far as it can be.

#include "common/core/zCursor.h"

#include "platform/window/zwinDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct zSDesktopRecord {
  int created = 0;
  std::vector<void*> set;
  std::vector<void*> freed;
  std::vector<bool> shown;
  std::vector<std::string> clips;
  char shapes[8] = {};
  // The shapes made from pictures, by their size and hot spot ("32x32@1,1").
  std::vector<std::string> pictures;
  char picture = 0;
};
inline zSDesktopRecord g_rec;

inline const zwin::DesktopBackend kRecordingDesktop{
    [](std::string*) { return false; },
    [](const std::string&) { return true; },
    [](zwin::SystemCursor s) -> void* {
      ++g_rec.created;
      return &g_rec.shapes[int(s)];
    },
    [](void* c) { g_rec.set.push_back(c); },
    [](void* c) { g_rec.freed.push_back(c); },
    [](bool show) { g_rec.shown.push_back(show); },
    [](const zwin::Rect* r) {
      g_rec.clips.push_back(r ? std::to_string(r->left) + "," + std::to_string(r->top) + "," +
                                    std::to_string(r->right) + "," + std::to_string(r->bottom)
                              : "free");
    },
    [](const zwin::ColorCursorImage& image) -> void* {
      g_rec.pictures.push_back(std::to_string(image.width) + "x" + std::to_string(image.height) + "@" +
                               std::to_string(image.hotX) + "," + std::to_string(image.hotY));
      return &g_rec.picture;
    },
};

class zDesktopRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_rec = zSDesktopRecord();
    zwin::SetDesktopBackend(&kRecordingDesktop);
  }
  // The pointer state is one per process: put it back as a new process has it, so far as it can
  // be (the standard shapes stay loaded once loaded).
  void TearDown() override {
    zSetCustomCursor(nullptr);
    zShowCursor(true);
    zwin::SetDesktopBackend(nullptr);
  }
};
