/*
 * Compiles and links a vertex and a fragment shader, then caches the locations, types and sizes of
 * the program's attributes and uniforms by name. Setters taking a name resolve it through those
 * caches, while those taking a location go straight to GL. Programs that compiled are listed per
 * application, so that invalidateAllShaderPrograms can rebuild them from the source text each one
 * keeps. Uniform setters act on the program GL currently has in use, so bind must come before
 * them. Disposing or destroying an object takes it off the list.
 */
#include "vuz/graphics/glutils/ShaderProgram.h"

#include <algorithm>
#include <unordered_map>

#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

using ShaderProgramRegistry = std::unordered_map<Application *, std::vector<ShaderProgram *>>;

// The lists hold plain pointers that own nothing, so a program has to leave its list before its
// memory goes. Being a local static, the map is built on first use.
ShaderProgramRegistry &shaders() {
    static ShaderProgramRegistry registry;
    return registry;
}

} // namespace

// The prepended code is joined without a separator, so it must end in its own line break where one
// is needed, as after a #version line. The combined text is what gets stored, so a rebuild neither
// prepends again nor sees later changes to the prefix. A failed build does not throw: it leaves
// isCompiled_ false and whatever GL reported in log_.
ShaderProgram::ShaderProgram(std::string vertexShader, std::string fragmentShader)
    : params_(BufferUtils::newIntBuffer(1)), type_(BufferUtils::newIntBuffer(1)) {
    if (!prependVertexCode.empty()) vertexShader = prependVertexCode + vertexShader;
    if (!prependFragmentCode.empty()) fragmentShader = prependFragmentCode + fragmentShader;
    vertexShaderSource_ = std::move(vertexShader);
    fragmentShaderSource_ = std::move(fragmentShader);
    compileShaders(vertexShaderSource_, fragmentShaderSource_);
    if (isCompiled_) {
        fetchAttributes();
        fetchUniforms();
        // The application is remembered because Vuz::app may have changed by the time unregister
        // looks for the list. Programs that failed to build are not listed and so are not rebuilt
        // later.
        registeredIn_ = Vuz::app;
        registered_ = true;
        shaders()[registeredIn_].push_back(this);
    }
}

ShaderProgram::ShaderProgram(const FileHandle &vertexShader, const FileHandle &fragmentShader)
    : ShaderProgram(vertexShader.readString(), fragmentShader.readString()) {}

// Only the registry entry is removed here; the GL objects are released by dispose alone, which
// must be called while the context is current.
ShaderProgram::~ShaderProgram() {
    unregister();
}

// Both stages are compiled even if the first fails, so log_ can report errors from both. The
// handles are overwritten without deleting what they named before, so a repeat call belongs after
// the old GL objects have gone with their context.
void ShaderProgram::compileShaders(const std::string &vertexShader, const std::string &fragmentShader) {
    vertexShaderHandle_ = loadShader(GL20::GL_VERTEX_SHADER, vertexShader);
    fragmentShaderHandle_ = loadShader(GL20::GL_FRAGMENT_SHADER, fragmentShader);
    if (vertexShaderHandle_ == -1 || fragmentShaderHandle_ == -1) {
        deleteLeftovers();
        isCompiled_ = false;
        return;
    }
    program_ = linkProgram(createProgram());
    if (program_ == -1) {
        deleteLeftovers();
        isCompiled_ = false;
        return;
    }
    isCompiled_ = true;
}

// The loop goes through pointers to the members so that each handle is reset to -1, which keeps
// dispose from deleting the same shader again.
void ShaderProgram::deleteLeftovers() {
    for (int32_t *shader : {&vertexShaderHandle_, &fragmentShaderHandle_}) {
        if (*shader != -1) Vuz::gl20->glDeleteShader(*shader);
        *shader = -1;
    }
}

