#include "ClientJobDataVerticalFeature.h"

#include <set>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DriverCallScope.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "XOemPdev.h"

namespace {

// The capability bits the shared data's route is chosen by.
constexpr ULONGLONG kullSharedDataCapabilities = 0x807C0;

// The passcodes that travel as client job data: user id and billing id
// passcodes, secure-print and saved-job passcodes.
bool IsSecretItem(DWORD dwId) { return dwId == 26 || dwId == 27 || dwId == 30 || dwId == 62; }

HANDLE SharedDataKey(HANDLE hPrinter, HANDLE hDc) {
  return hDc == nullptr || hDc == INVALID_HANDLE_VALUE ? hPrinter : hDc;
}

ULONGLONG SharedDataCapabilities(HANDLE hPrinter, HANDLE hKey) {
  if (hKey == nullptr) return 0;
  try {
    PrintDriver oDriver;
    return CallDriverCapability(oDriver, hPrinter, kullSharedDataCapabilities);
  } catch (const OrdanException&) {
    // No driver to ask: the items go by escape, as for any other language.
    return 0;
  }
}

}  // namespace

ClientJobDataVerticalFeature::ClientJobDataVerticalFeature(HANDLE hPrinter, DWORD dwJobId, HANDLE hDc)
    : ClientJobDataReaderWriter(hPrinter, dwJobId), m_dwJobId(dwJobId), m_hDc(hDc) {
  const HANDLE hKey = SharedDataKey(hPrinter, hDc);
  m_apoJobSharedData =
      std::make_unique<VirtualizedPDevJobDataMgr>(hKey, hPrinter, 0, SharedDataCapabilities(hPrinter, hKey));
}

ClientJobDataVerticalFeature::~ClientJobDataVerticalFeature() = default;

void ClientJobDataVerticalFeature::AddClientJobDataString(int iId, const CXString& krcsValue) {
  const int kcch = krcsValue.GetLength();
  std::vector<BYTE> vUnits(static_cast<size_t>(kcch + 1) * 2, 0);
  const LPCWSTR kpsz = krcsValue.GetLpcwstr();
  for (int i = 0; i < kcch; ++i) {
    vUnits[2 * static_cast<size_t>(i)] = static_cast<BYTE>(kpsz[i] & 0xFF);
    vUnits[2 * static_cast<size_t>(i) + 1] = static_cast<BYTE>(kpsz[i] >> 8);
  }
  m_apoJobSharedData->StorePDevItemViaVirtualizedPDev(iId, ByteBuffer(vUnits.data(), static_cast<DWORD>(vUnits.size())));
  RemoveFromParameterList(iId);
  AddToParameterList(iId, krcsValue);
}

void ClientJobDataVerticalFeature::AddClientJobDataValue(int iId, ByteBuffer bufValue) {
  const int kcb = static_cast<int>(bufValue.size());
  int cch = OrdanUtilities::Base64EncodeGetRequiredLength(kcb, 0);
  std::vector<WCHAR> vText(static_cast<size_t>(cch) + 1, 0);
  const BYTE kbNone = 0;
  const int bRet = OrdanUtilities::Base64Encode(kcb != 0 ? bufValue.data() : &kbNone, kcb, vText.data(), &cch, 0);
  X_ASSERT(bRet);
  if (bRet == 0) cch = 0;
  AddClientJobDataString(iId, CXString(vText.data(), cch));
}

DWORD ClientJobDataVerticalFeature::CopyParametersToOemPdev(XOemPdev& roPdev) {
  DWORD dwStored = 0;
  std::set<DWORD> setSeen;
  for (const ParameterEntry& krEntry : GetParameterEntries()) {
    // The newest entry of an identifier shadows the older ones.
    if (krEntry.dwId == 0 || !setSeen.insert(krEntry.dwId).second) continue;
    const int iId = static_cast<int>(krEntry.dwId);
    if (krEntry.wcType == u'S') {
      CXString csValue;
      if (!GetStringFromParameterList(iId, csValue)) continue;
      roPdev.SetStringItem(iId, csValue);
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Client Job Data:  Adding string %u=%s to OEMPDEV at _STARTPAGE",
                  krEntry.dwId, IsSecretItem(krEntry.dwId) ? u"********" : csValue.GetLpcwstr());
    } else {
      LONG lValue = 0;
      if (!GetLongFromParameterList(iId, lValue)) continue;
      roPdev.SetLongItem(iId, lValue);
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Client Job Data:  Adding long %u=%d to OEMPDEV at _STARTPAGE",
                  krEntry.dwId, lValue);
    }
    ++dwStored;
  }
  if (dwStored == 0)
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"Client Job Data:  0 values found to process for JobId=%u at _STARTPAGE", m_dwJobId);
  return dwStored;
}
