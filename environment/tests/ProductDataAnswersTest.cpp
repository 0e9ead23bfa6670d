#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../datamodel/DataModelIds.h"
#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "MappingData.h"
#include "ProductData.h"
#include "ProductDataTestAccess.h"

using DataModelIds::tagValueEnum;
using texttest::CheckReports;
using texttest::Str;

namespace {

const CXString kcsTransient(u"Transient");

// Transient objects over records put straight into the shared cache.
class ProductDataAnswers : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  static void AddRecord(const char16_t* pszEntry, const char16_t* pszMapData) {
    ProductData::m_oProductMappings[kcsTransient].emplace_back(CXString(pszEntry), CXString(pszMapData));
  }
  // A validated object whose model carries the map data.
  std::unique_ptr<ProductData> Model(const char16_t* pszMapData) {
    ProductData::m_oProductMappings[kcsTransient].clear();
    AddRecord(u"Ordan Test 1", pszMapData);
    auto pProduct = std::make_unique<ProductData>(nullptr, CXString(u"Test 1"), ProductData::MT_MODEL_NAME_ONLY,
                                                  CXString());
    EXPECT_TRUE(pProduct->IsValidated());
    return pProduct;
  }
};

}  // namespace

TEST_F(ProductDataAnswers, YRuleFlagsAndTheirDefaults) {
  typedef bool (ProductData::*Flag)();
  struct Member {
    const char* pszName;
    const char16_t* pszKey;
    Flag pfn;
    bool fAbsent;
  } kaMembers[] = {
      {"UsesSamsungAPI", u"USESSAMSUNGAPI", &ProductData::UsesSamsungAPI, false},
      {"DoesPCLSupport4MMMargins", u"PCL4MMMARGINS", &ProductData::DoesPCLSupport4MMMargins, false},
      {"SupportsDeviceFonts", u"DEVICEFONTS", &ProductData::SupportsDeviceFonts, true},
      {"IsFaxCapable", u"ZEVOZE", &ProductData::IsFaxCapable, false},
      {"IsPcl5VtkqCmdReorderRequired", u"PCL5VTKQCMDREORDER", &ProductData::IsPcl5VtkqCmdReorderRequired, false},
      {"IsHideAccountType", u"HIDEACCOUNTTYPE", &ProductData::IsHideAccountType, false},
      {"IsMediaLefOnly", u"LEFONLYTWOSTAPLE", &ProductData::IsMediaLefOnly, false},
      {"IsShowEnvelopeWarning", u"SHOWWARNINGDIALOG", &ProductData::IsShowEnvelopeWarning, false},
      {"IsHideGroupAccount", u"HIDEGROUPACCOUNT", &ProductData::IsHideGroupAccount, false},
      {"IsSetHighSpeed300", u"SETHIGHSPEED300", &ProductData::IsSetHighSpeed300, false},
      {"SupportsCloudPrinting", u"CLOUDPRINTING", &ProductData::SupportsCloudPrinting, false},
      {"SupportsDeviceAddressBook", u"DEVICEADDRESSBOOK", &ProductData::SupportsDeviceAddressBook, false},
  };
  struct Value {
    const char16_t* pszValue;
    bool fExpected;
  } kaValues[] = {{u"Yes", true}, {u"y", true}, {u"yellow", true}, {u"no", false},
                  {u"0", false},  {u"1", false}, {u" yes", false}};
  for (const Member& m : kaMembers) {
    SCOPED_TRACE(m.pszName);
    EXPECT_EQ((Model(u"OTHER=yes;").get()->*m.pfn)(), m.fAbsent);
    for (const Value& v : kaValues) {
      SCOPED_TRACE(texttest::Narrow(CXString(v.pszValue)));
      const std::u16string mapData = std::u16string(m.pszKey) + u"=" + v.pszValue + u";";
      EXPECT_EQ((Model(mapData.c_str()).get()->*m.pfn)(), v.fExpected);
    }
  }
}

