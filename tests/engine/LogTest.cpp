#include "engine/Log.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogTest, WritesOnePrefixedLinePerCallToStderr) {
    eng::setLogSink(nullptr);
    testing::internal::CaptureStderr();
    eng::log("score %d of %s", 42, "game");
    eng::log("two\nlines\n");
    const std::string big(2000, 'x');
    eng::log("%s!", big.c_str());
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "octotap: score 42 of game\noctotap: two lines\noctotap: " + big + "!\n");
}

TEST(LogTest, SinkGetsTheMessageAndNullptrRestoresStderr) {
    std::vector<std::string> got;
    eng::setLogSink([&](const std::string& line) { got.push_back(line); });
    testing::internal::CaptureStderr();
    eng::log("to the sink %s", "please");
    eng::setLogSink(nullptr);
    eng::log("to stderr");
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, std::vector<std::string>{"to the sink please"});
    EXPECT_EQ(out, "octotap: to stderr\n");
}

TEST(LogTest, DebugLinesReachStderrOnlyWhenVerboseAndTheSinkAlways) {
    const bool was = eng::isLogVerbose();
    eng::setLogSink(nullptr);
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        eng::setLogVerbose(verbose);
        testing::internal::CaptureStderr();
        eng::logDebug("node removed");
        eng::log("file not found: %s", "a.png");
        eng::logError("cannot open a window");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(verbose ? "octotap: debug: node removed\n" : "") +
                      "octotap: file not found: a.png\noctotap: error: cannot open a window\n");
        eng::LogCapture capture;
        eng::logDebug("enemy added");
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"enemy added"});
    }
    eng::setLogVerbose(was);
}

TEST(LogTest, SinkThatLogsDoesNotRecurse) {
    int calls = 0;
    eng::setLogSink([&](const std::string& line) {
        ++calls;
        eng::log("inner: %s", line.c_str());
    });
    testing::internal::CaptureStderr();
    eng::log("outer");
    const std::string out = testing::internal::GetCapturedStderr();
    eng::setLogSink(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(out, "octotap: inner: outer\n");
}

TEST(LogCaptureTest, CapturesWhileAliveAndNestsBackToTheOuterCapture) {
    eng::LogCapture outer;
    eng::log("first");
    {
        eng::LogCapture inner;
        eng::log("second %d", 2);
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"second 2"});
        EXPECT_TRUE(inner.contains("cond"));
        EXPECT_EQ(inner.count("nothing"), 0u);
    }
    eng::log("third");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "third"}));
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST(LogCaptureTest, RestoresStderrWhenItEnds) {
    { eng::LogCapture capture; }
    testing::internal::CaptureStderr();
    eng::log("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "octotap: after\n");
}

} // namespace
