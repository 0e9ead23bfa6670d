#include "ContextBasedRestrictions.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <string>

#include "Application.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "LastError.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformLogon.h"
#include "Printer.h"
#include "QlnkRequest.h"
#include "User.h"
#include "XHttp.h"

namespace {

constexpr BYTE kbTab = 0x09;
// Retrieval protocols: 0 is HTTP, 1 is reserved and retrieves nothing.
constexpr LONG klHighestProtocol = 1;

CXString CbrEncoded(const CXString& krcs) {
  std::u16string str(krcs.GetLpcwstr());
  XHttp::UnderscoreEncodeStringForUseAsUrlParameter(str);
  return CXString(str.c_str());
}

// The user the calling thread acts for (an impersonating thread's client).
CXString ActingUserName() {
  WCHAR szName[257] = {};
  DWORD cch = 257;
  return GetUserNameW(szName, &cch) ? CXString(szName) : CXString();
}

bool IsTarvos(ProductData& roProduct) {
  return roProduct.GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS;
}

}  // namespace

ContextBasedRestrictions::ContextBasedRestrictions()
    : ThreadedBidi(DataModelIds::EVENT_ANY, NO_DATA_MODEL_REQUIRED, CXString(u"XContextBasedRestrictions"), 1, 120),
      m_bCbrsDownloaded(false),
      m_sApplicationName(Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces()),
      m_sCacheOwner(ActingUserName()) {
  // The printer's cache is shared by the users the process acts for: each
  // user's answer has a value of its own.
  m_sCacheValueName = CXString::FormatString(u"XContextBasedRestrictions-%s", CbrEncoded(m_sCacheOwner).GetLpcwstr());
}

ContextBasedRestrictions::~ContextBasedRestrictions() { ShutDownThreads(); }

bool ContextBasedRestrictions::ProceedWithBidi() {
  // A model without the item has no level (and nothing to report).
  const CXString csLevel = m_oProductData.GetInfo(CXString(u"CBR_SUPPORT"));
  if (!csLevel.IsBlank() && Number(csLevel, false).GetDoubleValue() >= 0.9) return true;
  return IsTarvos(m_oProductData) && m_oProductData.GetPlatformVersion() >= 3.7;
}

namespace {
// Whether asking a device for its restrictions ran out of memory in this process.
std::atomic<bool> g_fAskingRanOutOfMemory{false};
}  // namespace

void ContextBasedRestrictions::NoteAskingRanOutOfMemory() { g_fAskingRanOutOfMemory = true; }

HANDLE ContextBasedRestrictions::RunDownloadThread() {
  const HANDLE khThread = StartThread(&ContextBasedRestrictions::LoadCBRsFromDevice);
  if (khThread == nullptr && RanOutOfMemory()) g_fAskingRanOutOfMemory = true;
  return khThread;
}

DWORD ContextBasedRestrictions::LoadCBRsFromDevice(LPVOID pvCbrObj) {
  ContextBasedRestrictions* pCbrObj = static_cast<ContextBasedRestrictions*>(pvCbrObj);
  X_ASSERT(pCbrObj, u"Invalid ContextBasedRestrictions object passed to LoadCBRFromDevice");
  if (pCbrObj == nullptr) return 0;
  auto report = [](const std::exception* kpo) {
    OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), kpo,
                                            OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"LoadCBRsFromDevice"), nullptr, nullptr, CXString(), CXString());
  };
  try {
    ContextBasedRestrictions& ro = *pCbrObj;
    ro.m_oThreadTokenManager.SetThreadToken();
    ro.m_bCbrsDownloaded = false;
    if (ro.m_sPort.IsEmpty()) return 0;
    User oUser(CXString(u"PrinterDriver"));
    const LONG lPreferred = oUser.GetUserDataLongFromRegistry(CXString(u"XCBRRetrievalProtocols"), ro.m_sPort,
                                                              IsTarvos(ro.m_oProductData) ? 0 : 3, true);
    // The preference first when it is HTTP, then every other protocol in
    // ascending order: one HTTP retrieval whatever was stored.
    if (lPreferred == 0) ro.LoadXCBRViaHTTP();
    for (LONG l = 0; l <= klHighestProtocol; ++l) {
      if (l == lPreferred) continue;
      if (l == 0) ro.LoadXCBRViaHTTP();
    }
  } catch (const std::bad_alloc&) {
    g_fAskingRanOutOfMemory = true;
    throw;  // the thread's start notes it for the program to say
  } catch (const std::exception& kro) {
    report(&kro);
  } catch (...) {
    report(nullptr);
  }
  return 0;
}