TEST_F(ProductDataAnswers, WholeTextExactYesAndVersionRules) {
  struct Case {
    const char16_t* pszMapData;
    bool fSef, fCollationRequired, fCollationSupported, fColor, fVtkq, fLevel21;
  } kaCases[] = {
      {u"SEFPRODUCT=YES;MODELREQDRVCOLLATE=YES;DRIVERCOLLATION=YeS;COLORCAPABLE=COLOR;VTKQ_SUPPORT=2.1;", true, true,
       true, true, true, true},
      {u"SEFPRODUCT=yes;MODELREQDRVCOLLATE=Yes;DRIVERCOLLATION=y;COLORCAPABLE=color ;VTKQ_SUPPORT=3;", false, false,
       false, false, true, true},
      {u"SEFPRODUCT=YES ;DRIVERCOLLATION=no;COLORCAPABLE=colour;VTKQ_SUPPORT=2.05;", false, false, false, false, true,
       false},
      {u"COLORCAPABLE=yes;VTKQ_SUPPORT=no;", false, false, false, false, true, false},
      {u"OTHER=1;", false, false, false, false, false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszMapData)));
    auto pProduct = Model(c.pszMapData);
    EXPECT_EQ(pProduct->IsSEFOnlyProduct(), c.fSef);
    EXPECT_EQ(pProduct->IsModelRequireDriverCollation(), c.fCollationRequired);
    EXPECT_EQ(pProduct->IsDriverCollationSupported(), c.fCollationSupported);
    EXPECT_EQ(pProduct->IsColorCapable(), c.fColor);
    EXPECT_EQ(pProduct->IsVTKQSupported(), c.fVtkq);
    EXPECT_EQ(pProduct->IsAcceptableMinimumVTKQLevel(2.1), c.fLevel21);
  }
}

TEST_F(ProductDataAnswers, SmartUsbByFirstLetter) {
  struct Case {
    const char16_t* pszMapData;
    ProductData::_SMART_USB_TYPE eExpected;
  } kaCases[] = {
      {u"SMARTUSB=yes;", ProductData::SMART_USB_TYPE_DEFAULT}, {u"SMARTUSB=No;", ProductData::SMART_USB_TYPE_NO},
      {u"SMARTUSB=True;", ProductData::SMART_USB_TYPE_TRUE},   {u"SMARTUSB=0;", ProductData::SMART_USB_TYPE_ZERO},
      {u"SMARTUSB=1;", ProductData::SMART_USB_TYPE_DEFAULT},   {u"OTHER=n;", ProductData::SMART_USB_TYPE_DEFAULT},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszMapData)));
    EXPECT_EQ(Model(c.pszMapData)->SupportsSmartUsbPrinting(), c.eExpected);
  }
}

TEST_F(ProductDataAnswers, AccountingPrompts) {
  struct Case {
    const char16_t* pszMapData;
    bool fFax, fColor, fJdv, fJfw, fCode9, fQlnk, fAny;
  } kaCases[] = {
      {u"ZEVOZE=yes;ACCOUNTINGPROMPTS=fax,code9;", true, false, false, false, true, false, true},
      {u"ZEVOZE=no;COLORCAPABLE=Color;ACCOUNTINGPROMPTS=FAX,Color,JFW,qlnk;", false, true, false, true, false, true,
       true},
      {u"ACCOUNTINGPROMPTS=jdvcode9;", false, false, true, false, true, false, true},
      {u"ZEVOZE=yes;COLORCAPABLE=color;ACCOUNTINGPROMPTS=None,fax,color,jdv,code9;", false, false, false, false,
       false, false, false},
      {u"ZEVOZE=yes;COLORCAPABLE=monochrome;ACCOUNTINGPROMPTS=color,fax;", true, false, false, false, false, false,
       false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszMapData)));
    auto pProduct = Model(c.pszMapData);
    EXPECT_EQ(pProduct->IsFaxAccountingPromptAllowed(), c.fFax);
    EXPECT_EQ(pProduct->IsColorAccountingPromptAllowed(), c.fColor);
    EXPECT_EQ(pProduct->IsJDVCode9Allowed(), c.fJdv);
    EXPECT_EQ(pProduct->IsJFWCode9Allowed(), c.fJfw);
    EXPECT_EQ(pProduct->IsCode9Allowed(), c.fCode9);
    EXPECT_EQ(pProduct->IsQlnkPromptingAllowed(), c.fQlnk);
    EXPECT_EQ(pProduct->IsAnyCode9Allowed(), c.fAny);
  }
}

