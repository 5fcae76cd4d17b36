#pragma once
// The OpenGL headers the front-end draws with (legacy fixed-function GL, which Mesa's software renderer runs).
#include <SDL2/SDL_opengl.h>
