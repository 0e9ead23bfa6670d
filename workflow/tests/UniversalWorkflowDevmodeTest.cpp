// The universal workflow's writes of its model (DEVMODE, registry, stored
// state), the administrator's document defaults, the common feature
// configuration and the readers of the cached info nuggets, on the real
// flowplug module bound for a printer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AdministratorConfiguration.h"
#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "BytesFeatureRef.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverPropSheets.h"
#include "Crc32.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MsDevmodeBase.h"
#include "MsFeatureManager.h"
#include "NarrowText.h"
#include "OptionFeatureRef.h"
#include "PersistentAttributes.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TestIds.h"
#include "UIData.h"
#include "UIManager.h"
#include "UniversalWorkflow.h"
#include "ValueId.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace universalworkflowdevmodetest {

namespace DM = DataModelIds;
using ordantest::F;
using ordantest::V;

// Sides and a job password beside the platform features.
class PrinterSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ++m_iIntegrations;
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (DM::tagFeatureEnum e :
         {DM::FEAT_SIDES, DM::FEAT_JOB_PASSWORD, DM::FEAT_USER_NAME_OVERRIDE, DM::FEAT_JOB_NAME})
      oJob.AddFeature(e);
    if (m_fOkOrApplyResult) oJob.AddFeature(DM::FEAT_UI_OK_OR_APPLY_RESULT);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    if (m_fOkOrApplyResult)
      roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT),
                                  {ValueId(DM::VAL_UI_OK_OR_APPLY_RESULT_ACCEPTED),
                                   ValueId(DM::VAL_UI_OK_OR_APPLY_RESULT_REJECTED_TOO_MUCH_DEVMODE_DATA)},
                                  true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SIDES),
                                {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE),
                                 ValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)},
                                true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
  // The sheets' OK-or-Apply answer among the settings.
  bool m_fOkOrApplyResult = false;
  int m_iIntegrations = 0;
};

// The two sources; the info nuggets from the test when it sets them, and
// the state kept in memory (what the workflow stores is the question here,
// not the printer's cache).
class Provider : public DataSourceProvider {
 public:
  PrinterSource m_oSource;
  MsFeatureManager* m_pManager = nullptr;
  bool m_fOwnNuggets = false;
  ByteBuffer m_bufNuggets;
  void ProvideDataSources(DataSourceVector& rv) override {
    rv.emplace_back(DSK_DEVICE_CAPABILITIES, &m_oSource);
    if (m_pManager != nullptr) rv.emplace_back(DSK_MS_FEATURE_MANAGER, m_pManager);
  }
  void GetDataModelInfoNuggetsCache(HANDLE hPrinter, ByteBuffer& rbuf) override {
    if (m_fOwnNuggets) {
      rbuf = m_bufNuggets;
      return;
    }
    DataSourceProvider::GetDataModelInfoNuggetsCache(hPrinter, rbuf);
  }
  ByteBuffer m_bufState;
  bool m_fDropState = false;  // a data cache that keeps nothing
  void SetDataModelStateCache(HANDLE, const ByteBuffer& krbuf) override {
    if (!m_fDropState) m_bufState = krbuf;
  }
  void GetDataModelStateCache(HANDLE, ByteBuffer& rbuf) override { rbuf = m_bufState; }
  LONG m_lStateValidity = -1;
  LONG IsValidDataModelStateCache(HANDLE) override { return m_lStateValidity; }
  void DeleteDataModelStateCache(HANDLE) override { m_bufState.clear(); }
};

// A DEVMODE of a PostScript core driver with an empty private part of ours.
struct OurDevmode {
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724, WORD(XDevmode::kdwOemDevmodeSize)};
  OurDevmode() {
    BYTE* pb = oDm.CorePart() + oDm.CorePartSize();
    const DWORD adwHeader[3] = {XDevmode::kdwOemDevmodeSize, XDevmode::kdwOemDevmodeSignature,
                                XDevmode::kdwOemDevmodeVersion};
    std::memcpy(pb, adwHeader, sizeof(adwHeader));
  }
};

// The document-property list of a DEVMODE's item 1; empty without one.
AttributeBytesIndexedList ItemOneList(DEVMODEW* pDm) {
  XDevmode oXDevmode;
  oXDevmode.Initialize(pDm);
  AttributeBytesIndexedList oList;
  const ByteBuffer* kpbuf = oXDevmode.FindItem(DEVMODE_KEY_DATAMODEL_DATA);
  if (kpbuf == nullptr) return oList;
  AttributeBytesRawList oRaw;
  PersistentAttributes(*kpbuf, false, nullptr)
      .GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRaw);
  oList.ImportFromRawList(oRaw);
  return oList;
}

bool ListHolds(const AttributeBytesList& kroList, LONG lFeature) {
  AttributeBytesIndexedList oList;
  oList.ImportFromOtherList(kroList);
  return oList.GetAttributeBytesPtr(AttributeBytesFeatureId(lFeature)) != nullptr;
}

