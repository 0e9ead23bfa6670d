#pragma once
// XPS packages through the pipeline's eyes, over libzip. The provider hands
// out the package's parts in document order: the XPS document, the fixed
// document sequence, then each fixed document followed by its pages, each
// with its part print ticket. A part it cannot read (missing, empty, not
// XML, not of its kind; a ticket its relationship names but the package
// lacks) ends the job there: that call and every later one fail, and
// XpsProviderFault names the part. The consumer writes what it is sent into
// a new package: each sequence lists the documents sent after it, each
// document the pages sent after it (a document without pages is left
// out); every other entry of the source package is copied as it was,
// except the structural parts that were not sent (and their relationship
// parts and tickets), and the relationship parts of parts whose ticket was
// replaced or pages that were given resources (SetPagePart): those are
// rewritten, the new ticket part added, each new resource part added once
// and related to every page it was attached to, new parts given a content
// type. A filter's new pages (GetNewEmptyPart for IID_IFixedPage) are
// written as the filter wrote them. Source page mark-up is never changed.
// Simulated: one consumer takes the parts of one provider.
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
// A part the provider cannot hand out: named but absent, or unreadable.
#define E_XPS_PART_MISSING static_cast<HRESULT>(0x80070002)
#define E_XPS_PART_DAMAGED static_cast<HRESULT>(0x8007000D)
// What was sent to a consumer holds no page: no package is written.
#define E_XPS_PACKAGE_INCOMPLETE static_cast<HRESULT>(0x8007139F)

// E_INVALIDARG for a file that is not a zip package or lacks the fixed
// representation, E_XPS_PACKAGE_TOO_LARGE for an entry or package over its
// limit, E_XPS_PACKAGE_SIZE_MISMATCH for an entry that inflates to more or
// less than it declares, E_ACCESSDENIED when the caller may not read the
// file, as the file stand-in judges an open for reading (*ppProvider null
// for each); the package is read whole at opening.
PLATXPS_API HRESULT OpenXpsPackageProvider(const std::string& krPath, IXpsDocumentProvider** ppProvider);
// The part a package provider could not hand out and why, as
// "/Documents/1/Pages/2.fpage: missing from the package"; empty while it
// failed on none (or for a provider of another kind).
PLATXPS_API std::string XpsProviderFault(IXpsDocumentProvider* pProvider);
// The package is written at CloseSender (a second CloseSender is refused
// with E_UNEXPECTED): S_OK and nothing written when nothing was sent;
// E_XPS_PACKAGE_INCOMPLETE when no page was; E_XPS_PART_DAMAGED for a new
// page that is no FixedPage, E_INVALIDARG for a new page under a name the
// source has; nothing written for any of them. A document sent before any
// sequence, or a page before any document, is refused (E_UNEXPECTED).
// Package files are written with the caller's rights on the file, as the file
// stand-in opens it for writing: refused, the write answers E_ACCESSDENIED
// and the file stays as it was; a new file takes what its folder passes on.
PLATXPS_API HRESULT CreateXpsPackageConsumer(const std::string& krPath, IXpsDocumentConsumer** ppConsumer);

// Writes a zip package of these entries, in this order (a job as the host
// spools it).
PLATXPS_API HRESULT WriteZipPackage(const std::string& krPath,
                                    const std::vector<std::pair<std::string, std::string>>& krEntries);
