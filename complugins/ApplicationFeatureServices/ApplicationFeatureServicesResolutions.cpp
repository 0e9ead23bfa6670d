// Resolutions and the device-capability switches of the application feature
// services: code that only holds the services reaches the printer's
// device-capabilities object through them.
#include <algorithm>

#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CapabilitiesManager.h"
#include "DeviceCapabilityRecords.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "Printer.h"
#include "ProductData.h"
#include "Resolution.h"
#include "ResolutionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

constexpr DWORD kdwAfsDefaultResolutionKind = 0;
constexpr int kiAfsResolutionUnits = 3;

Resolution AfsFallbackResolution() { return Resolution(600, 600, kiAfsResolutionUnits); }

bool AfsSameResolution(const _tag_ResolutionRec& kroRecord, const Resolution& kroResolution) {
  return kroRecord.lXResolution == kroResolution.GetCrossFeedValue() &&
         kroRecord.lYResolution == kroResolution.GetFeedValue();
}

}  // namespace

void ApplicationFeatureServices::ClearCaches() {
  if (m_pDeviceCapabilities != nullptr) m_pDeviceCapabilities->DeleteCaches();
}

void ApplicationFeatureServices::ClearResolutionMapping() {
  m_vResolutionList.clear();
  m_fResolutionListLoaded = false;
}

bool ApplicationFeatureServices::SetDeviceCapabilitiesReadOnly(bool fReadOnly) {
  if (m_pDeviceCapabilities == nullptr) return fReadOnly;
  const bool fPrevious = m_pDeviceCapabilities->IsReadOnly();
  m_pDeviceCapabilities->SetReadOnly(fReadOnly);
  return fPrevious;
}

bool ApplicationFeatureServices::SetDeviceCapabilitiesForceWrite(bool fForceWrite) {
  if (m_pDeviceCapabilities == nullptr) return fForceWrite;
  const bool fPrevious = m_pDeviceCapabilities->IsForceWrite();
  m_pDeviceCapabilities->SetForceWrite(fForceWrite);
  return fPrevious;
}

void ApplicationFeatureServices::SetReloadFormsDatabase(bool fReload) {
  if (m_pDeviceCapabilities != nullptr) m_pDeviceCapabilities->SetReloadFormsDatabase(fReload);
}

void ApplicationFeatureServices::SetFormsChanged(bool fChanged) {
  if (m_pDeviceCapabilities != nullptr) m_pDeviceCapabilities->SetFormsChanged(fChanged);
}

void ApplicationFeatureServices::SetDeviceCapabilitiesProductData(const ProductData& kroProductData) {
  if (m_pDeviceCapabilities != nullptr) m_pDeviceCapabilities->SetProductData(kroProductData);
}

void ApplicationFeatureServices::ResetDeviceCapabilities() {
  if (m_pDeviceCapabilities == nullptr) return;
  m_pDeviceCapabilities->DeleteCaches();
  // No group has been flushed for the printer as it now is.
  const ByteBuffer oNoGroups(DevCapsRecords::kcbFlagValue, 0);
  m_pDeviceCapabilities->SetCache(DevCapsRecords::kszCapsFlags, &oNoGroups);
  m_pDeviceCapabilities->ResetPrinterBinding();
  m_pDeviceCapabilities->FinalizeInitialization(true);
}

HRESULT ApplicationFeatureServices::DeviceCapabilities(WORD wCapability, LPWSTR pOutput, DWORD* pdwResult) {
  if (GetDevmodeReader(true) == nullptr || m_pDeviceCapabilities == nullptr || !Printer::IsValidHandle(m_hPrinter) ||
      pdwResult == nullptr) {
    return E_FAIL;
  }
  return m_pDeviceCapabilities->GetCachedDeviceCapabilities(nullptr, m_hPrinter, nullptr, wCapability, pOutput,
                                                            m_pDevmode, nullptr, *pdwResult, pdwResult);
}

void ApplicationFeatureServices::PopulateResolutionsFromCache() {
  if (m_fResolutionListLoaded || m_pFeatureServices != nullptr) {
    m_fResolutionListLoaded = true;
    return;
  }
  m_fResolutionListLoaded = false;
  if (!Printer::IsValidHandle(m_hPrinter)) return;
  AttributeBytesReader* pReader = GetDevmodeReader(true);
  if (pReader == nullptr) return;
  MsCachedDeviceCapabilities oCached(MakeCacheQueryObject(), pReader);
  m_vResolutionList = oCached.GetCachedResolutionInfo(m_hPrinter);
  m_fResolutionListLoaded = !m_vResolutionList.empty();
}

Resolution ApplicationFeatureServices::GetDefaultResolution() {
  Resolution oResolution = AfsFallbackResolution();
  if (m_pSourceDataIntegratorInterfaces != nullptr) {
    const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
    if (!oDefaults.GetResolutionFeature(FeatureId(DM::FEAT_PRINTER_RESOLUTION))
             .GetDefaultValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED)) {
      oResolution = AfsFallbackResolution();
    }
    return oResolution;
  }
  PopulateResolutionsFromCache();
  const auto it = std::find_if(m_vResolutionList.begin(), m_vResolutionList.end(), [](const _tag_ResolutionRec& kro) {
    return kro.dwKind == kdwAfsDefaultResolutionKind;
  });
  if (it != m_vResolutionList.end()) oResolution = Resolution(it->lXResolution, it->lYResolution, kiAfsResolutionUnits);
  return oResolution;
}

bool ApplicationFeatureServices::IsResolutionSupported(Resolution oResolution) {
  if (GetCapabilitiesManager() == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) {
    PopulateResolutionsFromCache();
    return std::any_of(m_vResolutionList.begin(), m_vResolutionList.end(),
                       [&](const _tag_ResolutionRec& kro) { return AfsSameResolution(kro, oResolution); });
  }
  std::vector<Resolution> vResolutions;
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetResolutions(
      SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), vResolutions, false);
  return std::find(vResolutions.begin(), vResolutions.end(), oResolution) != vResolutions.end();
}

bool ApplicationFeatureServices::GetResolutionFlag(Resolution oResolution) {
  PopulateResolutionsFromCache();
  const auto it = std::find_if(m_vResolutionList.begin(), m_vResolutionList.end(),
                               [&](const _tag_ResolutionRec& kro) { return AfsSameResolution(kro, oResolution); });
  return it != m_vResolutionList.end() && it->bPlatformResolution != 0;
}
