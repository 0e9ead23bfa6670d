// The job-ticket capabilities a product's limited support declares, read
// from a sample product package.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataModelVocabulary.h"
#include "HandlerProductFixture.h"
#include "JtkfCapabilitiesHandler.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"

namespace DM = DataModelIds;

using capabilitiestests::CapabilitiesTestModel;
using capabilitiestests::F;
using portiontests::SupportedFeatures;

namespace {

using JtkfCapabilitiesHandlerTest = portiontests::HandlerProductTest;

TEST_F(JtkfCapabilitiesHandlerTest, EachKindOfSupportDeclaresItsFeatures) {
  struct Case {
    const char16_t* pszModel;
    bool fPrintJtkf;
    std::vector<int32_t> vJobTicket;  // ascending
    bool fMediaOrderCount;
  } kaCases[] = {
      {u"Jtkf Full", true, {}, false},
      {u"Jtkf Inserts", true, {199, 200}, false},
      {u"Jtkf Covers", true, {197, 198, 199, 200}, false},
      {u"Jtkf Covers Count", true, {197, 198, 199, 200, 210}, true},
      {u"Jtkf Inserts Count", true, {199, 200, 210}, true},
      {u"Jtkf Account", true, {82, 197, 198, 199, 200, 278, 765, 943}, false},
      {u"Jtkf Unknown", false, {}, false},
      {u"Jtkf Missing", false, {}, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszModel, c.pszModel + std::char_traits<char16_t>::length(c.pszModel)));
    ProductData oProduct(nullptr, CXString(c.pszModel), ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(oProduct.IsValidated());
    CapabilitiesTestModel oModel;
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    JtkfCapabilitiesHandler oHandler(&oProduct);
    oHandler.IntegrateSourceData(oIntegrator);

    const std::vector<int32_t> vRoot = SupportedFeatures(oModel, SettingIdentifier());
    EXPECT_EQ(vRoot, c.fPrintJtkf ? std::vector<int32_t>{DM::FEAT_PRINT_Jtkf} : std::vector<int32_t>{});
    EXPECT_EQ(SupportedFeatures(oModel, SettingIdentifier(DM::FEAT_PRINT_Jtkf)), c.vJobTicket);
    // The media list starts from what "kvnd-print-jtkf" inherits.
    const std::vector<int32_t> vMedia =
        SupportedFeatures(oModel, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_PRINT_Jtkf));
    EXPECT_EQ(std::count(vMedia.begin(), vMedia.end(), DM::FEAT_MEDIA_ORDER_COUNT),
              c.fMediaOrderCount ? 1 : 0);
    if (!c.fMediaOrderCount) {
      EXPECT_TRUE(vMedia.empty());
    }
  }
}

TEST_F(JtkfCapabilitiesHandlerTest, TheKindOfSupportIgnoresLetterCase) {
  struct Case {
    const char16_t* pszLower;
    const char16_t* pszUpper;
    const char16_t* pszMixed;
    int iKind;
  } kaCases[] = {
      {u"full-support", u"FULL-SUPPORT", u"Full-Support", 1},
      {u"inserts-exceptions", u"INSERTS-EXCEPTIONS", u"Inserts-Exceptions", 2},
      {u"covers-inserts-exceptions", u"COVERS-INSERTS-EXCEPTIONS", u"Covers-Inserts-Exceptions", 3},
      {u"covers-inserts-exceptions-jobordercount", u"COVERS-INSERTS-EXCEPTIONS-JOBORDERCOUNT",
       u"Covers-Inserts-Exceptions-JobOrderCount", 4},
      {u"inserts-exceptions-jobordercount", u"INSERTS-EXCEPTIONS-JOBORDERCOUNT", u"Inserts-Exceptions-JobOrderCount",
       5},
      {u"covers-inserts-exceptions-cac", u"COVERS-INSERTS-EXCEPTIONS-CAC", u"Covers-Inserts-Exceptions-CAC", 6},
      {u"covers-only", u"COVERS-ONLY", u"", 7},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iKind);
    for (const char16_t* psz : {c.pszLower, c.pszUpper, c.pszMixed})
      EXPECT_EQ(static_cast<int>(ProductData::GetPrintVtkqAttributesType(CXString(psz))), c.iKind);
  }
}

TEST_F(JtkfCapabilitiesHandlerTest, IntegratingTwiceLeavesTheListsAsTheyWere) {
  ProductData oProduct(nullptr, CXString(u"Jtkf Covers Count"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  JtkfCapabilitiesHandler oHandler(&oProduct);
  oHandler.IntegrateSourceData(oIntegrator);
  oHandler.IntegrateSourceData(oIntegrator);
  EXPECT_EQ(SupportedFeatures(oModel, SettingIdentifier(DM::FEAT_PRINT_Jtkf)),
            (std::vector<int32_t>{197, 198, 199, 200, 210}));
  const std::vector<int32_t> vMedia =
      SupportedFeatures(oModel, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_PRINT_Jtkf));
  EXPECT_EQ(std::count(vMedia.begin(), vMedia.end(), DM::FEAT_MEDIA_ORDER_COUNT), 1);
}

TEST_F(JtkfCapabilitiesHandlerTest, WithoutProductDataNothingIsDeclared) {
  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  JtkfCapabilitiesHandler oHandler(nullptr);
  oHandler.IntegrateSourceData(oIntegrator);
  EXPECT_TRUE(SupportedFeatures(oModel, SettingIdentifier()).empty());
}

}  // namespace
