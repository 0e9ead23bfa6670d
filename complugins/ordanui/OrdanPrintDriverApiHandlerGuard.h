#pragma once
// For the sources of OrdanPrintDriverApiHandler only: every operation that
// touches settings answers an exception with 0x80580004, after reporting it;
// what it changed before stays. The body returns its own result.
#include <exception>
#include <new>

#define ORDAN_SETTINGS_API_GUARD(kpszOperation, ...)   \
  try {                                                \
    __VA_ARGS__                                        \
  } catch (const std::bad_alloc& e) {                  \
    ReportException(&e, __LINE__, kpszOperation);      \
  } catch (const std::exception& e) {                  \
    ReportException(&e, __LINE__, kpszOperation);      \
  } catch (...) {                                      \
    ReportException(nullptr, __LINE__, kpszOperation); \
  }                                                    \
  return OrdanSettingsApiResult::kException;