// Returns the shader's handle, or -1 on failure. GL itself signals a failed creation with 0, which
// is mapped to -1 here; in that case nothing is added to the log.
int32_t ShaderProgram::loadShader(int32_t type, const std::string &source) {
    int32_t shader = Vuz::gl20->glCreateShader(type);
    if (shader == 0) return -1;
    Vuz::gl20->glShaderSource(shader, source);
    Vuz::gl20->glCompileShader(shader);
    auto status = BufferUtils::newIntBuffer(1);
    Vuz::gl20->glGetShaderiv(shader, GL20::GL_COMPILE_STATUS, status.get());
    if (status->get(0) == 0) {
        // Appending keeps the message of a vertex shader that failed just before, where the link
        // step replaces the log instead.
        log_ += type == GL20::GL_VERTEX_SHADER ? "Vertex shader\n" : "Fragment shader:\n";
        log_ += Vuz::gl20->glGetShaderInfoLog(shader);
        Vuz::gl20->glDeleteShader(shader);
        return -1;
    }
    return shader;
}

// Maps GL's 0 for failure to the -1 that linkProgram and compileShaders test for.
int32_t ShaderProgram::createProgram() {
    int32_t program = Vuz::gl20->glCreateProgram();
    return program != 0 ? program : -1;
}

// Passes a -1 from createProgram straight through, so compileShaders needs a single check for both
// steps. Both shader handles must be valid by now.
int32_t ShaderProgram::linkProgram(int32_t program) {
    if (program == -1) return -1;
    Vuz::gl20->glAttachShader(program, vertexShaderHandle_);
    Vuz::gl20->glAttachShader(program, fragmentShaderHandle_);
    Vuz::gl20->glLinkProgram(program);
    auto status = ByteBuffer::allocateDirect(4);
    // The byte order is set before the int view is taken, so that the view reads the status as GL
    // wrote it, in native order.
    status->order(Buffer::nativeOrder());
    auto ints = status->asIntBuffer();
    Vuz::gl20->glGetProgramiv(program, GL20::GL_LINK_STATUS, ints.get());
    if (ints->get(0) == 0) {
        // The log has to be read before the program is deleted, since it goes with it.
        log_ = Vuz::gl20->glGetProgramInfoLog(program);
        Vuz::gl20->glDeleteProgram(program);
        return -1;
    }
    return program;
}

// For a compiled program the text is fetched anew from GL, so warnings and later validation
// messages show up; otherwise the errors collected while building are returned.
std::string ShaderProgram::getLog() {
    if (isCompiled_) log_ = Vuz::gl20->glGetProgramInfoLog(program_);
    return log_;
}

// Fills the three maps and the name list from the linked program. params_ serves twice: first it
// receives the number of active uniforms, then, inside the loop, the array size of each one, which
// is why the count is copied to n beforehand. Uniforms the linker dropped as unused are not active
// and so are missing here.
void ShaderProgram::fetchUniforms() {
    params_->clear();
    Vuz::gl20->glGetProgramiv(program_, GL20::GL_ACTIVE_UNIFORMS, params_.get());
    int32_t n = params_->get(0);
    uniformNames_.assign(static_cast<size_t>(n), std::string());
    for (int32_t i = 0; i < n; i++) {
        params_->clear();
        params_->put(0, 1);
        type_->clear();
        std::string name = Vuz::gl20->glGetActiveUniform(program_, i, params_.get(), type_.get());
        int32_t location = Vuz::gl20->glGetUniformLocation(program_, name);
        uniforms_.put(name, location);
        uniformTypes_.put(name, type_->get(0));
        uniformSizes_.put(name, params_->get(0));
        uniformNames_[static_cast<size_t>(i)] = name;
    }
}

