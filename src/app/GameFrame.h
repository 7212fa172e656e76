#pragma once
// Every value in which the eight games' frames differ, one constant table a game: what the home screen
// shows of it, the world it plays in, its background, what to decode ahead and its instruction overlay.
// The games, the home screen and the results screen all read them from here.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace octotap {

/// The frame values of one game. Every string is a picture file name or a text.
struct GameFrame {
    /// 1 to kGameCount (app/GameList.h); handed to the results screen when play ends.
    int gameNumber = 0;
    /// Class name of the game's scene ("StickHeroGameScene"), for log lines.
    const char* sceneClass = "";
    const char* titleEnglish = "";
    const char* titleChinese = "";
    /// Settings key of the game's best score.
    const char* bestScoreKey = "";

    /// Set for a game whose layer is a colour layer (the colour is then its background).
    std::optional<eng::Color4B> layerColor{};
    /// A physics scene (with a world) or a plain one.
    bool physics = false;
    /// World gravity in design units/s² (physics scenes only).
    eng::Vec2 gravity{0, -98};
    /// Physics steps per frame (physics scenes only).
    int substeps = 1;

    /// The background pictures, centred at z 1; with several, one is drawn at random (draw r picks r % n,
    /// see drawGameBackground). Empty: no background picture.
    std::span<const char* const> backgrounds{};
    /// The background is stretched over the whole screen, 10 units wider (the pixel games' colour fields).
    bool stretchBackground = false;
    /// Every picture the scene can show besides its background (animation frames, overlay buttons, the tips
    /// card) and the particle descriptions it makes systems of (".plist": their texture is meant), decoded
    /// on worker threads from the moment a finger lands on the icon, so none is decoded during play.
    std::span<const char* const> decodeAhead{};

    const char* instructionPicture = "";
    const char* instructionTextChinese = "";
    const char* instructionTextEnglish = "";
    /// Pixel-art games: search path "pixelgames" only, content scale factor kPixelContentScale and the
    /// pixel Play/Home buttons.
    bool pixelArt = false;

    /// Content scale factor of the pixel-art games: a picture is its pixel size / 0.5546875 design units.
    static constexpr float kPixelContentScale = 0.5546875f;
};

/// The five colour fields behind the pixel games (and their results screen).
inline constexpr const char* kPixelColourFields[] = {"red.png", "green.png", "blue.png", "darkgreen.png",
                                                     "lightgreen.png"};

/// The frame table of game gameNo, or null when gameNo is not a game's number.
[[nodiscard]] const GameFrame* gameFrame(int gameNo);

/// The background picture for the random draw r ("" when the game has none).
[[nodiscard]] const char* backgroundPicture(const GameFrame& frame, int r);

/// Appends the folders the game's pictures are found in to the search paths (as its scene does when built),
/// so its names resolve before the scene exists.
void addSearchPaths(const GameFrame& frame);

/// Seeds the random numbers with the clock in whole seconds, as a game does before its first draw.
void seedRandomWithClock();

/// The draw that picks a game scene's background among several: the game's first, after seeding the random
/// numbers with the clock (play draws on from it). 0 for a frame with one background or none, which draws
/// and seeds nothing.
[[nodiscard]] int drawGameBackground(const GameFrame& frame);
/// The results screen's own draw of the game's background among several (the next draw, no seeding); 0
/// for a frame with one or none.
[[nodiscard]] int drawResultsBackground(const GameFrame& frame);

/// The pictures a scene of the frame can show whatever a draw picks, as the picture cache names them: the
/// decode-ahead pictures (a particle description stands for the picture file its systems draw, found through
/// the search paths as they are now) and the background when there is only one. A background drawn among
/// several is backgroundPicture(frame, r) for its draw.
[[nodiscard]] std::vector<std::string> picturesToDecode(const GameFrame& frame);

}  // namespace octotap
