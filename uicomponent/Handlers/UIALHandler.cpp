#include "UIALHandler.h"

#include "OperatingSystem.h"
#include "PrintDriver.h"
#include "ProductData.h"

namespace DM = DataModelIds;

namespace {
constexpr int kaiAlTracked[] = {36,  52,  139, 115, 673, 120, 121, 122, 140, 142, 141, 728, 95,  97,  96,  98,  215, 216,
                                198, 197, 272, 200, 199, 1091, 155, 931, 974, 975, 1172, 5,  44,  415, 6,   46,  144};
constexpr unsigned short kusAlInstallationComplete = 32;
}  // namespace

UIALHandler::UIALHandler(ProductData& roProductData, HANDLE hPrinter)
    : m_oAdaptiveLearningKey(Hkey_None), m_hPrinter(hPrinter), m_pProductData(&roProductData) {
  for (int i : kaiAlTracked) m_veTrackedFeatures.push_back(static_cast<DM::tagFeatureEnum>(i));
  CXString csModel;
  roProductData.GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csModel);
  m_fWriteAllowed = OperatingSystem::IsOkToWriteToHkcu();
  if (PrintDriver().GetInstallationStateFromHandle(hPrinter) == kusAlInstallationComplete) {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    const DWORD kdwAccess = m_fWriteAllowed ? kdwReadWrite : kdwReadOnly;
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey =
        RegistryKey::CreateRegistryKey(oRoot, CXString(u"AdaptiveLearning\\") + csModel, kdwAccess, lStatus, false);
    if (apoKey) {
      m_oAdaptiveLearningKey = std::move(*apoKey);
      m_dwKeyAccess = kdwAccess;
    }
  }
  m_oAdaptiveLearningFile.m_csProductId = csModel;
  m_oAdaptiveLearningFile.StartLoading();
}

UIALHandler::~UIALHandler() = default;

AdaptiveLearningFileUtil& UIALHandler::getAdaptiveLearningFile() {
  m_oAdaptiveLearningFile.JoinLoader();
  return m_oAdaptiveLearningFile;
}

void UIALHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIALHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIALHandler::ProcessNotification(const INotification&, unsigned int) {}
