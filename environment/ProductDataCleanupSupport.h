#pragma once
// What the clean-ups of ProductData share: opening a registry key that may
// be missing, telling a link, and reporting an exception that ends a run.
#include <exception>
#include <memory>

#include "CXString.h"
#include "PlatformTypes.h"

class RegistryKey;

namespace productdatacleanup {

constexpr DWORD kdwRead = 0x20019;
constexpr DWORD kdwWrite = 0x20006;
constexpr DWORD kdwReadWrite = 0x2001F;

// The child key; null when it does not open.
std::unique_ptr<RegistryKey> OpenKey(RegistryKey& roParent, const CXString& krcsPath, DWORD dwAccess);
bool IsLink(const CXString& krcsPath);
// An exception (null: of no known kind) that ended the operation.
void ReportUnexpected(const std::exception* pException, int iLine, LPCWSTR pszMethod);

}  // namespace productdatacleanup