TEST_F(ProductDataAnswers, LanguagesAndRatedSpeed) {
  struct Case {
    const char16_t* pszMapData;
    ULONGLONG ullPdls;
    int iSpeed;
  } kaCases[] = {
      {u"PRINTERLANG=PScript, PCL6;RATEDSPEED=45ppm;", 0x240, 45},
      {u"PRINTERLANG=XPS;PDF;RATEDSPEED=fast;", 0x400, 0},  // ";" ends the value: PDF is not in it
      {u"PRINTERLANG=XPS,PDF;RATEDSPEED=  12 ;", 0x80400, 12},
      {u"PRINTERLANG=pcl5e,xraster;", 0x180, 0},
      {u"RATEDSPEED=99999999999;", 0, 2147483647},
      {u"OTHER=1;", 0, 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszMapData)));
    auto pProduct = Model(c.pszMapData);
    EXPECT_EQ(pProduct->GetSupportedPDLS(), c.ullPdls);
    EXPECT_EQ(pProduct->GetSupportedPDLS(), c.ullPdls);
    EXPECT_EQ(pProduct->GetRatedSpeed(), c.iSpeed);
  }
}

TEST(ProductDataLanguages, BitsOfALanguageText) {
  struct Case {
    const char16_t* pszText;
    ULONGLONG ullPdls;
  } kaCases[] = {
      {u"pscript, pcl6", 0x240}, {u"xps;pdf", 0x80400}, {u"pcl5", 0x80},  {u"pcl5e", 0x80},
      {u"xraster", 0x100},       {u"PCL5", 0},          {u"", 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszText)));
    EXPECT_EQ(ProductDataTestAccess::GetSupportedPDLS(CXString(c.pszText)), c.ullPdls);
  }
}

TEST_F(ProductDataAnswers, ColourChangeOnDocumentAndHalftoning) {
  struct Case {
    const char16_t* pszMapData;
    bool fColorChange, fHalftoning;
  } kaCases[] = {
      {u"CONTROLLERFAMILY=T;COLORCAPABLE=MONOCHROME;ALLOWCOLORCHANGEONDOC=yes;", false, false},
      {u"CONTROLLERFAMILY=T;ALLOWCOLORCHANGEONDOC=No;", false, false},
      {u"CONTROLLERFAMILY=F;ALLOWCOLORCHANGEONDOC=yes;", true, false},
      {u"CONTROLLERFAMILY=F;", false, false},
      {u"CONTROLLERFAMILY=T;", true, false},
      {u"CONTROLLERFAMILY=T;PRINTERLANG=PCL5;CUSTOMHALFTONING=color;", true, false},
      {u"CONTROLLERFAMILY=T;PRINTERLANG=PCL5;CUSTOMHALFTONING=monochrome;", true, true},
      {u"CONTROLLERFAMILY=T;PRINTERLANG=PCL5;COLORCAPABLE=Color;CUSTOMHALFTONING=color;", true, true},
      {u"CONTROLLERFAMILY=T;PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;", true, true},
      {u"CONTROLLERFAMILY=T;PRINTERLANG=PCL6;CUSTOMHALFTONING=Yes;", true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszMapData)));
    auto pProduct = Model(c.pszMapData);
    EXPECT_EQ(pProduct->AllowColorChangeOnDoc(), c.fColorChange);
    EXPECT_EQ(pProduct->DoesDriverSupportPCL5CustomHalftoning(), c.fHalftoning);
  }
  // The universal driver's product does not change colour within a document.
  ProductData oUniversal(nullptr, CXString(u"UPD0"), ProductData::MT_PRODUCT_FAMILY, CXString());
  CheckReports oReports;
  EXPECT_FALSE(oUniversal.AllowColorChangeOnDoc());
  EXPECT_TRUE(oReports.Contains(u"Invalid controller family in call to GetControllerFamily"));
}

