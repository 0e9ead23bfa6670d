/*
 * Checks constraint execution contexts end to end: the id-to-name table, the text built for a
 * context with or without a comment, and the stack that contexts are pushed on and popped from.
 * Contexts come from two small factories and reach a stack either through scoped lifetime objects
 * or through direct push and pop calls. Failures inside the library are observed as text, because
 * the fixture records debug messages and the tests count those that look like assertion reports.
 * That recording is shared state, so the order of clearing, calling and counting matters within a
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BasicConstraintExecutionContext.h"
#include "CXString.h"
#include "ConstraintExecutionContextBase.h"
#include "ConstraintExecutionContextIdType.h"
#include "ConstraintExecutionContextLifetime.h"
#include "ConstraintExecutionContextStack.h"
#include "DebugMessageManager.h"
#include "OrdanUtilities.h"
#include "TestText.h"
#include "UtilitiesDllPerThreadStorage.h"

// Pins the numeric ids at compile time, so inserting or reordering an id breaks the build before
// any test runs.
static_assert(sizeof(ConstraintExecutionContextIdType) == 4);
static_assert(CECIE_NOT_SPECIFIED == 31500 && CECIE_ADD_DI_XPS_CONSTRAINTS == 31505);
static_assert(CECIE_ADD_UI_TARVOS_CONSTRAINTS == 31513 && CECIE_NO_MORE_ENUMS == 31514);

namespace {

using ordantest::Str;

using ordantest::Contains;

struct ConstraintContextRow {
  std::u16string name;
  long value;
};

// Builds the expected table by expanding the id list as a macro: each entry becomes its stringized
// name and its value. The empty u"" literal joins with #name to make the result a UTF-16 string.
// The rows are a function-local static, so the returned reference stays valid across calls.
const std::vector<ConstraintContextRow>& ConstraintContextTable() {
  static const std::vector<ConstraintContextRow> rows = {
#define ORDAN_CONSTRAINT_EXECUTION_CONTEXT_ID(name, value) {u"" #name, value},
#include "ConstraintExecutionContextIdType.inc"
#undef ORDAN_CONSTRAINT_EXECUTION_CONTEXT_ID
  };
  return rows;
}

std::unique_ptr<BasicConstraintExecutionContext> Group(ConstraintExecutionContextIdType eId, DWORD dwLine) {
  return std::make_unique<BasicConstraintExecutionContext>(
      eId, u"/src/di/Constraints.cpp", u"DeviceInterface::AddConstraints", dwLine, false, u"");
}

std::unique_ptr<BasicConstraintExecutionContext> Comment(ConstraintExecutionContextIdType eId,
                                                         const char16_t* pszWhy) {
  return std::make_unique<BasicConstraintExecutionContext>(eId, pszWhy);
}

class ConstraintExecutionContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test. Clearing the lines drops what an earlier test left in the shared
    // manager, which would otherwise upset the exact counts.
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }

  static std::vector<std::u16string> Reports() {
    std::vector<std::u16string> reports;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
      const std::u16string text = Str(line.oMessage.GetMessageText());
      // rfind with position 0 can match only at the start, so this is a prefix test. Other
      // recorded messages are ignored, even if they contain the marker further on.
      if (text.rfind(u"\r\nX_", 0) == 0) reports.push_back(text);
    }
    return reports;
  }
  // Counts reports that contain the needle, not occurrences: two hits inside one report still add
  // 1.
  static size_t CountReportsWith(const std::u16string& needle) {
    size_t c = 0;
    for (const std::u16string& r : Reports()) c += Contains(r, needle) ? 1 : 0;
    return c;
  }
};

}  // namespace

TEST_F(ConstraintExecutionContextTest, NameTableAndValidation) {
  const auto& rows = ConstraintContextTable();
  // 31500 to 31514 inclusive gives 15 rows, because the end marker is listed too.
  ASSERT_EQ(rows.size(), 15u);
  std::set<std::u16string> names;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].value, 31500 + static_cast<long>(i));
    names.insert(rows[i].name);
    EXPECT_EQ(Str(ConstraintExecutionContextBase::GetDebugDisplayString(rows[i].value, true, true)),
              rows[i].name);
    // Without the prefix, the six characters of "CECIE_" are gone, which substr(6) reproduces.
    EXPECT_EQ(Str(ConstraintExecutionContextBase::GetDebugDisplayString(rows[i].value, false, true)),
              rows[i].name.substr(6));
  }
  // A set drops duplicates, so a size of 15 shows that no two ids share a name.
  EXPECT_EQ(names.size(), 15u);

  // The loop above also asked for the end marker's name, so the recording is emptied to count only
  // the validation calls that follow.
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_TRUE(ConstraintExecutionContextBase::AssertValidContextIdType(31513));
  EXPECT_TRUE(ConstraintExecutionContextBase::AssertValidContextIdType(31500));
  EXPECT_TRUE(Reports().empty());
  EXPECT_FALSE(ConstraintExecutionContextBase::AssertValidContextIdType(31514));
  EXPECT_FALSE(ConstraintExecutionContextBase::AssertValidContextIdType(31499));
  const auto reports = Reports();
  // Must be fatal on mismatch, since reports[0] is indexed next. That entry belongs to 31514, the
  // first id rejected.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].rfind(
                u"\r\nX_VERIFY...() Failure!\r\n\r\nFailed Condition:\t((eContext >= CECIE_NOT_SPECIFIED) "
                u"&& (eContext < CECIE_NO_MORE_ENUMS))\r\n\r\nPath:\tutilities/debuggingandexceptions/\r\n"
                u"File:\tConstraintExecutionContextBase\r\n"
                u"Method:\tConstraintExecutionContextBase::AssertValidContextIdType()\r\n",
                0),
            0u);
  EXPECT_TRUE(Contains(reports[0],
                       u"\r\nDetails:\r\n\tInvalid ConstraintExecutionContextIdType of 31514 (0x7b1a). "
                       u"Legal values are between 31500 and 31513, inclusive\r\n"));
  // The end marker is invalid but named; an unknown id is reported unmapped.
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(Str(ConstraintExecutionContextBase::GetDebugDisplayString(31514, false, true)), u"NO_MORE_ENUMS");
  EXPECT_EQ(Str(ConstraintExecutionContextBase::GetDebugDisplayString(31600, false, true)), u"");
  EXPECT_EQ(CountReportsWith(u"The specified ConstraintExecutionContextIdType, 31600 (0x7b70), is not a "
                             u"dynamically-generated ConstraintExecutionContextIdType"),
            1u);
  EXPECT_EQ(Reports().size(), 3u);
}

TEST_F(ConstraintExecutionContextTest, CommentContextsAndTheirForms) {
  ConstraintExecutionContextStack oStack;
  // An empty stack answers with the unspecified id instead of failing, so a comment can be built
  // with no group around it.
  EXPECT_EQ(oStack.GetMostRecentContext(), CECIE_NOT_SPECIFIED);
  const auto comment = Comment(oStack.GetMostRecentContext(), u"duplex needs a second tray");
  EXPECT_TRUE(comment->HasMessage());
  EXPECT_EQ(comment->GetLineNumWhereConstructed(), 0u);
  EXPECT_EQ(Str(comment->GetDumpDisplayString(true)),
            u"NOT_SPECIFIED: duplex needs a second tray (,  line 0)");
  EXPECT_EQ(Str(comment->GetContextAndMessage(comment->GetContext(), true, true)),
            u"CECIE_NOT_SPECIFIED::COMMENT:: duplex needs a second tray");
  EXPECT_EQ(Str(comment->GetContextAndMessage(comment->GetContext(), false, true)),
            u"NOT_SPECIFIED::COMMENT:: duplex needs a second tray");

  // The two forms disagree on blank text. Three spaces count as no comment when the prefix is
  // requested, yet are kept and appended without it. An empty string adds nothing in either form,
  // and " x " keeps its outer spaces.
  const struct {
    const char16_t* pszMessage;
    bool fPrefix;
    const char16_t* pszExpected;
  } cases[] = {
      {u"", true, u"CECIE_ADD_UI_DISC_CONSTRAINTS"},
      {u"", false, u"ADD_UI_DISC_CONSTRAINTS"},
      {u"   ", true, u"CECIE_ADD_UI_DISC_CONSTRAINTS"},
      {u"   ", false, u"ADD_UI_DISC_CONSTRAINTS::COMMENT::    "},
      {u" x ", true, u"CECIE_ADD_UI_DISC_CONSTRAINTS::COMMENT::  x "},
  };
  for (const auto& c : cases) {
    const auto po = Comment(CECIE_ADD_UI_DISC_CONSTRAINTS, c.pszMessage);
    EXPECT_EQ(Str(po->GetContextAndMessage(po->GetContext(), c.fPrefix, true)), c.pszExpected);
  }
  // Only text before the first NUL counts as a comment in the prefixed form.
  const CXString csNul(u"  \0z", 4);
  const BasicConstraintExecutionContext withNul(CECIE_ADD_UI_DISC_CONSTRAINTS, csNul);
  EXPECT_EQ(Str(withNul.GetContextAndMessage(CECIE_ADD_UI_DISC_CONSTRAINTS, true, true)),
            u"CECIE_ADD_UI_DISC_CONSTRAINTS");
  EXPECT_TRUE(Reports().empty());

  // An id without a name gives nothing; this form's report carries its number.
  EXPECT_EQ(Str(comment->GetContextAndMessage(31700, true, true)), u"");
  EXPECT_EQ(CountReportsWith(u"Method:\tConstraintExecutionContextBase::GetContextAndMessage()\r\n"), 1u);
  EXPECT_EQ(CountReportsWith(u"\r\nDetails:\r\n\t349\r\n"), 1u);
}

TEST_F(ConstraintExecutionContextTest, StackStringAndDisplays) {
  ConstraintExecutionContextStack oStack;
  EXPECT_EQ(Str(oStack.GetStackString()), u"\r\n\t\t\t");
  EXPECT_EQ(Str(oStack.GetMostRecentContextDisplayString(true)), u"<No Context>");
  {
    // The inner scope drives the pops: locals are destroyed in reverse order, so the comment
    // leaves before its group and each one is on top when popped.
    ConstraintExecutionContextLifetime group(oStack, Group(CECIE_ADD_DI_PELLOR_CONSTRAINTS, 40));
    // Reads the id after the group has been pushed, so the comment inherits the group's id.
    ConstraintExecutionContextLifetime why(oStack,
                                           Comment(oStack.GetMostRecentContext(), u"no staple on film"));
    EXPECT_EQ(oStack.GetDepth(), 2u);
    EXPECT_EQ(oStack.GetMostRecentContext(), CECIE_ADD_DI_PELLOR_CONSTRAINTS);
    // Each level is indented two more spaces after the four tabs, and the closing line break with
    // three tabs is the same text an empty stack returns.
    EXPECT_EQ(Str(oStack.GetStackString()),
              u"\r\n\t\t\t\t  CECIE_ADD_DI_PELLOR_CONSTRAINTS\r\n"
              u"\t\t\t\t    CECIE_ADD_DI_PELLOR_CONSTRAINTS::COMMENT:: no staple on film\r\n"
              u"\t\t\t");
    const std::u16string display = Str(oStack.GetMultiLineDisplayString(true));
    // The process details vary from run to run, so only the fixed text on either side of them is
    // compared.
    EXPECT_EQ(display.rfind(u"Constraint Execution context (Process=", 0), 0u);
    EXPECT_TRUE(
        Contains(display,
                 u") (2 levels deep):\r\n  ADD_DI_PELLOR_CONSTRAINTS (DeviceInterface::AddConstraints "
                 u"line 40)\r\n    ADD_DI_PELLOR_CONSTRAINTS: no staple on film (,  line 0)\r\n"));
  }
  EXPECT_EQ(oStack.GetDepth(), 0u);
  EXPECT_EQ(oStack.GetMostRecentContext(), CECIE_NOT_SPECIFIED);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ConstraintExecutionContextTest, PopMisuseIsReported) {
  ConstraintExecutionContextStack oStack;
  // release() detaches the object from its unique_ptr, so the shared pointer takes over as owner.
  // Keeping a and b as locals lets the same contexts be popped and pushed repeatedly.
  const ConstraintExecutionContextSharedPtr a(Group(CECIE_ADD_UI_COMMON_CONSTRAINTS, 1).release());
  const ConstraintExecutionContextSharedPtr b(Group(CECIE_ADD_UI_TARVOS_CONSTRAINTS, 2).release());
  oStack.PopContext(a);
  EXPECT_EQ(CountReportsWith(u"Failed Condition:\t(!m_vshpoConstraintExecutionContextStack.empty())"), 1u);
  EXPECT_EQ(
      CountReportsWith(u"\tThe stack of constraint execution contexts is empty! Cannot pop this context: "
                       u"ADD_UI_COMMON_CONSTRAINTS (DeviceInterface::AddConstraints line 1)\r\n"),
      1u);
  EXPECT_EQ(CountReportsWith(u"Method:\tConstraintExecutionContextStack::PopContext()"), 1u);

  oStack.PushContext(a);
  oStack.PushContext(b);
  // Here b is on top, so popping a is a mismatch. It is reported, but the top entry is removed all
  // the same, which leaves a as the most recent context.
  oStack.PopContext(a);
  EXPECT_EQ(CountReportsWith(u"Failed Condition:\t(m_vshpoConstraintExecutionContextStack.back().get() == "
                             u"shpoConstraintExecutionContextBase.get())"),
            1u);
  EXPECT_EQ(CountReportsWith(u"Expected to pop this context, 'ADD_UI_COMMON_CONSTRAINTS (DeviceInterface::"
                             u"AddConstraints line 1)', but this one is on top of the stack, "
                             u"'ADD_UI_TARVOS_CONSTRAINTS (DeviceInterface::AddConstraints line 2)'!"),
            1u);
  EXPECT_EQ(oStack.GetMostRecentContext(), CECIE_ADD_UI_COMMON_CONSTRAINTS);
  EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(ConstraintExecutionContextTest, ThreadsHaveSeparateConstraintStacks) {
  ConstraintExecutionContextStack& roMain =
      UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack();
  // With no stack argument, the lifetime pushes on the calling thread's own stack, the one roMain
  // refers to. It stays in scope while the worker runs, so any sharing between threads would show.
  ConstraintExecutionContextLifetime mine(Group(CECIE_ADD_DI_DISC_CONSTRAINTS, 1));
  EXPECT_EQ(roMain.GetMostRecentContext(), CECIE_ADD_DI_DISC_CONSTRAINTS);

  // The starting values differ from every expected result, so a value the worker never wrote would
  // fail the checks.
  ConstraintExecutionContextIdType eOtherAtStart = CECIE_NO_MORE_ENUMS;
  ConstraintExecutionContextIdType eOtherInside = CECIE_NO_MORE_ENUMS;
  size_t cOtherAfter = 99;
  std::thread worker([&] {
    ConstraintExecutionContextStack& ro = UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack();
    eOtherAtStart = ro.GetMostRecentContext();
    {
      ConstraintExecutionContextLifetime group(Group(CECIE_ADD_UI_FENNICK_CONSTRAINTS, 2));
      eOtherInside = ro.GetMostRecentContext();
    }
    cOtherAfter = ro.GetDepth();
  });
  // Joining first makes the worker's writes visible here and ensures that the locals it captured
  // by reference outlive it.
  worker.join();
  EXPECT_EQ(eOtherAtStart, CECIE_NOT_SPECIFIED);
  EXPECT_EQ(eOtherInside, CECIE_ADD_UI_FENNICK_CONSTRAINTS);
  EXPECT_EQ(cOtherAfter, 0u);
  EXPECT_EQ(roMain.GetDepth(), 1u);
  EXPECT_EQ(roMain.GetMostRecentContext(), CECIE_ADD_DI_DISC_CONSTRAINTS);
  // The general stack is another one.
  EXPECT_EQ(Reports().size(), 0u);
}
