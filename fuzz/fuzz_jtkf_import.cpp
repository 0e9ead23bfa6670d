// Job tickets from untrusted bytes, read as a job-ticket file is: through a
// JtkfTranslator, as outside data, with a filter that lets every setting in
// (so that every element form is reached). The first
// byte picks the list-of-values action; the rest is the document. An import
// may only fail with a JtkfParseException. Invariant: what an import left
// in the settings exports to a document that always imports (an export that
// itself fails is allowed), and from there the export and import are a fixed
// point: the second export, imported and exported again, is unchanged. (The
// first export may still differ from the second: a group element made for an
// attribute that was then not written, such as an empty list, stays behind
// empty.)
//
// Before the export, the special pages of the imported settings are read
// into their three lists, summarised with all kinds and given the print-time
// adjustments, and the special pages data source upgrades them as an import
// into the current settings. Any special page the import left may fail to
// be read, but no exception may leave these steps, and the summary holds a
// row for every page range, insert entry and specified cover.
#include <cstdint>
#include <memory>
#include <string>

#include "../datamodel/translators/tests/JtkfTestSupport.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "FuzzSupport.h"
#include "JtkfParseException.h"
#include "JtkfTranslator.h"
#include "../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "Covers.h"
#include "DriverVersionAttributes.h"
#include "ExceptionList.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "InsertList.h"
#include "ListValue.h"
#include "NotificationBundle.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesDataSource.h"
#include "SpecialPagesServices.h"
#include "SpecialPagesSummaryItemList.h"

using namespace capabilitiestests;

namespace {

// The data source upgrades imports into the defaults through services over
// the model's defaults, as the data-model manager hands them out.
class SpecialPagesFuzzIntegrator : public portiontests::PortionTestIntegrator {
 public:
  explicit SpecialPagesFuzzIntegrator(CapabilitiesTestModel& roModel)
      : PortionTestIntegrator(roModel), m_roModel(roModel) {}
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId& kroInstance) override {
    return m_roModel.GetTemporarySpecialPagesServicesForSpecificSettings(kroInstance);
  }

 private:
  CapabilitiesTestModel& m_roModel;
};

struct Model {
  Model() {
    // Special pages and covers are supported; the data source watches the current settings.
    for (DM::tagFeatureEnum e : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_PAGE_EXCEPTION,
                                 DM::FEAT_PAGE_INSERT, DM::FEAT_COVER_OPTIONS})
      oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(e), true);
    oSource.RegisterForIntegrateSourceDataChanges(oModel);
    oSource.IntegrateSourceData(oIntegrator);
    oModel.m_oFeatureChanges.NotifyObservers();
    oSource.RegisterForCurrentSettingsChanges(oModel);
    oSource.UpdateCurrentSettings(oModel);
  }

  CapabilitiesTestModel oModel;
  AttributeFilterCreator oCreator{oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  SpecialPagesServices oSpecialPages{oModel.GetFeatureRefComponents(), oModel.m_oCurrent};
  SpecialPagesFuzzIntegrator oIntegrator{oModel};
  SpecialPagesDataSource oSource;

  std::unique_ptr<JtkfTranslator> Translator(Settings& ro) {
    return MakeJtkfTranslator(oModel, oCreator, &oSpecialPages, ro,
                              OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                  oModel.m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, false)));
  }
};

// The settings' raw compact ticket; false when the export refuses them.
bool Export(JtkfTranslator& ro, ByteBuffer& roOut) {
  try {
    ro.ExportToBuffer(roOut, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    return true;
  } catch (const JtkfParseException&) {
    return false;
  }
}

// The summary of all kinds holds one row per page range, insert entry and
// specified cover collection.
void CheckSummary(const SpecialPagesServices& kroServices, const Settings& kroSettings) {
  SpecialPagesSummaryItemList oSummary;
  oSummary.PopulateFromSpecialPages(kroServices, true, true, true);
  uint32_t uiRows = kroServices.GetExceptions().GetTotalPageRanges() + kroServices.GetInserts().GetTotalInserts();
  for (DM::tagFeatureEnum e : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
    uiRows += kroSettings.IsSpecified(SettingIdentifier(e)) ? 1 : 0;
  CHECK(oSummary.GetSize() == uiRows);
}

void ExerciseSpecialPages(Model& roModel, Settings& roImported) {
  {
    SpecialPagesServices oServices(roModel.oModel.GetFeatureRefComponents(), roImported);
    oServices.GetExceptions();
    oServices.GetInserts();
    oServices.GetCovers();
    oServices.ReinitializeFromSettings();
    CheckSummary(oServices, roImported);
    oServices.MakePrintInstructionAdjustments();
    oServices.ReinitializeFromSettings();
    CheckSummary(oServices, roImported);
  }
  // The data source's upgrade of an import into the current settings.
  Settings& roCurrent = roModel.oModel.m_oCurrent;
  roCurrent.GetRootList().DeleteAllAttributes();
  roCurrent = roImported;
  roModel.oModel.m_oUpgradeServices.GetDriverVersionAttributes(DriverVersionAttributes::KODD_JTKF);
  NotificationBundle oBundle;
  for (DM::tagFeatureEnum e : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT})
    oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                      SettingIdentifier(e),
                                                      FeatureChangeId(DM::FEAT_CHANGE_FEATURE_IMPORTED)));
  roModel.oSource.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  roModel.oModel.m_oFeatureChanges.NotifyObservers();
  SpecialPagesServices& roServices = roModel.oModel.GetSpecialPagesServices();
  roServices.ReinitializeFromSettings();
  CheckSummary(roServices, roCurrent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Model* s_poModel = new Model();
  if (size == 0) return 0;
  const auto eAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + data[0] % 3);
  ByteBuffer oDocument;
  oDocument.assign(data + 1, data + size);

  Settings oFirst(s_poModel->oModel.m_oStandard.GetSettingsContext());
  std::unique_ptr<JtkfTranslator> apoFirst = s_poModel->Translator(oFirst);
  try {
    apoFirst->ImportFromBuffer(oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
  } catch (const JtkfParseException&) {
    return 0;
  }
  ExerciseSpecialPages(*s_poModel, oFirst);
  ByteBuffer oExported;
  if (!Export(*apoFirst, oExported)) return 0;

  // Imports the document into fresh settings and exports them again.
  auto fnImportAndExport = [&](const ByteBuffer& krDocument, ByteBuffer& rOut) {
    Settings oSettings(s_poModel->oModel.m_oStandard.GetSettingsContext());
    std::unique_ptr<JtkfTranslator> apo = s_poModel->Translator(oSettings);
    try {
      apo->ImportFromBuffer(krDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                            AttributeTranslator::E_ACTION_REPLACE);
    } catch (const JtkfParseException&) {
      CHECK(false);  // a document the export wrote must import
    }
    CHECK(Export(*apo, rOut));
  };
  ByteBuffer oSecond, oThird;
  fnImportAndExport(oExported, oSecond);
  fnImportAndExport(oSecond, oThird);
  CHECK(oThird == oSecond);
  return 0;
}
