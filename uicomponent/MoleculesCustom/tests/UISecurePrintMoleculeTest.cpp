// The passcode typed twice: the features by job type, the device's limits
// on both edits, the confirmation allowed once the first typing is long
// enough, a stored valid passcode offered again, and OK refused until both
// typings agree and obey the rules.
#include <gtest/gtest.h>

#include <string>

#include "ByteBuffer.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DialogRobot.h"
#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIEntryControlData.h"
#include "UIPasscodeHelper.h"
#include "UISecurePrintMolecule.h"
#include "UiDialogs.h"

namespace secureprinttest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kSecureSavedJob = 38;
// The features of the first typing: kEntry is expected for job type 7891, kSaveEntry for the saved
// job types.
constexpr int32_t kEntry = 2055, kSaveEntry = 2318;

// The defaults describe a printer that takes passcodes of 4 to 8 characters and offers both
// contexts. A test changes just the fields it is about; a null pszStored leaves the job's passcode
// unset.
struct Facts {
  int32_t iJobType = 7891;
  int iMinimum = 4;
  int iMaximum = 8;
  std::vector<int32_t> viContexts{8785, 8786};
  const char* pszStored = nullptr;  // the job's passcode before the dialog
};

// Builds the model's capabilities and defaults from the facts. It runs as the host's callback, so
// everything here is in place before the molecule is made and looks at the job type, the contexts
// and the limits.
void SecurePrintFacts(SourceDataIntegratorInterfaces& ro, const Facts& kr) {
  entrytest::Support(ro, {DM::FEAT_JOB_TYPE, DM::FEAT_JOB_PASSWORD, kEntry, kSaveEntry,
                          DM::FEAT_PRIV_UI_OK_TO_ENABLE_CONFIRM_PASSCODE, kSecureSavedJob,
                          DM::FEAT_JOB_SAVE_DISPOSITION});
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  // The save features are nested, and each level has to be announced under its parent: the
  // disposition holds the save info, which in turn holds the password and the context.
  FeatureIdList oSave, oInfo;
  oSave.AddFeature(entrytest::F(DM::FEAT_SAVE_INFO));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(entrytest::F(DM::FEAT_JOB_SAVE_DISPOSITION)),
                                              oSave, true);
  for (int32_t i : {DM::FEAT_SAVE_PASSWORD, DM::FEAT_SAVE_CONTEXT}) oInfo.AddFeature(entrytest::F(i));
  const SettingIdentifier koInfo(entrytest::F(DM::FEAT_JOB_SAVE_DISPOSITION),
                                 entrytest::F(DM::FEAT_SAVE_INFO));
  roCaps.AddListOfFeaturesSupportedCapability(koInfo, oInfo, true);
  std::vector<ValueId> vContexts;
  for (int32_t i : kr.viContexts) vContexts.push_back(ValueId(entrytest::V(i)));
  roCaps.AddOptionsCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_JOB_SAVE_DISPOSITION), entrytest::F(DM::FEAT_SAVE_INFO),
                        entrytest::F(DM::FEAT_SAVE_CONTEXT)),
      vContexts, true);
  roCaps.AddOptionsCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_JOB_TYPE)),
      {ValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT),
       ValueId(DataModelIds::VAL_JOB_TYPE_SAVE), ValueId(DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT),
       ValueId(DataModelIds::VAL_JOB_TYPE_SAVED_PRINT)},
      true);
  // The job type is written as a default setting, so the model starts with it and the molecule can
  // choose its features from it at creation.
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_JOB_TYPE)))
      .SetValue(ValueId(entrytest::V(kr.iJobType)), true, false);
  // Both passcode settings get the same length range and digits as their only characters, so the
  // same rules hold whichever of the two the job type selects.
  for (const SettingIdentifier& kro :
       {SettingIdentifier(entrytest::F(DM::FEAT_JOB_PASSWORD)),
        SettingIdentifier(entrytest::F(DM::FEAT_JOB_SAVE_DISPOSITION), entrytest::F(DM::FEAT_SAVE_INFO),
                          entrytest::F(DM::FEAT_SAVE_PASSWORD))}) {
    roCaps.AddIntegerRangeCapability(kro, kr.iMinimum, kr.iMaximum);
    roCaps.AddSupportedCharactersCapability(kro, CXString(u"0123456789"));
  }
  if (kr.pszStored != nullptr) {
    // The stored passcode goes to FEAT_JOB_PASSWORD alone, the setting that belongs to job type
    // 7891. The loop stops at the terminator, so a zero byte cannot be stored this way.
    ByteBuffer buf;
    for (const char* p = kr.pszStored; *p != 0; ++p) buf.push_back(static_cast<BYTE>(*p));
    ro.GetDefaultSettings().GetBytesFeature(FeatureId(entrytest::F(DM::FEAT_JOB_PASSWORD))).SetValue(buf);
  }
}

