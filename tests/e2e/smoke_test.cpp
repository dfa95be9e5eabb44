// The first brick: brenvolt starts hidden, a later copy with an argument leaves it alone, and it
// ends with exit code 0 when its user answers Yes.
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

using Smoke = DesktopTest;

TEST_F(Smoke, StartsHiddenIgnoresALaterCopyWithArgumentsAndQuitsOnYes) {
  Brenvolt running = Brenvolt::Start();
  const HWND resident = running.ResidentWindow();
  EXPECT_FALSE(::IsWindowVisible(resident)) << "the resident window is shown";

  Process withArgument = Brenvolt::StartCopy({L"/anything"});
  EXPECT_EQ(withArgument.WaitForExit(), 0u) << "a later copy with an argument did not end at once";
  ASSERT_TRUE(running.Settle());
  EXPECT_EQ(QuitBox::Find(), nullptr) << "a later copy with an argument opened the quit box";
  EXPECT_TRUE(running.process().IsRunning());

  Process asking = Brenvolt::StartCopy();
  const HWND box = QuitBox::WaitForIt();
  ASSERT_NE(box, nullptr) << "a later copy without arguments opened no quit box";
  QuitBox::Answer(box, IDYES);
  EXPECT_EQ(running.process().WaitForExit(), 0u) << "the running copy did not end with 0 on Yes";
  EXPECT_EQ(asking.WaitForExit(), 0u) << "the asking copy did not end with 0 on Yes";
}

}  // namespace
}  // namespace brenvolt::e2e