bool ContextBasedRestrictions::LoadXCBRViaHTTP() {
  XHttp oHttp(m_hStopEvent, 3000, nullptr);
  const CXString csUser = CbrEncoded(User::GetUserNameW());
  CXString csRequest;
  if (AnswersEveryApplication()) {
    csRequest = CXString::FormatString(u"device.xml?&cbr=1&username=%s", csUser.GetLpcwstr());
  } else {
    const CXString csApplication = CbrEncoded(m_sApplicationName);
    if (m_fEveryApplication) {
      csRequest = CXString::FormatString(
          u"get-context-based-restrictions?attributes-charset=utf-8&attributes-natural-language=en-us"
          u"&requesting-user-name=%s&user-name=%s",
          csUser.GetLpcwstr(), csUser.GetLpcwstr());
    } else {
      csRequest = CXString::FormatString(
          u"get-context-based-restrictions?attributes-charset=utf-8&attributes-natural-language=en-us"
          u"&requesting-user-name=%s&user-name=%s&applications=%s",
          csUser.GetLpcwstr(), csUser.GetLpcwstr(), csApplication.GetLpcwstr());
    }
  }
  ByteBuffer bufAnswer;
  if (oHttp.DownloadHttpContent(m_sPort.GetLpcwstr(), csRequest.GetLpcwstr(), bufAnswer, true, nullptr, nullptr) !=
          HTTP_REQ_SUCCESS ||
      bufAnswer.empty())
    return false;
  const CXString csText = bufAnswer.getAsStringValueFromAnsiBuffer();
  const CXString csMarker = FeatureId(CXString(u"context-based-restrictions")).GetUniqueName();
  if (csText.Find(csMarker) >= 0) {
    {
      OwnedCriticalResource oLock(m_oCriticalResource);
      m_oDownloadedCbrs.swap(bufAnswer);
      m_bCbrsDownloaded = true;
    }
    m_bBidiSuccessStatus = true;
    return true;
  }
  const bool fPageNotFound = false, fDeviceXmlNotCbrs = false;
  X_ASSERT((fPageNotFound || fDeviceXmlNotCbrs),
           u"The CBR data from %s\\%s is not empty (%ld bytes), but it seems to be invalid. The expected string, %s, "
           u"is missing.\r\n\r\nThis %s an older Tarvos device that does not support CBRs. What was returned%s:\r\n\r\n%s",
           m_sPort.GetLpcwstr(), csRequest.GetLpcwstr(), static_cast<long>(bufAnswer.size()), csMarker.GetLpcwstr(),
           u"may be", u"", csText.GetLpcwstr());
  return false;
}

bool ContextBasedRestrictions::AreKnownOnceAsked(const CXString& krcsPort, ProductData& roProductData,
                                                 LearningLock& roAsking) {
  ContextBasedRestrictions oCached;
  oCached.Initialize(UPDATE_NEVER, krcsPort, &roProductData, false);
  if (!oCached.m_bProceedWithBidi || oCached.HoldsCacheWithinLifetime()) return true;
  if (!oCached.TakeLearningLock(roAsking)) return false;
  // Read again: the one waited for may have cached the device's answer.
  oCached.Initialize(UPDATE_NEVER, krcsPort, &roProductData, false);
  if (!oCached.HoldsCacheWithinLifetime()) return false;
  roAsking.Release();
  return true;
}

