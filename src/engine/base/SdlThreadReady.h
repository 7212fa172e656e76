#pragma once
// SDL makes some of its shared state the first time any thread asks for it, with nothing to stop two
// threads making it at once. Our worker threads (pictures, fonts) start only after this has made it here.

namespace eng {

/// Makes SDL's lazily built shared state on the calling thread, once: the processor's features (SDL picks
/// its pixel blending and sound conversion code by them; a thread that read them half made chose plainer
/// blending, a pixel or two off, and no sound conversion at all) and the pixel formats pictures are
/// decoded to and kept in (one object per format, shared by every surface, behind a lock ThreadSanitizer
/// cannot see into). Call it before starting a thread that touches SDL.
void readySdlForThreads();

}  // namespace eng
