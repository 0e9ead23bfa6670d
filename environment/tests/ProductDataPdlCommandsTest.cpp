#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../testsupport/PeerProgram.h"
#include "../../utilities/configuration/tests/ConfigurationTestSupport.h"
#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "ByteBuffer.h"
#include "ProductData.h"
#include "ProductDataTestAccess.h"
#include "ScratchFolder.h"

using texttest::CheckReports;
using texttest::Str;

namespace {

std::vector<BYTE> Convert(const char16_t* pszText, void* pContext = nullptr) {
  ByteBuffer buf;
  EXPECT_TRUE(ProductDataTestAccess::ConvertAmpCommands(CXString(pszText), buf, pContext));
  return std::vector<BYTE>(buf.begin(), buf.end());
}

std::u16string NameOf(const ProductData::AMPCMD& krCommand) { return std::u16string(krCommand.szName); }

}  // namespace

TEST(ProductDataAmpCommandTable, HoldsTheCommandsSortedOnceEachWithTheirKinds) {
  size_t nCount = 0;
  const ProductData::AMPCMD* paCommands = ProductDataTestAccess::GetAmpCommands(nCount);
  ASSERT_EQ(nCount, 263u);
  for (size_t i = 0; i < nCount; ++i) {
    const std::u16string name = NameOf(paCommands[i]);
    SCOPED_TRACE(texttest::Narrow(CXString(name.c_str())));
    ASSERT_LT(name.size(), 32u);
    EXPECT_EQ(name.front(), u'&');
    EXPECT_EQ(name.back(), u';');
    // Strictly ascending in code-unit order: sorted and unique.
    if (i > 0) {
      EXPECT_LT(NameOf(paCommands[i - 1]), name);
    }
    EXPECT_EQ(paCommands[i].bNumberFollows, name == u"&amp;");
    const bool fContext = name == u"&OriginXY;" || name == u"&PhysicalAreaXY;";
    const bool fUnreadable = name == u"&eOdq5x7;" || name == u"&eVQ215x315;" || name == u"&eVQStatement55x85;";
    const int32_t nExpectedType = fContext      ? (name == u"&OriginXY;" ? ProductData::AMP_ORIGIN_XY
                                                                         : ProductData::AMP_PHYSICAL_AREA_XY)
                                  : fUnreadable ? ProductData::AMP_NONE
                                                : ProductData::AMP_BYTE;
    EXPECT_EQ(paCommands[i].nType, nExpectedType);
    EXPECT_GE(paCommands[i].nValue, 0);
    EXPECT_LE(paCommands[i].nValue, 0xFF);
  }
}

TEST(ProductDataConvertAmpCommands, WritesTextCommandsAndNumbers) {
  struct Case {
    const char16_t* pszText;
    std::vector<BYTE> expected;
  } kaCases[] = {
      {u"", {}},
      {u"ABC", {0x41, 0x42, 0x43}},
      {u"&esc;E", {0x1B, 0x45}},
      {u"&lt;&gt;", {0x3C, 0x3E}},
      {u"&nbsp;", {0x20}},
      {u"&ccdil;", {0xE7}},
      {u"&eacute;&Ccedil;&yuml;&frac12;", {0xE9, 0xC7, 0xFF, 0xBD}},
      {u"&amp;", {0x26}},
      {u"&amp;x", {0x26, 0x78}},
      {u"&amp;#27", {0x1B}},
      {u"&amp;#300;", {0x2C, 0x01, 0x3B}},
      {u"&amp;#65536", {0x00, 0x00, 0x01}},
      {u"&amp;#", {0x00}},
      {u"&amp;#4294967296", {0x00}},
      {u"&amp;#4294967295X", {0xFF, 0xFF, 0xFF, 0xFF, 0x58}},
      {u"&amp;#99999999999999999999", {0xFF, 0xFF, 0x0F, 0x63}},  // 10^20 - 1 modulo 2^32
      {u"A&B", {0x41}},
      {u"A&", {0x41}},
      {u"&eVQ12x18;", {0xCA}},
      {u"&eVQ12_6x19_2;", {0xD1}},
      {u"&eA6Paper;&eEuroLegal;&eVQUpperCassette;", {0x11, 0x11, 0x11}},
      {u"x&BeginPage;&uint16_xy;y", {0x78, 0x43, 0xD1, 0x79}},
      {u"@PJL \u00e9", {0x40, 0x50, 0x4A, 0x4C, 0x20, 0xE9}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszText)));
    CheckReports oReports;
    EXPECT_EQ(Convert(c.pszText), c.expected);
    EXPECT_EQ(oReports.Count(), 0);
  }
}

