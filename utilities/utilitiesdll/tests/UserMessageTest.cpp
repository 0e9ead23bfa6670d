#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../textresources/tests/TextResourceTestSupport.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "MessageBoxPresenter.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "TestText.h"
#include "TextResourceLoader.h"
#include "UserMessage.h"

namespace {

using ordantest::Str;

HWND SomeWindow() { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x1234)); }

// Flags as the window rule leaves them: a process that may be
// non-interactive gets service notification and foreground, and no owner.
UINT ExpectedFlags(UINT uWithOwner, UINT uWithoutOwner, bool fOwner) {
  if (OrdanUtilities::MayBeANonInteractiveProcess()) return uWithoutOwner | 0x210000;
  return fOwner ? uWithOwner : uWithoutOwner;
}

// Exposes the protected copy constructor, as derived messages use it.
class DerivedMessage : public UserMessage {
 public:
  using UserMessage::UserMessage;
  DerivedMessage(const DerivedMessage& other) : UserMessage(other) {}
};

}  // namespace

TEST(UserMessageTest, FlagsFollowSeverityAndWindow) {
  const UserMessage oDefault;
  EXPECT_EQ(oDefault.GetMessageSeverity(), UserMessage::MSE_ERROR);
  EXPECT_EQ(oDefault.GetMessageBoxFlags(), ExpectedFlags(0x2010, 0x2010, false));
  EXPECT_TRUE(oDefault.GetTitle().IsEmpty() && oDefault.GetMessage().IsEmpty());

  const struct {
    bool fOwner;
    UINT uFlags;
    int iSeverity;
    UINT uWithOwner;
    UINT uWithoutOwner;
  } cases[] = {
      {true, 0x24, UserMessage::MSE_WARNING, 0x34, 0x2034},
      {false, 0x24, UserMessage::MSE_WARNING, 0x34, 0x2034},
      {true, 0x2001, UserMessage::MSE_INFORMATION, 0x41, 0x2041},
      {false, 0x10, UserMessage::MSE_QUESTION, 0x20, 0x2020},
      {false, 0x40, 0, 0x10, 0x2010},
      {true, 0x40, 7, 0x10, 0x2010},
  };
  for (const auto& c : cases) {
    const UserMessage m(c.fOwner ? SomeWindow() : nullptr, u"T", u"M", c.uFlags,
                        static_cast<UserMessage::MessageSeverityEnum>(c.iSeverity));
    EXPECT_EQ(m.GetMessageBoxFlags(), ExpectedFlags(c.uWithOwner, c.uWithoutOwner, c.fOwner))
        << std::hex << c.uFlags << " severity " << c.iSeverity;
  }

  UserMessage m(u"T", u"M", 0, UserMessage::MSE_ERROR);
  m.SetOwningWindow(SomeWindow());
  EXPECT_EQ(m.GetMessageBoxFlags(), ExpectedFlags(0x10, 0x2010, true));
  m.SetOwningWindow(nullptr);
  EXPECT_EQ(m.GetMessageBoxFlags(), ExpectedFlags(0x2010, 0x2010, false));
}

TEST(UserMessageTest, AssociatedExceptionEndsTheText) {
  const ExceptionReadFile e = GetExceptionReadFile(u"short", u"x/SimpleFile", 87, u"SimpleFile::ReadTheFile", nullptr);
  UserMessage m(u"Title", u"T", 0, UserMessage::MSE_ERROR);
  m.SetAssociatedException(e);
  EXPECT_EQ(Str(m.GetMessage()), u"T\r\n\r\n065:003:0087");
  m.SetMessage(u"U");
  EXPECT_EQ(Str(m.GetMessage()), u"U\r\n\r\n065:003:0087");

  const std::runtime_error other("other");
  UserMessage n(u"Title", u"T", 0, UserMessage::MSE_ERROR);
  n.SetAssociatedException(other);
  EXPECT_EQ(Str(n.GetMessage()), u"T\r\n\r\n000:000:000");

  // A copy refers to the same exception.
  DerivedMessage d(u"Title", u"V", 0, UserMessage::MSE_ERROR);
  d.SetAssociatedException(e);
  DerivedMessage copy(d);
  copy.SetMessage(u"W");
  EXPECT_EQ(Str(copy.GetMessage()), u"W\r\n\r\n065:003:0087");
}

