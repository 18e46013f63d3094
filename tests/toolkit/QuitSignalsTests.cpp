// The session's end requests: a signal reaches its callback through the event loop, never inside
// the handler, and the actions from before are back once the bridge is gone.
#include "QuitSignals.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>
#include <vector>

using trivel::QuitSignals;

namespace {

void ProcessEventsAFewTimes() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

sighandler_t HandlerOf(int signal) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(QuitSignals, EachEndSignalReachesTheCallbackOnlyThroughTheEventLoop) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        std::vector<int> seen;
        QuitSignals requests([&seen](int got) { seen.push_back(got); });
        ASSERT_EQ(::raise(signal), 0);
        // The handler has run, and the process is still here: it only wrote into the pipe.
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(trivel::test::EventuallyTrue([&seen] {
            QCoreApplication::processEvents();
            return !seen.empty();
        }));
        EXPECT_EQ(seen, std::vector<int>{signal});
    }
}

// Started under nohup or as a background job, the program keeps ignoring what it was told to.
TEST(QuitSignals, IgnoredSignalStaysIgnoredAndEarlierActionsComeBack) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &saved), 0);
    const sighandler_t termBefore = HandlerOf(SIGTERM);
    {
        std::vector<int> seen;
        QuitSignals requests([&seen](int got) { seen.push_back(got); });
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(HandlerOf(SIGTERM), termBefore);
        ASSERT_EQ(::raise(SIGHUP), 0);
        ProcessEventsAFewTimes();
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(HandlerOf(SIGTERM), termBefore);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    ::sigaction(SIGHUP, &saved, nullptr);
}

} // namespace
