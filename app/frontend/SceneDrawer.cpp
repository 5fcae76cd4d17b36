#include "app/frontend/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/frontend/DrawCalls.h"
#include "app/frontend/Gl.h"
#include "app/frontend/TunnelBend.h"
#include "app/frontend/ViewCull.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Application.h"
#include "platform/services/Preferences.h"
#include "core/prefs/PreferenceKeys.h"
#include "platform/render/TrailRenderer.h"

namespace app::frontend {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

// The look of a scene without an Environment: the camera's clear colour, the default sun, no fog.
const engine::Environment k_PlainLook;
constexpr int k_SkyBands = 24;  // horizontal bands of the sky's gradient
constexpr int k_SunSegments = 24;
constexpr float k_ShadowFocusDistance = 25;  // metres ahead of the camera: about where its dragon flies
// Metres round that point the sun's depth map covers: the ground near the dragon, where its shadow and those of
// what it flies past read; farther out the map's fill would buy shadows too small to see.
constexpr float k_ShadowRadius = 40;

PrimitiveShape ShapeOf(engine::PrimitiveMesh mesh) {
    switch (mesh) {
        case engine::PrimitiveMesh::Cube: return PrimitiveShape::Cube;
        case engine::PrimitiveMesh::Sphere: return PrimitiveShape::Sphere;
        case engine::PrimitiveMesh::Capsule: return PrimitiveShape::Capsule;
        case engine::PrimitiveMesh::Cylinder: return PrimitiveShape::Cylinder;
        case engine::PrimitiveMesh::Plane: return PrimitiveShape::Plane;
        case engine::PrimitiveMesh::Quad: return PrimitiveShape::Quad;
    }
    return PrimitiveShape::Cube;
}

void LoadMatrix(GLenum mode, const Matrix4x4& m) {
    glMatrixMode(mode);
    glLoadMatrixf(m.data());  // both column-major
}


// The box a renderer's mesh fills in its own space: a model's rest pose grown by half (its animation may reach
// past it), or the primitive's unit shape.
engine::Bounds LocalBounds(const LoadedModel* model, engine::PrimitiveMesh mesh) {
    if (model) {
        engine::Bounds b = model->data().bounds;
        b.extents = b.extents * 1.5f;
        return b;
    }
    switch (mesh) {
        case engine::PrimitiveMesh::Capsule:
        case engine::PrimitiveMesh::Cylinder: return {{}, {1, 2, 1}};
        case engine::PrimitiveMesh::Plane: return {{}, {10, 0, 10}};
        case engine::PrimitiveMesh::Quad: return {{}, {1, 1, 0}};
        default: return {{}, {1, 1, 1}};
    }
}

// Where a primitive mesh's vertices lie, for a batch (no colours: the material's colour tints it).
MeshBatch::Source SourceOf(const PrimitiveMesh& mesh) {
    return {&mesh.vertices[0].position, &mesh.vertices[0].normal, nullptr, nullptr, sizeof(MeshVertex),
            mesh.vertices.size(), mesh.indices.data(), mesh.indices.size()};
}

}  // namespace

SceneDrawer::SceneDrawer(std::vector<std::filesystem::path> dataFolders) : m_models(std::move(dataFolders)) {
    for (int i = 0; i < 6; ++i) m_meshes[static_cast<std::size_t>(i)] = BuildPrimitiveMesh(static_cast<PrimitiveShape>(i));
}

void SceneDrawer::Draw(engine::World& world, int screenWidth, int screenHeight) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;

    engine::Rect r = camera->pixelRect();
    GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    Color bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    auto environments = world.FindObjectsOfType<engine::Environment>();
    const engine::Environment* env = environments.empty() ? nullptr : environments.front();
    const engine::Environment& look = env ? *env : k_PlainLook;
    // The depth pass first: the rasteriser works through it while the sky and the meshes are sent, before the
    // ground waits for it.
    if (env && !camera->orthographic && TerrainDrawer::Any(world)) DrawShadowCasters(world, *camera, look);
    if (env && !camera->orthographic) DrawSky(*camera, *env);
    const bool fog = env && env->fogEnd > env->fogStart;
    if (fog) {
        const GLfloat fogColor[] = {env->fogColor.r, env->fogColor.g, env->fogColor.b, 1};
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, fogColor);
        glFogf(GL_FOG_START, env->fogStart);
        glFogf(GL_FOG_END, env->fogEnd);
        glHint(GL_FOG_HINT, GL_FASTEST);
        glEnable(GL_FOG);
    }

    LoadMatrix(GL_PROJECTION, camera->projectionMatrix());
    DrawMeshes(world, *camera, look, fog);
    DrawTrails(world);
    DrawCalls::Add(m_particles.Draw(world, *camera));
    glDisable(GL_FOG);
    if (engine::Preferences::GetInt(Core::Prefs::GlobalDefines::KEY_POSTPROCESSING, 0) != 0) DrawPostProcessing();

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, screenWidth, screenHeight);
}

