/*
 * Draws a camera's meshes, sky and screen-space triangles with one OpenGL shader program into an
 * offscreen framebuffer, then copies colour and depth back into the render texture's own arrays.
 * Shared builds the single renderer; after that a render runs from Begin, through SetShadow and
 * the draw calls, to End. The target pointer marks an open render, and outside one the draw calls
 * and SetShadow return at once. The draws share one vertex buffer and one set of uniforms, which
 * keep their values from draw to draw, so a draw has to set whatever its shader path reads.
 */
#include "engine/render/GLRenderer.h"

#include <GL/glcorearb.h>
#include <algorithm>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/render/EglContext.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Texture.h"

namespace engine::detail {

namespace {

// Pixel arrays go to and from GL as GL_RGBA with GL_UNSIGNED_BYTE, four bytes a pixel. With any
// other size, every pixel after the first would be read from the wrong place.
static_assert(sizeof(Color32) == 4, "render texture pixels are uploaded as RGBA8");

// Entry points come from eglGetProcAddress, so only libEGL is linked.
#define VQ_GL_FUNCTIONS(X)                                                                                             \
    X(PFNGLGETERRORPROC, glGetError)                                                                                   \
    X(PFNGLENABLEPROC, glEnable)                                                                                       \
    X(PFNGLDISABLEPROC, glDisable)                                                                                     \
    X(PFNGLVIEWPORTPROC, glViewport)                                                                                   \
    X(PFNGLSCISSORPROC, glScissor)                                                                                     \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                               \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                                                                               \
    X(PFNGLCLEARPROC, glClear)                                                                                         \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                                 \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                                 \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                                   \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                                 \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                             \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                               \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                             \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                                       \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                             \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                               \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                                                         \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                                     \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                                     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                                       \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                                     \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                               \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                               \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                                     \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                           \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                               \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                           \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                           \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                                         \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                             \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                                   \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                           \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                                         \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                           \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                             \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                                 \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                               \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                                 \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                                 \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                                 \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                                 \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                                 \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv)                                                                               \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv)                                                                               \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                                                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)

// Holds one pointer per entry of the list above, named like the GL function itself, so calls read
// gl.glClear(...). Adding an entry to the list both declares the pointer and makes Load fetch it.
// Until Load has run they are null.
struct Api {
#define VQ_GL_FIELD(type, name) type name = nullptr;
    VQ_GL_FUNCTIONS(VQ_GL_FIELD)
#undef VQ_GL_FIELD
};

// The shader's light arrays; more lights in a scene are left out.
constexpr int kMaxLights = 16;
// That is 4 + 3 + 2 + 4 floats, starting at offsets 0, 4, 7 and 9. SetVertexLayout and the code
// that fills vertexScratch in the three draw methods rely on the same order, so a change here has
// to reach all of them.
constexpr int kFloatsPerVertex = 13; // position xyzw, normal, uv, colour rgba

// Lambert per pixel with ambient, as the software rasteriser lights, the sun
// light's share held back where the shadow map says it is blocked; the main
// texture multiplies and transparent geometry blends by alpha.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform vec4 uColor;
uniform vec2 uUVScale;
uniform vec2 uUVOffset;
out vec4 vColor;
out vec2 vUV;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    gl_Position = uMVP * aPosition;
    vColor = uColor * aColor;
    vWorld = (uModel * vec4(aPosition.xyz, 1.0)).xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUV = aUV * uUVScale + uUVOffset;
}
)";