TEST_F(ProductDataAnswers, FinishingClasses) {
  using namespace DataModelIds;
  struct Case {
    const char16_t* pszMapData;
    std::vector<tagValueEnum> vecValues;
    std::vector<bool> expected;  // flags 1 to 6
  } kaCases[] = {
      {u"CONTROLLERFAMILY=T;", {VAL_FIN_BOOKLET_MAKER, VAL_FIN_HOLEPUNCH_2HOLE}, {true, true, false, false, true, false}},
      {u"CONTROLLERFAMILY=T;", {VAL_FINISHINGS_14, VAL_FIN_BOOKLET_FOLD_STAPLE, tagValueEnum(6300)}, {0, 0, 0, 0, 0, 0}},
      {u"CONTROLLERFAMILY=T;", {VAL_FIN_1_STAPLE_TL}, {false, true, true, false, false, false}},
      {u"CONTROLLERFAMILY=T;", {VAL_FIN_1_STAPLE_BL}, {true, false, true, false, false, false}},
      {u"CONTROLLERFAMILY=F;", {VAL_FIN_1_STAPLE_BL, VAL_FINISHINGS_94}, {false, false, true, false, false, false}},
      {u"CONTROLLERFAMILY=F;SUPPORTSPRODUCTIONFINISHER=YES;", {VAL_FINISHINGS_95}, {1, 0, 0, 0, 0, 0}},
      {u"CONTROLLERFAMILY=T;", {VAL_FINISHINGS_93, VAL_FIN_ZFOLD_HALFSHEET_RB}, {false, true, false, true, false, false}},
      {u"CONTROLLERFAMILY=T;", {VAL_FIN_HOLEPUNCH_ON, VAL_FIN_ZFOLD_PO}, {false, true, false, false, true, true}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << texttest::Narrow(CXString(c.pszMapData)) << " " << c.vecValues.front());
    auto pProduct = Model(c.pszMapData);
    bool af[6] = {false, false, false, false, false, false};
    pProduct->DetermineFinishingCapabilities(c.vecValues, af[0], af[1], af[2], af[3], af[4], af[5]);
    EXPECT_EQ(std::vector<bool>(af, af + 6), c.expected);
  }
  // A flag is never cleared.
  auto pProduct = Model(u"CONTROLLERFAMILY=T;");
  bool af[6] = {true, true, true, true, true, true};
  pProduct->DetermineFinishingCapabilities({VAL_FINISHINGS_14}, af[0], af[1], af[2], af[3], af[4], af[5]);
  EXPECT_EQ(std::vector<bool>(af, af + 6), std::vector<bool>(6, true));
}

TEST_F(ProductDataAnswers, SpecialPagesSupportKeywords) {
  struct Case {
    const char16_t* pszKeyword;
    ProductData::PrintVtkqAttributesEnum eExpected;
  } kaCases[] = {
      {u"FULL-Support", ProductData::VTKQ_ATTRIBUTES_FULL_SUPPORT},
      {u"inserts-exceptions", ProductData::VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS},
      {u"Covers-Inserts-Exceptions", ProductData::VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS},
      {u"covers-inserts-exceptions-jobordercount", ProductData::VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_JOBORDERCOUNT},
      {u"inserts-exceptions-jobordercount", ProductData::VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS_JOBORDERCOUNT},
      {u"covers-inserts-exceptions-cac", ProductData::VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_CAC},
      {u"", ProductData::VTKQ_ATTRIBUTES_NONE},
      {u"full-support ", ProductData::VTKQ_ATTRIBUTES_NONE},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszKeyword)));
    EXPECT_EQ(ProductData::GetPrintVtkqAttributesType(CXString(c.pszKeyword)), c.eExpected);
  }
}

