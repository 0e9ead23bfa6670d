// Auto-configuration over SNMP against snmpd answering from a MIB file,
// through the product's mapping file.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AutoConfig.h"
#include "BidiTestSupport.h"
#include "DeviceInterfaceTestAccess.h"
#include "DataModelManager.h"
#include "DevlinkPeers.h"
#include "DownloadModelTestSupport.h"
#include "PeerProgram.h"
#include "Printer.h"
#include "SnmpdPeer.h"

namespace {

using biditest::Text;
const char16_t kszDevice[] = u"192.0.2.61";

const char kMib[] =
    ".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.1\n"
    ".1.3.6.1.2.1.43.5.1.1.1.1 integer 3\n"
    ".1.3.6.1.2.1.43.9.2.1.4.1.1 string Tray 1\n"
    ".1.3.6.1.2.1.43.9.2.1.4.1.3 string Finisher X\n"
    ".1.3.6.1.2.1.43.90.1 string Ninety\n"
    ".1.3.6.1.2.1.43.99.1 octet 01 00 20\n"
    ".1.3.6.1.4.1.253.50.1 string alpha\n"
    ".1.3.6.1.4.1.253.50.2 string beta\n"
    ".1.3.6.1.4.1.253.50.3 string gamma\n"
    ".1.3.6.1.4.1.253.60.1 string round\n"
    ".1.3.6.1.4.1.253.60.2 string about\n"
    "@loop .1.3.6.1.4.1.253.60\n";

std::string Pairs(AutoConfig& ro) {
  std::vector<CXString> vFeatures, vValues;
  ro.GetFeatureValuePairs(vFeatures, vValues);
  std::string str;
  for (size_t i = 0; i < vFeatures.size(); ++i) {
    for (const WCHAR* p = vFeatures[i].GetLpcwstr(); *p; ++p) str.push_back(static_cast<char>(*p));
    str += "=";
    for (const WCHAR* p = vValues[i].GetLpcwstr(); *p; ++p) str.push_back(static_cast<char>(*p));
    str += ";";
  }
  return str;
}

class AutoConfigTest : public biditest::BidiTest {
 protected:
  void StartAgent(const std::string& krstrMib = kMib) {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
    ASSERT_TRUE(m_oAgent.Start(krstrMib));
    DevlinkPeers::MapAddressToLoopbackPort(kszDevice, m_oAgent.Port());
  }
  // One run of a new object over the mapping file; the pairs it found.
  std::string Run(const std::string& krstrFile, const std::u16string& krstrProduct = u"TST1",
                  const char16_t* pszPort = kszDevice) {
    MakeProduct(krstrProduct, u"AUTO=TST\\auto.txt;");
    WriteProductFile(ProductData::PD_AUTO, krstrFile);
    AutoConfig oAutoConfig{CXString(u"public")};
    oAutoConfig.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(pszPort), m_apoProduct.get(), false);
    m_fLastSuccess = oAutoConfig.GetBidiSuccessStatus();
    return Pairs(oAutoConfig);
  }
  ByteBuffer Cached() { return biditest::CachedBytes(m_hPrinter, kszDevice, u"XAutoConfig", AutoConfig::kdwCrcSeed); }

  ordantest::SnmpdPeer m_oAgent;
  bool m_fLastSuccess = false;
};

