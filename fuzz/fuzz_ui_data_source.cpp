// The interface's data source over any product: the bytes give, separated
// by 0x1F, the product id, the company code, the controller family code, the
// "COLORCAPABLE" and "VTKQPARTIALSUPPORT" texts of the product's map data and
// an application name; the next byte picks the controller family the model
// reports and which job types it offers. A model is built with the device's
// small source and the interface's source, then sees the three restriction
// events, a current-settings change and a second current-settings update.
// Only exceptions of the family may leave; the model still exports its state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModelFuzzRig.h"
#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanException.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIDataSource.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

const int kaFamilies[] = {8430, 8431, 8432, 8433, 8434, 11159, 11298, 11322, 5001, 8435};

// The controller family, the job types and the language the device reports.
class FuzzDevice : public DataSource {
 public:
  FuzzDevice(int iFamily, uint8_t uJobTypes) : m_iFamily(iFamily), m_uJobTypes(uJobTypes) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (const char16_t* p : {u"kvnd-printer-controller-family", u"kvnd-job-type", u"kvnd-driver-pdl", u"media-col",
                              u"kvnd-cover-options", u"pre-cut-tabs-image-shift", u"job-password"})
      oJob.AddFeature(FeatureId(CXString(p)));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    const FeatureId koFamily(CXString(u"kvnd-printer-controller-family"));
    const ValueId koFamilyValue(static_cast<DM::tagValueEnum>(m_iFamily));
    roCaps.AddOptionsCapability(SettingIdentifier(koFamily), {koFamilyValue}, true);
    ro.GetDefaultSettings().GetOptionFeature(koFamily).SetValue(koFamilyValue, true, false);
    const FeatureId koType(CXString(u"kvnd-job-type"));
    std::vector<ValueId> vTypes{ValueId(koType, CXString(u"normal-print"))};
    if ((m_uJobTypes & 1) != 0) vTypes.emplace_back(koType, CXString(u"fax"));
    if ((m_uJobTypes & 2) != 0) vTypes.emplace_back(koType, CXString(u"save"));
    roCaps.AddOptionsCapability(SettingIdentifier(koType), vTypes, true);
    const FeatureId koPdl(CXString(u"kvnd-driver-pdl"));
    const ValueId koPdlValue(koPdl, CXString((m_uJobTypes & 4) != 0 ? u"pdl-ps" : u"pdl-pcl5"));
    roCaps.AddOptionsCapability(SettingIdentifier(koPdl), {koPdlValue}, true);
    ro.GetDefaultSettings().GetOptionFeature(koPdl).SetValue(koPdlValue, true, false);
    if ((m_uJobTypes & 8) != 0)
      roCaps.AddSupportedCharactersCapability(SettingIdentifier(FeatureId(CXString(u"job-password"))), CXString(u"0123456789"));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  int m_iFamily;
  uint8_t m_uJobTypes;
};

// A field of the map data: no separators of its own.
std::u16string MapField(const std::u16string& krs) {
  std::u16string s;
  for (char16_t c : krs)
    if (c != u';' && c != u'=' && c != 0) s += c;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("ui-data-source", true);
  if (size < 1) return 0;
  const uint8_t kuChoice = data[0];
  std::vector<std::u16string> vFields(6);
  size_t iField = 0;
  for (size_t i = 1; i < size && iField < vFields.size(); ++i) {
    if (data[i] == 0x1F) {
      ++iField;
      continue;
    }
    vFields[iField] += static_cast<char16_t>(data[i]);
  }
  const std::u16string ksMap = u"FAMPATH=" + MapField(vFields[0]) + u";COMPANYNAME=" + MapField(vFields[1]) +
                               u";CONTROLLERFAMILY=" + MapField(vFields[2]) + u";COLORCAPABLE=" + MapField(vFields[3]) +
                               u";VTKQPARTIALSUPPORT=" + MapField(vFields[4]) + u";";
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath = CXString(u"C:\\FuzzProduct");
  ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan UI Fuzz"), CXString(ksMap.c_str()));
  // The application decision is made from the name alone.
  UIDataSource::isOrientationLockedApplication(CXString(vFields[5].c_str()));
  try {
    ProductData oProduct(nullptr, CXString(u"Ordan UI Fuzz"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    FuzzDevice oDevice(kaFamilies[(kuChoice >> 4) % std::size(kaFamilies)], kuChoice);
    UIDataSource oInterface(oProduct, nullptr);
    {
      std::vector<DataSource*> v{&oDevice, &oInterface};
      DataModelManager oModel(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader, nullptr, false,
                              false);
      oModel.PopulateFromSourceData(v, false);
      for (int iEvent : {21128, 21157, 21158})
        oInterface.ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent))), 0);
      auto& roServices = static_cast<DataModelFeatureServices&>(oModel.GetFeatureServices());
      roServices.GetOptionFeature(SettingIdentifier(FeatureId(CXString(u"kvnd-ui-color-output-fill"))))
          .SetIsSpecified(false, false);
      oInterface.UpdateCurrentSettings(roServices);
      modelfuzz::CheckExportsItsState(oModel);
    }
  } catch (const OrdanException&) {
  }
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
  return 0;
}