// The light arrays hold 16 entries and must match kMaxLights; the 2048 in SunReaches must match
// ShadowMap::kSize. Points outside the shadow map count as lit. A point light fades linearly: with
// range 10, a surface 4 away gets 0.6 of it, and one beyond 10 gets none. With no lights at all a
// lit surface keeps its plain colour, without ambient. The sky path returns early; direction (0,
// 0, 1) reads the panorama's centre, and (1, 0, 0) reads u = 0.75.
const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
in vec3 vWorld;
in vec3 vNormal;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uBlend;
uniform int uLit;
uniform int uLightCount;
uniform int uLightDirectional[16];
uniform vec3 uLightDirection[16];
uniform vec3 uLightPosition[16];
uniform vec3 uLightColor[16];
uniform float uLightRange[16];
uniform vec3 uAmbient;
uniform sampler2D uShadowMap;
uniform int uShadowLight;
uniform int uReceiveShadows;
uniform float uShadowStrength;
uniform float uShadowOffset;
uniform float uShadowBias;
uniform mat4 uShadowMatrix;
uniform int uSky;
uniform mat4 uSkyInverse;
uniform vec4 uViewport;
out vec4 fragColor;
float SunReaches(vec3 p, vec3 n) {
    vec3 m = (uShadowMatrix * vec4(p + n * uShadowOffset, 1.0)).xyz;
    ivec2 t = ivec2(floor(m.xy * 2048.0));
    if (t.x < 0 || t.y < 0 || t.x >= 2048 || t.y >= 2048) return 1.0;
    return m.z - uShadowBias > texelFetch(uShadowMap, t, 0).r ? 0.0 : 1.0;
}
void main() {
    if (uSky == 1) {
        // The panorama in this pixel's direction, times the tint.
        vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
        vec4 a = uSkyInverse * vec4(ndc, -1.0, 1.0);
        vec4 b = uSkyInverse * vec4(ndc, 1.0, 1.0);
        vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
        vec2 uv = vec2(0.5 + atan(d.x, d.z) / 6.28318531, 0.5 + asin(clamp(d.y, -1.0, 1.0)) / 3.14159265);
        fragColor = vec4((texture(uTexture, uv) * vColor).rgb, 1.0);
        return;
    }
    vec4 c = vColor;
    if (uLit == 1 && uLightCount > 0) {
        float len = length(vNormal);
        vec3 n = len > 1e-5 ? vNormal / len : vec3(0.0);
        vec3 sum = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            float d = 0.0;
            if (uLightDirectional[i] == 1) {
                d = max(0.0, dot(n, -uLightDirection[i]));
                if (i == uShadowLight && uReceiveShadows == 1 && d > 0.0)
                    d *= 1.0 - uShadowStrength * (1.0 - SunReaches(vWorld, n));
            } else {
                vec3 to = uLightPosition[i] - vWorld;
                float dist = length(to);
                if (dist <= 0.0 || dist > uLightRange[i]) continue;
                d = max(0.0, dot(n, to / dist)) * (1.0 - dist / uLightRange[i]);
            }
            sum += uLightColor[i] * d;
        }
        c.rgb *= sum;
    }
    if (uTextured == 1) c *= texture(uTexture, vUV);
    if (uBlend == 1) {
        c.a = clamp(c.a, 0.0, 1.0);
        if (c.a <= 0.0) discard;
        fragColor = c;
    } else {
        fragColor = vec4(c.rgb, 1.0);
    }
}
)";

// A static inside a function is built at its first use, so the text exists whenever Shared or
// failure() asks for it. Load and Compile write into it through their error parameter.
std::string& Failure() {
    static std::string text;
    return text;
}

// Row-major floats for glUniformMatrix4fv with transpose = GL_TRUE.
const float* Rows(const Matrix4x4& m) { return &m.m[0][0]; }

} // namespace

// Everything the renderer keeps: GL objects made once and reused by later renders, and the state
// of the render now open. The context must be set before Load is called.
struct GLRenderer::Impl {
    // Not owned; Shared fills it in from the process-wide context.
    EglContext* context = nullptr;
    Api gl;
    // Zero means not made yet. Compile makes the program, vertex array, buffers and framebuffer
    // object, EnsureFramebuffer the colour and depth textures, and SetShadow the shadow texture
    // when it is first needed.
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, fbo = 0, colorTex = 0, depthTex = 0, shadowTex = 0;
    // Size of the current colour and depth textures, or 0 when the last attempt to build them
    // failed.
    int fboWidth = 0, fboHeight = 0;
    std::uint64_t shadowGeneration = 0; // the shadow map in shadowTex
    struct Uniforms {
        // Compile fills these by position, so its list must follow this order exactly. All have
        // the same type, so two swapped entries would still compile and would send values to the
        // wrong uniforms. A uniform that the linker dropped gets -1, which the glUniform calls
        // ignore.
        GLint mvp, model, normalMatrix, color, uvScale, uvOffset, lit, lightCount, lightDirectional, lightDirection,
            lightPosition, lightColor, lightRange, ambient, texture, textured, blend, shadowMap, shadowLight,
            receiveShadows, shadowStrength, shadowOffset, shadowBias, shadowMatrix, sky, skyInverse, viewport;
    } u{};

