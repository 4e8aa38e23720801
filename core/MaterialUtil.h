#pragma once
#include "engine/render/Texture.h"

struct MaterialUtil {
    // True when any pixel's alpha differs from 1; false (logged) for an unreadable texture.
    static bool TextureHasAlpha(const engine::Texture2D& texture);
};