ByteBuffer AsciiBytesOf(const char* psz) {
  // strlen leaves the terminator out: "1234" gives four bytes and "" gives none. Text with a zero
  // byte inside would be cut short, which is why the zero-byte test fills its buffer from an
  // array.
  return ByteBuffer(reinterpret_cast<const BYTE*>(psz), static_cast<DWORD>(strlen(psz)));
}

// The dialog's molecule: the two edits and the two texts.
class Records {
 public:
  // fSaved picks the variant for the saved job types: another entry feature, and the two edits
  // without the texts. The records point at each other inside this object, so it must stay where
  // it was built while a molecule uses it.
  explicit Records(bool fSaved) {
    const int32_t kiEntry = fSaved ? kSaveEntry : kEntry;
    m_aEditControls[0] = Control(9, kiEntry, &m_oEdit);
    // This feature is the same in both variants, yet for the saved job types the first test
    // expects getPasscodeFeature to give FEAT_SAVE_PASSWORD.
    m_aEditControls[1] = Control(9, DM::FEAT_JOB_PASSWORD, &m_oEdit);
    m_aTextControls[0] = Control(12, kiEntry, &m_oLabel);
    m_aTextControls[1] = Control(12, DM::FEAT_JOB_PASSWORD, &m_oLabel);
    m_aChildren[0] = Molecule(41, &m_aEditControls[0], 1);
    m_aChildren[1] = Molecule(41, &m_aEditControls[1], 1);
    m_aChildren[2] = Molecule(16, &m_aTextControls[0], 1);
    m_aChildren[3] = Molecule(16, &m_aTextControls[1], 1);
    for (UIMoleculeRecord& r : m_aChildren) r.iAlignment = 8;
    m_oMolecule = Molecule(49, nullptr, 0);
    m_oMolecule.pChildren = m_aChildren;
    // The edits come first in the array, so a count of 2 cuts off exactly the two texts, although
    // they are filled in as well.
    m_oMolecule.iChildCount = fSaved ? 2 : 4;
  }
  const UIMoleculeRecord& Get() const { return m_oMolecule; }

 private:
  // One edit record serves both edits, and one label record both texts; a change here affects the
  // pair.
  UIEditRecord m_oEdit{100, 11, -2, 0, 0, UITextField{0}, nullptr, UITextField{0}, 0};
  UITextRecord m_oLabel{0, 0, 8, 0, Literal(u"Passcode"), 0, 0};
  UIControlRecord m_aEditControls[2]{};
  UIControlRecord m_aTextControls[2]{};
  UIMoleculeRecord m_aChildren[4]{};
  UIMoleculeRecord m_oMolecule{};
};

}  // namespace secureprinttest

using namespace secureprinttest;

