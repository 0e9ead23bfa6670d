// Republishing a printer to the directory, marking the print ticket
// provider's caches stale, and warming the driver's capability caches.
#include "ComPluginCachesFlagManager.h"
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "PrinterSupport.h"
#include "Spooler.h"
#include "User.h"

namespace {
using printersupport::kFlow;
using printersupport::kUtilsErrors;

using printersupport::LastErrorText;

// Only the spooler and administrators may have a printer published again.
bool MayRepublish() { return DriverLoadedContext().IsSpoolerContext() || User::IsThreadRunningAsAdmin(); }
}  // namespace

// Reads the printer's level 5 data and writes it back unchanged, then reads level 7 and asks for a
// directory update if the printer is published. The first failing step ends the work with false.
// True also covers a printer that is not published, where there was nothing to send. The two
// exception types caught below become false as well.
bool Printer::RepublishInformation(HANDLE hPrinter) {
  XTIMING();
  X_DEBUG_MSG(kFlow, u"Entered Printer::RepublishInformation().");
  if (!IsValidHandle(hPrinter)) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation failed because the handle is invalid");
    return false;
  }
  bool fResult = false;
  try {
    if (!MayRepublish()) {
      X_DEBUG_MSG(kUtilsErrors,
                  u"Printer::RepublishInformation failed/skipped because the User does not have Administrator rights");
      return false;
    }
    auto* ppi5 = static_cast<BYTE*>(GetPrinterInfo(hPrinter, 5));
    if (ppi5 == nullptr) {
      X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation failed getting PRINTER_INFO_5 %s",
                  LastErrorText().GetLpcwstr());
      return false;
    }
    if (!SetPrinterInfo(hPrinter, 5, ppi5, 0)) {
      X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation failed setting PRINTER_INFO_5 %s",
                  LastErrorText().GetLpcwstr());
      return false;
    }
    auto* ppi7 = static_cast<PRINTER_INFO_7W*>(GetPrinterInfo(hPrinter, 7));
    if (ppi7 == nullptr) {
      X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation failed getting PRINTER_INFO_7 %s",
                  LastErrorText().GetLpcwstr());
      return false;
    }
    if ((ppi7->dwAction & DSPRINT_PUBLISH) != 0) {
      // The structure just read is turned into the request: the state is replaced by the action,
      // and the GUID is cleared because it is a result of the read and not part of an update.
      ppi7->dwAction = DSPRINT_UPDATE;
      ppi7->pszObjectGUID = nullptr;
      fResult = SetPrinterInfo(hPrinter, 7, reinterpret_cast<BYTE*>(ppi7), 0);
      // Taken right after the call and before the trace line, since later calls may change the
      // thread's last error. It is logged on success too, so an error text beside "true" is
      // possible.
      const CXString csError = LastErrorText();
      X_DEBUG_MSG(kFlow,
                  u"Printer::RepublishInformation(): Request to publish to AD returned %s (but MS indicated "
                  u"'overlapped IO op in progress' eror will usually happen yet is harmless). Error: %s",
                  fResult ? u"true" : u"false", csError.GetLpcwstr());
    } else {
      fResult = true;
      X_DEBUG_MSG(kFlow,
                  u"Printer::RepublishInformation(): Skipped publish to AD because ppi7->dwAction (%u) & "
                  u"DSPRINT_PUBLISH is zero.",
                  ppi7->dwAction);
    }
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation failed because %s", e.GetExceptionMesage().GetLpcwstr());
  } catch (const ExceptionUserFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation failed because %s", e.GetExceptionMesage().GetLpcwstr());
  }
  return fResult;
}

// The rights are checked before the printer is opened, so a caller without them causes no attempt
// to open it. Full access is asked for because the inner call writes printer settings. The
// temporary has to live until that call returns, as the handle comes from it.
bool Printer::RepublishInformation(LPCWSTR kszPrinterName) {
  try {
    if (!MayRepublish()) return false;
    Printer oTemporary;
    PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    return RepublishInformation(oTemporary.CreateHandle(kszPrinterName, &oDefaults));
  } catch (const ExceptionPrinterFailure&) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation(LPCTSTR) failed because the handle is invalid");
  } catch (const ExceptionUserFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::RepublishInformation(LPCTSTR) failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
  }
  return false;
}

bool Printer::RepublishInformation() { return RepublishInformation(m_hPrinter); }

// The handle serves to find the name when none is given; the driver itself is asked by name.
void Printer::EnsureThatDeviceCapabilitiesAndInfoNuggetCachesAreReady(HANDLE hPrinter, LPCWSTR kszPrinterName) {
  CXString csName(kszPrinterName != nullptr ? kszPrinterName : u"");
  if (csName.IsEmpty()) {
    Printer oTemporary;
    oTemporary.GetPrinterName(hPrinter, csName);
  }
  // Without an output buffer the call just returns the number of bins. The count is dropped: the
  // call is made for what the driver does while answering.
  DeviceCapabilitiesW(csName.GetLpcwstr(), nullptr, DC_BINS, nullptr, nullptr);
}

bool Printer::InvalidateAllPrintTicketProviderCaches() {
  X_ASSERT(IsValidHandle(m_hPrinter), u"Owned printer handle is invalid: %p. Normally this should be set in the constructor.",
           static_cast<const void*>(m_hPrinter));
  return ComPluginCachesFlagManager::InvalidateAllPrintTicketProviderCaches(m_hPrinter);
}