    // Current camera render.
    RenderTexture* target = nullptr;
    // The camera's rectangle in target pixels; x1 and y1 lie just outside it, so its width is x1 -
    // x0.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Matrix4x4 viewProj;
    // Filled again by each draw and kept between them, so its memory is reused.
    std::vector<float> vertexScratch;
    // Textures are uploaded once per camera render; names are reused.
    std::unordered_map<const Texture*, GLuint> uploaded;
    // The first poolUsed names are taken in this render. Begin sets the count back to 0, and the
    // names are then handed out again with new contents, so the pool grows only when a render uses
    // more textures than any before it.
    std::vector<GLuint> texturePool;
    size_t poolUsed = 0;

    bool Load(std::string& error);
    bool Compile(std::string& error);
    bool EnsureFramebuffer(int width, int height);
    GLuint Upload(const Texture& texture);
    void SetVertexLayout();
};

// Fetches the entry points in list order and stops at the first that is missing, putting its name
// in the error. Compile calls through these pointers, so this must succeed first.
bool GLRenderer::Impl::Load(std::string& error) {
#define VQ_GL_LOAD(type, name)                                                                                         \
    gl.name = reinterpret_cast<type>(context->Proc(#name));                                                            \
    if (!gl.name) {                                                                                                    \
        error = "missing GL entry point " #name;                                                                       \
        return false;                                                                                                  \
    }
    VQ_GL_FUNCTIONS(VQ_GL_LOAD)
#undef VQ_GL_LOAD
    return true;
}

// Builds the program, looks up its uniforms and makes the vertex array, buffers and framebuffer
// object. On failure it returns false with the compiler's or linker's log in the error, and Shared
// then gives up on the renderer.
bool GLRenderer::Impl::Compile(std::string& error) {
    // Returns 0 on failure, a name GL never gives to a real shader.
    auto shader = [&](GLenum type, const char* source) -> GLuint {
        GLuint s = gl.glCreateShader(type);
        gl.glShaderSource(s, 1, &source, nullptr);
        gl.glCompileShader(s);
        GLint ok = 0;
        gl.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader compile failed: ") + log;
            gl.glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = shader(GL_VERTEX_SHADER, kVertexShader);
    if (!vs) return false;
    GLuint fs = shader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!fs) return false;
    program = gl.glCreateProgram();
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    gl.glLinkProgram(program);
    // Shaders still attached are only marked for deletion here; GL keeps them until the program
    // itself goes.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        return false;
    }
    auto loc = [&](const char* name) { return gl.glGetUniformLocation(program, name); };
    u = {loc("uMVP"),
         loc("uModel"),
         loc("uNormalMatrix"),
         loc("uColor"),
         loc("uUVScale"),
         loc("uUVOffset"),
         loc("uLit"),
         loc("uLightCount"),
         loc("uLightDirectional"),
         loc("uLightDirection"),
         loc("uLightPosition"),
         loc("uLightColor"),
         loc("uLightRange"),
         loc("uAmbient"),
         loc("uTexture"),
         loc("uTextured"),
         loc("uBlend"),
         loc("uShadowMap"),
         loc("uShadowLight"),
         loc("uReceiveShadows"),
         loc("uShadowStrength"),
         loc("uShadowOffset"),
         loc("uShadowBias"),
         loc("uShadowMatrix"),
         loc("uSky"),
         loc("uSkyInverse"),
         loc("uViewport")};
    // The core profile draws only with a vertex array bound. It remembers the element buffer and,
    // for each attribute, the array buffer bound when its pointer was set. Both buffers are
    // therefore bound after the vertex array and before SetVertexLayout, and later draws need only
    // the vertex array that Begin binds.
    gl.glGenVertexArrays(1, &vao);
    gl.glBindVertexArray(vao);
    gl.glGenBuffers(1, &vbo);
    gl.glGenBuffers(1, &ibo);
    gl.glBindBuffer(GL_ARRAY_BUFFER, vbo);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    SetVertexLayout();
    gl.glGenFramebuffers(1, &fbo);
    return true;
}

void GLRenderer::Impl::SetVertexLayout() {
    // The stride is 13 * 4 = 52 bytes. The pointers that at() makes are really byte offsets into
    // the bound vertex buffer: 0 for position, 16 for normal, 28 for uv and 36 for colour.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto at = [](int floats) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(floats) * sizeof(float)); };
    gl.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(0));
    gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(4));
    gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(7));
    gl.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(9));
    for (GLuint i = 0; i < 4; ++i) gl.glEnableVertexAttribArray(i);
}

