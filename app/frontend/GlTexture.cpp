/*
 * Turns RGBA pixels or SDL surfaces into linearly filtered GL textures. Surfaces are first
 * converted to a byte order GL reads, then take the same upload path as raw pixels.
 */
#include "app/frontend/GlTexture.h"

#include <SDL2/SDL.h>

namespace app::frontend {

GLuint UploadRgbaTexture(const void* pixels, int width, int height, int rowBytes, TextureOptions options) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Must be set before the image is uploaded: GL builds the smaller levels when level 0 is
    // written.
    if (options.mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts row length in pixels, so padded rows work: 264 bytes give 66 pixels even for a
    // 64-pixel-wide image.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowBytes / 4);  // rows of whole 4-byte pixels
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Unpack state is global; 0 makes later uploads take their row length from their own width
    // again.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return texture;
}

GLuint UploadSurfaceTexture(SDL_Surface* surface, TextureOptions options) {
    if (!surface) return 0;
    // RGBA32 names the bytes R, G, B, A in memory whatever the machine's byte order: what GL_RGBA reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return 0;
    const GLuint texture = UploadRgbaTexture(rgba->pixels, rgba->w, rgba->h, rgba->pitch, options);
    // glTexImage2D has already copied the pixels, so the converted surface can go.
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace app::frontend