class UniversalWorkflowDevmodeTest : public workflowtest::WorkflowBindingTest {
 protected:
  void ExpectOkRefusedFor(size_t cchName, bool fIncompressible);
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_oRoot.Root() + "/drive_c/flow/flowplug.dll",
                               std::filesystem::copy_options::overwrite_existing);
    m_hPrinter = AddFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    // The platform feature manager reads a printer of known capabilities.
    m_hCapsPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    ASSERT_NE(m_hCapsPrinter, nullptr);
    m_vhPrinters.push_back(m_hCapsPrinter);
    m_oXDevmode.Initialize(m_oDm.oDm.Get());
    m_apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hCapsPrinter, m_oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    m_oProvider.m_pManager = m_apoManager.get();
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = &m_oProvider;
    m_pWorkflow->m_pMsFeatureManager = m_apoManager.get();
  }
  void TearDown() override {
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_apoManager.reset();
    WorkflowBindingTest::TearDown();
  }
  // The next job's workflow object over the same provider and manager.
  void NewWorkflow() {
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = &m_oProvider;
    m_pWorkflow->m_pMsFeatureManager = m_apoManager.get();
  }
  DataModelManager& Model() {
    if (m_pWorkflow->GetDataModelManager() == nullptr) {
      EXPECT_TRUE(m_pWorkflow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN));
    }
    return *m_pWorkflow->GetDataModelManager();
  }
  // Copies 3, long edge and a job password in the model.
  void SetJobSettings() {
    DataModelManager& ro = Model();
    ro.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(3);
    ro.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE), true, false);
    ByteBuffer bufSecret;
    bufSecret.setWithLpbyte(reinterpret_cast<const BYTE*>("4711"), 4);
    ro.GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD)).SetValue(bufSecret);
  }
  void WriteAdminDocDefaults(LONG lCopies, bool fWithSecret) {
    AttributeBytesRawList oList;
    oList.AddAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MS_COPIES),
                            AttributeBytesIntegerValue(lCopies, true));
    if (fWithSecret) {
      ByteBuffer bufSecret;
      bufSecret.setWithLpbyte(reinterpret_cast<const BYTE*>("0815"), 4);
      oList.AddAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD),
                              AttributeBytesDataBlobValue(bufSecret, true));
    }
    AttributeBytesNameSpaces oNameSpaces;
    oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    const ByteBuffer kbuf = PersistentAttributes(oNameSpaces).GetPersistentAttributesState();
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"AdminDocDefaults", REG_BINARY,
                                const_cast<BYTE*>(kbuf.getLpbyte()), kbuf.getDword()),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  HANDLE m_hPrinter = nullptr;
  HANDLE m_hCapsPrinter = nullptr;
  OurDevmode m_oDm;
  XDevmode m_oXDevmode;
  std::unique_ptr<MsFeatureManager> m_apoManager;
  Provider m_oProvider;
  HMODULE m_hModule = nullptr;
  WorkflowBase* m_pWorkflow = nullptr;
};

TEST_F(UniversalWorkflowDevmodeTest, WritesPublicFieldsAndItemOneWithoutSecretsThenReinitializes) {
  SetJobSettings();
  ASSERT_TRUE(m_pWorkflow->UpdatePublicAndPrivateDevmodeWithDataModelData());
  DEVMODEW* pDm = m_oDm.oDm.Get();
  EXPECT_EQ(pDm->dmCopies, 3);
  EXPECT_EQ(pDm->dmDuplex, 2);
  const AttributeBytesIndexedList koItem = ItemOneList(pDm);
  bool fFound = false;
  EXPECT_EQ(koItem.GetIntegerValue(AttributeBytesFeatureId(DM::FEAT_MS_COPIES), &fFound), 3);
  EXPECT_TRUE(fFound);
  EXPECT_EQ(koItem.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_SIDES), &fFound),
            LONG(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE));
  EXPECT_TRUE(fFound);
  EXPECT_EQ(koItem.GetAttributeBytesPtr(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD)), nullptr);
  // The manager works on the DEVMODE its own XDevmode holds, items re-read.
  EXPECT_EQ(m_apoManager->GetStrategy().GetDevmode(), m_oXDevmode.GetPPublicDevmode());
  EXPECT_TRUE(m_oXDevmode.HasItem(DEVMODE_KEY_DATAMODEL_DATA));
}

TEST_F(UniversalWorkflowDevmodeTest, WritesTheRegistryOnlyWithPermissionAndNeverASecret) {
  struct Case {
    bool fNoPermission;
    bool fWritten;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.fNoPermission);
    SetJobSettings();
    m_oProvider.DeleteDataModelStateCache(m_hPrinter);
    m_oProvider.m_fDropState = false;
    m_pWorkflow->m_fNoPermission = c.fNoPermission;
    EXPECT_EQ(m_pWorkflow->UpdateRegistryWithDataModelData(true, true), c.fWritten);
    ByteBuffer bufState;
    m_oProvider.GetDataModelStateCache(m_hPrinter, bufState);
    ASSERT_EQ(!bufState.empty(), c.fWritten);
    if (!c.fWritten) continue;
    const AttributeBytesNameSpaces koState(bufState, nullptr);
    AttributeBytesRawList oCurrent;
    koState.GetNameSpaceAttributes(AttributeBytesNameSpacesId(DM::SETTINGS_CURRENT), oCurrent);
    EXPECT_TRUE(ListHolds(oCurrent, DM::FEAT_MS_COPIES));
    for (DWORD i = 0; i < koState.GetNumberOfNameSpaces(); ++i) {
      AttributeBytesRawList oList;
      koState.GetNameSpaceByIndex(i, oList);
      EXPECT_FALSE(ListHolds(oList, DM::FEAT_JOB_PASSWORD)) << "name space at " << i;
    }
  }
}

// A data cache that keeps no state makes the write a failure, whether the
// device settings were written with it or not.
TEST_F(UniversalWorkflowDevmodeTest, AStateTheDataCacheDidNotKeepIsNoSuccess) {
  for (bool fDevice : {false, true}) {
    SCOPED_TRACE(fDevice);
    SetJobSettings();
    m_oProvider.DeleteDataModelStateCache(m_hPrinter);
    m_oProvider.m_fDropState = true;
    m_pWorkflow->m_fNoPermission = false;
    EXPECT_FALSE(m_pWorkflow->UpdateRegistryWithDataModelData(true, fDevice));
    m_oProvider.m_fDropState = false;
    EXPECT_TRUE(m_pWorkflow->UpdateRegistryWithDataModelData(true, fDevice));
  }
}