// Makes the offscreen colour and depth textures fit the target. They are kept while the size stays
// the same, so cameras that alternate between two target sizes rebuild them each time. New
// textures have undefined contents, which Begin then clears or overwrites within the camera's
// rectangle.
bool GLRenderer::Impl::EnsureFramebuffer(int width, int height) {
    if (fboWidth == width && fboHeight == height && colorTex) return true;
    if (colorTex) gl.glDeleteTextures(1, &colorTex);
    if (depthTex) gl.glDeleteTextures(1, &depthTex);
    gl.glGenTextures(1, &colorTex);
    gl.glBindTexture(GL_TEXTURE_2D, colorTex);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glGenTextures(1, &depthTex);
    gl.glBindTexture(GL_TEXTURE_2D, depthTex);
    // Depth is stored as 32-bit float, the same form as the target's depth array, so values
    // survive the trip back and up again when a later camera draws over this one.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("OpenGL renderer: framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
                        " is incomplete");
        // With the size at 0 the next call does not take the early return above, but deletes these
        // textures and tries again.
        fboWidth = fboHeight = 0;
        return false;
    }
    fboWidth = width;
    fboHeight = height;
    return true;
}

// Gives the GL name that holds this texture for the current render, sending the pixels only at its
// first use. Pixels changed after that use are not picked up until the next Begin.
GLuint GLRenderer::Impl::Upload(const Texture& texture) {
    // A hit returns without binding anything, which is why the callers bind the name themselves.
    if (auto it = uploaded.find(&texture); it != uploaded.end()) return it->second;
    if (poolUsed == texturePool.size()) {
        GLuint name = 0;
        gl.glGenTextures(1, &name);
        texturePool.push_back(name);
    }
    GLuint name = texturePool[poolUsed++];
    // Unit 1 holds the shadow map, so the upload must happen on unit 0 or it would replace that
    // binding.
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    static const Color32 white(255, 255, 255, 255), black(0, 0, 0, 255);
    // One white pixel stands in for an empty Texture2D or another texture type, so multiplying by
    // it leaves the surface colour alone. A render texture that is not created or has no pixels
    // yet shows as black instead.
    const Color32* pixels = &white;
    int w = 1, h = 1;
    if (auto* t2 = dynamic_cast<const Texture2D*>(&texture)) {
        if (!t2->data().empty()) pixels = t2->data().data(), w = t2->width(), h = t2->height();
    } else if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
        pixels = &black;
        if (rt->IsCreated() && !rt->colors().empty()) pixels = rt->colors().data(), w = rt->width(), h = rt->height();
    }
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // A pooled name still has the settings of the texture it held before, so filter and wrap are
    // set at each upload. Modes other than Point filter linearly, and modes other than Clamp
    // repeat. No mipmaps are made, so the minifying filter must be one that does not ask for them.
    GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    uploaded.emplace(&texture, name);
    return name;
}

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {}
GLRenderer::~GLRenderer() = default;

// Creates the renderer at the first call and returns the same pointer from then on. A failure is
// remembered too: later calls return null without trying again, and failure() keeps the reason.
GLRenderer* GLRenderer::Shared() {
    // Lives as long as the context it draws with (the whole process).
    static GLRenderer* shared = [] {
        EglContext* context = EglContext::Shared();
        if (!context) {
            Failure() = EglContext::failure();
            return static_cast<GLRenderer*>(nullptr);
        }
        auto* r = new GLRenderer();
        r->impl_->context = context;
        // Load comes first because Compile already calls through the pointers it fills. The ||
        // also skips Compile after a failed Load, so the error text names the first problem.
        if (!r->impl_->Load(Failure()) || !r->impl_->Compile(Failure())) {
            delete r;
            return static_cast<GLRenderer*>(nullptr);
        }
        return r;
    }();
    return shared;
}

const std::string& GLRenderer::failure() { return Failure(); }
// Shared sets the context before it hands out a renderer, so there is no null check here.
const std::string& GLRenderer::description() const { return impl_->context->description(); }
// True from a successful Begin until End; a Begin that failed leaves it false.
bool GLRenderer::active() const { return impl_->target != nullptr; }

