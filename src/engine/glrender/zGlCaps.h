#pragma once
// Two GL capabilities the renderer asks about beyond what GLEW's table tells: vertex-buffer objects
// and anisotropic texture filtering. Each answer is found on the first call and kept for the rest
// of the process, so it belongs to the context that was current then: the engine asks right after
// the main window's context exists. Without a current context both answers are false for good.

#include "common/core/zTypes.h"

// "glGenBuffers", else "glGenBuffersARB", else "glGenBuffersEXT" has an address.
bool zGlHasBufferObjects();
// The extension string contains "GL_EXT_texture_filter_anisotropic".
bool zGlHasAnisotropicFiltering();

// The look-ups behind the two answers, on the given entry-point finder and extension string.
using zFnGlProcAddress = void* (*)(const zCharA* pszName);
bool zGlFindBufferObjects(zFnGlProcAddress pfnGetProcAddress);
// A plain substring search: a longer name that holds the text counts too. False for null.
bool zGlExtensionListed(const zCharA* pszExtensions, const zCharA* pszName);

// Where the first calls look (tests give a fake driver): the entry-point finder and the source of
// glGetString(GL_EXTENSIONS). Null restores the window layer's finder, respectively glGetString.
using zFnGlExtensionString = const zCharA* (*)();
void zSetGlCapsSource(zFnGlProcAddress pfnGetProcAddress, zFnGlExtensionString pfnExtensions);
