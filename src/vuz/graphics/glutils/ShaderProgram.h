#pragma once
// A vertex and a fragment shader in GLSL ES compiled and linked into a GL program, with the locations, types
// and sizes of its active attributes and uniforms cached and setters for both. Every compiled program is
// registered with the running application so a lost GL context could rebuild it.
//
//     auto program = make<ShaderProgram>(vertexSource, fragmentSource);
//     if (!program->isCompiled()) throw VuzRuntimeException(program->getLog());

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/NumberBuffer.h"
#include "vuz/utils/ObjectIntMap.h"

namespace vuz {

class Application;
class Color;
class Matrix3;
class Matrix4;
class Vector2;
class Vector3;

class ShaderProgram : public Object, public Disposable {
public:
    // Conventional attribute names; TEXCOORD and BONEWEIGHT take a number after them.
    static constexpr const char *POSITION_ATTRIBUTE = "a_position";
    static constexpr const char *NORMAL_ATTRIBUTE = "a_normal";
    static constexpr const char *COLOR_ATTRIBUTE = "a_color";
    static constexpr const char *TEXCOORD_ATTRIBUTE = "a_texCoord";
    static constexpr const char *TANGENT_ATTRIBUTE = "a_tangent";
    static constexpr const char *BINORMAL_ATTRIBUTE = "a_binormal";
    static constexpr const char *BONEWEIGHT_ATTRIBUTE = "a_boneWeight";
    // Whether asking for a uniform the program lacks is an error.
    static inline bool pedantic = true;
    // Put in front of every vertex and fragment source.
    static inline std::string prependVertexCode;
    static inline std::string prependFragmentCode;

    // Construction compiles and links; failures leave isCompiled() false and the reasons in getLog().
    ShaderProgram(std::string vertexShader, std::string fragmentShader);
    ~ShaderProgram() override;

    // Queries.
    // The program's current info log once compiled, else what compiling and linking left.
    std::string getLog();
    bool isCompiled() const { return isCompiled_; }
    int32_t getHandle() const { return program_; }
    const std::string &getVertexShaderSource() const { return vertexShaderSource_; }
    const std::string &getFragmentShaderSource() const { return fragmentShaderSource_; }
    const std::vector<std::string> &getAttributes() const { return attributeNames_; }
    const std::vector<std::string> &getUniforms() const { return uniformNames_; }
    bool hasAttribute(const std::string &name) const { return attributes_.containsKey(name); }
    bool hasUniform(const std::string &name) const { return uniforms_.containsKey(name); }
    // Cached values without a GL query: -1 (locations) or 0 (types and sizes) when absent.
    int32_t getAttributeLocation(const std::string &name) const { return attributes_.get(name, -1); }
    int32_t getAttributeType(const std::string &name) const { return attributeTypes_.get(name, 0); }
    int32_t getAttributeSize(const std::string &name) const { return attributeSizes_.get(name, 0); }
    int32_t getUniformLocation(const std::string &name) const { return uniforms_.get(name, -1); }
    int32_t getUniformType(const std::string &name) const { return uniformTypes_.get(name, 0); }
    int32_t getUniformSize(const std::string &name) const { return uniformSizes_.get(name, 0); }
    // The location, asking GL once and caching the answer (also -1); a missing uniform is an error when pedantic.
    int32_t fetchUniformLocation(const std::string &name) { return fetchUniformLocation(name, pedantic); }
    int32_t fetchUniformLocation(const std::string &name, bool pedantic);