void SceneDrawer::DrawSky(const engine::Camera& camera, const engine::Environment& env) {
    // Drawn in the viewport's own coordinates (-1..1), behind everything: bands whose colour follows the height
    // above the horizon of the view ray through their middle, then the sun's glow and disc where it shows.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const engine::Quaternion rot = camera.transform().rotation();
    const engine::Quaternion toCamera{-rot.x, -rot.y, -rot.z, rot.w};
    const float tanY = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float tanX = tanY * camera.aspect();
    auto skyAt = [&](float ndcY) {
        Vector3 ray = (rot * Vector3{0, ndcY * tanY, 1}).normalized();
        if (ray.y <= 0) return Color::Lerp(env.skyHorizonColor, env.fogColor, std::min(1.0f, -ray.y * 8.0f));
        return Color::Lerp(env.skyHorizonColor, env.skyTopColor, std::sqrt(ray.y));
    };
    DrawCalls::Add();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= k_SkyBands; ++i) {
        const float y = -1.0f + 2.0f * static_cast<float>(i) / k_SkyBands;
        const Color c = skyAt(y);
        glColor4f(c.r, c.g, c.b, 1);
        glVertex2f(-1, y);
        glVertex2f(1, y);
    }
    glEnd();
    const Vector3 toSun = toCamera * (env.sunTravel() * -1.0f);
    if (env.sunSize > 0 && toSun.z > 0.05f) {
        const float cx = toSun.x / toSun.z / tanX, cy = toSun.y / toSun.z / tanY;
        const float radius = std::tan(env.sunSize * 3.14159265f / 180.0f) / tanY;
        const float aspect = camera.aspect();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        auto disc = [&](float r, float centreAlpha, float edgeAlpha) {
            const Color& c = env.sunColor;
            DrawCalls::Add();
            glBegin(GL_TRIANGLE_FAN);
            glColor4f(c.r, c.g, c.b, centreAlpha);
            glVertex2f(cx, cy);
            glColor4f(c.r, c.g, c.b, edgeAlpha);
            for (int k = 0; k <= k_SunSegments; ++k) {
                const float a = 2.0f * 3.14159265f * static_cast<float>(k) / k_SunSegments;
                glVertex2f(cx + std::cos(a) * r / aspect, cy + std::sin(a) * r);
            }
            glEnd();
        };
        disc(radius * 5.0f, 0.35f, 0.0f);  // glow
        disc(radius, 1.0f, 1.0f);
        glDisable(GL_BLEND);
    }
    LoadMatrix(GL_PROJECTION, camera.projectionMatrix());
}

