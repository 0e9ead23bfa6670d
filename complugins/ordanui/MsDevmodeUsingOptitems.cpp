#include "MsDevmodeUsingOptitems.h"

#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PrintDriver.h"

using DataModelIds::tagFeatureEnum;

namespace {

constexpr DWORD kdwOptifEcbChecked = 0x40;
constexpr DWORD kdwOptifHide = 0x02;
constexpr DWORD kdwOptifChanged = 0x08;
constexpr DWORD kdwOptifExtDisabled = 0x100;
constexpr DWORD kdwDmPubDefSource = 4;
constexpr int kcchOptitemName = 256;

bool IsResourceName(const void* kpName) { return reinterpret_cast<ULONG_PTR>(kpName) < 0x10000; }

// Menu texts mark their access key with "&"; "&&" stands for one "&".
CXString StripAccessKeys(const WCHAR* kpszText) {
  CXString csText;
  for (const WCHAR* p = kpszText; *p != 0; ++p) {
    if (*p != u'&') {
      csText += *p;
    } else if (p[1] == u'&') {
      csText += u'&';
      ++p;
    }
  }
  return csText;
}

CXString AsciiText(const char* kpszText) {
  CXString csText;
  for (const char* p = kpszText; *p != 0; ++p) csText += WCHAR(static_cast<unsigned char>(*p));
  return csText;
}

}  // namespace

MsDevmodeUsingOptitems::MsDevmodeUsingOptitems(OEMCUIPPARAM* pOemCUIPParam, IPrintOemDriverUI* pDriverUI,
                                               DEVMODEW* pDm)
    : MsDevmodeBase(pOemCUIPParam != nullptr ? pOemCUIPParam->hPrinter : nullptr, pDm),
      m_pOemCUIPParam(pOemCUIPParam),
      m_pDriverUI(pDriverUI),
      m_lContext(CONTEXT_DOCPROP_GUI) {}

MsDevmodeUsingOptitems::~MsDevmodeUsingOptitems() = default;

void MsDevmodeUsingOptitems::CompleteConstruction() {
  if ((m_ullBaseDriverBits & (DRVCAP_BASE_PSCRIPT | DRVCAP_BASE_XPS_PSCRIPT_UI)) == 0) {
    const std::vector<WORD> kvBins = GetInputBinIds();
    if (!kvBins.empty()) {
      MsDmValueRow* pTable = CreateOwnedDmValueTable(kvBins.size());
      for (size_t i = 0; i < kvBins.size(); ++i) {
        pTable[i].lDmValue = kvBins[i];
        pTable[i].lValueEnum = kvBins[i];
        pTable[i].pszDisplayName = u"(value name not available)";
        pTable[i].pszOptionKeyword = nullptr;
        pTable[i].lPosition = LONG(i);
      }
      for (MsFeatureRow& rRow : m_vecFeatures) {
        if (rRow.eFeature != DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE) continue;
        rRow.dwDmPub = kdwDmPubDefSource;
        rRow.pValueTable = pTable;
        break;
      }
    }
  }
  ValidateVectorOfFeaturesBeforeAddingToDataModel();
}

void MsDevmodeUsingOptitems::Reinitialize(DEVMODEW* pDm) { MsDevmodeBase::Reinitialize(pDm); }

OPTITEM* MsDevmodeUsingOptitems::FindByDmPub(DWORD dwDmPub) {
  if (m_pOemCUIPParam == nullptr || m_pOemCUIPParam->pDrvOptItems == nullptr) return nullptr;
  for (DWORD i = 0; i < m_pOemCUIPParam->cDrvOptItems; ++i) {
    if (m_pOemCUIPParam->pDrvOptItems[i].DMPubID == dwDmPub) return &m_pOemCUIPParam->pDrvOptItems[i];
  }
  return nullptr;
}

OPTITEM* MsDevmodeUsingOptitems::FindByName(const MsFeatureRow& krRow) {
  if (m_pOemCUIPParam == nullptr || m_pOemCUIPParam->pDrvOptItems == nullptr) return nullptr;
  for (DWORD i = 0; i < m_pOemCUIPParam->cDrvOptItems; ++i) {
    if (NameMatches(m_pOemCUIPParam->pDrvOptItems[i], krRow)) return &m_pOemCUIPParam->pDrvOptItems[i];
  }
  return nullptr;
}

