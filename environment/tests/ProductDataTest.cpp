/*
 * Follows product data from map files through two static caches and a compressed per-printer table
 * to the values a ProductData object gives out. A scan fills both caches under the queue's name,
 * or under "Transient" without a printer: m_productMappings holds one text per model and is what
 * gets stored, m_oProductMappings is the list in which validation looks up a model. Because the
 * caches outlive the objects, the fixtures empty them around each test, and some tests empty them
 * halfway to force a read of the stored table. Caches and printer values have to be in place
 * before an object is constructed, since construction does the look-up.
 */
#include "ProductData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../datamodel/DataModelIds.h"
#include "../../utilities/configuration/tests/ConfigurationTestSupport.h"
#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "CriticalResource.h"
#include "Devmode.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "MappingData.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "ProcessAdministrator.h"
#include "Registry.h"
#include "SourceTree.h"
#include "ProductDataTestAccess.h"
#include "Spooler.h"

namespace DM = DataModelIds;

using texttest::CheckReports;
using texttest::Str;

namespace {

std::string FixtureHostPath() {
  return ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture";
}

// The length is passed along, so the result does not depend on a terminating null.
CXString ProductWindowsPath(const std::string& host) {
  const std::u16string w = plat::ToWindowsPath(host);
  return CXString(w.data(), static_cast<int>(w.size()));
}

// These members are static. Entries left by one test would validate models in the next, and a
// leftover path would point its objects at the sample package.
void ResetProductDataCaches() {
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
}

// A transient object over the sample package.
class ProductDataFixture : public ::testing::Test {
 protected:
  // The path is set after the reset, which empties it, and before the scan, which is given no
  // folder and so takes the transient path. The null printer handle makes the entries go under
  // "Transient".
  void SetUp() override {
    ResetProductDataCaches();
    ProductData::m_sTransientPath = ProductWindowsPath(FixtureHostPath());
    m_oScanner.Initialize(nullptr, CXString(), ProductData::MT_NONE, CXString());
    m_oScanner.UpdateRegistryMappings(CXString(), true);
  }
  void TearDown() override { ResetProductDataCaches(); }

  // The index operator makes an empty list for a missing name, so a test whose scan found nothing
  // fails on a size.
  const std::vector<MappingData>& Entries() { return ProductData::m_oProductMappings[CXString(u"Transient")]; }

  ProductData m_oScanner;
};

}  // namespace

// ---------------------------------------------------------------------------
// Mapping records

TEST(MappingDataTest, GetDataReadsTheFirstOccurrenceOfTheKey) {
  // The key is looked for as plain text, and its value runs from the equals sign to the next
  // semicolon or the end. In "AUTO=a.xml;PDL=p.xml;" the key PDL gives "p.xml". Blanks belong to
  // the value, so " 45 " comes back with both of them, and a key without an equals sign gives
  // nothing.
  struct Case {
    const char16_t* pszMapData;
    const char16_t* pszKey;
    const char16_t* pszExpected;
  } kaCases[] = {
      {u"AUTO=a.xml;PDL=p.xml;", u"PDL", u"p.xml"},
      {u"AUTO=a.xml;PDL=p.xml;", u"RATEDSPEED", u""},
      {u"XPDL=a;PDL=b", u"PDL", u"a"},  // found inside another key
      {u"RATEDSPEED=45", u"RATEDSPEED", u"45"},
      {u"RATEDSPEED= 45 ;", u"RATEDSPEED", u" 45 "},
      {u"RATEDSPEED", u"RATEDSPEED", u""},
      {u"   ", u"PDL", u""},
  };
  for (const Case& c : kaCases) {
    const MappingData oData(CXString(u"Model"), CXString(c.pszMapData));
    EXPECT_EQ(Str(oData.GetData(c.pszKey, true)), std::u16string(c.pszExpected)) << texttest::Narrow(CXString(c.pszMapData));
  }
}

TEST(MappingDataTest, BlankDataAndTheCapabilitiesFileCheck) {
  CheckReports oReports;
  // A text of blanks counts as no map data at all, so even the capabilities file is not reported
  // as missing.
  const MappingData oBlank(CXString(u"M"), CXString(u"  "));
  EXPECT_TRUE(oBlank.GetData(u"XMLCONSTRAINT", true).IsEmpty());
  EXPECT_TRUE(oBlank.GetData(u"Dvcf", true).IsEmpty());
  EXPECT_EQ(oReports.Count(), 0);

  // Once there is map data, a missing capabilities file is reported; the report quotes the
  // condition that failed.
  const MappingData oMissing(CXString(u"M"), CXString(u"PDL=p;"));
  EXPECT_TRUE(oMissing.GetData(u"dvcf", true).IsEmpty());
  EXPECT_TRUE(oReports.Has(u"csValue.GetLength()"));
  const MappingData oSpace(CXString(u"M"), CXString(u"Dvcf= "));
  // The count is taken after the report above and must not grow: a single blank has length 1 and
  // passes as a value.
  const int iBefore = oReports.Count();
  EXPECT_EQ(Str(oSpace.GetData(u"Dvcf", true)), u" ");
  EXPECT_EQ(oReports.Count(), iBefore);
}

