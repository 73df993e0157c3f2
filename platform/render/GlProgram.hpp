#pragma once

#include <string>
#include <string_view>

namespace render {

/// A linked OpenGL shader program made of one vertex and one fragment shader. Needs a current
/// OpenGL 3.3 core or OpenGL ES 3.0 context, for its whole life. The sources are GLSL without a
/// `#version` line, in what GLSL 3.30 and GLSL ES 3.00 share: the program puts `kGlslHeader`
/// (Gl.hpp) before them. A shader that does not compile or link is a fault of the program itself: the
/// constructor throws std::runtime_error with the driver's message.
class GlProgram {
public:
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    /// The location of a uniform; -1 when the program has none of that name. Looked up by the
    /// driver: resolve the locations once, after linking, not for every draw.
    int uniform(const char* name) const;
    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
};

} // namespace render
