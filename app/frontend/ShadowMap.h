#pragma once
// The moving casters' shadows: one depth map drawn from the sun over the ground round the camera, and the shader
// that darkens the ground with it (its baked lit and shaded colours mixed by one hardware-filtered lookup, under
// linear fog). Low quality draws no shadows.
//
// Needs OpenGL 2.0 shaders and framebuffer objects; without them (or when the shader does not compile) the
// ground is drawn unshadowed and one warning says why.
#include <cstdint>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace app::frontend {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // The map's side in texels at a quality level (0 when that level draws no shadows).
    static int SizeFor(int qualityLevel);

    // Starts the depth pass: the map bound as the target, the sun's projection and view loaded, the area
    // `radius` metres round `focus` covered. False (nothing changed) when shadows are off or unavailable.
    bool BeginCasters(int qualityLevel, engine::Vector3 focus, engine::Vector3 sunTravel, float radius);
    // Ends the depth pass and restores the frame buffer and the viewport given.
    void EndCasters(int viewportX, int viewportY, int viewportWidth, int viewportHeight);
    // Binds the ground shader for geometry drawn with the given model matrix (fog on or off): the vertex colour is
    // its colour in the sun, the secondary colour its colour in shade. Unbind after.
    void BindReceiver(const engine::Matrix4x4& model, bool fog);
    void Unbind();
    bool active() const { return m_active; }
    // The sun's view of this frame's depth pass (casters draw with it times their model matrix).
    const engine::Matrix4x4& lightView() const { return m_lightView; }
    // The sun's projection times its view: what the map covers, for skipping casters outside it.
    const engine::Matrix4x4& lightViewProjection() const { return m_lightViewProjection; }

private:
    bool Create(int size);
    void Release();

    bool m_failed = false;  // warned once; shadows stay off
    bool m_active = false;  // the map holds this frame's shadows
    int m_size = 0;
    std::uint32_t m_texture = 0, m_framebuffer = 0, m_program = 0;
    int m_shadowMatrixLocation = -1, m_mapLocation = -1, m_fogLocation = -1;
    engine::Matrix4x4 m_lightView = engine::Matrix4x4::Identity();
    engine::Matrix4x4 m_lightViewProjection = engine::Matrix4x4::Identity();
};

}  // namespace app::frontend
