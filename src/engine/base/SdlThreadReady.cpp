#include "engine/base/SdlThreadReady.h"

#include <SDL.h>

#include <initializer_list>

namespace eng {

void readySdlForThreads() {
    static const bool ready = [] {
        (void)SDL_HasSSE2();  // the first question about the processor reads all its features
        (void)SDL_SIMDGetAlignment();
        for (Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGBA32}) SDL_AllocFormat(format);
        return true;
    }();
    (void)ready;
}

}  // namespace eng