// Opens a render into one rectangle of the target. Only a pointer to the target is kept, so it
// must stay alive until End, and the rectangle must lie inside it because both ends index its
// arrays with it. On false no render is open, and the draw calls that follow do nothing.
bool GLRenderer::Begin(RenderTexture& target, int x0, int y0, int x1, int y1, const Matrix4x4& viewProj, bool cleared,
                       const Color& clearColor, const std::vector<LightData>& lights, const Color& ambient) {
    Impl& m = *impl_;
    // A render left open is finished first, so its pixels reach their own target before the shared
    // framebuffer is reused.
    if (m.target) End();
    if (!m.context->MakeCurrent()) {
        Debug::LogError("OpenGL renderer: the context cannot be made current");
        return false;
    }
    const Api& gl = m.gl;
    int width = target.width(), height = target.height();
    if (!m.EnsureFramebuffer(width, height)) return false;
    m.target = &target;
    m.x0 = x0, m.y0 = y0, m.x1 = x1, m.y1 = y1;
    m.viewProj = viewProj;
    // Textures may have changed since the last render, so the uploads are forgotten and the pool
    // starts again from its first name.
    m.uploaded.clear();
    m.poolUsed = 0;

    gl.glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    // The viewport maps clip space onto the rectangle but does not limit glClear. The scissor
    // does, and keeps the clear inside the camera's part.
    gl.glViewport(x0, y0, x1 - x0, y1 - y0);
    gl.glScissor(x0, y0, x1 - x0, y1 - y0);
    gl.glEnable(GL_SCISSOR_TEST);
    if (cleared) {
        gl.glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        gl.glClearDepth(1.0);
        // The depth mask also governs glClear. If the last draw of the previous render had depth
        // writes off, the depth clear would do nothing without this line.
        gl.glDepthMask(GL_TRUE);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // What earlier cameras drew stays under this one.
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Index of the rectangle's first pixel in the target's arrays. With width 640, x0 = 320
        // and y0 = 100 it is 100 * 640 + 320 = 64320. The row length set above makes GL step a
        // full target row from line to line, even though it copies only x1 - x0 pixels of each.
        size_t first = static_cast<size_t>(y0) * static_cast<size_t>(width) + static_cast<size_t>(x0);
        gl.glBindTexture(GL_TEXTURE_2D, m.colorTex);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                           target.colors().data() + first);
        gl.glBindTexture(GL_TEXTURE_2D, m.depthTex);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_DEPTH_COMPONENT, GL_FLOAT,
                           target.depths().data() + first);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    gl.glUseProgram(m.program);
    gl.glBindVertexArray(m.vao);
    gl.glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
    gl.glDepthFunc(GL_LEQUAL);
    // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75. With the colour factors it would be 0.25 + 0.25 = 0.5, and the result would
    // become more transparent.
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glCullFace(GL_BACK);
    // Samplers take texture unit numbers, not texture names: surface pictures on unit 0, the
    // shadow map on unit 1.
    gl.glUniform1i(m.u.texture, 0);
    gl.glUniform1i(m.u.shadowMap, 1);
    // No light has index -1, so nothing is shadowed until SetShadow names a light. It has to be
    // called after Begin, which would otherwise undo it.
    gl.glUniform1i(m.u.shadowLight, -1);
    gl.glUniform1i(m.u.sky, 0);

    int count = std::min(kMaxLights, static_cast<int>(lights.size()));
    // Static, so the warning comes once per process and not at each camera render.
    static bool warned = false;
    if (static_cast<int>(lights.size()) > kMaxLights && !warned) {
        warned = true;
        Debug::LogWarning("OpenGL renderer: " + std::to_string(lights.size()) + " lights, only the first " +
                          std::to_string(kMaxLights) + " are drawn");
    }
    // Vectors are packed three floats to a light, as glUniform3fv expects; light 2 has its colour
    // at indices 6 to 8.
    int directional[kMaxLights] = {};
    float direction[kMaxLights * 3] = {}, position[kMaxLights * 3] = {}, color[kMaxLights * 3] = {},
                                 range[kMaxLights] = {};
    for (int i = 0; i < count; ++i) {
        const LightData& l = lights[static_cast<size_t>(i)];
        directional[i] = l.directional ? 1 : 0;
        const float d[3] = {l.direction.x, l.direction.y, l.direction.z},
                    p[3] = {l.position.x, l.position.y, l.position.z}, c[3] = {l.color.r, l.color.g, l.color.b};
        std::copy(d, d + 3, direction + i * 3);
        std::copy(p, p + 3, position + i * 3);
        std::copy(c, c + 3, color + i * 3);
        range[i] = l.range;
    }
    // With a count of 0 the arrays keep the previous render's values, which does no harm because
    // the shader reads entries only below the count.
    gl.glUniform1i(m.u.lightCount, count);
    if (count > 0) {
        gl.glUniform1iv(m.u.lightDirectional, count, directional);
        gl.glUniform3fv(m.u.lightDirection, count, direction);
        gl.glUniform3fv(m.u.lightPosition, count, position);
        gl.glUniform3fv(m.u.lightColor, count, color);
        gl.glUniform1fv(m.u.lightRange, count, range);
    }
    gl.glUniform3f(m.u.ambient, ambient.r, ambient.g, ambient.b);
    return true;
}

