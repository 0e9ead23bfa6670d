// The personal LAN fax phone book's path: the setting, the per-user values
// and the first use's default book.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "PaperMoleculeHost.h"
#include "TextResourceLoader.h"
#include "BooleanFeatureRef.h"
#include "DataCache.h"
#include "FreshProcessStatuses.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformProfile.h"
#include "PlatformSecurity.h"
#include "PlatformShell.h"
#include "ProcessAdministrator.h"
#include "TestPrinter.h"
#include "OrdanUtilities.h"
#include "OldPhonebook.h"
#include "OperatingSystem.h"
#include "PhonebookDB.h"
#include "ZevozeBookCheck.h"
#include "SimpleFile.h"
#include "StringFeatureRef.h"
#include "UIZEVOzePersonalPhonebook.h"
#include "User.h"

namespace {

using handlertest::Path;
using handlertest::Supported;

// Checks where the personal phone book's path comes from and what a first use makes of it. The
// path can stand in the model's setting, in a per-user registry value or in the printer's data
// cache, and the tests fill these in turn. The object under test is used in a fixed order:
// setPrinter(), then readRememberedPath(), then resolveFirstUse() where a first use is wanted.
// Results are read back from the object, the setting and the registry, since a resolved path has
// to agree in all three. The later tests run the old-book dialogs through a launcher that answers
// them in the user's place.
class PersonalPhonebookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oModel.Build([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-zevoze-personal-phonebook"});
      Supported(r, u"fax-out-col", {u"kvnd-zevoze-firsttime"});
    });
    // Asserted before the book and the features are touched, as the helpers below all work on this
    // model.
    ASSERT_TRUE(m_oModel.Entered());
    m_oBook.Initialize(nullptr, CXString(), false);
    OperatingSystem::CreateDirectoryW(User(CXString(u"PrinterDriver")).GetPersonalFolder());
    // Set for each test, so that a first use is still open; resolveFirstUse() is expected to clear
    // it.
    Model().GetBooleanFeature(Path(u"fax-out-col/kvnd-zevoze-firsttime")).SetValue(true);
  }
  DataModelManager& Model() { return m_oModel.Model(); }
  std::u16string Setting() {
    CXString cs;
    Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  }
  // False both when the flag is off and when it cannot be read.
  bool FirstTime() {
    bool f = false;
    return Model().GetBooleanFeature(Path(u"fax-out-col/kvnd-zevoze-firsttime")).GetValue(f, DataModelIds::E_UNSUPPORTED_OK) && f;
  }
  // Asks whether a value exists, not what it holds. The key comes from the object itself, so the
  // test looks where that object writes.
  bool Stored(UIZEVOzePersonalPhonebook& ro, const char16_t* pszValue) {
    return User(CXString(u"PrinterDriver")).DoesUserDataExistInRegistry(ro.preferencesKey(), CXString(pszValue), false, false);
  }

  // The book is handed by reference to the objects under test, so a test has to close any file it
  // opened in it first.
  handlertest::HandlerModel m_oModel;
  PhonebookDB m_oBook;
};

TEST_F(PersonalPhonebookTest, AnExistingBookStaysAndNothingIsStored) {
  const CXString kcsBook = User(CXString(u"PrinterDriver")).GetPersonalFolder() + CXString(u"\\mine.qbk2");
  ASSERT_TRUE(m_oBook.IsReady());
  ASSERT_TRUE(m_oBook.CreatePhonebook(kcsBook, true));
  // The same PhonebookDB goes to the object under test below, which should find it with no file
  // open.
  m_oBook.ClosePhonebook();
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(kcsBook);
  UIZEVOzePersonalPhonebook o(&Model(), nullptr, m_oBook);
  o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  o.readRememberedPath();
  o.resolveFirstUse();
  EXPECT_EQ(std::u16string(o.getPath().GetLpcwstr()), std::u16string(kcsBook.GetLpcwstr()));
  EXPECT_EQ(Setting(), std::u16string(kcsBook.GetLpcwstr()));
  // The first-time flag is on, yet neither value appears: a setting that names an existing book
  // leaves resolveFirstUse() nothing to record.
  EXPECT_FALSE(Stored(o, u"XFaxPersonalPhonebook2"));
  EXPECT_FALSE(Stored(o, u"XFaxFirstRun"));
}