bool MsDevmodeUsingOptitems::NameMatches(const OPTITEM& krItem, const MsFeatureRow& krRow) {
  const bool kfRowById = krRow.pszSheetItemName == nullptr || krRow.pszSheetItemName[0] == 0;
  if (IsResourceName(krItem.pName)) {
    return kfRowById && krRow.dwSheetItem != 0 && reinterpret_cast<ULONG_PTR>(krItem.pName) == krRow.dwSheetItem;
  }
  if (!kfRowById) return AsciiText(krRow.pszSheetItemName).Compare(krItem.pName) == 0;
  if (krRow.dwSheetItem == 0) return false;
  const CXString kcsName = GetOptitemNameString(&krItem, krRow);
  return !kcsName.IsEmpty() && kcsName.Compare(krItem.pName) == 0;
}

OPTITEM* MsDevmodeUsingOptitems::FindOptitem(tagFeatureEnum eFeature) {
  if (m_vecFeatures.empty()) return nullptr;
  const MsFeatureRow* kpRow = FindVectorRow(eFeature);
  if (kpRow == nullptr) return nullptr;
  if (kpRow->dwDmPub != 0) {
    if (OPTITEM* pItem = FindByDmPub(kpRow->dwDmPub)) return pItem;
    X_THROW(ExceptionCpsuiOptitemNotFound, u"No OPTITEM was found with DMPubID=%u.", kpRow->dwDmPub);
  }
  const bool kfNamed = kpRow->dwSheetItem != 0 || (kpRow->pszSheetItemName != nullptr && kpRow->pszSheetItemName[0] != 0);
  if (!kfNamed) return nullptr;
  if (OPTITEM* pItem = FindByName(*kpRow)) return pItem;
  X_THROW(ExceptionCpsuiOptitemNotFound, u"No OPTITEM was found with name string ID=%u.", kpRow->dwSheetItem);
}

CXString MsDevmodeUsingOptitems::GetOptitemNameString(const OPTITEM* kpOptItem, const MsFeatureRow& krRow) {
  if (krRow.pszSheetItemName != nullptr && krRow.pszSheetItemName[0] != 0) return AsciiText(krRow.pszSheetItemName);
  PrintDriver oDriver;
  const CXString kcsDirectory = oDriver.GetDriverPathFromHandle(m_hPrinter);
  const ULONGLONG kullBase = oDriver.GetDriverCapability(m_hPrinter, DRVCAP_BASE_DRIVER_MASK);
  const bool kfUnidrv = (kullBase & (DRVCAP_BASE_UNIDRV | DRVCAP_BASE_XPS_UNIDRV_UI)) != 0;
  std::vector<HINSTANCE> vModules;
  const auto* kpExt = kpOptItem != nullptr ? static_cast<const OIEXT*>(kpOptItem->pOIExt) : nullptr;
  if (kpExt != nullptr && kpExt->hInstCaller != nullptr) {
    vModules.push_back(kpExt->hInstCaller);
  } else {
    CXString csUi(kcsDirectory);
    csUi += kfUnidrv ? u"\\unidrvui.dll" : u"\\ps5ui.dll";
    vModules.push_back(reinterpret_cast<HINSTANCE>(GetModuleHandleW(csUi.GetLpcwstr())));
  }
  vModules.push_back(reinterpret_cast<HINSTANCE>(GetModuleHandleW(u"compstui.dll")));
  if (kfUnidrv) {
    CXString csRes(kcsDirectory);
    csRes += u"\\UNIRES.DLL";
    vModules.push_back(reinterpret_cast<HINSTANCE>(GetModuleHandleW(csRes.GetLpcwstr())));
  }
  for (HINSTANCE hModule : vModules) {
    if (hModule == nullptr) continue;
    WCHAR aszText[kcchOptitemName] = {};
    if (LoadStringW(hModule, UINT(krRow.dwSheetItem), aszText, kcchOptitemName) > 0) return StripAccessKeys(aszText);
  }
  return CXString();
}