TEST(UISecurePrintMoleculeTest, TheJobTypeChoosesTheFeaturesAndWhetherTheMoleculeIsNeeded) {
  // Types 7900 and 7898 get the molecule only where 8786 is among the contexts, while 7895 has it
  // with 8785 alone. The zeros in the rows without a molecule are not compared, because the loop
  // moves on before that.
  struct {
    int32_t iJobType;
    std::vector<int32_t> viContexts;
    bool fExists;
    int32_t iEntry, iPasscode;
  } kaCases[] = {
      {7891, {8785, 8786}, true, kEntry, DM::FEAT_JOB_PASSWORD},
      {7895, {8785}, true, kSaveEntry, DM::FEAT_SAVE_PASSWORD},
      {7900, {8785, 8786}, true, kSaveEntry, DM::FEAT_SAVE_PASSWORD},
      {7900, {8785}, false, 0, 0},
      {7898, {8786}, true, kSaveEntry, DM::FEAT_SAVE_PASSWORD},
      {7898, {8785}, false, 0, 0},
  };
  for (const auto& c : kaCases) {
    // Folds the job type and the number of contexts into one number, so rows with the same type
    // stay distinguishable: 7900 with two contexts reads 79002, with one 79001.
    SCOPED_TRACE(c.iJobType * 10 + static_cast<int>(c.viContexts.size()));
    Facts oFacts;
    oFacts.iJobType = c.iJobType;
    oFacts.viContexts = c.viContexts;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { SecurePrintFacts(ro, oFacts); });
    Records oRecords(c.iJobType != 7891);
    auto* p = dynamic_cast<UISecurePrintMolecule*>(oHost.Make(oRecords.Get()));
    // Compares existence in both directions: a molecule made where none is needed fails just like
    // a missing one.
    ASSERT_EQ(p != nullptr, c.fExists);
    if (p == nullptr) continue;
    EXPECT_EQ(static_cast<int32_t>(p->getEntryFeature().GetLeafFeatureEnum()), c.iEntry);
    EXPECT_EQ(static_cast<int32_t>(p->getPasscodeFeature().GetLeafFeatureEnum()), c.iPasscode);
    EXPECT_EQ(p->getSize().cy, 46);
    ASSERT_NE(p->getConfirmationEdit(), nullptr);
    // The confirmation sits 25 below the entry in both variants, and the total height of 46 is the
    // same with or without the texts.
    EXPECT_EQ(p->getConfirmationEdit()->getLocation().y - p->getEntryEdit()->getLocation().y, 25);
    SetOfSettingIds oSettings;
    p->collectReachableTargets(oSettings);
    EXPECT_TRUE(oSettings.Contains(oHost.S(DM::FEAT_PRIV_UI_OK_TO_ENABLE_CONFIRM_PASSCODE)));
    p->deactivate();
  }
}

TEST(UISecurePrintMoleculeTest, ShortTypingsClearThePasscodeAndTheMinimumAllowsTheConfirmation) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { SecurePrintFacts(ro, Facts()); });
  Records oRecords(false);
  auto* p = dynamic_cast<UISecurePrintMolecule*>(oHost.Make(oRecords.Get()));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getMinimumLength(), 4);
  EXPECT_EQ(p->getMaximumLength(), 8);
  const HWND khEntry = p->getEntryEdit()->getEditControl()->getHwnd();
  EXPECT_EQ(SendMessageW(khEntry, EM_GETLIMITTEXT, 0, 0), 8);
  EXPECT_EQ(SendMessageW(p->getConfirmationEdit()->getEditControl()->getHwnd(), EM_GETLIMITTEXT, 0, 0), 8);
  // Written after creation, so there is a passcode for the typing to clear; without it the empty
  // buffer expected at the end would prove nothing.
  oHost.Model().GetBytesFeature(oHost.S(DM::FEAT_JOB_PASSWORD)).SetValue(AsciiBytesOf("9999"));
  plat::DialogRobot oRobot;
  const int kiEntryId = p->getEntryEdit()->getEditControl()->getId();
  struct {
    const char16_t* psz;
    bool fAllowed;
  } kaSteps[] = {{u"1", false}, {u"2", false}, {u"3", false}, {u"4", true}};
  for (const auto& s : kaSteps) {
    oRobot.Type(oHost.Window(), kiEntryId, s.psz);
    // Starts as the opposite of the expected value, so a read that leaves it untouched fails the
    // check.
    bool fAllowed = !s.fAllowed;
    oHost.Model()
        .GetBooleanFeature(oHost.S(DM::FEAT_PRIV_UI_OK_TO_ENABLE_CONFIRM_PASSCODE))
        .GetValue(fAllowed, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(fAllowed, s.fAllowed);
  }
  ByteBuffer buf;
  oHost.Model().GetBytesFeature(oHost.S(DM::FEAT_JOB_PASSWORD)).GetValue(buf, DM::E_UNSUPPORTED_OK);
  EXPECT_TRUE(buf.empty());
  p->deactivate();
}