TEST_F(AutoConfigTest, TheMappingFileTurnsAnswersIntoOptionValues) {
  StartAgent();
  const struct {
    const char* pszName;
    std::string strFile;
    std::string strPairs;
  } kaCases[] = {
      {"a variable from a walked row's index builds the next identifier",
       "ACF_SEQUENCE_CONTAINS;*VARbin*;1.3.6.1.2.1.43.9.2.1.4;\nFinisher;ACF_GET_INDEX;\nend;\n"
       "ACF_VALUE_EQUALS_MAP;installable-output-delivery-unit-actual;1.3.6.1.2.1.43.9.2.1.4.1.*VARbin*;\n"
       "Finisher X;office-finisher-b4;\nend;\n",
       "installable-output-delivery-unit-actual=office-finisher-b4;"},
      {"an UNSPECIFIED variable skips the entries that refer to it",
       "ACF_VALUE_EQUALS_MAP;*VARx*;1.3.6.1.2.1.43.5.1.1.1.1;\n9;found;\ndefault;UNSPECIFIED;\nend;\n"
       "ACF_VALUE_EQUALS_MAP;k1;1.3.6.1.2.1.43.9.2.1.4.1.*VARx*;\nTray;v1;\ndefault;d1;\nend;\n",
       "k1=d1;"},
      {"two references are not substituted",
       "ACF_VALUE_EQUALS_MAP;*VARa*;1.3.6.1.2.1.43.5.1.1.1.1;\n3;1;\nend;\n"
       "ACF_VALUE_EQUALS_MAP;k1;1.3.6.1.2.1.43.9.2.1.4.*VARa*.*VARa*;\nTray;v1;\ndefault;d1;\nend;\n",
       "k1=d1;"},
      {"containment: a walk of .43.9 runs through .43.90, the last matching row wins",
       "ACF_SEQUENCE_CONTAINS;k2;1.3.6.1.2.1.43.9;\nNinety;v90;\nTray;vtray;\nend;\n", "k2=v90;"},
      {"the equals types compare by containment too",
       "ACF_SEQUENCE_EQUALS;k5;1.3.6.1.4.1.253.50;\neta;veta;\nlpha;valpha;\nend;\n", "k5=veta;"},
      {"the priority rule only moves to a higher mapping",
       "ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH;k3;1.3.6.1.4.1.253.50;\ngamma;vg;\nbeta;vb;\nalpha;va;\nend;\n"
       "ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH;k4;1.3.6.1.4.1.253.50;\nalpha;va;\nbeta;vb;\nend;\n"
       "ACF_SEQUENCE_CONTAINS_OID;k6;1.3.6.1.4.1.253.50;\n50.3;v3;\n50.1;v1;\nend;\n"
       "ACF_SEQUENCE_CONTAINS_OID;k7;1.3.6.1.4.1.253.50;\n50.1;v1;\n50.3;v3;\nend;\n",
       "k3=vg;k4=va;k6=v3;k7=v1;"},
      {"a file without end puts every later line into the first entry",
       "ACF_VALUE_EQUALS_MAP;k6;1.3.6.1.2.1.43.5.1.1.1.1;\ndefault;d6;\n"
       "ACF_VALUE_EQUALS_MAP;k7;1.3.6.1.2.1.1.2.0;\ndefault;d7;\n",
       "k6=d7;"},
      {"integers match as decimal text, octets that are no text as hex pairs",
       "ACF_VALUE_EQUALS_MAP;k12;1.3.6.1.2.1.43.5.1.1.1.1;\n3;vthree;\nend;\n"
       "ACF_VALUE_CONTAINS_MAP;k11;1.3.6.1.2.1.43.99.1;\n01 00 20;vhex;\nend;\n",
       "k12=vthree;k11=vhex;"},
      {"comments, blank lines and trailing blanks before ';'",
       "comment;anything;\n\n  \nACF_VALUE_EQUALS_MAP ;k13  ;1.3.6.1.2.1.43.5.1.1.1.1 ;\r\n   3  ;v13 ;\r\nend;\r\n",
       "k13=v13;"},
      {"an unknown query type queries nothing and keeps its default",
       "ACF_SOMETHING;k14;1.3.6.1.2.1.43.5.1.1.1.1;\n3;v14;\ndefault;d14;\nend;\n", "k14=d14;"},
      {"a device answering in a circle ends the walk",
       "ACF_SEQUENCE_CONTAINS;k15;1.3.6.1.4.1.253.60;\nabout;v15;\nend;\n", "k15=v15;"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.strPairs, Run(c.strFile));
    EXPECT_TRUE(m_fLastSuccess);
  }
}