    // Uniforms, by name or by location.
    void setUniformi(const std::string &name, int32_t value);
    void setUniformi(int32_t location, int32_t value);
    void setUniformi(const std::string &name, int32_t x, int32_t y);
    void setUniformi(int32_t location, int32_t x, int32_t y);
    void setUniformi(const std::string &name, int32_t x, int32_t y, int32_t z);
    void setUniformi(int32_t location, int32_t x, int32_t y, int32_t z);
    void setUniformi(const std::string &name, int32_t x, int32_t y, int32_t z, int32_t w);
    void setUniformi(int32_t location, int32_t x, int32_t y, int32_t z, int32_t w);
    void setUniformf(const std::string &name, float value);
    void setUniformf(int32_t location, float value);
    void setUniformf(const std::string &name, float x, float y);
    void setUniformf(int32_t location, float x, float y);
    void setUniformf(const std::string &name, float x, float y, float z);
    void setUniformf(int32_t location, float x, float y, float z);
    void setUniformf(const std::string &name, float x, float y, float z, float w);
    void setUniformf(int32_t location, float x, float y, float z, float w);
    // Vectors of 1 to 4 floats: length / n vectors from values[offset].
    void setUniform1fv(const std::string &name, std::span<const float> values, int32_t offset, int32_t length);
    void setUniform1fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length);
    void setUniform2fv(const std::string &name, std::span<const float> values, int32_t offset, int32_t length);
    void setUniform2fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length);
    void setUniform3fv(const std::string &name, std::span<const float> values, int32_t offset, int32_t length);
    void setUniform3fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length);
    void setUniform4fv(const std::string &name, std::span<const float> values, int32_t offset, int32_t length);
    void setUniform4fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length);
    void setUniformMatrix(const std::string &name, const Matrix4 &matrix, bool transpose = false);
    void setUniformMatrix(int32_t location, const Matrix4 &matrix, bool transpose = false);
    void setUniformMatrix(const std::string &name, const Matrix3 &matrix, bool transpose = false);
    void setUniformMatrix(int32_t location, const Matrix3 &matrix, bool transpose = false);
    // From the buffer's first element (its position is set to 0).
    void setUniformMatrix3fv(const std::string &name, FloatBuffer &buffer, int32_t count, bool transpose);
    void setUniformMatrix4fv(const std::string &name, FloatBuffer &buffer, int32_t count, bool transpose);
    // length / 16 matrices from values[offset].
    void setUniformMatrix4fv(int32_t location, std::span<const float> values, int32_t offset, int32_t length);
    void setUniformMatrix4fv(const std::string &name, std::span<const float> values, int32_t offset, int32_t length);
    void setUniformf(const std::string &name, const Vector2 &values);
    void setUniformf(int32_t location, const Vector2 &values);
    void setUniformf(const std::string &name, const Vector3 &values);
    void setUniformf(int32_t location, const Vector3 &values);
    void setUniformf(const std::string &name, const Color &values);
    void setUniformf(int32_t location, const Color &values);

    // Vertex attributes; the name forms do nothing for an attribute the program lacks.
    void setVertexAttribute(const std::string &name, int32_t size, int32_t type, bool normalize, int32_t stride,
                            Buffer *buffer);
    void setVertexAttribute(int32_t location, int32_t size, int32_t type, bool normalize, int32_t stride,
                            Buffer *buffer);
    void setVertexAttribute(const std::string &name, int32_t size, int32_t type, bool normalize, int32_t stride,
                            int32_t offset);
    void setVertexAttribute(int32_t location, int32_t size, int32_t type, bool normalize, int32_t stride,
                            int32_t offset);
    void enableVertexAttribute(const std::string &name);
    void enableVertexAttribute(int32_t location);
    void disableVertexAttribute(const std::string &name);
    void disableVertexAttribute(int32_t location);
    // The constant value of an attribute without an array; the location is passed on unchecked.
    void setAttributef(const std::string &name, float value1, float value2, float value3, float value4);

    // Use and release.
    void bind();
    void begin() { bind(); }
    void end() {}
    void dispose() override;

    // Statics: the managed programs of each application.
    static void invalidateAllShaderPrograms(Application *app);
    static void clearAllShaderPrograms(Application *app);
    static std::string getManagedStatus();
    static int32_t getNumManagedShaderPrograms();

private:
    std::string log_;
    bool isCompiled_ = false;
    ObjectIntMap<std::string> uniforms_, uniformTypes_, uniformSizes_;
    std::vector<std::string> uniformNames_;
    ObjectIntMap<std::string> attributes_, attributeTypes_, attributeSizes_;
    std::vector<std::string> attributeNames_;
    int32_t program_ = -1;
    int32_t vertexShaderHandle_ = -1;
    int32_t fragmentShaderHandle_ = -1;
    std::string vertexShaderSource_;
    std::string fragmentShaderSource_;
    bool invalidated_ = false;
    bool disposed_ = false;
    // The application this program is registered with, while it is.
    Application *registeredIn_ = nullptr;
    bool registered_ = false;
    Ref<IntBuffer> params_;
    Ref<IntBuffer> type_;

    void compileShaders(const std::string &vertexShader, const std::string &fragmentShader);
    int32_t loadShader(int32_t type, const std::string &source);
    int32_t linkProgram(int32_t program);
    int32_t createProgram();
    // Deletes the GL objects that a failed compile or link left behind.
    void deleteLeftovers();
    void fetchUniforms();
    void fetchAttributes();
    int32_t fetchAttributeLocation(const std::string &name);
    void checkManaged();
    void unregister();
};

} // namespace vuz
