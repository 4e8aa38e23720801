/*
 * Looks for transparency by scanning a texture's pixels, and stops at the first whose alpha byte
 * is below 255.
 */
#include "core/MaterialUtil.h"

#include "engine/core/Debug.h"

bool MaterialUtil::TextureHasAlpha(const engine::Texture2D& texture) {
    if (!texture.isReadable()) {
        engine::Debug::Log("Texture '" + texture.name + "' is not readable; taken as opaque.");
        return false;
    }
    for (const engine::Color32& pixel : texture.GetPixels32())
        if (pixel.a != 255) return true;
    return false;
}
