#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../datamodel/Handlers/tests/SupportedPaths.h"
#include "../../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "ApplicationFeatureServicesDouble.h"
#include "CoreDriverDevmode.h"
#include "Devmode.h"
#include "DevmodePaperFields.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "MsDevmodeBase.h"
#include "MsDevmodePaperSizeMapper.h"
#include "MsDevmodeTestPrinters.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"

namespace papersizemappertest {

namespace DM = DataModelIds;
using recordedreports::CountReports;
using recordedreports::MessageOf;
using devmodepaper::FormNameOf;
using devmodepaper::kPaperBits;
using devmodepaper::SetFormName;

// A strategy that reads and writes the public fields only.
class PublicFieldsStrategy : public MsDevmodeBase {
 public:
  PublicFieldsStrategy(HANDLE hPrinter, DEVMODEW* pDm) : MsDevmodeBase(hPrinter, pDm) {
    ValidateVectorOfFeaturesBeforeAddingToDataModel();
  }
  LONG GetMsFeatureValue(DM::tagFeatureEnum eFeature, bool fAsValueEnum) override {
    return GetPublicDmFeatureValue_Helper(m_pDm, eFeature, fAsValueEnum);
  }
  void SetMsFeatureValue(DM::tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) override {
    SetPublicDmFeatureValue_Helper(m_pDm, eFeature, lValue, fIsValueEnum);
  }
  bool IsMsFeatureAvailable(DM::tagFeatureEnum) override { return true; }
};

class PaperModel : public capabilitiestests::CapabilitiesTestModel {
 public:
  MediaHandler& GetMediaHandlerRef() override { return *m_poMedia; }
  MediaHandler* m_poMedia = nullptr;
};

class MsDevmodePaperSizeMapperTest : public msdevmodetest::MsDevmodePrinterTest {
 protected:
  void SetUp() override {
    MsDevmodePrinterTest::SetUp();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    m_apoStrategy = std::make_unique<PublicFieldsStrategy>(Printer(msdevmodetest::kPsColor), m_oDm.Get());
    m_oServices.AddNewMsForm(Dimension(100.0, Dimension::UNITS_MMS), Dimension(200.0, Dimension::UNITS_MMS),
                             ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), false, 301, CXString(u"Plan Form"));
    m_oServices.ClearCalls();
  }
  void TearDown() override {
    m_apoMedia.reset();
    m_apoIntegrator.reset();
    m_apoModel.reset();
    m_apoStrategy.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    MsDevmodePrinterTest::TearDown();
  }
  // The model, its media handler over the services, and the application's size settings supported.
  void MakeModel() {
    m_apoModel = std::make_unique<PaperModel>();
    m_apoIntegrator = std::make_unique<portiontests::PortionTestIntegrator>(*m_apoModel);
    m_apoMedia =
        std::make_unique<MediaHandler>(m_oLoader, *m_apoModel, m_apoModel->m_oFeatureChanges, &m_oServices);
    m_apoModel->m_poMedia = m_apoMedia.get();
    mediasizetests::SupportPath(*m_apoModel, AppOption());
    mediasizetests::SupportPath(*m_apoModel, AppSide(DM::FEAT_X_DIMENSION));
    mediasizetests::SupportPath(*m_apoModel, AppSide(DM::FEAT_Y_DIMENSION));
  }
  static SettingIdentifier AppOption() {
    return SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                             DM::FEAT_MEDIA_SIZE_OPTION);
  }
  static SettingIdentifier AppSide(DM::tagFeatureEnum eSide) {
    return SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, eSide);
  }
  LONG MillimetresOf(ListOfFeaturesRef& roTarget, DM::tagFeatureEnum eSide) {
    Dimension oValue;
    roTarget.GetDimensionFeatureFromContext(AppSide(eSide)).GetValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    return oValue.GetValue(Dimension::UNITS_MMS, 0, 0.499999).GetIntValue(0.499999);
  }
  MsDevmodePaperSizeMapper Mapper() { return MsDevmodePaperSizeMapper(*m_apoStrategy, &m_oServices); }
  void SetPaper(SHORT sSize, SHORT sWidth, SHORT sLength, DWORD dwFields, const std::u16string& krName) {
    DEVMODEW* pDm = m_oDm.Get();
    pDm->dmPaperSize = sSize;
    pDm->dmPaperWidth = sWidth;
    pDm->dmPaperLength = sLength;
    pDm->dmFields = (pDm->dmFields & ~kPaperBits) | dwFields;
    SetFormName(*pDm, krName);
  }

  CoreDriverDevmode m_oDm{CoreDriverKind::PostScript, 724};
  portiontests::ApplicationFeatureServicesDouble m_oServices;
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  std::unique_ptr<PublicFieldsStrategy> m_apoStrategy;
  std::unique_ptr<PaperModel> m_apoModel;
  std::unique_ptr<portiontests::PortionTestIntegrator> m_apoIntegrator;
  std::unique_ptr<MediaHandler> m_apoMedia;
};

