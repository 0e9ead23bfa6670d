/*
 * Builds the setting in which insertion-code tests run: a sample printer, a PostScript DEVMODE,
 * job settings and a product chosen by the test. A test first calls Product, then fills the job's
 * list through Option, String or SaveName. Initialized or BuildFramed then hands all of it to
 * XPSInsertionCode, which writes into an XPdlInsertionData. At reads that list back as plain bytes
 * for one point and page. The product tables are static state shared by the whole process, so they
 * are cleared before each product and again at tear-down.
 */
#pragma once
// The insertion code's test fixture: a sample printer, a job's DEVMODE and
// settings, a product of the family a test names, and the list's output
// per injection point.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFeatureServicesDouble.h"
#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "FormsInfoRec.h"
#include "FreshPlatformRoot.h"
#include "JobStrings.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsDevmodeValueMapper.h"
#include "PdlInsertion.h"
#include "PeerProgram.h"
#include "PersistentAttributes.h"
#include "PjlPostScriptJob.h"
#include "ProductData.h"
#include "ProductWorkflow.h"
#include "RecordedReports.h"
#include "ScrambleWideText.h"
#include "SettingsListReader.h"
#include "TestText.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace psinsertioncodetest {

using Code = XPSInsertionCode;

using ProductWorkflow = productworkflow::ProductWorkflow;

using DevmodeFeatures = productworkflow::DevmodeFeatures;

// Tray table and tray mapping as a test sets them.
class TrayServices : public portiontests::ApplicationFeatureServicesDouble {
 public:
  DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& kroTray) override {
    // A tray that the test did not put in the map reports media type 5001, so a test lists just
    // the trays that matter to it.
    auto it = m_mapTrayTypes.find(kroTray.GetValueEnum());
    return static_cast<DataModelIds::tagValueEnum>(it == m_mapTrayTypes.end() ? 5001 : it->second);
  }
  bool IsTrayMappingEnabled() override { return m_fMapping; }
  CXString GetMappingDriverEmulation() override { return m_csEmulation; }
  void GetMappedTrays(InputBinVector& rv) override {
    rv.clear();
    for (WORD w : m_vMapped) {
      // Value initialisation zeroes the rest of the record; the bin id is the one field a test
      // controls.
      _tag_InputBinRec o{};
      o.wBinId = w;
      rv.push_back(o);
    }
  }
  CXString GetMappingEntriesDebug(unsigned int ui) override {
    CXString cs;
    cs.Format(u"Unmapped (%d)", static_cast<int>(ui));
    return cs;
  }
  std::map<LONG, LONG> m_mapTrayTypes;
  bool m_fMapping = false;
  CXString m_csEmulation;
  std::vector<WORD> m_vMapped;
};

// The job's settings as the plug-in reads them.
using JobSettings = ordantest::SettingsListReader;

inline std::string Bytes(const ByteBuffer& kro) {
  // The length is passed explicitly, so zero bytes inside the data survive; an empty buffer is
  // answered without touching its pointer.
  return kro.getDword() == 0 ? std::string() : std::string(reinterpret_cast<const char*>(kro.getLpbyte()), kro.getDword());
}

class PsInsertionCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp at once, yet googletest still runs TearDown, which is why
    // TearDown tests the printer handle for null.
    ASSERT_TRUE(m_oRoot.Enter("ps-insertion", u"ps-user", true));
    recordedreports::ClearReports();
    m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    ASSERT_NE(m_hPrinter, nullptr);
    // DEVMODE paper sizes are in tenths of a millimetre, so 2100 by 2970 is A4 portrait.
    m_oDm.Get()->dmPaperWidth = 2100;
    m_oDm.Get()->dmPaperLength = 2970;
    // The sizes count as set in a DEVMODE once their dmFields bits are on.
    m_oDm.Get()->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    m_apoJob = std::make_unique<XDevmode>(m_oDm.Get());
    m_apoStrategy = std::make_unique<MsDevmodeUsingReverseEngineering>(m_hPrinter, m_oDm.Get(), 0);
    m_apoDevmode = std::make_unique<DevmodeFeatures>(*m_apoStrategy, *m_apoJob);
  }
  void TearDown() override {
    // Taken down in reverse order of building: the feature view was made from the strategy and the
    // job, so it goes before both.
    m_apoDevmode.reset();
    m_apoStrategy.reset();
    m_apoJob.reset();
    m_apoProduct.reset();
    ResetProductData();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  // A product of the family with the product unique id.
  void Product(const char16_t* pszFamily, const char16_t* pszId, const char16_t* pszMore = u"") {
    // The previous product goes before the static tables are emptied and refilled, so a test can
    // call this more than once.
    m_apoProduct.reset();
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\PsInsertionProduct");
    CXString csMap;
    // Family "F", id "I" and more "A=B" give "CONTROLLERFAMILY=F;FAMPATH=I;A=B"; without the third
    // argument the text ends in a semicolon.
    csMap.Format(u"CONTROLLERFAMILY=%s;FAMPATH=%s;%s", CXString(pszFamily), CXString(pszId), CXString(pszMore));
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Ps Test"), csMap);
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ps Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    m_apoWorkflow = std::make_unique<ProductWorkflow>(m_apoProduct.get());
  }
  AttributeBytesIndexedList& List() { return m_oJob.m_oList; }
  void Option(LONG lFeature, LONG lValue) {
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
  }
  void String(LONG lFeature, const CXString& krcs) {
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesStringValue(krcs));
  }
  void SaveName(const CXString& krcsName) {
    // Built from the inside out: the name goes into a one-entry list, that list becomes item 0 of
    // FEAT_SAVE_INFO, and this in turn is the value of FEAT_JOB_SAVE_DISPOSITION in the job's
    // list.
    AttributeBytesRawList oFirst;
    oFirst.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_NAME), AttributeBytesStringValue(krcsName)));
    AttributeBytesRawList oSaveInfo;
    oSaveInfo.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, oFirst)));
    AttributeBytesRawList oDisposition;
    oDisposition.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), AttributeBytesListValue(1, oSaveInfo)));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), AttributeBytesListValue(1, oDisposition));
  }
  std::unique_ptr<Code> Initialized(XPdlInsertionData& roList,
                                    const CXString& krcsUser = CXString(u"alice")) {
    // Product must have run before, as the workflow pointer is null until then.
    auto apo = std::make_unique<Code>(m_apoWorkflow.get());
    apo->Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList, krcsUser, nullptr, false);
    return apo;
  }
  // The bytes the list writes at the point on the page.
  static std::string At(XPdlInsertionData& ro, DWORD dwPoint, DWORD dwPage = 0) {
    std::string s;
    PdlInsertion o;
    while (ro.GetNextItemToEmit(dwPoint, o, dwPage)) s += Bytes(o.bbData);
    return s;
  }
  // The framed build of the command callback for a universal-driver or Pellor job.
  void BuildFramed(XPdlInsertionData& roList, const CXString& krcsUser = CXString(u"alice")) {
    // The items have to be added between StartUpdate and UpdateDone; outside that bracket the list
    // reports a coding error and refuses them.
    roList.StartUpdate();
    std::unique_ptr<Code> apo = Initialized(roList, krcsUser);
    // Asked once after initialisation and used for both marks, so that the start and end of the
    // stream agree on their form.
    const bool fPjl = apo->UsesPjlStreamMarks();
    apo->AddPjlJobFraming(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList);
    apo->AddStreamStartMark(roList, fPjl);
    if (fPjl) apo->AddPjlJobHeader(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList);
    apo->GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList);
    apo->AddStreamEndMark(roList, fPjl);
    roList.UpdateDone();
  }

  // Members are destroyed in reverse order of declaration, so the platform root and the DEVMODE
  // outlive the objects built on them.
  ordantest::FreshPlatformRoot m_oRoot;
  CoreDriverDevmode m_oDm{CoreDriverKind::PostScript, 0};
  std::unique_ptr<XDevmode> m_apoJob;
  JobSettings m_oJob;
  std::unique_ptr<MsDevmodeBase> m_apoStrategy;
  std::unique_ptr<DevmodeFeatures> m_apoDevmode;
  std::unique_ptr<ProductData> m_apoProduct;
  std::unique_ptr<ProductWorkflow> m_apoWorkflow;
  XOemPdevPs m_oPdev;
  HANDLE m_hPrinter = nullptr;
};

}  // namespace psinsertioncodetest