TEST(UserMessageTest, NonInteractiveProcessDropsTheOwner) {
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const UserMessage m(SomeWindow(), u"T", u"M", 0x24, UserMessage::MSE_WARNING);
  plat::SetProcessKind(plat::ProcessKind::Application);
  EXPECT_EQ(m.GetMessageBoxFlags(), 0x212034u);
  EXPECT_EQ(m.GetOwningWindow(), nullptr);
}

TEST(UserMessageTest, DisplayHandsTheBoxOverAndDumpsTheFlags) {
  std::vector<plat::MessageBoxRequest> shown;
  const plat::MessageBoxPresenter previous = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& r) {
    shown.push_back(r);
    return 7;
  });
  UserMessage m(u"T", u"M", 0x24, UserMessage::MSE_QUESTION);
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(7, m.Display());
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(u"M", shown[0].strText);
  EXPECT_EQ(u"T", shown[0].strCaption);
  EXPECT_EQ(m.GetMessageBoxFlags(), shown[0].uType);
  std::vector<std::u16string> lines;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines()) lines.push_back(Str(line.oMessage.GetMessageText()));
  const auto has = [&](const std::u16string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  EXPECT_TRUE(has(u"hwnd=0x0000000000000000, title='T', message='M'"));
  EXPECT_TRUE(has(u"\t MB_YESNO"));
  EXPECT_TRUE(has(u"\t MB_ICONQUESTION"));
  EXPECT_FALSE(has(u"\t MB_ICONWARNING"));
  EXPECT_TRUE(has(u"\t MB_TASKMODAL"));

  // Empty texts are reported, and the box is shown all the same.
  const UserMessage empty;
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(7, empty.Display());
  EXPECT_EQ(2u, shown.size());
  size_t reports = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    reports += Str(line.csLine).find(u"is not specified!") != std::u16string::npos;
  EXPECT_EQ(2u, reports);

  // Display with texts sets them first, the exception's identifier kept.
  const ExceptionReadFile e = GetExceptionReadFile(u"short", u"x/SimpleFile", 87, u"SimpleFile::ReadTheFile", nullptr);
  UserMessage n(u"Title", u"T", 0, UserMessage::MSE_ERROR);
  n.SetAssociatedException(e);
  EXPECT_EQ(7, n.Display(u"New title", u"Text", 0x1, UserMessage::MSE_WARNING));
  EXPECT_EQ(u"New title", shown.back().strCaption);
  EXPECT_EQ(u"Text\r\n\r\n065:003:0087", shown.back().strText);
  EXPECT_EQ(ExpectedFlags(0x31, 0x2031, false), shown.back().uType);
  plat::SetMessageBoxPresenter(previous);
}

namespace {

// A thread's text library for the id-based members: none, or a German table
// of our own (so that it cannot be taken for the English library).
class UserMessageTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextResourceLoader::ForgetThreadsForTesting();
    m_root.Write("V5.0/de/textpack.dll", texttest::Table({{962, "Titel"}, {766, "Text"}, {705, "Anderer Text"}}));
    m_previous = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& r) {
      m_shown.push_back(r);
      return 6;
    });
  }
  void TearDown() override {
    plat::SetMessageBoxPresenter(m_previous);
    TextResourceLoader::ForgetThreadsForTesting();
  }
  void GiveThreadGermanLibrary() {
    ASSERT_TRUE(TextResourceLoader::Initialize(m_root.Path("V5.0/de/textpack.dll"), true));
  }
  // Asking a thread without one is reported.
  static bool ThreadHasLibrary() { return TextResourceLoader::GetInstance() != nullptr; }

  texttest::TempFolder m_root;
  std::vector<plat::MessageBoxRequest> m_shown;
  plat::MessageBoxPresenter m_previous;
};

}  // namespace