// Works as fetchUniforms does, with the same two scratch buffers, so the two must not be
// interleaved.
void ShaderProgram::fetchAttributes() {
    params_->clear();
    Vuz::gl20->glGetProgramiv(program_, GL20::GL_ACTIVE_ATTRIBUTES, params_.get());
    int32_t n = params_->get(0);
    attributeNames_.assign(static_cast<size_t>(n), std::string());
    for (int32_t i = 0; i < n; i++) {
        params_->clear();
        params_->put(0, 1);
        type_->clear();
        std::string name = Vuz::gl20->glGetActiveAttrib(program_, i, params_.get(), type_.get());
        int32_t location = Vuz::gl20->glGetAttribLocation(program_, name);
        attributes_.put(name, location);
        attributeTypes_.put(name, type_->get(0));
        attributeSizes_.put(name, params_->get(0));
        attributeNames_[static_cast<size_t>(i)] = name;
    }
}

// Answers from the cache, asking GL only for names not seen yet. The default of -2 marks a missing
// entry, since -1 is a real answer from GL meaning no such active uniform. With pedantic set, a
// fresh -1 throws before it is stored; without it the -1 is cached, and later calls get it back
// whatever their pedantic value.
int32_t ShaderProgram::fetchUniformLocation(const std::string &name, bool pedantic) {
    int32_t location = uniforms_.get(name, -2);
    if (location != -2) return location;
    location = Vuz::gl20->glGetUniformLocation(program_, name);
    if (location == -1 && pedantic) {
        if (isCompiled_) throw ArgumentException("No uniform with name '" + name + "' in shader");
        throw StateException("An attempted fetch uniform from uncompiled shader \n" + getLog());
    }
    uniforms_.put(name, location);
    return location;
}

// Never throws for an unknown name: the -1 is cached and returned, and callers that set up vertex
// arrays test for it.
int32_t ShaderProgram::fetchAttributeLocation(const std::string &name) {
    int32_t location = attributes_.get(name, -2);
    if (location == -2) {
        location = Vuz::gl20->glGetAttribLocation(program_, name);
        attributes_.put(name, location);
    }
    return location;
}

// Rebuilds the program from its stored source if it was marked invalid, and costs one test
// otherwise. The flag is cleared after a single attempt, whether or not the build succeeded.
void ShaderProgram::checkManaged() {
    if (!invalidated_) return;
    compileShaders(vertexShaderSource_, fragmentShaderSource_);
    invalidated_ = false;
}

// checkManaged comes first so that the location is looked up and used on a usable program. GL
// silently ignores a uniform call whose location is -1.
void ShaderProgram::setUniformi(const std::string &name, int32_t value) {
    checkManaged();
    Vuz::gl20->glUniform1i(fetchUniformLocation(name), value);
}
void ShaderProgram::setUniformi(int32_t location, int32_t value) {
    checkManaged();
    Vuz::gl20->glUniform1i(location, value);
}
void ShaderProgram::setUniformi(const std::string &name, int32_t x, int32_t y) {
    checkManaged();
    Vuz::gl20->glUniform2i(fetchUniformLocation(name), x, y);
}
void ShaderProgram::setUniformi(int32_t location, int32_t x, int32_t y) {
    checkManaged();
    Vuz::gl20->glUniform2i(location, x, y);
}
void ShaderProgram::setUniformi(const std::string &name, int32_t x, int32_t y, int32_t z) {
    checkManaged();
    Vuz::gl20->glUniform3i(fetchUniformLocation(name), x, y, z);
}
void ShaderProgram::setUniformi(int32_t location, int32_t x, int32_t y, int32_t z) {
    checkManaged();
    Vuz::gl20->glUniform3i(location, x, y, z);
}
void ShaderProgram::setUniformi(const std::string &name, int32_t x, int32_t y, int32_t z, int32_t w) {
    checkManaged();
    Vuz::gl20->glUniform4i(fetchUniformLocation(name), x, y, z, w);
}
void ShaderProgram::setUniformi(int32_t location, int32_t x, int32_t y, int32_t z, int32_t w) {
    checkManaged();
    Vuz::gl20->glUniform4i(location, x, y, z, w);
}
void ShaderProgram::setUniformf(const std::string &name, float value) {
    checkManaged();
    Vuz::gl20->glUniform1f(fetchUniformLocation(name), value);
}
void ShaderProgram::setUniformf(int32_t location, float value) {
    checkManaged();
    Vuz::gl20->glUniform1f(location, value);
}
void ShaderProgram::setUniformf(const std::string &name, float x, float y) {
    checkManaged();
    Vuz::gl20->glUniform2f(fetchUniformLocation(name), x, y);
}
void ShaderProgram::setUniformf(int32_t location, float x, float y) {
    checkManaged();
    Vuz::gl20->glUniform2f(location, x, y);
}
void ShaderProgram::setUniformf(const std::string &name, float x, float y, float z) {
    checkManaged();
    Vuz::gl20->glUniform3f(fetchUniformLocation(name), x, y, z);
}
void ShaderProgram::setUniformf(int32_t location, float x, float y, float z) {
    checkManaged();
    Vuz::gl20->glUniform3f(location, x, y, z);
}
void ShaderProgram::setUniformf(const std::string &name, float x, float y, float z, float w) {
    checkManaged();
    Vuz::gl20->glUniform4f(fetchUniformLocation(name), x, y, z, w);
}
void ShaderProgram::setUniformf(int32_t location, float x, float y, float z, float w) {
    checkManaged();
    Vuz::gl20->glUniform4f(location, x, y, z, w);
}

