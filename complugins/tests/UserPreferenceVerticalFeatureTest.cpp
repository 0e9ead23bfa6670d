// The user's preferences: read at construction with their defaults where the
// store cannot be read, job notes only for the quillon family, put into the
// model, and written back from it on OK and Apply alone, never a passcode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "SettingsSecrets.h"
#include "EventId.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "PasscodeManager.h"
#include "PasscodeStoreTestSupport.h"
#include "UserPreferenceVerticalFeature.h"

namespace DM = DataModelIds;

namespace {

using namespace passcodetest;
using Prefs = UserPreferenceVerticalFeature::Preferences;


// Unit, paper unit, PS and PCL pass-through, refresh rate, named-paper
// columns, options and list, as numbers.
std::vector<LONG> Numbers(const Prefs& kr) {
  return {kr.eUnit,        kr.ePaperUnit,         kr.ePSPassThrough,     kr.ePCLPassThrough,
          kr.lRefreshRate, kr.lNamedPaperColumns, kr.lNamedPaperOptions, kr.eNamedPaperList};
}
const char16_t* const kaNumberNames[] = {u"Unit",        u"PaperUnit",         u"PSPassThrough",     u"PCLPassThrough",
                                         u"RefreshRate", u"NamedPaperColumns", u"NamedPaperOptions", u"NamedPaperList"};
const std::vector<LONG> kvDefaults = {7490, 7490, 8121, 11088, 5, 0, 4, 8710};
const char16_t* const kaJobNotesNames[] = {u"JobNotesJobName",    u"JobNotesSenderName",    u"JobNotesRecipientName",
                                           u"JobNotesUseJobName", u"JobNotesUseSenderName", u"JobNotesUseRecipientName"};

bool Exists(const char16_t* pszValue) {
  return Store().DoesUserDataExistInRegistry(CXString(kszStoreKey), CXString(pszValue), true, false);
}
std::vector<LONG> StoredNumbers() {
  std::vector<LONG> v;
  for (const char16_t* psz : kaNumberNames)
    v.push_back(Store().GetUserDataLongFromRegistry(CXString(kszStoreKey), CXString(psz), -99, true));
  return v;
}
void StoreNumbers(const std::vector<LONG>& krv) {
  for (size_t i = 0; i < krv.size(); ++i) StoreLong(kszStoreKey, kaNumberNames[i], krv[i]);
}
void StoreJobNotes() {
  User oStore = Store();
  for (int i = 0; i < 3; ++i) {
    oStore.StoreUserDataStringInRegistry(CXString(kszStoreKey), CXString(kaJobNotesNames[i]), false,
                                         CXString(u"note"), true);
    oStore.StoreUserDataBooleanInRegistry(CXString(kszStoreKey), CXString(kaJobNotesNames[3 + i]), false, true, true);
  }
}

using UserPreferenceVerticalFeatureTest = PasscodeStoreTest;

TEST_F(UserPreferenceVerticalFeatureTest, AStoreThatCannotBeReadGivesTheDefaults) {
  const std::vector<LONG> kvStored = {7491, 7492, 8122, 11089, 30, 2, 1, 8711};
  const struct Case {
    const char* pszWhat;
    bool fStore;
    bool fClose;
    std::vector<LONG> vExpected;
  } kaCases[] = {
      {"nothing stored", false, false, kvDefaults},
      {"stored values", true, false, kvStored},
      {"a key the user may not read", true, true, kvDefaults},
  };
  EXPECT_EQ(Numbers(UserPreferenceVerticalFeature::GetDefaultPreferences()), kvDefaults);
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    m_oRoot.Leave();
    ASSERT_TRUE(m_oRoot.Enter("ordan-preferences", u"preference-user", false));
    if (c.fStore) StoreNumbers(kvStored);
    if (c.fClose) CloseStoreKey(false);
    const UserPreferenceVerticalFeature koFeature(8430);
    EXPECT_EQ(Numbers(koFeature.GetPreferences()), c.vExpected);
    EXPECT_EQ(recordedreports::Str(koFeature.GetCurrentUserName()), recordedreports::Str(User::GetUserNameW()));
    EXPECT_TRUE(koFeature.GetJobPasscode().IsEmpty());
    EXPECT_TRUE(koFeature.GetSavePasscode().IsEmpty());
  }
}

