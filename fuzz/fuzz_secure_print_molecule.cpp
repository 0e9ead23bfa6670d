// A passcode typed twice in the sheets' secure-print molecule, as the window
// system's robot types it: the first bytes give the job type (secure print
// or a saved job), the device's rule (the shortest and longest passcode and
// its characters) and a passcode stored before; the rest are steps, each a
// byte and its text (typing or pasting into the first typing or the
// confirmation, selecting a field's text, the sheet's OK). Whatever is
// typed:
//  - neither field holds more than the device's longest passcode (but for
//    one stored before, which the confirmation shows until it is replaced);
//  - the confirmation is enabled exactly when the first typing holds the
//    shortest passcode, and while it does not, the job has no passcode;
//  - OK is taken only when both typings agree and obey the rule (or the job
//    is a saved job that is not private).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BytesFeatureRef.h"
#include "DataModelManager.h"
#include "DialogRobot.h"
#include "FeatureIdList.h"
#include "FuzzSupport.h"
#include "ICapabilitiesIntegrator.h"
#include "ModelFuzzRig.h"
#include "OptionFeatureRef.h"
#include "BooleanFeatureRef.h"
#include "DefaultSettings.h"
#include "UIColumn.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIEntryControlData.h"
#include "UIEventProcessor.h"
#include "UIMoleculeContainer.h"
#include "UISecurePrintMolecule.h"
#include "UIServices.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// The feature lists below are walked as plain integers, because their ids come from one mixed
// loop; this turns one back into the enum that AddFeature takes.
DM::tagFeatureEnum F(int32_t i) { return static_cast<DM::tagFeatureEnum>(i); }

// The two halves of a surrogate pair are separate entries, so a text may hold one half alone. None
// of the units is NUL, so a text never ends early when read as a C string.
constexpr char16_t kachUnits[] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9',
                                  u'a', u'Z', u' ', u'#', 0x00E9, 0x20AC, 0xD83D, 0xDE00};
// Picked with two bits, so there must be four entries. The empty set stands for a rule that names
// no characters, which Obeys takes as any character.
const char16_t* const kapszSets[] = {u"0123456789", u"0123456789aZ", u"0123456789 #\x00E9", u""};

struct Facts {
  int32_t iJobType = DM::VAL_JOB_TYPE_SECURE_PRINT;
  int iMinimum = 4, iMaximum = 8;
  std::u16string strCharacters;
  // One byte for each character; empty when nothing was stored, and for a saved job.
  std::string strStored;
};

class MoleculeSource : public DataSource {
 public:
  // Keeps a reference, not a copy: the Facts must outlive the source and be complete before the
  // model is populated.
  explicit MoleculeSource(const Facts& kr) : m_kr(kr) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oRoot, oSave, oInfo;
    for (int32_t i : {int32_t(DM::FEAT_JOB_TYPE), int32_t(DM::FEAT_JOB_PASSWORD), int32_t(DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE),
                      int32_t(DM::FEAT_PRIV_UI_SAVE_PASSCODE), int32_t(DM::FEAT_PRIV_UI_OK_TO_ENABLE_CONFIRM_PASSCODE),
                      int32_t(DM::FEAT_SECURE_SAVED_JOB), int32_t(DM::FEAT_JOB_SAVE_DISPOSITION)})
      oRoot.AddFeature(F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oRoot, true);
    oSave.AddFeature(DM::FEAT_SAVE_INFO);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION), oSave, true);
    oInfo.AddFeature(DM::FEAT_SAVE_PASSWORD);
    oInfo.AddFeature(DM::FEAT_SAVE_CONTEXT);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO),
                                                oInfo, true);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_CONTEXT),
        {ValueId(DM::VAL_SAVE_CONTEXT_PRIVATE), ValueId(DM::VAL_SAVE_CONTEXT_PUBLIC)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_TYPE),
                                {ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DM::VAL_JOB_TYPE_SECURE_PRINT),
                                 ValueId(DM::VAL_JOB_TYPE_SAVE), ValueId(DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT),
                                 ValueId(DM::VAL_JOB_TYPE_SAVED_PRINT)},
                                true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE))
        .SetValue(ValueId(static_cast<DM::tagValueEnum>(m_kr.iJobType)), true, false);
    // Both passcode settings get the same range and characters, so the rule holds whichever of
    // them the job type makes the molecule use.
    for (const SettingIdentifier& kro : {SettingIdentifier(DM::FEAT_JOB_PASSWORD),
                                         SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                                           DM::FEAT_SAVE_PASSWORD)}) {
      roCaps.AddIntegerRangeCapability(kro, m_kr.iMinimum, m_kr.iMaximum);
      roCaps.AddSupportedCharactersCapability(kro, CXString(m_kr.strCharacters.c_str()));
    }
    // With nothing stored the setting is left untouched, rather than set to an empty value.
    if (!m_kr.strStored.empty()) {
      ByteBuffer buf(reinterpret_cast<const BYTE*>(m_kr.strStored.data()), static_cast<DWORD>(m_kr.strStored.size()));
      ro.GetDefaultSettings().GetBytesFeature(FeatureId(DM::FEAT_JOB_PASSWORD)).SetValue(buf);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  const Facts& m_kr;
};

