// The accounting lines of the Corvane, Fennick and Pellor generators for the
// accounting data of the print-time prompt: which lines each system gives,
// and ids that stay one value on their line whatever they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesRawList.h"
#include "CIPAddress.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "PjlLineReader.h"
#include "Printer.h"
#include "PsInsertionCodeTestSupport.h"

namespace psgeneratoraccountingtest {

using psinsertioncodetest::Code;

bool Has(const std::string& krstr, const std::string& krstrPart) { return krstr.find(krstrPart) != std::string::npos; }

class PsGeneratorAccountingTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  void TearDown() override {
    CIPAddress::ClearHostInterfaceForTesting();
    psinsertioncodetest::PsInsertionCodeTest::TearDown();
  }
  // The device's accounting system, prompting for every job.
  void AccountingDevice(LONG lSystem) {
    AttributeBytesIndexedList oList;
    AttributeBytesRawList oInstalled;
    oInstalled.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION), AttributeBytesOptionValue(AttributeBytesValueId(lSystem))));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(1, oInstalled));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_LAST_UPDATED_BY_API), AttributeBytesBooleanValue(false));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_USE_LOGIN_NAME_STATUS), AttributeBytesBooleanValue(false));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
};

TEST_F(PsGeneratorAccountingTest, EachFamilyWritesTheLinesOfItsSystem) {
  struct Case {
    const char* pszName;
    const char16_t* pszFamily;
    const char16_t* pszModel;
    LONG lSystem, lTypeIndex;
    const char16_t* pszUser;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"Corvane, standard, general account", u"H", u"CV01", 7621, 1, u"u13",
       {"%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_USERID,u13\";\r\n",
        "%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_GENERALACCT,a14\";\r\n"},
       {}},
      {"Corvane, network, an id with a quote and a line feed", u"H", u"CV01", 7622, 0, u"u\"1\n%%EOF",
       {"%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_USERID,u'1 %%EOF\";\r\n",
        "%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_ACCTID,a14\";\r\n"},
       {}},
      {"Pellor, standard, group account", u"P", u"PL99", 7621, 2, u"u13",
       {"%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_GROUPACCT,a14\";\r\n"}, {}},
      {"Pellor model 2, network", u"P", u"PL02", 7622, 0, u"u13",
       {"%%OID_ATT_ACCOUNTING_INFORMATION \"u13|042a14\";\r\n"}, {"AVP"}},
      {"Pellor with the PJL comment header", u"P", u"QPC1", 7622, 0, u"u13",
       {"@PJL COMMENT OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_USERID,u13\";\r\n"}, {"%%OID_ATT_ACCOUNTING"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    Product(k.pszFamily, k.pszModel);
    AccountingDevice(k.lSystem);
    m_oPdev.SetStringItem(13, CXString(k.pszUser));
    m_oPdev.SetStringItem(14, CXString(u"a14"));
    m_oPdev.SetStringItem(25, CXString(u"b25"));
    m_oPdev.SetLongItem(15, k.lTypeIndex);
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    oCode.Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList, CXString(u"alice"), nullptr, false);
    EXPECT_TRUE(oCode.GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList));
    oList.UpdateDone();
    const std::string kstrAdobe = At(oList, Code::PSINJECT_PSADOBE);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrAdobe, kr)) << kr << "\n" << kstrAdobe;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrAdobe, kr)) << kr;
  }
}

TEST_F(PsGeneratorAccountingTest, FennickAccountingAttributesFollowTheSystem) {
  struct Case {
    const char* pszName;
    LONG lSystem;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"user and account", 7626,
       {"@PJL SET JOBATTR=\"@JOAU=u'  x\"\n@PJL SET JOBATTR=\"@JOEP=\"\n@PJL SET JOBATTR=\"@DAID=a14\"\n"}, {"@ACID"}},
      {"billing only", 7625,
       {"@PJL SET JOBATTR=\"@JOAU=UnknownUser\"\n@PJL SET JOBATTR=\"@JOEP=\"\n@PJL SET JOBATTR=\"@DAID=\"\n"
        "@PJL SET JOBATTR=\"@ACID=b25\"\n@PJL SET JOBATTR=\"@ACEP=\"\n"},
       {}},
  };
  Product(u"F", u"FN99");
  CIPAddress::SetHostInterfaceForTesting(u"10.0.0.1");
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    AccountingDevice(k.lSystem);
    m_oPdev.SetStringItem(13, CXString(u"u\"\r\nx"));
    m_oPdev.SetStringItem(14, CXString(u"a14"));
    m_oPdev.SetStringItem(25, CXString(u"b25"));
    m_oPdev.SetStringItem(46, CXString(u"HOST1"));
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    oCode.Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList, CXString(u"alice"), nullptr, false);
    EXPECT_TRUE(oCode.GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList));
    oList.UpdateDone();
    const std::string kstrHeader = At(oList, PDLINSERT_AFTERLISTUPDATE);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrHeader, kr)) << kr << "\n" << kstrHeader;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrHeader, kr)) << kr;
    EXPECT_EQ(pjllinereader::CheckPjlLines(kstrHeader), "") << kstrHeader;
  }
}

}  // namespace psgeneratoraccountingtest