TEST_F(UserPreferenceVerticalFeatureTest, JobNotesAreReadAndWrittenOnlyForTheQuillonFamily) {
  const struct Case {
    LONG lFamily;
    bool fJobNotes;
  } kaCases[] = {{8432, true}, {8433, false}, {8430, false}, {5001, false}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.lFamily);
    m_oRoot.Leave();
    ASSERT_TRUE(m_oRoot.Enter("ordan-preferences", u"preference-user", false));
    StoreJobNotes();
    UserPreferenceVerticalFeature oFeature(c.lFamily);
    EXPECT_EQ(oFeature.IsQuillon(), c.fJobNotes);
    EXPECT_EQ(oFeature.IsJobNotesEnabled(), c.fJobNotes);
    const Prefs& kr = oFeature.GetPreferences();
    EXPECT_EQ(recordedreports::Str(kr.csJobNotesSenderName), c.fJobNotes ? u"note" : u"");
    EXPECT_EQ(kr.fJobNotesUseRecipientName, c.fJobNotes);
    // Written into an empty store: the job notes only for the family.
    m_oRoot.Leave();
    ASSERT_TRUE(m_oRoot.Enter("ordan-preferences", u"preference-user", false));
    oFeature.StoreUserPreferences();
    EXPECT_EQ(StoredNumbers(), kvDefaults);
    for (const char16_t* psz : kaJobNotesNames) EXPECT_EQ(Exists(psz), c.fJobNotes) << recordedreports::Narrow(psz);
  }
}

// As the data-model manager drives the feature; kvnd-units and the refresh
// rate are in the model.
class UserPreferenceModelTest : public PasscodeStoreTest {
 protected:
  void SetUp() override {
    PasscodeStoreTest::SetUp();
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(), {237, 571});
  }
  std::unique_ptr<UserPreferenceVerticalFeature> StartUp(LONG lFamily) {
    auto apo = std::make_unique<UserPreferenceVerticalFeature>(lFamily);
    apo->RegisterForCurrentSettingsChanges(m_oModel);
    apo->UpdateCurrentSettings(m_oModel);
    return apo;
  }
  void Press(int32_t iEvent) {
    m_oModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent))));
  }
};

TEST_F(UserPreferenceModelTest, TheModelTakesThePreferencesAndTheyAreWrittenBackOnOkAndApplyOnly) {
  const struct Case {
    int32_t iEvent;
    bool fWritten;
  } kaCases[] = {{21002, true}, {21004, true}, {21003, false}, {21001, false}, {21005, false}, {21012, false}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iEvent);
    m_oRoot.Leave();
    ASSERT_TRUE(m_oRoot.Enter("ordan-preferences", u"preference-user", false));
    StoreLong(kszStoreKey, u"Unit", 7492);
    StoreLong(kszStoreKey, u"RefreshRate", 12);
    const auto apoFeature = StartUp(DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON);
    EXPECT_EQ(m_oModel.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_UNITS)).GetValue().GetValueEnum(), DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
    int iRate = 0;
    m_oModel.GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_BIDI_REFRESH_RATE)).GetValue(iRate, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iRate, 12);
    // The user changes both, then the event comes.
    m_oModel.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_UNITS)).SetValue(ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
    m_oModel.GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_BIDI_REFRESH_RATE)).SetValue(60);
    Press(c.iEvent);
    const std::vector<LONG> kvStored = StoredNumbers();
    EXPECT_EQ(kvStored[0], c.fWritten ? 7491 : 7492);
    EXPECT_EQ(kvStored[4], c.fWritten ? 60 : 12);
    // The preferences the model does not carry are written as they were read.
    EXPECT_EQ(kvStored[1], c.fWritten ? 7490 : -99);
    EXPECT_EQ(Exists(u"JobNotesUseJobName"), c.fWritten);
    apoFeature->UnregisterForCurrentSettingsChanges(m_oModel);
  }
  // Unregistered, the feature hears nothing more.
  StoreLong(kszStoreKey, u"Unit", 7492);
  Press(21002);
  EXPECT_EQ(StoredNumbers()[0], 7492);
}