// Packs the mesh's separate arrays into one buffer and draws it as triangles. Without an open
// render, vertices or indices it draws nothing. Indices are passed on unchanged, so they must stay
// below the vertex count.
void GLRenderer::DrawMesh(const MeshDraw& d) {
    Impl& m = *impl_;
    if (!m.target || !d.vertices || !d.indices) return;
    const Api& gl = m.gl;
    const auto& vs = *d.vertices;
    size_t n = vs.size();
    // An optional array counts only if it has one entry per vertex. Otherwise it is treated as
    // absent, and the vertices get an up normal, a zero uv or white, which also keeps the loop
    // below within bounds.
    bool hasNormals = d.normals && d.normals->size() == n;
    bool hasUV = d.uv && d.uv->size() == n;
    bool hasColors = d.colors && d.colors->size() == n;
    // Rounds down to whole triangles: 8 indices draw 6.
    size_t indexCount = d.indices->size() / 3 * 3;
    if (n == 0 || indexCount == 0) return;
    auto& buf = m.vertexScratch;
    buf.resize(n * kFloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        float* o = buf.data() + i * kFloatsPerVertex;
        Vector3 nrm = hasNormals ? (*d.normals)[i] : Vector3::up;
        Vector2 uv = hasUV ? (*d.uv)[i] : Vector2::zero;
        Color c = hasColors ? (*d.colors)[i] : Color::white;
        const float v[kFloatsPerVertex] = {vs[i].x, vs[i].y, vs[i].z, 1.0f, nrm.x, nrm.y, nrm.z,
                                           uv.x,    uv.y,    c.r,     c.g,  c.b,   c.a};
        std::copy(v, v + kFloatsPerVertex, o);
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // A new store per draw lets the driver keep the old one for a draw still in progress, instead
    // of waiting for it.
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buf.size() * sizeof(float)), buf.data(), GL_STREAM_DRAW);
    // The element buffer needs no bind here, since it belongs to the vertex array that Begin
    // bound.
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)),
                    d.indices->data(), GL_STREAM_DRAW);

    Matrix4x4 mvp = m.viewProj * d.model;
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly. Under
    // scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular to the
    // stretched edge (2, -1, 0). Its length changes, so the fragment shader normalises it.
    Matrix4x4 normalMatrix = Matrix4x4::Transpose(Matrix4x4::Inverse(d.model));
    gl.glUniformMatrix4fv(m.u.mvp, 1, GL_TRUE, Rows(mvp));
    gl.glUniformMatrix4fv(m.u.model, 1, GL_TRUE, Rows(d.model));
    gl.glUniformMatrix4fv(m.u.normalMatrix, 1, GL_TRUE, Rows(normalMatrix));
    gl.glUniform4f(m.u.color, d.color.r, d.color.g, d.color.b, d.color.a);
    gl.glUniform2f(m.u.uvScale, d.uvScale.x, d.uvScale.y);
    gl.glUniform2f(m.u.uvOffset, d.uvOffset.x, d.uvOffset.y);
    gl.glUniform1i(m.u.lit, d.lit ? 1 : 0);
    gl.glUniform1i(m.u.receiveShadows, d.receiveShadows ? 1 : 0);
    gl.glUniform1i(m.u.blend, d.blend ? 1 : 0);
    gl.glUniform1i(m.u.textured, d.texture ? 1 : 0);
    if (d.texture) {
        GLuint tex = m.Upload(*d.texture);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, tex);
    }
    if (d.blend)
        gl.glEnable(GL_BLEND);
    else
        gl.glDisable(GL_BLEND);
    // Set by each draw, because the mask stays as the previous one left it.
    gl.glDepthMask(d.writeDepth ? GL_TRUE : GL_FALSE);
    if (d.cull == 0) {
        gl.glDisable(GL_CULL_FACE);
    } else {
        // Front faces run clockwise on screen; a mirroring model swaps them.
        gl.glEnable(GL_CULL_FACE);
        gl.glFrontFace(d.cull > 0 ? GL_CW : GL_CCW);
    }
    // The null pointer is a byte offset of 0 into the bound element buffer.
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
}

