/*
 * Sets a dirty mark in a printer's low-rights storage and reports failure as a return value and a
 * debug message.
 */
#include "ComPluginCachesFlagManager.h"

#include "DebugMessageCategories.h"
#include "LastError.h"
#include "LowRightsStorage.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"

bool ComPluginCachesFlagManager::InvalidateAllPrintTicketProviderCaches(HANDLE hPrinter) {
  const DebugMessageCategories kFlow =
      DebugMessageCategories::flow | DebugMessageCategories::utils | DebugMessageCategories::xmsg;
  bool fResult = false;
  try {
    // Made inside the try so that an OrdanException from opening the storage is handled like one
    // from the write.
    LowRightsStorage oStorage(hPrinter, true, nullptr, nullptr, u"PtPcCache", nullptr, HKeyRegistry::Hkey_None);
    oStorage.SetBooleanValue(nullptr, u"PtPcCachesDirty", true);
    // Reached only once the write has returned, so an exception leaves the result false;
    // exceptions of other types pass to the caller.
    fResult = true;
    X_DEBUG_MSG(kFlow, u"++++Marking PrintTicket Provider Cache as dirty...will be purged on next access.");
  } catch (const OrdanException&) {
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
    X_DEBUG_MSG(kFlow,
                u"++++OrdanException thrown during call to Printer::InvalidateAllPrintTicketProviderCaches(). Failed to "
                u"invalidate one or more caches. %s",
                csError.GetLpcwstr());
  }
  return fResult;
}
