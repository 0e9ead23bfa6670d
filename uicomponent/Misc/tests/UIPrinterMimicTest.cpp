// The printer mimic over PMM texts: sections, conditions on the settings,
// the device-list pair, the sample product's file and the refusals of names
// and keywords that a product package must not bring in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/SourceTree.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "FeatureId.h"
#include "PlatformPath.h"
#include "UIPrinterMimic.h"

namespace DM = DataModelIds;

namespace printermimictest {

using namespace handlertest;

// Describes the supported settings from the root downwards: a nested option is named in its
// parent's list and then given its values under the full path. Each option offers two values, so
// that a condition on it can both hold and fail.
void MimicFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"sides", u"media-col", u"installable-options-actual-col"});
  Supported(ro, u"media-col", {u"input-tray"});
  Supported(ro, u"installable-options-actual-col",
            {u"installable-output-delivery-unit-actual", u"installable-input-paper-trays-actual"});
  NumOptions(ro, u"sides", {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
             DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  NumOptions(ro, u"media-col/input-tray", {DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_4}, DM::VAL_MEDIA_TRAY_4);
  NumOptions(ro, u"installable-options-actual-col/installable-output-delivery-unit-actual",
             {DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER}, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER);
  NumOptions(ro, u"installable-options-actual-col/installable-input-paper-trays-actual",
             {DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_2_TRAYS, DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_4_TRAYS}, DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_4_TRAYS);
}

// Takes the length from the string and not from a terminator, so a NUL in the middle survives and
// nothing is added at the end. The cases for a NUL in a name and for a last line without a line
// feed depend on this.
ByteBuffer Bytes(const std::string& krText) {
  ByteBuffer o;
  for (char c : krText) o.push_back(static_cast<BYTE>(c));
  return o;
}

// Copies by the stored length, so a result with a NUL inside would not compare equal to its
// shortened form.
std::u16string Name(const CXString& kr) { return std::u16string(kr.GetLpcwstr(), static_cast<size_t>(kr.GetLength())); }

}  // namespace printermimictest

using namespace printermimictest;

class UIPrinterMimicTest : public recordedreports::RecordingTest {};