void SceneDrawer::DrawShadowCasters(engine::World& world, const engine::Camera& camera, const engine::Environment& look) {
    // The map covers the ground round the point the camera looks at (its dragon), where shadows read best.
    const Vector3 focus = camera.transform().position() + camera.transform().forward() * k_ShadowFocusDistance;
    if (!m_shadows.BeginCasters(engine::Application::QualityLevel(), focus, look.sunTravel(), k_ShadowRadius)) return;
    for (engine::MeshRenderer* mr : world.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!mr->isVisible() || mr->drawnMaterial().color.a < 0.999f) continue;
        const LoadedModel* model = mr->model.empty() ? nullptr : m_models.Find(mr->model);
        const Matrix4x4 placement = mr->localToWorldMatrix();
        if (OutsideView(m_shadows.lightViewProjection() * placement, LocalBounds(model, mr->mesh))) continue;
        if (model) {
            model->Gather(m_shadows.lightView() * placement, {PlaybackFor(model->data(), *mr, world.time().time), 1, {}}, m_casters);
            continue;
        }
        m_casters.Add({}, m_shadows.lightView() * placement, SourceOf(m_meshes[static_cast<std::size_t>(ShapeOf(mr->mesh))]), Color::white());
    }
    // The ground's own shade (hills darkening the valleys at a low sun) is baked into its colours: it casts nothing here.
    DrawCalls::Add(m_casters.DrawShapes());
    glDisableClientState(GL_VERTEX_ARRAY);
    const engine::Rect r = camera.pixelRect();
    m_shadows.EndCasters(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                         static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

void SceneDrawer::DrawMeshes(engine::World& world, const engine::Camera& camera, const engine::Environment& look, bool fog) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // Engine meshes wind clockwise as seen from their front (left-handed space); two-sided lighting then lights
    // the inside of an open mesh (a plane seen from below) the right way too.
    glFrontFace(GL_CW);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const Color& a = look.ambientColor;
    const Color& sun = look.sunColor;
    const GLfloat ambient[] = {a.r, a.g, a.b, 1}, diffuse[] = {0.75f * sun.r, 0.75f * sun.g, 0.75f * sun.b, 1},
                  black[] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    LoadMatrix(GL_MODELVIEW, view);
    const Vector3 travel = look.sunTravel();
    const GLfloat towardsLight[] = {-travel.x, -travel.y, -travel.z, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, towardsLight);  // taken through the view matrix now, as GL does

    struct Item {
        const engine::MeshRenderer* renderer;
        const LoadedModel* model;
        Matrix4x4 modelView;
        float depth;
    };
    std::vector<Item> opaque, transparent;
    const Matrix4x4 projection = camera.projectionMatrix();
    for (engine::MeshRenderer* mr : world.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!mr->isVisible()) continue;
        const LoadedModel* model = mr->model.empty() ? nullptr : m_models.Find(mr->model);
        const Matrix4x4 modelView = TunnelBend(mr->drawnMaterial(), view * mr->localToWorldMatrix());
        if (OutsideView(projection * modelView, LocalBounds(model, mr->mesh))) continue;
        Item item{mr, model, modelView, modelView.MultiplyPoint(Vector3::zero()).z};
        (mr->drawnMaterial().color.a < 0.999f ? transparent : opaque).push_back(item);
    }
    // Nearest first, so the depth test spares shading what they hide.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    // Blended surfaces go last, farthest first, without writing depth, so what lies behind them still shows.
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // A see-through model: its alpha scales every vertex's own through a blend constant, so it draws alone.
    auto drawItem = [&](const Item& item) {
        const engine::Material& m = item.renderer->drawnMaterial();
        const engine::Vector4 glow = m.HasProperty("_EmissionColor") ? m.GetVector("_EmissionColor") : engine::Vector4{};
        DrawCalls::Add(item.model->Draw(item.modelView, {PlaybackFor(item.model->data(), *item.renderer, world.time().time), m.color.a, glow.xyz()}));
    };
    glDisable(GL_BLEND);
    // The opaque ones gathered by look and drawn in a call each.
    for (const Item& item : opaque) {
        const engine::Material& m = item.renderer->drawnMaterial();
        const engine::Vector4 glow = m.HasProperty("_EmissionColor") ? m.GetVector("_EmissionColor") : engine::Vector4{};
        if (item.model) {
            item.model->Gather(item.modelView, {PlaybackFor(item.model->data(), *item.renderer, world.time().time), 1, glow.xyz()}, m_batch);
            continue;
        }
        m_batch.Add({0, glow.xyz(), false}, item.modelView, SourceOf(m_meshes[static_cast<std::size_t>(ShapeOf(item.renderer->mesh))]),
                    {m.color.r, m.color.g, m.color.b, 1});
    }
    DrawCalls::Add(m_batch.Draw());
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // The last mesh's glow must not light the ground and water drawn next.
    const GLfloat noGlow[] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, noGlow);
    LoadMatrix(GL_MODELVIEW, view);
    const float pixelsPerRadian = camera.pixelRect().height / (camera.fieldOfView * engine::Mathf::Deg2Rad);
    const TerrainDrawer::Light groundLight{travel * -1.0f, a, {diffuse[0], diffuse[1], diffuse[2], 1}};
    DrawCalls::Add(m_terrain.Draw(world, {camera.projectionMatrix() * view, camera.transform().position(), pixelsPerRadian},
                                  groundLight, &m_shadows, fog));
    const WaterDrawer::Light waterLight{camera.transform().position(), travel * -1.0f, sun};
    const auto waveTime = static_cast<float>(world.time().time);
    glDisable(GL_LIGHTING);
    DrawCalls::Add(m_water.DrawLava(world, waveTime, waterLight));
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawCalls::Add(m_water.DrawWater(world, waveTime, waterLight));
    // Farthest first, each primitive's inner faces before its outer ones (a see-through sphere does not show its
    // far side over its near side); neighbours in that order sharing a look (a board's cells) share a draw.
    auto flushSeeThrough = [&] {
        if (m_seeThrough.empty()) return;
        DrawCalls::Add(m_seeThrough.Draw());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    };
    for (const Item& item : transparent) {
        if (item.model) {
            flushSeeThrough();
            drawItem(item);
            continue;
        }
        const engine::Material& m = item.renderer->drawnMaterial();
        const engine::Vector4 glow = m.HasProperty("_EmissionColor") ? m.GetVector("_EmissionColor") : engine::Vector4{};
        const MeshBatch::Look look{0, glow.xyz(), true};
        if (!m_seeThrough.empty() && !(m_seeThrough.bucket(0).look == look)) flushSeeThrough();
        m_seeThrough.Add(look, item.modelView, SourceOf(m_meshes[static_cast<std::size_t>(ShapeOf(item.renderer->mesh))]), m.color, true);
    }
    flushSeeThrough();
    glDepthMask(GL_TRUE);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    const GLfloat noEmission[] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, noEmission);
    glDisable(GL_LIGHTING);
    LoadMatrix(GL_MODELVIEW, view);
}