void ShaderProgram::setUniform1fv(const std::string &name, std::span<const float> values, int32_t offset,
                                  int32_t length) {
    setUniform1fv(fetchUniformLocation(name), values, offset, length);
}
// The length counts floats, and here each array element is one float, so it is passed on as the
// element count.
void ShaderProgram::setUniform1fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length) {
    checkManaged();
    Vuz::gl20->glUniform1fv(location, length, values, offset);
}
void ShaderProgram::setUniform2fv(const std::string &name, std::span<const float> values, int32_t offset,
                                  int32_t length) {
    setUniform2fv(fetchUniformLocation(name), values, offset, length);
}
// GL wants the number of vectors, not floats: a length of 6 uploads 3 vec2 values, and a length of
// 7 still gives 3, the odd float being left out.
void ShaderProgram::setUniform2fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length) {
    checkManaged();
    Vuz::gl20->glUniform2fv(location, length / 2, values, offset);
}
void ShaderProgram::setUniform3fv(const std::string &name, std::span<const float> values, int32_t offset,
                                  int32_t length) {
    setUniform3fv(fetchUniformLocation(name), values, offset, length);
}
void ShaderProgram::setUniform3fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length) {
    checkManaged();
    Vuz::gl20->glUniform3fv(location, length / 3, values, offset);
}
void ShaderProgram::setUniform4fv(const std::string &name, std::span<const float> values, int32_t offset,
                                  int32_t length) {
    setUniform4fv(fetchUniformLocation(name), values, offset, length);
}
// A length of 8 becomes 2 vec4 values, while the offset is handed over undivided.
void ShaderProgram::setUniform4fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length) {
    checkManaged();
    Vuz::gl20->glUniform4fv(location, length / 4, values, offset);
}