TEST_F(MsDevmodePaperSizeMapperTest, TheDevmodesPaperChoosesTheModelsSizeByTheFirstRuleThatApplies) {
  const struct Case {
    const char* name;
    SHORT size;
    SHORT width;
    SHORT length;
    DWORD fields;
    const char16_t* formName;
    const char* search;  // the media handler's search
    LONG widthMms;       // of the chosen size
    LONG lengthMms;
  } kCases[] = {
      {"an id of 1 to 118 takes the id rule even with a form name", 9, 0, 0, DM_PAPERSIZE | DM_FORMNAME,
       u"Plan Form", "GetPageSizes(9, false)", 210, 297},
      {"paper 256 with a form name takes the name rule", 256, 0, 0, DM_PAPERSIZE | DM_FORMNAME, u"Plan Form",
       "GetPageSizes('Plan Form')", 100, 200},
      {"both dimension bits take the sides", 0, 1000, 2000, DM_PAPERWIDTH | DM_PAPERLENGTH, u"",
       "GetPageSizes(100000, 200000, true, true)", 100, 200},
      {"another id takes the id rule last", 301, 0, 0, DM_PAPERSIZE, u"", "GetPageSizes(301, false)", 100, 200},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeModel();
    m_oServices.ClearCalls();
    SetPaper(c.size, c.width, c.length, c.fields, c.formName);
    ListOfFeaturesRef oCurrent = m_apoModel->GetFeatures();
    Mapper().ApplyPaperSettings(oCurrent, *m_apoMedia);
    const std::vector<std::string>& krvCalls = m_oServices.Calls();
    ASSERT_FALSE(krvCalls.empty());
    EXPECT_EQ(c.search, krvCalls.front());
    EXPECT_EQ(c.widthMms, MillimetresOf(oCurrent, DM::FEAT_X_DIMENSION));
    EXPECT_EQ(c.lengthMms, MillimetresOf(oCurrent, DM::FEAT_Y_DIMENSION));
    EXPECT_TRUE(oCurrent.GetOptionFeatureFromContext(AppOption()).IsSpecified());
  }
}

TEST_F(MsDevmodePaperSizeMapperTest, MixedSizesKeepsTheOptionAndMarksTheSizeUnspecified) {
  MakeModel();
  ListOfFeaturesRef oCurrent = m_apoModel->GetFeatures();
  oCurrent.GetOptionFeatureFromContext(AppOption()).SetValue(ValueId(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES), true, false);
  SetPaper(9, 2100, 2970, DM_PAPERSIZE, u"");
  Mapper().ApplyPaperSettings(oCurrent, *m_apoMedia);
  EXPECT_EQ(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, oCurrent.GetOptionFeatureFromContext(AppOption()).GetValue().GetValueEnum());
  EXPECT_FALSE(oCurrent
                   .GetListOfFeaturesFromContext(SettingIdentifier(DM::FEAT_APPLICATION_COL,
                                                                   DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE))
                   .IsSpecified());
  // Without Mixed_Sizes the option follows the paper.
  oCurrent.GetOptionFeatureFromContext(AppOption()).SetValue(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), true, false);
  Mapper().ApplyPaperSettings(oCurrent, *m_apoMedia);
  EXPECT_EQ(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, oCurrent.GetOptionFeatureFromContext(AppOption()).GetValue().GetValueEnum());
}

