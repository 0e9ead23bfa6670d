// The debug-message site macro: nothing is evaluated or made for a refused
// message; an admitted one is formatted and carries its site.
#include <gtest/gtest.h>

#include <string>

#include "DebugMessageManager.h"
#include "DebugOutputFormatted.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "TestText.h"

namespace {

// Counts the calls of Counted, so that a test can tell whether a message site evaluated its
// arguments. It outlives each test, so SetUp sets it back to zero.
int giEvaluations = 0;
LPCWSTR Counted(LPCWSTR psz) {
  ++giEvaluations;
  return psz;
}

using ordantest::Str;

class OrdanDebugMsgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    giEvaluations = 0;
    GetDebugMessageManager().ClearRecordedLines();
  }
  // The manager and its configuration are shared by the whole process.
  // RefusedMessagesEvaluateNothing leaves the included categories at perf, so without this reset a
  // later test's registry messages would be refused.
  void TearDown() override {
    DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
    roConfig.SetMessagesEnabled(true);
    roConfig.SetIncludedMsgCategories(CXString(u"all"));
    roConfig.RecomputeAllowedMessageCategories();
  }
  // The site recorded for this message is this method, not the test that calls it, so renaming the
  // method changes the name the first test expects.
  void WriteSite() { X_DEBUG_MSG(DebugMessageCategories::registry, u"value %s is %d", Counted(u"Level"), 7); }
};

}  // namespace

TEST_F(OrdanDebugMsgTest, AdmittedMessageIsFormattedWithItsSite) {
  WriteSite();
  EXPECT_EQ(giEvaluations, 1);
  const auto lines = GetDebugMessageManager().GetRecordedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Str(lines[0].oMessage.GetMessageText()), u"value Level is 7");
  EXPECT_EQ(Str(lines[0].oMessage.GetPathAndFileName()), u"utilities/debuggingandexceptions/tests/OrdanDebugMsgTest");
  EXPECT_EQ(Str(lines[0].oMessage.GetMethodName()), u"OrdanDebugMsgTest::WriteSite");
  EXPECT_TRUE(lines[0].oCategories.Contains(DebugMessageCategories::registry));
}

TEST_F(OrdanDebugMsgTest, RefusedMessagesEvaluateNothing) {
  DebugMessageManager& roManager = GetDebugMessageManager();
  // Three ways of refusing a message are tried in turn. The first two are undone before the next
  // begins, so each refusal rests on its own cause.
  roManager.IncrementDisableCount();
  WriteSite();
  roManager.DecrementDisableCount();

  roManager.GetDebugMessageConfiguration().SetMessagesEnabled(false);
  WriteSite();
  roManager.GetDebugMessageConfiguration().SetMessagesEnabled(true);

  roManager.GetDebugMessageConfiguration().SetIncludedMsgCategories(CXString(u"perf"));
  roManager.GetDebugMessageConfiguration().RecomputeAllowedMessageCategories();
  WriteSite();

  EXPECT_EQ(giEvaluations, 0);
  EXPECT_TRUE(roManager.GetRecordedLines().empty());
}

TEST_F(OrdanDebugMsgTest, AnArgumentThatGivesNothingIsPointedOut) {
  // A format whose argument adds nothing is recorded as the fixed kszEmptyMessageText. An empty
  // format without arguments, as in the next call, stays empty.
  X_DEBUG_MSG(DebugMessageCategories::registry, u"%s", u"");
  X_DEBUG_MSG(DebugMessageCategories::registry, u"");
  const auto lines = GetDebugMessageManager().GetRecordedLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Str(lines[0].oMessage.GetMessageText()), Str(CXString(OrdanException::kszEmptyMessageText)));
  EXPECT_EQ(Str(lines[1].oMessage.GetMessageText()), u"");
}

// A formatted debugger text reaches a hook as the formatter makes it, and a
// hook removed hears nothing more.
TEST(OutputDebugFormattedTest, FormatsForTheHookOnly) {
  std::u16string seen;
  // The lambda captures nothing and reaches the string through the context pointer, so `seen` has
  // to live until the hook is removed.
  plat::SetDebugOutputHook([](const char16_t* text, void* context) { *static_cast<std::u16string*>(context) += text; },
                           &seen);
  OutputDebugFormatted(u"Feature=%d, eMode=%u, %s|", -3, 7u, u"\u00e9t\u00e9");
  plat::SetDebugOutputHook(nullptr, nullptr);
  OutputDebugFormatted(u"unheard %d", 1);
  EXPECT_EQ(seen, CXString::FormatString(u"Feature=%d, eMode=%u, %s|", -3, 7u, u"\u00e9t\u00e9").GetLpcwstr());
  EXPECT_EQ(seen, u"Feature=-3, eMode=7, \u00e9t\u00e9|");
}