void SceneDrawer::DrawTrails(engine::World& world) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (engine::TrailRenderer* trail : world.FindObjectsOfType<engine::TrailRenderer>()) {
        if (!trail->isActiveAndEnabled() || trail->positionCount() < 2) continue;
        glLineWidth(std::clamp(trail->startWidth * 4.0f, 1.0f, 8.0f));
        DrawCalls::Add();
        glBegin(GL_LINE_STRIP);
        for (const auto& p : trail->points()) {
            // Newest points show the start colour, points about to expire the end colour.
            float t = trail->time > 0 ? std::clamp(trail->AgeOf(p) / trail->time, 0.0f, 1.0f) : 1.0f;
            Color c = Color::Lerp(trail->startColor, trail->endColor, t);
            glColor4f(c.r, c.g, c.b, c.a);
            glVertex3f(p.position.x, p.position.y, p.position.z);
        }
        glEnd();
    }
    glLineWidth(1);
    glDepthMask(GL_TRUE);
}

void SceneDrawer::DrawPostProcessing() {
    // A warm grade over the whole view and a vignette darkening the edges, as a film look would.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawCalls::Add();
    glBegin(GL_QUADS);
    glColor4f(1.0f, 0.72f, 0.4f, 0.07f);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    // Rings from clear in the middle to dark at the corners.
    constexpr int k_Rings = 12, k_Steps = 48;
    DrawCalls::Add();
    glBegin(GL_QUADS);
    for (int ring = 0; ring < k_Rings; ++ring) {
        const float r0 = 0.45f + 0.5f * static_cast<float>(ring) / k_Rings, r1 = 0.45f + 0.5f * static_cast<float>(ring + 1) / k_Rings;
        const float a0 = 0.5f * static_cast<float>(ring) / k_Rings, a1 = 0.5f * static_cast<float>(ring + 1) / k_Rings;
        for (int k = 0; k < k_Steps; ++k) {
            const float t0 = 6.2831853f * static_cast<float>(k) / k_Steps, t1 = 6.2831853f * static_cast<float>(k + 1) / k_Steps;
            // An ellipse of the view's proportions, reaching past the corners.
            auto at = [](float radius, float angle) {
                glVertex2f(0.5f + radius * std::cos(angle), 0.5f + radius * std::sin(angle));
            };
            glColor4f(0, 0, 0, a0);
            at(r0, t0);
            at(r0, t1);
            glColor4f(0, 0, 0, a1);
            at(r1, t1);
            at(r1, t0);
        }
    }
    glEnd();
}

}  // namespace app::frontend