// Lines of a section are tried from the top, and the first one with a permitted name whose
// conditions all hold gives the picture; an empty name means that none did.
TEST_F(UIPrinterMimicTest, SectionsAndConditionsPickThePicture) {
  HandlerModel o;
  DataModelManager& ro = o.Build(MimicFacts);
  // These settings decide the table: sides=one-sided fails throughout, while two-sided-long-edge,
  // tray-4 and the booklet maker hold.
  o.SetOptionNum(u"sides", DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  o.SetOptionNum(u"media-col/input-tray", DM::VAL_MEDIA_TRAY_4);
  o.SetOptionNum(u"installable-options-actual-col/installable-output-delivery-unit-actual",
                 DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER);
  // In most refusal cases a plain B.png follows the bad line, so the result shows that one line is
  // skipped and the rest of the section still counts. The NUL case gives its length, 13 + 9 + 6 =
  // 28 bytes, because the literal would otherwise end at the NUL.
  const struct {
    const char* pszWhat;
    std::string strFile;
    int iQuery;  // 0 base, 1 tray overlay, 2 output overlay
    const char16_t* pszName;
  } kaCases[] = {
      {"a lower-case header", "[base_mimic]\nBase.png\n", 0, u"Base.png"},
      {"a failing first line, then one without conditions", "[TRAY_OVERLAY]\nA.png; sides=one-sided\nB.png\n", 1, u"B.png"},
      {"all conditions hold", "[TRAY_OVERLAY]\nA.png ; sides = two-sided-long-edge ; input-tray=tray-4;\nB.png\n", 1, u"A.png"},
      {"a value differing in case fails", "[BASE_MIMIC]\nA.png; sides=Two-Sided-Long-Edge\n", 0, u""},
      {"an installable option", "[OUTPUT_OVERLAY]\nBooklet.png; installable-output-delivery-unit-actual=type-sb-booklet-maker\n",
       2, u"Booklet.png"},
      {"comments and empty lines between lines", "[BASE_MIMIC]\r\n% note\r\n\r\nA.png; sides=one-sided\r\n\r\n%x\r\nB.png  \r\n", 0,
       u"B.png"},
      {"a missing section", "[BASE_MIMIC]\nA.png\n", 1, u""},
      {"a section whose lines all fail", "[BASE_MIMIC]\nA.png; sides=one-sided\n", 0, u""},
      {"the next header ends the section", "[OUTPUT_OVERLAY]\nA.png; sides=one-sided\n[BASE_MIMIC]\nB.png\n", 2, u""},
      {"a final comment line", "[BASE_MIMIC]\nA.png; sides=one-sided\n%last", 0, u""},
      {"a last line without a line feed", "[BASE_MIMIC]\nA.png", 0, u"A.png"},
      // A package must name files of the product's folder only.
      {"a name leading up", "[BASE_MIMIC]\n..\\..\\secret.png\nB.png\n", 0, u"B.png"},
      {"a name with a folder", "[BASE_MIMIC]\nsub/x.png\nB.png\n", 0, u"B.png"},
      {"a name with a drive", "[BASE_MIMIC]\nC:x.png\nB.png\n", 0, u"B.png"},
      {"the name ..", "[BASE_MIMIC]\n..\nB.png\n", 0, u"B.png"},
      {"a name with a NUL in it", std::string("[BASE_MIMIC]\n..\0x.png\nB.png\n", 28), 0, u"B.png"},
      {"a name with a tab in it", "[BASE_MIMIC]\nA\tx.png\nB.png\n", 0, u"B.png"},
      {"a keyword the dictionaries lack", "[BASE_MIMIC]\nA.png; no-such-feature-kw=unspecified\nB.png\n", 0, u"B.png"},
      {"a condition without a value", "[BASE_MIMIC]\nA.png; sides\nB.png\n", 0, u"B.png"},
      {"a feature that is no option", "[BASE_MIMIC]\nA.png; media-col=unspecified\nB.png\n", 0, u"B.png"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    // A new mimic for each text, while the model and its settings are shared by all cases.
    UIPrinterMimic oMimic(Bytes(k.strFile));
    const CXString kcs = k.iQuery == 0 ? oMimic.getImage(ro) : k.iQuery == 1 ? oMimic.getTrayOverlay(ro) : oMimic.getOutputOverlay(ro);
    EXPECT_EQ(Name(kcs), k.pszName);
  }
  // Makes sure that the keyword used above is really unknown; if the dictionaries had it, that
  // case would fail its condition for another reason.
  FeatureId oFeature(DM::FEAT_ANY);
  EXPECT_FALSE(FeatureId::FindFeatureId(CXString(u"no-such-feature-kw"), oFeature));
}

TEST_F(UIPrinterMimicTest, TheDeviceListPairComesInFileOrderWhateverTheConditions) {
  // Of this text just On.png and Off.png belong to the list. X.png and T.png stand in neighbouring
  // sections, the % line is a comment and ../bad.png names another folder. On.png comes along
  // although sides=never could not hold.
  UIPrinterMimic oMimic(Bytes("[BASE_MIMIC]\nX.png\n\n[MED_MIMIC]\nOn.png; sides=never\n% off next\nOff.png\n../bad.png\n\n[TRAY_OVERLAY]\nT.png\n"));
  // The entry put in beforehand shows that names are appended: 1 + 2 = 3, with the old one still
  // in front.
  std::vector<CXString> v{CXString(u"kept")};
  // No model is needed, as this list looks at no condition.
  oMimic.getMEDMimics(nullptr, &v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(Name(v[0]), u"kept");
  EXPECT_EQ(Name(v[1]), u"On.png");
  EXPECT_EQ(Name(v[2]), u"Off.png");
  // A copy holds the same file.
  const UIPrinterMimic koCopy(oMimic);
  // The target starts from an empty file, so the two names found later can come from the
  // assignment alone.
  UIPrinterMimic oAssigned(ByteBuffer{});
  oAssigned = koCopy;
  std::vector<CXString> vCopy;
  oAssigned.getMEDMimics(nullptr, &vCopy);
  EXPECT_EQ(vCopy.size(), 2u);
}

// Goes through the product lookup instead of a text in the test: the scanner fills the mappings
// from the fixture folder, then one known and one unknown model name are resolved.
TEST_F(UIPrinterMimicTest, TheSampleProductBringsItsFileAndAProductWithoutOneGivesNoPicture) {
  HandlerModel o;
  DataModelManager& ro = o.Build(MimicFacts);
  o.SetOptionNum(u"installable-options-actual-col/installable-output-delivery-unit-actual",
                 DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER);
  o.SetOptionNum(u"installable-options-actual-col/installable-input-paper-trays-actual", DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_4_TRAYS);
  o.SetOptionNum(u"media-col/input-tray", DM::VAL_MEDIA_TRAY_4);
  const std::u16string kstrFixture = plat::ToWindowsPath(ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture");
  // The mappings and the path are static members and would outlast this test, so they are emptied
  // here and again at the end. The path has to be in place before UpdateRegistryMappings runs.
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath = CXString(kstrFixture.data(), static_cast<int>(kstrFixture.size()));
  ProductData oScanner(nullptr, CXString(), ProductData::MT_NONE, CXString());
  oScanner.UpdateRegistryMappings(CXString(), true);
  {
    ProductData oSample(nullptr, CXString(u"Sample 5000 Plus"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    UIPrinterMimic oMimic(oSample, &ro);
    EXPECT_EQ(Name(oMimic.getImage(ro)), u"S5KBaseFinisher.png");
    EXPECT_EQ(Name(oMimic.getTrayOverlay(ro)), u"S5KTrays4.png");
    EXPECT_EQ(Name(oMimic.getOutputOverlay(ro)), u"S5KOutputBooklet.png");
    std::vector<CXString> v;
    oMimic.getMEDMimics(&ro, &v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(Name(v[0]), u"S5KListEnabled.png");
    // Changes the finisher under a mimic that already exists. The picture goes from
    // S5KBaseFinisher.png to S5KBase.png, so it is chosen anew on every call and not fixed by the
    // constructor.
    o.SetOptionNum(u"installable-options-actual-col/installable-output-delivery-unit-actual",
                   DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB);
    EXPECT_EQ(Name(oMimic.getImage(ro)), u"S5KBase.png");
  }
  // Cleared right before the second product, so that the single report counted below belongs to
  // it.
  recordedreports::ClearReports();
  ProductData oOther(nullptr, CXString(u"Sample 7000"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  UIPrinterMimic oNone(oOther, &ro);
  // Counted before any picture is asked for: the failure to load is reported on construction, and
  // the object can still be queried and then answers with empty results.
  EXPECT_EQ(recordedreports::CountReports(u"Unable to load PMMFILE file for"), 1u);
  EXPECT_EQ(Name(oNone.getImage(ro)), u"");
  std::vector<CXString> v;
  oNone.getMEDMimics(nullptr, &v);
  EXPECT_TRUE(v.empty());
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
}
