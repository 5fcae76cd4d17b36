// The GL side of MeshBatch: its looks drawn from client-side arrays in view space.
#include <cstddef>

#include "app/frontend/Gl.h"
#include "app/frontend/MeshBatch.h"

namespace app::frontend {

// Makes two passes over the buckets, opaque then blended, each in the order the looks first came.
// Sets no lights, fog or projection, so the caller must have them ready.
int MeshBatch::Draw() {
    int calls = 0;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The vertices are already in view space; the camera's matrix would otherwise be applied to
    // them a second time.
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Opaque looks first, then the blended ones over them.
    for (const bool blended : {false, true}) {
        for (std::size_t i = 0; i < m_used; ++i) {
            const Bucket& b = m_buckets[i];
            // A bucket can hold vertices but no triangles when its meshes' indices were all
            // rejected.
            if (b.look.blended != blended || b.indices.empty()) continue;
            const GLfloat emission[] = {b.look.glow.x, b.look.glow.y, b.look.glow.z, 1};
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
            if (b.look.texture) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, b.look.texture);
            }
            if (blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Blended triangles are still tested against the opaque depth but do not write it,
                // so they cannot hide blended looks drawn later.
                glDepthMask(GL_FALSE);
            }
            // The pointers refer to the bucket's own memory, which GL reads during the draw call,
            // so the vertices must stay put until then.
            glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &b.vertices[0].position);
            glNormalPointer(GL_FLOAT, sizeof(Vertex), &b.vertices[0].normal);
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &b.vertices[0].uv[0]);
            glColorPointer(4, GL_FLOAT, sizeof(Vertex), &b.vertices[0].color[0]);
            // Indices are relative to the bucket, so the range is 0 to its last vertex; having
            // indices guarantees at least one vertex.
            glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(b.vertices.size() - 1), static_cast<GLsizei>(b.indices.size()),
                                GL_UNSIGNED_INT, b.indices.data());
            ++calls;
            if (blended) {
                glDisable(GL_BLEND);
                // Depth writes must be back on before anything opaque is drawn or the depth buffer
                // is cleared, since the mask affects both.
                glDepthMask(GL_TRUE);
            }
            if (b.look.texture) glDisable(GL_TEXTURE_2D);
        }
    }
    const GLfloat noGlow[] = {0, 0, 0, 1};
    // Emission is material state that outlives the draw; without this reset the last look's glow
    // would tint whatever is lit next.
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, noGlow);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glPopMatrix();
    Clear();
    return calls;
}

// Binds positions alone, so looks, blending and depth writes are left as the caller set them. One
// call is made per bucket with triangles.
int MeshBatch::DrawShapes() {
    int calls = 0;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    for (std::size_t i = 0; i < m_used; ++i) {
        const Bucket& b = m_buckets[i];
        if (b.indices.empty()) continue;
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &b.vertices[0].position);
        glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(b.vertices.size() - 1), static_cast<GLsizei>(b.indices.size()),
                            GL_UNSIGNED_INT, b.indices.data());
        ++calls;
    }
    glPopMatrix();
    Clear();
    return calls;
}

}  // namespace app::frontend
