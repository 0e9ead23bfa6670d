// A secure job's passcode on its way to the printer's ticket: the rendering
// base's secure-print group over a model whose passcode rule (its length
// range and characters) the input declares or leaves out, and a passcode the
// input gives through the password override, the job data or the DEVMODE's
// backup. The first bytes: what the rule declares and how, the job type and
// where the passcode comes from; the rest is the passcode's text. Whatever
// the passcode:
//  - a secure-print job that goes out carries in its ticket a passcode that
//    reads back as the one given, of the rule's length and characters, and
//    names the encryption it is in;
//  - one that does not go out is refused in words (no passcode, or one the
//    printer does not take) and keeps no passcode for the job.
#include <cstdint>
#include <string>
#include <vector>

#include "BytesFeatureRef.h"
#include "CXString.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "FuzzSupport.h"
#include "ICapabilitiesIntegrator.h"
#include "ModelFuzzRig.h"
#include "OptionFeatureRef.h"
#include "RenBase.h"
#include "SettingIdentifier.h"
#include "SettingsSecrets.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "XDevmode.h"
#include "XOemPdev.h"

namespace {

namespace DM = DataModelIds;

constexpr LONG kPasscodeItem = 30;
constexpr UINT kuNoPasscodeText = 1349, kuBrokenPasscodeText = 5362;

// The units a passcode is made of: digits, letters, a space and a sign, a
// letter past ASCII, the euro sign and the halves of a surrogate pair.
constexpr char16_t kachUnits[] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'a', u'Z',
                                  u' ', u'#', 0x00E9, 0x00FF, 0x0100, 0x20AC, 0xD83D, 0xDE00};
const char16_t* const kapszSets[] = {u"", u"0123456789", u"0123456789abcdefZ #", u"0123456789\x00E9\x20AC"};

// The job type, the passcode's settings and the printer's rule of them.
class PasscodeSource : public DataSource {
 public:
  bool fRule = false;
  int iMinimum = 0, iMaximum = 0;
  std::u16string strCharacters;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oList;
    for (DM::tagFeatureEnum e : {DM::FEAT_JOB_TYPE, DM::FEAT_JOB_PASSWORD_ENCRYPTION, DM::FEAT_JOB_PASSWORD,
                                 DM::FEAT_JOB_PASSWORD_OVERRIDE, DM::FEAT_JOB_PASSWORD_BACKUP})
      oList.AddFeature(e);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_TYPE),
                                {ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DM::VAL_JOB_TYPE_SECURE_PRINT),
                                 ValueId(DM::VAL_JOB_TYPE_FAX)},
                                true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_PASSWORD_ENCRYPTION),
                                {ValueId(DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1)}, true);
    if (!fRule) return;
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_JOB_PASSWORD), iMinimum, iMaximum);
    roCaps.AddSupportedCharactersCapability(SettingIdentifier(DM::FEAT_JOB_PASSWORD), CXString(strCharacters.c_str()));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

class TicketRenBase : public RenBase {
 public:
  TicketRenBase() : RenBase(nullptr) {}
  void ProvideDataSources(DataSourceVector&) override {}
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override { return S_OK; }
};

