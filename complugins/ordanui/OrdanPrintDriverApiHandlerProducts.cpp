// The product look-ups of the settings interface: which models, controller
// family, colour mode and page-description languages go with a device's
// sysObjectId or model name, from the session's product data; and the
// device compatibility pack update of a printer-properties session.
#include <exception>
#include <vector>

#include "CXString.h"
#include "DCPUpdateHandler.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "MSDeviceCapabilities.h"
#include "OrdanPrintDriverApiHandler.h"
#include "OrdanPrintDriverApiHandlerGuard.h"
#include "ProductData.h"
#include "ValueId.h"
#include "WorkflowBase.h"

namespace R = OrdanSettingsApiResult;
namespace DM = DataModelIds;

namespace {

// The page-description languages by their bit in the product data's set.
struct PdlBit {
  ULONGLONG ullBit;
  const char16_t* pszKeyword;
};
constexpr PdlBit kaPdlBits[] = {
    {0x40, u"pdl-pclxl"}, {0x80, u"pdl-pcl5"}, {0x100, u"pdl-raster"},
    {0x200, u"pdl-ps"},   {0x400, u"pdl-xps"}, {0x80000, u"pdl-pdf"},
};

bool HasDot(const CXString& krcsText) { return krcsText.Find(u'.') >= 0; }

}  // namespace