// The page's messages go to the molecule.
UIMessageHandler* g_pHandler = nullptr;
// WM_COMMAND goes to the molecule first, and its result is returned if it handled the message.
// Other messages, and commands that arrive while no molecule is set, get the default handling.
LRESULT HostProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (g_pHandler != nullptr && uMsg == WM_COMMAND) {
    _UIWindowsMessage o;
    o.hwnd = hwnd;
    o.message = uMsg;
    o.wParam = wParam;
    o.lParam = lParam;
    if (g_pHandler->handleMessage(o)) return o.result;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// The class is registered and the window made on the first call only; later inputs share the same
// window, so a molecule must be taken off it before the next one comes.
HWND HostWindow() {
  static const HWND s_h = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"FuzzSecurePrintMolecule";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"FuzzSecurePrintMolecule", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
  }();
  return s_h;
}

// The first byte modulo 40 is the length, then each byte modulo 18 picks a unit: 43, 1, 10, 31
// gives three units, "1a#". Up to 39 units is more than the longest passcode a rule can allow here
// (31), so the limit is really tried.
std::u16string TextOf(fuzzsupport::Input& rIn) {
  std::u16string str;
  for (size_t n = rIn.Byte() % 40; n > 0; --n) str.push_back(kachUnits[rIn.Byte() % std::size(kachUnits)]);
  return str;
}

ByteBuffer BytesOf(DataModelManager& ro, const SettingIdentifier& kro) {
  ByteBuffer buf;
  ro.GetBytesFeature(kro).GetValue(buf, DM::E_UNSUPPORTED_OK);
  return buf;
}

// Length is counted in bytes, and each byte is widened to one UTF-16 unit before the search, so
// the byte 0xE9 matches \x00E9 in a set. Under a rule of 4 to 8 digits, "12a4" has a good length
// but fails on the "a".
bool Obeys(const ByteBuffer& krbuf, const Facts& kr) {
  if (int(krbuf.size()) < kr.iMinimum || int(krbuf.size()) > kr.iMaximum) return false;
  for (BYTE b : krbuf)
    if (!kr.strCharacters.empty() && kr.strCharacters.find(char16_t(b)) == std::u16string::npos) return false;
  return true;
}