TEST_F(UniversalWorkflowDevmodeTest, AdministratorDocumentDefaultsApplyOnlyWhenAsked) {
  struct Case {
    bool fApply;
    int iCopies;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 5}}) {
    SCOPED_TRACE(c.fApply);
    WriteAdminDocDefaults(5, true);
    Model().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(1);
    ASSERT_TRUE(m_pWorkflow->LoadSettingsInitializeDataModelAndWriteDevmode(m_apoManager.get(), WF_DM_FULLBLOWN,
                                                                          DM::DM_MODE_DOCUMENT, c.fApply, true));
    int iCopies = 0;
    Model()
        .GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES))
        .GetValue(iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    EXPECT_EQ(iCopies, c.iCopies);
    EXPECT_EQ(m_oDm.oDm.Get()->dmCopies, c.iCopies);
    // The defaults' secret never reaches the model.
    EXPECT_FALSE(Model().GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD)).IsSpecified());
  }
}

// A model started from the printer's stored state takes the job's choices
// from the DEVMODE: they are what the DEVMODE gets back, not the state's
// defaults.
TEST_F(UniversalWorkflowDevmodeTest, AModelFromTheStoredStateTakesTheDevmodesSettings) {
  Model();
  ASSERT_FALSE(m_oProvider.m_bufState.empty()) << "the model from the sources stored its state";
  const ByteBuffer kbufState = m_oProvider.m_bufState;
  // A new workflow object: the next job's.
  ReleaseWorkflowObject(m_hModule, m_pWorkflow);
  m_pWorkflow = nullptr;
  GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
  ASSERT_NE(m_pWorkflow, nullptr);
  m_pWorkflow->m_pDataSourceProvider = &m_oProvider;
  m_pWorkflow->m_pMsFeatureManager = m_apoManager.get();
  m_oProvider.m_lStateValidity = 1;
  DEVMODEW* pDm = m_oDm.oDm.Get();
  pDm->dmCopies = 4;
  pDm->dmFields |= DM_COPIES;
  ASSERT_TRUE(m_pWorkflow->LoadSettingsInitializeDataModelAndWriteDevmode(m_apoManager.get(), WF_DM_FULLBLOWN,
                                                                          DM::DM_MODE_DOCUMENT, false, true));
  EXPECT_EQ(m_oProvider.m_bufState, kbufState) << "the model came from the state and stored none";
  int iCopies = 0;
  Model()
      .GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES))
      .GetValue(iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  EXPECT_EQ(iCopies, 4);
  EXPECT_EQ(pDm->dmCopies, 4);
}

// A new model, from the sources or from the stored state, takes the
// settings of the DEVMODE's item 1 (its secrets left out), and the public
// fields an application may have changed since item 1 was written win; they
// win too over an item 1 that does not decode.
TEST_F(UniversalWorkflowDevmodeTest, ANewModelTakesTheDevmodesItemOneAndThenItsPublicFields) {
  Model();
  ASSERT_FALSE(m_oProvider.m_bufState.empty()) << "the model from the sources stored its state";
  for (const LONG klStateValidity : {LONG(-1), LONG(1)})
  for (const bool kfDamaged : {false, true}) {
    SCOPED_TRACE(klStateValidity == 1 ? "from the state" : "from the sources");
    SCOPED_TRACE(kfDamaged ? "an item 1 that does not decode" : "a good item 1");
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = &m_oProvider;
    m_pWorkflow->m_pMsFeatureManager = m_apoManager.get();
    m_oProvider.m_lStateValidity = klStateValidity;
    AttributeBytesIndexedList oItem;
    oItem.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_USER_NAME_OVERRIDE),
                            AttributeBytesStringValue(CXString(u"alice")));
    oItem.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MS_COPIES),
                            AttributeBytesIntegerValue(7, true));
    ByteBuffer bufSecret;
    bufSecret.setWithLpbyte(reinterpret_cast<const BYTE*>("4711"), 4);
    oItem.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD),
                            AttributeBytesDataBlobValue(bufSecret, true));
    m_oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oItem);
    if (kfDamaged) {
      // The item as an application may bring it: cut short, under a good checksum.
      BYTE* pbPart = reinterpret_cast<BYTE*>(m_oXDevmode.GetPOemDm());
      const auto word = [&](size_t pos) { return WORD(pbPart[pos] | (pbPart[pos + 1] << 8)); };
      size_t pos = 62;
      for (WORD i = 0; i < word(60) && word(pos) != 1; ++i) pos += 4 + word(pos + 2);
      ASSERT_EQ(word(pos), 1);
      ASSERT_GT(word(pos + 2), 20);
      // The item's bytes cut to the first 20, the rest of the area as it was.
      std::memset(pbPart + pos + 4 + 20, 0, word(pos + 2) - 20);
      pbPart[pos + 2] = 20;
      pbPart[pos + 3] = 0;
      const DWORD kdwCrc = Crc32::GetCrc(pbPart + 60, 5956 - 60);
      std::memcpy(pbPart + 56, &kdwCrc, sizeof(kdwCrc));
      m_oXDevmode.Initialize(m_oDm.oDm.Get());
    }
    DEVMODEW* pDm = m_oXDevmode.GetPPublicDevmode();
    pDm->dmCopies = 4;
    pDm->dmFields |= DM_COPIES;
    ASSERT_TRUE(m_pWorkflow->LoadSettingsInitializeDataModelAndWriteDevmode(m_apoManager.get(), WF_DM_FULLBLOWN,
                                                                            DM::DM_MODE_DOCUMENT, false, false));
    CXString csUser;
    Model()
        .GetStringFeature(SettingIdentifier(DM::FEAT_USER_NAME_OVERRIDE))
        .GetValue(csUser, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    if (!kfDamaged) {
      EXPECT_EQ(std::u16string(csUser.GetLpcwstr()), u"alice");
    }
    int iCopies = 0;
    Model()
        .GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES))
        .GetValue(iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    EXPECT_EQ(iCopies, 4) << "the public field";
    EXPECT_FALSE(Model().GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD)).IsSpecified());
  }
}

