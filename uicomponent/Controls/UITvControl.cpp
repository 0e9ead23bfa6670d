#include "UITvControl.h"

#include <algorithm>

#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "IDataUpdater.h"
#include "ListOfFeaturesRef.h"
#include "OrdanDebugMsg.h"
#include "StringFeatureRef.h"
#include "UIDescriptors.h"

UITvControl::UITvControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                         DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator)
    : m_krData(krData),
      m_oSetting(pFeatureServices != nullptr
                     ? makeSettingIdentifierFromReference(pFeatureServices->GetFeatures(), krData.getFeature())
                     : SettingIdentifier()),
      m_pDataUpdater(pDataUpdater),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_pEventProcessor(pEventProcessor) {}

UITvControl::~UITvControl() = default;

void UITvControl::ProcessNotification(const INotification&, unsigned int) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Notification Received by UITvControl");
  dump();
}

void UITvControl::initializeOptItem(_OPTITEM* pItem) { m_pOptItem = pItem; }
LONG UITvControl::activate() { return 0; }
LONG UITvControl::deactivate() { return 0; }
LONG UITvControl::processSelectionChange(_OPTITEM*, HWND) { return 0; }
LONG UITvControl::processItemFocus(_CPSUICBPARAM*) { return 0; }

bool UITvControl::isToBeShown() {
  if (getLeafFeature() == DataModelIds::FEAT_ANY) return true;
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_oSetting, true);
}

void UITvControl::dump() const { X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvControl dump"); }

int32_t UITvControl::getKind() const { return m_krData.getKind(); }
int UITvControl::getLevel() const { return m_krData.getLevel(); }

int32_t UITvControl::getLeafFeature() const {
  const int32_t kiLeaf = static_cast<int32_t>(m_oSetting.GetLeafFeatureEnum());
  return kiLeaf == 0 ? static_cast<int32_t>(DataModelIds::FEAT_ANY) : kiLeaf;
}

CXString UITvControl::definitionName() const { return UIDecodeTextField(m_krData.getName()); }

bool UITvControl::isOwnItem(const _OPTITEM* kpItem) const {
  if (kpItem == nullptr || kpItem->pOptType == nullptr) return false;
  return static_cast<const OPTTYPE*>(kpItem->pOptType)->BegCtrlID == static_cast<WORD>(getLeafFeature());
}

UITvNodeControl::~UITvNodeControl() = default;

void UITvNodeControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  m_csName = definitionName();
  const auto* kpNode = static_cast<const UITvNodeRecord*>(m_krData.getKindRecord());
  *pItem = OPTITEM{};
  pItem->cbSize = sizeof(OPTITEM);
  pItem->Level = static_cast<BYTE>(getLevel());
  pItem->Flags = OPTIF_CALLBACK | (getLevel() != 0 ? OPTIF_COLLAPSE : 0u);
  pItem->pName = const_cast<LPWSTR>(m_csName.GetLpcwstr());
  pItem->Sel = kpNode != nullptr ? kpNode->iIcon : 0;
  pItem->HelpIndex = static_cast<DWORD>(m_krData.getHelpIndex());
}

UITvEditControl::UITvEditControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                 IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator)
    : UITvControl(krData, pEventProcessor, pDataUpdater, pFeatureServices, pStringGenerator), m_iMaxLength(0) {
  const auto* kpEdit = static_cast<const UITvEditRecord*>(krData.getKindRecord());
  // A negative or missing length leaves room for the terminator only.
  if (kpEdit != nullptr) m_iMaxLength = std::max<int32_t>(0, std::min<int32_t>(kpEdit->iMaxLength, 0x7FFE));
}

UITvEditControl::~UITvEditControl() = default;

void UITvEditControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  m_vBuffer.assign(static_cast<size_t>(m_iMaxLength) + 1, u'\0');
  m_apoParams = std::make_unique<OPTPARAM[]>(2);
  m_apoParams[0] = OPTPARAM{};
  m_apoParams[0].cbSize = sizeof(OPTPARAM);
  m_apoParams[1] = OPTPARAM{};
  m_apoParams[1].cbSize = sizeof(OPTPARAM);
  m_apoParams[1].IconID = static_cast<ULONG_PTR>(m_iMaxLength) + 1;
  m_apoType = std::make_unique<OPTTYPE>();
  m_apoType->cbSize = sizeof(OPTTYPE);
  m_apoType->Type = TVOT_EDITBOX;
  m_apoType->Count = 2;
  m_apoType->BegCtrlID = static_cast<WORD>(getLeafFeature());
  m_apoType->pOptParam = m_apoParams.get();
  m_csName = definitionName();
  *pItem = OPTITEM{};
  pItem->cbSize = sizeof(OPTITEM);
  pItem->Level = static_cast<BYTE>(getLevel());
  pItem->Flags = OPTIF_CALLBACK;
  pItem->UserData = reinterpret_cast<ULONG_PTR>(this);
  pItem->pName = const_cast<LPWSTR>(m_csName.GetLpcwstr());
  pItem->Sel = reinterpret_cast<LONG_PTR>(m_vBuffer.data());
  pItem->pOptType = m_apoType.get();
  pItem->HelpIndex = static_cast<DWORD>(m_krData.getHelpIndex());
  readValue();
}

// The model's text into the buffer, cut to the maximum length: the buffer
// keeps its size, whatever the model holds.
void UITvEditControl::readValue() {
  if (m_pOptItem == nullptr || m_vBuffer.empty() || getLeafFeature() == DataModelIds::FEAT_ANY ||
      m_pFeatureServices == nullptr)
    return;
  CXString csValue;
  m_pFeatureServices->GetStringFeature(m_oSetting).GetValue(csValue, DataModelIds::E_UNSUPPORTED_OK);
  const size_t kcch = std::min(static_cast<size_t>(std::max(csValue.GetLength(), 0)), m_vBuffer.size() - 1);
  const LPCWSTR kpsz = csValue.GetLpcwstr();
  if (std::char_traits<char16_t>::compare(kpsz, m_vBuffer.data(), kcch) == 0 && m_vBuffer[kcch] == u'\0') return;
  std::copy(kpsz, kpsz + kcch, m_vBuffer.begin());
  m_vBuffer[kcch] = u'\0';
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

LONG UITvEditControl::activate() {
  if (getLeafFeature() == DataModelIds::FEAT_ANY || m_pOptItem == nullptr) return 0;
  const DWORD kdwBefore = m_pOptItem->Flags;
  m_pOptItem->Flags &= ~OPTIF_CHANGED;
  readValue();
  const bool kfChanged = (m_pOptItem->Flags & OPTIF_CHANGED) != 0;
  m_pOptItem->Flags |= kdwBefore & OPTIF_CHANGED;
  return kfChanged ? 1 : 0;
}

LONG UITvEditControl::processSelectionChange(_OPTITEM* pCurrentItem, HWND) {
  if (getLeafFeature() == DataModelIds::FEAT_ANY || !isOwnItem(pCurrentItem) || m_pDataUpdater == nullptr ||
      m_vBuffer.empty())
    return 0;
  m_vBuffer.back() = u'\0';  // whatever the platform wrote, the text ends in the buffer
  m_pDataUpdater->updateStringValue(m_oSetting, CXString(m_vBuffer.data()), true);
  return 0;
}

std::unique_ptr<UITvControl> UICreateTvControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                               IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                               UIDataDrivenStringGenerator* pStringGenerator) {
  switch (krData.getKind()) {
    case 1:
      return std::make_unique<UITvNodeControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                               pStringGenerator);
    case 4:
      return std::make_unique<UITvEditControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                               pStringGenerator);
    default:
      return nullptr;
  }
}
