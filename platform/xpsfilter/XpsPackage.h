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
#include <string>
#include <utility>
#include <vector>

#include "XpsPipelineInterfaces.h"

// E_INVALIDARG for a file that is not a zip package or lacks the fixed
// representation; the package is read whole at opening.
PLATXPS_API HRESULT OpenXpsPackageProvider(const std::string& krPath, IXpsDocumentProvider** ppProvider);
// The package is written at CloseSender (a second CloseSender is refused with E_UNEXPECTED).
PLATXPS_API HRESULT CreateXpsPackageConsumer(const std::string& krPath, IXpsDocumentConsumer** ppConsumer);

// Writes a zip package of these entries, in this order (a job as the host
// spools it).
PLATXPS_API HRESULT WriteZipPackage(const std::string& krPath,
                                    const std::vector<std::pair<std::string, std::string>>& krEntries);
