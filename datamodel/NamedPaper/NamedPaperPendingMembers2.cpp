// Minimal stand-ins for members another change writes (the stock-file paths
// and the active list), so that the import and the checks link and run.
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "ExceptionClasses.h"
#include "NamedPaperItemList.h"
#include "NamedPaperServices.h"
#include "NamedPaperVocabulary.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "User.h"

void NamedPaperServices::InitializeNamedPaperDvcfPaths() {
  try {
    const CXString kcsFolder =
        CXString::FormatString(u"%s\\Ordan", User(CXString(u"PrinterDriver")).GetUserApplicationDirectory().GetLpcwstr());
    OperatingSystem::CreateDirectoryW(kcsFolder);
    CXString csAddress;
    m_oFeatureRefComponents.GetDataModelFeatureServicesRef()
        .GetStringFeature(SettingIdentifier(NamedPaperVocabulary::kDeviceBidiIpAddress))
        .GetValue(csAddress, DataModelIds::E_UNSUPPORTED_OK);
    if (csAddress.Find(u'.') < 0 && csAddress.Find(u':') >= 0)
      csAddress.Replace(u':', u'_');
    else
      csAddress.Replace(u'.', u'_');
    m_csPrinterStocksPath = csAddress.IsEmpty() ? CXString()
                                                : CXString::FormatString(u"%s\\OdqPrinterStocks_%s.qvc",
                                                                         kcsFolder.GetLpcwstr(), csAddress.GetLpcwstr());
    m_csUserStocksPath = CXString::FormatString(u"%s\\%s.qvc", kcsFolder.GetLpcwstr(), u"OdqUserStocks");
  } catch (const OrdanException& kroException) {
    m_csPrinterStocksPath = CXString();
    m_csUserStocksPath = CXString();
    X_ASSERT(false, u"InitializeNamedPaperDvcfPaths failed because of: %s", kroException.GetExceptionMesage().GetLpcwstr());
  }
}

NamedPaperItemList& NamedPaperServices::GetOrCreateNamedPaperItemList() {
  if (m_poActivePaperList == nullptr) {
    OdqUniquePtr<NamedPaperItemList>& rapoList = m_fUserPaperListActive ? m_apoUserPaperList : m_apoPrinterPaperList;
    rapoList.reset(new NamedPaperItemList(m_oFeatureRefComponents.GetDataModelFeatureServicesRef(), GetSettings(),
                                          m_fUserPaperListActive));
    m_poActivePaperList = rapoList.get();
    m_fPaperListStale = true;
  }
  if (m_fPaperListStale) {
    m_poActivePaperList->ReinitializeFromSettings();
    UpdateFlagForNamedPapersCurrentlyUsedInJob();
    if (m_fUserPaperListActive) ValidateUserPapersAgainstCurrentDevice();
    m_fPaperListStale = false;
  }
  return *m_poActivePaperList;
}

const NamedPaperItemList& NamedPaperServices::GetOrCreateNamedPaperItemList() const {
  return const_cast<NamedPaperServices*>(this)->GetOrCreateNamedPaperItemList();
}
