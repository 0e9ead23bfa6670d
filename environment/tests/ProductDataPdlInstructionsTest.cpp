#include <gtest/gtest.h>

#include <string>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "ByteBuffer.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "ProductDataTestAccess.h"

using pdtest::MakeCab;
using pdtest::WriteFile;

namespace {

std::string PdlText(const ByteBuffer& krbuf) { return std::string(krbuf.begin(), krbuf.end()); }

// Two features: Duplex with values and qualifiers, Staple with a group
// before its first item, an item without its own group, and two equal
// records.
const char kszCommands[] =
    "<FeatureSet><Description>Duplex</Description>\n"
    "  <FeatureItem><Description>On</Description>\n"
    "    <Instruction>@PJL SET DUPLEX=\"ON\"</Instruction><PDLSet><PDL>PJL</PDL></PDLSet>\n"
    "    <Instruction>&lt;&lt;/Duplex true&gt;&gt;</Instruction><PDLSet><PDL>PS</PDL></PDLSet>\n"
    "    <Instruction>&esc;&amp;l1S</Instruction><PDLSet><PDL>pcl5</PDL></PDLSet>\n"
    "    <Instruction>Q only</Instruction><PDLSet><PDL>PS</PDL><Qualifier>Q</Qualifier></PDLSet>\n"
    "  </FeatureItem>\n"
    "  <FeatureItem><Description>Off</Description>\n"
    "    <Instruction>first</Instruction><PDLSet><PDL>PS</PDL></PDLSet>\n"
    "    <Instruction>second</Instruction><PDLSet><PDL>PS</PDL></PDLSet>\n"
    "    <Instruction>no language</Instruction><PDLSet></PDLSet>\n"
    "    <Instruction>six</Instruction><PDLSet><PDL>PCL6</PDL></PDLSet>\n"
    "  </FeatureItem>\n"
    "</FeatureSet>\n"
    "<FeatureSet><Description>Staple</Description>\n"
    "  <Instruction>before items</Instruction><PDLSet><PDL>PS</PDL></PDLSet>\n"
    "  <FeatureItem><Description>None</Description></FeatureItem>\n"
    "  <FeatureItem><Description>One</Description>\n"
    "    <Instruction>one</Instruction><PDLSet><PDL>PS</PDL></PDLSet>\n"
    "  </FeatureItem>\n"
    "</FeatureSet>\n"
    "<FeatureSet>no description</FeatureSet>\n"
    "<FeatureSet><Description>Open</Description><FeatureItem><Description>X</Description>\n"
    "  <Instruction>unclosed</Instruction><PDLSet><PDL>PS</PDL></PDLSet>\n"
    "</FeatureSet>\n";

class ProductDataPdlInstructionsTest : public ::testing::Test {
 protected:
  void Load(const char* pszText, bool fAddLineEnd) {
    ProductDataTestAccess::ParsePdlInstructions(m_oProduct, CXString(pszText), fAddLineEnd);
  }
  bool Find(const char16_t* pszFeature, const char16_t* pszItem, ProductData::PdlType eType,
            const char16_t* pszQualifier, std::string& rstrOut) {
    ByteBuffer buf;
    buf.append(CXString(u"untouched"));
    const bool fFound = m_oProduct.FindPDLInstruction(CXString(pszFeature), CXString(pszItem), eType,
                                                      CXString(pszQualifier), buf, nullptr);
    rstrOut = fFound ? PdlText(buf) : std::string();
    return fFound;
  }
  ProductData m_oProduct;
};

}  // namespace

TEST_F(ProductDataPdlInstructionsTest, RecordsAreFoundByFeatureItemTypeAndQualifier) {
  Load(kszCommands, false);
  const struct {
    const char16_t* pszFeature;
    const char16_t* pszItem;
    ProductData::PdlType eType;
    const char16_t* pszQualifier;
    const char* pszExpected;  // null: not found
  } kaCases[] = {
      {u"Duplex", u"On", ProductData::PDL_TYPE_PCL, u"", "@PJL SET DUPLEX=ON"},  // quotes removed
      {u"Duplex", u"On", ProductData::PDL_TYPE_PS, u"", "<</Duplex true>>"},
      {u"Duplex", u"On", ProductData::PDL_TYPE_PCL5, u"", "\x1b&l1S"},  // lower-case "pcl5"
      {u"Duplex", u"On", ProductData::PDL_TYPE_PS, u"Q", "<</Duplex true>>"},  // empty answers any
      {u"Duplex", u"Off", ProductData::PDL_TYPE_PS, u"", "first"},                           // the first of two
      {u"Duplex", u"Off", ProductData::PDL_TYPE_PCL6, u"", "six"},
      {u"Duplex", u"Off", ProductData::PDL_TYPE_UNKNOWN, u"", "no language"},
      {u"duplex", u"On", ProductData::PDL_TYPE_PS, u"", nullptr},  // case counts
      {u"Staple", u"", ProductData::PDL_TYPE_PS, u"", nullptr},    // before the first item
      {u"Staple", u"None", ProductData::PDL_TYPE_PS, u"", nullptr},  // no group of its own
      {u"Staple", u"One", ProductData::PDL_TYPE_PS, u"", "one"},
      {u"Open", u"X", ProductData::PDL_TYPE_PS, u"", nullptr},  // the item is never closed
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszFeature) + u"/" + c.pszItem));
    std::string strOut;
    EXPECT_EQ(Find(c.pszFeature, c.pszItem, c.eType, c.pszQualifier, strOut), c.pszExpected != nullptr);
    if (c.pszExpected != nullptr) {
      EXPECT_EQ(strOut, c.pszExpected);
    }
  }
}