// A new model, from the sources or from the stored state, takes the job's
// own settings from the DEVMODE's item 1 before it writes the DEVMODE back:
// a text of the job survives the write, a secret in the item never enters.
TEST_F(UniversalWorkflowDevmodeTest, ANewModelTakesTheSettingsOfTheDevmodesPrivatePart) {
  Model();
  ASSERT_FALSE(m_oProvider.m_bufState.empty());
  for (const LONG klValidity : {-1L, 1L}) {
    SCOPED_TRACE(klValidity);
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = &m_oProvider;
    m_pWorkflow->m_pMsFeatureManager = m_apoManager.get();
    m_oProvider.m_lStateValidity = klValidity;
    AttributeBytesRawList oRaw;
    oRaw.AddAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_NAME),
                           AttributeBytesStringValue(CXString(u"report")));
    ByteBuffer bufSecret;
    bufSecret.setWithLpbyte(reinterpret_cast<const BYTE*>("0815"), 4);
    oRaw.AddAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD),
                           AttributeBytesDataBlobValue(bufSecret, true));
    AttributeBytesIndexedList oItem;
    oItem.ImportFromRawList(oRaw);
    m_apoManager->GetXDevmode().SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                             oItem);
    ASSERT_TRUE(m_pWorkflow->LoadSettingsInitializeDataModelAndWriteDevmode(m_apoManager.get(), WF_DM_FULLBLOWN,
                                                                            DM::DM_MODE_DOCUMENT, false, true));
    CXString csName;
    Model()
        .GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME))
        .GetValue(csName, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    EXPECT_EQ(ordantest::Narrow(csName.GetLpcwstr()), "report");
    EXPECT_FALSE(Model().GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD)).IsSpecified());
    const CXString kcsWritten =
        ItemOneList(m_oDm.oDm.Get()).GetStringValue(AttributeBytesFeatureId(DM::FEAT_JOB_NAME));
    EXPECT_EQ(ordantest::Narrow(kcsWritten.GetLpcwstr()), "report");
  }
}

// A model built before the call keeps its own settings, unless the caller's
// DEVMODE holds the job (a settings session): then the public fields go over
// it, as over a new model.
TEST_F(UniversalWorkflowDevmodeTest, AModelThatExistedTakesTheFieldsOnlyWhenTheDevmodeHoldsTheJob) {
  struct Case {
    ExistingModel eExisting;
    int iCopies;
  };
  for (const Case& c : {Case{ExistingModel::KeepsItsOwn, 2}, Case{ExistingModel::TakesTheFields, 4}}) {
    SCOPED_TRACE(int(c.eExisting));
    Model().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(2);
    m_oDm.oDm.Get()->dmCopies = 4;
    m_oDm.oDm.Get()->dmFields |= DM_COPIES;
    m_apoManager->Reinitialize(m_oDm.oDm.Get());
    ASSERT_TRUE(m_pWorkflow->LoadSettingsInitializeDataModelAndWriteDevmode(
        m_apoManager.get(), WF_DM_FULLBLOWN, DM::DM_MODE_DOCUMENT, false, false, c.eExisting));
    int iCopies = 0;
    Model()
        .GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES))
        .GetValue(iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    EXPECT_EQ(iCopies, c.iCopies);
  }
}

TEST_F(UniversalWorkflowDevmodeTest, DamagedAdministratorDefaultsChangeNothing) {
  Model().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(2);
  for (const std::vector<BYTE>& kvBytes :
       {std::vector<BYTE>{1, 2, 3}, std::vector<BYTE>(64, 0xFF), std::vector<BYTE>{16, 0, 0, 0, 1, 0, 7, 32}}) {
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"AdminDocDefaults", REG_BINARY,
                                const_cast<BYTE*>(kvBytes.data()), DWORD(kvBytes.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(m_pWorkflow->LoadSettingsInitializeDataModelAndWriteDevmode(m_apoManager.get(), WF_DM_FULLBLOWN,
                                                                          DM::DM_MODE_DOCUMENT, true, false));
    int iCopies = 0;
    Model()
        .GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES))
        .GetValue(iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    EXPECT_EQ(iCopies, 2);
  }
}

// Items of a nuggets list: 8 an option, 13 an integer, 1 a Boolean, 9 an
// integer where an option is asked, 10 an unspecified option.
ByteBuffer NuggetsBlob() {
  AttributeBytesRawList oList;
  oList.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_RESOLUTION),
                          AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)));
  oList.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH), AttributeBytesIntegerValue(7, true));
  oList.AddAttributeBytes(AttributeBytesFeatureId(1), AttributeBytesBooleanValue(true, true));
  oList.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COLOR_MODE), AttributeBytesIntegerValue(4, true));
  oList.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED),
                          AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_SIDES_ONE_SIDED), false));
  return oList.GetAttributeBytesRawListState();
}

