/*
 * Walks the draw list's batches in order, resolves each one's texture for the given renderer, sets
 * the blend mode and hands SDL that batch's slice of the shared vertex and index arrays. Also
 * saves surfaces as PNG.
 */
#include "Renderer.h"

#include <SDL_image.h>

#include "Log.h"
#include "Texture.h"

namespace eng {

static SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Premultiplied:
            // The colour is already multiplied by its alpha, so the source factor is one;
            // multiplying again would darken translucent edges.
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case BlendMode::Alpha:
        default: return SDL_BLENDMODE_BLEND;
    }
}

void submitDrawList(SDL_Renderer* renderer, const DrawList& list) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    for (const DrawBatch& b : list.batches()) {
        SDL_Texture* tex = b.texture ? b.texture->sdlTexture(renderer) : nullptr;
        if (tex) {
            SDL_SetTextureBlendMode(tex, sdlBlend(b.blend));
        } else {
            // Without a texture, SDL_RenderGeometry blends with the renderer's draw blend mode.
            SDL_SetRenderDrawBlendMode(renderer, sdlBlend(b.blend));
        }
        // The vertex pointer starts at the batch's first vertex, so indices must count from there.
        SDL_RenderGeometry(renderer, tex, verts.data() + b.firstVertex, b.vertexCount, idx.data() + b.firstIndex,
                           b.indexCount);
    }
}

bool writePng(SDL_Surface* surface, const std::string& path) {
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
        log("cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