// Makes one light cast shadows for the rest of the open render. `light` is an index into the
// lights given to Begin, and the shader applies the map only if that light is directional.
// Strength is the share of light taken away where it is blocked: at 0.7 a blocked surface keeps
// 0.3 of it.
void GLRenderer::SetShadow(const ShadowMap& map, int light, float strength) {
    Impl& m = *impl_;
    if (!m.target) return;
    const Api& gl = m.gl;
    if (!m.shadowTex) {
        gl.glGenTextures(1, &m.shadowTex);
        gl.glActiveTexture(GL_TEXTURE1);
        gl.glBindTexture(GL_TEXTURE_2D, m.shadowTex);
        // GL's default minifying filter wants mipmaps. Without this setting the texture would
        // count as incomplete, and the shader's depth lookups would be undefined.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    gl.glActiveTexture(GL_TEXTURE1);
    gl.glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    // An unchanged map is not sent again (16 MB a render).
    if (m.shadowGeneration != map.generation()) {
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // One 32-bit float per texel, so the depths that the shader compares are not rounded.
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, ShadowMap::kSize, ShadowMap::kSize, 0, GL_RED, GL_FLOAT,
                        map.depths().data());
        m.shadowGeneration = map.generation();
    }
    // Back to unit 0, which the glBindTexture calls in Begin and EnsureFramebuffer count on. If
    // unit 1 stayed active, they would replace the shadow map's binding.
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glUniform1i(m.u.shadowLight, light);
    gl.glUniform1f(m.u.shadowStrength, strength);
    // The offset moves the tested point along its normal and the bias lowers its depth; both keep
    // a surface from shadowing itself.
    gl.glUniform1f(m.u.shadowOffset, map.normalOffset());
    gl.glUniform1f(m.u.shadowBias, map.bias());
    gl.glUniformMatrix4fv(m.u.shadowMatrix, 1, GL_TRUE, Rows(map.worldToMap()));
}

// Fills the camera's rectangle with the panorama, using two triangles that cover clip space; the
// fragment shader finds each pixel's direction from the inverse matrix. It ignores depth and
// writes none, so it must come before the geometry, which it would otherwise paint over.
void GLRenderer::DrawSky(const Texture& picture, const Color& tint, const Matrix4x4& inverseViewProj) {
    Impl& m = *impl_;
    if (!m.target) return;
    const Api& gl = m.gl;
    static const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    auto& buf = m.vertexScratch;
    buf.assign(6 * kFloatsPerVertex, 0.0f);
    for (int i = 0; i < 6; ++i) {
        float* o = buf.data() + i * kFloatsPerVertex;
        o[0] = corners[i][0], o[1] = corners[i][1], o[2] = 1.0f, o[3] = 1.0f;
        // The tint travels as the vertex colour. Normal and uv stay zero, since the sky path reads
        // neither.
        o[9] = tint.r, o[10] = tint.g, o[11] = tint.b, o[12] = 1.0f;
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buf.size() * sizeof(float)), buf.data(), GL_STREAM_DRAW);
    // The corners are already in clip space, so the matrix must leave them as they are.
    gl.glUniformMatrix4fv(m.u.mvp, 1, GL_TRUE, Rows(Matrix4x4::identity));
    gl.glUniform4f(m.u.color, 1, 1, 1, 1);
    gl.glUniform1i(m.u.sky, 1);
    gl.glUniformMatrix4fv(m.u.skyInverse, 1, GL_TRUE, Rows(inverseViewProj));
    // gl_FragCoord counts from the framebuffer's corner, not the camera's. With x0 = 320 and width
    // 320, x = 480 gives (480 - 320) / 320 * 2 - 1 = 0, the middle of the view.
    gl.glUniform4f(m.u.viewport, static_cast<float>(m.x0), static_cast<float>(m.y0), static_cast<float>(m.x1 - m.x0),
                   static_cast<float>(m.y1 - m.y0));
    GLuint tex = m.Upload(picture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, tex);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    gl.glDisable(GL_CULL_FACE);
    gl.glDrawArrays(GL_TRIANGLES, 0, 6);
    // The sky switch and the depth test are put back here because the other draws set neither.
    // Left as they were, the next mesh would show the panorama and ignore depth.
    gl.glUniform1i(m.u.sky, 0);
    gl.glEnable(GL_DEPTH_TEST);
}