// The molecule's records: the two edits and their labels.
struct Records {
  UIEditRecord oEdit{100, 11, -2, 0, 0, UITextField{0}, nullptr, UITextField{0}, 0};
  UITextRecord oLabel{0, 0, 8, 0, reinterpret_cast<UITextField>(u"Passcode"), 0, 0};
  UIControlRecord aEdits[2]{};
  UIControlRecord aTexts[2]{};
  UIMoleculeRecord aChildren[4]{};
  UIMoleculeRecord oMolecule{};
  // The records point at one another inside this object, so a copy would still lead to the
  // original's members; build it in place and do not copy it. Both edits share oEdit and both
  // labels share oLabel.
  explicit Records(bool fSaved) {
    const int32_t kiEntry = fSaved ? DM::FEAT_PRIV_UI_SAVE_PASSCODE : DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE;
    aEdits[0] = UIControlRecord{9, static_cast<UIFeatureReference>(kiEntry), &oEdit};
    aEdits[1] = UIControlRecord{9, static_cast<UIFeatureReference>(DM::FEAT_JOB_PASSWORD), &oEdit};
    aTexts[0] = UIControlRecord{12, static_cast<UIFeatureReference>(kiEntry), &oLabel};
    aTexts[1] = UIControlRecord{12, static_cast<UIFeatureReference>(DM::FEAT_JOB_PASSWORD), &oLabel};
    // Edits take children 0 and 1, labels 2 and 3. The order matters: a saved job's molecule is
    // given a child count of 2, which leaves out just the labels.
    for (int i = 0; i < 2; ++i) {
      aChildren[i] = UIMoleculeRecord{41, 0, 0, 1, 0, 0, 0, &aEdits[i], 1, nullptr, 0, nullptr};
      aChildren[2 + i] = UIMoleculeRecord{16, 0, 0, 1, 0, 0, 0, &aTexts[i], 1, nullptr, 0, nullptr};
    }
    // Must follow the loop above, which assigns whole records and would overwrite the alignment.
    for (UIMoleculeRecord& r : aChildren) r.iAlignment = 8;
    oMolecule = UIMoleculeRecord{49, 0, 0, 1, 0, 0, 0, nullptr, 0, aChildren, fSaved ? 2 : 4, nullptr};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once and kept for the life of the process; the model, by contrast, is populated anew for
  // each input.
  static modelfuzz::Environment* s_poEnvironment = new modelfuzz::Environment("secure-print-molecule", true);
  // Three bytes are the least that give the rule, the kind and the length of the stored text.
  if (size < 3 || size > 1024) return 0;
  fuzzsupport::Input in{data, size};
  Facts oFacts;
  const uint8_t kbRule = in.Byte();
  // The shortest is 1 to 8 and the longest is never below it. For example, 27 gives 1 + 27 % 8 = 4
  // and 4 + (27 / 8) % 24 = 7.
  oFacts.iMinimum = 1 + kbRule % 8;
  oFacts.iMaximum = oFacts.iMinimum + (kbRule / 8) % 24;
  const uint8_t kbKind = in.Byte();
  // Bits 0 and 1 choose the character set, bits 2 and 3 the job type, and bit 4 makes a saved job
  // public. So 0x16 is the third set and a personal saved print that is not private.
  oFacts.strCharacters = kapszSets[kbKind & 3];
  // Secure print is listed twice so that two bits always index an entry.
  static const int32_t kaiJobTypes[] = {DM::VAL_JOB_TYPE_SECURE_PRINT, DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT,
                                        DM::VAL_JOB_TYPE_SAVED_PRINT, DM::VAL_JOB_TYPE_SECURE_PRINT};
  oFacts.iJobType = kaiJobTypes[(kbKind >> 2) & 3];
  const bool kfSaved = oFacts.iJobType != DM::VAL_JOB_TYPE_SECURE_PRINT;
  // The secure-print passcode stored before.
  for (char16_t c : TextOf(in))
    if (!kfSaved) oFacts.strStored.push_back(static_cast<char>(c & 0x7F));
  // A saved job asks for a passcode only when it is private.
  const bool kfPrivate = !kfSaved || (kbKind & 0x10) == 0;

  MoleculeSource oSource(oFacts);
  std::unique_ptr<DataModelManager> apoModel = s_poEnvironment->PopulatedModel(oSource, false);
  apoModel->GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_CONTEXT))
      .SetValue(ValueId(kfPrivate ? DM::VAL_SAVE_CONTEXT_PRIVATE : DM::VAL_SAVE_CONTEXT_PUBLIC), true, false);
  ProductData& roProduct = s_poEnvironment->oProductData;
  UIServices oServices;
  UIDataDrivenStringGenerator oStrings(apoModel.get(), &s_poEnvironment->oLoader, &roProduct);
  UIEventProcessor oEvents(nullptr, apoModel.get(), &roProduct, &oStrings);
  UIMoleculeContainer oContainer(apoModel.get(), &oStrings, &oEvents, &oServices, apoModel->GetFeatures(), &roProduct, 0);
  UIColumn oColumn;
  const Records koRecords(kfSaved);
  const UIMoleculeData koData(&koRecords.oMolecule);
  auto* p = dynamic_cast<UISecurePrintMolecule*>(oContainer.createMolecule(koData, oColumn, &oContainer));
  CHECK(p != nullptr);
  const HWND khHost = HostWindow();
  p->setLocationAndWidth(POINT{10, 20}, 150);
  p->initialize(khHost, nullptr, nullptr, nullptr);
  // Set before activate, so that commands the host receives during activation already reach the
  // molecule.
  g_pHandler = p;
  p->activate();
  // The rule declared as capabilities must have arrived in the molecule unchanged.
  CHECK(p->getMinimumLength() == oFacts.iMinimum && p->getMaximumLength() == oFacts.iMaximum);
  UIEditMolecule* const apEdits[] = {p->getEntryEdit(), p->getConfirmationEdit()};
  CHECK(apEdits[0] != nullptr && apEdits[1] != nullptr);
  const int kaiIds[] = {apEdits[0]->getEditControl()->getId(), apEdits[1]->getEditControl()->getId()};
  const SettingIdentifier koFlag = makeSettingIdentifier(apoModel->GetFeatures(), DM::FEAT_PRIV_UI_OK_TO_ENABLE_CONFIRM_PASSCODE);

  // Stored units were cut to seven bits, so the euro sign 0x20AC became 0x2C, a comma. A stored
  // passcode can therefore break the rule in its characters as well as its length, which the
  // checks below allow for.
  const ByteBuffer kbufStored(reinterpret_cast<const BYTE*>(oFacts.strStored.data()),
                              static_cast<DWORD>(oFacts.strStored.size()));
  plat::DialogRobot oRobot;
  while (!in.Empty()) {
    const uint8_t kbStep = in.Byte();
    // Bit 3 picks the field and the low two bits the action: 9 pastes into the confirmation.
    const int kiField = (kbStep & 8) != 0 ? 1 : 0;
    switch (kbStep & 3) {
      case 0:
        oRobot.Type(khHost, kaiIds[kiField], TextOf(in));
        break;
      case 1:
        oRobot.Paste(khHost, kaiIds[kiField], TextOf(in));
        break;
      case 2:
        // The whole text is selected, so the next typing or pasting replaces it instead of adding
        // to it.
        oRobot.SetSelection(khHost, kaiIds[kiField], 0, -1);
        break;
      default: {
        const bool kfValid = p->validateData();
        const ByteBuffer kbufPasscode = BytesOf(*apoModel, p->getPasscodeFeature());
        // A refusal is a proper answer and is not checked further. A public saved job may be
        // accepted without a passcode, so nothing is asked of it either.
        if (kfValid && kfPrivate) {
          CHECK(BytesOf(*apoModel, p->getEntryFeature()) == kbufPasscode);
          CHECK(Obeys(kbufPasscode, oFacts));
        }
        break;
      }
    }
    const std::u16string kstrEntry = oRobot.Text(khHost, kaiIds[0]);
    CHECK(int(kstrEntry.size()) <= oFacts.iMaximum);
    // A passcode stored before, longer than the rule allows, stays the
    // job's (and shows in the confirmation) until a typing replaces it.
    const ByteBuffer kbufNow = BytesOf(*apoModel, p->getPasscodeFeature());
    // An empty stored passcode must not count: a job with no passcode would equal it, and the
    // checks below would be waived.
    const bool kfStoredStays = !kbufStored.empty() && kbufNow == kbufStored;
    CHECK(int(oRobot.Text(khHost, kaiIds[1]).size()) <= oFacts.iMaximum || kfStoredStays);
    CHECK(int(kbufNow.size()) <= oFacts.iMaximum || kfStoredStays);
    // Only the length decides, in UTF-16 units; the characters are checked at OK.
    const bool kfAllowed = int(kstrEntry.size()) >= oFacts.iMinimum;
    CHECK(oRobot.IsEnabled(khHost, kaiIds[1]) == kfAllowed);
    // Starts as the opposite of the expected answer, so a read that leaves the variable untouched
    // fails the check.
    bool fFlag = !kfAllowed;
    apoModel->GetBooleanFeature(koFlag).GetValue(fFlag, DM::E_UNSUPPORTED_OK);
    CHECK(fFlag == kfAllowed);
    // Applies only after typing or pasting into the first field, when that leaves it too short.
    if (!kfAllowed && (kbStep & 3) < 2 && kiField == 0)
      CHECK(BytesOf(*apoModel, p->getPasscodeFeature()).empty() || kfStoredStays);
  }
  p->dump();
  p->deactivate();
  // The host window outlives this input, so a later command must not find this input's molecule.
  // Cleared after deactivate, which may still send commands.
  g_pHandler = nullptr;
  return 0;
}