TEST_F(UserPreferenceModelTest, ThePasscodesAreReadFromTheOwnedManagerAndNeverWrittenWithThePreferences) {
  StoreBytes(u"PasscodeDatabase",
             PasscodeManager::SerializePasscodeDatabase({{0, CXString(), DataEncrypter::EncryptString(CXString(u"8642"))}}));
  StoreLong(kszStoreKey, u"PasscodeManagement", 0);
  const auto apoFeature = StartUp(DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON);
  PasscodeManager* poManager = apoFeature->GetPasscodeManager();
  ASSERT_NE(poManager, nullptr);
  EXPECT_EQ(apoFeature->GetPasscodeManager(), poManager);
  EXPECT_TRUE(apoFeature->GetJobPasscode().IsEmpty());
  apoFeature->ReadStoredPasscodes();
  EXPECT_EQ(recordedreports::Str(apoFeature->GetJobPasscode()), u"8642");
  EXPECT_EQ(recordedreports::Str(apoFeature->GetSavePasscode()), u"8642");
  Press(21002);
  std::vector<CXString> vNames;
  Store().EnumUserValueNames(CXString(kszStoreKey), vNames, true);
  EXPECT_GE(vNames.size(), std::size(kaNumberNames) + std::size(kaJobNotesNames));
  for (const CXString& kcsName : vNames) {
    const ByteBuffer kbuf = RawValue(kcsName.GetLpcwstr());
    EXPECT_FALSE(kbuf.empty());
    EXPECT_FALSE(HoldsText(kbuf, "8642")) << recordedreports::Narrow(recordedreports::Str(kcsName));
  }
  apoFeature->UnregisterForCurrentSettingsChanges(m_oModel);
}


// A DEVMODE's settings for the user-data tests.
namespace userdata {
AttributeBytesRawList Raw(const AttributeBytesIndexedList& kro) {
  AttributeBytesRawList o;
  o.ImportFromIndexedList(kro);
  return o;
}
AttributeBytesIndexedList Settings(LONG lJobType, bool fJobPassword, bool fSavePassword) {
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lJobType)));
  if (fJobPassword)
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD), AttributeBytesDataBlobValue(ByteBuffer(CXString(u"9999"))));
  AttributeBytesIndexedList oFirst, oSaveInfo, oDisposition;
  oFirst.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_NAME), AttributeBytesStringValue(CXString(u"Budget")));
  if (fSavePassword)
    oFirst.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_PASSWORD), AttributeBytesDataBlobValue(ByteBuffer(CXString(u"8888"))));
  oSaveInfo.SetAttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, Raw(oFirst)));
  oDisposition.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), AttributeBytesListValue(0, Raw(oSaveInfo)));
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), AttributeBytesListValue(1, Raw(oDisposition)));
  return oSettings;
}
bool FirstSaveInfoHas(const AttributeBytesIndexedList& kroSettings, LONG lFeature) {
  AttributeBytesIndexedList oDisposition, oSaveInfo, oFirst;
  return kroSettings.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), oDisposition) &&
         oDisposition.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), oSaveInfo) &&
         oSaveInfo.GetCollection(AttributeBytesListOfValuesItemId(0), oFirst) &&
         oFirst.GetAttributeBytesPtr(AttributeBytesFeatureId(lFeature)) != nullptr;
}
}  // namespace userdata