TEST_F(ProductDataAnswers, ProductFilePathsStayInsideTheModelFolder) {
  ProductData::m_sTransientPath = CXString(u"C:\\Data");
  struct Case {
    const char16_t* pszValue;
    const char16_t* pszPath;  // null: refused and reported
  } kaCases[] = {
      {u"c.roz", u"C:\\Data\\V5.0\\c.roz"},
      {u"S5K\\constraints.roz", u"C:\\Data\\V5.0\\S5K\\constraints.roz"},
      {u"a..b\\.\\c.roz", u"C:\\Data\\V5.0\\a..b\\.\\c.roz"},
      {u"..\\x.roz", nullptr},
      {u"S5K\\..\\..\\x.roz", nullptr},
      {u"S5K/../x.roz", nullptr},
      {u"S5K\\.. \\x.roz", nullptr},
      {u"\\x.roz", nullptr},
      {u"\\\\server\\share\\x.roz", nullptr},
      {u"C:\\Windows\\x.roz", nullptr},
      {u"C:x.roz", nullptr},
      {u"/etc/passwd", nullptr},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszValue)));
    const std::u16string mapData = std::u16string(u"XMLCONSTRAINT=") + c.pszValue + u";";
    auto pProduct = Model(mapData.c_str());
    CheckReports oReports;
    CXString csPath(u"untouched");
    EXPECT_EQ(pProduct->GetPath(ProductData::PD_XML_CONSTRAINT, csPath), c.pszPath != nullptr);
    EXPECT_EQ(Str(csPath), c.pszPath != nullptr ? c.pszPath : u"untouched");
    EXPECT_EQ(oReports.Count(), c.pszPath != nullptr ? 0 : 1);
  }
}

