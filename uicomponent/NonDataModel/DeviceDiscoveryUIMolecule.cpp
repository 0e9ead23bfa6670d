#include "DeviceDiscoveryUIMolecule.h"

#include "FinisherDBEntry.h"
#include "FinisherDBPunchEntry.h"
#include "FinisherDatabase.h"
#include "OperatingSystem.h"
#include "OwnedCriticalResource.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "UIToolTips.h"

void DeviceDiscoveryUIMolecule::EnsurePageSizeDictionary() {
  if (m_pPageSizeDictionary == nullptr) m_pPageSizeDictionary = new PageSizeDictionary(nullptr, true);
}

PageSizeDictionary* DeviceDiscoveryUIMolecule::GetPageSizeDictionary() {
  X_ASSERT(
      m_pPageSizeDictionary,
      u"Should never have an uninitialized page size dictionary object in a call to GetPageSizeDictionary in "
      u"DeviceDiscoveryUIMolecule");
  return m_pPageSizeDictionary;
}

bool DeviceDiscoveryUIMolecule::doesSupportStapling(DataModelIds::tagValueEnum eFinisher, const CXString& krcsModel) {
  OwnedCriticalResource oLock(m_oFinisherLock);
  ProductData oProduct(m_hPrinter, CXString(), static_cast<ProductData::_ModelType>(4), krcsModel);
  if (!m_apoFinisherDatabase) {
    m_apoFinisherDatabase = std::make_unique<FinisherDatabase>();
    m_apoFinisherDatabase->initialize(oProduct);
  }
  const FinisherDBEntry* kpoEntry = m_apoFinisherDatabase->getFinisher(eFinisher);
  return kpoEntry != nullptr && kpoEntry->doesSupportStaple();
}

bool DeviceDiscoveryUIMolecule::doesSupportPunching(DataModelIds::tagValueEnum ePuncher, const CXString& krcsModel) {
  OwnedCriticalResource oLock(m_oFinisherLock);
  ProductData oProduct(m_hPrinter, CXString(), static_cast<ProductData::_ModelType>(4), krcsModel);
  if (!m_apoFinisherDatabase) {
    m_apoFinisherDatabase = std::make_unique<FinisherDatabase>();
    m_apoFinisherDatabase->initialize(oProduct);
  }
  const FinisherDBPunchEntry* kpoEntry = m_apoFinisherDatabase->getPuncher(ePuncher);
  return kpoEntry != nullptr && kpoEntry->doesSupportPunch();
}

ValueId DeviceDiscoveryUIMolecule::GetDefaultUnits() {
  if (m_oDefaultUnits.GetValueEnum() == DataModelIds::VAL_UNSPECIFIED)
    m_oDefaultUnits = ValueId(OperatingSystem().UseEnglishPaperSizes() ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES : DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  return m_oDefaultUnits;
}
