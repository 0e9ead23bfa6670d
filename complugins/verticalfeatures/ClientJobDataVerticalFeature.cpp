#include "ClientJobDataVerticalFeature.h"

#include <set>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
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
    return oDriver.GetDriverCapability(hPrinter, kullSharedDataCapabilities);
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

void ClientJobDataVerticalFeature::AddClientJobDataValue(int iId, const ByteBuffer& krbufValue) {
  const int kcb = static_cast<int>(krbufValue.size());
  int cch = OrdanUtilities::Base64EncodeGetRequiredLength(kcb, OrdanUtilities::BASE64_FLAG_NOCRLF);
  std::vector<WCHAR> vText(static_cast<size_t>(cch) + 1, 0);
  if (OrdanUtilities::Base64Encode(krbufValue.data(), kcb, vText.data(), &cch, OrdanUtilities::BASE64_FLAG_NOCRLF) ==
      0)
    X_THROW(ExceptionInvalidArgument, u"The value of client job data item %d cannot be encoded.", iId);
  vText[static_cast<size_t>(cch)] = 0;
  AddToParameterList(iId, CXString(vText.data()));
  m_apoJobSharedData->StorePDevItemViaVirtualizedPDev(iId, krbufValue);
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