TEST_F(UniversalWorkflowDevmodeTest, NuggetReadersAnswerTheItemOfTheirKindOnly) {
  struct Case {
    bool fEmpty;
    LONG lItem;
    const char16_t* pszOption;
    bool fOption;
    LONG lInteger;
    bool fInteger;
    bool fBoolean;
    bool fBooleanFound;
  };
  const Case kaCases[] = {
      {false, 8, u"two-sided-long-edge", true, 0, false, false, false},
      {false, 13, u"unspecified", false, 7, true, false, false},
      {false, 1, u"unspecified", false, 0, false, true, true},
      {false, 9, u"unspecified", false, 4, true, false, false},
      {false, 10, u"unspecified", false, 0, false, false, false},
      {false, 14, u"unspecified", false, 0, false, false, false},
      {true, 8, u"unspecified", false, 0, false, false, false},
  };
  m_oProvider.m_fOwnNuggets = true;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.lItem << (c.fEmpty ? " empty" : ""));
    m_oProvider.m_bufNuggets = c.fEmpty ? ByteBuffer() : NuggetsBlob();
    CXString csOption;
    bool fFound = !c.fOption;
    m_pWorkflow->GetOptionFromCachedDataModelInfoNuggets(m_hPrinter, c.lItem, csOption, fFound);
    EXPECT_EQ(fFound, c.fOption);
    EXPECT_EQ(csOption.Compare(c.pszOption), 0);
    fFound = !c.fInteger;
    EXPECT_EQ(m_pWorkflow->GetIntegerFromCachedDataModelInfoNuggets(m_hPrinter, c.lItem, fFound), c.lInteger);
    EXPECT_EQ(fFound, c.fInteger);
    fFound = !c.fBooleanFound;
    EXPECT_EQ(m_pWorkflow->GetBooleanFromCachedDataModelInfoNuggets(m_hPrinter, c.lItem, fFound), c.fBoolean);
    EXPECT_EQ(fFound, c.fBooleanFound);
  }
}

TEST_F(UniversalWorkflowDevmodeTest, NuggetReadersWithoutProviderReportAndFindNothing) {
  m_pWorkflow->m_pDataSourceProvider = nullptr;
  recordedreports::ClearReports();
  bool fFound = true;
  EXPECT_FALSE(m_pWorkflow->GetBooleanFromCachedDataModelInfoNuggets(m_hPrinter, 1, fFound));
  EXPECT_FALSE(fFound);
  EXPECT_EQ(recordedreports::CountReports(u"Not expecting a NULL DataSourceProvider pointer!"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"(0 != kpoDataSourceProvider)"), 1u);
}

TEST_F(UniversalWorkflowDevmodeTest, CommonFeatureConfigurationAppliesTheFeaturesItNames) {
  const std::string strFolder = m_oRoot.Root() + "/repository";
  ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(strFolder));
  const std::string strModel =
      ordantest::Narrow(m_pWorkflow->GetProductDataObj()->GetModelName().GetLpcwstr());
  std::ofstream(strFolder + "/CommonConfiguration.xml")
      << "<ConfigurationPolicy><Feature Name=\"2-SidedPrinting\"><Model Name=\"" << strModel
      << "\"><Setting Name=\"TwoSidedShortEdge\" Behavior=\"Default\"/></Model></Feature></ConfigurationPolicy>";
  Model();
  struct Case {
    LONG lFeature;
    bool fApplied;
  };
  for (const Case& c :
       {Case{WorkflowBase::kFeatureAny, true}, Case{LONG(DM::FEAT_SIDES), true}, Case{115, false}}) {
    SCOPED_TRACE(c.lFeature);
    Model()
        .GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
    EXPECT_EQ(m_pWorkflow->ApplyCommonFeatureConfiguration(c.lFeature), c.fApplied);
    EXPECT_EQ(Model().GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES)).GetValue(),
              ValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE));
  }
  EXPECT_TRUE(m_pWorkflow->LoadCommonlyUsedFeaturesFromXmlConfigFile(WorkflowBase::kFeatureAny));
}


// The document sheets' OK and Apply (the model's events once every page
// applied) write the model into the sheet's DEVMODE and accept; Cancel
// writes nothing.
TEST_F(UniversalWorkflowDevmodeTest, TheDocumentSheetsOkAndApplyWriteTheModelIntoTheDevmode) {
  m_oProvider.m_oSource.m_fOkOrApplyResult = true;
  DataModelManager& roModel = Model();
  CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, m_oDm.oDm.Get(), 0);
  ASSERT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0), S_OK);
  ASSERT_EQ(m_pWorkflow->GetDataModelManager(), &roModel) << "the plug-in's model is reused";
  const SettingIdentifier koResult(DM::FEAT_UI_OK_OR_APPLY_RESULT);
  struct Case {
    const char* pszName;
    DM::EventEnum eEvent;
    LONG lCopies;
    bool fWritten;
  } const kCases[] = {{"cancel", DM::EVENT_DRIVER_UI_MAIN_CANCEL, 4, false},
                      {"apply", DM::EVENT_DRIVER_UI_MAIN_APPLY, 5, true},
                      {"ok", DM::EVENT_DRIVER_UI_MAIN_OK, 6, true}};
  SHORT sCopies = m_oDm.oDm.Get()->dmCopies;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(k.lCopies);
    roModel.GetOptionFeature(koResult).SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
    roModel.ProcessEvent(EventNotification(EventId(k.eEvent)));
    if (k.fWritten) sCopies = SHORT(k.lCopies);
    EXPECT_EQ(m_oDm.oDm.Get()->dmCopies, sCopies);
    bool fFound = false;
    const LONG klItemCopies = ItemOneList(m_oDm.oDm.Get())
                                  .GetIntegerValue(AttributeBytesFeatureId(DM::FEAT_MS_COPIES), &fFound);
    EXPECT_EQ(fFound, sCopies != 1);
    if (fFound) {
      EXPECT_EQ(klItemCopies, sCopies);
    }
    ValueId oResult;
    roModel.GetOptionFeature(koResult).GetValue(oResult, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(oResult.GetValueEnum(),
              k.fWritten ? DM::VAL_UI_OK_OR_APPLY_RESULT_ACCEPTED : DM::VAL_UNSPECIFIED);
  }
}