TEST_F(PersonalPhonebookTest, WithoutAnyBookTheDefaultIsCreatedAndRemembered) {
  ASSERT_TRUE(m_oBook.IsReady());
  UIZEVOzePersonalPhonebook o(&Model(), nullptr, m_oBook);
  o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  o.readRememberedPath();
  // No source holds a path yet, so reading alone must not invent one; the default comes with
  // resolveFirstUse().
  EXPECT_TRUE(o.getPath().IsEmpty());
  o.resolveFirstUse();
  const CXString kcsDefault = OldPhonebook().GetNewPhonebook();
  EXPECT_EQ(std::u16string(o.getPath().GetLpcwstr()), std::u16string(kcsDefault.GetLpcwstr()));
  EXPECT_TRUE(SimpleFile::DoesFileExist(kcsDefault));
  EXPECT_EQ(Setting(), std::u16string(kcsDefault.GetLpcwstr()));
  EXPECT_FALSE(FirstTime());
  User oUser(CXString(u"PrinterDriver"));
  // Asked with true as the fallback, so false can only come from a stored value.
  EXPECT_FALSE(oUser.GetUserDataBooleanFromRegistry(o.preferencesKey(), CXString(u"XFaxFirstRun"), true, false));
  // The fallback is an empty text, so a match means that the path was really written.
  EXPECT_EQ(std::u16string(oUser.GetUserDataStringFromRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"),
                                                                CXString(), false).GetLpcwstr()),
            std::u16string(kcsDefault.GetLpcwstr()));
  // A second first use finds the default book and leaves it as it is.
  UIZEVOzePersonalPhonebook oAgain(&Model(), nullptr, m_oBook);
  oAgain.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  // With the setting emptied, the second object has to get the path from the per-user value stored
  // by the first.
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString());
  oAgain.readRememberedPath();
  EXPECT_EQ(std::u16string(oAgain.getPath().GetLpcwstr()), std::u16string(kcsDefault.GetLpcwstr()));
}

TEST_F(PersonalPhonebookTest, TheSettingWinsOverThePerUserValueAndChangesAreRemembered) {
  UIZEVOzePersonalPhonebook o(&Model(), nullptr, m_oBook);
  o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  // Written straight to the registry under the object's own key, as if an earlier session had left
  // it there.
  User(CXString(u"PrinterDriver"))
      .StoreUserDataStringInRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"), false,
                                     CXString(u"C:\\stored.qbk2"), false);
  o.readRememberedPath();
  EXPECT_EQ(std::u16string(o.getPath().GetLpcwstr()), u"C:\\stored.qbk2");
  // Reading a path from the per-user value also copies it into the setting.
  EXPECT_EQ(Setting(), u"C:\\stored.qbk2");
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(u"C:\\set.qbk2"));
  // A new object, so that the path read cannot be one remembered from the step before.
  UIZEVOzePersonalPhonebook oSet(&Model(), nullptr, m_oBook);
  oSet.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  oSet.readRememberedPath();
  EXPECT_EQ(std::u16string(oSet.getPath().GetLpcwstr()), u"C:\\set.qbk2");
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(u"C:\\next.qbk2"));
  // The model changed after the path was read, and this call carries the new value on to the
  // registry.
  oSet.followPathChange();
  User oUser(CXString(u"PrinterDriver"));
  EXPECT_EQ(std::u16string(oUser.GetUserDataStringFromRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"),
                                                                CXString(), false).GetLpcwstr()),
            u"C:\\next.qbk2");
  // The fallback is false here, so true has to be a stored value. A followed change leaves the
  // flag on, while resolving a first use leaves it off.
  EXPECT_TRUE(oUser.GetUserDataBooleanFromRegistry(o.preferencesKey(), CXString(u"XFaxFirstRun"), false, false));
}