// The ticket's passcode read back: Simple1 is its own inverse.
std::u16string ReadBack(const ByteBuffer& krbuf) {
  std::u16string str;
  for (size_t i = 0; i < krbuf.size(); ++i) str.push_back(krbuf.data()[i]);
  // A cipher byte may be zero: the carrier holds its length.
  const ByteBuffer kbufPlain =
      DataEncrypter::DecryptStringWithOrdanSimple1(CXString(str.c_str(), static_cast<int>(str.size())));
  str.clear();
  for (size_t i = 0; i < kbufPlain.size(); ++i) str.push_back(kbufPlain.data()[i]);
  return str;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment* s_poEnvironment = new modelfuzz::Environment("secure-print-ticket", true);
  if (size < 3 || size > 256) return 0;
  fuzzsupport::Input in{data, size};
  PasscodeSource oSource;
  const uint8_t kbRule = in.Byte();
  oSource.fRule = (kbRule & 1) != 0;
  oSource.iMinimum = (kbRule >> 1) % 8;
  oSource.iMaximum = oSource.iMinimum + in.Byte() % 40;
  oSource.strCharacters = kapszSets[(kbRule >> 4) & 3];
  const uint8_t kbJob = in.Byte();
  std::u16string strPasscode;
  while (!in.Empty()) strPasscode.push_back(kachUnits[in.Byte() % std::size(kachUnits)]);

  std::unique_ptr<DataModelManager> apoModel = s_poEnvironment->PopulatedModel(oSource, false);
  const DM::tagValueEnum keJobType = (kbJob & 3) == 0   ? DM::VAL_JOB_TYPE_NORMAL_PRINT
                                     : (kbJob & 3) == 1 ? DM::VAL_JOB_TYPE_FAX
                                                        : DM::VAL_JOB_TYPE_SECURE_PRINT;
  apoModel->GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_TYPE)).SetValue(ValueId(keJobType), true, false);
  // Where the passcode comes from: the override, the job data or the backup.
  const int kiFrom = (kbJob >> 2) % 3;
  const CXString kcsPasscode(strPasscode.c_str());
  XOemPdev oPdev;
  if (!kcsPasscode.IsEmpty()) {
    if (kiFrom == 0)
      apoModel->GetStringFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD_OVERRIDE))
          .SetValue(settingssecrets::ProtectSecretText(kcsPasscode));
    else if (kiFrom == 1)
      oPdev.SetStringItem(kPasscodeItem, kcsPasscode);
    else
      apoModel->GetStringFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD_BACKUP))
          .SetValue(settingssecrets::ProtectSecretText(kcsPasscode));
  }
  // A stored text this user cannot read is no passcode.
  const bool kfUnreadable = kiFrom == 2 && (kbJob & 0x20) != 0;
  if (kfUnreadable)
    apoModel->GetStringFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD_BACKUP)).SetValue(CXString(u"not protected"));

  XDevmode oPrivate;
  TicketRenBase oRen;
  RenBase::JtkfPassState oState;
  oState.pXOemPdev = &oPdev;
  oState.pPrivateDevmode = &oPrivate;
  oState.pDataModelManager = apoModel.get();
  oState.pFeatureServices = apoModel.get();
  const bool kfSent = oRen.ApplySecurePrintAndEncryptionRules(oState);
  // The override makes any job a secure-print one.
  const bool kfSecure = keJobType == DM::VAL_JOB_TYPE_SECURE_PRINT || (kiFrom == 0 && !kcsPasscode.IsEmpty());
  CHECK(kfSecure == (oState.eWorkingJobType == DM::VAL_JOB_TYPE_SECURE_PRINT));
  ByteBuffer bufTicket;
  apoModel->GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD)).GetValue(bufTicket, DM::E_UNSUPPORTED_OK);
  if (!kfSecure) {
    CHECK(kfSent);
    CHECK(bufTicket.empty());
    return 0;
  }
  if (!kfSent) {
    CHECK(oRen.JobRefusalTextId() == kuNoPasscodeText || oRen.JobRefusalTextId() == kuBrokenPasscodeText);
    CHECK(oRen.JobRefusalTitleId() == 1169u);
    CHECK(oPdev.m_sJobPassword.IsEmpty());
    CHECK(oRen.JobRefusalTextId() == kuBrokenPasscodeText || kcsPasscode.IsEmpty() || kfUnreadable);
    return 0;
  }
  CHECK(!kcsPasscode.IsEmpty() && !kfUnreadable);
  CHECK(std::u16string(oPdev.m_sJobPassword.GetLpcwstr()) == strPasscode);
  CHECK(ReadBack(bufTicket) == strPasscode);
  if (oSource.fRule) {
    CHECK(int(strPasscode.size()) >= oSource.iMinimum && int(strPasscode.size()) <= oSource.iMaximum);
    if (!oSource.strCharacters.empty())
      for (char16_t c : strPasscode) CHECK(oSource.strCharacters.find(c) != std::u16string::npos);
  }
  CHECK(apoModel->GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD_ENCRYPTION)).GetValue().GetValueEnum() ==
        DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  return 0;
}