TEST_F(UserMessageTextTest, ConstructorsWithIdsUseTheThreadsLibrary) {
  const struct {
    const char* pszCase;
    bool fOwner;
    bool fGerman;  // the thread's library before the constructor
    const char16_t* pszTitle;
    const char16_t* pszMessage;
    bool fLibraryAfter;
  } cases[] = {
      // Without owner a thread without library first gets the English one.
      {"no owner, no library", false, false, u"Ordan Printer Driver", u"An unexpected error occurred in the printer driver.",
       true},
      {"no owner, German", false, true, u"Titel", u"Text", true},
      // With an owner no library is loaded: the texts stay empty.
      {"owner, no library", true, false, u"", u"", false},
      {"owner, German", true, true, u"Titel", u"Text", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    TextResourceLoader::ForgetThreadsForTesting();
    if (c.fGerman) GiveThreadGermanLibrary();
    texttest::CheckReports reports;
    const std::unique_ptr<UserMessage> m(
        c.fOwner ? new UserMessage(SomeWindow(), 962, 766, 0x24, UserMessage::MSE_WARNING)
                 : new UserMessage(962u, 766u, 0x24, UserMessage::MSE_WARNING));
    EXPECT_EQ(Str(m->GetTitle()), c.pszTitle);
    EXPECT_EQ(Str(m->GetMessage()), c.pszMessage);
    EXPECT_EQ(m->GetMessageBoxFlags(), ExpectedFlags(0x34, 0x2034, c.fOwner));
    // Only the loads of a thread without library are reported.
    EXPECT_EQ(reports.Count() > 0, !c.fLibraryAfter);
    EXPECT_EQ(ThreadHasLibrary(), c.fLibraryAfter);
  }
}

TEST_F(UserMessageTextTest, SettersWithIdsKeepTheExceptionIdentifier) {
  GiveThreadGermanLibrary();
  const ExceptionReadFile e = GetExceptionReadFile(u"short", u"x/SimpleFile", 87, u"SimpleFile::ReadTheFile", nullptr);
  UserMessage m(u"T", u"M", 0, UserMessage::MSE_ERROR);
  m.SetAssociatedException(e);
  m.SetTitle(962u);
  m.SetMessage(705u);
  EXPECT_EQ(Str(m.GetTitle()), u"Titel");
  EXPECT_EQ(Str(m.GetMessage()), u"Anderer Text\r\n\r\n065:003:0087");
}

TEST_F(UserMessageTextTest, DisplayWithIdsShowsTheLoadedTexts) {
  GiveThreadGermanLibrary();
  UserMessage m(u"T", u"M", 0, UserMessage::MSE_ERROR);
  EXPECT_EQ(6, m.Display(962u, 766u, 0x4, UserMessage::MSE_QUESTION));
  ASSERT_EQ(m_shown.size(), 1u);
  EXPECT_EQ(m_shown[0].strCaption, u"Titel");
  EXPECT_EQ(m_shown[0].strText, u"Text");
  EXPECT_EQ(m_shown[0].uType, ExpectedFlags(0x24, 0x2024, false));
  EXPECT_EQ(m_shown[0].hwndOwner, nullptr);

  // With an owner: the owner is set first, so the box is no longer task-modal.
  EXPECT_EQ(6, m.Display(SomeWindow(), 705u, 766u, 0x1, UserMessage::MSE_INFORMATION));
  ASSERT_EQ(m_shown.size(), 2u);
  EXPECT_EQ(m_shown[1].strCaption, u"Anderer Text");
  EXPECT_EQ(m_shown[1].uType, ExpectedFlags(0x41, 0x2041, true));
  EXPECT_EQ(m.GetOwningWindow(), OrdanUtilities::MayBeANonInteractiveProcess() ? nullptr : SomeWindow());
}
