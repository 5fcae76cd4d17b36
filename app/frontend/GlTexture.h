#pragma once
// The front-end's one way to turn pixels into an OpenGL texture: sprites, texts and model textures upload through it.
#include "app/frontend/Gl.h"

struct SDL_Surface;

namespace app::frontend {

struct TextureOptions {
    bool repeat = false;   // wrap (model textures tile) instead of clamping to the edge (sprites, texts)
    bool mipmaps = false;  // smaller copies for surfaces seen far away and at grazing angles
};

// Uploads 8-bit RGBA rows (`rowBytes` apart, a multiple of 4; top row first) into a new texture and
// returns its name; the texture stays bound.
GLuint UploadRgbaTexture(const void* pixels, int width, int height, int rowBytes, TextureOptions options = {});

// Converts a surface of any pixel format to RGBA and uploads it; 0 when the conversion fails (the surface is
// left to the caller).
GLuint UploadSurfaceTexture(SDL_Surface* surface, TextureOptions options = {});

}  // namespace app::frontend