// OK with a job name the DEVMODE cannot take: the result keeps the sheet
// open, the DEVMODE's earlier settings (public and private) stay readable,
// and nothing throws out of the OK. One sheet per test.
void UniversalWorkflowDevmodeTest::ExpectOkRefusedFor(size_t cchName, bool fIncompressible) {
  m_oProvider.m_oSource.m_fOkOrApplyResult = true;
  DataModelManager& roModel = Model();
  CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, m_oDm.oDm.Get(), 0);
  ASSERT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0), S_OK);
  roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(3);
  roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_APPLY)));
  std::u16string strName(cchName, u'a');
  uint32_t uSeed = 12345;
  if (fIncompressible)
    for (char16_t& c : strName) {
      uSeed = uSeed * 1103515245u + 12345u;
      c = char16_t(0x4E00 + (uSeed >> 16) % 0x5000);
    }
  roModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)).SetValue(CXString(strName.c_str()));
  roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(5);
  recordedreports::ClearReports();
  EXPECT_NO_THROW(roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_OK))));
  EXPECT_EQ(m_oDm.oDm.Get()->dmCopies, 3) << "the public part as the Apply left it";
  ValueId oResult;
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT))
      .GetValue(oResult, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(oResult.GetValueEnum(), DM::VAL_UI_OK_OR_APPLY_RESULT_REJECTED_TOO_MUCH_DEVMODE_DATA);
  const AttributeBytesIndexedList koItem = ItemOneList(m_oDm.oDm.Get());
  bool fFound = false;
  EXPECT_EQ(koItem.GetIntegerValue(AttributeBytesFeatureId(DM::FEAT_MS_COPIES), &fFound), 3);
  EXPECT_TRUE(fFound) << "the settings of the Apply before";
  EXPECT_EQ(koItem.GetAttributeBytesPtr(AttributeBytesFeatureId(DM::FEAT_JOB_NAME)), nullptr);
  // The workflow's XDevmode reads the private part as it stands, too.
  XDevmode& roXDevmode = m_apoManager->GetXDevmode();
  roXDevmode.InitializeMapOnFirstUse();
  EXPECT_EQ(roXDevmode.GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId())
                .GetAttributeBytesPtr(AttributeBytesFeatureId(DM::FEAT_JOB_NAME)),
            nullptr);
}

TEST_F(UniversalWorkflowDevmodeTest, TheDocumentSheetsOkRejectsSettingsTheDevmodeCannotHold) {
  ExpectOkRefusedFor(8000, true);  // text that does not compress, longer than the private part
}

TEST_F(UniversalWorkflowDevmodeTest, TheDocumentSheetsOkRejectsATextOverACountedStringsLength) {
  ExpectOkRefusedFor(40000, false);
}

// A printer whose stored state is valid: the full models start from it, the
// sources of this process (which may not know the device) stay out. The
// document sheets' model carries the interface's own sources besides (the
// OK-or-Apply result among their features), with the stored device features
// and defaults, and the current settings of the DEVMODE the sheets are
// opened on; the device-capabilities model is the state's with the
// device-capabilities source over it, so that the caches it computes know
// what the state knows of the printer.
TEST_F(UniversalWorkflowDevmodeTest, AValidStoredStateServesEveryFullModelAndTheSheetsGetTheirSourcesToo) {
  {
    DataModelManager& roFirst = Model();
    roFirst.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE), true, false);
    roFirst.GetDefaultSettings()
        .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE), true, false);
    roFirst.ExportDataModelState(m_oProvider.m_bufState, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                 DM::IOEFE_INCLUSIVE);
  }
  m_oProvider.m_lStateValidity = 1;
  const ByteBuffer kbufStored = m_oProvider.m_bufState;
  struct Case {
    WorkflowDatamodelType eType;
    bool fSheets;  // the document sheets make the model
    int iIntegrations;
    bool fInterfaceFeatures;
    bool fStoredSettings;  // the stored current settings
    bool fJobSettings = false;  // a job's settings interface makes the model, with a UI manager
  } const kCases[] = {{WF_DM_DEVICECAPABILITIESONLY, false, 1, false, true},
                      {WF_DM_FULLBLOWN, false, 0, false, true},
                      {WF_DM_FULLBLOWN_WITH_UI, true, 0, true, true},
                      // No UI manager, no interface sources: the state alone.
                      {WF_DM_FULLBLOWN_WITH_UI, false, 0, false, true},
                      // A job's settings: the state and the handlers they
                      // need, not the sheets' own features.
                      {WF_DM_FULLBLOWN_WITH_UI, false, 0, false, true, true}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.eType << (k.fSheets ? " sheets" : "") << (k.fJobSettings ? " job" : ""));
    NewWorkflow();
    m_oProvider.m_oSource.m_iIntegrations = 0;
    recordedreports::ClearReports();
    if (k.fJobSettings) {
      m_pWorkflow->SetModelsServeJobSettings(true);
      m_pWorkflow->CreateUIManager(true);
    }
    // The sheets make the interface's model.
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, m_oDm.oDm.Get(), 0);
    if (k.fSheets) {
      ASSERT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0), S_OK);
    } else {
      ASSERT_TRUE(m_pWorkflow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, k.eType));
    }
    DataModelManager& roModel = *m_pWorkflow->GetDataModelManager();
    EXPECT_EQ(m_oProvider.m_oSource.m_iIntegrations, k.iIntegrations);
    EXPECT_EQ(recordedreports::CountReports(u"does not import"), 0u);
    EXPECT_EQ(m_oProvider.m_bufState, kbufStored) << "a valid state is kept as it is";
    EXPECT_TRUE(roModel.IsFeatureSupported(SettingIdentifier(DM::FEAT_SIDES), true));
    EXPECT_TRUE(roModel.IsFeatureSupported(SettingIdentifier(DM::FEAT_JOB_NAME), true));
    EXPECT_EQ(roModel.IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT), true),
              k.fInterfaceFeatures);
    ValueId oSides;
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
        .GetValue(oSides, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    // The document sheets show their DEVMODE's sides (one-sided) over the
    // stored current ones.
    if (k.fSheets)
      EXPECT_EQ(oSides.GetValueEnum(), DM::VAL_SIDES_ONE_SIDED) << "the sheet's DEVMODE's";
    else
      EXPECT_EQ(oSides.GetValueEnum() == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, k.fStoredSettings);
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
        .GetDefaultValue(oSides, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    EXPECT_EQ(oSides.GetValueEnum() == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, k.fStoredSettings)
        << "the stored defaults";
  }
}