TEST(ProductDataConvertAmpCommands, UnknownCommandsAreReportedAndWriteNothing) {
  struct Case {
    const char16_t* pszText;
    const char16_t* pszReported;
    std::vector<BYTE> expected;
  } kaCases[] = {
      {u"&Nothing;X", u"&Nothing;", {0x58}},
      {u"&LT;", u"&LT;", {}},  // case counts
      {u"&a&lt;", u"&a&lt;", {}},
      {u"&esc", u"", {}},  // no ";": dropped silently
      // Their bytes are not known: named, but written as unknown.
      {u"&eOdq5x7;", u"&eOdq5x7;", {}},
      {u"A&eVQ215x315;B", u"&eVQ215x315;", {0x41, 0x42}},
      {u"&eVQStatement55x85;", u"&eVQStatement55x85;", {}},
      // A name longer than any in the table is compared without truncation.
      {u"&eVQEnvelopeYouChoukei3GouAndMuchMoreThanThirtyTwo;", u"&eVQEnvelopeYouChoukei3GouAndMuchMore", {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszText)));
    CheckReports oReports;
    EXPECT_EQ(Convert(c.pszText), c.expected);
    if (*c.pszReported == 0) {
      EXPECT_EQ(oReports.Count(), 0);
    } else {
      EXPECT_EQ(oReports.Count(), 1);
      EXPECT_TRUE(oReports.Contains(c.pszReported)) << texttest::Narrow(CXString(oReports.Text().c_str()));
    }
  }
}

TEST(ProductDataConvertAmpCommands, ContextCommandsWriteTheCallersPage) {
  ProductData::PdlCommandContext oContext = {0x1234, 0x10, 0x100, 0x200};
  EXPECT_EQ(Convert(u"&OriginXY;", &oContext), (std::vector<BYTE>{0x34, 0x12, 0x10, 0x00}));
  EXPECT_EQ(Convert(u"&PhysicalAreaXY;", &oContext), (std::vector<BYTE>{0x00, 0x01, 0x00, 0x02}));
  ProductData::PdlCommandContext oWide = {0x12345, -1, 0, 0};
  EXPECT_EQ(Convert(u"&OriginXY;", &oWide), (std::vector<BYTE>{0x45, 0x23, 0xFF, 0xFF}));

  // No context: nothing is written and the omission is reported.
  for (const char16_t* pszText : {u"a&OriginXY;b", u"a&PhysicalAreaXY;b"}) {
    SCOPED_TRACE(texttest::Narrow(CXString(pszText)));
    CheckReports oReports;
    EXPECT_EQ(Convert(pszText), (std::vector<BYTE>{0x61, 0x62}));
    EXPECT_EQ(oReports.Count(), 1);
  }
}

TEST(ProductDataConvertAmpCommands, AppendsToWhatTheBufferHolds) {
  ByteBuffer buf;
  buf.appendByte(0x99);
  ProductDataTestAccess::ConvertAmpCommands(CXString(u"&cr;&lf;"), buf, nullptr);
  EXPECT_EQ(std::vector<BYTE>(buf.begin(), buf.end()), (std::vector<BYTE>{0x99, 0x0D, 0x0A}));
}

TEST(ProductDataOutputAMPValue, WritesEveryKindLittleEndian) {
  struct Case {
    int32_t nType;
    int32_t nValue;
    std::vector<BYTE> expected;
  } kaCases[] = {
      {ProductData::AMP_BYTE, 0x1FF, {0xFF}},
      {ProductData::AMP_WORD, 0x12345, {0x45, 0x23}},
      {ProductData::AMP_DWORD, 0x01020304, {0x04, 0x03, 0x02, 0x01}},
      {ProductData::AMP_NONE, 7, {}},
      {42, 7, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.nType);
    const ProductData::AMPCMD oCommand = {u"&x;", c.nValue, false, c.nType};
    ByteBuffer buf;
    ProductDataTestAccess::OutputAMPValue(buf, &oCommand, nullptr);
    EXPECT_EQ(std::vector<BYTE>(buf.begin(), buf.end()), c.expected);
  }
  CheckReports oReports;
  ByteBuffer buf;
  ProductDataTestAccess::OutputAMPValue(buf, nullptr, nullptr);
  EXPECT_TRUE(buf.empty());
  EXPECT_TRUE(oReports.Has(u"pAmpCmd"));
}

