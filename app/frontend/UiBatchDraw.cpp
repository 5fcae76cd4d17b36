/*
 * Sets up fixed-function GL for flat, blended, textured drawing and issues the runs in batch
 * order. The order matters because depth testing is off, so later runs paint over earlier ones.
 */
#include "app/frontend/UiBatchDraw.h"

#include "app/frontend/DrawCalls.h"
#include "app/frontend/Gl.h"

namespace app::frontend {

void DrawUiBatch(const UiBatch& batch, int screenWidth, int screenHeight) {
    if (batch.empty()) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenWidth, 0, screenHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);

    // GL reads straight from the batch's own memory during the draws, so the batch must not change
    // until the loop ends. The stride steps over a whole vertex.
    const UiVertex* v = batch.vertices().data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(UiVertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(UiVertex), &v->u);
    glColorPointer(4, GL_FLOAT, sizeof(UiVertex), &v->r);

    GLuint bound = 0;
    // The state left by earlier drawing is unknown, so the first run sets both texture and
    // scissor, even for texture 0 or no clip.
    bool first = true;
    UiClip clip;
    for (const UiRun& run : batch.runs()) {
        if (first || run.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
        }
        if (first || !(run.clip == clip)) {
            if (run.clip.on) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(run.clip.x, run.clip.y, run.clip.width, run.clip.height);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            clip = run.clip;
        }
        first = false;
        DrawCalls::Add();
        glDrawArrays(run.lines ? GL_LINES : GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }

    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The last run may have been clipped; a scissor left on would cut later drawing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace app::frontend