// A state that does not import leaves the sheets' model to the sources,
// with the interface's own beside them, and is deleted.
TEST_F(UniversalWorkflowDevmodeTest, TheSheetsModelFromADamagedStateComesFromTheSources) {
  m_oProvider.m_lStateValidity = 1;
  m_oProvider.m_bufState = ByteBuffer(reinterpret_cast<const BYTE*>("no model state"), 14);
  m_oProvider.m_fDropState = true;
  recordedreports::ClearReports();
  CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, m_oDm.oDm.Get(), 0);
  ASSERT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0), S_OK);
  DataModelManager& roModel = *m_pWorkflow->GetDataModelManager();
  EXPECT_EQ(recordedreports::CountReports(u"does not import"), 1u);
  EXPECT_TRUE(m_oProvider.m_bufState.empty());
  EXPECT_EQ(m_oProvider.m_oSource.m_iIntegrations, 1);
  EXPECT_TRUE(roModel.IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT), true));
}

// A stored state with one name space whose records run past their bytes:
// its frame reads, the import fails.
ByteBuffer StateWithUnreadableNameSpace(const ByteBuffer& krbufValid, LONG lNameSpace) {
  AttributeBytesNameSpaces oState(krbufValid, nullptr);
  ByteBuffer bufList = AttributeBytesRawList().GetAttributeBytesRawListState();
  const BYTE kabGarbage[] = {0x10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  bufList.insert(bufList.end(), std::begin(kabGarbage), std::end(kabGarbage));
  oState.SetNameSpaceAttributes(AttributeBytesNameSpacesId(lNameSpace), AttributeBytesRawList(bufList));
  ByteBuffer bufDamaged;
  oState.GetAttributeBytesNameSpacesState(bufDamaged);
  return bufDamaged;
}

// The manager made before the model (as the plug-in makes it): its sources
// serve the model when the state imports or is refused before any model
// met them; a state that failed while a model took it in leaves them tied
// to that model, so the model from the sources gets a new manager.
TEST_F(UniversalWorkflowDevmodeTest, TheInterfacesManagerIsRenewedOnlyWhenItsSourcesMetAFailedModel) {
  ByteBuffer bufValid;
  Model().ExportDataModelState(bufValid, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  struct Case {
    const char* pszName;
    ByteBuffer bufState;
    bool fRenewed;
    int iIntegrations;  // of the provider's source: 0 for a model from the state
  } const kCases[] = {
      {"a state that imports", bufValid, false, 0},
      {"no model state", ByteBuffer(reinterpret_cast<const BYTE*>("no model state"), 14), false, 1},
      {"capabilities that do not read", StateWithUnreadableNameSpace(bufValid, DM::SETTINGS_CAPABILITIES), true, 1},
      {"current settings that do not read", StateWithUnreadableNameSpace(bufValid, DM::SETTINGS_CURRENT), true, 1},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewWorkflow();
    m_oProvider.m_bufState = k.bufState;
    m_oProvider.m_lStateValidity = 1;
    m_oProvider.m_fDropState = true;
    m_oProvider.m_oSource.m_iIntegrations = 0;
    auto& roUniversal = static_cast<UniversalWorkflow&>(*m_pWorkflow);
    m_pWorkflow->CreateUIManager(true);
    const std::shared_ptr<UIManager> kspBefore = roUniversal.GetSharedUIManager();
    ASSERT_TRUE(kspBefore);
    ASSERT_TRUE(m_pWorkflow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN_WITH_UI));
    ASSERT_NE(roUniversal.GetUIManager(), nullptr);
    EXPECT_EQ(roUniversal.GetUIManager() != kspBefore.get(), k.fRenewed);
    EXPECT_EQ(roUniversal.GetUIManager()->getMode(), UIMODE_DOCUMENT_PROPERTIES) << "of the same kind";
    EXPECT_EQ(m_oProvider.m_oSource.m_iIntegrations, k.iIntegrations);
    EXPECT_TRUE(m_pWorkflow->GetDataModelManager()->IsFeatureSupported(
        SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT), true))
        << "the interface's sources serve the model";
    m_oProvider.m_fDropState = false;
  }
}

