/*
 * Checks how execution contexts are named, compared, stacked per thread and printed in
 * failed-check reports and thrown exceptions. A test builds contexts with a small factory and puts
 * them on a stack, either directly or through a scope object that pushes when constructed and pops
 * when destroyed. It then compares the display strings with literal text. Failures that the code
 * under test reports are read back from the recorded lines of the shared debug message manager, so
 * the fixture clears those lines before each test and tests clear them again between steps. Tests
 * that use the calling thread's own stack count on finding it empty and leave it empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BasicExecutionContext.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "ExecutionContextBase.h"
#include "ExecutionContextIdType.h"
#include "ExecutionContextLifetime.h"
#include "ExecutionContextMessage.h"
#include "ExecutionContextStack.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformThreads.h"
#include "TestText.h"
#include "UtilitiesDllPerThreadStorage.h"

// These assertions pin numeric values at several places along the enum, so an id inserted or
// removed in the middle shifts a later one and stops the build. The range 31500 to 31653 gives
// 31653 - 31500 + 1 = 154 ids, end marker included.
static_assert(sizeof(ExecutionContextIdType) == 4);
static_assert(ECIE_NOT_SPECIFIED == 31500 && ECIE_NO_MORE_ENUMS == 31653);
static_assert(ECIE_COMMON_UI_PROP == 31503 && ECIE_PROCESS_CONSTRAINTS == 31554);
static_assert(ECIE_THREAD_DLL_MANAGER == 31613 && ECIE_THREAD_RUN_AUTO_CONFIG == 31622);
static_assert(ECIE_XPS_FILTER_START_OPERATION == 31642);
static_assert(ECIE_UPDATE_DATAMODEL_WITH_BIDI_STATUS_DURING_DATAMODEL_INIT == 31652);

namespace {

using ordantest::Str;

// For failure messages; the texts here are ASCII.
using ordantest::Narrow;

using ordantest::Contains;

struct ExecutionContextRow {
  std::u16string name;
  long value;
};

// The rows come from the same list that the .inc file holds, by giving its macro a meaning for the
// length of the include. The empty u"" literal joins with the stringized name and makes the whole
// a char16_t literal. A function-local static is initialized once even when several threads arrive
// together, which the last test relies on.
const std::vector<ExecutionContextRow>& ExecutionContextTable() {
  static const std::vector<ExecutionContextRow> rows = {
#define ORDAN_EXECUTION_CONTEXT_ID(name, value) {u"" #name, value},
#include "ExecutionContextIdType.inc"
#undef ORDAN_EXECUTION_CONTEXT_ID
  };
  return rows;
}

// The file comes last here, unlike in the constructor, so that tests can leave it out and share
// one default path. The caller owns the result until it hands it to a scope or a shared pointer.
std::unique_ptr<BasicExecutionContext> Context(ExecutionContextIdType eId, const char16_t* pszFunction,
                                               DWORD dwLine, const char16_t* pszMessage = u"",
                                               bool fEmbedded = false,
                                               const char16_t* pszFile = u"/src/worker/AutoConfig.cpp") {
  return std::make_unique<BasicExecutionContext>(eId, pszFile, pszFunction, dwLine, fEmbedded, pszMessage);
}

class ExecutionContextTest : public ::testing::Test {
 protected:
  // The message manager outlives a single test, so lines left by an earlier one have to go before
  // anything is counted.
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }

  // The texts of the failed-check reports recorded since the test began
  // (the line between each report's banners).
  static std::vector<std::u16string> Reports() {
    // A failed check records a banner, the report and another banner. Only the report begins with
    // a line break followed by X_, so that prefix picks it out; rfind with position 0 is a plain
    // starts-with test.
    std::vector<std::u16string> reports;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
      const std::u16string text = Str(line.oMessage.GetMessageText());
      if (text.rfind(u"\r\nX_", 0) == 0) reports.push_back(text);
    }
    return reports;
  }
  // Counts reports, not occurrences: a report that holds the text twice still adds one.
  static size_t CountReportsWith(const std::u16string& needle) {
    size_t c = 0;
    for (const std::u16string& r : Reports()) c += Contains(r, needle) ? 1 : 0;
    return c;
  }
  // Unlike Reports, this also finds ordinary messages, such as the announcement written on each
  // push.
  static std::vector<std::u16string> LinesStartingWith(const std::u16string& prefix) {
    std::vector<std::u16string> lines;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
      const std::u16string text = Str(line.oMessage.GetMessageText());
      if (text.rfind(prefix, 0) == 0) lines.push_back(text);
    }
    return lines;
  }

  // Builds the first line expected of a multi-line stack display. It uses the id of the calling
  // thread, so it has to run on the thread whose display it is compared with.
  static std::u16string Header(size_t cDepth) {
    const CXString csPath = OrdanUtilities::getModuleName(nullptr);
    // The later of the two separators ends the folder part, so the module name comes out right
    // with either path style.
    const int iSlash = std::max(csPath.ReverseFind(u'\\'), csPath.ReverseFind(u'/'));
    return Str(OrdanUtilities::SafeFormatString(
        u"Execution context (Process=%s, Thread=0x%04lx) (%ld levels deep):\r\n",
        csPath.Mid(iSlash + 1).GetLpcwstr(), GetCurrentThreadId(), static_cast<LONG>(cDepth)));
  }
};

// A context of another class, to tell IsEqual's class test apart.
class OtherContext : public ExecutionContextBase {
 public:
  // Takes over the id, location, embedded flag and message of the given context, which leaves the
  // class as the difference that IsEqual can find.
  explicit OtherContext(const BasicExecutionContext& kroLike)
      : ExecutionContextBase(kroLike.GetExecutionContextIdType(), kroLike.GetFileWhereConstructed(),
                             kroLike.GetFunctionWhereConstructed(), kroLike.GetLineNumWhereConstructed(),
                             kroLike.IsLocationEmbeddedInMsg(), kroLike.GetMessageW()) {}
  std::unique_ptr<ExecutionContextBase> Clone() const override {
    return std::make_unique<OtherContext>(*this);
  }
  bool IsEqual(const ExecutionContextBase&) const override { return false; }
  // Forwards to the shared ordering of the base class, so this class takes part in it although it
  // never equals anything.
  bool LessThan(const ExecutionContextBase& o) const override { return ExecutionContextBase::operator<(o); }
  CXString GetDumpDisplayString(bool) const override { return CXString(u"other"); }
  void Dump() const override {}
};

}  // namespace

// Ties three things together: the rows of the list, the consecutive numbers of the enum, and the
// map from number to name used for display.
TEST_F(ExecutionContextTest, NameTableHasOneRowPerIdInOrder) {
  const auto& rows = ExecutionContextTable();
  // Fatal on purpose, since the checks below index and number the rows by position.
  ASSERT_EQ(rows.size(), 154u);
  std::set<std::u16string> names;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].value, 31500 + static_cast<long>(i)) << i;
    EXPECT_EQ(rows[i].name.rfind(u"ECIE_", 0), 0u);
    names.insert(rows[i].name);
    // The built map answers every row, end marker included.
    EXPECT_EQ(Str(ExecutionContextBase::GetDebugDisplayString(rows[i].value, true, true)), rows[i].name);
    // Without the prefix the display is the name minus its first 5 characters, the length of
    // ECIE_; ECIE_NOT_SPECIFIED becomes NOT_SPECIFIED.
    EXPECT_EQ(Str(ExecutionContextBase::GetDebugDisplayString(rows[i].value, false, true)),
              rows[i].name.substr(5));
  }
  // A set drops duplicates, so 154 entries from 154 rows means no name occurs twice.
  EXPECT_EQ(names.size(), 154u);
  EXPECT_EQ(rows.front().name, u"ECIE_NOT_SPECIFIED");
  EXPECT_EQ(rows.back().name, u"ECIE_NO_MORE_ENUMS");
  // Only the end marker's display reported it as invalid.
  EXPECT_EQ(Reports().size(), 2u);
}

// The cases sit on both sides of each limit: 31499 and 31500 at the bottom, 31652 and 31653 at the
// top. The end marker 31653 counts as invalid because the upper comparison is strict.
TEST_F(ExecutionContextTest, IdValidation) {
  const struct {
    int iId;
    bool fValid;
  } cases[] = {{31499, false}, {31500, true}, {31622, true},    {31652, true},   {31653, false},
               {0, false},     {-1, false},   {INT_MIN, false}, {INT_MAX, false}};
  for (const auto& c : cases) {
    // Each case expects zero or one report of its own, so the previous case's report must not be
    // counted with it.
    GetDebugMessageManager().ClearRecordedLines();
    EXPECT_EQ(ExecutionContextBase::AssertValidContextIdType(c.iId), c.fValid) << c.iId;
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), c.fValid ? 0u : 1u) << c.iId;
    // A valid id leaves no report, so reports[0] exists only for the invalid ones.
    if (c.fValid) continue;
    const std::u16string& r = reports[0];
    EXPECT_EQ(
        r.rfind(u"\r\nX_VERIFY...() Failure!\r\n\r\nFailed Condition:\t((eContext >= ECIE_NOT_SPECIFIED) && "
                u"(eContext < ECIE_NO_MORE_ENUMS))\r\n\r\n",
                0),
        0u);
    EXPECT_TRUE(Contains(
        r, u"File:\tExecutionContextBase\r\nMethod:\tExecutionContextBase::AssertValidContextIdType()"));
    // The expected text goes through the same formatter as the report, which keeps negative and
    // extreme ids in step. The literal 31653 (0x7ba5) after the loop checks the formatter itself.
    const std::u16string expected = Str(
        OrdanUtilities::SafeFormatString(u"Invalid ExecutionContextIdType of %ld (0x%lx). Legal values are "
                                         u"between 31500 and 31652, inclusive",
                                         c.iId, c.iId));
    EXPECT_TRUE(Contains(r, u"\r\nDetails:\r\n\t" + expected + u"\r\n")) << c.iId;
  }
  EXPECT_TRUE(
      Contains(Str(OrdanUtilities::SafeFormatString(u"%ld (0x%lx)", 31653, 31653)), u"31653 (0x7ba5)"));
}

// Two separate failures are told apart here: an id outside the legal range, and an id with no name
// in the map. The end marker has the first problem but not the second, while 40000 has both.
TEST_F(ExecutionContextTest, NamesOfInvalidAndUnmappedIds) {
  // The end marker is invalid but named.
  EXPECT_EQ(Str(ExecutionContextBase::GetDebugDisplayString(ECIE_NO_MORE_ENUMS, false, true)),
            u"NO_MORE_ENUMS");
  EXPECT_EQ(CountReportsWith(u"Invalid ExecutionContextIdType of 31653"), 1u);
  EXPECT_EQ(CountReportsWith(u"X_UNREACHABLE"), 0u);

  // An id without a name: invalid, and unmapped when asked to report.
  GetDebugMessageManager().ClearRecordedLines();
  // The last argument asks for a report when no name is found. The result is an empty string
  // either way.
  EXPECT_EQ(Str(ExecutionContextBase::GetDebugDisplayString(40000, true, true)), u"");
  // One report is for the range and one for the missing name. The second comes from the
  // unreachable-code check.
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(CountReportsWith(
                u"The specified ExecutionContextIdType, 40000 (0x9c40), is not a dynamically-generated "
                u"ExecutionContextIdType, yet it does not have an enum-to-string mapping defined for it. Did "
                u"you use "
                u"the X_DEFINE_ENUM_IM() or X_DEFINE_ENUM_EX() macro to define it?"),
            1u);
  EXPECT_EQ(CountReportsWith(u"\r\nX_UNREACHABLE...() Failure!\r\n\r\nFailed Condition:\tunreachable code"),
            1u);
  EXPECT_EQ(CountReportsWith(u"Method:\tExecutionContextBase::GetDebugDisplayString()"), 1u);

  GetDebugMessageManager().ClearRecordedLines();
  // With the last argument false, the missing name passes silently and the range check still
  // reports.
  EXPECT_EQ(Str(ExecutionContextBase::GetDebugDisplayString(31499, false, false)), u"");
  EXPECT_EQ(Reports().size(), 1u);  // the invalid id only
}

// A display is the id name, then the message if asked for and not empty, then the location in
// parentheses. A location marked as embedded in the message is left out, even when the message
// itself is not shown.
TEST_F(ExecutionContextTest, DumpAndLocationForms) {
  const struct {
    // Decides whether the file is shown: a name qualified by a class, such as AutoConfig::Run,
    // stands alone, while the bare ThreadProc gets the file path in front.
    const char16_t* pszFunction;
    const char16_t* pszMessage;
    bool fEmbedded;
    bool fWithMessage;
    const char16_t* pszExpected;
  } cases[] = {
      {u"AutoConfig::Run", u"", false, true, u"THREAD_RUN_AUTO_CONFIG (AutoConfig::Run line 42)"},
      {u"AutoConfig::Run", u"port 9100", false, true,
       u"THREAD_RUN_AUTO_CONFIG: port 9100 (AutoConfig::Run line 42)"},
      {u"AutoConfig::Run", u"port 9100", false, false, u"THREAD_RUN_AUTO_CONFIG (AutoConfig::Run line 42)"},
      {u"AutoConfig::Run", u"port 9100", true, true, u"THREAD_RUN_AUTO_CONFIG: port 9100"},
      {u"AutoConfig::Run", u"port 9100", true, false, u"THREAD_RUN_AUTO_CONFIG"},
      {u"AutoConfig::Run", u"", true, true, u"THREAD_RUN_AUTO_CONFIG"},
      {u"ThreadProc", u"", false, true,
       u"THREAD_RUN_AUTO_CONFIG (/src/worker/AutoConfig.cpp, ThreadProc line 42)"},
  };
  for (const auto& c : cases) {
    const auto po = Context(ECIE_THREAD_RUN_AUTO_CONFIG, c.pszFunction, 42, c.pszMessage, c.fEmbedded);
    EXPECT_EQ(Str(po->GetDumpDisplayString(c.fWithMessage)), c.pszExpected) << Narrow(c.pszExpected);
  }
  const auto po = Context(ECIE_THREAD_RUN_AUTO_CONFIG, u"ThreadProc", 7);
  // The location string on its own follows the same rule for the file but has no parentheses.
  EXPECT_EQ(Str(po->GetSingleLineLocationString()), u"/src/worker/AutoConfig.cpp, ThreadProc line 7");
  EXPECT_EQ(Str(po->GetContextDebugDisplayString(true)), u"ECIE_THREAD_RUN_AUTO_CONFIG");
  EXPECT_EQ(Str(po->GetContextDebugDisplayString(false)), u"THREAD_RUN_AUTO_CONFIG");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ExecutionContextTest, EqualityOrderAndClone) {
  // The two differ in the function name alone, which equality looks at and the ordering does not.
  // An ordered container using this ordering would therefore treat them as the same key.
  const auto a = Context(ECIE_COMMON_UI_PROP, u"A::Run", 10, u"m");
  const auto b = Context(ECIE_COMMON_UI_PROP, u"B::Run", 10, u"m");
  // Same id, file and line: neither is less, yet they differ.
  EXPECT_FALSE(*a < *b);
  EXPECT_FALSE(*b < *a);
  EXPECT_FALSE(a->IsEqual(*b));

  // The copy is a separate object, but equal in both directions and with the same display text.
  const std::unique_ptr<ExecutionContextBase> copy = a->Clone();
  EXPECT_NE(copy.get(), a.get());
  EXPECT_TRUE(copy->IsEqual(*a));
  EXPECT_TRUE(a->IsEqual(*copy));
  EXPECT_EQ(Str(copy->GetDumpDisplayString(true)), Str(a->GetDumpDisplayString(true)));

  // Every field counts for equality.
  EXPECT_FALSE(a->IsEqual(*Context(ECIE_COMMON_UI_PROP, u"A::Run", 10, u"n")));
  // The remaining calls change one field each from the values of a: first the embedded flag, then
  // the line, then the file.
  EXPECT_FALSE(a->IsEqual(*Context(ECIE_COMMON_UI_PROP, u"A::Run", 10, u"m", true)));
  EXPECT_FALSE(a->IsEqual(*Context(ECIE_COMMON_UI_PROP, u"A::Run", 11, u"m")));
  EXPECT_FALSE(a->IsEqual(*Context(ECIE_COMMON_UI_PROP, u"A::Run", 10, u"m", false, u"/src/other.cpp")));

  // Order: id, then file, then line.
  EXPECT_TRUE(a->LessThan(*Context(ECIE_DOCUMENT_PROPERTY_SHEETS, u"A::Run", 1)));
  EXPECT_TRUE(Context(ECIE_COMMON_UI_PROP, u"A::Run", 99, u"", false, u"/src/a.cpp")->LessThan(*a));
  EXPECT_TRUE(a->LessThan(*Context(ECIE_COMMON_UI_PROP, u"A::Run", 11)));
  EXPECT_FALSE(a->LessThan(*Context(ECIE_COMMON_UI_PROP, u"A::Run", 9)));

  // Another class is never equal, but orders all the same.
  const OtherContext other(*a);
  EXPECT_FALSE(a->IsEqual(other));
  // File and line match those of the other context, so it is the id that makes this one less.
  // Ordering works across classes, while equality requires the same class.
  EXPECT_TRUE(Context(ECIE_OEMDM_CONVERT, u"A::Run", 10)->LessThan(other));

  // The comparer accepts null pointers: null comes before any context, and is not less than
  // itself, as a strict ordering demands.
  ExecutionContextBaseCompare less;
  EXPECT_TRUE(less(nullptr, a.get()));
  EXPECT_FALSE(less(a.get(), nullptr));
  EXPECT_FALSE(less(nullptr, nullptr));
}

// Follows the calling thread's stack through a nested pair of scopes, from empty to two levels and
// back.
TEST_F(ExecutionContextTest, ScopesPushAndPopTheThreadsStack) {
  ExecutionContextStack& roStack = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  // An entry left on this thread by an earlier test would shift all depths below, so the test
  // stops here if there is one.
  ASSERT_EQ(roStack.GetDepth(), 0u);
  EXPECT_EQ(Str(roStack.GetMostRecentContextDisplayString(true)), u"<No Context>");
  EXPECT_EQ(Str(roStack.GetMultiLineDisplayString(true)), Header(0));
  {
    ExecutionContextLifetime outer(Context(ECIE_THREAD_RUN_AUTO_CONFIG, u"AutoConfig::Run", 12));
    // Local objects are destroyed in reverse order, so inner pops before outer. That is the order
    // the stack checks for when it pops.
    ExecutionContextLifetime inner(
        Context(ECIE_PROCESS_CONSTRAINTS, u"ConstraintEngine::Process", 34, u"pass 2"));
    EXPECT_EQ(roStack.GetDepth(), 2u);
    EXPECT_EQ(Str(roStack.GetMostRecentContextDisplayString(true)),
              u"PROCESS_CONSTRAINTS: pass 2 (ConstraintEngine::Process line 34)");
    EXPECT_EQ(Str(roStack.GetMostRecentContextDisplayString(false)),
              u"PROCESS_CONSTRAINTS (ConstraintEngine::Process line 34)");
    // The oldest context comes first, and each level is indented two spaces further: two for the
    // outer, four for the inner.
    EXPECT_EQ(Str(roStack.GetMultiLineDisplayString(true)),
              Header(2) + u"  THREAD_RUN_AUTO_CONFIG (AutoConfig::Run line 12)\r\n" +
                  u"    PROCESS_CONSTRAINTS: pass 2 (ConstraintEngine::Process line 34)\r\n");
    EXPECT_EQ(Str(roStack.GetMultiLineDisplayString(false)),
              Header(2) + u"  THREAD_RUN_AUTO_CONFIG (AutoConfig::Run line 12)\r\n" +
                  u"    PROCESS_CONSTRAINTS (ConstraintEngine::Process line 34)\r\n");
  }
  EXPECT_EQ(roStack.GetDepth(), 0u);
  EXPECT_TRUE(Reports().empty());
  // Each push announced itself.
  const auto lines = LinesStartingWith(u"New Context: ");
  ASSERT_EQ(lines.size(), 2u);
  // The announcement uses the display with the message, so pushing a context also reads its
  // message.
  EXPECT_EQ(lines[0], u"New Context: THREAD_RUN_AUTO_CONFIG (AutoConfig::Run line 12)");
  EXPECT_EQ(lines[1], u"New Context: PROCESS_CONSTRAINTS: pass 2 (ConstraintEngine::Process line 34)");
}

// The main thread holds one context throughout, so a shared stack would show up as a wrong depth
// on either side.
TEST_F(ExecutionContextTest, EachThreadHasItsOwnStack) {
  ExecutionContextLifetime mine(Context(ECIE_THREAD_DLL_MANAGER, u"DllManager::Run", 1));
  ExecutionContextStack* poMainStack = &UtilitiesDllPerThreadStorage::GetExecutionContextStack();

  // Starts at a value that the final check rejects, so the test cannot pass if the worker never
  // writes it.
  size_t cOtherAtStart = 99;
  size_t cOtherInside = 0;
  std::u16string otherDisplay;
  std::u16string otherHeader;
  // Kept for comparing addresses after the worker has ended; it is not dereferenced then, because
  // the stack belongs to the worker's storage.
  ExecutionContextStack* poOtherStack = nullptr;
  std::thread worker([&] {
    ExecutionContextStack& ro = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
    poOtherStack = &ro;
    cOtherAtStart = ro.GetDepth();
    {
      ExecutionContextLifetime a(Context(ECIE_THREAD_WSD_REQUEST, u"Wsd::Request", 2));
      ExecutionContextLifetime b(Context(ECIE_THREAD_JOB_STATUS_DOWNLOAD, u"JobStatus::Download", 3));
      cOtherInside = ro.GetDepth();
      // Both strings are made on the worker while its scopes are open. Later the contexts would be
      // popped, and Header would pick up the main thread's id.
      otherDisplay = Str(ro.GetMultiLineDisplayString(true));
      otherHeader = Header(2);
    }
  });
  // The captured locals are read after the join, so they need no lock.
  worker.join();

  EXPECT_NE(poOtherStack, poMainStack);
  EXPECT_EQ(cOtherAtStart, 0u);
  EXPECT_EQ(cOtherInside, 2u);
  EXPECT_EQ(otherDisplay, otherHeader + u"  THREAD_WSD_REQUEST (Wsd::Request line 2)\r\n" +
                              u"    THREAD_JOB_STATUS_DOWNLOAD (JobStatus::Download line 3)\r\n");
  EXPECT_NE(otherHeader, Header(2));  // another thread id
  EXPECT_EQ(poMainStack->GetDepth(), 1u);
  EXPECT_EQ(Str(poMainStack->GetMostRecentContextDisplayString(true)),
            u"THREAD_DLL_MANAGER (DllManager::Run line 1)");
  EXPECT_TRUE(Reports().empty());
}

// Popping an empty stack has to report the problem, name the context that was to be popped, and
// return with the depth still 0.
TEST_F(ExecutionContextTest, PopFromEmptyStackIsReportedAndChangesNothing) {
  ExecutionContextStack oStack;
  // The raw pointer from release becomes owned by the shared pointer, which starts with a count of
  // 1.
  const ExecutionContextSharedPtr shpo(Context(ECIE_IMPORT_DVCF, u"Dvcf::Import", 5, u"x").release());
  oStack.PopContext(shpo);
  EXPECT_EQ(oStack.GetDepth(), 0u);
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(
      reports[0].rfind(
          u"\r\nX_VERIFY...() Failure!\r\n\r\nFailed Condition:\t(!m_vshpoExecutionContextStack.empty())"
          u"\r\n\r\nPath:\tutilities/debuggingandexceptions/\r\nFile:\tExecutionContextStack\r\n"
          u"Method:\tExecutionContextStack::PopContext()\r\n",
          0),
      0u);
  EXPECT_TRUE(Contains(reports[0],
                       u"\r\nDetails:\r\n\tThe stack of execution contexts is empty! Cannot pop this "
                       u"context: IMPORT_DVCF: x (Dvcf::Import line 5)\r\n"));
  // Still 1, so the refused pop kept no reference to the context.
  EXPECT_EQ(shpo.use_count(), 1u);
}

// A pop removes the top entry whichever context it is given, and reports a mismatch. This keeps
// the depth in step with the number of pops even when scopes end in the wrong order.
TEST_F(ExecutionContextTest, PopOutOfOrderRemovesTheTop) {
  ExecutionContextStack oStack;
  const ExecutionContextSharedPtr a(Context(ECIE_IMPORT_KMSF, u"Kmsf::Import", 1).release());
  const ExecutionContextSharedPtr b(Context(ECIE_IMPORT_DVCF, u"Dvcf::Import", 2).release());
  oStack.PushContext(a);
  oStack.PushContext(b);
  // The stack holds a then b, so asking for a reports the mismatch and takes off b. What remains
  // is a at depth 1.
  oStack.PopContext(a);
  EXPECT_EQ(oStack.GetDepth(), 1u);
  EXPECT_EQ(Str(oStack.GetMostRecentContextDisplayString(true)), u"IMPORT_KMSF (Kmsf::Import line 1)");
  EXPECT_EQ(b.use_count(), 1u);  // no longer held by the stack
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Contains(reports[0],
                       u"X_ASSERT...() Failure!\r\n\r\nFailed Condition:\t(m_vshpoExecutionContextStack."
                       u"back().get() == shpoExecutionContextBase.get())"));
  EXPECT_TRUE(
      Contains(reports[0],
               u"\tExpected to pop this context, 'IMPORT_KMSF (Kmsf::Import line 1)', but this one is on top "
               u"of the stack, 'IMPORT_DVCF (Dvcf::Import line 2)'! There's a problem with the order in "
               u"which contexts are ending. We'll pop the last item for now, but somebody needs to fix "
               u"this.\r\n"));
  // Now a really is on top, so this pop succeeds and the report count stays at 1.
  oStack.PopContext(a);
  EXPECT_EQ(oStack.GetDepth(), 0u);
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ExecutionContextTest, ScopeOnAGivenStackAndCopiesShareContexts) {
  ExecutionContextStack oStack;
  ExecutionContextStack oCopy;
  {
    // With a stack given, the scope works on that one instead of the thread's own.
    ExecutionContextLifetime scope(oStack, Context(ECIE_GENERATE_JTKF, u"Jtkf::Generate", 8, u"job 4"));
    // Copied while the scope is open. The copy has its own list of entries, so the pop at the end
    // of the scope shortens oStack and leaves oCopy at depth 1.
    oCopy = oStack;
    EXPECT_EQ(oCopy.GetDepth(), 1u);
  }
  EXPECT_EQ(oStack.GetDepth(), 0u);
  // The copy keeps the context alive after its scope ended.
  EXPECT_EQ(Str(oCopy.GetMostRecentContextDisplayString(true)),
            u"GENERATE_JTKF: job 4 (Jtkf::Generate line 8)");
  const ExecutionContextStack oSecond(oCopy);
  EXPECT_EQ(oSecond.GetDepth(), 1u);
  EXPECT_TRUE(Reports().empty());
}

// The report must be built while the scope is still open, because it prints the stack as it is at
// the moment of the failure. Reading the recorded text afterwards is fine.
TEST_F(ExecutionContextTest, FailedCheckReportShowsTheContexts) {
  {
    ExecutionContextLifetime scope(
        Context(ECIE_THREAD_RUN_AUTO_CONFIG, u"AutoConfig::Run", 77, u"printer P1"));
    const int iValue = -1;
    X_ASSERT(iValue > 0, u"value %d", iValue);
  }
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(
      Contains(reports[0], Header(1) + u"  THREAD_RUN_AUTO_CONFIG: printer P1 (AutoConfig::Run line 77)\r\n"))
      << Narrow(reports[0]);
  EXPECT_TRUE(Contains(reports[0], u"\r\nDetails:\r\n\tvalue -1\r\n"));
}

TEST_F(ExecutionContextTest, ThrownExceptionCarriesACopyOfTheStack) {
  // Without this flag the test would also pass if nothing were thrown, since the checks sit inside
  // the handler.
  bool fCaught = false;
  try {
    ExecutionContextLifetime outer(Context(ECIE_IMPORT_JTKF_FILE, u"Jtkf::ImportFile", 3));
    ExecutionContextLifetime inner(Context(ECIE_JTKF_TRANSLATOR, u"JtkfTranslator::Translate", 4, u"line 9"));
    X_THROW(ExceptionInvalidArgument, u"bad ticket");
  } catch (const OrdanException& e) {
    fCaught = true;
    // The scopes ended while the exception left them; the copy stays whole.
    EXPECT_EQ(UtilitiesDllPerThreadStorage::GetExecutionContextStack().GetDepth(), 0u);
    // The stack was copied into the exception before unwinding began, so both levels are there
    // although the thread's own stack is already at 0.
    const ExecutionContextStack& roCopy = e.GetExecutionContextStack();
    ASSERT_EQ(roCopy.GetDepth(), 2u);
    EXPECT_EQ(Str(roCopy.GetMultiLineDisplayString(true)),
              Header(2) + u"  IMPORT_JTKF_FILE (Jtkf::ImportFile line 3)\r\n" +
                  u"    JTKF_TRANSLATOR: line 9 (JtkfTranslator::Translate line 4)\r\n");
    EXPECT_TRUE(Contains(Str(OrdanException::GetExceptionDescription(e)),
                         u"    JTKF_TRANSLATOR: line 9 (JtkfTranslator::Translate line 4)\r\n"));
  }
  EXPECT_TRUE(fCaught);
  EXPECT_TRUE(Reports().empty());
}

// A message made when read is made by the first read, once for the context
// and its copies, and shows, compares and travels with an exception as the
// same text given at once.
TEST_F(ExecutionContextTest, MessageMadeWhenReadIsTheTextGivenAtOnce) {
  // Counts how often the text is made. Make is const, and the counter can still change because the
  // member is a reference to a variable of the test.
  class CountingMessage : public ExecutionContextMessage {
   public:
    explicit CountingMessage(int& rcMade) : m_rcMade(rcMade) {}

   protected:
    CXString Make() const override {
      ++m_rcMade;
      return CXString(u"line 9");
    }

   private:
    int& m_rcMade;
  };
  int cMade = 0;
  // Each call makes a new context with a message of its own, so the counts of the two halves of
  // the test do not mix.
  const auto Deferred = [&] {
    return std::make_unique<BasicExecutionContext>(ECIE_JTKF_TRANSLATOR, u"/src/worker/AutoConfig.cpp",
                                                   u"JtkfTranslator::Translate", 4, false,
                                                   std::make_shared<const CountingMessage>(cMade));
  };
  const auto poAtOnce = Context(ECIE_JTKF_TRANSLATOR, u"JtkfTranslator::Translate", 4, u"line 9");
  const auto po = Deferred();
  // Cloned before anything reads the message. A text cached separately in each copy would be made
  // twice and fail the count of 1 below.
  const std::unique_ptr<ExecutionContextBase> poCopy = po->Clone();
  EXPECT_EQ(cMade, 0) << "neither making nor copying the context reads it";
  for (const bool fWithMessage : {true, false})
    EXPECT_EQ(Str(poCopy->GetDumpDisplayString(fWithMessage)), Str(poAtOnce->GetDumpDisplayString(fWithMessage)));
  EXPECT_EQ(Str(po->GetMessageW()), u"line 9");
  EXPECT_TRUE(po->IsEqual(*poAtOnce));
  EXPECT_TRUE(poAtOnce->IsEqual(*poCopy));
  EXPECT_EQ(cMade, 1) << "made once for the context and its copy";

  // The second half starts from zero. Pushing reads the message for the announcement and the
  // handler reads it again through the exception's copy, yet it is made once.
  cMade = 0;
  try {
    ExecutionContextLifetime oScope(Deferred());
    X_THROW(ExceptionInvalidArgument, u"bad ticket");
  } catch (const OrdanException& e) {
    EXPECT_EQ(Str(e.GetExecutionContextStack().GetMultiLineDisplayString(true)),
              Header(1) + u"  JTKF_TRANSLATOR: line 9 (JtkfTranslator::Translate line 4)\r\n");
  }
  EXPECT_EQ(cMade, 1);
  EXPECT_TRUE(Reports().empty());
}

// A context with a bad id on the stack is named again by every report that
// prints the stack; the report of the bad id must not print it without end.
TEST_F(ExecutionContextTest, BadIdOnTheStackIsReportedOncePerDisplay) {
  // The cast puts a number without a name into the context, which the constructor reports but
  // accepts.
  ExecutionContextLifetime scope(Context(static_cast<ExecutionContextIdType>(40000), u"Odd::Run", 5, u"odd"));
  EXPECT_EQ(CountReportsWith(u"Invalid ExecutionContextIdType of 40000"), 2u);  // construction, push message
  GetDebugMessageManager().ClearRecordedLines();

  const CXString csDisplay =
      UtilitiesDllPerThreadStorage::GetExecutionContextStack().GetMultiLineDisplayString(true);
  // The name is empty, so the line is the two-space indent followed directly by the colon and the
  // message.
  EXPECT_TRUE(Contains(Str(csDisplay), u"  : odd (Odd::Run line 5)\r\n"));
  EXPECT_EQ(CountReportsWith(u"Invalid ExecutionContextIdType of 40000"), 1u);
  EXPECT_EQ(CountReportsWith(u"The specified ExecutionContextIdType, 40000"), 1u);
  // One display gives two reports, one for the range and one for the missing name. Each of those
  // reports prints the stack too, and that inner printing must not report the id again.
  EXPECT_EQ(Reports().size(), 2u);

  GetDebugMessageManager().ClearRecordedLines();
  // Fails on purpose, since the display text is not empty. The total of 3 is this check's own
  // report plus the two caused by naming id 40000 while printing the stack.
  X_VERIFY(csDisplay.IsEmpty());
  EXPECT_EQ(CountReportsWith(u"Failed Condition:\tcsDisplay.IsEmpty()"), 1u);
  EXPECT_EQ(Reports().size(), 3u);
}

// The same context object may be on a stack more than once. Pop compares pointers, and both
// entries hold the same one, so the nested scopes end without a mismatch.
TEST_F(ExecutionContextTest, AKeptContextCanBeEnteredAgainAlsoWithinItself) {
  ExecutionContextStack& roStack = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  const ExecutionContextSharedPtr shpoKept(Context(ECIE_PROCESS_CONSTRAINTS, u"Rule::Run", 7, u"rule 3").release());
  // The second round shows that a context can be entered again after it has been left completely.
  for (int i = 0; i < 2; ++i) {
    ExecutionContextLifetime outer(shpoKept);
    ExecutionContextLifetime inner(shpoKept);
    EXPECT_EQ(roStack.GetDepth(), 2u);
    EXPECT_EQ(Str(roStack.GetMostRecentContextDisplayString(true)), u"PROCESS_CONSTRAINTS: rule 3 (Rule::Run line 7)");
  }
  EXPECT_EQ(roStack.GetDepth(), 0u);
  EXPECT_TRUE(Reports().empty());
  {
    // Braces are needed: with parentheses the compiler would read this line as the declaration of
    // a function.
    ExecutionContextLifetime scope{ExecutionContextSharedPtr()};
    EXPECT_EQ(roStack.GetDepth(), 0u);
  }
  EXPECT_EQ(CountReportsWith(u"Method:\tExecutionContextStack::PushContext()"), 1u);
  EXPECT_EQ(roStack.GetDepth(), 0u);
}

TEST_F(ExecutionContextTest, NullContextIsRefusedAndNeverPopped) {
  ExecutionContextStack oStack;
  const ExecutionContextSharedPtr shpoKept(Context(ECIE_PREPOPULATE_CACHES, u"Caches::Fill", 1).release());
  // A real entry lies underneath, so a scope that wrongly popped after its refused push would
  // bring the depth down to 0.
  oStack.PushContext(shpoKept);
  {
    ExecutionContextLifetime scope(oStack, nullptr);
    EXPECT_EQ(oStack.GetDepth(), 1u);
  }
  EXPECT_EQ(oStack.GetDepth(), 1u);
  // One report in total: the push was refused, and the end of the scope added nothing.
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(CountReportsWith(u"Method:\tExecutionContextStack::PushContext()"), 1u);

  GetDebugMessageManager().ClearRecordedLines();
  // Calling the stack directly differs from a scope: the null pointer matches nothing, so the
  // mismatch is reported and the top entry removed anyway.
  oStack.PopContext(ExecutionContextSharedPtr());
  EXPECT_EQ(
      CountReportsWith(u"Expected to pop this context, '<No Context>', but this one is on top of the stack, "
                       u"'PREPOPULATE_CACHES (Caches::Fill line 1)'!"),
      1u);
  EXPECT_EQ(oStack.GetDepth(), 0u);
}

// The name map is filled on first use from whichever thread comes first.
TEST_F(ExecutionContextTest, ThreadsLookUpNamesTogether) {
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so no lock is needed. The main thread reads them after
  // the joins.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The loop variable is captured by value, because it changes while the threads run.
    threads.emplace_back([t, &mismatches] {
      for (int pass = 0; pass < 20; ++pass) {
        ExecutionContextLifetime scope(Context(ECIE_THREAD_DEVICE_STATUS_UPDATE, u"Status::Update", 1 + t));
        for (const ExecutionContextRow& row : ExecutionContextTable()) {
          // Displaying the end marker reports it as invalid, which would break the final check
          // that no reports were written.
          if (row.value == ECIE_NO_MORE_ENUMS) continue;
          if (Str(ExecutionContextBase::GetDebugDisplayString(row.value, true, true)) != row.name) ++mismatches[t];
        }
        if (UtilitiesDllPerThreadStorage::GetExecutionContextStack().GetDepth() != 1) ++mismatches[t];
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
  EXPECT_TRUE(Reports().empty());
}
