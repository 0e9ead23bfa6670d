/*
 * Checks the texts that exceptions give of themselves and the catch report that
 * DisplayExceptionMessage builds from them. The exceptions are made with a message, a path, a line
 * and a method, and are then compared as a wide description, as the narrow text of `what`, or
 * through the debug lines and message boxes that displaying them leaves behind. The recorded lines
 * belong to the process-wide manager, so a test that counts them clears them first. Of the two
 * leading flags of DisplayExceptionMessage, the first forces a box and the second suppresses it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "MessageBoxPresenter.h"
#include "PlatformProcess.h"
#include "ExceptionClasses.h"
#include "OrdanComException.h"
#include "OrdanDebugMessage.h"
#include "TestText.h"
#include "UiWindows.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

using ordantest::Str;
using ordantest::Contains;

// An exception whose `what` itself fails.
struct BrokenWhat : std::exception {
  // A null text makes the description fall back to its "No additional information available."
  // sentence instead of reading through the pointer.
  const char* what() const noexcept override { return nullptr; }
};

}  // namespace

TEST(OrdanExceptionTest, DescriptionOfFamilyMember) {
  // The path is split at its last slash: "utilities/registry/" is shown as Path and "DataCache" as
  // File. A context stack is passed here, so the head and the details are checked separately and
  // whatever stands between them is left open.
  const ExceptionDataCacheFailure e = GetExceptionDataCacheFailure(
      u"cache sealed wrong", u"utilities/registry/DataCache", 77, u"DataCache::Read",
      &UtilitiesDllPerThreadStorage::GetExecutionContextStack());
  const std::u16string description = Str(OrdanException::GetExceptionDescription(e));
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the description begins with this text.
  EXPECT_EQ(description.rfind(u"Object of ExceptionDataCacheFailure thrown from:\r\n\r\n"
                              u"Path:\tutilities/registry/\r\nFile:\tDataCache\r\nMethod:\tDataCache::Read()\r\n"
                              u"Line:\t77\r\n",
                              0),
            0u);
  EXPECT_TRUE(Contains(description, u"\r\n\r\nDetails:\r\n\tcache sealed wrong\r\n"));
}

TEST(OrdanExceptionTest, DescriptionWithoutMessageOrStackOrPath) {
  // With no slash in "User" the Path entry stays empty, and with neither message nor stack the
  // description ends after the line number. That is why the whole text can be compared here.
  const ExceptionUserFailure e = GetExceptionUserFailure(u"", u"User", 3, u"User::Get", nullptr);
  EXPECT_EQ(Str(OrdanException::GetExceptionDescription(e)),
            u"Object of ExceptionUserFailure thrown from:\r\n\r\nPath:\t\r\nFile:\tUser\r\nMethod:\tUser::Get()\r\n"
            u"Line:\t3\r\n");
}

TEST(OrdanExceptionTest, DescriptionOfOtherExceptions) {
  EXPECT_EQ(Str(OrdanException::GetExceptionDescription(std::runtime_error("disk gone"))),
            u"Object of std::runtime_error\r\n\r\n\tdisk gone\r\n");
  EXPECT_EQ(Str(OrdanException::GetExceptionDescription(BrokenWhat())),
            u"Object of (anonymous namespace)::BrokenWhat\r\n\r\n\tNo additional information available.\r\n");
}

TEST(OrdanExceptionTest, WhatIsTheNarrowDescriptionAndStable) {
  const ExceptionPrinterFailure e = GetExceptionPrinterFailure(u"OpenPrinter failed", u"a/b", 9, u"P::Open", nullptr);
  const char* kpszFirst = e.what();
  // The text is copied before `what` is called again. Comparing two pointers into the same buffer
  // would not notice a change of its contents.
  const std::string first(kpszFirst);
  EXPECT_EQ(first.rfind("Object of ExceptionPrinterFailure thrown from:", 0), 0u);
  EXPECT_NE(first.find("Details:\r\n\tOpenPrinter failed"), std::string::npos);
  EXPECT_EQ(std::string(e.what()), first);

  // A description longer than the narrow buffer is cut, and terminated.
  const CXString csLong(u'x', 5000);
  // The 5000 characters of the message alone exceed the narrow buffer. A length of 2047 is 2048
  // characters less the terminator.
  const ExceptionPrinterFailure eLong = GetExceptionPrinterFailure(csLong, u"a/b", 9, u"P::Open", nullptr);
  EXPECT_EQ(std::strlen(eLong.what()), 2047u);

  // Copies and assignments each own their description.
  ExceptionPrinterFailure copy(e);
  EXPECT_EQ(std::string(copy.what()), first);
  // The assignment replaces a description already made by `what`. The copy must then show the long
  // text, while `e`, from which it was first made, keeps its own.
  copy = eLong;
  EXPECT_EQ(std::strlen(copy.what()), 2047u);
  EXPECT_EQ(std::string(e.what()), first);
}

TEST(OrdanExceptionTest, ComExceptionDescriptionShowsTheSystemText) {
  const OrdanComException e = GetOrdanComException(u"parse", u"x/Parser", 42, u"Parser::Load", nullptr, E_FAIL);
  const std::u16string additional = Str(OrdanComException::GetAdditionalExceptionDescription(&e));
  // The system's wording for E_FAIL is not pinned. The checks ask only for the fixed start, the
  // closing parenthesis and full stop, and something between the parentheses.
  EXPECT_EQ(additional.rfind(u"COM Error HRESULT = 0x80004005 (", 0), 0u);
  EXPECT_EQ(additional.substr(additional.size() - 2), u").");
  EXPECT_NE(additional, u"COM Error HRESULT = 0x80004005 ().");
  EXPECT_TRUE(Contains(Str(OrdanException::GetExceptionDescription(e)), u"\n\t" + additional + u"\n\n"));

  // Codes without a system text are named by their distance from 0x80040200: 0x80040205 gives 5,
  // hence "IDispatch error #5", while a distance of 0 gives the "Unknown error" form with the code
  // itself.
  const struct {
    HRESULT hr;
    const char16_t* expected;
  } fallbacks[] = {
      {static_cast<HRESULT>(0x80040205), u"COM Error HRESULT = 0x80040205 (IDispatch error #5)."},
      {static_cast<HRESULT>(0x80040200), u"COM Error HRESULT = 0x80040200 (Unknown error 0x80040200)."},
  };
  for (const auto& c : fallbacks) {
    const OrdanComException f = GetOrdanComException(u"", u"", 1, u"", nullptr, c.hr);
    EXPECT_EQ(Str(OrdanComException::GetAdditionalExceptionDescription(&f)), c.expected);
  }
}

TEST(OrdanDebugMessageTest, FieldsAndFileName) {
  const OrdanDebugMessage empty;
  EXPECT_EQ(empty.GetLineNumber(), 0u);
  EXPECT_TRUE(empty.GetMessageText().IsEmpty() && empty.GetPathAndFileName().IsEmpty() &&
              empty.GetMethodName().IsEmpty());

  // The file name is what follows the last slash or backslash, with any extension kept. A path
  // without a separator is returned whole, and one that ends in a separator gives an empty name.
  const struct {
    const char16_t* path;
    const char16_t* file;
  } cases[] = {
      {u"utilities/utilitiesdll/CXString", u"CXString"},
      {u"C:\\src\\utilities\\Registry.cpp", u"Registry.cpp"},
      {u"Bare", u"Bare"},
      {u"ends\\", u""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    const OrdanDebugMessage m(u"text", c.path, 12, u"A::B");
    EXPECT_EQ(Str(m.GetFileName()), c.file);
  }

  OrdanDebugMessage m(u"text", u"p/f", 12, u"A::B");
  const OrdanDebugMessage& self = m;
  // The reference names the same object, so this is a self-assignment; text and line number must
  // survive it.
  m = self;
  EXPECT_EQ(Str(m.GetMessageText()), u"text");
  EXPECT_EQ(m.GetLineNumber(), 12u);
}

TEST(OrdanExceptionTest, DisplayWritesTheCatchReportInThreeMessages) {
  GetDebugMessageManager().ClearRecordedLines();
  const ExceptionSpoolerFailure e = GetExceptionSpoolerFailure(u"no spooler", u"env/Spooler", 5, u"S::Open", nullptr);
  // Suppressed: the developer report only, never a box.
  OrdanException::DisplayExceptionMessage(false, true, &e, u"plugins/Entry", 120, u"Entry::Call", nullptr, nullptr,
                                          CXString(), u"extra words");
  const auto lines = GetDebugMessageManager().GetRecordedLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Str(lines[0].oMessage.GetMessageText()),
            u"\n\n\n>========================= Exception caught ========================<");
  EXPECT_EQ(Str(lines[2].oMessage.GetMessageText()),
            u"\n>========================== End, Exception =========================<\n\n\n");
  const std::u16string text = Str(lines[1].oMessage.GetMessageText());
  EXPECT_EQ(text.rfind(u"Caught in Entry::Call! Details: Location of catch: plugins/Entry (line 120); "
                       u"<ExecutionContextStack Unavailable>\r\n\r\nObject of ExceptionSpoolerFailure thrown from:",
                       0),
            0u);
  EXPECT_TRUE(Contains(text, u"\r\n\r\nextra words\r\n\r\nThis untranslated message"));
  EXPECT_TRUE(Contains(text, u"NOTE: A customer would NOT see any message in this case. "));
  EXPECT_TRUE(lines[1].oCategories.Contains(DebugMessageCategories::utildll | DebugMessageCategories::errors |
                                            DebugMessageCategories::errinfra));
  // Whatever indentation the report uses has to be taken back, or later messages of the process
  // would stay indented.
  EXPECT_EQ(GetDebugMessageManager().GetIndentLevel(), 0);
}

TEST(OrdanExceptionTest, DisplayWithoutExceptionAndWithIllegalFlags) {
  GetDebugMessageManager().ClearRecordedLines();
  // Forcing and suppressing at once is refused by a check, and the null exception has no
  // description, so the report falls back to a general sentence.
  OrdanException::DisplayExceptionMessage(true, true, nullptr, u"f", 1, u"A::B", nullptr, nullptr, CXString(),
                                          CXString());
  const auto lines = GetDebugMessageManager().GetRecordedLines();
  // The failed check for the flags, then the catch report.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(Contains(Str(lines[1].oMessage.GetMessageText()), u"It's not legal for both of these parameters"));
  EXPECT_TRUE(Contains(Str(lines[4].oMessage.GetMessageText()),
                       u"An unexpected error occurred in the Ordan Printer Driver Product DLL."));
}

namespace {

// Records the boxes shown while it lives.
class RecordedBoxes {
 public:
  RecordedBoxes() {
    // The presenter keeps a pointer to this object, so the destructor must put the previous one
    // back before the list of boxes goes away. The returned 1 is IDOK, as if the user had pressed
    // OK at once.
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& r) {
      m_vBoxes.push_back(r);
      return 1;
    });
  }
  ~RecordedBoxes() { plat::SetMessageBoxPresenter(m_fnPrevious); }
  const std::vector<plat::MessageBoxRequest>& Boxes() const { return m_vBoxes; }

 private:
  plat::MessageBoxPresenter m_fnPrevious;
  std::vector<plat::MessageBoxRequest> m_vBoxes;
};

HWND MakeWindow(LPCWSTR pszText, HWND hwndParent) {
  // A window class name can be registered only once in a process. The local static does it on the
  // first call and keeps the result for later ones.
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"FailPathTestWindow";
    return RegisterClassExW(&wc) != 0;
  }();
  EXPECT_TRUE(s_fRegistered);
  return CreateWindowExW(0, u"FailPathTestWindow", pszText, 0, 0, 0, 10, 10, hwndParent, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(OrdanExceptionTest, ForcedDisplayShowsTheBoxWithTheIdentifier) {
  RecordedBoxes boxes;
  const HWND hwndParent = MakeWindow(u"Printing Preferences", nullptr);
  const HWND hwndControl = MakeWindow(u"", hwndParent);
  const ExceptionReadFile e = GetExceptionReadFile(u"short", u"x/SimpleFile", 87, u"SimpleFile::ReadTheFile", nullptr);
  OrdanException::DisplayExceptionMessage(true, false, &e, u"f", 1, u"A::B", nullptr, hwndControl, CXString(),
                                          CXString());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const plat::MessageBoxRequest& box = boxes.Boxes()[0];
  // The control has no text: its parent's names the box.
  EXPECT_EQ(box.strCaption, u"Printing Preferences");
  // The box ends with an identifier whose last part is the exception's line number, 87, padded to
  // four digits. The 16 characters are two line breaks (4) and the identifier (12).
  EXPECT_EQ(box.strText.substr(box.strText.size() - 16), u"\r\n\r\n065:003:0087");
  EXPECT_EQ(box.uType & 0x70, 0x10u);  // error icon
  // The control goes first, because destroying its parent would destroy it too and leave this
  // handle invalid.
  DestroyWindow(hwndControl);
  DestroyWindow(hwndParent);
}

TEST(OrdanExceptionTest, OutOfMemoryShowsItsBoxEvenWhenSuppressed) {
  RecordedBoxes boxes;
  GetDebugMessageManager().ClearRecordedLines();
  const std::bad_alloc e;
  // For `std::bad_alloc` the suppress flag does not hold the box back, and the usual catch report
  // is not written.
  OrdanException::DisplayExceptionMessage(false, true, &e, u"f", 1, u"A::B", nullptr, nullptr, CXString(),
                                          CXString());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
    EXPECT_FALSE(Contains(Str(line.oMessage.GetMessageText()), u"Exception caught"));
  }

  // Any other exception stays silent when suppressed.
  const std::runtime_error other("x");
  OrdanException::DisplayExceptionMessage(false, true, &other, u"f", 1, u"A::B", nullptr, nullptr, CXString(),
                                          CXString());
  // The count is still the one box from `std::bad_alloc`; the second exception added none.
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST(OrdanExceptionTest, SpoolerShowsNoBoxUnlessForced) {
  RecordedBoxes boxes;
  const std::runtime_error e("x");
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  GetDebugMessageManager().ClearRecordedLines();
  // Neither forced nor suppressed: in a spooler process the box is left out, but the three
  // messages of the catch report are still written.
  OrdanException::DisplayExceptionMessage(false, false, &e, u"f", 1, u"A::B", nullptr, nullptr, CXString(),
                                          CXString());
  EXPECT_EQ(boxes.Boxes().size(), 0u);
  EXPECT_EQ(GetDebugMessageManager().GetRecordedLines().size(), 3u);
  OrdanException::DisplayExceptionMessage(true, false, &e, u"f", 1, u"A::B", nullptr, nullptr, CXString(),
                                          CXString());
  // The process kind is shared by all tests. It is put back before ASSERT_EQ, which leaves the
  // test at once on failure and would otherwise let later tests run as a spooler.
  plat::SetProcessKind(plat::ProcessKind::Application);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // A `std::runtime_error` carries no site, so all parts of the identifier are zero. It is 11
  // characters long here, which with the two line breaks makes 15.
  EXPECT_EQ(boxes.Boxes()[0].strText.substr(boxes.Boxes()[0].strText.size() - 15), u"\r\n\r\n000:000:000");
}
