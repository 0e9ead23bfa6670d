/*
 * Checks the parse exception as its catchers see it: code, code name, type code, message, place of
 * the throw and execution contexts. The first test builds exceptions through a support helper, the
 * second through the constructor, the third through the throwing macro. Debug messages are counted
 * from the recorded lines, so a test clears these before the step it measures.
 */
#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include "BasicExecutionContext.h"
#include "DebugMessageManager.h"
#include "JtkfParseException.h"
#include "ExecutionContextStack.h"
#include "TestText.h"
#include "XmlParserTestSupport.h"

using namespace xmlwraptest;

namespace {

CXString TypeCode(const OrdanException& e) { return e.GetExceptionTypeByNumericCode(); }

using ordantest::CountRecordedLinesContaining;

}  // namespace

// The cases take both ends of the known range, 0 and 26, and the values just outside, -1 and 27.
// The type code pads the code to three places, sign included, so -1 becomes "-01".
TEST(JtkfParseExceptionTest, CodesNamesAndTypeCodes) {
  const struct {
    SHORT sCode;
    const char16_t* name;
    const char16_t* typeCode;
  } cases[] = {
      {0, u"ILLEGAL_JTKFPARSE_EXCEPTION_CODE", u"001:000"},
      {1, u"XMLEXCEPTION_RAISED_DURING_PARSE", u"001:001"},
      {2, u"ERROR_REPORTED_DURING_PARSE", u"001:002"},
      {3, u"XMLEXCEPTION_RAISED_DURING_XML_GENERATION", u"001:003"},
      {15, u"FAILED_CREATFILE_DURING_READ", u"001:015"},
      {24, u"COM_INITIALIZATION_FAILURE", u"001:024"},
      {26, u"NO_CATEGORY_FOR_DVCF_ATTRIBUTE", u"001:026"},
      {27, u"<Unknown code!!!>", u"001:027"},
      {-1, u"<Unknown code!!!>", u"001:-01"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the count below belongs to one code alone.
    GetDebugMessageManager().ClearRecordedLines();
    const JtkfParseException e = GetJtkfParseException(u"m", u"f", 1, u"x", nullptr, c.sCode);
    EXPECT_EQ(static_cast<int32_t>(c.sCode), static_cast<int32_t>(e.GetCode()));
    EXPECT_EQ(c.name, Str(e.GetCodeString()));
    EXPECT_EQ(c.typeCode, Str(TypeCode(e)));
    const bool fKnown = c.sCode >= 0 && c.sCode <= 26;
    // Codes from 0 to 26 have a name and leave no message; the others record exactly one, from the
    // single GetCodeString call above.
    EXPECT_EQ(fKnown ? 0u : 1u,
              CountRecordedLinesContaining(u"JtkfParseException::GetCodeString(): Exception code not handled!"));
  }
}

TEST(JtkfParseExceptionTest, CopiesKeepEverything) {
  ExecutionContextStack oStack;
  // Two contexts of different kinds, so that a copy keeping just one of them would show in the
  // depth.
  oStack.PushContext(ExecutionContextSharedPtr(
      new BasicExecutionContext(ECIE_IMPORT_DVCF, u"f.cpp", u"Dvcf::Import", 5, false, u"first")));
  oStack.PushContext(ExecutionContextSharedPtr(
      new BasicExecutionContext(ECIE_IMPORT_KMSF, u"f.cpp", u"Kmsf::Import", 6, false, u"second")));
  const JtkfParseException original(u"message", u"utilities/xmlparser/X", 42, u"X::Y", &oStack, 7);
  const JtkfParseException copy(original);  // NOLINT
  // The plain 7 given to the constructor comes back as the named code.
  EXPECT_EQ(JtkfParseException::NO_CATEGORY_FOR_JTKF_ATTRIBUTE, copy.GetCode());
  EXPECT_EQ(u"message", Str(copy.GetExceptionMesage()));
  EXPECT_EQ(u"utilities/xmlparser/X", Str(copy.GetExceptionLocationFileName()));
  EXPECT_EQ(42u, copy.GetExceptionLocationLineNumber());
  EXPECT_EQ(u"X::Y", Str(copy.GetExceptionLocationFunctionName()));
  EXPECT_EQ(2u, copy.GetExecutionContextStack().GetDepth());
  EXPECT_EQ(Str(oStack.GetMultiLineDisplayString(true)), Str(copy.GetExecutionContextStack().GetMultiLineDisplayString(true)));
  // A null context stack is allowed and reads back as depth 0.
  EXPECT_EQ(0u, GetJtkfParseException(u"m", u"f", 1, u"x", nullptr, 1).GetExecutionContextStack().GetDepth());
  EXPECT_EQ(u"001:007:0042", Str(OrdanException::GetExceptionIdentifierForUserDisplay(copy)));
}

TEST(JtkfParseExceptionTest, TheThrowMacroAnnouncesAndCarriesTheSite) {
  GetDebugMessageManager().ClearRecordedLines();
  try {
    X_THROW_JTKF(JtkfParseException::READFILE_FAILED, u"could not read %s", u"x.xml");
  } catch (const JtkfParseException& e) {
    EXPECT_EQ(JtkfParseException::READFILE_FAILED, e.GetCode());
    EXPECT_EQ(u"could not read x.xml", Str(e.GetExceptionMesage()));
    // The place is recorded from the utilities folder on, without the file's extension.
    EXPECT_EQ(u"utilities/xmlparser/tests/JtkfParseExceptionTest", Str(e.GetExceptionLocationFileName()));
  }
  EXPECT_EQ(1u, CountRecordedLinesContaining(u"*Throwing* JtkfParseException: could not read x.xml"));
}
