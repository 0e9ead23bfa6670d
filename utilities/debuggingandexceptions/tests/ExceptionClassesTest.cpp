/*
 * Checks the exception classes against the table in ExceptionClasses.inc and then the behaviour of
 * the factories and throw macros. The table is expanded twice, once into rows of text and once
 * into real objects, so that the written rules and the compiled classes can be compared. Throwing
 * also writes a debug message, and one test reads it back from the debug message manager shared by
 * the whole program, which must be recording by then. The last function sits below a line
 * directive that fixes its line number, so it has to stay at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "TestText.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

using ordantest::Str;
using ordantest::Narrow;

// One table entry as text. The code is empty for an abstract class.
struct ExceptionClassRow {
  std::string name;
  std::string base;
  std::string kind;
  std::string code;
};

// Builds the rows on the first call and keeps them for the rest of the run. The macro turns each
// entry's name, base and kind into text and drops the last column. It is undefined afterwards
// because MadeClasses gives it another meaning.
const std::vector<ExceptionClassRow>& ExceptionClassTable() {
  static const std::vector<ExceptionClassRow> rows = {
#define ORDAN_EXCEPTION_CLASS(Name, Base, Kind, Code, Failure) {#Name, #Base, #Kind, Code},
#include "ExceptionClasses.inc"
#undef ORDAN_EXCEPTION_CLASS
  };
  return rows;
}

// One made object of every class with a code, with the base the table names.
struct MadeClass {
  std::string name;
  std::string base;
  // The code reported by the object itself, not the one from the table, so comparing the two means
  // something.
  CXString code;
  bool derivesFromNamedBase;
};

// Makes an object through the class's factory and keeps only what the tests compare, since the
// objects all have different types. The cast works on a pointer, so a wrong base yields null and a
// failed check, not an exception.
template <class T, class B>
MadeClass Make(const char* name, const char* base, T (*factory)(const CXString&, const CXString&, int,
                                                                  const CXString&, const ExecutionContextStack*)) {
  const T made = factory(u"m", u"f", 1, u"C::M", nullptr);
  return {name, base, made.GetExceptionTypeByNumericCode(), dynamic_cast<const B*>(&made) != nullptr};
}

// The kind is pasted onto the macro name and so picks one of two expansions: concrete makes an
// object, abstract expands to nothing. ExceptionReadFile, for example, becomes a call of Make with
// ExceptionFile as base and the address of GetExceptionReadFile.
std::vector<MadeClass> MadeClasses() {
  std::vector<MadeClass> made;
#define ORDAN_EXCEPTION_CLASS_concrete(Name, Base) made.push_back(Make<Name, Base>(#Name, #Base, &Get##Name));
#define ORDAN_EXCEPTION_CLASS_abstract(Name, Base)
#define ORDAN_EXCEPTION_CLASS(Name, Base, Kind, Code, Failure) ORDAN_EXCEPTION_CLASS_##Kind(Name, Base)
#include "ExceptionClasses.inc"
#undef ORDAN_EXCEPTION_CLASS
#undef ORDAN_EXCEPTION_CLASS_concrete
#undef ORDAN_EXCEPTION_CLASS_abstract
  return made;
}

// Declared here because the definition has to come after every other test in the file.
void RaiseReadFileAtLine87();

// Never returns. It stands for a message argument that fails while it is being evaluated.
const char16_t* ThrowingArgument() { throw std::runtime_error("no name"); }

}  // namespace

// Walks the table from top to bottom and relies on its order: bases come before their subclasses,
// and the members of a group are numbered as they appear.
TEST(ExceptionClassesTest, TableKeepsTheFamilyRules) {
  const auto& rows = ExceptionClassTable();
  // 93 classes with a code and the abstract ExceptionFile.
  EXPECT_EQ(rows.size(), 94u);

  std::set<std::string> names;
  std::set<std::string> codes;
  std::map<std::string, std::string> baseOf;
  std::map<std::string, int> lastMemberOfGroupBase;
  const std::regex codeFormat("([0-9]{3}):([0-9]{3})");
  for (const ExceptionClassRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "class twice";
    // A base is the root or a class defined before.
    EXPECT_TRUE(row.base == "OrdanException" || names.count(row.base)) << row.base;
    baseOf[row.name] = row.base;
    if (row.kind == "abstract") {
      EXPECT_EQ(row.code, "");
      EXPECT_EQ(row.name, "ExceptionFile");  // the one class without a code
      continue;
    }
    ASSERT_EQ(row.kind, "concrete");
    std::smatch m;
    // Stops the test on a malformed code, because the groups of the match are converted to numbers
    // next.
    ASSERT_TRUE(std::regex_match(row.code, m, codeFormat)) << row.code;
    EXPECT_TRUE(codes.insert(row.code).second) << "code twice: " << row.code;
    const int group = std::stoi(m[1]);
    const int member = std::stoi(m[2]);
    EXPECT_NE(group, 71) << "071 belongs to OrdanComException";
    EXPECT_TRUE((group >= 1 && group <= 80) || group == 999) << row.code;
    if (row.base == "OrdanException") {
      EXPECT_EQ(member, 0) << "a class of its own or a group base is member 000";
    } else {
      // Subclasses of a group base count from 001, in table order.
      EXPECT_EQ(member, ++lastMemberOfGroupBase[row.base]) << row.code;
    }
  }
  EXPECT_EQ(codes.size(), 93u);
  EXPECT_EQ(lastMemberOfGroupBase["ExceptionCommunicationsFailure"], 10);
  EXPECT_EQ(lastMemberOfGroupBase["ExceptionFile"], 4);
  EXPECT_EQ(baseOf["ExceptionUSB"], "ExceptionCommunicationsFailure");
  EXPECT_EQ(baseOf["ExceptionReadFile"], "ExceptionFile");
}

TEST(ExceptionClassesTest, EveryClassReportsItsTableCodeAndDerivesFromItsBase) {
  const auto made = MadeClasses();
  // One object fewer than the table has rows, since the abstract class can't be made.
  EXPECT_EQ(made.size(), 93u);
  std::map<std::string, std::string> codeOf;
  for (const ExceptionClassRow& row : ExceptionClassTable()) codeOf[row.name] = row.code;
  for (const MadeClass& c : made) {
    EXPECT_EQ(Narrow(c.code), codeOf[c.name]) << c.name;
    EXPECT_TRUE(c.derivesFromNamedBase) << c.name << " : " << c.base;
  }
}

TEST(ExceptionClassesTest, CodesOfSampleClasses) {
  const ExecutionContextStack* kpoNone = nullptr;
  EXPECT_EQ(Str(GetExceptionSNMP(u"", u"", 0, u"", kpoNone).GetExceptionTypeByNumericCode()), u"024:007");
  EXPECT_EQ(Str(GetExceptionWriteFile(u"", u"", 0, u"", kpoNone).GetExceptionTypeByNumericCode()), u"065:004");
  EXPECT_EQ(Str(GetExceptionOutOfMemory(u"", u"", 0, u"", kpoNone).GetExceptionTypeByNumericCode()), u"072:000");
}

TEST(ExceptionClassesTest, FactoryCarriesSiteAndStack) {
  // The factory takes the address of this thread's stack, and the exception must report the same
  // depth afterwards.
  const ExecutionContextStack& roStack = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  const ExceptionRegistryRequest e =
      GetExceptionRegistryRequest(u"Application=app. denied", u"utilities/registry/RegistryKey", 412,
                                  u"RegistryKey::Open", &roStack);
  EXPECT_EQ(Str(e.GetExceptionMesage()), u"Application=app. denied");
  EXPECT_EQ(Str(e.GetExceptionLocationFileName()), u"utilities/registry/RegistryKey");
  EXPECT_EQ(e.GetExceptionLocationLineNumber(), 412u);
  EXPECT_EQ(Str(e.GetExceptionLocationFunctionName()), u"RegistryKey::Open");
  EXPECT_EQ(e.GetExecutionContextStack().GetDepth(), roStack.GetDepth());
  // The class code followed by the line number, filled to four digits: 412 becomes 0412.
  EXPECT_EQ(Str(e.GetExceptionIdentifierForUserDisplay()), u"001:000:0412");
  EXPECT_EQ(Str(e.GetExceptionType()), u"ExceptionRegistryRequest");

  // A copy keeps everything.
  const ExceptionRegistryRequest copy(e);
  EXPECT_EQ(Str(copy.GetExceptionMesage()), u"Application=app. denied");
  EXPECT_EQ(copy.GetExceptionLocationLineNumber(), 412u);
}

TEST(ExceptionClassesTest, CaughtByEveryBase) {
  // The cases need no break because X_THROW leaves the function by throwing.
  const auto raise = [](int which) {
    switch (which) {
      case 0:
        X_THROW(ExceptionUSB, u"port %d", 3);
      case 1:
        X_THROW(ExceptionReadFile, u"short read");
      default:
        X_THROW(ExceptionAssertion);
    }
  };
  try {
    raise(0);
  } catch (const ExceptionCommunicationsFailure& e) {
    EXPECT_EQ(Str(e.GetExceptionTypeByNumericCode()), u"024:009");
    EXPECT_EQ(Str(e.GetExceptionMesage()), u"port 3");
  }
  try {
    raise(1);
  } catch (const ExceptionFile& e) {
    EXPECT_EQ(Str(e.GetExceptionTypeByNumericCode()), u"065:003");
  }
  // The flag turns a raise that throws nothing into a failure; a try block alone would pass
  // silently.
  for (int which = 0; which < 3; ++which) {
    bool fCaught = false;
    try {
      raise(which);
    } catch (const OrdanException& e) {
      fCaught = true;
    }
    EXPECT_TRUE(fCaught);
    try {
      raise(which);
    } catch (const std::exception& e) {
      EXPECT_TRUE(OrdanException::IsOrdanException(e));
    }
  }
}

TEST(ExceptionClassesTest, ThrowMacroWritesTheThrowingLineAndCarriesTheSite) {
  // The recorded lines are shared by all tests, so earlier ones have to go before the single line
  // expected below can be counted.
  GetDebugMessageManager().ClearRecordedLines();
  // Points at the X_THROW two lines further down. A line inserted between them makes the test
  // fail.
  const int iLine = __LINE__ + 2;
  try {
    X_THROW(ExceptionRegistryRequest, u"Application=%s. %s", u"app", u"Access is denied.");
  } catch (const ExceptionRegistryRequest& e) {
    EXPECT_EQ(Str(e.GetExceptionMesage()), u"Application=app. Access is denied.");
    // The location is the path within the source tree, without the extension.
    EXPECT_EQ(Str(e.GetExceptionLocationFileName()), u"utilities/debuggingandexceptions/tests/ExceptionClassesTest");
    EXPECT_EQ(static_cast<int>(e.GetExceptionLocationLineNumber()), iLine);
    // The test framework puts each test into a class named after suite and test, and the body runs
    // in its TestBody method.
    EXPECT_EQ(Str(e.GetExceptionLocationFunctionName()),
              u"ExceptionClassesTest_ThrowMacroWritesTheThrowingLineAndCarriesTheSite_Test::TestBody");
  }
  const auto lines = GetDebugMessageManager().GetRecordedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Str(lines[0].oMessage.GetMessageText()),
            u"*Throwing* ExceptionRegistryRequest: Application=app. Access is denied.");
  EXPECT_EQ(static_cast<int>(lines[0].oMessage.GetLineNumber()), iLine);
}

TEST(ExceptionClassesTest, RaiseWhoseArgumentsFailStillThrowsTheClass) {
  // The class must arrive even when its message can't be built. An argument that throws gives the
  // text for crashed arguments, an argument that doesn't fit its format gives the text for an
  // empty message, and a raise without a message keeps it empty.
  const struct {
    void (*raise)();
    const char16_t* message;
  } cases[] = {
      {[] { X_THROW(ExceptionInvalidArgument, u"%s", ThrowingArgument()); }, OrdanException::kszCrashedArgumentsText},
      {[] { X_THROW(ExceptionInvalidArgument, u"%d", u"not a number"); }, OrdanException::kszEmptyMessageText},
      {[] { X_THROW(ExceptionInvalidArgument); }, u""},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
      // Reached only if the raise returned. An exception of another class isn't caught here and
      // fails the test by escaping.
      ADD_FAILURE() << "nothing thrown";
    } catch (const ExceptionInvalidArgument& e) {
      EXPECT_EQ(Str(e.GetExceptionMesage()), c.message);
    }
  }
}

TEST(ExceptionClassesTest, UserIdentifierShowsCodeAndLine) {
  try {
    RaiseReadFileAtLine87();
  } catch (const std::exception& e) {
    EXPECT_EQ(Str(OrdanException::GetExceptionIdentifierForUserDisplay(e)), u"065:003:0087");
  }
  EXPECT_EQ(Str(GetExceptionCreateFileForWriting(u"", u"", 214, u"", nullptr).GetExceptionIdentifierForUserDisplay()),
            u"065:002:0214");
  EXPECT_EQ(Str(GetExceptionAssertion(u"", u"", 5, u"", nullptr).GetExceptionIdentifierForUserDisplay()),
            u"999:000:0005");
  // Four digits are a minimum: the five digits of 12345 are kept whole.
  EXPECT_EQ(Str(GetExceptionAssertion(u"", u"", 12345, u"", nullptr).GetExceptionIdentifierForUserDisplay()),
            u"999:000:12345");
  // An exception from outside the family has neither code nor line and gets zeros, with three
  // digits in the last part instead of four.
  EXPECT_EQ(Str(OrdanException::GetExceptionIdentifierForUserDisplay(std::runtime_error("x"))), u"000:000:000");
}

TEST(ExceptionClassesTest, ComExceptionCarriesItsHresult) {
  try {
    X_THROW_COM(E_FAIL, u"call failed");
  } catch (const OrdanComException& e) {
    EXPECT_EQ(e.GetHresult(), E_FAIL);
    EXPECT_EQ(Str(e.GetExceptionMesage()), u"call failed");
  }
  // The COM exception has a factory of its own with the HRESULT as an extra argument. Its group
  // 071 is the one the table must leave free, and a success value such as S_OK doesn't change the
  // identifier.
  const OrdanComException e = GetOrdanComException(u"", u"", 42, u"", nullptr, S_OK);
  EXPECT_EQ(Str(e.GetExceptionIdentifierForUserDisplay()), u"071:000:0042");
}

namespace {
// The raise below stands at line 87 of this file for the identifier test.
#line 86
// The directive gives this signature the number 86, so the raise on the next line gets 87. A line
// added in between would change the identifier that the test expects, 065:003:0087.
void RaiseReadFileAtLine87() {
  X_THROW(ExceptionReadFile, u"ReadFile() read %u bytes", 0u);
}
}  // namespace