// Steps every look-up takes first: the model (for the session's product
// data), then initialised product data.
HRESULT OrdanPrintDriverApiHandler::OpenProductData(ProductData*& rpoProduct) {
  rpoProduct = nullptr;
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khr = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khr)) return khr;
  ProductData* poProduct = m_oWorkflow.GetProductDataObj();
  if (poProduct == nullptr || !poProduct->IsInitialized()) return R::kNoModel;
  rpoProduct = poProduct;
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::AnswerValue(const ValueId& kroValue, HRESULT hrUnspecified,
                                                LPCWSTR* ppszAnswer) {
  if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return hrUnspecified;
  *ppszAnswer = SaveSharedString(kroValue.GetAsQtsyString());
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::AnswerPdls(ULONGLONG ullPdls, const CXString& krcsKey,
                                               LPCWSTR** pppszPdls, LONG* plCount) {
  std::vector<CXString> vPdls;
  for (const PdlBit& kroBit : kaPdlBits)
    if ((ullPdls & kroBit.ullBit) != 0) vPdls.emplace_back(kroBit.pszKeyword);
  if (vPdls.empty()) return R::kBadSysObjectId;
  *pppszPdls = StoreList(krcsKey + u".pdls", vPdls, plCount);
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::GetSysObjectIdsFromPrinterModel(LPCWSTR pszModel, LPCWSTR** pppszIds,
                                                                    LONG* plCount){
    ORDAN_SETTINGS_API_GUARD(u"GetSysObjectIdsFromPrinterModel",
                             {
                               if (pszModel == nullptr || pppszIds == nullptr || plCount == nullptr)
                                 return E_POINTER;
                               *pppszIds = nullptr;
                               *plCount = 0;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               const CXString kcsModel(pszModel);
                               std::vector<CXString> vIds;
                               if (!poProduct->GetSysObjectIdsFromModel(kcsModel, vIds)) return R::kNotFound;
                               *pppszIds = StoreList(kcsModel + u".sysobjectids", vIds, plCount);
                               return S_OK;
                             })}

HRESULT OrdanPrintDriverApiHandler::GetPrinterModelFromSysObjectId(LPCWSTR pszSysObjectId,
                                                                   LPCWSTR* ppszModel){
    ORDAN_SETTINGS_API_GUARD(u"GetPrinterModelFromSysObjectId",
                             {
                               if (pszSysObjectId == nullptr || ppszModel == nullptr) return E_POINTER;
                               *ppszModel = nullptr;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               const CXString kcsId(pszSysObjectId);
                               if (!HasDot(kcsId)) return R::kBadSysObjectId;
                               const CXString kcsModel = poProduct->GetModelFromSysObjectId(kcsId);
                               if (kcsModel.IsEmpty()) return R::kNotFound;
                               *ppszModel = SaveSharedString(kcsModel);
                               return S_OK;
                             })}

HRESULT OrdanPrintDriverApiHandler::GetPrinterControllerFromSysObjectId(LPCWSTR pszSysObjectId,
                                                                        LPCWSTR* ppszController){
    ORDAN_SETTINGS_API_GUARD(u"GetPrinterControllerFromSysObjectId",
                             {
                               if (pszSysObjectId == nullptr || ppszController == nullptr) return E_POINTER;
                               *ppszController = nullptr;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               const CXString kcsId(pszSysObjectId);
                               if (!HasDot(kcsId)) return R::kBadSysObjectId;
                               return AnswerValue(
                                   ValueId(poProduct->GetPrinterControllerFromSysObjectId(kcsId)),
                                   R::kNoController, ppszController);
                             })}

HRESULT OrdanPrintDriverApiHandler::GetPrinterControllerFromModel(LPCWSTR pszModel, LPCWSTR* ppszController){
    ORDAN_SETTINGS_API_GUARD(u"GetPrinterControllerFromModel",
                             {
                               if (pszModel == nullptr || ppszController == nullptr) return E_POINTER;
                               *ppszController = nullptr;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               return AnswerValue(
                                   ValueId(poProduct->GetPrinterControllerFromModel(CXString(pszModel))),
                                   R::kNoController, ppszController);
                             })}

HRESULT OrdanPrintDriverApiHandler::GetPrinterColorModeSupportedFromSysObjectId(LPCWSTR pszSysObjectId,
                                                                                LPCWSTR* ppszColorMode){
    ORDAN_SETTINGS_API_GUARD(u"GetPrinterColorModeSupportedFromSysObjectId",
                             {
                               if (pszSysObjectId == nullptr || ppszColorMode == nullptr) return E_POINTER;
                               *ppszColorMode = nullptr;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               const CXString kcsId(pszSysObjectId);
                               if (!HasDot(kcsId)) return R::kBadSysObjectId;
                               return AnswerValue(
                                   ValueId(poProduct->GetPrinterColorModeSupportedFromSysObjectId(kcsId)),
                                   R::kNotFound, ppszColorMode);
                             })}

HRESULT OrdanPrintDriverApiHandler::GetPrinterColorModeSupportedFromModel(LPCWSTR pszModel,
                                                                          LPCWSTR* ppszColorMode){
    ORDAN_SETTINGS_API_GUARD(u"GetPrinterColorModeSupportedFromModel",
                             {
                               if (pszModel == nullptr || ppszColorMode == nullptr) return E_POINTER;
                               *ppszColorMode = nullptr;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               return AnswerValue(ValueId(poProduct->GetPrinterColorModeSupportedFromModel(
                                                      CXString(pszModel))),
                                                  R::kNotFound, ppszColorMode);
                             })}

HRESULT OrdanPrintDriverApiHandler::GetSupportedModelsFromController(LPCWSTR pszController,
                                                                     LPCWSTR** pppszModels,
                                                                     LONG* plCount){ORDAN_SETTINGS_API_GUARD(
    u"GetSupportedModelsFromController",
    {
      if (pszController == nullptr || pppszModels == nullptr || plCount == nullptr) return E_POINTER;
      *pppszModels = nullptr;
      *plCount = 0;
      ProductData* poProduct = nullptr;
      const HRESULT khr = OpenProductData(poProduct);
      if (FAILED(khr)) return khr;
      const CXString kcsController(pszController);
      std::vector<CXString> vModels;
      ValueId oFamily;
      // A keyword that names no controller family is no error: no models.
      if (ValueId::FindValueId(FeatureId(DM::FEAT_PRINTER_CONTROLLER_FAMILY), kcsController, oFamily) &&
          (!poProduct->GetSupportedModelsFromController(oFamily.GetValueEnum(), vModels) || vModels.empty()))
        return R::kNoController;
      *pppszModels = StoreList(kcsController + u".models", vModels, plCount);
      return S_OK;
    })}

HRESULT OrdanPrintDriverApiHandler::GetSupportedPDLsFromSysObjectId(LPCWSTR pszSysObjectId,
                                                                    LPCWSTR** pppszPdls, LONG* plCount){
    ORDAN_SETTINGS_API_GUARD(u"GetSupportedPDLsFromSysObjectId",
                             {
                               if (pszSysObjectId == nullptr || pppszPdls == nullptr || plCount == nullptr)
                                 return E_POINTER;
                               *pppszPdls = nullptr;
                               *plCount = 0;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               const CXString kcsId(pszSysObjectId);
                               return AnswerPdls(poProduct->GetPrinterPDLsSupportedFromSysObjectId(kcsId),
                                                 kcsId, pppszPdls, plCount);
                             })}

HRESULT OrdanPrintDriverApiHandler::GetSupportedPDLsFromModel(LPCWSTR pszModel, LPCWSTR** pppszPdls,
                                                              LONG* plCount){
    ORDAN_SETTINGS_API_GUARD(u"GetSupportedPDLsFromModel",
                             {
                               if (pszModel == nullptr || pppszPdls == nullptr || plCount == nullptr)
                                 return E_POINTER;
                               *pppszPdls = nullptr;
                               *plCount = 0;
                               ProductData* poProduct = nullptr;
                               const HRESULT khr = OpenProductData(poProduct);
                               if (FAILED(khr)) return khr;
                               const CXString kcsModel(pszModel);
                               return AnswerPdls(poProduct->GetPrinterPDLsSupportedFromModel(kcsModel),
                                                 kcsModel, pppszPdls, plCount);
                             })}

HRESULT OrdanPrintDriverApiHandler::UpdateDCPs(LPCWSTR pszFolder) {
  ORDAN_SETTINGS_API_GUARD(u"UpdateDCPs", {
    if (pszFolder == nullptr) return E_POINTER;
    if (m_eSessionKind != kPrinterProperties) return R::kNotPrinterProperties;
    if (m_fRestrictedAccess) return R::kReadOnlySession;
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khr = CreateFeatureServicesOnFirstUse(&poServices);
    if (FAILED(khr)) return khr;
    ProductData* poProduct = m_oWorkflow.GetProductDataObj();
    if (poProduct == nullptr) return R::kNoModel;
    DCPUpdateHandler oDcp(CXString(), *poProduct, pszFolder);
    if (!oDcp.CheckForAndInstallDCPUpdates(true, nullptr)) return E_FAIL;
    poProduct->UpdateRegistryMappings(CXString(), true);
    poProduct->UpdateCachedMapData(true);
    // The session's model keeps its model: the product data are read again
    // for it, so later look-ups see the new packs' models.
    LPCWSTR pszModel = nullptr;
    BOOLEAN fSpecified = FALSE;
    CXString csModel;
    if (SUCCEEDED(GetStringOrKeywordValue(u"kvnd-universal-driver-models", &pszModel, &fSpecified)) &&
        pszModel != nullptr)
      csModel = CXString(pszModel);
    poProduct->Initialize(m_hPrinter, csModel, ProductData::MT_MODEL_NAME_ONLY, CXString());
    // The model list offers the new packs' models; the chosen one stays.
    WorkflowBase* poFlow = m_oWorkflow.GetWorkflowPtr();
    MSDeviceCapabilities* poCaps = m_oWorkflow.GetMSDeviceCapabilities();
    if (poFlow != nullptr && poCaps != nullptr)
      poFlow->UpdateUniversalDriverModels(poCaps->GetSourceDataIntegratorInterfaces(), false);
    return S_OK;
  })
}