TEST_F(ProductDataPdlInstructionsTest, AQualifiedRecordAnswersOnlyItsQualifier) {
  Load("<FeatureSet><Description>F</Description><FeatureItem><Description>V</Description>"
       "<Instruction>q</Instruction><PDLSet><PDL>PS</PDL><Qualifier>Q</Qualifier></PDLSet>"
       "</FeatureItem></FeatureSet>",
       false);
  const struct {
    const char16_t* pszQualifier;
    bool fFound;
  } kaCases[] = {{u"Q", true}, {u"", false}, {u"q", false}, {u"R", false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszQualifier)));
    std::string strOut;
    EXPECT_EQ(Find(u"F", u"V", ProductData::PDL_TYPE_PS, c.pszQualifier, strOut), c.fFound);
  }
}

TEST_F(ProductDataPdlInstructionsTest, TheLineEndFlagEndsPostScriptAndPjlButNotPcl5OrPcl6) {
  Load(kszCommands, true);
  const struct {
    const char16_t* pszItem;
    ProductData::PdlType eType;
    bool fLineEnd;
  } kaCases[] = {{u"On", ProductData::PDL_TYPE_PCL, true},
                 {u"On", ProductData::PDL_TYPE_PS, true},
                 {u"On", ProductData::PDL_TYPE_PCL5, false},
                 {u"Off", ProductData::PDL_TYPE_PCL6, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(static_cast<int>(c.eType));
    std::string strOut;
    ASSERT_TRUE(Find(u"Duplex", c.pszItem, c.eType, u"", strOut));
    EXPECT_EQ(strOut.size() >= 2 && strOut.compare(strOut.size() - 2, 2, "\r\n") == 0, c.fLineEnd);
  }
}

TEST_F(ProductDataPdlInstructionsTest, MissingClosingTagsEndTheReading) {
  const char* const kaTexts[] = {
      "<FeatureSet><Description>F</Description><FeatureItem><Description>V</Description><Instruction>x",
      ("<FeatureSet><Description>F</Description><FeatureItem><Description>V</Description><Instruction>x"
       "</Instruction><PDLSet><PDL>PS</PDL></FeatureItem></FeatureSet>"),
      "<FeatureSet><Description>F<FeatureItem><Description>V</Description></FeatureItem></FeatureSet>",
      "<FeatureSet><FeatureItem></FeatureSet>",
  };
  for (const char* pszText : kaTexts) {
    SCOPED_TRACE(pszText);
    ProductData oProduct;
    ProductDataTestAccess::ParsePdlInstructions(oProduct, CXString(pszText), false);
    EXPECT_TRUE(ProductDataTestAccess::PdlInstructions(oProduct).empty());
  }
}

namespace {
class ProductDataPdlCommandFileTest : public pdtest::ProductCabTest {};
}  // namespace

TEST_F(ProductDataPdlCommandFileTest, TheCommandFileIsLoadedOnceWithTheFirstRequestsLineEnds) {
  WriteFile(ProductCabPath(), MakeCab({{"V5.0\\TST\\models.map", pdtest::ModelsMap()},
                                       {"V5.0\\TST\\pdl.xml", kszCommands}}));
  HANDLE h = AddPrinter(u"P1");
  ProductData oProduct(h, CXString(u"Ordan Test 1"), ProductData::MT_MODEL_NAME, CXString());
  ASSERT_TRUE(oProduct.IsValidated());
  ByteBuffer buf;
  ASSERT_TRUE(oProduct.GetPDLCommand(CXString(u"Duplex"), CXString(u"On"), ProductData::PDL_TYPE_PCL, buf, nullptr,
                                     CXString(), true));
  EXPECT_EQ(PdlText(buf), "@PJL SET DUPLEX=ON\r\n");
  ASSERT_TRUE(oProduct.GetPDLCommand(CXString(u"Duplex"), CXString(u"On"), ProductData::PDL_TYPE_PCL, buf, nullptr,
                                     CXString(), false));
  EXPECT_EQ(PdlText(buf), "@PJL SET DUPLEX=ON\r\n");
  EXPECT_FALSE(oProduct.GetPDLCommand(CXString(u"Duplex"), CXString(u"Sideways"), ProductData::PDL_TYPE_PCL, buf,
                                      nullptr, CXString(), false));
  EXPECT_EQ(PdlText(buf), "@PJL SET DUPLEX=ON\r\n");  // left as it was
}
