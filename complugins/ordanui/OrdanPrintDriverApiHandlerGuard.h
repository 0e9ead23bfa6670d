#pragma once
// For the sources of OrdanPrintDriverApiHandler only: every operation that
// touches settings answers an exception with 0x80580004, after reporting it,
// and memory that ran out (or a thread the system would not start for want
// of it) with E_OUTOFMEMORY, for its caller to say (once, however many calls
// meet it); what it changed before stays. The body
// returns its own result.
#include <exception>

#include "OrdanException.h"

#define ORDAN_SETTINGS_API_GUARD(kpszOperation, ...)                     \
  try {                                                                  \
    __VA_ARGS__                                                          \
  } catch (const std::exception& e) {                                    \
    if (OrdanException::IsWantOfMemory(&e)) return E_OUTOFMEMORY;        \
    ReportException(&e, __LINE__, kpszOperation);                        \
  } catch (...) {                                                        \
    ReportException(nullptr, __LINE__, kpszOperation);                   \
  }                                                                      \
  return OrdanSettingsApiResult::kException;