// Where the remembered path comes from: the setting when it holds one, else
// the per-user value, over a value the printer's data cache (named after its
// port) holds; a printer the spooler does not know has no cache to read.
TEST_F(PersonalPhonebookTest, ThePerUserValueWinsOverTheDataCacheAndTheSettingOverBoth) {
  // Read row by row, the setting beats the per-user value and the per-user value beats the cache.
  // In the last row all three are empty, and so is the path.
  const struct {
    const char16_t* pszSetting;
    const char16_t* pszPerUser;
    const char16_t* pszCache;
    const char16_t* pszPath;
  } kaCases[] = {
      {u"", u"C:\\user.qbk2", u"C:\\cache.qbk2", u"C:\\user.qbk2"},
      {u"C:\\set.qbk2", u"C:\\user.qbk2", u"C:\\cache.qbk2", u"C:\\set.qbk2"},
      {u"C:\\set.qbk2", u"", u"C:\\cache.qbk2", u"C:\\set.qbk2"},
      {u"", u"", u"", u""},
  };
  // The cache is named after the port, so the printer, the object under test and the DataCache
  // below must agree on this text.
  const CXString kcsPort(u"IP_10.0.0.9");
  HANDLE hPrinter = nullptr;
  {
    // Installing a driver and a printer takes an administrator.
    plat::Identity::ThreadScope oAdministrator(plat::Identity::Account(u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    hPrinter = ordantest::AddTestPrinter(u"Ordan LAN Fax", u"IP_10.0.0.9");
  }
  ASSERT_NE(hPrinter, nullptr);
  // The storage layer keeps a read-only verdict per process; this printer is new.
  ordantest::ForgetLowRightsStatuses();
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << "case " << (&k - kaCases));
    // As the molecule does: a printer name and port, no handle.
    UIZEVOzePersonalPhonebook o(&Model(), nullptr, m_oBook);
    // The null handle makes the object find the printer by its name.
    o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, kcsPort);
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataStringInRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"), false,
                                        CXString(k.pszPerUser), false);
    // The spooler writes the printer's cache (as the local system).
    const plat::Identity koUser = plat::Identity::Process();
    ordantest::ContinueAsProcess(plat::ProcessKind::Spooler);
    plat::Identity::SetProcess(plat::Identity::LocalSystem());
    {
      // Lives in a block of its own, so the cache object is gone before the process turns back
      // into the application.
      DataCache oCache(hPrinter, OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(kcsPort, false), true,
                       0xFFFFFFFFu, true);
      if (*k.pszCache != 0) {
        ASSERT_TRUE(oCache.SetCachedValue(u"XFaxPersonalPhonebook2", CXString(k.pszCache), false));
      } else {
        // The cases share one printer. Without this the last case would still find the cache.qbk2
        // written by the one before it.
        oCache.DeleteCache(u"XFaxPersonalPhonebook2", false);
      }
    }
    plat::Identity::SetProcess(koUser);
    ordantest::ContinueAsProcess(plat::ProcessKind::Application);
    // Set last, directly before the read, so nothing done for the cache can disturb it.
    Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(k.pszSetting));
    o.readRememberedPath();
    EXPECT_EQ(std::u16string(o.getPath().GetLpcwstr()), std::u16string(k.pszPath));
    EXPECT_EQ(Setting(), std::u16string(k.pszPath));
  }
  // A printer the spooler does not know: no cache, no failure.
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString());
  UIZEVOzePersonalPhonebook oUnknown(&Model(), nullptr, m_oBook);
  // The port is the one used above but the name is unknown, so the lookup has to cope without a
  // printer. The per-user value is empty since the last case.
  oUnknown.setPrinter(CXString(u"No Such Printer"), nullptr, kcsPort);
  oUnknown.readRememberedPath();
  EXPECT_TRUE(oUnknown.getPath().IsEmpty());
  // The handle came from adding the printer and stayed open for all the cases, whose DataCache
  // objects use it.
  ClosePrinter(hPrinter);
  ordantest::ForgetLowRightsStatuses();
}

