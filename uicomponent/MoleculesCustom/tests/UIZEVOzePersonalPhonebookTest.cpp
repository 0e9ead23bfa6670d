// The personal LAN fax phone book's path: the setting, the per-user values
// and the first use's default book.
#include <gtest/gtest.h>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "OldPhonebook.h"
#include "OperatingSystem.h"
#include "PhonebookDB.h"
#include "SimpleFile.h"
#include "StringFeatureRef.h"
#include "UIZEVOzePersonalPhonebook.h"
#include "User.h"

namespace {

using handlertest::Path;
using handlertest::Supported;

class PersonalPhonebookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oModel.Build([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-zevoze-personal-phonebook"});
      Supported(r, u"fax-out-col", {u"kvnd-zevoze-firsttime"});
    });
    ASSERT_TRUE(m_oModel.Entered());
    m_oBook.Initialize(nullptr, CXString(), false);
    OperatingSystem::CreateDirectoryW(User(CXString(u"PrinterDriver")).GetPersonalFolder());
    Model().GetBooleanFeature(Path(u"fax-out-col/kvnd-zevoze-firsttime")).SetValue(true);
  }
  DataModelManager& Model() { return m_oModel.Model(); }
  std::u16string Setting() {
    CXString cs;
    Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  }
  bool FirstTime() {
    bool f = false;
    return Model().GetBooleanFeature(Path(u"fax-out-col/kvnd-zevoze-firsttime")).GetValue(f, DataModelIds::E_UNSUPPORTED_OK) && f;
  }
  bool Stored(UIZEVOzePersonalPhonebook& ro, const char16_t* pszValue) {
    return User(CXString(u"PrinterDriver")).DoesUserDataExistInRegistry(ro.preferencesKey(), CXString(pszValue), false, false);
  }

  handlertest::HandlerModel m_oModel;
  PhonebookDB m_oBook;
};

TEST_F(PersonalPhonebookTest, AnExistingBookStaysAndNothingIsStored) {
  const CXString kcsBook = User(CXString(u"PrinterDriver")).GetPersonalFolder() + CXString(u"\\mine.qbk2");
  ASSERT_TRUE(m_oBook.IsReady());
  ASSERT_TRUE(m_oBook.CreatePhonebook(kcsBook, true));
  m_oBook.ClosePhonebook();
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(kcsBook);
  UIZEVOzePersonalPhonebook o(&Model(), nullptr, m_oBook);
  o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  o.readRememberedPath();
  o.resolveFirstUse();
  EXPECT_EQ(std::u16string(o.getPath().GetLpcwstr()), std::u16string(kcsBook.GetLpcwstr()));
  EXPECT_EQ(Setting(), std::u16string(kcsBook.GetLpcwstr()));
  EXPECT_FALSE(Stored(o, u"XFaxPersonalPhonebook2"));
  EXPECT_FALSE(Stored(o, u"XFaxFirstRun"));
}

TEST_F(PersonalPhonebookTest, WithoutAnyBookTheDefaultIsCreatedAndRemembered) {
  ASSERT_TRUE(m_oBook.IsReady());
  UIZEVOzePersonalPhonebook o(&Model(), nullptr, m_oBook);
  o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  o.readRememberedPath();
  EXPECT_TRUE(o.getPath().IsEmpty());
  o.resolveFirstUse();
  const CXString kcsDefault = OldPhonebook().GetNewPhonebook();
  EXPECT_EQ(std::u16string(o.getPath().GetLpcwstr()), std::u16string(kcsDefault.GetLpcwstr()));
  EXPECT_TRUE(SimpleFile::DoesFileExist(kcsDefault));
  EXPECT_EQ(Setting(), std::u16string(kcsDefault.GetLpcwstr()));
  EXPECT_FALSE(FirstTime());
  User oUser(CXString(u"PrinterDriver"));
  EXPECT_FALSE(oUser.GetUserDataBooleanFromRegistry(o.preferencesKey(), CXString(u"XFaxFirstRun"), true, false));
  EXPECT_EQ(std::u16string(oUser.GetUserDataStringFromRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"),
                                                                CXString(), false).GetLpcwstr()),
            std::u16string(kcsDefault.GetLpcwstr()));
  // A second first use finds the default book and leaves it as it is.
  UIZEVOzePersonalPhonebook oAgain(&Model(), nullptr, m_oBook);
  oAgain.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString());
  oAgain.readRememberedPath();
  EXPECT_EQ(std::u16string(oAgain.getPath().GetLpcwstr()), std::u16string(kcsDefault.GetLpcwstr()));
}

TEST_F(PersonalPhonebookTest, TheSettingWinsOverThePerUserValueAndChangesAreRemembered) {
  UIZEVOzePersonalPhonebook o(&Model(), nullptr, m_oBook);
  o.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  User(CXString(u"PrinterDriver"))
      .StoreUserDataStringInRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"), false,
                                     CXString(u"C:\\stored.qbk2"), false);
  o.readRememberedPath();
  EXPECT_EQ(std::u16string(o.getPath().GetLpcwstr()), u"C:\\stored.qbk2");
  EXPECT_EQ(Setting(), u"C:\\stored.qbk2");
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(u"C:\\set.qbk2"));
  UIZEVOzePersonalPhonebook oSet(&Model(), nullptr, m_oBook);
  oSet.setPrinter(CXString(u"Ordan LAN Fax"), nullptr, CXString(u"IP_10.0.0.1"));
  oSet.readRememberedPath();
  EXPECT_EQ(std::u16string(oSet.getPath().GetLpcwstr()), u"C:\\set.qbk2");
  Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(u"C:\\next.qbk2"));
  oSet.followPathChange();
  User oUser(CXString(u"PrinterDriver"));
  EXPECT_EQ(std::u16string(oUser.GetUserDataStringFromRegistry(o.preferencesKey(), CXString(u"XFaxPersonalPhonebook2"),
                                                                CXString(), false).GetLpcwstr()),
            u"C:\\next.qbk2");
  EXPECT_TRUE(oUser.GetUserDataBooleanFromRegistry(o.preferencesKey(), CXString(u"XFaxFirstRun"), false, false));
}

}  // namespace
