/*
 * Checks the entry and exit lines that Tracer and TraceScope write, by recording the debug
 * manager's output and comparing it with expected texts. A tracer writes its entry line when
 * constructed and its exit line when destroyed, so the tests close a block before calling
 * TakeLines. That helper also empties the recording, which keeps one case from seeing the lines of
 * another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageCategories.h"
#include "DebugMessageManager.h"
#include "TestText.h"
#include "TraceScope.h"
#include "Tracer.h"

namespace {

struct Line {
  std::u16string text;
  DWORD line;
};

using ordantest::Str;

// The trace lines written since the last call, in order.
std::vector<Line> TakeLines() {
  std::vector<Line> lines;
  for (const auto& rec : GetDebugMessageManager().GetRecordedLines()) {
    // Lines of other categories may be recorded as well and would upset the counts; kCats contains
    // tracemsg so that the tracers under test pass this filter.
    if (!rec.oCategories.Intersects(DebugMessageCategories::tracemsg)) continue;
    lines.push_back({Str(rec.oMessage.GetMessageText()), rec.oMessage.GetLineNumber()});
  }
  GetDebugMessageManager().ClearRecordedLines();
  return lines;
}

class TracerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  const DebugMessageCategories kCats = DebugMessageCategories::tracemsg | DebugMessageCategories::utildll;
};

}  // namespace

TEST_F(TracerTest, EntryAndExitLines) {
  struct Case {
    const char16_t* message;
    bool singleLine;
    bool setExit;
    DWORD exitId;
    std::vector<std::u16string> expected;
  };
  // An exit number is shown whenever one was set, even 0, and is unsigned. An empty message counts
  // as none, percent signs are not taken as formatting, and single-line mode writes no exit line,
  // so a number set there has no effect.
  const Case cases[] = {
      {nullptr, false, false, 0, {u"ENTER", u"EXIT"}},
      {u"saving", false, false, 0, {u"ENTER: saving", u"EXIT: saving"}},
      {u"saving", false, true, 3, {u"ENTER: saving", u"EXIT(3): saving"}},
      {u"", false, true, 0, {u"ENTER", u"EXIT(0)"}},
      {nullptr, false, true, 4294967295u, {u"ENTER", u"EXIT(4294967295)"}},
      {u"100%s %d done", false, false, 0, {u"ENTER: 100%s %d done", u"EXIT: 100%s %d done"}},
      {nullptr, true, true, 5, {u"ENTER/EXIT"}},
      {u"just once", true, false, 0, {u"just once"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.singleLine << " " << c.exitId);
    {
      Tracer oTracer(u"utilities/x/Y", 42, u"Y::Z", kCats, kCats, c.message, c.singleLine);
      if (c.setExit) oTracer.SetExitIdentifier(c.exitId);
    }
    const std::vector<Line> lines = TakeLines();
    // Must be an ASSERT, since the lines below index into the vector.
    ASSERT_EQ(lines.size(), c.expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, c.expected[i]);
    // The entry line carries the block's line; the exit line 0.
    EXPECT_EQ(lines[0].line, 42u);
    if (lines.size() == 2) {
      EXPECT_EQ(lines[1].line, 0u);
    }
  }
}

TEST_F(TracerTest, ScopeTracesOnlyOnceInitiated) {
  {
    TraceScope oScope;
    oScope.SetExitIdentifier(9);  // no tracer: nothing happens
  }
  EXPECT_TRUE(TakeLines().empty());

  {
    TraceScope oScope;
    oScope.InitiateTracing(u"f", 10, u"A::B", kCats, kCats, u"first", false);
    oScope.InitiateTracing(u"f", 20, u"A::B", kCats, kCats, u"second", false);
    // Reaches only the tracer started last; the first one exits without a number.
    oScope.SetExitIdentifier(2);
  }
  // Re-initiating writes the new entry line before the old exit line.
  const std::vector<Line> lines = TakeLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, u"ENTER: first");
  EXPECT_EQ(lines[1].text, u"ENTER: second");
  EXPECT_EQ(lines[2].text, u"EXIT: first");
  EXPECT_EQ(lines[3].text, u"EXIT(2): second");
}
