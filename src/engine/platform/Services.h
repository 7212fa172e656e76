#pragma once
// Platform services: the player's language, opening a web page, and the advertisement bridge.
// On desktop the bridge only logs each request and shows nothing; every request is also recorded
// so tests can check what the game asked for and when.

#include <optional>
#include <string>
#include <vector>

namespace eng {

/// Process-wide services (static state, lives until exit). Main thread only; never throws.
class Services {
public:
    /// 1 when the player's language is Chinese, 0 for English and everything else: the override if set,
    /// else the first of the system's preferred locales ("zh" gives 1).
    [[nodiscard]] static int languageCode();
    /// Forces languageCode() to `code` (the --lang option); nullopt goes back to the system locale.
    static void setLanguageOverride(std::optional<int> code);

    /// Logs and records "open url: URL"; hands the URL to the system browser only when system calls are allowed.
    static void openURL(const std::string& url);
    /// Lets openURL reach the system (the windowed game turns it on; tests and headless runs leave it off).
    static void setAllowSystemCalls(bool allow);
    /// Whether openURL reaches the system.
    [[nodiscard]] static bool allowSystemCalls();

    /// Requests the banner advertisement at `position` (0 = bottom of the screen). Logs "banner shown".
    static void showBanner(int position);
    /// Requests that the banner go away. Logs "banner hidden".
    static void hideBanner();
    /// Requests a full-screen advertisement. Logs "full-screen ad shown".
    static void showFullScreenAd();
    /// Position code of the banner as last requested; nullopt when it was never shown or hidden since.
    [[nodiscard]] static std::optional<int> bannerPosition();

    /// Every request so far, oldest first, as the lines logged for them. Valid until clearRequests().
    [[nodiscard]] static const std::vector<std::string>& requests();
    /// Forgets the recorded requests and the banner state.
    static void clearRequests();
};

}  // namespace eng