TEST_F(MsDevmodePaperSizeMapperTest, NoCandidateLeavesTheModelAsItWas) {
  MakeModel();
  ListOfFeaturesRef oCurrent = m_apoModel->GetFeatures();
  oCurrent.GetOptionFeatureFromContext(AppOption()).SetValue(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), true, false);
  SetPaper(0, 0, 0, 0, u"No such form");
  Mapper().ApplyPaperSettings(oCurrent, *m_apoMedia);
  EXPECT_EQ(1u, CountReports(u"No paper size information found in Devmode...leaving Data Model default size."));
  EXPECT_EQ(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, oCurrent.GetOptionFeatureFromContext(AppOption()).GetValue().GetValueEnum());
}

TEST_F(MsDevmodePaperSizeMapperTest, WritesCheckTheirArgumentsBeforeTheDevmodeChanges) {
  const std::u16string k31(31, u'F');
  const std::u16string k32(32, u'F');
  const struct Case {
    const char* name;
    SHORT id;
    SHORT width;
    SHORT length;
    const std::u16string* formName;
    const char16_t* message;  // null: accepted
    const char16_t* report;   // an assertion reported on the way, or null
  } kCases[] = {
      {"a 31-unit form name is taken", 9, 2100, 2970, &k31, nullptr, nullptr},
      {"a 32-unit form name throws", 9, 2100, 2970, &k32,
       u"SetMsPaperSizeFeaturesCurrentValues() called with FormName > 31 char limit.", nullptr},
      {"one zero side with an id throws", 9, 0, 2970, &k31,
       u"SetMsPaperSizeFeaturesCurrentValues() called with invalid dimensions.  One dimension is zero and one "
       u"non-zero: Paper Size ID=9, Paper Length=2970, PaperWidth=0",
       nullptr},
      {"id 0 with a zero side throws", 0, 2100, 0, &k31,
       u"SetMsPaperSizeFeaturesCurrentValues() called with illegal combination of arguments set to zero: Paper Size "
       u"ID=0, Paper Length=0, PaperWidth=2100",
       nullptr},
      {"id 0 with two sides is accepted after its report", 0, 2100, 2970, &k31, nullptr,
       u"0 is not a valid value to be written to dmPaperSize"},
      {"an id without sides is accepted", 9, 0, 0, &k31, nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    SetPaper(1, 2159, 2794, DM_PAPERSIZE, u"Letter");
    const std::vector<BYTE> vBefore(reinterpret_cast<const BYTE*>(m_oDm.Get()),
                                    reinterpret_cast<const BYTE*>(m_oDm.Get()) + sizeof(DEVMODEW));
    const std::u16string strMessage = MessageOf([&] {
      Mapper().SetMsPaperSizeFeaturesCurrentValues(DM::PAGE_SIZE_TYPE_ODQ_STANDARD, c.id, c.width, c.length,
                                                   c.formName->c_str(), false);
    });
    const std::vector<BYTE> vAfter(reinterpret_cast<const BYTE*>(m_oDm.Get()),
                                   reinterpret_cast<const BYTE*>(m_oDm.Get()) + sizeof(DEVMODEW));
    if (c.message != nullptr) {
      EXPECT_EQ(c.message, strMessage);
      EXPECT_EQ(vBefore, vAfter);
      continue;
    }
    EXPECT_EQ(u"<no exception>", strMessage);
    EXPECT_EQ(c.id, m_oDm.Get()->dmPaperSize);
    EXPECT_EQ(c.width, m_oDm.Get()->dmPaperWidth);
    EXPECT_EQ(c.length, m_oDm.Get()->dmPaperLength);
    // A new standard id clears the dimension bits and takes the given name.
    EXPECT_EQ(DWORD(DM_PAPERSIZE | DM_FORMNAME), m_oDm.Get()->dmFields & kPaperBits);
    EXPECT_EQ(*c.formName, FormNameOf(*m_oDm.Get()));
    if (c.report != nullptr) {
      EXPECT_EQ(1u, CountReports(c.report));
    }
  }
}

TEST_F(MsDevmodePaperSizeMapperTest, WritesKeepTransientAndUserSizesByDimensions) {
  const struct Case {
    const char* name;
    SHORT before;
    DWORD beforeFields;
    DM::PageSizeTypeEnum type;
    SHORT id;
    SHORT outSize;
    DWORD outFields;
    const char16_t* outName;
  } kCases[] = {
      {"a transient size goes as paper 256", 1, DM_PAPERSIZE | DM_FORMNAME, DM::PAGE_SIZE_TYPE_TRANSIENT, 10005, 256,
       DM_PAPERWIDTH | DM_PAPERLENGTH, u""},
      {"a user size by dimensions stays 256", 256, DM_PAPERWIDTH | DM_PAPERLENGTH, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 9,
       256, DM_PAPERWIDTH | DM_PAPERLENGTH, u""},
      {"a maker-custom size keeps the dimension bits", 1, DM_PAPERSIZE | DM_FORMNAME, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM,
       10007, 10007, DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, u""},
      {"an unchanged id keeps name and bits", 1, DM_PAPERSIZE | DM_FORMNAME | DM_PAPERWIDTH,
       DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 1, 1, DM_PAPERSIZE | DM_FORMNAME | DM_PAPERWIDTH, u"Old name"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetPaper(c.before, 1000, 1500, c.beforeFields, u"Old name");
    Mapper().SetMsPaperSizeFeaturesCurrentValues(c.type, c.id, 1100, 1600, u"New name", false);
    EXPECT_EQ(c.outSize, m_oDm.Get()->dmPaperSize);
    EXPECT_EQ(1100, m_oDm.Get()->dmPaperWidth);
    EXPECT_EQ(1600, m_oDm.Get()->dmPaperLength);
    EXPECT_EQ(c.outFields, m_oDm.Get()->dmFields & kPaperBits);
    EXPECT_EQ(std::u16string(c.outName), FormNameOf(*m_oDm.Get()));
  }
}

TEST_F(MsDevmodePaperSizeMapperTest, TheNormalisingWriteCopiesTheNameFirstAndNormalises) {
  SetPaper(1, 2159, 2794, DM_PAPERSIZE, u"Plan Form");
  // The name passed is the DEVMODE's own, which the write overwrites.
  Mapper().SetMsPaperSizeFeaturesCurrentValues(DM::PAGE_SIZE_TYPE_MS_STANDARD, 301, 1000, 2000,
                                               m_oDm.Get()->dmFormName);
  EXPECT_EQ(301, m_oDm.Get()->dmPaperSize);
  EXPECT_EQ(u"Plan Form", FormNameOf(*m_oDm.Get()));
  EXPECT_EQ(DWORD(DM_PAPERSIZE | DM_FORMNAME), m_oDm.Get()->dmFields & kPaperBits);
  EXPECT_EQ(1u, CountReports(u"Found match and updated as necessary."));
  EXPECT_EQ(1u, CountReports(u"++++SetMsPaperSize: AFTER DataModel: dmPaperSize=301 [1000 x 2000], FormName=Plan Form"));
}

}  // namespace papersizemappertest
