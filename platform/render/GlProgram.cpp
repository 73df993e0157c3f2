/*
 * Builds a shader program in one go: each source is compiled with the GLSL header before it, both
 * shaders are attached and linked, and the program's id is kept until destruction. When a step
 * fails, the driver's info log becomes the text of the exception.
 */
#include "platform/render/GlProgram.hpp"

#include "platform/render/Gl.hpp"

#include <stdexcept>
#include <vector>

namespace render {

namespace {

GLuint compile(GLenum kind, std::string_view source) {
    const GLuint shader = glCreateShader(kind);
    const char* texts[] = {kGlslHeader, source.data()};
    // The header ends in a zero byte, so -1 lets OpenGL measure it. A string_view need not end in
    // one, so its length is passed.
    const GLint lengths[] = {-1, static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, texts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::vector<char> log(2048);
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // A shader deleted while attached lives on until its program goes, so from here the program's
    // deletion frees both.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::vector<char> log(2048);
        glGetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("shader program does not link: ") + log.data());
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

int GlProgram::uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

} // namespace render
