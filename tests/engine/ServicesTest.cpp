/*
 * Checks which language code eng::Services derives from the locale variables or an override, and
 * how it records, logs and carries out requests. The fixture resets the static service state that
 * the tests share, while EnvGuard changes the process environment for one test and restores it
 * when it goes out of scope. Two table-driven suites feed locale settings through the same
 * languageCode call. The last test puts a script of its own first on PATH, so the process that
 * gets launched leaves a trace in a file.
 */
#include "engine/base/LogCapture.h"
#include "engine/platform/Services.h"

#include "engine/TempDir.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace fs = std::filesystem;
using enginetest::TempDir;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    void set(const char* name, const std::string& value) {
        remember(name);
        setenv(name, value.c_str(), 1);
    }
    void unset(const char* name) {
        remember(name);
        unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // Saves a variable only on its first change. When a test sets LANG twice, the second call
    // finds an entry and returns, so the destructor restores the value from before the test and
    // not the first test value.
    void remember(const char* name) {
        if (saved_.count(name)) return;
        const char* v = std::getenv(name);
        // The text is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional records that the variable was not set, which the destructor restores with
        // unsetenv, not with an empty string.
        saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

class ServicesTest : public testing::Test {
protected:
    void SetUp() override { eng::Services::clearRequests(); }
    // The override and the system-call switch outlive a test, so they are put back here; otherwise
    // a leftover override would hide the locale from the next test.
    void TearDown() override {
        eng::Services::clearRequests();
        eng::Services::setLanguageOverride(std::nullopt);
        eng::Services::setAllowSystemCalls(false);
    }
};

struct LocaleCase {
    const char* name;
    const char* locale;
    int code;
};

class ServicesLocaleTest : public ServicesTest, public testing::WithParamInterface<LocaleCase> {};

TEST_P(ServicesLocaleTest, LanguageComesFromTheSystemLocaleUnlessOverridden) {
    EnvGuard env;
    // These three are consulted before LANG, so a value inherited from the machine running the
    // test would decide the result instead of the row's locale.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.unset(name);
    env.set("LANG", GetParam().locale);
    EXPECT_EQ(eng::Services::languageCode(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Locales, ServicesLocaleTest,
                         testing::Values(LocaleCase{"SimplifiedChinese", "zh_CN.UTF-8", 1},
                                         LocaleCase{"TraditionalChinese", "zh_TW.UTF-8", 1},
                                         LocaleCase{"AmericanEnglish", "en_US.UTF-8", 0},
                                         LocaleCase{"German", "de_DE.UTF-8", 0}, LocaleCase{"PlainC", "C", 0}),
                         RowName());

TEST_F(ServicesTest, ALanguageOverrideWinsOverTheLocaleUntilCleared) {
    EnvGuard env;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.unset(name);
    env.set("LANG", "zh_CN.UTF-8");
    // The override is the opposite of the locale each time: 0 against a Chinese LANG, then 1
    // against an English one. Neither result could come from the locale.
    eng::Services::setLanguageOverride(0);
    EXPECT_EQ(eng::Services::languageCode(), 0);
    env.set("LANG", "en_US.UTF-8");
    eng::Services::setLanguageOverride(1);
    EXPECT_EQ(eng::Services::languageCode(), 1);
    eng::Services::setLanguageOverride(std::nullopt);
    EXPECT_EQ(eng::Services::languageCode(), 0);
}

// One row of the four locale variables, in the order they are consulted; an empty string means the
// variable is unset for that row.
struct LocaleVariables {
    const char* name;
    const char *language, *all, *messages, *lang;
    int code;
};

class ServicesLocaleOrderTest : public ServicesTest, public testing::WithParamInterface<LocaleVariables> {};

TEST_P(ServicesLocaleOrderTest, LanguageFollowsTheLocaleVariablesInTheUsualOrder) {
    const LocaleVariables& r = GetParam();
    EnvGuard env;
    const std::pair<const char*, const char*> vars[] = {
        {"LANGUAGE", r.language}, {"LC_ALL", r.all}, {"LC_MESSAGES", r.messages}, {"LANG", r.lang}};
    for (auto [name, value] : vars)
        if (*value)
            env.set(name, value);
        else
            env.unset(name);
    EXPECT_EQ(eng::Services::languageCode(), r.code);
}

// Rows make the variables disagree to show which one wins. LANGUAGE is a colon-separated list, so
// "zh_CN:en" gives 1 even with an English LC_ALL, but it is ignored when LC_ALL is "C", which
// gives 0 although LANG is Chinese.
INSTANTIATE_TEST_SUITE_P(
    Variables, ServicesLocaleOrderTest,
    testing::Values(LocaleVariables{"LcAllFirst", "", "zh_CN.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", 1},
                    LocaleVariables{"ThenLcMessages", "", "", "zh_CN.UTF-8", "en_US.UTF-8", 1},
                    LocaleVariables{"EnglishLcAllBeforeChineseRest", "", "en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8",
                                    0},
                    LocaleVariables{"LanguagesFirstEntryBeforeTheLocale", "zh_CN:en", "en_US.UTF-8", "", "", 1},
                    LocaleVariables{"LanguageEnglishFirst", "en:zh", "", "", "zh_CN.UTF-8", 0},
                    LocaleVariables{"LanguageNotUnderThePlainCLocale", "zh_CN", "C", "", "zh_CN.UTF-8", 0},
                    LocaleVariables{"ModifierAfterTheTerritory", "", "", "zh_TW@hant", "", 1}),
    RowName());

TEST_F(ServicesTest, AdvertisementRequestsAreLoggedAndRecordedInOrder) {
    eng::LogCapture capture;
    EXPECT_EQ(eng::Services::bannerPosition(), std::nullopt);
    // Hiding is recorded even though no banner is up, which is why the expected list starts with
    // "banner hidden".
    eng::Services::hideBanner();
    eng::Services::showBanner(0);
    EXPECT_EQ(eng::Services::bannerPosition(), std::optional<int>(0));
    eng::Services::showFullScreenAd();
    eng::Services::openURL("https://example.org/page?id=1");
    const std::vector<std::string> expected{"banner hidden", "banner shown", "full-screen ad shown",
                                            "open url: https://example.org/page?id=1"};
    EXPECT_EQ(eng::Services::requests(), expected);
    std::vector<std::string> logged;
    for (const std::string& line : expected) logged.push_back("[services] " + line);
    EXPECT_EQ(capture.lines(), logged);
    // Comes after the list comparisons because it adds another request of its own.
    eng::Services::hideBanner();
    EXPECT_EQ(eng::Services::bannerPosition(), std::nullopt);

    eng::Services::clearRequests();
    EXPECT_TRUE(eng::Services::requests().empty());
}

// The system browser is reached through the desktop's URL opener; a stand-in on PATH shows
// whether it was called.
TEST_F(ServicesTest, OpenURLReachesTheSystemOnlyWhenAllowed) {
    // Declared before the EnvGuard, so it is destroyed after it: PATH stops pointing into the
    // folder before the folder is removed.
    TempDir tmp;
    const fs::path marker = tmp / "opened.txt";
    const fs::path opener = tmp.write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + marker.string() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    EnvGuard env;
    // The folder goes in front so its xdg-open is found before a real one.
    env.set("PATH", (tmp / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

    eng::LogCapture capture;
    // Counts on system calls being off, the state TearDown leaves behind after each test of this
    // fixture.
    eng::Services::openURL("https://example.org/no");
    eng::Services::setAllowSystemCalls(true);
    eng::Services::openURL("https://example.org/yes");
    // SDL starts the opener before openURL returns, so a refused URL that got through would be handed to it
    // before the allowed one (each opener appends its URL): the file is read once something is in it.
    for (int i = 0; i < 500 && enginetest::slurp(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(enginetest::slurp(marker), "https://example.org/yes\n");
    // A refused URL is still recorded; the switch only decides whether the system is called.
    EXPECT_EQ(eng::Services::requests(),
              (std::vector<std::string>{"open url: https://example.org/no", "open url: https://example.org/yes"}));
}

}  // namespace