TEST(MappingDataTest, ConstraintFileNameFromFamilyPathAndProductName) {
  // The name is made of the family path, a backslash where needed, the product name and ".roz".
  // "C:\\Fx2\\" already ends in one, and a product name that starts with a dot is joined without
  // any, which gives "C:\\Fx3.x.roz". Each row has its own family path because the result is
  // remembered under it, and a repeated path could be answered from the registry.
  struct Case {
    const char16_t* pszMapData;
    const char16_t* pszExpected;
  } kaCases[] = {
      {u"FAMPATH=C:\\Fx1;PRODUCTNAME=abc", u"C:\\Fx1\\abc.roz"},
      {u"FAMPATH=C:\\Fx2\\;PRODUCTNAME=abc", u"C:\\Fx2\\abc.roz"},
      {u"FAMPATH=C:\\Fx3;PRODUCTNAME=.x", u"C:\\Fx3.x.roz"},
  };
  // The default is empty, so an empty result means that nothing was remembered for this family.
  auto Remembered = [](const CXString& krcsFamily) {
    return Str(OrdanUtilities::GetStringValueFromRegistry(Hkey_Local_Machine_Printer_Driver_V5,
                                                          u"XMLConstraint", krcsFamily, CXString(), false));
  };
  {
    // The remembered name is a machine-wide setting: an administrator's to write.
    const ordantest::ProcessAdministrator kAdministrator;
    for (const Case& c : kaCases) {
      const MappingData oData(CXString(u"M"), CXString(c.pszMapData));
      EXPECT_EQ(Str(oData.GetData(u"XMLCONSTRAINT", true)), std::u16string(c.pszExpected));
      // Remembered under the family path for the next look-up.
      EXPECT_EQ(Remembered(oData.GetData(u"FAMPATH", true)), std::u16string(c.pszExpected));
    }
  }
  // Another user gets the same name; the registry refuses to remember it.
  const plat::Identity::ThreadScope kUser(plat::Identity::Account(u"mapping-user", false));
  // FxUser occurs in none of the rows above, so neither the name nor the registry check can be met
  // by something the administrator stored.
  const MappingData oData(CXString(u"M"), CXString(u"FAMPATH=C:\\FxUser;PRODUCTNAME=abc"));
  EXPECT_EQ(Str(oData.GetData(u"XMLCONSTRAINT", true)), u"C:\\FxUser\\abc.roz");
  EXPECT_EQ(Remembered(CXString(u"C:\\FxUser")), u"");
}

TEST(MappingDataTest, EntryTextAndModelMatching) {
  // The text before the first comma is the model, and the pieces after it are the system object
  // ids without their leading blank.
  const MappingData oData(CXString(u"Model X 1, 1.2.3, 1.2.4"), CXString());
  EXPECT_EQ(Str(oData.GetModel()), u"Model X 1");
  std::vector<CXString> vecIds;
  oData.GetSysObjectIds(vecIds);
  ASSERT_EQ(vecIds.size(), 2u);
  EXPECT_EQ(Str(vecIds[0]), u"1.2.3");
  EXPECT_EQ(Str(vecIds[1]), u"1.2.4");

  // vecIds still holds two ids here. A size of 1 afterwards shows that the call replaces the
  // contents and does not append, and that a trailing comma yields one empty id.
  const MappingData oTrailingComma(CXString(u"A B,"), CXString());
  oTrailingComma.GetSysObjectIds(vecIds);
  ASSERT_EQ(vecIds.size(), 1u);
  EXPECT_TRUE(vecIds[0].IsEmpty());

  // The company's name may be missing on one side, but case and spacing count: "Model  5" has an
  // empty word between its two blanks and does not match.
  const MappingData oOrdan(CXString(u"Ordan Model 5"), CXString());
  EXPECT_TRUE(oOrdan.MatchesModel(u"Model 5"));
  EXPECT_TRUE(oOrdan.MatchesModel(u"Ordan Model 5"));
  EXPECT_FALSE(oOrdan.MatchesModel(u"Model  5"));
  EXPECT_FALSE(oOrdan.MatchesModel(u"model 5"));
  EXPECT_TRUE(MappingData(CXString(u"Ordan"), CXString()).MatchesModel(u"Ordan"));

  const MappingData oIds(CXString(u"M, 1.2.3"), CXString());
  EXPECT_TRUE(oIds.MatchesSysObjectId(u"1.2.3"));
  EXPECT_TRUE(oIds.MatchesSysObjectId(u"1.2.3.4.5"));
  EXPECT_FALSE(oIds.MatchesSysObjectId(u"1.2.30"));
  EXPECT_FALSE(oIds.MatchesSysObjectId(u"0.1.2.3"));
}

// ---------------------------------------------------------------------------
// The stored table

// A destination outside product data takes any source; into product data a
// versioned source needs a family folder of 3 or 4 characters right after
// "V5.0", and an unversioned one only goes to the two older products.
// Words between single spaces, in order, the company's name left out
// wherever it stands; an empty word counts like any other.
TEST(MappingDataTest, ModelMatchingWordByWord) {
  // Both "Office Ordan C5540" and "Office C5540 Ordan" reduce to Office, C5540 and match. "Office
  // C5540 " has a third, empty word and does not. "Ordan" alone reduces to no words, while an
  // empty text is one empty word, so these two differ. "OrdanX" and "ordan" are ordinary words,
  // not the company's name.
  struct Case {
    const char16_t* entry;
    const char16_t* model;
    bool match;
  };
  const Case kCases[] = {
      {u"Ordan Office C5540 MFP", u"Office C5540 MFP", true},
      {u"Office C5540 MFP", u"Ordan Office C5540 MFP", true},
      {u"Office Ordan C5540", u"Office C5540 Ordan", true},
      {u"Ordan Office C5540", u"Office C5540 MFP", false},
      {u"Office C5540 MFP", u"Office C5540", false},
      {u"Office C5540", u"Office C5541", false},
      {u"Office C5540", u"Office C5540 ", false},
      {u"Office  C5540", u"Office  C5540", true},
      {u" Office", u"Office", false},
      {u"OrdanX Office", u"Office", false},
      {u"Ordan", u"Ordan Ordan", true},
      {u"Ordan", u"", false},
      {u"", u"", true},
      {u"ordan Office", u"Office", false},
  };
  for (const Case& k : kCases) {
    EXPECT_EQ(MappingData(CXString(k.entry), CXString()).MatchesModel(CXString(k.model)), k.match)
        << texttest::Narrow(CXString(k.entry)) << " / " << texttest::Narrow(CXString(k.model));
  }
}