TEST_F(ProductDataAnswers, LookUpsOverEveryModel) {
  using namespace DataModelIds;
  AddRecord(u"Ordan Alpha, 1.2.3", u"CONTROLLERFAMILY=T;COLORCAPABLE=Color;PRINTERLANG=PCL6,PScript;");
  AddRecord(u"Ordan Beta, 1.2.3.4, 9.9", u"CONTROLLERFAMILY=?;COLORCAPABLE=yes;");
  AddRecord(u"Ordan Gamma", u"CONTROLLERFAMILY=?;CONTROLLERFAMILY_ALT=P;");
  AddRecord(u"Ordan Delta, 7.7", u"OTHER=1;");
  ProductData oProduct;
  oProduct.Initialize(nullptr, CXString(), ProductData::MT_NONE, CXString());

  struct ModelCase {
    const char16_t* pszModel;
    tagValueEnum eController, eColor;
    ULONGLONG ullPdls;
  } kaModels[] = {
      {u"Alpha", VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, VAL_MS_COLOR_MODE_COLOR, 0x240},
      {u"Ordan Beta", VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, 0},
      {u"Gamma", VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, 0},
      {u"Delta", VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, 0},
      {u"Epsilon", VAL_UNSPECIFIED, VAL_UNSPECIFIED, 0},
      {u"   ", VAL_UNSPECIFIED, VAL_UNSPECIFIED, 0},
  };
  for (const ModelCase& c : kaModels) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszModel)));
    EXPECT_EQ(oProduct.GetPrinterControllerFromModel(CXString(c.pszModel)), c.eController);
    EXPECT_EQ(oProduct.GetPrinterColorModeSupportedFromModel(CXString(c.pszModel)), c.eColor);
    EXPECT_EQ(oProduct.GetPrinterPDLsSupportedFromModel(CXString(c.pszModel)), c.ullPdls);
  }

  struct IdCase {
    const char16_t* pszId;
    const char16_t* pszModel;
  } kaIds[] = {
      {u"1.2.3.4.5", u"Ordan Alpha"},  // the first leading run wins, not the longest
      {u"1.2.3", u"Ordan Alpha"}, {u"9.9.1", u"Ordan Beta"}, {u"1.2.30", u""},
      {u"1", u""},                {u"  ", u""},              {u"", u""},
  };
  for (const IdCase& c : kaIds) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszId)));
    EXPECT_EQ(Str(oProduct.GetModelFromSysObjectId(CXString(c.pszId))), c.pszModel);
  }
  EXPECT_EQ(oProduct.GetPrinterControllerFromSysObjectId(CXString(u"9.9")), VAL_PRINTER_CONTROLLER_FAMILY_SORVANE);
  EXPECT_EQ(oProduct.GetPrinterColorModeSupportedFromSysObjectId(CXString(u"1.2.3.9")), VAL_MS_COLOR_MODE_COLOR);
  EXPECT_EQ(oProduct.GetPrinterPDLsSupportedFromSysObjectId(CXString(u"1.2.3.9")), 0x240u);
  EXPECT_EQ(oProduct.GetPrinterControllerFromSysObjectId(CXString(u"4.4")), VAL_UNSPECIFIED);

  std::vector<CXString> vecIds{CXString(u"stale")};
  ASSERT_TRUE(oProduct.GetSysObjectIdsFromModel(CXString(u"Beta"), vecIds));
  ASSERT_EQ(vecIds.size(), 2u);
  EXPECT_EQ(Str(vecIds[1]), u"9.9");
  EXPECT_TRUE(oProduct.GetSysObjectIdsFromModel(CXString(u"Gamma"), vecIds));
  EXPECT_TRUE(vecIds.empty());
  vecIds.emplace_back(u"stale");
  EXPECT_FALSE(oProduct.GetSysObjectIdsFromModel(CXString(u"Epsilon"), vecIds));
  EXPECT_TRUE(vecIds.empty());

  std::vector<CXString> vecModels;
  ASSERT_TRUE(oProduct.GetSupportedModelsFromController(VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, vecModels));
  ASSERT_EQ(vecModels.size(), 2u);
  EXPECT_EQ(Str(vecModels[0]), u"Ordan Beta");
  EXPECT_EQ(Str(vecModels[1]), u"Ordan Delta");
  EXPECT_FALSE(oProduct.GetSupportedModelsFromController(VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, vecModels));

  // VAL_UNSPECIFIED answers at once: no cache entry is made for it.
  ProductData::m_oProductMappings.clear();
  vecModels.emplace_back(u"stale");
  EXPECT_FALSE(oProduct.GetSupportedModelsFromController(VAL_UNSPECIFIED, vecModels));
  EXPECT_TRUE(vecModels.empty());
  EXPECT_TRUE(ProductData::m_oProductMappings.empty());
}

TEST_F(ProductDataAnswers, InstalledModelsOfOneLanguage) {
  AddRecord(u"Ordan A", u"PRINTERLANG=PCL6;");
  AddRecord(u"Ordan Global B", u"PRINTERLANG=PCL6;");
  AddRecord(u"Ordan C kvnd-walkup", u"PRINTERLANG=PCL6;");
  AddRecord(u"Ordan D", u"PRINTERLANG=PScript;");
  ProductData oProduct;
  oProduct.Initialize(nullptr, CXString(), ProductData::MT_NONE, CXString());
  EXPECT_TRUE(oProduct.IsPrinterLocalPrinter());

  struct Case {
    ULONGLONG ullPdl;
    std::vector<std::u16string> expected;
  } kaCases[] = {
      {0x40, {u"Kept", u"Ordan A"}},
      {0x200, {u"Kept", u"Ordan D"}},
      {0x240, {u"Kept"}},  // two bits: nothing added, the markers still filtered
      {0x1, {u"Kept"}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.ullPdl);
    std::set<CXString, CXStringCodeUnitLess> setModels{CXString(u"Kept"), CXString(u"Old Roamline 1"),
                                                       CXString(u"x Ordan Hallmere")};
    oProduct.EnumerateInstalledDriverModels(setModels, c.ullPdl);
    std::vector<std::u16string> names;
    for (const CXString& krcsName : setModels) names.push_back(Str(krcsName));
    EXPECT_EQ(names, c.expected);
  }
}