void ShaderProgram::setUniformMatrix(const std::string &name, const Matrix4 &matrix, bool transpose) {
    setUniformMatrix(fetchUniformLocation(name), matrix, transpose);
}
// Uploads a single matrix. OpenGL ES 2.0 accepts only false for transpose.
void ShaderProgram::setUniformMatrix(int32_t location, const Matrix4 &matrix, bool transpose) {
    checkManaged();
    Vuz::gl20->glUniformMatrix4fv(location, 1, transpose, matrix.val, 0);
}
void ShaderProgram::setUniformMatrix(const std::string &name, const Matrix3 &matrix, bool transpose) {
    setUniformMatrix(fetchUniformLocation(name), matrix, transpose);
}
void ShaderProgram::setUniformMatrix(int32_t location, const Matrix3 &matrix, bool transpose) {
    checkManaged();
    Vuz::gl20->glUniformMatrix3fv(location, 1, transpose, matrix.val, 0);
}
// Rewinds the caller's buffer so that the upload starts at its first float, and leaves its
// position changed. The count is in matrices, so the buffer must hold at least 9 floats for each.
void ShaderProgram::setUniformMatrix3fv(const std::string &name, FloatBuffer &buffer, int32_t count, bool transpose) {
    checkManaged();
    buffer.position(0);
    Vuz::gl20->glUniformMatrix3fv(fetchUniformLocation(name), count, transpose, &buffer);
}
void ShaderProgram::setUniformMatrix4fv(const std::string &name, FloatBuffer &buffer, int32_t count, bool transpose) {
    checkManaged();
    buffer.position(0);
    Vuz::gl20->glUniformMatrix4fv(fetchUniformLocation(name), count, transpose, &buffer);
}
// Unlike the buffer version, this takes a length in floats: 32 floats make 2 matrices of 16. They
// are sent untransposed.
void ShaderProgram::setUniformMatrix4fv(int32_t location, std::span<const float> values, int32_t offset,
                                        int32_t length) {
    checkManaged();
    Vuz::gl20->glUniformMatrix4fv(location, length / 16, false, values, offset);
}
void ShaderProgram::setUniformMatrix4fv(const std::string &name, std::span<const float> values, int32_t offset,
                                        int32_t length) {
    setUniformMatrix4fv(fetchUniformLocation(name), values, offset, length);
}
void ShaderProgram::setUniformf(const std::string &name, const Vector2 &values) {
    setUniformf(name, values.x, values.y);
}
void ShaderProgram::setUniformf(int32_t location, const Vector2 &values) {
    setUniformf(location, values.x, values.y);
}
void ShaderProgram::setUniformf(const std::string &name, const Vector3 &values) {
    setUniformf(name, values.x, values.y, values.z);
}
void ShaderProgram::setUniformf(int32_t location, const Vector3 &values) {
    setUniformf(location, values.x, values.y, values.z);
}
// The shader side must be a vec4, filled in the order r, g, b, a.
void ShaderProgram::setUniformf(const std::string &name, const Color &values) {
    setUniformf(name, values.r, values.g, values.b, values.a);
}
void ShaderProgram::setUniformf(int32_t location, const Color &values) {
    setUniformf(location, values.r, values.g, values.b, values.a);
}

// Sources the attribute from client memory. GL keeps the pointer and reads through it at draw
// time, so the buffer has to outlive the draw calls that use it. An attribute the program lacks is
// skipped, so one vertex layout can serve shaders that use only part of it.
void ShaderProgram::setVertexAttribute(const std::string &name, int32_t size, int32_t type, bool normalize,
                                       int32_t stride, Buffer *buffer) {
    checkManaged();
    int32_t location = fetchAttributeLocation(name);
    if (location == -1) return;
    Vuz::gl20->glVertexAttribPointer(location, size, type, normalize, stride, buffer);
}
void ShaderProgram::setVertexAttribute(int32_t location, int32_t size, int32_t type, bool normalize, int32_t stride,
                                       Buffer *buffer) {
    checkManaged();
    Vuz::gl20->glVertexAttribPointer(location, size, type, normalize, stride, buffer);
}
// Sources the attribute from the vertex buffer bound to GL_ARRAY_BUFFER at this moment. Stride and
// offset are in bytes: with three position floats followed by two texture coordinates, the stride
// is 20 and the coordinates start at offset 12.
void ShaderProgram::setVertexAttribute(const std::string &name, int32_t size, int32_t type, bool normalize,
                                       int32_t stride, int32_t offset) {
    checkManaged();
    int32_t location = fetchAttributeLocation(name);
    if (location == -1) return;
    Vuz::gl20->glVertexAttribPointer(location, size, type, normalize, stride, offset);
}
void ShaderProgram::setVertexAttribute(int32_t location, int32_t size, int32_t type, bool normalize, int32_t stride,
                                       int32_t offset) {
    checkManaged();
    Vuz::gl20->glVertexAttribPointer(location, size, type, normalize, stride, offset);
}
void ShaderProgram::enableVertexAttribute(const std::string &name) {
    checkManaged();
    int32_t location = fetchAttributeLocation(name);
    if (location == -1) return;
    Vuz::gl20->glEnableVertexAttribArray(location);
}
void ShaderProgram::enableVertexAttribute(int32_t location) {
    checkManaged();
    Vuz::gl20->glEnableVertexAttribArray(location);
}
void ShaderProgram::disableVertexAttribute(const std::string &name) {
    checkManaged();
    int32_t location = fetchAttributeLocation(name);
    if (location == -1) return;
    Vuz::gl20->glDisableVertexAttribArray(location);
}
void ShaderProgram::disableVertexAttribute(int32_t location) {
    checkManaged();
    Vuz::gl20->glDisableVertexAttribArray(location);
}
// Sets the constant value that vertices read for this attribute while its array is disabled.
void ShaderProgram::setAttributef(const std::string &name, float value1, float value2, float value3, float value4) {
    Vuz::gl20->glVertexAttrib4f(fetchAttributeLocation(name), value1, value2, value3, value4);
}