LONG MsDevmodeUsingOptitems::GetMsFeatureValue(tagFeatureEnum eFeature, bool fAsValueEnum) {
  OPTITEM* pItem = FindOptitem(eFeature);
  if (pItem == nullptr) return GetPublicDmFeatureValue_Helper(m_pDm, eFeature, fAsValueEnum);
  if (eFeature != DataModelIds::FEAT_MS_COLLATION) {
    return GetFeatureValueFromOptitemSelValue_Helper(eFeature, LONG(pItem->Sel), fAsValueEnum);
  }
  bool fCollated = (pItem->Flags & kdwOptifEcbChecked) != 0;
  if (fAsValueEnum && OperatingSystem::GetCurrentOS() == OperatingSystem::OS_WIN2000) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"Windows 2000 special processing of the collation optitem has been enabled. Collation will be "
                u"enabled if the optitem is checked OR hidden/disabled (win2k only)");
    fCollated = (pItem->Flags & (kdwOptifEcbChecked | kdwOptifHide | kdwOptifExtDisabled)) != 0;
  }
  if (fAsValueEnum) return fCollated ? DataModelIds::VAL_MS_COLLATION_COLLATED : DataModelIds::VAL_MS_COLLATION_UNCOLLATED;
  return fCollated ? 1 : 0;
}

void MsDevmodeUsingOptitems::SetMsFeatureValue(tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) {
  OPTITEM* pItem = FindOptitem(eFeature);
  if (pItem == nullptr) {
    SetPublicDmFeatureValue_Helper(m_pDm, eFeature, lValue, fIsValueEnum);
    return;
  }
  if (eFeature == DataModelIds::FEAT_MS_COLLATION) {
    const bool kfCollate = lValue == 1 || lValue == DataModelIds::VAL_MS_COLLATION_COLLATED;
    const bool kfChecked = (pItem->Flags & kdwOptifEcbChecked) != 0;
    if (kfCollate == kfChecked) return;
    if (kfCollate) {
      pItem->Flags |= kdwOptifEcbChecked;
    } else {
      pItem->Flags &= ~kdwOptifEcbChecked;
    }
  } else if (eFeature == DataModelIds::FEAT_MS_INTERNAL_NUP || eFeature == DataModelIds::FEAT_MS_INTERNAL_BOOKLET) {
    // The two share one item: a value it already reads as leaves the other's
    // selection alone.
    if (GetMsFeatureValue(eFeature, fIsValueEnum) == lValue) return;
    pItem->Sel = GetOptitemSelValueFromFeatureValue_Helper(eFeature, lValue, fIsValueEnum);
  } else {
    const LONG klSel = GetOptitemSelValueFromFeatureValue_Helper(eFeature, lValue, fIsValueEnum);
    if (pItem->Sel == klSel) return;
    pItem->Sel = klSel;
  }
  pItem->Flags |= kdwOptifChanged;
  const DWORD kdwMode = m_lContext == CONTEXT_DOCPROP_GUI ? OEMCUIP_DOCPROP : OEMCUIP_DEVPROP;
  const HRESULT khr = m_pDriverUI != nullptr
                          ? m_pDriverUI->DrvUpdateUISetting(m_pOemCUIPParam->poemuiobj, pItem, 0, kdwMode)
                          : E_POINTER;
  if (FAILED(khr)) {
    X_THROW(ExceptionCpsuiDrvUpdateUISettingFailed,
            u"DrvUpdateUISetting() failed, make sure %u is a valid .Sel value for Feature, '%s' (%u as an int).",
            DWORD(lValue), GetFeatureName(eFeature).GetLpcwstr(), DWORD(eFeature));
  }
}

bool MsDevmodeUsingOptitems::IsMsFeatureAvailable(tagFeatureEnum eFeature) {
  const MsFeatureRow* kpRow = FindFittingTableRow(eFeature);
  if (kpRow == nullptr) return false;
  if (kpRow->fPublic) return true;
  if (kpRow->dwDmPub != 0) return FindByDmPub(kpRow->dwDmPub) != nullptr;
  const bool kfNamed = kpRow->dwSheetItem != 0 || (kpRow->pszSheetItemName != nullptr && kpRow->pszSheetItemName[0] != 0);
  return kfNamed && FindByName(*kpRow) != nullptr;
}