TEST(ProductDataSourcePathTest, ProductDataTakesOnlyFamilyFoldersOrTheOlderProducts) {
  // The refused lengths lie around the limits: AB has 2 characters, ABCDE has 5, and the doubled
  // backslash gives an empty folder name. ABCD is enough without a file after it, and "V5.0" need
  // not be the first folder of the source. Case counts in the destination, so "od4m" is not the
  // older product, and "product data" escapes the rule altogether.
  const struct {
    const char16_t* pszSource;
    const char16_t* pszDestination;
    bool fValid;
  } kaCases[] = {
      {u"..\\..\\x.dll", u"C:\\Language Data", true},
      {u"V5.0\\AB\\x.map", u"C:\\Temp", true},
      {u"V5.0\\ABC\\x.map", u"C:\\D\\Product Data\\M", true},
      {u"V5.0\\ABCD\\sub\\x.map", u"C:\\D\\Product Data\\M", true},
      {u"V5.0\\ABCD", u"C:\\D\\Product Data\\M", true},
      {u"dcp\\V5.0\\ABC\\x.map", u"C:\\D\\Product Data\\M", true},
      {u"V5.0\\AB\\x.map", u"C:\\D\\Product Data\\M", false},
      {u"V5.0\\ABCDE\\x.map", u"C:\\D\\Product Data\\M", false},
      {u"V5.0\\\\x.map", u"C:\\D\\Product Data\\M", false},
      {u"V5.0", u"C:\\D\\Product Data\\M", true},  // nothing follows: the component is "V5.0" itself
      {u"V5.0\\AB\\V5.0\\ABC\\x.map", u"C:\\D\\Product Data\\M", false},  // the first "V5.0" counts
      {u"x.map", u"C:\\D\\Product Data\\M", false},
      {u"x.map", u"C:\\D\\Product Data\\4520", true},
      {u"x.map", u"C:\\D\\Product Data\\OD4M Series", true},
      {u"x.map", u"C:\\D\\Product Data\\od4m", false},
      {u"x.map", u"C:\\D\\product data\\M", true},  // not a product-data folder by its spelling
  };
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    const auto& c = kaCases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    EXPECT_EQ(c.fValid, ProductData::IsValidProductDataSourcePath(CXString(c.pszSource), CXString(c.pszDestination)));
  }
}

TEST(ProductDataStoredFormTest, RoundTripInModelOrder) {
  // B goes in first, so finding A at the front of the bytes shows that the order comes from the
  // map's sorting and not from insertion.
  ProductData::ModelMappings oMappings;
  oMappings.emplace(CXString(u"B, 1.2"), CXString(u"PDL=b;"));
  oMappings.emplace(CXString(u"A"), CXString(u"PDL=a;"));
  const ByteBuffer buf = ProductData::SerializeProductMappings(oMappings);
  // Count 2, then A's texts first: 2-byte length 2, 'A'.
  ASSERT_GE(buf.size(), 8u);
  // The count takes four bytes with the low one first. At offset 4 starts the byte length of A's
  // text, one character of two bytes, and at offset 6 the character itself.
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[4], 2);
  EXPECT_EQ(buf[6], 'A');

  std::vector<MappingData> vecEntries;
  ProductData::DeserializeProductMappings(buf, vecEntries);
  ASSERT_EQ(vecEntries.size(), 2u);
  EXPECT_EQ(Str(vecEntries[0].GetModel()), u"A");
  EXPECT_EQ(Str(vecEntries[1].GetModel()), u"B");
  EXPECT_EQ(Str(vecEntries[1].GetData(u"PDL", true)), u"b");
  // The id after the comma is part of the stored model text and has to survive the round trip:
  // "1.2" then covers 1.2.7.
  EXPECT_TRUE(vecEntries[1].MatchesSysObjectId(u"1.2.7"));
}

TEST(ProductDataStoredFormTest, TrailingNulOfTheMapDataIsDropped) {
  ByteBuffer buf = ByteBuffer::createFromLongValue(1);
  // The lengths are in bytes: 2 for "M", then 6 for "a", ";" and a null character. The null is
  // counted in the length but must not reach the text, or comparing with "a;" would fail.
  const BYTE record[] = {2, 0, 'M', 0, 6, 0, 'a', 0, ';', 0, 0, 0};
  buf.appendLpbyte(record, sizeof(record));
  std::vector<MappingData> vecEntries;
  ProductData::DeserializeProductMappings(buf, vecEntries);
  ASSERT_EQ(vecEntries.size(), 1u);
  EXPECT_EQ(Str(vecEntries[0].GetMapData()), u"a;");

  // A count of zero empties the list.
  ProductData::DeserializeProductMappings(ByteBuffer::createFromLongValue(0), vecEntries);
  EXPECT_TRUE(vecEntries.empty());
}