void ShaderProgram::bind() {
    checkManaged();
    Vuz::gl20->glUseProgram(program_);
}

// Needs a current GL context if one still exists. Repeat calls do nothing, and the registry entry
// is dropped even when there is no GL left to clean up.
void ShaderProgram::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Once the GL context has gone, its program and shaders went with it.
    if (GL20 *gl = Vuz::gl20) {
        // GL postpones deleting a program that is in use, so it is unbound first; this also
        // unbinds any other program that was current.
        gl->glUseProgram(0);
        if (vertexShaderHandle_ != -1) gl->glDeleteShader(vertexShaderHandle_);
        if (fragmentShaderHandle_ != -1) gl->glDeleteShader(fragmentShaderHandle_);
        if (program_ != -1) gl->glDeleteProgram(program_);
    }
    unregister();
}

// Reached from both dispose and the destructor, so the flag makes the second call harmless. The
// application's entry may already have been erased by clearAllShaderPrograms, in which case there
// is nothing left to remove.
void ShaderProgram::unregister() {
    if (!registered_) return;
    registered_ = false;
    auto it = shaders().find(registeredIn_);
    if (it == shaders().end()) return;
    auto &list = it->second;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // An application's entry goes with its last object, so no entry outlives the application.
    if (list.empty()) shaders().erase(it);
}

// Meant for the time after a context loss, when a new context is current. Each program is marked
// and rebuilt at once; compileShaders does not touch the registry, so the list stays unchanged
// while it is walked.
void ShaderProgram::invalidateAllShaderPrograms(Application *app) {
    if (Vuz::gl20 == nullptr) return;
    auto it = shaders().find(app);
    if (it == shaders().end()) return;
    for (ShaderProgram *program : it->second) {
        program->invalidated_ = true;
        program->checkManaged();
    }
}

// Forgets the application's programs without disposing them. They stay usable but are no longer
// reached by invalidateAllShaderPrograms.
void ShaderProgram::clearAllShaderPrograms(Application *app) {
    shaders().erase(app);
}

// With two applications holding 3 and 1 programs the text ends in { 3 1 }, in no fixed order, as
// the map is unordered.
std::string ShaderProgram::getManagedStatus() {
    std::string out = "Managed shaders/app: { ";
    for (auto &[app, list] : shaders())
        out += toText(static_cast<int32_t>(list.size())) + " ";
    return out + "}";
}

// Uses find rather than indexing, so that asking does not leave an empty entry behind for an
// application without programs.
int32_t ShaderProgram::getNumManagedShaderPrograms() {
    auto it = shaders().find(Vuz::app);
    return it == shaders().end() ? 0 : static_cast<int32_t>(it->second.size());
}

} // namespace vuz
