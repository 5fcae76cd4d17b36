#pragma once
// The OpenGL headers the front-end draws with: legacy fixed-function GL (which Mesa's software renderer runs),
// plus the GL 2.0/3.0 entry points (shaders, frame buffer objects) the shadows use, which libGL exports.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL2/SDL_opengl.h>
