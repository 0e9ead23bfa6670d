/*
 * Turns failures met with a job ticket into user messages and compares the title and text with
 * strings loaded from the English library. A message built from an exception is expected to be a
 * text chosen by the failure, a blank line and the exception's identifier. The fixture drops the
 * loader's thread state and loads English before each test, because both the expected and the
 * actual strings come through that state.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ExceptionClasses.h"
#include "JobTicketUserMessage.h"
#include "JtkfParseException.h"
#include "TextResourceLoader.h"
#include "TextResourceTestSupport.h"
#include "UserMessage.h"

using namespace texttest;

namespace {

class JobTicketUserMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextResourceLoader::ForgetThreadsForTesting();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }
  static CXString Text(UINT id) { return TextResourceLoader::LoadStringW(id); }
  // Only the code varies between calls. It comes back as the middle group of the identifier and
  // the fixed 77 as the last, so code 1 ends in 001:0077.
  static JtkfParseException Jtkf(int code) {
    return JtkfParseException(u"parse", u"utilities/xmlparser/JtkfParser", 77, u"Parse", nullptr,
                              static_cast<SHORT>(code));
  }
};

TEST_F(JobTicketUserMessageTest, TextsChosenByTheFailure) {
  struct Row {
    int code;
    UINT id;
  };
  // Codes 1 to 25 are all listed. Several share a text, such as 15 and 25 with 751, so a changed
  // mapping needs its own row changed here.
  const Row rows[] = {{1, 2431},  {2, 2431},  {3, 1873},  {4, 1873},  {5, 1385},  {6, 1873},  {7, 1873},
                      {8, 2472},  {9, 2472},  {10, 2472}, {11, 2472}, {12, 1385}, {13, 1385}, {14, 1385},
                      {15, 751},  {16, 2472}, {17, 2499}, {18, 2472}, {19, 1873}, {20, 2472}, {21, 2472},
                      {22, 2472}, {23, 2472}, {24, 2472}, {25, 751}};
  for (const Row& r : rows) {
    const JtkfParseException e = Jtkf(r.code);
    CheckReports reports;
    JobTicketUserMessage m(nullptr, 962, u"job.xml", e);
    // The code is padded to three digits by hand: 7 gets two zeros and reads 007, 17 gets one and
    // reads 017. The padding holds for codes up to 99.
    EXPECT_EQ(Str(m.GetMessage()), Str(Text(r.id) + u"\r\n\r\n" + u"001:" +
                                       CXString(std::u16string(r.code < 10 ? u"00" : u"0").c_str()) +
                                       CXString(std::to_string(r.code).c_str()) + u":0077"))
        << r.code;
    EXPECT_EQ(reports.Count(), 0) << r.code;
  }
  // Codes just outside the table, and a negative one, still give the general text 2472, but with
  // one report each.
  for (int code : {0, 26, -1}) {
    const JtkfParseException e = Jtkf(code);
    CheckReports reports;
    JobTicketUserMessage m(nullptr, 962, u"job.xml", e);
    // rfind with position 0 can match only at the start, so the identifier after the blank line is
    // left unchecked.
    EXPECT_EQ(Str(m.GetMessage()).rfind(Str(Text(2472)) + u"\r\n\r\n", 0), 0u) << code;
    EXPECT_EQ(reports.Count(), 1) << code;
    EXPECT_TRUE(reports.Has(u"false"));
  }
}

TEST_F(JobTicketUserMessageTest, FileExceptionsAndOthers) {
  const auto write = GetExceptionCreateFileForWriting(u"w", u"f", 12, u"m", nullptr);
  const auto writeFile = GetExceptionWriteFile(u"w", u"f", 13, u"m", nullptr);
  const auto read = GetExceptionCreateFileForReading(u"r", u"f", 14, u"m", nullptr);
  const auto readFile = GetExceptionReadFile(u"r", u"f", 15, u"m", nullptr);
  const std::runtime_error other("other");
  struct Row {
    const std::exception* e;
    UINT id;
  };
  // The exception's type decides here, not a code: creating for writing gives 2499, the write
  // itself 1873. A standard exception falls back to 2472.
  const Row rows[] = {{&write, 2499}, {&writeFile, 1873}, {&read, 751}, {&readFile, 1385}, {&other, 2472}};
  for (const Row& r : rows) {
    JobTicketUserMessage m(nullptr, 962, u"", *r.e);
    EXPECT_EQ(Str(m.GetMessage()),
              Str(Text(r.id) + u"\r\n\r\n" + OrdanException::GetExceptionIdentifierForUserDisplay(*r.e)))
        << r.id;
  }
  // A parse failure while creating the file reads like the file failure.
  const JtkfParseException e17 = Jtkf(17);
  // Only the leading text is compared, as the identifier that follows belongs to the parse
  // exception.
  EXPECT_EQ(Str(JobTicketUserMessage(nullptr, 962, u"", e17).GetMessage()).substr(0, Text(2499).GetLength()),
            Str(Text(2499)));
  // An exception that is not one of the driver's own has an identifier of zeros.
  EXPECT_EQ(Str(JobTicketUserMessage(nullptr, 962, u"", other).GetMessage()),
            Str(Text(2472)) + u"\r\n\r\n000:000:000");
}

TEST_F(JobTicketUserMessageTest, TitleIsTheTextThenTheFileName) {
  JobTicketUserMessage m(nullptr, 962, u"C:\\tickets\\job.xml", 2472);
  // The name follows the title text with no separator and keeps its full path.
  EXPECT_EQ(Str(m.GetTitle()), Str(Text(962)) + u"C:\\tickets\\job.xml");
  EXPECT_EQ(Str(m.GetMessage()), Str(Text(2472)));
  JobTicketUserMessage noName(nullptr, 962, u"", 2472);
  EXPECT_EQ(Str(noName.GetTitle()), Str(Text(962)));
  // Without this, two failed loads would compare equal as empty strings.
  EXPECT_FALSE(noName.GetTitle().IsEmpty());
}

TEST_F(JobTicketUserMessageTest, CloneIsAnEqualMessageOfTheSameType) {
  const JtkfParseException e = Jtkf(1);
  JobTicketUserMessage m(nullptr, 962, u"job.xml", e);
  std::unique_ptr<UserMessage> pClone = m.Clone();
  // The clone is held by its base type, so the cast shows that the derived type was not sliced
  // away.
  ASSERT_NE(nullptr, dynamic_cast<JobTicketUserMessage*>(pClone.get()));
  EXPECT_EQ(Str(pClone->GetTitle()), Str(m.GetTitle()));
  EXPECT_EQ(Str(pClone->GetMessage()), Str(m.GetMessage()));
  EXPECT_EQ(pClone->GetMessageBoxFlags(), m.GetMessageBoxFlags());
  EXPECT_EQ(pClone->GetMessageSeverity(), m.GetMessageSeverity());
  // The associated exception travels with the copy: a new text gets its identifier.
  pClone->SetMessage(u"x");
  EXPECT_EQ(Str(pClone->GetMessage()), u"x\r\n\r\n001:001:0077");
}

TEST_F(JobTicketUserMessageTest, UserMessageFromTextIds) {
  // Without owner the English library is taken when the thread has none.
  TextResourceLoader::ForgetThreadsForTesting();
  UserMessage m(962u, 775u, 0, UserMessage::MSE_WARNING);
  EXPECT_EQ(Str(m.GetTitle()), u"Ordan Printer Driver");
  EXPECT_EQ(Str(m.GetMessage()), Str(Text(775)));
  EXPECT_FALSE(m.GetMessage().IsEmpty());
  EXPECT_EQ(m.GetMessageSeverity(), UserMessage::MSE_WARNING);
}

}  // namespace
