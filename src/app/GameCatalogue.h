#pragma once
// The mini-games by number (scene class name, titles, icon, best-score key, pictures to decode
// ahead: all read from their frame tables), every key the game keeps in the settings store with its reader
// and writer, and the two integers that carry a finished game's number and score to the results screen.
#include <string>
#include <vector>

#include "app/GameList.h"

namespace octotap {

/// Game number of the game whose result is being shown (0 before the first result). Written only by
/// GameOverScene::createScene; lives for the whole process, never persisted.
extern int currentGameNo;
/// Score of that game (0 before the first result). Written only by GameOverScene::createScene.
extern int currentNumberScore;

/// Static catalogue of the mini-games and of the persisted settings. Never instantiated; main thread only.
class GameCatalogue {
public:
    GameCatalogue() = delete;

    /// The games are numbered 1 to kGameCount, as the list of games (app/GameList.h) gives them.
    static constexpr int kGameCount = octotap::kGameCount;

    // --- persisted keys (the store holds nothing else) ---
    static constexpr const char* kSoundKey = "SOUNDKEY";          ///< bool, default true
    static constexpr const char* kGameTimesKey = "GAMETIMESKEY";  ///< int, default 0: finished games
    static constexpr const char* kReviewKey = "REVIEWKEY";        ///< bool, default false
    static constexpr const char* kAskReviewKey = "ASKREVIEWKEY";  ///< int, default 0: home-screen visits

    /// True for 1 to kGameCount.
    [[nodiscard]] static bool isGameNumber(int gameNo);
    /// Class name of the game's scene ("StickHeroGameScene"); "" for a number that is not a game.
    [[nodiscard]] static const char* sceneClassName(int gameNo);
    /// The title shown under the home icon: Chinese when language is 1, else English; "" for a bad number.
    [[nodiscard]] static const char* title(int gameNo, int language);
    /// The home icon picture, "gameicon<N>.png".
    [[nodiscard]] static std::string iconPicture(int gameNo);
    /// The game's best-score key ("STICKHEROBEST"); "" for a number that is not a game.
    [[nodiscard]] static const char* bestScoreKey(int gameNo);
    /// Every picture a game's scene can show but a background drawn among several (picturesToDecode), for
    /// decoding ahead from the moment the game opens. Adds the game's search paths first, so its names
    /// resolve as they will in the scene. Empty for a bad number.
    [[nodiscard]] static std::vector<std::string> scenePictures(int gameNo);
    /// The large pictures a game's scene shows as soon as it is built (its background when it has only one,
    /// and its tips card), for decoding while the player's finger is still on its icon; the rest follow
    /// once the game is opened, so touching icons without opening them decodes little. Empty for a bad number.
    [[nodiscard]] static std::vector<std::string> firstPictures(int gameNo);
    /// The results screen's own pictures, for decoding ahead while a game is played.
    [[nodiscard]] static std::vector<std::string> resultsPictures();

    // --- readers (the defaults above when a key was never written) ---
    [[nodiscard]] static bool isSoundOn();
    [[nodiscard]] static int finishedGames();
    [[nodiscard]] static bool hasReviewed();
    [[nodiscard]] static int homeVisits();
    /// Best score of that game; 0 for a number that is not a game.
    [[nodiscard]] static int bestScore(int gameNo);

    // --- writers: each one writes its key and flushes the store at once ---
    static void setSoundOn(bool on);
    static void setFinishedGames(int count);
    static void setReviewed(bool reviewed);
    static void setHomeVisits(int count);
    /// Counts one more finished game and saves it; returns the new count (it stops at the largest int).
    static int countFinishedGame();
    /// Counts one more visit of the home screen and saves it; returns the new count (it stops at the largest int).
    static int countHomeVisit();
    /// Ignored (logged) for a number that is not a game.
    static void setBestScore(int gameNo, int best);
};

}  // namespace octotap
