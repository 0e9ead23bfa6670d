/*
 * Removes the registry keys and files that a deleted printer queue or connection leaves behind.
 * The printer name is made local, then converted to a registry key name, which must pass the
 * single-name check before any registry key is deleted by it. The user's traces go first under one
 * catch, and the machine-wide key follows outside it.
 */
#include "PrinterEventCleanUp.h"

#include <memory>

#include "HKeyRegistry.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "ProductData.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "RevertToPrinterSelfWrapper.h"
#include "User.h"

namespace {

// Deletes the queue's key below the root area; nothing for a name that is
// not one key name.
void DeleteQueueKeyBelow(_HKEYREGISTRY_ eRoot, DWORD dwAccess, const CXString& krcsKeyName) {
  if (!PrinterEventCleanUp::IsSingleKeyName(krcsKeyName)) return;
  RegistryKey oRoot(eRoot);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  // The empty sub-path opens the root itself with the wanted access, and the queue's key is then
  // deleted by its name relative to it. A root that does not open leaves the key in place.
  if (RegistryKey::OpenRegistryKey(apoKey, oRoot, CXString(), dwAccess, lStatus) && apoKey)
    apoKey->DeleteKeyAndSubkeys(krcsKeyName);
}

}  // namespace

CXString PrinterEventCleanUp::GetLocalPrinterName(const CXString& krcsPrinterName) {
  const CXString csComputer = User::GetFullComputerName();
  if (csComputer.IsEmpty()) return krcsPrinterName;
  const CXString csPrefix = CXString(u"\\\\") + csComputer + u"\\";
  // The name must be longer than the prefix, so the result is never empty through stripping: on
  // computer "pc1", "\\pc1\Office" becomes "Office", but "\\pc1\" stays whole.
  if (krcsPrinterName.GetLength() > csPrefix.GetLength() &&
      krcsPrinterName.Left(csPrefix.GetLength()).Compare(csPrefix.GetLpcwstr()) == 0)
    return krcsPrinterName.Mid(csPrefix.GetLength());
  return krcsPrinterName;
}

bool PrinterEventCleanUp::IsSingleKeyName(const CXString& krcsKeyName) {
  return !krcsKeyName.IsEmpty() && krcsKeyName.Find(u'\\') < 0 && krcsKeyName.Find(u'/') < 0 &&
         krcsKeyName.Compare(u".") != 0 && krcsKeyName.Compare(u"..") != 0;
}

CXString PrinterEventCleanUp::DeleteTracesOfRemovedPrinter(const CXString& krcsPrinterName, int iPrinterEvent) {
  const CXString csLocalName = GetLocalPrinterName(krcsPrinterName);
  // Declared outside the try because the machine-wide step and the return value use it. If the
  // conversion throws, it stays empty and DeleteQueueKeyBelow then deletes nothing.
  CXString csKeyName;
  try {
    csKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(csLocalName, nullptr);
    DeleteQueueKeyBelow(Hkey_Current_User_Printer_Driver_V5, KEY_ALL_ACCESS, csKeyName);
    if (IsSingleKeyName(csKeyName)) {
      ProductData::GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinter(csKeyName);
      ProductData::GarbageCollectSharedLowRightsStorageRegForOnePrinter(csKeyName);
    }
    const int iComma = csLocalName.Find(u',');
    ProductData::DeleteOrphanedAdaptiveLearningDataFiles(iComma >= 0 ? csLocalName.Left(iComma) : csLocalName);
  } catch (const OrdanException& kroException) {
    X_DEBUG_MSG(DebugMessageCategories::errors,
                u"PRINTER_EVENT_XXX handler failed trying to delete printer's HKCU reg key and dm cache temp file when "
                u"removing printer or connection: %s",
                kroException.GetExceptionMesage().GetLpcwstr());
  }
  // A removed queue, not a removed connection, also leaves the machine.
  if (iPrinterEvent == 4 || iPrinterEvent == 6) {
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationToken();
    DeleteQueueKeyBelow(Hkey_Local_Machine_Printer_Driver_V5, KEY_WRITE, csKeyName);
  }
  return csKeyName;
}
