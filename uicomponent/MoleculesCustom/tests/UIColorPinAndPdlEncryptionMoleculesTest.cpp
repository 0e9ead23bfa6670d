// The colour access PIN made four digits for the job, its refusal shown and
// cleared, only for PostScript output; the encryption check box only where
// the encryption service's self test passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "MessageBoxPresenter.h"
#include "OptionFeatureRef.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UIColorAccessPinMolecule.h"
#include "UIEventIds.h"
#include "UIPDLEncryptionCheckBoxMolecule.h"

namespace colorpintest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kColorAccess = 55, kPdlEncryption = 1057;

// PostScript stays in the option list whatever iPdl is; iPdl only becomes the default. With XPS
// passed in, the printer still offers PostScript, so a missing PIN molecule is due to the chosen
// output and not to the capability.
void PinFacts(SourceDataIntegratorInterfaces& ro, int32_t iPdl) {
  entrytest::Support(
      ro, {kColorAccess, DM::FEAT_UI_COLOR_ACCESS_PS, DM::FEAT_DRIVER_PDL, kPdlEncryption});
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_DRIVER_PDL)),
      {ValueId(DataModelIds::VAL_DRIVER_PDL_PS), ValueId(entrytest::V(iPdl))}, true);
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_DRIVER_PDL)))
      .SetValue(ValueId(entrytest::V(iPdl)), true, false);
}

std::u16string StringOf(EntryHost& ro, int32_t i) {
  CXString cs;
  ro.String(i, cs);
  return ordantest::Str(cs);
}

// Control takes the address of this record, so callers keep the returned copy in a local that
// lives as long as the control array.
UICheckRecord EncryptCheck() {
  UICheckRecord o{};
  o.text = entrytest::Literal(u"Encrypt");
  return o;
}

bool PassingSelfTest() { return true; }
bool FailingSelfTest() { return false; }

}  // namespace colorpintest

using namespace colorpintest;

TEST(UIColorPinAndPdlEncryptionMoleculesTest, TheTypedPinBecomesFourDigitsInBothFeatures) {
  // Digits are padded with zeros on the left or cut to the first four; text with a letter in it
  // stays as typed. The order counts: "1a" comes last because the refusal check below expects it
  // still in the job's feature.
  struct {
    const char16_t* pszTyped;
    std::u16string strPin;
  } kaCases[] = {{u"7", u"0007"}, {u"123456", u"1234"}, {u"12a4", u"12a4"}, {u"", u"0000"}, {u"42", u"0042"}, {u"1a", u"1a"}};
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { PinFacts(ro, DM::VAL_DRIVER_PDL_PS); });
  UIMolecule* p = oHost.Make(Molecule(73, nullptr, 0));
  ASSERT_NE(p, nullptr);
  recordedreports::ClearReports();
  for (const auto& c : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(CXString(c.pszTyped)));
    EXPECT_EQ(ordantest::Str(UIColorAccessPinMolecule::normalizePin(CXString(c.pszTyped))), c.strPin);
    // Only the UI feature gets the raw text. The event makes the molecule write the normalized PIN
    // back here and into kColorAccess, so "7" must read "0007" in both.
    oHost.Model().GetStringFeature(oHost.S(DM::FEAT_UI_COLOR_ACCESS_PS)).SetValue(CXString(c.pszTyped));
    oHost.EventProcessor().notifyDataModel(DM::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI, nullptr);
    EXPECT_EQ(StringOf(oHost, DM::FEAT_UI_COLOR_ACCESS_PS), c.strPin);
    EXPECT_EQ(StringOf(oHost, kColorAccess), c.strPin);
  }
  // A refused PIN is shown and the typed one cleared; the job's stays.
  std::vector<plat::MessageBoxRequest> vBoxes;
  // The lambda holds vBoxes by reference, so the previous presenter goes back right after the
  // event, before an ASSERT can leave the test and end the vector's life.
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&vBoxes](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr);
    return IDOK;
  });
  oHost.EventProcessor().notifyDataModel(DM::EVENT_DRIVER_INVALID_COLOR_PIN, nullptr);
  plat::SetMessageBoxPresenter(fnPrevious);
  ASSERT_EQ(vBoxes.size(), 1u);
  EXPECT_EQ(vBoxes[0].strText, ordantest::Str(TextResourceLoader::LoadStringW(958)));
  EXPECT_EQ(vBoxes[0].strCaption, ordantest::Str(TextResourceLoader::LoadStringW(1841)));
  EXPECT_NE(vBoxes[0].uType & MB_ICONEXCLAMATION, 0u);
  EXPECT_EQ(StringOf(oHost, DM::FEAT_UI_COLOR_ACCESS_PS), u"");
  EXPECT_EQ(StringOf(oHost, kColorAccess), u"1a");
  // No debug line shows a PIN.
  EXPECT_EQ(recordedreports::CountReports(u"0042"), 0u);
  // The molecule is deactivated while its host still exists.
  p->deactivate();
}

TEST(UIColorPinAndPdlEncryptionMoleculesTest, NoPinMoleculeWithoutPostScriptAndNoCheckBoxWithoutWorkingEncryption) {
  {
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { PinFacts(ro, DM::VAL_DRIVER_PDL_XPS); });
    EXPECT_EQ(oHost.Make(Molecule(73, nullptr, 0)), nullptr);
  }
  for (bool fPasses : {true, false}) {
    SCOPED_TRACE(fPasses);
    // Set before Make, since the self test decides whether a molecule is created at all. The hook
    // is static and outlasts each host.
    UIPDLEncryptionCheckBoxMolecule::setSelfTestForTesting(fPasses ? &PassingSelfTest : &FailingSelfTest);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { PinFacts(ro, DM::VAL_DRIVER_PDL_PS); });
    const UICheckRecord koCheck = EncryptCheck();
    const UIControlRecord kaControls[] = {Control(6, kPdlEncryption, &koCheck)};
    UIMolecule* p = oHost.Make(Molecule(109, kaControls, 1));
    // A null molecule is the right result in the second pass, hence EXPECT and the guard instead
    // of ASSERT.
    EXPECT_EQ(p != nullptr, fPasses);
    if (p != nullptr) p->deactivate();
  }
  UIPDLEncryptionCheckBoxMolecule::setSelfTestForTesting(nullptr);
  // The real service on this machine.
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { PinFacts(ro, DM::VAL_DRIVER_PDL_PS); });
  const UICheckRecord koCheck = EncryptCheck();
  const UIControlRecord kaControls[] = {Control(6, kPdlEncryption, &koCheck)};
  UIMolecule* p = oHost.Make(Molecule(109, kaControls, 1));
  EXPECT_NE(p, nullptr);
  if (p != nullptr) p->deactivate();
}
