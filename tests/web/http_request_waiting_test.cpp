// Requests made on the user-interface thread while it goes on with its messages and its waiting
// work, against the local tracking service (RADAR_TEST_SERVICE), which can be asked to answer
// late ("fault=slowMS").
#include "web/http_request_waiting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "win/message_pump.h"

namespace radar {
namespace {

constexpr int kPost = 1;
constexpr int kStepMs = 30;

class RequestWaitingTest : public testing::Test {
protected:
    void SetUp() override {
        const char* service = std::getenv("RADAR_TEST_SERVICE");
        ASSERT_TRUE(service) << "run under tools/with-tracking-service.sh";
        detection_ = std::string(service) + "/autonumber/auto?num=10000000001";
    }
    void TearDown() override { SetWaitingWork(nullptr); }

    // Waiting work that never ends, each step taking kStepMs.
    void StartEndlessWork() {
        steps_ = 0;
        SetWaitingWork([this] {
            ++steps_;
            Sleep(kStepMs);
            return true;
        });
    }
    std::string Answer(int slowMs) {
        return HttpRequestProcessingMessages(detection_ + (slowMs ? "&fault=slow" + std::to_string(slowMs) : ""),
                                             kPost);
    }

    std::string detection_;
    int steps_ = 0;
};

// However fast the answers, every request lets one step of the work run.
TEST_F(RequestWaitingTest, EveryRequestRunsAStepOfTheWaitingWork) {
    StartEndlessWork();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Answer(0).find("comCode"), std::string::npos);
    EXPECT_GE(steps_, 3);
}

// After fast answers, a step longer than an answer takes is not started again while a request
// is out: it would still be running when the answer comes. After slow answers the steps fill
// the wait.
TEST_F(RequestWaitingTest, FurtherStepsRunOnlyWhereTheyShouldEndBeforeTheAnswer) {
    for (int i = 0; i < 8; ++i)
        Answer(0);
    StartEndlessWork();
    EXPECT_NE(Answer(400).find("comCode"), std::string::npos);
    EXPECT_EQ(steps_, 1);

    SetWaitingWork(nullptr);
    for (int i = 0; i < 8; ++i)
        Answer(400);
    StartEndlessWork();
    EXPECT_NE(Answer(400).find("comCode"), std::string::npos);
    EXPECT_GE(steps_, 4);
}

} // namespace
} // namespace radar
