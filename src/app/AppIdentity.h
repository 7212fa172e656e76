#pragma once

namespace octotap {

// What the game is called and where its store page is: read by the window and by the review prompt.

class AppIdentity {
public:
    AppIdentity() = delete;

    /// Title of the desktop window.
    [[nodiscard]] static const char* windowTitle();
    /// The store page the review prompt's Go button opens (set when the game is built).
    [[nodiscard]] static const char* storePageUrl();
};

}  // namespace octotap