TEST(UISecurePrintMoleculeTest, OkOnlyWhenBothTypingsAgreeAndObeyTheRules) {
  struct {
    int32_t iJobType;
    int32_t iContext;
    const char* pszEntry;
    const char* pszPasscode;
    bool fValid;
  } kaCases[] = {
      {7891, 0, "1234", "1234", true},    {7891, 0, "1234", "1235", false}, {7891, 0, "123", "123", false},
      {7891, 0, "12a4", "12a4", false},   {7891, 0, "", "", false},         {7900, 8785, "", "", true},
      {7900, 8786, "", "", false},        {7900, 8786, "5678", "5678", true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszEntry) + "/" + c.pszPasscode);
    Facts oFacts;
    oFacts.iJobType = c.iJobType;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { SecurePrintFacts(ro, oFacts); });
    Records oRecords(c.iJobType != 7891);
    auto* p = dynamic_cast<UISecurePrintMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    // The bytes go straight into the features and not through the edits, so even text that breaks
    // the rules reaches validateData.
    oHost.Model().GetBytesFeature(p->getEntryFeature()).SetValue(AsciiBytesOf(c.pszEntry));
    oHost.Model().GetBytesFeature(p->getPasscodeFeature()).SetValue(AsciiBytesOf(c.pszPasscode));
    // A context of 0 means that the row does not set one, as for 7891.
    if (c.iContext != 0)
      oHost.Model()
          .GetOptionFeature(SettingIdentifier(entrytest::F(DM::FEAT_JOB_SAVE_DISPOSITION),
                                              entrytest::F(DM::FEAT_SAVE_INFO),
                                              entrytest::F(DM::FEAT_SAVE_CONTEXT)))
          .SetValue(ValueId(entrytest::V(c.iContext)), true, false);
    EXPECT_EQ(p->validateData(), c.fValid);
    p->deactivate();
  }
}

TEST(UISecurePrintMoleculeTest, AStoredValidPasscodeIsOfferedAgainWithoutRetyping) {
  // "4711" meets the minimum of 4 and is offered again; "47" is too short and is treated as if
  // nothing were stored.
  for (const char* psz : {"4711", "47"}) {
    SCOPED_TRACE(psz);
    // Starts the count afresh for each pass; otherwise the dump of the first pass would be counted
    // in the second.
    recordedreports::ClearReports();
    Facts oFacts;
    oFacts.pszStored = psz;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { SecurePrintFacts(ro, oFacts); });
    Records oRecords(false);
    auto* p = dynamic_cast<UISecurePrintMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    const bool kfValid = std::string(psz).size() >= 4;
    ByteBuffer buf;
    oHost.Model().GetBytesFeature(p->getEntryFeature()).GetValue(buf, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(std::string(buf.begin(), buf.end()), kfValid ? psz : "");
    bool fAllowed = !kfValid;
    oHost.Model()
        .GetBooleanFeature(oHost.S(DM::FEAT_PRIV_UI_OK_TO_ENABLE_CONFIRM_PASSCODE))
        .GetValue(fAllowed, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(fAllowed, kfValid);
    // Nothing has been typed. With "4711" validation can pass only because both features already
    // hold the stored value.
    EXPECT_EQ(p->validateData(), kfValid);
    p->dump();
    EXPECT_EQ(recordedreports::CountReports(u"UISecurePrintMolecule dump"), 1u);
    // The dump may report on the molecule but must not spell out the passcode.
    EXPECT_EQ(recordedreports::CountReports(u"4711"), 0u);
    p->deactivate();
  }
}

// A passcode stored before comes from outside (a DEVMODE, a stored
// setting): a zero byte is no character of the device's set, though the
// set's text ends in one.
TEST(UISecurePrintMoleculeTest, AZeroByteInAPasscodeBreaksTheRules) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { SecurePrintFacts(ro, Facts()); });
  Records oRecords(false);
  auto* p = dynamic_cast<UISecurePrintMolecule*>(oHost.Make(oRecords.Get()));
  ASSERT_NE(p, nullptr);
  // Four bytes long, so the length rule is met and the zero byte alone can be the reason for a
  // refusal.
  const BYTE kab[] = {'4', '7', 0, '1'};
  const ByteBuffer kbuf(kab, static_cast<DWORD>(sizeof kab));
  // The counterpart has the digit 0 in the text, which belongs to the set, where the other buffer
  // has a byte of value 0.
  EXPECT_TRUE(UIPasscodeHelper::obeysPasscodeRules(&oHost.Model(), DM::FEAT_JOB_PASSWORD, AsciiBytesOf("4701")));
  EXPECT_FALSE(UIPasscodeHelper::obeysPasscodeRules(&oHost.Model(), DM::FEAT_JOB_PASSWORD, kbuf));
  // Both typings hold the same bytes and so agree, which leaves the character rule to make
  // validateData refuse.
  oHost.Model().GetBytesFeature(p->getEntryFeature()).SetValue(kbuf);
  oHost.Model().GetBytesFeature(p->getPasscodeFeature()).SetValue(kbuf);
  EXPECT_FALSE(p->validateData());
  p->deactivate();
}