// The old-phone-book dialogs of the definition tables: the earlier book's
// place and the three choices; dialog 106 also the format. A choice the user
// makes is the setting's value after OK.
TEST(UIZEVOzePersonalPhonebook, TheOldBookDialogsOfferTheChoicesAndKeepTheUsersOne) {
  papertest::PaperHost oHost([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"kvnd-priv-ui-zevoze-old-phonebook-option", u"kvnd-priv-ui-zevoze-old-phonebook-location",
                       u"kvnd-priv-ui-zevoze-phonebook-format"});
    handlertest::NumOptions(r, u"kvnd-priv-ui-zevoze-old-phonebook-option",
                            {DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK,
                             DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_MOVE_OLD_PHONEBOOK,
                             DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_CREATE_NEW_PHONEBOOK},
                            DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK);
    // The format starts at no conversion, the opposite of what the test clicks, so a changed value
    // proves that the click counted.
    handlertest::NumOptions(r, u"kvnd-priv-ui-zevoze-phonebook-format",
                            {DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT,
                             DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION},
                            DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION);
  });
  oHost.Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-old-phonebook-location")).SetValue(CXString(u"C:\\Old\\fax.pb"));
  // Works on the host's own model, so what is chosen in a dialog can be read through the host
  // afterwards.
  handlertest::DialogLauncher oDialogs(oHost.Model(), oHost.M().Product());
  // Gives the text a choice is displayed with. The controls are looked up by that text, so the
  // test needs no control ids.
  const auto fnText = [](int i) { return std::u16string(ValueId(static_cast<DataModelIds::tagValueEnum>(i)).GetDisplayString().GetLpcwstr()); };
  for (const int kiDialog : {105, 106}) {
    SCOPED_TRACE(kiDialog);
    std::u16string strShown;
    int cChoices = 0;
    bool fFormat = false;
    // The callback runs while the dialog is open; the true at the end closes it with OK.
    oDialogs.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          HWND hEdit = handlertest::DialogLauncher::FindClass(hDlg, u"Edit");
          if (hEdit != nullptr) strShown = roRobot.ShownText(hDlg, GetDlgCtrlID(hEdit));
          // Counts how many of the three choices have a control. The count is checked after the
          // dialog, with the dialog number in the trace.
          for (int i : {10437, 10438, 10439})
            if (handlertest::DialogLauncher::FindControl(hDlg, fnText(i)) != 0) ++cChoices;
          fFormat = handlertest::DialogLauncher::FindControl(
                        hDlg, fnText(DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT)) != 0;
          // Move is clicked because the option starts at the old book; a dialog that ignored the
          // click would leave 10437 and not 10438.
          EXPECT_TRUE(roRobot.Click(
              hDlg, handlertest::DialogLauncher::FindControl(
                        hDlg, fnText(DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_MOVE_OLD_PHONEBOOK))));
          if (fFormat) {
            EXPECT_TRUE(roRobot.Click(
                hDlg, handlertest::DialogLauncher::FindControl(
                          hDlg, fnText(DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT))));
          }
        },
        true);
    EXPECT_TRUE(oDialogs.Events()->displayDialog(kiDialog, oHost.Model().GetFeatures(), oHost.Window()));
    EXPECT_EQ(oDialogs.m_strCaption, std::u16string(TextResourceLoader::LoadStringW(2007).GetLpcwstr()));
    EXPECT_EQ(strShown, u"C:\\Old\\fax.pb");
    EXPECT_EQ(cChoices, 3);
    EXPECT_EQ(fFormat, kiDialog == 106);
    EXPECT_EQ(oHost.M().Option(u"kvnd-priv-ui-zevoze-old-phonebook-option"), 10438);
    // 105 runs first, so the format is still untouched when 10463 is expected; 106 then changes it
    // to 10462.
    EXPECT_EQ(oHost.M().Option(u"kvnd-priv-ui-zevoze-phonebook-format"), kiDialog == 106 ? 10462 : 10463);
    // Back to the starting choice, so the second dialog's 10438 is its own result.
    oHost.M().SetOptionNum(u"kvnd-priv-ui-zevoze-old-phonebook-option",
                           DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK);
  }
}

