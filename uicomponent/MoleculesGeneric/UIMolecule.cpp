#include "UIMolecule.h"

#include "DataModelFeatureServices.h"
#include "OrdanDebugMsg.h"
#include "UIDescriptors.h"
#include "UIMessageHandler.h"
#include "UiDesktop.h"

#ifndef WM_THEMECHANGED
#define WM_THEMECHANGED 0x031A
#endif
#ifndef WM_PALETTECHANGED
#define WM_PALETTECHANGED 0x0311
#endif

UIMolecule::UIMolecule(const _UIMoleculeInitStruct& kr)
    : m_pMoleculeData(kr.pDefinition),
      m_pControlIdGenerator(kr.pControlIdGenerator),
      m_pEventProcessor(kr.pEventProcessor),
      m_pServices(kr.pServices),
      m_pDataUpdater(kr.pDataUpdater),
      m_pFeatureServices(kr.pFeatureServices),
      m_pStringGenerator(kr.pStringGenerator),
      m_pProductData(kr.pProductData),
      m_pContainer(kr.pContainer),
      m_context(kr.oContext) {}

UIMolecule::~UIMolecule() = default;

bool UIMolecule::handleMessage(const _UIWindowsMessage&) { return false; }

void UIMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Molecule type = %d", m_pMoleculeData != nullptr ? m_pMoleculeData->getKind() : 0);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Location = (%d, %d), size = (%d, %d)", m_location.x, m_location.y,
              m_size.cx, m_size.cy);
}

bool UIMolecule::hasImage() {
  if (m_pMoleculeData == nullptr) return false;
  for (const auto& krap : m_pMoleculeData->getControls())
    if (krap->getKind() == 18) return true;
  return false;
}

void UIMolecule::setLocation(POINT ptLocation) { m_location = ptLocation; }
void UIMolecule::setSize(SIZE sizeMolecule) { m_size = sizeMolecule; }
void UIMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  m_location = ptLocation;
  m_width = iWidth;
}
void UIMolecule::setThemeEnabled(bool fEnabled) { m_bThemeEnabled = fEnabled; }
void UIMolecule::setToolTips(UIToolTips* pToolTips) { m_pToolTips = pToolTips; }
void UIMolecule::setReadOnly(bool fReadOnly) { m_bReadOnly = fReadOnly; }

bool UIMolecule::handleControlMessage(const _UIWindowsMessage& krMessage, UIControl*) {
  switch (krMessage.message) {
    case WM_THEMECHANGED:
      m_bThemeEnabled = IsThemeActive() != FALSE;
      return false;
    case WM_PALETTECHANGED:
      return false;
    default:
      return false;
  }
}

bool UIMolecule::validateData() { return true; }
void UIMolecule::commitData() {}
void UIMolecule::activate() {}
void UIMolecule::deactivate() {}

int UIMolecule::needsToExist() {
  return m_pMoleculeData != nullptr && m_pMoleculeData->record().bExistence == 1 ? 1 : 2;
}

void UIMolecule::setShow(bool fShow) { m_bShown = fShow; }

void UIMolecule::setFocus() { X_ASSERT((false), u"setFocus called on a molecule that takes no focus"); }

void UIMolecule::collectReachableTargets(SetOfSettingIds&) {}

ListOfFeaturesRef UIMolecule::getContext() {
  if (m_pMoleculeData == nullptr || m_pMoleculeData->record().bContext == 0 || m_pFeatureServices == nullptr)
    return m_pFeatureServices != nullptr ? m_pFeatureServices->GetFeatures() : m_context;
  return m_context;
}

void UIMolecule::ProcessNotification(const INotification&, unsigned int) {}

int UIMolecule::getKind() const { return m_pMoleculeData != nullptr ? m_pMoleculeData->getKind() : 0; }
