/*
 * Pins down the exact text of a log line and where it goes. With no sink set, a line reaches
 * stderr as "octotap: ", the tag in brackets and the message; a sink gets the line without that
 * prefix or the newline. The sink and the verbosity are shared by the whole process, so a test
 * that changes them has to put them back.
 */
#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr eng::LogTag kLog{"test"};

TEST(LogTest, WritesOnePrefixedLinePerCallToStderr) {
    eng::setLogSink(nullptr);
    testing::internal::CaptureStderr();
    eng::log(kLog, "score %d of %s", 42, "game");
    // The inner newline becomes a space and the trailing one is dropped, so one call stays one
    // line.
    eng::log(kLog, "two\nlines\n");
    // Long enough to show that a message is not cut at 2000 characters: the "!" after them must
    // arrive too.
    const std::string big(2000, 'x');
    eng::log(kLog, "%s!", big.c_str());
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "octotap: [test] score 42 of game\noctotap: [test] two lines\noctotap: [test] " + big + "!\n");
}

TEST(LogTest, SinkGetsTheMessageAndNullptrRestoresStderr) {
    std::vector<std::string> got;
    eng::setLogSink([&](const std::string& line) { got.push_back(line); });
    testing::internal::CaptureStderr();
    eng::log(kLog, "to the sink %s", "please");
    eng::setLogSink(nullptr);
    eng::log(kLog, "to stderr");
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, std::vector<std::string>{"[test] to the sink please"});
    EXPECT_EQ(out, "octotap: [test] to stderr\n");
}

struct Verbosity {
    const char* name;
    bool verbose;
};

class LogVerbosityTest : public testing::TestWithParam<Verbosity> {
protected:
    void SetUp() override { eng::setLogSink(nullptr); }
    void TearDown() override { eng::setLogVerbose(was); }
    // Read when the fixture is constructed, before the test body changes the setting, so TearDown
    // can restore it.
    const bool was = eng::isLogVerbose();
};

TEST_P(LogVerbosityTest, DebugLinesReachStderrOnlyWhenVerboseAndTheSinkAlways) {
    const bool verbose = GetParam().verbose;
    eng::setLogVerbose(verbose);
    testing::internal::CaptureStderr();
    eng::logDebug(kLog, "node removed");
    eng::log(kLog, "file not found: %s", "a.png");
    eng::logError(kLog, "cannot open a window");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(verbose ? "octotap: [test] debug: node removed\n" : "") +
                  "octotap: [test] file not found: a.png\noctotap: [test] error: cannot open a window\n");
    // The capture now receives the lines, so the debug line arrives in quiet mode too, and without
    // the "debug: " marker that stderr shows.
    eng::LogCapture capture;
    eng::logDebug(kLog, "enemy added");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[test] enemy added"});
}

INSTANTIATE_TEST_SUITE_P(Modes, LogVerbosityTest,
                         testing::Values(Verbosity{"Quiet", false}, Verbosity{"Verbose", true}), RowName());

TEST(LogTest, SinkThatLogsDoesNotRecurse) {
    int calls = 0;
    eng::setLogSink([&](const std::string& line) {
        ++calls;
        // Logging from inside the sink goes to stderr instead of back into the sink: "outer"
        // arrives here as "[test] outer" and leaves as "inner: [test] outer".
        eng::log(kLog, "inner: %s", line.c_str());
    });
    testing::internal::CaptureStderr();
    eng::log(kLog, "outer");
    const std::string out = testing::internal::GetCapturedStderr();
    // The sink holds a reference to the local counter, so it must go before the test returns.
    eng::setLogSink(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(out, "octotap: [test] inner: [test] outer\n");
}

TEST(LogCaptureTest, CapturesWhileAliveAndNestsBackToTheOuterCapture) {
    eng::LogCapture outer;
    eng::log(kLog, "first");
    {
        eng::LogCapture inner;
        eng::log(kLog, "second %d", 2);
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"[test] second 2"});
        EXPECT_TRUE(inner.contains("cond"));
        EXPECT_EQ(inner.count("nothing"), 0u);
    }
    // The inner capture has ended, so lines reach the outer one again; "second 2" went to the
    // inner one alone.
    eng::log(kLog, "third");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"[test] first", "[test] third"}));
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST(LogCaptureTest, RestoresStderrWhenItEnds) {
    { eng::LogCapture capture; }
    testing::internal::CaptureStderr();
    eng::log(kLog, "after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "octotap: [test] after\n");
}

}  // namespace