// The first use with a book of the oldest format (named in the fax set-up
// file): one that opens as Unicode or read-only cannot be converted and is
// offered in dialog 105, any other in 106 (which also offers the format).
// The user's choice decides the path: the old book where it is, a copy in
// the documents folder - never over a file already there, then the new
// default book -, the new default book, or converted to the current format.
TEST(UIZEVOzePersonalPhonebook, AnOldestFormatBookIsOfferedIn105Or106AndTheChoiceDecidesThePath) {
  enum Kind { kMultiByte, kUnicode, kReadOnly };
  enum Result { kOld, kMoved, kNew, kConverted };
  // Kind, choice and answer together decide the result. Cancelling gives the new book although
  // "use the old book" was clicked, and moving onto an occupied name also ends with the new book.
  // Only a book offered in 106 can be converted.
  const struct {
    const char* pszName;
    Kind eKind;
    int iChoice;     // 10437 use, 10438 move, 10439 new
    bool fConvert;   // 106: the new format chosen
    bool fOk;
    bool fOccupied;  // a file of the moved book's name is in the documents folder
    int iDialog;
    Result eResult;
  } kaCases[] = {
      {"use the old book", kMultiByte, 10437, false, true, false, 106, kOld},
      {"Unicode", kUnicode, 10437, false, true, false, 105, kOld},
      {"read-only", kReadOnly, 10437, false, true, false, 105, kOld},
      {"moved", kMultiByte, 10438, false, true, false, 106, kMoved},
      {"moved onto a file", kMultiByte, 10438, false, true, true, 106, kNew},
      {"a new book", kMultiByte, 10439, false, true, false, 106, kNew},
      {"cancelled", kMultiByte, 10437, false, false, false, 106, kNew},
      {"converted", kMultiByte, 10437, true, true, false, 106, kConverted},
  };
  const auto fnText = [](int i) {
    return std::u16string(ValueId(static_cast<DataModelIds::tagValueEnum>(i)).GetDisplayString().GetLpcwstr());
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    papertest::PaperHost oHost([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-zevoze-personal-phonebook",
                         u"kvnd-priv-ui-zevoze-old-phonebook-option", u"kvnd-priv-ui-zevoze-new-phonebook-location",
                         u"kvnd-priv-ui-zevoze-old-phonebook-location", u"kvnd-priv-ui-zevoze-moved-phonebook-location",
                         u"kvnd-priv-ui-zevoze-phonebook-format"});
      Supported(r, u"fax-out-col", {u"kvnd-zevoze-firsttime"});
      handlertest::NumOptions(r, u"kvnd-priv-ui-zevoze-old-phonebook-option",
                              {DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK,
                               DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_MOVE_OLD_PHONEBOOK,
                               DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_CREATE_NEW_PHONEBOOK},
                              DataModelIds::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK);
      handlertest::NumOptions(r, u"kvnd-priv-ui-zevoze-phonebook-format",
                              {DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT,
                               DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION},
                              DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION);
    });
    DataModelManager& roModel = oHost.Model();
    // Each case has a fresh model, so the first use has to be opened again each time.
    roModel.GetBooleanFeature(Path(u"fax-out-col/kvnd-zevoze-firsttime")).SetValue(true);
    const CXString kcsDocuments = User(CXString(u"PrinterDriver")).GetPersonalFolder();
    OperatingSystem::CreateDirectoryW(kcsDocuments);
    WCHAR szWindows[261] = {};
    GetWindowsDirectoryW(szWindows, 260);
    const CXString kcsFaxFolder = CXString(szWindows) + CXString(u"\\Fax");
    const CXString kcsOld = kcsFaxFolder + CXString(u"\\setup.pb");
    // Makes the old book in the set-up below and is then passed to the object under test, so it
    // has to be closed in between.
    PhonebookDB oBook;
    oBook.Initialize(nullptr, CXString(), false);
    {
      // The fax set-up put its file into the Windows folder, which only an
      // administrator writes, and the old book into a folder of its own
      // there that its users write.
      ordantest::ProcessAdministrator oAdministrator;
      OperatingSystem::CreateDirectoryW(CXString(szWindows));
      OperatingSystem::CreateDirectoryW(kcsFaxFolder);
      // Gives the folder an access list of its own, with a narrower mask for the last group than
      // for the other two. The first use opens the old book here without being an administrator.
      plat::ObjectSecurity oUsersWrite;
      oUsersWrite.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1F01FF, u"S-1-5-18"},
                          {0, 0x3, 0x1301BF, u"S-1-5-32-545"}};
      ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(kcsFaxFolder.GetLpcwstr()),
                                                oUsersWrite));
      // The second argument makes the book Unicode, which is the difference between the first two
      // cases.
      ASSERT_TRUE(oBook.CreatePhonebook(kcsOld, k.eKind == kUnicode));
      EXPECT_TRUE(oBook.AddEntry(u"Ann Smith", u"+49 1", u"", u"", u"", u"", false));
      oBook.ClosePhonebook();
      if (k.eKind == kReadOnly) {
        // Set after the entry is written and the book closed, because a read-only file could not
        // be filled.
        ASSERT_TRUE(SetFileAttributesW(kcsOld.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
      }
      // This entry is how the first use learns of the old book; nothing else in the case names it.
      ASSERT_TRUE(WritePrivateProfileStringW(u"Fax Setup", u"Phonebook", kcsOld.GetLpcwstr(),
                                             (CXString(szWindows) + CXString(u"\\faxsetup.ini")).GetLpcwstr()));
    }
    // The moved book keeps its file name and changes only the folder.
    const CXString kcsMoved = kcsDocuments + CXString(u"\\setup.pb");
    if (k.fOccupied) {
      // Any content would do, as long as it can be recognised afterwards.
      std::ofstream(plat::ToHostPath(kcsMoved.GetLpcwstr()), std::ios::binary) << "keep";
    }
    handlertest::DialogLauncher oDialogs(roModel, oHost.M().Product());
    const std::u16string kstrTitle(TextResourceLoader::LoadStringW(2007).GetLpcwstr());
    // Both are filled by the callback while the dialog is open and checked once the first use is
    // over.
    bool fFormatOffered = false;
    std::u16string strOldShown;
    oDialogs.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          // The conversion's activity indicator is a window of its own.
          if (roRobot.Text(hDlg) != kstrTitle) return;
          fFormatOffered =
              handlertest::DialogLauncher::FindControl(
                  hDlg, fnText(DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT)) != 0;
          HWND hEdit = handlertest::DialogLauncher::FindClass(hDlg, u"Edit");
          if (hEdit != nullptr) strOldShown = roRobot.ShownText(hDlg, GetDlgCtrlID(hEdit));
          // Clicked even in the cancelled case, so that case shows that a cancel outweighs the
          // choice made.
          EXPECT_TRUE(roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, fnText(k.iChoice))));
          if (fFormatOffered) {
            EXPECT_TRUE(roRobot.Click(
                hDlg,
                handlertest::DialogLauncher::FindControl(
                    hDlg,
                    fnText(k.fConvert ? DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT
                                      : DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION))));
          }
        },
        k.fOk);
    // Takes the launcher's events, so the dialogs it opens reach the callback above.
    UIZEVOzePersonalPhonebook o(&roModel, oDialogs.Events(), oBook);
    o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
    o.readRememberedPath();
    o.resolveFirstUse();
    const std::vector<std::u16string>& krvShown = oDialogs.m_vCaptions;
    // The user must be asked exactly once, whatever the answer.
    EXPECT_EQ(std::count(krvShown.begin(), krvShown.end(), kstrTitle), 1);
    // Converting shows the activity indicator titled with its text.
    EXPECT_EQ(std::count(krvShown.begin(), krvShown.end(),
                         std::u16string(TextResourceLoader::LoadStringW(1692).GetLpcwstr())),
              k.eResult == kConverted ? 1 : 0);
    // The dialog number itself is not seen here; the format choice tells 106 from 105.
    EXPECT_EQ(fFormatOffered, k.iDialog == 106);
    EXPECT_EQ(strOldShown, std::u16string(kcsOld.GetLpcwstr()));
    // Worked out by the same class that names the default book, so the test holds no path of its
    // own for it.
    const CXString kcsNew = OldPhonebook().GetNewPhonebook();
    const std::u16string kstrPath(o.getPath().GetLpcwstr());
    switch (k.eResult) {
      case kOld:
        EXPECT_EQ(kstrPath, std::u16string(kcsOld.GetLpcwstr()));
        break;
      case kMoved:
        EXPECT_EQ(kstrPath, std::u16string(kcsMoved.GetLpcwstr()));
        EXPECT_TRUE(SimpleFile::DoesFileExist(kcsMoved));
        // The old file must still be there: "move" leaves the original where the fax set-up put
        // it.
        EXPECT_TRUE(SimpleFile::DoesFileExist(kcsOld));
        break;
      case kNew:
        EXPECT_EQ(kstrPath, std::u16string(kcsNew.GetLpcwstr()));
        break;
      case kConverted: {
        // The converted book gets a path of its own, and its content is then checked by the shared
        // helper.
        EXPECT_NE(kstrPath, std::u16string(kcsOld.GetLpcwstr()));
        zevozebooktest::ExpectConvertedBook(o.getPath(), true);
        break;
      }
    }
    if (k.fOccupied) {
      // The file already there is as it was.
      std::ifstream is(plat::ToHostPath(kcsMoved.GetLpcwstr()), std::ios::binary);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>()), "keep");
    }
    // Resolved: remembered for the user and no longer the first time.
    CXString csSetting;
    roModel.GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).GetValue(csSetting, DataModelIds::E_UNSUPPORTED_OK);
    // Holds for all the results: the path the object reports is the one in the setting and, below,
    // in the registry.
    EXPECT_EQ(std::u16string(csSetting.GetLpcwstr()), kstrPath);
    User oUser(CXString(u"PrinterDriver"));
    EXPECT_FALSE(oUser.GetUserDataBooleanFromRegistry(o.preferencesKey(), CXString(u"XFaxFirstRun"), true, false));
    EXPECT_EQ(std::u16string(oUser.GetUserDataStringFromRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"),
                                                                  CXString(), false).GetLpcwstr()),
              kstrPath);
    // Clears the read-only flag, because the next case writes its old book to the same path.
    if (k.eKind == kReadOnly) SetFileAttributesW(kcsOld.GetLpcwstr(), 0);
  }
}

}  // namespace
