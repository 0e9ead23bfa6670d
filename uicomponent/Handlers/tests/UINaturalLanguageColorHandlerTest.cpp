/*
 * Checks when UINaturalLanguageColorHandler adds its menus to the model, which values they offer
 * and how one choice enables the next. The handler sets up once, at the first capabilities
 * notification, which arrives while the model is built. The language loaded at that moment decides
 * whether the menus appear, so a test that turns on the language loads it before building. Results
 * are read back as supported values and as disabled or hidden states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapabilitiesNode.h"
#include "HandlerTestModel.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "PlatformFiles.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "ScratchFolder.h"
#include "UINaturalLanguageColorHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// The test's own language folders, in its temporary folder: the installation (the installed
// libraries, German among them) stays as built, and is no plain user's to write in.
const CXString& NlTestRoot() {
  // Both statics are made at the first call and live to the end of the process, so the folder is
  // shared by the tests; the folder comes first because the path is taken from it.
  static const ordantest::ScratchFolder s_oFolder("nl-language");
  static const CXString s_cs(plat::ToWindowsPath(s_oFolder.Path()).c_str());
  return s_cs;
}

// The English library under another language folder: the folder names the language.
void NlLanguage(const char16_t* pszFolder) {
  const CXString kcsRoot = OrdanUtilities::getModulePath() + u"Ordan\\Language Data\\V5.0";
  const CXString& kcsTestRoot = NlTestRoot();
  const CXString kcsFolder = kcsTestRoot + u"\\" + pszFolder;
  // The folder may be there from an earlier call, for instance nl, which two tests use. The result
  // is not checked, and the copy below overwrites an existing library.
  CreateDirectoryW(kcsFolder, nullptr);
  const CXString kcsLibrary = kcsFolder + u"\\textpack.dll";
  CopyFileW(kcsRoot + u"\\en-us\\textpack.dll", kcsLibrary, FALSE);
  ASSERT_TRUE(TextResourceLoader::Initialize(kcsLibrary, true));
  // The comparison is exact, so a name such as EN-US must come back in the case it was given.
  ASSERT_EQ(std::u16string(static_cast<LPCWSTR>(TextResourceLoader::GetCurrentLanguage())), pszFolder);
}

void NlFacts(SourceDataIntegratorInterfaces& ro) { Supported(ro, u"", {u"natural-language-adjustment-col"}); }

// Sorted, so that a test compares which values are offered and not their order.
std::vector<int> NlValues(DataModelManager& ro, const char16_t* pszFeature) {
  std::vector<ValueId> v;
  ro.GetCapabilitiesIntegrator().GetSupportedValues(Path(pszFeature), v);
  std::vector<int> vi;
  for (const ValueId& k : v) vi.push_back(Num(k));
  std::sort(vi.begin(), vi.end());
  return vi;
}

// A feature that is absent or has no capabilities counts as not disabled.
bool NlDisabled(DataModelManager& ro, const char16_t* pszFeature) {
  OdqUniquePtr<FeatureRef> apo = ro.GetFeature(Path(pszFeature));
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  return apoCaps && apoCaps->GetInterpretedState().IsDisabled();
}

bool NlHidden(DataModelManager& ro, const char16_t* pszFeature) {
  OdqUniquePtr<FeatureRef> apo = ro.GetFeature(Path(pszFeature));
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  return apoCaps && apoCaps->GetInterpretedState().IsHidden();
}

// These depend on the language, unlike the buttons below, which are supported in every language
// tested.
const char16_t* const kapszNlMenus[] = {u"kvnd-priv-nl-modifier", u"kvnd-priv-nl-colors", u"kvnd-priv-nl-magnitude",
                                        u"kvnd-priv-nl-adjustment", u"kvnd-priv-nl-color-mode",
                                        u"kvnd-priv-nl-cbwsentence-count"};
const char16_t* const kapszNlButtons[] = {u"kvnd-priv-nl-move-up", u"kvnd-priv-nl-move-down", u"kvnd-priv-nl-delete",
                                          u"kvnd-priv-nl-new"};

}  // namespace

// Case does not matter, as EN-US and Pt-Br show, but the region does: en-gb stays without menus.
TEST(UINaturalLanguageColorHandler, SetsUpInItsLanguagesOnly) {
  const struct {
    const char16_t* pszLanguage;
    bool fSetUp;
  } kaCases[] = {{u"EN-US", true}, {u"de", true}, {u"Pt-Br", true}, {u"nl", false}, {u"en-gb", false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszLanguage, k.pszLanguage + std::char_traits<char16_t>::length(k.pszLanguage)));
    HandlerModel o;
    NlLanguage(k.pszLanguage);
    UINaturalLanguageColorHandler oHandler(o.Product());
    o.Build(NlFacts, {&oHandler});
    // True in all the cases, nl included: the flag says that set-up has run, not that it added the
    // menus.
    EXPECT_TRUE(oHandler.isColorByWordsSetUp());
    for (const char16_t* psz : kapszNlButtons) EXPECT_TRUE(o.Supports(psz));
    for (const char16_t* psz : kapszNlMenus) EXPECT_EQ(o.Supports(psz), k.fSetUp);
    if (k.fSetUp) {
      EXPECT_EQ(o.Option(u"kvnd-priv-nl-color-mode"), 10565);
    }
  }
}

TEST(UINaturalLanguageColorHandler, MenusOfferTheirValuesWhiteOnlyOnTarvos) {
  const struct {
    const char16_t* pszMap;
    bool fWhite;
  } kaCases[] = {{u"CONTROLLERFAMILY=T;", true}, {u"CONTROLLERFAMILY=W;", false}, {u"CONTROLLERFAMILY=Q;", false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fWhite);
    HandlerModel o(k.pszMap);
    EXPECT_EQ(static_cast<int>(o.Product().GetControllerFamily(false)) == 8430, k.fWhite);
    UINaturalLanguageColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build(NlFacts, {&oHandler});
    // Sixteen colours, 10503 to 10519 without 10516. The T family adds 10516 as the seventeenth,
    // appended at the end, so the list is sorted afterwards to match what NlValues returns.
    std::vector<int> viColors{10503, 10512, 10508, 10515, 10517, 10505, 10506, 10504, 10509,
                              10513, 10507, 10511, 10514, 10518, 10510, 10519};
    if (k.fWhite) viColors.push_back(10516);
    std::sort(viColors.begin(), viColors.end());
    EXPECT_EQ(NlValues(ro, u"kvnd-priv-nl-colors"), viColors);
    EXPECT_EQ(NlValues(ro, u"kvnd-priv-nl-modifier"), (std::vector<int>{10488, 10489, 10490, 10491}));
    EXPECT_EQ(NlValues(ro, u"kvnd-priv-nl-magnitude"), (std::vector<int>{10521, 10524, 10525, 10526, 10528, 10530, 10531}));
    EXPECT_EQ(NlValues(ro, u"kvnd-priv-nl-adjustment").size(), 25u);
    EXPECT_EQ(NlValues(ro, u"kvnd-priv-nl-color-mode"), (std::vector<int>{10565, 10566}));
  }
}

TEST(UINaturalLanguageColorHandler, RulesLeadThroughTheSentence) {
  HandlerModel o;
  UINaturalLanguageColorHandler oHandler(o.Product());
  DataModelManager& ro = o.Build(NlFacts, {&oHandler});
  // Nothing chosen: the buttons off, the modifier and new-sentence button hidden.
  for (const char16_t* psz : {u"kvnd-priv-nl-delete", u"kvnd-priv-nl-move-up", u"kvnd-priv-nl-move-down",
                              u"kvnd-priv-nl-magnitude", u"kvnd-priv-nl-adjustment", u"kvnd-priv-nl-new"})
    EXPECT_TRUE(NlDisabled(ro, psz)) << std::u16string(psz).size();
  EXPECT_TRUE(NlHidden(ro, u"kvnd-priv-nl-modifier"));
  EXPECT_TRUE(NlHidden(ro, u"kvnd-priv-nl-new"));
  EXPECT_FALSE(NlDisabled(ro, u"kvnd-priv-nl-colors"));
  // Colour, then strength, then adjustment.
  o.SetOptionNum(u"kvnd-priv-nl-colors", DM::VAL_PRIV_NL_COLORS_RED);
  // One choice opens one menu: with red chosen the magnitude is enabled, while the adjustment
  // still waits for a magnitude.
  EXPECT_FALSE(NlDisabled(ro, u"kvnd-priv-nl-magnitude"));
  EXPECT_TRUE(NlDisabled(ro, u"kvnd-priv-nl-adjustment"));
  EXPECT_FALSE(NlHidden(ro, u"kvnd-priv-nl-modifier"));
  o.SetOptionNum(u"kvnd-priv-nl-magnitude", DM::VAL_PRIV_NL_MAGNITUDE_MORE);
  EXPECT_FALSE(NlDisabled(ro, u"kvnd-priv-nl-adjustment"));
  // Colour and magnitude do not make a sentence; the button waits for the adjustment as well.
  EXPECT_TRUE(NlDisabled(ro, u"kvnd-priv-nl-new"));
  o.SetOptionNum(u"kvnd-priv-nl-adjustment", DM::VAL_PRIV_NL_ADJUSTMENT_WARM);
  EXPECT_FALSE(NlDisabled(ro, u"kvnd-priv-nl-new"));
  // 100 sentences: no new one, and the three menus off.
  ro.GetIntegerFeature(Path(u"kvnd-priv-nl-cbwsentence-count")).SetValue(100);
  for (const char16_t* psz : {u"kvnd-priv-nl-new", u"kvnd-priv-nl-colors", u"kvnd-priv-nl-magnitude",
                              u"kvnd-priv-nl-adjustment"})
    EXPECT_TRUE(NlDisabled(ro, psz)) << std::u16string(psz).size();
  // 99 is the highest count that leaves room for another sentence, so stepping back by one enables
  // the menu again.
  ro.GetIntegerFeature(Path(u"kvnd-priv-nl-cbwsentence-count")).SetValue(99);
  EXPECT_FALSE(NlDisabled(ro, u"kvnd-priv-nl-colors"));
}

TEST(UINaturalLanguageColorHandler, SetsUpOnceAtTheFirstCapabilitiesNotification) {
  HandlerModel o;
  NlLanguage(u"nl");
  UINaturalLanguageColorHandler oHandler(o.Product());
  o.Build(NlFacts, {&oHandler});
  ASSERT_TRUE(oHandler.isColorByWordsSetUp());
  // Back in English, a later notification does not set up what the first one left out.
  NlLanguage(u"en-us");
  // The notification goes straight to the handler. The set-up flag is already true, so the menus
  // do not appear even though the loaded language would now allow them.
  oHandler.ProcessNotification(CurrentChanges({u"natural-language-adjustment-col"}, DM::SETTINGS_CAPABILITIES,
                                              DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                               DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  EXPECT_FALSE(o.Supports(u"kvnd-priv-nl-colors"));
  // Current-settings notifications never set up.
  UINaturalLanguageColorHandler oFresh(o.Product());
  // Called by hand, as this handler was not passed to Build; it gets its interfaces but no
  // capabilities notification.
  oFresh.IntegrateSourceData(o.Interfaces());
  oFresh.ProcessNotification(CurrentChanges({u"natural-language-adjustment-col"}), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  EXPECT_FALSE(oFresh.isColorByWordsSetUp());
}
