#pragma once
// XPS packages through the pipeline's eyes, over libzip. The provider hands
// out the package's parts in document order: the XPS document, the fixed
// document sequence, then each fixed document followed by its pages, each
// with its part print ticket. The consumer writes what it is sent into a new
// package: every entry of the source package is copied as it was, except the
// structural parts that were never sent (and their relationship parts), and
// the relationship parts of parts whose ticket was replaced or pages that
// were given resources (SetPagePart): those are rewritten, the new ticket
// part added, each new resource part added once and related to every page it
// was attached to, new parts given a content type. Page mark-up is never
// changed. Simulated: one consumer takes the parts of one provider.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "XpsPipelineInterfaces.h"

// What a package may hold once inflated: each entry, and all of them
// together. An entry's declared size is checked against both before anything
// is allocated for it, and what it inflates to against its declaration.
struct XpsPackageLimits {
  uint64_t cbMaxEntry = 256ull << 20;
  uint64_t cbMaxPackage = 1ull << 30;
};
// The limits every later opening reads (of the whole process).
PLATXPS_API void SetXpsPackageLimits(const XpsPackageLimits& krLimits);
PLATXPS_API XpsPackageLimits GetXpsPackageLimits();

// The refusals of an opening beyond E_INVALIDARG.
#define E_XPS_PACKAGE_TOO_LARGE static_cast<HRESULT>(0x800700DF)   // an entry or the whole over its limit
#define E_XPS_PACKAGE_SIZE_MISMATCH static_cast<HRESULT>(0x80070570)  // an entry inflates to other than it declares

// E_INVALIDARG for a file that is not a zip package or lacks the fixed
// representation, E_XPS_PACKAGE_TOO_LARGE for an entry or package over its
// limit, E_XPS_PACKAGE_SIZE_MISMATCH for an entry that inflates to more or
// less than it declares, E_ACCESSDENIED when the caller may not read the
// file, as the file stand-in judges an open for reading (*ppProvider null
// for each); the package is read whole at opening.
PLATXPS_API HRESULT OpenXpsPackageProvider(const std::string& krPath, IXpsDocumentProvider** ppProvider);
// The package is written at CloseSender (a second CloseSender is refused with E_UNEXPECTED).
// Package files are written with the caller's rights on the file, as the file
// stand-in opens it for writing: refused, the write answers E_ACCESSDENIED
// and the file stays as it was; a new file takes what its folder passes on.
PLATXPS_API HRESULT CreateXpsPackageConsumer(const std::string& krPath, IXpsDocumentConsumer** ppConsumer);

// Writes a zip package of these entries, in this order (a job as the host
// spools it).
PLATXPS_API HRESULT WriteZipPackage(const std::string& krPath,
                                    const std::vector<std::pair<std::string, std::string>>& krEntries);
