#include "engine/glrender/zGlCaps.h"

#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A fake driver: the entry points it exports and its extension string.
std::set<std::string> g_exported;
const char* g_pszExtensions = nullptr;

void* FakeProcAddress(const char* pszName) {
  static char s_entry;
  return g_exported.count(pszName) ? &s_entry : nullptr;
}
const char* FakeExtensions() { return g_pszExtensions; }

}  // namespace

TEST(GlCaps, buffer_objects_are_found_under_any_of_the_three_entry_point_names) {
  struct Case {
    std::set<std::string> exported;
    bool expected;
  };
  const Case cases[] = {
      {{"glGenBuffers", "glGenBuffersARB", "glGenBuffersEXT"}, true},
      {{"glGenBuffersARB"}, true},
      {{"glGenBuffersEXT"}, true},
      {{"glGenBuffersNV", "glBindBuffer"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    g_exported = c.exported;
    EXPECT_EQ(zGlFindBufferObjects(&FakeProcAddress), c.expected) << c.exported.size() << " names";
  }
  EXPECT_FALSE(zGlFindBufferObjects(nullptr));
}

TEST(GlCaps, anisotropy_is_a_plain_substring_of_the_extension_string) {
  struct Case {
    const char* extensions;
    bool expected;
  };
  const Case cases[] = {
      {"GL_ARB_multitexture GL_EXT_texture_filter_anisotropic GL_ARB_vertex_buffer_object", true},
      {"GL_EXT_texture_filter_anisotropic", true},
      // No check of the characters around the name.
      {"GL_EXT_texture_filter_anisotropic_v2", true},
      {"XGL_EXT_texture_filter_anisotropic", true},
      {"GL_ARB_texture_filter_anisotropic", false},
      {"GL_EXT_texture_filter", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zGlExtensionListed(c.extensions, "GL_EXT_texture_filter_anisotropic"), c.expected)
        << (c.extensions ? c.extensions : "(null)");
}

// The answers are kept for the life of the process: each of these asks in a new one.
TEST(GlCaps, the_first_answers_are_kept_when_the_driver_changes_later) {
  zRunInAFreshProcess([] {
    g_exported = {"glGenBuffersARB"};
    g_pszExtensions = "GL_EXT_texture_filter_anisotropic";
    zSetGlCapsSource(&FakeProcAddress, &FakeExtensions);
    EXPECT_TRUE(zGlHasBufferObjects());
    EXPECT_TRUE(zGlHasAnisotropicFiltering());

    // Another context that offers neither: the process keeps the first answers.
    g_exported.clear();
    g_pszExtensions = "GL_ARB_multitexture";
    EXPECT_TRUE(zGlHasBufferObjects());
    EXPECT_TRUE(zGlHasAnisotropicFiltering());
    zSetGlCapsSource(nullptr, nullptr);
  });
}

TEST(GlCaps, without_a_current_context_both_answers_are_false) {
  zRunInAFreshProcess([] {
    // The window layer's own finder and glGetString, with no window opened in this process.
    EXPECT_FALSE(zGlHasBufferObjects());
    EXPECT_FALSE(zGlHasAnisotropicFiltering());
  });
}
