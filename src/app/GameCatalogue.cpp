/*
 * Answers questions about a game by looking up its frame table, and reads and writes the settings
 * the game keeps. Where a lookup finds no frame for a number, the caller gets an empty or zero
 * answer instead of a null pointer. Setters go through two small helpers that change the store and
 * then ask for a background save, so no caller has to flush. The rules for combining saves are
 * registered during static initialisation, ahead of the first read.
 */
#include "app/GameCatalogue.h"

#include <limits>

#include "app/GameFrame.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"settings"};
}  // namespace

int currentGameNo = 0;
int currentNumberScore = 0;

namespace {

eng::UserDefault& store() { return eng::UserDefault::instance(); }

// Two copies of the game on one settings folder combine their saves key by key: the counters and the best
// scores only go up, the review flag stays set once set, and the sound switch keeps its latest change. Set
// before anything reads the file, so a negative counter there is damage.
const bool kStoreRules = [] {
    // With Highest, a count of 12 from one copy and 15 from the other combine to 15.
    for (const char* key : {GameCatalogue::kGameTimesKey, GameCatalogue::kAskReviewKey})
        store().setKeyRule(key, eng::KeyRule::Highest);
    // bestScoreKey goes through gameFrame, and this runs during static initialisation, so the
    // frame tables must stay constants that need no start-up code of their own.
    for (int game = 1; game <= GameCatalogue::kGameCount; ++game)
        store().setKeyRule(GameCatalogue::bestScoreKey(game), eng::KeyRule::Highest);
    store().setKeyRule(GameCatalogue::kReviewKey, eng::KeyRule::OnceTrue);
    // The value itself carries nothing; the constant exists so that its initialiser runs.
    return true;
}();

// The save is handed to the writer thread, so the main thread does not wait for the disk.
void writeBool(const char* key, bool value) {
    store().setBoolForKey(key, value);
    store().flushInBackground();
}

void writeInt(const char* key, int value) {
    store().setIntegerForKey(key, value);
    store().flushInBackground();
}

// Adds one to a counter and saves it; a counter at the largest int stays there instead of wrapping negative.
int countOne(const char* key) {
    // A stored 41 becomes 42, while 2147483647 is written back unchanged; adding one to it would
    // be signed overflow.
    const int now = store().getIntegerForKey(key, 0);
    const int next = now < std::numeric_limits<int>::max() ? now + 1 : now;
    writeInt(key, next);
    return next;
}

}  // namespace

bool GameCatalogue::isGameNumber(int gameNo) { return gameNo >= 1 && gameNo <= kGameCount; }

const char* GameCatalogue::sceneClassName(int gameNo) {
    const GameFrame* f = gameFrame(gameNo);
    return f ? f->sceneClass : "";
}

const char* GameCatalogue::title(int gameNo, int language) {
    const GameFrame* f = gameFrame(gameNo);
    if (!f) return "";
    return language == 1 ? f->titleChinese : f->titleEnglish;
}

// The number is not checked here: any int gives a name, so callers must pass a real game number.
std::string GameCatalogue::iconPicture(int gameNo) { return "gameicon" + std::to_string(gameNo) + ".png"; }

const char* GameCatalogue::bestScoreKey(int gameNo) {
    const GameFrame* f = gameFrame(gameNo);
    return f ? f->bestScoreKey : "";
}

bool GameCatalogue::isSoundOn() { return store().getBoolForKey(kSoundKey, true); }
int GameCatalogue::finishedGames() { return store().getIntegerForKey(kGameTimesKey, 0); }
bool GameCatalogue::hasReviewed() { return store().getBoolForKey(kReviewKey, false); }
int GameCatalogue::homeVisits() { return store().getIntegerForKey(kAskReviewKey, 0); }

int GameCatalogue::bestScore(int gameNo) {
    const GameFrame* f = gameFrame(gameNo);
    // The frame is tested first because the key comes from it; a bad number never reaches the
    // store.
    return f ? store().getIntegerForKey(f->bestScoreKey, 0) : 0;
}

void GameCatalogue::setSoundOn(bool on) { writeBool(kSoundKey, on); }
void GameCatalogue::setFinishedGames(int count) { writeInt(kGameTimesKey, count); }
int GameCatalogue::countFinishedGame() { return countOne(kGameTimesKey); }
int GameCatalogue::countHomeVisit() { return countOne(kAskReviewKey); }
void GameCatalogue::setReviewed(bool reviewed) { writeBool(kReviewKey, reviewed); }
void GameCatalogue::setHomeVisits(int count) { writeInt(kAskReviewKey, count); }

void GameCatalogue::setBestScore(int gameNo, int best) {
    const GameFrame* f = gameFrame(gameNo);
    // Returning here keeps the null frame from being dereferenced below.
    if (!f) {
        eng::log(kLog, "best score %d not stored: no game has the number %d", best, gameNo);
        return;
    }
    writeInt(f->bestScoreKey, best);
}

std::vector<std::string> GameCatalogue::scenePictures(int gameNo) {
    const GameFrame* f = gameFrame(gameNo);
    if (!f) return {};
    // This must come before picturesToDecode, which finds a particle description's picture through
    // the search paths as they stand at that moment.
    addSearchPaths(*f);
    return picturesToDecode(*f);
}

std::vector<std::string> GameCatalogue::firstPictures(int gameNo) {
    const GameFrame* f = gameFrame(gameNo);
    if (!f) return {};
    addSearchPaths(*f);
    std::vector<std::string> first;
    // With several backgrounds the draw has not happened yet, so none is listed and the result is
    // the tips card alone. The size test also keeps front() off an empty span.
    if (f->backgrounds.size() == 1) first.emplace_back(f->backgrounds.front());
    first.emplace_back(f->instructionPicture);
    return first;
}

std::vector<std::string> GameCatalogue::resultsPictures() {
    return {"gameoverbg.png", "newbest.png", "restart.png", "restart2.png", "home.png",
            "home2.png",      "more.png",    "more2.png",   "review.png",   "review2.png"};
}

}  // namespace octotap
