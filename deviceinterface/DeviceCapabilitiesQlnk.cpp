#include "DeviceCapabilitiesQlnk.h"

#include <exception>
#include <new>

#include "AttributeTranslator.h"
#include "ConfiguredProductCodes.h"
#include "DataCache.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OwnedCriticalResource.h"
#include "Printer.h"
#include "QlnkRequest.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace {

CXString DeviceCapabilitiesLanguage() {
  if (TextResourceLoader::GetCurrentLanguage().IsEmpty()) TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
  return TextResourceLoader::GetCurrentLanguage();
}

DWORD ReadLe32(const BYTE* kp) {
  return static_cast<DWORD>(kp[0]) | (static_cast<DWORD>(kp[1]) << 8) | (static_cast<DWORD>(kp[2]) << 16) |
         (static_cast<DWORD>(kp[3]) << 24);
}

}  // namespace

const char16_t DeviceCapabilitiesQlnk::kszRequestedAttributes[] =
    u"color-adjustment-set-supported,undefined-source-gray-text-supported,undefined-source-gray-graphics-supported,"
    u"undefined-source-gray-images-supported,undefined-source-rgb-text-supported,"
    u"undefined-source-rgb-graphics-supported,undefined-source-rgb-images-supported,"
    u"undefined-source-cmyk-text-supported,undefined-source-cmyk-graphics-supported,"
    u"undefined-source-cmyk-images-supported,undefined-spot-color-text-supported,"
    u"undefined-spot-color-graphics-supported,undefined-spot-color-images-supported,rendering-intent-text-supported,"
    u"rendering-intent-graphics-supported,rendering-intent-images-supported";

DeviceCapabilitiesQlnk::DeviceCapabilitiesQlnk()
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_DEV_CAPS_Qlnk_DATA, DATA_MODEL_REQUIRED, CXString(u"QlnkDevCaps"), 1, -1),
      m_sLanguage(DeviceCapabilitiesLanguage()),
      m_pObserverInterfaces(nullptr),
      m_pSourceDataIntegratorInterfaces(nullptr) {}

DeviceCapabilitiesQlnk::~DeviceCapabilitiesQlnk() { ShutDownThreads(); }

void DeviceCapabilitiesQlnk::Dump() const {}

bool DeviceCapabilitiesQlnk::ProceedWithBidi() {
  if (m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() != 0) return false;
  return !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::QLNK_NO_DEVICE_CAPABILITIES,
                                           GetProductUniqueId());
}

HANDLE DeviceCapabilitiesQlnk::RunDownloadThread() {
  return StartThread(&DeviceCapabilitiesQlnk::RunDeviceCapabilitiesQlnkDownload);
}

DWORD DeviceCapabilitiesQlnk::RunDeviceCapabilitiesQlnkDownload(LPVOID pv) {
  DeviceCapabilitiesQlnk* pDeviceCapabilitiesQlnkObj = static_cast<DeviceCapabilitiesQlnk*>(pv);
  X_ASSERT(pDeviceCapabilitiesQlnkObj,
           u"Invalid DeviceCapabilitiesQlnk object passed to RunDeviceCapabilitiesQlnkDownload");
  if (pDeviceCapabilitiesQlnkObj == nullptr) return 1;
  auto report = [](const std::exception* kpo) {
    OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), kpo,
                                            OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"RunDeviceCapabilitiesQlnkDownload"), nullptr, nullptr,
                                            CXString(), CXString());
  };
  try {
    pDeviceCapabilitiesQlnkObj->m_oThreadTokenManager.SetThreadToken();
    const CXString csPath = QlnkRequest::BuildGetPrinterAttributesPath(pDeviceCapabilitiesQlnkObj->m_sLanguage,
                                                                       CXString(kszRequestedAttributes));
    RunDeviceCapabilitiesQlnkDownloadQuery(pDeviceCapabilitiesQlnkObj, csPath);
  } catch (const std::bad_alloc&) {
    throw;  // the thread's start notes it for the program to say
  } catch (const std::exception& kro) {
    report(&kro);
  } catch (...) {
    report(nullptr);
  }
  return 1;
}