// A stored state whose frame reads but one of whose name spaces does not
// (its records do not lie whole in their bytes): it fails while the model
// imports it, after the interface's sources met that model. The sheets then
// get a model from the sources whose interface sources met no other model,
// and the sheets work on it.
TEST_F(UniversalWorkflowDevmodeTest, TheSheetsModelFromAStateThatFailsToImportComesFromFreshSources) {
  ByteBuffer bufValid;
  Model().ExportDataModelState(bufValid, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  for (const LONG klNameSpace : {LONG{DM::SETTINGS_CAPABILITIES}, LONG{DM::SETTINGS_CURRENT}}) {
    SCOPED_TRACE(klNameSpace);
    NewWorkflow();
    m_oProvider.m_bufState = StateWithUnreadableNameSpace(bufValid, klNameSpace);
    ASSERT_NO_THROW({ const AttributeBytesNameSpaces koFrame(m_oProvider.m_bufState, nullptr); }) << "the frame reads";
    m_oProvider.m_lStateValidity = 1;
    m_oProvider.m_fDropState = true;
    m_oProvider.m_oSource.m_iIntegrations = 0;
    recordedreports::ClearReports();
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, m_oDm.oDm.Get(), 0);
    ASSERT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0), S_OK);
    DataModelManager& roModel = *m_pWorkflow->GetDataModelManager();
    EXPECT_EQ(recordedreports::CountReports(u"does not import"), 1u);
    EXPECT_TRUE(m_oProvider.m_bufState.empty()) << "the state is deleted";
    EXPECT_EQ(m_oProvider.m_oSource.m_iIntegrations, 1) << "the model is the sources'";
    EXPECT_TRUE(roModel.IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT), true));
    // The interface's sources serve the new model: Apply and OK write it.
    roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(4);
    EXPECT_NO_THROW(roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_APPLY))));
    ValueId oResult;
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT))
        .GetValue(oResult, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(oResult.GetValueEnum(), DM::VAL_UI_OK_OR_APPLY_RESULT_ACCEPTED);
    EXPECT_EQ(m_oDm.oDm.Get()->dmCopies, 4);
    m_oProvider.m_fDropState = false;
  }
}

// The document sheets, then the printer sheets on the same workflow (each
// of its own kind): an Apply of the document sheet, still open, writes its
// model into its DEVMODE, not the printer sheets' model.
TEST_F(UniversalWorkflowDevmodeTest, TheDocumentSheetsApplyWritesTheirModelAfterThePrinterSheetsOpened) {
  CoreDriverPropSheetGroup oDocument(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, m_oDm.oDm.Get(), 0);
  ASSERT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oDocument.Info(), 0), S_OK);
  DataModelManager* poDocumentModel = m_pWorkflow->GetDataModelManager();
  ASSERT_NE(poDocumentModel, nullptr);
  {
    CoreDriverPropSheetGroup oPrinter(0x10004, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
    ASSERT_EQ(m_pWorkflow->HandleDevicePropertySheets(&oPrinter.Info(), 0), S_OK);
  }
  ASSERT_NE(m_pWorkflow->GetDataModelManager(), poDocumentModel) << "the printer sheets have their own";
  EXPECT_EQ(m_pWorkflow->GetDataModelManager()->GetDataModelMode(), DM::DM_MODE_DEVICE);
  poDocumentModel->GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(6);
  EXPECT_NO_THROW(poDocumentModel->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_APPLY))));
  ValueId oResult;
  poDocumentModel->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT))
      .GetValue(oResult, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(oResult.GetValueEnum(), DM::VAL_UI_OK_OR_APPLY_RESULT_ACCEPTED);
  EXPECT_EQ(m_oDm.oDm.Get()->dmCopies, 6);
}

// The refused OK on the sheets' model from a valid state: the interface's
// source declares the result, the refusal keeps the DEVMODE as the Apply
// left it.
TEST_F(UniversalWorkflowDevmodeTest, TheSheetsOkOnAModelFromTheStoredStateIsRefusedForWhatTheDevmodeCannotHold) {
  Model().ExportDataModelState(m_oProvider.m_bufState, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                               DM::IOEFE_INCLUSIVE);
  NewWorkflow();
  m_oProvider.m_lStateValidity = 1;
  m_oProvider.m_oSource.m_iIntegrations = 0;
  CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, m_oDm.oDm.Get(), 0);
  ASSERT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0), S_OK);
  DataModelManager& roModel = *m_pWorkflow->GetDataModelManager();
  EXPECT_EQ(m_oProvider.m_oSource.m_iIntegrations, 0) << "the model is the stored state's";
  roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(3);
  roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_APPLY)));
  ValueId oResult;
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT))
      .GetValue(oResult, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(oResult.GetValueEnum(), DM::VAL_UI_OK_OR_APPLY_RESULT_ACCEPTED);
  roModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME))
      .SetValue(CXString(std::u16string(40000, u'a').c_str()));
  roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(5);
  EXPECT_NO_THROW(roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_OK))));
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_OK_OR_APPLY_RESULT))
      .GetValue(oResult, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(oResult.GetValueEnum(), DM::VAL_UI_OK_OR_APPLY_RESULT_REJECTED_TOO_MUCH_DEVMODE_DATA);
  EXPECT_EQ(m_oDm.oDm.Get()->dmCopies, 3) << "the public part as the Apply left it";
}

}  // namespace universalworkflowdevmodetest