// Draws triangles already projected to target pixels, with depth from 0 to 1 and 1/w per vertex.
// The count is rounded down to whole triangles. They are drawn unlit and untextured, from both
// sides.
void GLRenderer::DrawScreenTriangles(const ScreenVertex* vertices, size_t count, bool blend, bool writeDepth) {
    Impl& m = *impl_;
    if (!m.target || count < 3) return;
    const Api& gl = m.gl;
    count = count / 3 * 3;
    float w = static_cast<float>(m.x1 - m.x0), h = static_cast<float>(m.y1 - m.y0);
    auto& buf = m.vertexScratch;
    buf.resize(count * kFloatsPerVertex);
    for (size_t i = 0; i < count; ++i) {
        const ScreenVertex& v = vertices[i];
        // Back to clip space, so colours interpolate as the software rasteriser's do.
        float cw = v.invW != 0.0f ? 1.0f / v.invW : 1.0f;
        // Pixel to -1..1, then times w below. In a rectangle from 0 to 200, x = 150 gives 0.5;
        // with invW = 0.25, w is 4 and clip x is 2. The GPU divides by w again and lands on 0.5,
        // but now interpolates colour with perspective.
        float nx = (v.x - static_cast<float>(m.x0)) / w * 2.0f - 1.0f;
        float ny = (v.y - static_cast<float>(m.y0)) / h * 2.0f - 1.0f;
        float nz = v.z * 2.0f - 1.0f;
        // The up normal and zero uv only fill the layout, because lighting and texturing are
        // switched off below.
        const float out[kFloatsPerVertex] = {nx * cw, ny * cw, nz * cw,   cw,        0,         1,        0,
                                             0,       0,       v.color.r, v.color.g, v.color.b, v.color.a};
        std::copy(out, out + kFloatsPerVertex, buf.data() + i * kFloatsPerVertex);
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buf.size() * sizeof(float)), buf.data(), GL_STREAM_DRAW);
    gl.glUniformMatrix4fv(m.u.mvp, 1, GL_TRUE, Rows(Matrix4x4::identity));
    gl.glUniform4f(m.u.color, 1, 1, 1, 1);
    gl.glUniform2f(m.u.uvScale, 1, 1);
    gl.glUniform2f(m.u.uvOffset, 0, 0);
    // An earlier mesh may have left lighting or a texture on, so both are turned off. The model
    // matrix can keep its old value, since only the lighting path uses the world position made
    // from it.
    gl.glUniform1i(m.u.lit, 0);
    gl.glUniform1i(m.u.textured, 0);
    gl.glUniform1i(m.u.blend, blend ? 1 : 0);
    if (blend)
        gl.glEnable(GL_BLEND);
    else
        gl.glDisable(GL_BLEND);
    gl.glDepthMask(writeDepth ? GL_TRUE : GL_FALSE);
    gl.glDisable(GL_CULL_FACE);
    gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

// Closes the render by copying the rectangle's colour and depth into the target's arrays; until
// then the drawing exists only in the framebuffer. glReadPixels waits for the GPU to finish, so
// the arrays are complete on return. Without an open render it does nothing.
void GLRenderer::End() {
    Impl& m = *impl_;
    if (!m.target) return;
    const Api& gl = m.gl;
    RenderTexture& target = *m.target;
    m.target = nullptr;
    int width = target.width();
    // The same offset as in Begin. Together with the pack row length it puts each row back in its
    // place and leaves the target's pixels outside the rectangle untouched.
    size_t first = static_cast<size_t>(m.y0) * static_cast<size_t>(width) + static_cast<size_t>(m.x0);
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, width);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.glReadPixels(m.x0, m.y0, m.x1 - m.x0, m.y1 - m.y0, GL_RGBA, GL_UNSIGNED_BYTE, target.colors().data() + first);
    // Depth goes back too, because a later camera that does not clear uploads it in Begin and
    // tests against it.
    gl.glReadPixels(m.x0, m.y0, m.x1 - m.x0, m.y1 - m.y0, GL_DEPTH_COMPONENT, GL_FLOAT, target.depths().data() + first);
    // Back to the default, so that a later readback is not spaced by this target's width.
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL holds an error until it is asked, so this one check covers the calls of the whole render,
    // though it cannot tell which of them failed.
    if (GLenum err = gl.glGetError(); err != GL_NO_ERROR)
        Debug::LogError("OpenGL renderer: GL error " + std::to_string(err) + " in a camera render");
    // The keys are plain addresses. After the render a texture may be freed and another created at
    // the same address, which would then be taken for the old one.
    m.uploaded.clear();
}

} // namespace engine::detail
