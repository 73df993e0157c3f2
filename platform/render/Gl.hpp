#pragma once

/// The OpenGL the renderer draws with: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
/// (WebGL 2) in the browser. The renderer keeps to what both have: no base-vertex draws, and
/// shaders written in the GLSL both read once `kGlslHeader` is put before them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace render {

#ifdef __EMSCRIPTEN__
/// The first lines of every shader, before its own text.
inline constexpr const char* kGlslHeader =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
/// The version line Dear ImGui's OpenGL backend is started with.
inline constexpr const char* kGlslVersion = "#version 300 es";
/// The context the renderer needs, as a message names it.
inline constexpr const char* kContextName = "OpenGL ES 3.0";
/// The window's colour buffer, as glGetFramebufferAttachmentParameteriv names it.
inline constexpr GLenum kDefaultColourBuffer = GL_BACK;
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kContextName = "OpenGL 3.3 core";
inline constexpr GLenum kDefaultColourBuffer = GL_BACK_LEFT;
#endif

} // namespace render
