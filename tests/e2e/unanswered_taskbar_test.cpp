// A shell that stops answering in the middle of a pass, as it does while it restarts: the pass
// finds no taskbar and ends, brenvolt keeps running, and it moves windows again once the bar
// answers.

#include "named_case.h"
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

struct GapCase : NamedCase {
  int answered;    // queries of the pass that the bar still answers
  int unanswered;  // the queries after them that get no answer
  int queries;     // what the pass asks before it ends
};

class UnansweredQuery : public BrenvoltTest, public ::testing::WithParamInterface<GapCase> {
 protected:
  void SetUp() override {
    if (Desktop().ownTaskbar) GTEST_SKIP() << NeedsTheStandIn("it leaves queries unanswered");
    BrenvoltTest::SetUp();
  }
};

TEST_P(UnansweredQuery, EndsThePassAndLeavesBrenvoltRunning) {
  WindowSetup setup;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  ASSERT_TRUE(brenvolt().Settle());

  const int asked = Taskbar().Queries();
  Taskbar().LeaveUnanswered(GetParam().answered, GetParam().unanswered);
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(StaysAt(window, setup.rect));
  EXPECT_EQ(Taskbar().Queries() - asked, GetParam().queries)
      << "the pass did not meet the gap where this case puts it";

  // The bar answers again.
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(window.Handle(), setup.rect.WithTop(BarHeight)))
      << "brenvolt did not act on the event after the gap";
  EXPECT_TRUE(brenvolt().process().IsRunning());
}

const GapCase GapCases[] = {
    {"AtTheFirstQuery", 0, 1, 1},
    {"AtTheSecondQuery", 1, 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Gaps, UnansweredQuery, ::testing::ValuesIn(GapCases), CaseName());

}  // namespace
}  // namespace brenvolt::e2e