TEST_F(AutoConfigTest, ModelDefaultsApplyOnTheFirstRunOnlyAndTheLastDefaultWins) {
  StartAgent();
  const std::string kstrFile =
      "ACF_NONE;k8;1.1;\nmodel-default;Ordan Bidi Test;m8;\ndefault;d8;\nend;\n"
      "ACF_NONE;k9;1.1;\ndefault;d9;\nmodel-default;Ordan Bidi Test;m9;\nend;\n"
      "ACF_NONE;k10;1.1;\ndefault;d10;\nmodel-default;Other Model;m10;\nend;\n";
  Printer oPrinter(m_hPrinter);
  EXPECT_EQ(nullptr, oPrinter.GetPrinterData(m_hPrinter, u"AutoConfigHasRun"));
  EXPECT_EQ("k8=d8;k9=m9;k10=d10;", Run(kstrFile));
  ByteBuffer buf;
  ASSERT_TRUE(oPrinter.GetPrinterData(u"AutoConfigHasRun", buf));
  EXPECT_EQ(ByteBuffer::createFromLongValue(1), buf);
  EXPECT_EQ("k8=d8;k9=d9;k10=d10;", Run(kstrFile));  // not the first run
}

TEST_F(AutoConfigTest, AStapleFreeFinisherRowRefinesTheFinisherOfTheConfiguredProduct) {
  StartAgent(std::string(kMib) + ".1.3.6.1.2.1.43.30.1.1.10.1 string Staple-Free Finisher\n");
  const std::string kstrFile =
      "ACF_SEQUENCE_CONTAINS;installable-output-delivery-unit-actual;1.3.6.1.2.1.43.9.2.1.4;\n"
      "Finisher;office-finisher-b4;\nend;\n"
      "ACF_SEQUENCE_CONTAINS;k2;1.3.6.1.2.1.43.9.2.1.4;\nFinisher;c4-type-finisher;\nend;\n";
  EXPECT_EQ("installable-output-delivery-unit-actual=office-finisher-b5;k2=c5-type-finisher;", Run(kstrFile, u"F5R0"));
  EXPECT_EQ("installable-output-delivery-unit-actual=office-finisher-b4;k2=c4-type-finisher;", Run(kstrFile, u"TST1"));
}

TEST_F(AutoConfigTest, AnUnreachableDeviceQueriesNothingAndCachesNothing) {
  DevlinkPeers::MapAddressToLoopbackPort(kszDevice, 9);  // no agent there
  EXPECT_EQ("k1=d1;", Run("ACF_VALUE_EQUALS_MAP;k1;1.3.6.1.2.1.1.2.0;\n1.3;v1;\ndefault;d1;\nend;\n"));
  EXPECT_FALSE(m_fLastSuccess);
  EXPECT_TRUE(Cached().empty());
}

TEST_F(AutoConfigTest, TheCacheCountLeavesVariablesOutAndACutCacheKeepsTheCompletePairs) {
  StartAgent();
  Run("ACF_VALUE_EQUALS_MAP;*VARx*;1.3.6.1.2.1.43.5.1.1.1.1;\n3;3;\nend;\n"
      "ACF_VALUE_EQUALS_MAP;k1;1.3.6.1.2.1.43.9.2.1.4.1.*VARx*;\nFinisher;v1;\nend;\n"
      "ACF_NONE;k2;1.1;\nend;\n");
  const ByteBuffer kbuf = Cached();
  ASSERT_GE(kbuf.size(), 4u);
  EXPECT_EQ(2, kbuf.getAsIntValue());
  AutoConfig oReader{CXString()};
  ByteBuffer buf = kbuf;
  ASSERT_TRUE(AutoConfigTestAccess::Unpack(oReader, buf));
  EXPECT_EQ("k1=v1;k2=;", AutoConfigTestAccess::CachedPairs(oReader));
  for (size_t cb : {kbuf.size() - 1, size_t(14), size_t(5), size_t(4), size_t(3), size_t(0)}) {
    SCOPED_TRACE(cb);
    ByteBuffer bufCut;
    bufCut.assign(kbuf.begin(), kbuf.begin() + static_cast<std::ptrdiff_t>(cb));
    ASSERT_TRUE(AutoConfigTestAccess::Unpack(oReader, bufCut));
    EXPECT_EQ(cb == kbuf.size() - 1 ? "k1=v1;" : "", AutoConfigTestAccess::CachedPairs(oReader));
  }
  ByteBuffer bufForged = ByteBuffer::createFromLongValue(0x7FFFFFFF);  // a count with nothing behind it
  ASSERT_TRUE(AutoConfigTestAccess::Unpack(oReader, bufForged));
  EXPECT_EQ(0u, AutoConfigTestAccess::CachedEntries(oReader));
}