TEST(ProductDataPdlFile, FeatureBlocksAreCutOffInOrder) {
  CXString csText(u"head<FeatureSet>one</FeatureSet>mid<FeatureSet>two</FeatureSet>tail");
  CXString csFeature;
  ASSERT_TRUE(ProductDataTestAccess::GetPDLXMLFeature(csText, csFeature));
  EXPECT_EQ(Str(csFeature), u"<FeatureSet>one");
  EXPECT_EQ(Str(csText), u"mid<FeatureSet>two</FeatureSet>tail");
  ASSERT_TRUE(ProductDataTestAccess::GetPDLXMLFeature(csText, csFeature));
  EXPECT_EQ(Str(csFeature), u"<FeatureSet>two");
  EXPECT_EQ(Str(csText), u"tail");
  EXPECT_FALSE(ProductDataTestAccess::GetPDLXMLFeature(csText, csFeature));
  EXPECT_EQ(Str(csText), u"tail");
  EXPECT_EQ(Str(csFeature), u"<FeatureSet>two");

  // A closing tag before the opening one gives an empty block.
  CXString csBackwards(u"</FeatureSet>x<FeatureSet>");
  EXPECT_FALSE(ProductDataTestAccess::GetPDLXMLFeature(csBackwards, csFeature));
  EXPECT_TRUE(csFeature.IsEmpty());
  EXPECT_EQ(Str(csBackwards), u"x<FeatureSet>");
}

TEST(ProductDataPdlFile, LinesAndLanguageNames) {
  CXString csText(u"first \r\n\nlast");
  CXString csLine;
  EXPECT_TRUE(ProductDataTestAccess::GetPDLLine(csText, csLine));
  EXPECT_EQ(Str(csLine), u"first");
  EXPECT_FALSE(ProductDataTestAccess::GetPDLLine(csText, csLine));  // the empty line
  EXPECT_EQ(Str(csText), u"last");
  EXPECT_TRUE(ProductDataTestAccess::GetPDLLine(csText, csLine));
  EXPECT_EQ(Str(csLine), u"last");
  EXPECT_TRUE(csText.IsEmpty());

  struct Case {
    const char16_t* pszName;
    ProductData::PdlType eType;
  } kaCases[] = {
      {u"Pcl", ProductData::PDL_TYPE_PCL},         {u"pjl", ProductData::PDL_TYPE_PCL},
      {u"PCL5", ProductData::PDL_TYPE_PCL5},       {u"pcl6", ProductData::PDL_TYPE_PCL6},
      {u"ps", ProductData::PDL_TYPE_PS},           {u"PostScript", ProductData::PDL_TYPE_UNKNOWN},
      {u"", ProductData::PDL_TYPE_UNKNOWN},        {u"PCL ", ProductData::PDL_TYPE_UNKNOWN},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszName)));
    EXPECT_EQ(ProductDataTestAccess::GetPDLType(CXString(c.pszName)), c.eType);
  }
}

// iconv judges the bytes: the Latin-1 letters written as text and the same
// letters written through their commands are what windows-1252 holds for
// them.
TEST(ProductDataConvertAmpCommands, Latin1TextAndCommandsAgreeWithIconv) {
  const char kIconv[] = "/usr/bin/iconv";
  if (configtest::RunTool(kIconv, {"--version"}) != 0) ORDAN_PEER_MISSING("iconv");
  const ordantest::ScratchFolder oScratchFolder("ordan-config");
  const std::string& folder = oScratchFolder.Path();
  const std::string utf8 = "Caf\u00e9 \u00c6\u00f8 \u00bd\u00a3\u00a7 \u00ff\u00df";
  configtest::WriteFile(folder + "/text.txt", utf8);
  std::string expected;
  ASSERT_EQ(configtest::RunTool(kIconv, {"-f", "UTF-8", "-t", "WINDOWS-1252", folder + "/text.txt"}, &expected), 0);

  const std::vector<BYTE> vecExpected(expected.begin(), expected.end());
  EXPECT_EQ(Convert(u"Caf\u00e9 \u00c6\u00f8 \u00bd\u00a3\u00a7 \u00ff\u00df"), vecExpected);
  EXPECT_EQ(Convert(u"Caf&eacute; &AElig;&oslash; &frac12;&pound;&sect; &yuml;&szlig;"), vecExpected);
}