TEST(ProductDataStoredFormTest, DamagedBlocksThrowAndLeaveTheListAlone) {
  const BYTE kaCut[] = {1, 0, 0, 0, 8, 0, 'M', 0};                 // text runs past the end
  // Six bytes follow the length of 3, so there is no lack of data; the odd length itself must
  // cause the exception, since a character takes two bytes.
  const BYTE kaOdd[] = {1, 0, 0, 0, 3, 0, 'M', 0, 'x', 0, 0, 0};   // odd byte length
  // The count reads as 0x7FFFFFFF with only six bytes behind it. The expected exception has to
  // come from running out of bytes; an allocation failure while making room for that many entries
  // would be another type and fail the test.
  const BYTE kaHuge[] = {0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 'M', 0, 0, 0};  // count far beyond the bytes
  const BYTE kaShort[] = {1, 0};                                    // not even a count
  const std::vector<std::vector<BYTE>> vecBlocks = {{std::begin(kaCut), std::end(kaCut)},
                                                    {std::begin(kaOdd), std::end(kaOdd)},
                                                    {std::begin(kaHuge), std::end(kaHuge)},
                                                    {std::begin(kaShort), std::end(kaShort)}};
  for (const auto& block : vecBlocks) {
    ByteBuffer buf(block.data(), static_cast<DWORD>(block.size()));
    // The list starts with one entry, so a reader that clears or fills it before the whole block
    // has been read would be noticed.
    std::vector<MappingData> vecEntries(1);
    EXPECT_THROW(ProductData::DeserializeProductMappings(buf, vecEntries), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(vecEntries.size(), 1u);
  }
}

TEST(ProductDataStoredFormTest, TooLongTextIsRefused) {
  ProductData::ModelMappings oMappings;
  // The length field has two bytes and counts bytes. 32768 characters need 65536, one more than it
  // can hold; 32767 need 65534 and fit.
  oMappings.emplace(CXString(u"A"), CXString(u'x', 32768));
  EXPECT_THROW(ProductData::SerializeProductMappings(oMappings), ExceptionInvalidArgument);
  oMappings.begin()->second = CXString(u'x', 32767);
  EXPECT_NO_THROW(ProductData::SerializeProductMappings(oMappings));
}

// ---------------------------------------------------------------------------
// Map files, validation and values

TEST_F(ProductDataFixture, MapFilesFillBothCaches) {
  const ProductData::ModelMappings& kroMappings = ProductData::m_productMappings[CXString(u"Transient")];
  // models.map (3), DCP Alpha (1), DCP Beta (2: a line without a colon ends the file).
  EXPECT_EQ(kroMappings.size(), 6u);
  // No model is defined twice in the sample package, so both caches have the same size here; the
  // next test shows them drift apart.
  EXPECT_EQ(Entries().size(), 6u);

  // ALL_MODELS gives its data once to every model defined before it.
  const auto it = kroMappings.find(CXString(u"Ordan Sample 5000 Plus"));
  ASSERT_NE(it, kroMappings.end());
  // The whole text is compared, so a second copy of the ALL_MODELS part at the end would fail. The
  // blank within "PScript, PCL6" belongs to the value.
  EXPECT_EQ(Str(it->second),
            u"CONTROLLERFAMILY=T;COMPANYNAME=OR;PLATFORMVERSION=2.5;VTKQ_SUPPORT=1.0;VTKQPARTIALSUPPORT=full-support;"
            u"SETHIGHRESOLUTION1200=Yes;SETHIGHQUALITY300=no;FAMPATH=S5K;XMLCONSTRAINT=S5K\\constraints.roz;PMM=DCP Alpha\\S5K.pmm;PRINTERLANG=PScript, PCL6;");
  const auto it7000 = kroMappings.find(CXString(u"Ordan Sample 7000"));
  ASSERT_NE(it7000, kroMappings.end());
  EXPECT_NE(Str(it7000->second).find(u"PRINTERLANG=PScript, PCL6;"), std::u16string::npos);
  // The record cut short by a line without a colon keeps its model with what it had.
  const auto it3100 = kroMappings.find(CXString(u"Ordan Sample 3100"));
  ASSERT_NE(it3100, kroMappings.end());
  EXPECT_TRUE(it3100->second.IsEmpty());
  // Reading stopped at the line without a colon, so the model that follows it in the file is
  // unknown.
  EXPECT_EQ(kroMappings.count(CXString(u"Ordan Sample 3200")), 0u);

  // models.map defines models but is no DCP, so two entries come from the three sources.
  const auto mapDcp = m_oScanner.GetDCPMap();
  ASSERT_EQ(mapDcp.size(), 2u);
  EXPECT_EQ(Str(mapDcp.at(CXString(u"DCP Alpha"))), u"5.980.1.7");
  EXPECT_EQ(Str(mapDcp.at(CXString(u"DCP Beta"))), u"5.979.3.1");
}

TEST_F(ProductDataFixture, ASecondDefinitionAddsAnEntryButKeepsTheStoredText) {
  texttest::TempFolder oFolder;
  oFolder.Write("again.map", "Model: Ordan Sample 7000\nFAMPATH: OTHER\n");
  m_oScanner.UpdateRegistryMappings(oFolder.Path(), false);
  const ProductData::ModelMappings& kroMappings = ProductData::m_productMappings[CXString(u"Transient")];
  // The map keeps the first text of a model, while the list takes both definitions, the new one at
  // its end. Anyone changing the scan has to keep this order, because validation stops at the
  // first match and must still find S7K, not OTHER.
  EXPECT_EQ(kroMappings.size(), 6u);
  EXPECT_EQ(Str(kroMappings.at(CXString(u"Ordan Sample 7000"))).find(u"OTHER"), std::u16string::npos);
  ASSERT_EQ(Entries().size(), 7u);
  EXPECT_EQ(Str(Entries().back().GetData(u"FAMPATH", true)), u"OTHER");

  // Validation takes the first entry of the model.
  ProductData oProduct(nullptr, CXString(u"Sample 7000"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  EXPECT_EQ(Str(oProduct.GetPrinterProductUniqueId()), u"S7K");
}

TEST_F(ProductDataFixture, DataBeforeAnyModelLineIsReportedAndGivenToNone) {
  texttest::TempFolder oFolder;
  // The first line contains a colon, so it does not end the file and Lone is still reached. PDL
  // comes before any model line; its value is reported and dropped, and is not saved up for the
  // model after it.
  oFolder.Write("orphan.map", "comment; a: b\nPDL: x.pdl\nModel: Lone\n");
  CheckReports oReports;
  m_oScanner.UpdateRegistryMappings(oFolder.Path(), false);
  EXPECT_TRUE(oReports.Has(u"productNames.size()"));
  EXPECT_TRUE(ProductData::m_productMappings[CXString(u"Transient")].at(CXString(u"Lone")).IsEmpty());
}

TEST_F(ProductDataFixture, ModelIdentityAndValues) {
  // The object is asked for the name without the company; GetModelName gives the full name from
  // the entry.
  ProductData oProduct(nullptr, CXString(u"Sample 5000"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ASSERT_TRUE(oProduct.IsInitialized());
  ASSERT_TRUE(oProduct.IsValidated());
  EXPECT_EQ(Str(oProduct.GetModelName()), u"Ordan Sample 5000");
  EXPECT_EQ(Str(oProduct.GetPrinterProductUniqueId()), u"S5K");
  EXPECT_EQ(oProduct.GetControllerFamily(true), DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS);
  EXPECT_EQ(oProduct.GetCompanyName(), DataModelIds::VAL_PRINTER_COMPANY_NAME_ORDAN);
  EXPECT_DOUBLE_EQ(oProduct.GetPlatformVersion(), 2.5);
  EXPECT_TRUE(oProduct.IsVTKQSupported());
  EXPECT_TRUE(oProduct.IsSetHighResolution1200());
  EXPECT_FALSE(oProduct.IsSetHighQuality300());
  EXPECT_FALSE(oProduct.IsSetHighSpeed300());

  CXString csPath;
  ASSERT_TRUE(oProduct.GetPath(ProductData::PD_XML_CONSTRAINT, csPath));
  // The map data holds the relative "S5K\\constraints.roz"; GetPath puts the product root and the
  // version folder in front.
  EXPECT_EQ(Str(csPath), Str(ProductData::m_sTransientPath) + u"\\V5.0\\S5K\\constraints.roz");
  // Path items and plain values have separate getters. Asking GetPath for the company name,
  // GetInfo for the constraint path, or either for a number that is no item returns false, with
  // one report for each call.
  CheckReports oReports;
  EXPECT_FALSE(oProduct.GetPath(ProductData::PD_COMPANY_NAME, csPath));
  EXPECT_FALSE(oProduct.GetInfo(ProductData::PD_XML_CONSTRAINT, csPath));
  EXPECT_FALSE(oProduct.GetInfo(ProductData::InfoType(23), csPath));
  EXPECT_EQ(oReports.Count(), 3);
  // The string still had the constraint path in it at first. It ends up empty, so a caller who
  // overlooks the false does not go on with an old path.
  EXPECT_FALSE(oProduct.GetInfo(ProductData::PD_RATED_SPEED, csPath));
  EXPECT_TRUE(csPath.IsEmpty());
}

TEST_F(ProductDataFixture, ValidationBySysObjectIdAndUsbProductId) {
  // The match type decides what the text is compared with, here the ids behind the model name in
  // the entry.
  ProductData oBySnmp(nullptr, CXString(u"1.3.6.1.4.1.9999.2.1"), ProductData::MT_SYS_OBJECT_ID_ONLY, CXString());
  EXPECT_TRUE(oBySnmp.IsValidated());
  EXPECT_EQ(Str(oBySnmp.GetModelName()), u"Ordan Sample 5000");

  ProductData oByUsb(nullptr, CXString(u"0x7A01"), ProductData::MT_USB_PRODUCT_ID, CXString());
  EXPECT_TRUE(oByUsb.IsValidated());
  EXPECT_EQ(Str(oByUsb.GetPrinterProductUniqueId()), u"S7K");
  EXPECT_EQ(oByUsb.GetControllerFamily(true), DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE);
  EXPECT_TRUE(oByUsb.IsSetHighSpeed300());
  EXPECT_FALSE(oByUsb.IsVTKQSupported());

  // The hexadecimal digits are compared as text, so 0x7a01 does not find the entry of 0x7A01.
  ProductData oCase(nullptr, CXString(u"0x7a01"), ProductData::MT_USB_PRODUCT_ID, CXString());
  EXPECT_FALSE(oCase.IsValidated());

  // MT_MODEL_NAME without a printer falls back to the fallback model.
  ProductData oFallback(nullptr, CXString(u"Unknown"), ProductData::MT_MODEL_NAME, CXString(u"Sample 9000"));
  EXPECT_TRUE(oFallback.IsValidated());
  EXPECT_EQ(Str(oFallback.GetPrinterProductUniqueId()), u"S9K");
}

TEST_F(ProductDataFixture, ControllerFamilyFallbacksAndPlatformVersion) {
  // An unknown code without an alternative is the newest family, unreported.
  ProductData o9000(nullptr, CXString(u"Sample 9000"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  CheckReports oReports;
  EXPECT_EQ(o9000.GetControllerFamily(true), DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE);
  EXPECT_EQ(oReports.Count(), 0);
  EXPECT_DOUBLE_EQ(o9000.GetPlatformVersion(), 0.0);

  // No code at all: unspecified, reported when asked to.
  ProductData o3000(nullptr, CXString(u"Sample 3000"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  // The same object is asked twice, silently first. The value is the same both times, so the flag
  // affects the report and not the result.
  EXPECT_EQ(o3000.GetControllerFamily(false), DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(oReports.Count(), 0);
  EXPECT_EQ(o3000.GetControllerFamily(true), DataModelIds::VAL_UNSPECIFIED);
  EXPECT_TRUE(oReports.Has(u"eController != VAL_UNSPECIFIED"));
  // A version text too long for its buffer counts as none.
  EXPECT_DOUBLE_EQ(o3000.GetPlatformVersion(), 0.0);
}

TEST_F(ProductDataFixture, InitialisationStatesAndCopies) {
  // Two states are kept apart: initialised means that a look-up was made, validated means that it
  // found something. A default object has neither, and an unknown or empty name gives the first
  // alone.
  ProductData oEmpty;
  EXPECT_FALSE(oEmpty.IsInitialized());

  ProductData oUnknown(nullptr, CXString(u"No Such Model"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  EXPECT_TRUE(oUnknown.IsInitialized());
  EXPECT_FALSE(oUnknown.IsValidated());
  CheckReports oReports;
  CXString csName;
  // The call succeeds with an empty name and a report, so its return value does not tell whether
  // the model is known; IsValidated does.
  EXPECT_TRUE(oUnknown.GetInfo(ProductData::PD_MODEL_NAME, csName));
  EXPECT_TRUE(csName.IsEmpty());
  EXPECT_TRUE(oReports.Has(u"m_bModelNameValidated"));

  ProductData oEmptyName(nullptr, CXString(), ProductData::MT_MODEL_NAME_ONLY, CXString());
  EXPECT_TRUE(oEmptyName.IsInitialized());

  // None of the sample entries has FAM1 as its family, so with this match type the text itself is
  // taken as the family.
  ProductData oFamily(nullptr, CXString(u"FAM1"), ProductData::MT_PRODUCT_FAMILY, CXString());
  EXPECT_TRUE(oFamily.IsValidated());
  EXPECT_EQ(Str(oFamily.GetPrinterProductUniqueId()), u"FAM1");

  ProductData oSource(nullptr, CXString(u"Sample 7000"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ProductData oCopy;
  oCopy = oSource;
  EXPECT_TRUE(oCopy.IsInitialized());
  EXPECT_TRUE(oCopy.IsValidated());
  EXPECT_EQ(Str(oCopy.GetPrinterProductUniqueId()), u"S7K");
  EXPECT_DOUBLE_EQ(oCopy.GetPlatformVersion(), 1.2);
  // Through the reference the next line assigns the object to itself. An assignment that cleared
  // its members before copying would lose S7K here.
  const ProductData& kroSame = oCopy;
  oCopy = kroSame;  // copying onto itself changes nothing
  EXPECT_EQ(Str(oCopy.GetPrinterProductUniqueId()), u"S7K");
}

// ---------------------------------------------------------------------------
// The print-quality resolution of a DEVMODE

TEST_F(ProductDataFixture, MergeMsResolutionForPrintQualityLevel) {
  ProductData o5000(nullptr, CXString(u"Sample 5000"), ProductData::MT_MODEL_NAME_ONLY, CXString());  // 1200
  ProductData o7000(nullptr, CXString(u"Sample 7000"), ProductData::MT_MODEL_NAME_ONLY, CXString());  // speed 300
  // The result is 600 unless the model allows another value for the wanted quality: 1200 for the
  // highest resolution on the 5000, 300 for high speed on the 7000. Bit 6 of ullFields must be set
  // for anything to be written; 0xBF has the other low bits but lacks 0x40, so that row stays
  // unchanged, as does the row without a product.
  struct Case {
    ProductData* pProduct;
    DataModelIds::tagValueEnum eQuality;
    ULONGLONG ullFields;
    SHORT sExpected;  // 0: unchanged
  } kaCases[] = {
      {&o5000, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION, 0x40, 1200},
      {&o7000, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION, 0x40, 600},
      {&o5000, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY, 0x40, 600},  // "no"
      {&o7000, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED, 0xFFFFFFFFFFULL, 300},
      {&o5000, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED, 0x40, 600},
      {&o5000, DM::VAL_PRINT_QUALITY_LEVEL_ENHANCED, 0x40, 600},
      {&o5000, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION, 0xBF, 0},  // no bit 6
      {nullptr, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION, 0x40, 0},
  };
  for (const Case& c : kaCases) {
    // -4 and 7 equal none of the expected results, so a field that was left alone can be told from
    // one that was written. Both resolution fields get the same value, and dmFields must keep its
    // bits.
    DEVMODEW oDevmode = {};
    oDevmode.dmPrintQuality = -4;
    oDevmode.dmYResolution = 7;
    oDevmode.dmFields = 0x1234;
    OrdanUtilities::MergeMsResolutionForPrintQualityLevel(&oDevmode, c.pProduct, nullptr, c.eQuality, c.ullFields);
    EXPECT_EQ(oDevmode.dmPrintQuality, c.sExpected != 0 ? c.sExpected : -4) << c.eQuality;
    EXPECT_EQ(oDevmode.dmYResolution, c.sExpected != 0 ? c.sExpected : 7) << c.eQuality;
    EXPECT_EQ(oDevmode.dmFields, 0x1234u);
  }
  // Without a DEVMODE there is nothing to compare; the call just has to return.
  OrdanUtilities::MergeMsResolutionForPrintQualityLevel(nullptr, &o5000, nullptr,
                                                        DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED, 0x40);
}

// ---------------------------------------------------------------------------
// A printer's stored table

namespace {

// The queue lives in the fresh platform root, so the root is set up first and the handle is closed
// before the root goes. xProdUID and xModelId are what an object falls back on when the table does
// not know its model.
class ProductDataPrinterTest : public configtest::FreshPlatformRoot {
 protected:
  void SetUp() override {
    FreshPlatformRoot::SetUp();
    ResetProductDataCaches();
    m_hPrinter = configtest::AddTestPrinter(u"Sample Queue", u"IP_10.0.0.5");
    ASSERT_NE(nullptr, m_hPrinter);
    SetString(u"xProdUID", u"S5K0");
    SetString(u"xModelId", u"Ordan Sample 3000");
  }
  void TearDown() override {
    // TearDown also runs when the ASSERT in SetUp has failed, and then there is no handle to
    // close.
    if (m_hPrinter) ClosePrinter(m_hPrinter);
    ResetProductDataCaches();
    FreshPlatformRoot::TearDown();
  }
  // Printer data takes raw bytes, so the text is written as UTF-16 with the low byte first and its
  // terminating null: "S5K0" becomes 10 bytes.
  void SetString(const char16_t* pszName, const std::u16string& value) {
    std::vector<BYTE> b;
    for (char16_t c : value + u'\0') {
      b.push_back(static_cast<BYTE>(c & 0xFF));
      b.push_back(static_cast<BYTE>(c >> 8));
    }
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", pszName, REG_SZ, b.data(),
                                               static_cast<DWORD>(b.size())));
  }
  // The bytes go in as they are, without compression or checks, which lets a test plant a damaged
  // table.
  void SetStored(const ByteBuffer& buf) {
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"XProductData", REG_BINARY,
                                               const_cast<BYTE*>(buf.data()), static_cast<DWORD>(buf.size())));
  }
  HANDLE m_hPrinter = nullptr;
};

}  // namespace

TEST_F(ProductDataPrinterTest, TheScannedTableIsStoredAndReadBackByLaterObjects) {
  // Nothing stored yet: the model falls back to the printer's model id and
  // the family is the product unique id.
  ProductData oFirst(m_hPrinter, CXString(u"Sample 7000"), ProductData::MT_MODEL_NAME, CXString());
  EXPECT_FALSE(oFirst.IsValidated());
  EXPECT_EQ(Str(oFirst.GetPrinterProductUniqueId()), u"S5K0");
  EXPECT_TRUE(oFirst.GetIsPrinterLocal());

  oFirst.UpdateRegistryMappings(ProductWindowsPath(FixtureHostPath() + "/V5.0"), true);
  // With the caches still filled, the next object could take its entries from memory and the
  // stored table would not be tested.
  ResetProductDataCaches();

  ProductData oLater(m_hPrinter, CXString(u"Sample 7000"), ProductData::MT_MODEL_NAME, CXString());
  ASSERT_TRUE(oLater.IsValidated());
  EXPECT_EQ(Str(oLater.GetPrinterProductUniqueId()), u"S7K");
  EXPECT_EQ(oLater.GetControllerFamily(true), DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE);
  // Read back in model order.
  const std::vector<MappingData>& krvecEntries = ProductData::m_oProductMappings[CXString(u"Sample Queue")];
  ASSERT_EQ(krvecEntries.size(), 6u);
  // The scan need not find the models in this order; the stored form is sorted by model, so 3000
  // comes first and 9000 last.
  EXPECT_EQ(Str(krvecEntries.front().GetModel()), u"Ordan Sample 3000");
  EXPECT_EQ(Str(krvecEntries.back().GetModel()), u"Ordan Sample 9000");

  // An unknown model on a printer: the printer's model id, the unique id as family.
  ProductData oFallback(m_hPrinter, CXString(u"No Such Model"), ProductData::MT_MODEL_NAME, CXString());
  EXPECT_TRUE(oFallback.IsValidated());
  EXPECT_EQ(Str(oFallback.GetModelName()), u"Ordan Sample 3000");
  EXPECT_EQ(Str(oFallback.GetPrinterProductUniqueId()), u"S5K0");

  CXString csPath;
  // Two different families meet in this path. The folder name jqxS5K006Z contains the printer's
  // unique id S5K0, while the last part, S3K, is the FAMPATH of the fallback model Ordan Sample
  // 3000.
  ASSERT_TRUE(oFallback.GetPath(CXString(u"FAMPATH"), csPath));
  EXPECT_NE(Str(csPath).find(u"\\Product Data\\Public\\DCPs\\jqxS5K006Z\\V5.0\\S3K"), std::u16string::npos)
      << texttest::Narrow(csPath);
}

TEST_F(ProductDataPrinterTest, ADamagedStoredTableLeavesNoMapData) {
  ProductData::ModelMappings oMappings;
  oMappings.emplace(CXString(u"Ordan Sample 1"), CXString(u"FAMPATH=S1;"));
  ByteBuffer bufRecord = ProductData::SerializeProductMappings(oMappings);
  bufRecord.resize(bufRecord.size() - 3);  // the last text runs past the end
  ByteBuffer bufCompressed;
  // The cut record is compressed correctly, so unpacking succeeds and the damage shows only when
  // the entries are read. The second value below fails earlier, at unpacking, and has to end the
  // same way.
  CabCompressedBuffer::CompressBuffer(bufRecord.data(), static_cast<DWORD>(bufRecord.size()), bufCompressed, -1);

  const BYTE kaNotCompressed[] = {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 'b'};
  for (const ByteBuffer& krbufStored : {bufCompressed, ByteBuffer(kaNotCompressed, sizeof(kaNotCompressed))}) {
    // Without this the second pass would find the queue's list from the first and not read the
    // value just stored.
    ResetProductDataCaches();
    SetStored(krbufStored);
    CheckReports oReports;
    ProductData oProduct(m_hPrinter, CXString(u"Sample 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    // The intact table would have contained this model, so the failed validation is due to the
    // damage.
    EXPECT_FALSE(oProduct.IsValidated());
    EXPECT_TRUE(ProductData::m_oProductMappings[CXString(u"Sample Queue")].empty());
    EXPECT_TRUE(oReports.Contains(u"cannot be read"));
  }
}

namespace {

// Reads a printer-data value of the test printer; empty when absent.
std::vector<BYTE> ReadPrinterData(HANDLE hPrinter, const char16_t* pszName) {
  // The first call asks for the size and is expected to answer ERROR_MORE_DATA. Another result, or
  // a size of zero, returns an empty vector, so a caller cannot tell a missing value from an empty
  // one.
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  if (GetPrinterDataExW(hPrinter, u"PrinterDriverData", pszName, &dwType, nullptr, 0, &cbNeeded) !=
          ERROR_MORE_DATA ||
      cbNeeded == 0) {
    return {};
  }
  std::vector<BYTE> vec(cbNeeded);
  EXPECT_EQ(ERROR_SUCCESS,
            GetPrinterDataExW(hPrinter, u"PrinterDriverData", pszName, &dwType, vec.data(), cbNeeded, &cbNeeded));
  return vec;
}

// Pairs of bytes become characters, low byte first; an odd last byte is ignored and trailing nulls
// are dropped. A missing value reads as an empty string.
std::u16string ReadPrinterString(HANDLE hPrinter, const char16_t* pszName) {
  const std::vector<BYTE> vec = ReadPrinterData(hPrinter, pszName);
  std::u16string text;
  for (size_t i = 0; i + 1 < vec.size(); i += 2) text += static_cast<char16_t>(vec[i] | (vec[i + 1] << 8));
  while (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

}  // namespace

TEST_F(ProductDataPrinterTest, AnEmptyMappingSetIsNeverStored) {
  const BYTE kaOld[] = {1, 2, 3};
  // These three bytes are no valid table, but they are recognisable: after the refused write they
  // must still be there unchanged.
  SetStored(ByteBuffer(kaOld, sizeof(kaOld)));
  ProductData oProduct(m_hPrinter, CXString(u"Sample 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  texttest::TempFolder oEmpty;
  ProductData::m_oProductMappings.clear();
  CheckReports oReports;
  // The folder has no map files, so the set to be written is empty. Storing it would replace the
  // printer's table with one that knows no model.
  oProduct.UpdateRegistryMappings(oEmpty.Path(), true);
  EXPECT_TRUE(oReports.Contains(u"Must never write out an empty set of product data mappings!"));
  EXPECT_EQ(ReadPrinterData(m_hPrinter, u"XProductData"), std::vector<BYTE>(kaOld, kaOld + 3));
}

TEST_F(ProductDataPrinterTest, TheWriterDeletesOldMappingValuesOnlyWhenAsked) {
  // Deletion goes by the beginning "PDMap-" in this spelling. PDMapX lacks the hyphen and pdmap-2
  // differs in case, so both have to stay.
  SetString(u"PDMap-1", u"old");
  SetString(u"PDMapX", u"kept");
  SetString(u"pdmap-2", u"kept");
  const CXString csQueue(u"Sample Queue");
  // Both caches are filled by hand because each has its own part: this map is what the writer
  // stores, and the list below lets the object validate.
  ProductData::m_productMappings[csQueue].emplace(CXString(u"Ordan Sample 1"), CXString(u"FAMPATH=S1;"));
  ProductData::m_oProductMappings[csQueue].emplace_back(CXString(u"Ordan Sample 1"), CXString(u"FAMPATH=S1;"));
  ProductData oProduct(m_hPrinter, CXString(u"Sample 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ASSERT_TRUE(oProduct.IsValidated());

  ASSERT_TRUE(ProductDataTestAccess::StoreProductMappings(oProduct, false));
  EXPECT_FALSE(ReadPrinterData(m_hPrinter, u"XProductData").empty());
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"PDMap-1"), u"old");

  ASSERT_TRUE(ProductDataTestAccess::StoreProductMappings(oProduct, true));
  EXPECT_TRUE(ReadPrinterData(m_hPrinter, u"PDMap-1").empty());
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"PDMapX"), u"kept");
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"pdmap-2"), u"kept");

  // What was written reads back.
  std::vector<MappingData> vecEntries;
  ByteBuffer bufStored;
  // The stored value is compressed, so it has to be unpacked before the entries can be read.
  const std::vector<BYTE> vecStored = ReadPrinterData(m_hPrinter, u"XProductData");
  ByteBuffer bufCompressed(vecStored.data(), static_cast<DWORD>(vecStored.size()));
  CabCompressedBuffer::UncompressBuffer(bufCompressed, bufStored);
  ProductData::DeserializeProductMappings(bufStored, vecEntries);
  ASSERT_EQ(vecEntries.size(), 1u);
  EXPECT_EQ(Str(vecEntries[0].GetModel()), u"Ordan Sample 1");
}

TEST_F(ProductDataPrinterTest, ProductValuesAreWrittenIntoThePrinterData) {
  const CXString csQueue(u"Sample Queue");
  // The keys in the map data and the printer's value names differ: COLORCAPABLE ends up in xColor
  // and PCL6LANGLEVELLOW in XPCL6LangLevelLow. The entry has no high level, so no value is created
  // for it.
  ProductData::m_oProductMappings[csQueue].emplace_back(CXString(u"Ordan Colour 1"),
                                                        CXString(u"FAMPATH=C1;COLORCAPABLE=Color;PCL6LANGLEVELLOW=2;"));
  ProductData::m_oProductMappings[csQueue].emplace_back(CXString(u"Ordan Mono 1"), CXString(u"FAMPATH=M1;"));

  ProductData oColour(m_hPrinter, CXString(u"Colour 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  oColour.UpdateRegistryWithProductDataValues();
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"xColor"), u"Color");
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"XPCL6LangLevelLow"), u"2");
  EXPECT_TRUE(ReadPrinterData(m_hPrinter, u"XPCL6LangLevelHigh").empty());
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"xHylCurrentModel"), u"Ordan Colour 1");
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"xCurrentProdUID"), u"C1");

  // The mono entry has no colour key. An old value is then neither overwritten nor removed, while
  // the model name and the family are replaced on each update.
  SetString(u"xColor", u"stale");
  ProductData oMono(m_hPrinter, CXString(u"Mono 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  oMono.UpdateRegistryWithProductDataValues();
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"xColor"), u"stale");  // absent: not written
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"xHylCurrentModel"), u"Ordan Mono 1");
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"xCurrentProdUID"), u"M1");

  // Without a validated model both are written all the same, and reported.
  ProductData oNone(m_hPrinter, CXString(u"No Such"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  CheckReports oReports;
  oNone.UpdateRegistryWithProductDataValues();
  EXPECT_TRUE(oReports.Has(u"m_bModelNameValidated"));
  // The value held "Ordan Mono 1" before, so the empty result shows that the old name does not
  // remain.
  EXPECT_EQ(ReadPrinterString(m_hPrinter, u"xHylCurrentModel"), u"");
}

TEST_F(ProductDataPrinterTest, APrinterWithoutProductIdHasNoModelAndNoPaths) {
  const CXString csQueue(u"Sample Queue");
  ProductData::m_oProductMappings[csQueue].emplace_back(CXString(u"Ordan Sample 1"),
                                                        CXString(u"FAMPATH=S1;XMLCONSTRAINT=c.roz;PDL=p.xml;"));
  // The id is removed before the object is constructed. The cached entry would match the name, yet
  // without an id the model does not validate.
  ASSERT_EQ(ERROR_SUCCESS, DeletePrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID"));
  ProductData oProduct(m_hPrinter, CXString(u"Sample 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  EXPECT_TRUE(oProduct.IsInitialized());
  EXPECT_FALSE(oProduct.IsValidated());
  // The text lets the test see that a refused GetPath leaves its output alone, with an item type
  // as well as with a key name.
  CXString csPath(u"untouched");
  for (ProductData::InfoType eType : {ProductData::PD_XML_CONSTRAINT, ProductData::PD_PDL, ProductData::PD_AUTO}) {
    SCOPED_TRACE(static_cast<int>(eType));
    EXPECT_FALSE(oProduct.GetPath(eType, csPath));
  }
  EXPECT_FALSE(oProduct.GetPath(CXString(u"FAMPATH"), csPath));
  EXPECT_EQ(Str(csPath), u"untouched");

  // Handles 0 and -1 are no printer: transient, and local.
  for (HANDLE hNone : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    ProductData oTransient(hNone, CXString(u"Sample 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    EXPECT_FALSE(oTransient.IsValidated());  // the "Transient" cache is empty
    EXPECT_TRUE(oTransient.GetIsPrinterLocal());
    EXPECT_TRUE(oTransient.IsPrinterLocalPrinter());
  }
  // Being local does not depend on the product id: the queue without one still counts as local.
  EXPECT_TRUE(oProduct.IsPrinterLocalPrinter());
}