ContextBasedRestrictions::CachedAnswer ContextBasedRestrictions::CachedForPrinter(HANDLE hPrinter) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) return CachedAnswer::kNone;
  CXString csAddress;
  const bool kfAddress = Printer().GetCurrentPrinterIPOrHost(hPrinter, csAddress, nullptr) && !csAddress.IsBlank();
  ProductData oProduct;
  if (!kfAddress || !oProduct.Initialize(hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString()))
    return CachedAnswer::kNone;
  ContextBasedRestrictions oCached;
  oCached.Initialize(UPDATE_NEVER, NormalizePort(csAddress), &oProduct, false);
  if (!oCached.m_bProceedWithBidi) return CachedAnswer::kNone;
  if (!oCached.m_bCachedDataUnpacked) return CachedAnswer::kUnknown;
  return Restricts(oCached.m_oCachedCbrs) ? CachedAnswer::kRestricts : CachedAnswer::kNone;
}

bool ContextBasedRestrictions::Restricts(const ByteBuffer& krbufAnswer) {
  static constexpr char kszRestricted[] = "<restricted";
  return std::search(krbufAnswer.begin(), krbufAnswer.end(), kszRestricted,
                     kszRestricted + sizeof(kszRestricted) - 1) != krbufAnswer.end();
}

bool ContextBasedRestrictions::AnswerRestricts() {
  // The loop of a background asking caches the answer once its download
  // ends, and ends.
  if (const HANDLE khLoop = m_hLoopThread.load(); khLoop != nullptr)
    WaitForSingleObject(khLoop, INFINITE);
  else
    WaitForDownloadThread();
  return Restricts(GetRestrictions());
}

bool ContextBasedRestrictions::WereLearnedForPrinter(HANDLE hPrinter) {
  return CachedForPrinter(hPrinter) != CachedAnswer::kUnknown;
}

BOOL OrdanUserRestrictionsKnown(HANDLE hPrinter) {
  try {
    if (ContextBasedRestrictions::WereLearnedForPrinter(hPrinter)) return TRUE;
    // Unknown because asking the device found no memory, not because it is silent.
    SetLastError(g_fAskingRanOutOfMemory.load() ? ERROR_NOT_ENOUGH_MEMORY : ERROR_SUCCESS);
    return FALSE;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  } catch (...) {
    // Nothing known to tell.
    return TRUE;
  }
}

ByteBuffer ContextBasedRestrictions::GetRestrictions() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (m_bCbrsDownloaded && !m_oDownloadedCbrs.empty()) return m_oDownloadedCbrs;
  return m_oCachedCbrs;
}

bool ContextBasedRestrictions::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (m_oDownloadedCbrs.empty()) return false;
  rbufBytes = QlnkRequest::ToAnsiBytes(m_sApplicationName);
  rbufBytes.push_back(kbTab);
  rbufBytes.insert(rbufBytes.end(), m_oDownloadedCbrs.begin(), m_oDownloadedCbrs.end());
  return true;
}

bool ContextBasedRestrictions::AnswersEveryApplication() {
  return m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() != 0;
}

bool ContextBasedRestrictions::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  // The name is the text before the first TAB; where the request names the
  // application, it must be this application's whole name, so "app" takes
  // nothing of "app2". An answer the device gives every application alike
  // is this one's too, whichever application asked.
  size_t iTab = 0;
  while (iTab < rbufBytes.size() && rbufBytes[iTab] != kbTab) ++iTab;
  if (iTab == rbufBytes.size()) return false;
  ByteBuffer bufName(rbufBytes.data(), static_cast<DWORD>(iTab));
  if (!AnswersEveryApplication() &&
      bufName.getAsStringValueFromAnsiBuffer().CompareNoCase(m_sApplicationName) != 0)
    return false;
  m_oCachedCbrs.assign(rbufBytes.begin() + static_cast<std::ptrdiff_t>(iTab) + 1, rbufBytes.end());
  return true;
}