TEST_F(AutoConfigTest, AnUnknownKeywordRaisesTheDictionarysError) {
  StartAgent();
  MakeProduct(u"TST1", u"AUTO=TST\\auto.txt;");
  WriteProductFile(ProductData::PD_AUTO, "ACF_NONE;no-such-feature-keyword;1.1;\ndefault;on;\nend;\n");
  AutoConfig oAutoConfig{CXString()};
  oAutoConfig.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(kszDevice), m_apoProduct.get(), false);
  try {
    oAutoConfig.UpdateDataModel(&Model(), &Model().GetFeatureServices(), &Model().GetCapabilitiesIntegrator());
    ADD_FAILURE() << "no exception";
  } catch (const OrdanException& kro) {
    EXPECT_EQ(0, kro.GetExceptionMesage().Compare(
                     u"Could not find the requested entry with key=no-such-feature-keyword\r\n"));
  }
}

TEST_F(AutoConfigTest, EachModelItUpdatesTakesTheDevicesValuesNotTheFirstModel) {
  // A device interface outlives the models built over it (a program builds
  // one job's model after another): each update goes into the model that
  // asks, never into the first one, which may be gone.
  StartAgent();
  MakeProduct(u"TST1", u"AUTO=TST\\auto.txt;");
  WriteProductFile(ProductData::PD_AUTO,
                   "ACF_SEQUENCE_CONTAINS;installable-output-delivery-unit-actual;1.3.6.1.2.1.43.9.2.1.4;\n"
                   "Finisher;office-finisher-b4;\nend;\n");
  AutoConfig oAutoConfig{CXString(u"public")};
  oAutoConfig.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(kszDevice), m_apoProduct.get(), false);
  ASSERT_TRUE(oAutoConfig.GetBidiSuccessStatus());
  const SettingIdentifier kFinisher =
      dlmodel::Path({u"installable-options-actual-col", u"installable-output-delivery-unit-actual"});
  dlmodel::TableSource oInstallable({{{u"installable-options-actual-col", u"installable-output-delivery-unit-actual"},
                                      {u"office-finisher-b4", u"office-finisher-b5"}}});
  auto Built = [&] {
    auto apo = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                  nullptr, false, false);
    std::vector<DataSource*> vpo{&m_oSource, &oInstallable};
    apo->PopulateFromSourceData(vpo, false);
    return apo;
  };
  // The first model is still there, so that the second one cannot take its place.
  const std::unique_ptr<DataModelManager> kapoFirst = Built(), kapoSecond = Built();
  for (DataModelManager* poModel : {kapoFirst.get(), kapoSecond.get()}) {
    SCOPED_TRACE(poModel == kapoFirst.get() ? "first model" : "second model");
    EXPECT_NE(u"office-finisher-b4", dlmodel::OptionOf(*poModel, kFinisher));
    oAutoConfig.UpdateDataModel(poModel, &poModel->GetFeatureServices(), &poModel->GetCapabilitiesIntegrator());
    EXPECT_EQ(u"office-finisher-b4", dlmodel::OptionOf(*poModel, kFinisher));
  }
}

}  // namespace
