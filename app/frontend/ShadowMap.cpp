#include "app/frontend/ShadowMap.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/frontend/Gl.h"
#include "platform/engine/Log.h"
#include "platform/math/Quaternion.h"

namespace app::frontend {

namespace {

// Everything but the shadow lookup is worked out per vertex: the ground's baked colours (lit in the vertex
// colour, in shade in the secondary colour) under the fog, and the fade of the shadows towards the map's edge, so
// its border never shows as a line on the ground. Per pixel: one hardware-filtered lookup (the compared depth map
// is linearly filtered, a 2x2 percentage-closer filter in itself) mixing the two.
constexpr const char* k_ShadowVertexShader = R"(#version 120
uniform mat4 u_shadowMatrix;
uniform int u_fog;
varying vec3 v_shadow;
varying vec3 v_shade;
varying vec3 v_sun;
void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = gl_ProjectionMatrix * eye;
    v_shadow = (u_shadowMatrix * gl_Vertex).xyz;
    float fog = u_fog == 1 ? clamp((gl_Fog.end - abs(eye.z)) * gl_Fog.scale, 0.0, 1.0) : 1.0;
    float edge = smoothstep(0.8, 1.0, max(abs(v_shadow.x - 0.5), abs(v_shadow.y - 0.5)) * 2.0);
    vec3 sun = (gl_Color.rgb - gl_SecondaryColor.rgb) * fog;
    v_shade = mix(gl_Fog.color.rgb, gl_SecondaryColor.rgb, fog) + sun * edge;
    v_sun = sun * (1.0 - edge);
}
)";

constexpr const char* k_ShadowFragmentShader = R"(#version 120
uniform sampler2DShadow u_map;
varying vec3 v_shadow;
varying vec3 v_shade;
varying vec3 v_sun;
void main() {
    gl_FragColor = vec4(v_shade + v_sun * shadow2D(u_map, v_shadow).r, 1.0);
}
)";

constexpr float k_ShadowDepthRange = 400;  // metres along the sunlight, centred on the focus

GLuint CompileShadowShader(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShadowMap::~ShadowMap() { Release(); }

// The map spans 80 m: 512 texels at High are 16 cm each, 256 at Medium 31 cm. Only the casters' own outlines are
// drawn into it (the ground's shade of the hills is baked), but every texel is cleared and read each frame.
int ShadowMap::SizeFor(int qualityLevel) { return qualityLevel <= 0 ? 0 : qualityLevel == 1 ? 256 : 512; }

void ShadowMap::Release() {
    if (m_program) glDeleteProgram(m_program);
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture) glDeleteTextures(1, &m_texture);
    m_program = m_framebuffer = m_texture = 0;
    m_size = 0;
}

bool ShadowMap::Create(int size) {
    Release();
    auto fail = [this](const std::string& why) {
        engine::Log::Warning("Shadows off: " + why);
        m_failed = true;
        Release();
        return false;
    };
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::atoi(version) < 2) return fail(std::string("OpenGL 2.0 needed, the driver offers ") + (version ? version : "none"));

    std::string error;
    GLuint vertex = CompileShadowShader(GL_VERTEX_SHADER, k_ShadowVertexShader, error);
    GLuint fragment = vertex ? CompileShadowShader(GL_FRAGMENT_SHADER, k_ShadowFragmentShader, error) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return fail("the ground shader does not compile: " + error);
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) return fail("the ground shader does not link");
    m_shadowMatrixLocation = glGetUniformLocation(m_program, "u_shadowMatrix");
    m_mapLocation = glGetUniformLocation(m_program, "u_map");
    m_fogLocation = glGetUniformLocation(m_program, "u_fog");

    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth map: the lookup is a 2x2 percentage-closer filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    if (status != GL_FRAMEBUFFER_COMPLETE) return fail("the depth map's frame buffer is incomplete");
    m_size = size;
    return true;
}

bool ShadowMap::BeginCasters(int qualityLevel, engine::Vector3 focus, engine::Vector3 sunTravel, float radius) {
    m_active = false;
    const int size = SizeFor(qualityLevel);
    if (size == 0 || m_failed || sunTravel.sqrMagnitude() < 1e-6f) return false;
    if (size != m_size && !Create(size)) return false;

    // The sun looks along its travel from the focus; the focus snaps to whole texels in the sun's view so the
    // shadows' edges hold still while the camera moves.
    const engine::Quaternion sun = engine::Quaternion::LookRotation(sunTravel.normalized());
    const engine::Quaternion toSun = engine::Quaternion::Inverse(sun);
    const float texel = 2 * radius / static_cast<float>(m_size);
    engine::Vector3 local = toSun * focus;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const engine::Vector3 eye = sun * (local - engine::Vector3{0, 0, k_ShadowDepthRange / 2});
    const engine::Matrix4x4 view = engine::Matrix4x4::TRS(toSun * (eye * -1.0f), toSun, engine::Vector3::one());
    const engine::Matrix4x4 projection = engine::Matrix4x4::Orthographic(radius, 1, 0, k_ShadowDepthRange);
    m_lightView = view;
    m_lightViewProjection = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_size, m_size);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    // Pushes the casters' depths back a little: lit ground does not shadow itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    m_active = true;
    return true;
}

void ShadowMap::EndCasters(int viewportX, int viewportY, int viewportWidth, int viewportHeight) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    glScissor(viewportX, viewportY, viewportWidth, viewportHeight);
    glEnable(GL_SCISSOR_TEST);
}

void ShadowMap::BindReceiver(const engine::Matrix4x4& model, bool fog) {
    if (!m_active) return;
    // Clip space of the sun's view to the map's texture coordinates and depth.
    engine::Matrix4x4 bias = engine::Matrix4x4::Identity();
    bias.m[0][0] = bias.m[1][1] = bias.m[2][2] = 0.5f;
    bias.m[3][0] = bias.m[3][1] = 0.5f;
    bias.m[3][2] = 0.5f - 0.0008f;
    const engine::Matrix4x4 shadow = bias * m_lightViewProjection * model;
    glUseProgram(m_program);
    glUniformMatrix4fv(m_shadowMatrixLocation, 1, GL_FALSE, shadow.data());
    glUniform1i(m_mapLocation, 1);
    glUniform1i(m_fogLocation, fog ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glActiveTexture(GL_TEXTURE0);
}

void ShadowMap::Unbind() {
    if (!m_active) return;
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace app::frontend
