#include "engine/platform/Services.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {
constexpr eng::LogTag kLog{"services"};
}  // namespace

namespace eng {
namespace {

struct State {
    std::optional<int> languageOverride;
    bool allowSystemCalls = false;
    std::optional<int> bannerPosition;
    std::vector<std::string> requests;
};

State& state() {
    static State* s = new State();  // never destroyed: usable during static destruction
    return *s;
}

void request(const std::string& line) {
    logDebug(kLog, "%s", line.c_str());
    try {
        state().requests.push_back(line);
    } catch (...) {
        // The record is for tests; losing a line under memory pressure must not stop the game.
    }
}

// The language of messages as the C library and gettext choose it: the locale is LC_ALL, else LC_MESSAGES,
// else LANG; LANGUAGE's first entry goes before it unless the locale is plain "C" or "POSIX". Empty when
// none of them is set (then SDL asks the platform).
std::string languageFromEnvironment() {
    auto var = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = var(name); !locale.empty()) break;
    const bool plain = locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
    if (const std::string list = var("LANGUAGE"); !list.empty() && !plain) locale = list.substr(0, list.find(':'));
    if (locale.empty()) return {};
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

int Services::languageCode() {
    State& s = state();
    if (s.languageOverride) return *s.languageOverride;
    if (const std::string language = languageFromEnvironment(); !language.empty()) return language == "zh" ? 1 : 0;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return 0;
    int code = 0;
    if (locales[0].language != nullptr && std::strcmp(locales[0].language, "zh") == 0) code = 1;
    SDL_free(locales);
    return code;
}

void Services::setLanguageOverride(std::optional<int> code) { state().languageOverride = code; }

void Services::openURL(const std::string& url) {
    try {
        request("open url: " + url);
    } catch (...) {
        return;
    }
    if (!state().allowSystemCalls) return;
    if (SDL_OpenURL(url.c_str()) != 0) log(kLog, "cannot open url %s: %s", url.c_str(), SDL_GetError());
}

void Services::setAllowSystemCalls(bool allow) { state().allowSystemCalls = allow; }

bool Services::allowSystemCalls() { return state().allowSystemCalls; }

void Services::showBanner(int position) {
    state().bannerPosition = position;
    request("banner shown");
}

void Services::hideBanner() {
    state().bannerPosition.reset();
    request("banner hidden");
}

void Services::showFullScreenAd() { request("full-screen ad shown"); }

std::optional<int> Services::bannerPosition() { return state().bannerPosition; }

const std::vector<std::string>& Services::requests() { return state().requests; }

void Services::clearRequests() {
    State& s = state();
    s.requests.clear();
    s.bannerPosition.reset();
}

}  // namespace eng
