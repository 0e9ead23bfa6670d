#pragma once
// COM's clock: the current time as a FILETIME (UTC, 100 ns since 1601).
#include "ComBase.h"

// E_INVALIDARG for a null pointer.
PLATCOM_API HRESULT CoFileTimeNow(FILETIME* lpFileTime);
