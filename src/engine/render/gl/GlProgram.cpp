/*
 * Turns a vertex and a fragment source into one linked program. Build sends both through Compile,
 * links the results and stores the new program once the link has succeeded, so a failed rebuild
 * leaves the earlier one in place. Failures reach the caller as text in error, with GL's own log
 * at the end. The context must be current, also when a built program is destroyed.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine {

namespace {

// GLES gives fragment shaders no default float precision, so its header declares one.
const char* VersionHeader() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null, so 1 already means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns 0 with error filled in on failure, the shader already deleted; a non-zero shader belongs
// to the caller.
GLuint Compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[2] = {VersionHeader(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program '" + name + "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " stage does not compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_Program != 0) glDeleteProgram(m_Program);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (vs == 0) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Fixed attribute slots, shared by every vertex layout of the renderers.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aColor");
    // Attribute slots take effect at link time, so the bindings above have to come first.
    glLinkProgram(program);
    // An attached shader is just marked for deletion here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program '" + name + "' does not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations fetched from the old program do not carry over to the new one.
    if (m_Program != 0) glDeleteProgram(m_Program);
    m_Program = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) const {
    return m_Program == 0 ? -1 : glGetUniformLocation(m_Program, name);
}

}  // namespace engine