bool DeviceCapabilitiesQlnk::RunDeviceCapabilitiesQlnkDownloadQuery(DeviceCapabilitiesQlnk* pDeviceCapabilitiesQlnkObj,
                                                                    const CXString& krcsPath) {
  X_ASSERT(pDeviceCapabilitiesQlnkObj,
           u"Invalid DeviceCapabilitiesQlnk object passed to RunDeviceCapabilitiesQlnkDownloadQuery");
  if (pDeviceCapabilitiesQlnkObj == nullptr) return false;
  DeviceCapabilitiesQlnk& ro = *pDeviceCapabilitiesQlnkObj;
  ByteBuffer bufAnswer;
  if (!QlnkRequest::Send(ro.m_hStopEvent, ro.m_bInstallationInProgress, ro.m_sPort, krcsPath, bufAnswer)) return false;
  OdqSharedPtr<ByteBuffer> apoAnswer(new ByteBuffer(QlnkRequest::ToAnsiBytes(QlnkRequest::AcceptAndNormalize(bufAnswer))));
  {
    // The model thread reads the answers under the same lock.
    OwnedCriticalResource oLock(ro.m_oCriticalResource);
    ro.m_vDownloadedAnswers.push_back(apoAnswer);
  }
  ro.m_bBidiSuccessStatus = true;
  return true;
}

void DeviceCapabilitiesQlnk::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_pObserverInterfaces = &roObserverInterfaces;
}

void DeviceCapabilitiesQlnk::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

void DeviceCapabilitiesQlnk::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  ThreadedBidi::UpdateDataModel(m_pObserverInterfaces, nullptr, m_pCapabilitiesIntegrator);
}

void DeviceCapabilitiesQlnk::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void DeviceCapabilitiesQlnk::ImportAnswer(const ByteBuffer& krbufAnswer) {
  m_pSourceDataIntegratorInterfaces.load()->ImportKmsfDocument(
      krbufAnswer, false, std::vector<CXString>(), ValueId(DataModelIds::VAL_UNSPECIFIED),
      AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_MERGE);
}

bool DeviceCapabilitiesQlnk::UpdateDataModelWithBidiInfo() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (m_pSourceDataIntegratorInterfaces.load() == nullptr) {
    X_ASSERT(m_pSourceDataIntegratorInterfaces,
             u"m_pSourceDataIntegratorInterfaces is NULL in DeviceCapabilitiesQlnk::UpdateDataModelWithBidiInfo()");
    return false;
  }
  bool fImported = false;
  for (const OdqSharedPtr<ByteBuffer>& krapo : m_vDownloadedAnswers) {
    if (krapo->empty()) continue;
    ImportAnswer(*krapo);
    fImported = true;
  }
  return fImported;
}

bool DeviceCapabilitiesQlnk::UpdateDataModelWithCachedBidiInfo() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (m_pSourceDataIntegratorInterfaces.load() == nullptr) {
    X_ASSERT(m_pSourceDataIntegratorInterfaces,
             u"m_pSourceDataIntegratorInterfaces is NULL in DeviceCapabilitiesQlnk::UpdateDataModelWithCachedBidiInfo()");
    return false;
  }
  if (!m_vCachedAnswers.empty() && !m_vCachedAnswers.front()->empty()) ImportAnswer(*m_vCachedAnswers.front());
  return true;
}

bool DeviceCapabilitiesQlnk::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  rbufBytes.clear();
  {
    OwnedCriticalResource oLock(m_oCriticalResource);
    for (const OdqSharedPtr<ByteBuffer>& krapo : m_vDownloadedAnswers) {
      if (krapo->empty()) continue;
      const ByteBuffer bufLength = ByteBuffer::createFromLongValue(static_cast<LONG>(krapo->size()));
      rbufBytes.insert(rbufBytes.end(), bufLength.begin(), bufLength.end());
      rbufBytes.insert(rbufBytes.end(), krapo->begin(), krapo->end());
    }
  }
  rbufBytes.insert(rbufBytes.end(), 4, BYTE(0));
  DataCache oCache(m_hPrinter, static_cast<_HKEYREGISTRY_>(20), m_sCachePortName, true, 1, true);
  ByteBuffer bufStored;
  oCache.GetCachedBytesValue(m_sCacheValueName.GetLpcwstr(), bufStored, nullptr, false);
  if (bufStored != rbufBytes) Printer(m_hPrinter).InvalidateAllPrintTicketProviderCaches();
  return true;
}

bool DeviceCapabilitiesQlnk::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  OwnedCriticalResource oLock(m_oCriticalResource);
  m_vCachedAnswers.clear();
  if (rbufBytes.size() < 4) return true;
  // Records lie before the 4-byte end mark; a length that reaches past
  // them ends the walk.
  const size_t cbRecords = rbufBytes.size() - 4;
  size_t i = 0;
  while (i + 4 <= cbRecords) {
    const DWORD dwLength = ReadLe32(rbufBytes.data() + i);
    if (dwLength == 0 || dwLength > cbRecords - i - 4) break;
    OdqSharedPtr<ByteBuffer> apo(new ByteBuffer());
    apo->assign(rbufBytes.begin() + static_cast<std::ptrdiff_t>(i + 4),
                rbufBytes.begin() + static_cast<std::ptrdiff_t>(i + 4 + dwLength));
    m_vCachedAnswers.push_back(apo);
    i += 4 + dwLength;
  }
  return true;
}
