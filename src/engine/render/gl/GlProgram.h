// A linked GL shader program built from vertex and fragment source, with uniform
// locations looked up once by name.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; the sources start after the #version line, which is added for
    // the context (desktop GL 3.3 or GLES 3.0). False with the compiler's or linker's
    // message (naming the program) on failure.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    GLuint Id() const { return m_Program; }
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    GLint Uniform(const char* name) const;
    void Use() const { glUseProgram(m_Program); }

private:
    GLuint m_Program = 0;
};

}  // namespace engine