TEST_F(UserPreferenceVerticalFeatureTest, StoredUserDataReachTheDevmodeWithoutAPasscodeInTheClear) {
  const struct Case {
    const char* pszCase;
    LONG lJobType;
    bool fStored;
    bool fChanged, fJobPassword, fSavePassword, fBackup;
  } kaCases[] = {
      {"secure print, stored", 7891, true, true, false, true, true},
      {"secure print, none stored", 7891, false, true, false, true, false},
      {"saved print, stored", 7900, true, true, true, false, true},
      {"personal saved print, none stored", 7898, false, true, true, false, false},
      {"normal print, none stored", 7890, false, false, true, true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    m_oRoot.Leave();
    ASSERT_TRUE(m_oRoot.Enter("ordan-passcodes", u"passcode-user", false));
    if (c.fStored) {
      StoreBytes(u"PasscodeDatabase", PasscodeManager::SerializePasscodeDatabase(
                                          {{0, CXString(), DataEncrypter::EncryptString(CXString(u"1357"))}}));
      StoreLong(kszStoreKey, u"PasscodeManagement", 0);
    }
    AttributeBytesIndexedList oSettings = userdata::Settings(c.lJobType, true, true);
    UserPreferenceVerticalFeature oFeature(static_cast<LONG>(DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) + 1);
    EXPECT_EQ(c.fChanged, oFeature.ApplyUserDataToDevmodeSettings(oSettings, nullptr, nullptr));
    EXPECT_EQ(c.fJobPassword, oSettings.GetAttributeBytesPtr(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD)) != nullptr);
    EXPECT_EQ(c.fSavePassword, userdata::FirstSaveInfoHas(oSettings, DM::FEAT_SAVE_PASSWORD));
    EXPECT_TRUE(userdata::FirstSaveInfoHas(oSettings, DM::FEAT_SAVE_NAME)) << "the rest of the entry stays";
    bool fBackup = false;
    const CXString kcsBackup = oSettings.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_BACKUP), &fBackup);
    EXPECT_EQ(c.fBackup, fBackup);
    if (c.fBackup) {
      EXPECT_EQ(std::u16string::npos, recordedreports::Str(kcsBackup).find(u"1357"));
      CXString csPin;
      ASSERT_TRUE(settingssecrets::UnprotectSecretText(kcsBackup, csPin));
      EXPECT_EQ(u"1357", recordedreports::Str(csPin));
    }
  }
}

TEST_F(UserPreferenceVerticalFeatureTest, OnlyAQuillonTakesTheJobNotesOverridesOfEntriesItCarries) {
  for (const auto& [kpszValue, klFlag] : {std::pair{u"JobNameFlag", 1L}, std::pair{u"SenderNameFlag", 2L}})
    StoreLong(kszStoreKey, kpszValue, klFlag);
  Store().StoreUserDataStringInRegistry(CXString(kszStoreKey), CXString(u"JobName"), false, CXString(u"Weekly"), true);
  Store().StoreUserDataStringInRegistry(CXString(kszStoreKey), CXString(u"SenderName"), false, CXString(u"Ann"), true);
  for (const bool kfQuillon : {true, false}) {
    SCOPED_TRACE(kfQuillon);
    AttributeBytesIndexedList oSettings = userdata::Settings(DM::VAL_JOB_TYPE_NORMAL_PRINT, false, false);
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Doc")));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DOC_NAME_AS_JOB_NAME), AttributeBytesBooleanValue(false));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LOGIN_NAME_AS_SENDER_NAME), AttributeBytesBooleanValue(true));
    UserPreferenceVerticalFeature oFeature(kfQuillon ? LONG(DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) : LONG(DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) + 1);
    EXPECT_EQ(kfQuillon, oFeature.ApplyUserDataToDevmodeSettings(oSettings, nullptr, nullptr));
    EXPECT_EQ(kfQuillon ? u"Weekly" : u"Doc", recordedreports::Str(oSettings.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME))));
    EXPECT_EQ(kfQuillon, oSettings.GetBooleanValue(AttributeBytesFeatureId(DataModelIds::FEAT_DOC_NAME_AS_JOB_NAME)));
    // No sender entry: neither the text nor its flag is touched.
    EXPECT_EQ(nullptr, oSettings.GetAttributeBytesPtr(AttributeBytesFeatureId(DataModelIds::FEAT_REQUESTING_USER_NAME)));
    EXPECT_TRUE(oSettings.GetBooleanValue(AttributeBytesFeatureId(DataModelIds::FEAT_LOGIN_NAME_AS_SENDER_NAME)));
  }
}

}  // namespace
