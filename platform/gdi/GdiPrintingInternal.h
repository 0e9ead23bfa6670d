#pragma once
// The printer-driver binding of printer contexts, for the context calls of
// Gdi.cpp. Both run outside the GDI lock.
#include "GdiTypes.h"

// Asks the registered opener for the new context's driver; false (with the
// last error) when the opener refuses the context.
bool GdiOpenPrinterDriver(HDC hdc, LPCWSTR pszDriver, LPCWSTR pszDevice, const void* pdm, bool fInformationContext);
// Before a context goes: an open document is aborted, the driver hears
// DeleteDC and is let go. False (ERROR_INVALID_HANDLE) for no context.
bool GdiReleasePrinterDriver(HDC hdc);
