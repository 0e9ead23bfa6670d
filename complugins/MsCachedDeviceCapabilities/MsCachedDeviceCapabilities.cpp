// The vector readers of the stored capability records, for callers without a
// model; they tell a cache that does not exist from one that is empty.
#include "MsCachedDeviceCapabilities.h"

#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

namespace {

// What one request says when it finds nothing.
struct CachedReadTexts {
  // Text for the report only and never evaluated: the actual test is vData.empty() in
  // ReadCachedVector, whatever variable name the text mentions.
  const char* pszEmptyCondition;
  LPCWSTR pszEmptyMessage;    // null: the failed check carries no message
  LPCWSTR pszMissingMessage;  // null: no debug message
};

// The failed check of an empty cache, reported under the operation that
// found it rather than under the shared frame.
void ReportEmptyCache(const CachedReadTexts& kroTexts, const char* pszOperation, int iLine) {
  // The operation and line come from the caller, while __FILE__ expands here; both are in this
  // same source file, so the three still describe one place.
  const OrdanCheck::CheckSite koSite{
      __FILE__, pszOperation, iLine,
      (DebugMessageCategories::errors | (ORDAN_LIBRARY_CATEGORY) | (ORDAN_FILE_CATEGORIES)).GetMask()};
  // The message is an optional trailing argument of Fail, so a null one selects the shorter call
  // instead of being passed along.
  if (kroTexts.pszEmptyMessage != nullptr) {
    OrdanCheck::Fail(OrdanCheck::CheckKind::Assert, kroTexts.pszEmptyCondition, koSite, true,
                     kroTexts.pszEmptyMessage);
  } else {
    OrdanCheck::Fail(OrdanCheck::CheckKind::Assert, kroTexts.pszEmptyCondition, koSite, true);
  }
}

// The shared frame of every request: ask the reader, then tell an empty
// cache (a failed check) from a missing one (E_FAIL, a debug message).
// `pszOperation` and `iLine` are the requesting operation's
// __PRETTY_FUNCTION__ and line.
template <typename Element, typename Reader>
std::vector<Element> ReadCachedVector(MSDeviceCapabilities& roCaps, HANDLE hPrinter, Reader pfnReader,
                                      const CachedReadTexts& kroTexts, const char* pszOperation, int iLine) {
  std::vector<Element> vData;
  // Calls the reader through a member pointer, which lets one frame serve all five requests.
  // Element has to match the vector type that the reader fills.
  const HRESULT hr = (roCaps.*pfnReader)(hPrinter, vData);
  // Any non-negative HRESULT counts as success, so S_FALSE with an empty vector is also reported
  // as an empty cache.
  if (hr >= 0) {
    if (vData.empty()) ReportEmptyCache(kroTexts, pszOperation, iLine);
  } else if (hr == E_FAIL && kroTexts.pszMissingMessage != nullptr) {
    // Only E_FAIL is taken to mean a missing cache; another failure, such as E_NOTIMPL, passes
    // without a message. The text goes in as an argument to %s, so a percent sign inside it would
    // not be read as a format.
    X_DEBUG_MSG(DebugMessageCategories::registry, u"%s", kroTexts.pszMissingMessage);
  }
  // The HRESULT is dropped here, so the caller cannot tell a failed read from an empty cache by
  // the vector alone. Whatever the reader had stored before failing is returned as well.
  return vData;
}

// The initializers are positional: condition, empty-cache message, missing-cache message. Swapping
// the last two would still compile, since both have the same type, and would report each state as
// the other.
constexpr CachedReadTexts kPaperTexts = {
    "vFormsInfoRec.size() > 0",
    u"GetCachedPaperInfo(): Error: Cache was found, but contained no data for ODQ_DC_PAPER_DATABASE.",
    u"MsCachedDeviceCapabilities::GetPaperDatabaseCachedDeviceCapabilitiesVector(): Failed, MsDeviceCapabilities "
    u"caches are not available yet."};
constexpr CachedReadTexts kResolutionTexts = {
    "vResolutionData.size() > 0",
    u"GetCachedResolutionInfo((): Error: Cache was found, but contained no data for ODQ_DC_ENUMRESOLUTIONS.",
    u"MsCachedDeviceCapabilities::GetCachedResolutionInfo((): Failed, MsDeviceCapabilities caches are not "
    u"available yet."};
constexpr CachedReadTexts kBinNameTexts = {
    "vData.size() > 0", u"GetCachedBinNames(): Error: Cache was found, but contained no data for DC_BINNAMES.",
    u"MsCachedDeviceCapabilities::GetCachedBinNames(): Failed, MsDeviceCapabilities caches are not available yet."};
// With both messages null, an empty cache still fails the check, though without a message, and a
// missing one leaves no trace beyond the empty vector.
constexpr CachedReadTexts kBinDataTexts = {"vData.size() > 0", nullptr, nullptr};
constexpr CachedReadTexts kBinPairTexts = {
    "vData.size() > 0", u"GetCachedBinEnumPairs(): Error: Cache was found, but contained no data for BinEnumPairs.",
    u"MsCachedDeviceCapabilities::GetCachedBinEnumPairs(): Failed, MsDeviceCapabilities caches are not available "
    u"yet."};

}  // namespace

// Delegates to the owning constructor, so the new query object is released with this one; no
// devmode reader is attached.
MsCachedDeviceCapabilities::MsCachedDeviceCapabilities()
    : MsCachedDeviceCapabilities(std::make_unique<MSDeviceCapabilities>(), nullptr) {}

// The raw pointer must be taken before the move empties the parameter. Members are initialized in
// the order the class declares them, not the order of this list, so m_pDeviceCapabilities has to
// stay declared ahead of the owning pointer or it would become null. The argument itself must not
// be null, because every request dereferences it.
MsCachedDeviceCapabilities::MsCachedDeviceCapabilities(std::unique_ptr<MSDeviceCapabilities> apoDeviceCapabilities,
                                                       AttributeBytesReader* pDevmodeReader)
    : m_pDeviceCapabilities(apoDeviceCapabilities.get()),
      m_apoOwnedDeviceCapabilities(std::move(apoDeviceCapabilities)),
      m_dwReserved(0),
      m_pDevmodeReader(pDevmodeReader) {}

// The owning pointer stays empty, so destroying this object leaves the caller's one alone.
// Requests made here still act on that shared object.
MsCachedDeviceCapabilities::MsCachedDeviceCapabilities(MSDeviceCapabilities& roDeviceCapabilities,
                                                       AttributeBytesReader* pDevmodeReader)
    : m_pDeviceCapabilities(&roDeviceCapabilities), m_dwReserved(0), m_pDevmodeReader(pDevmodeReader) {}

// Frees the query object only when the owning pointer holds one; for a view there is nothing to
// delete.
MsCachedDeviceCapabilities::~MsCachedDeviceCapabilities() = default;

// __PRETTY_FUNCTION__ and __LINE__ are expanded here and passed down; inside the template they
// would name the shared frame instead of this request. Element is spelled out because it appears
// only in the template's return type and body, while Reader is deduced.
std::vector<_tag_FormsInfoRec> MsCachedDeviceCapabilities::GetCachedPaperInfo(HANDLE hPrinter) {
  return ReadCachedVector<_tag_FormsInfoRec>(
      *m_pDeviceCapabilities, hPrinter, &MSDeviceCapabilities::GetPaperDatabaseCachedDeviceCapabilitiesVector,
      kPaperTexts, __PRETTY_FUNCTION__, __LINE__);
}

std::vector<_tag_ResolutionRec> MsCachedDeviceCapabilities::GetCachedResolutionInfo(HANDLE hPrinter) {
  return ReadCachedVector<_tag_ResolutionRec>(
      *m_pDeviceCapabilities, hPrinter, &MSDeviceCapabilities::GetResolutionEnumsCachedDeviceCapabilitiesVector,
      kResolutionTexts, __PRETTY_FUNCTION__, __LINE__);
}

std::vector<CXString> MsCachedDeviceCapabilities::GetCachedBinNames(HANDLE hPrinter) {
  return ReadCachedVector<CXString>(*m_pDeviceCapabilities, hPrinter,
                                    &MSDeviceCapabilities::GetInputBinNamesCachedDeviceCapabilitiesVector,
                                    kBinNameTexts, __PRETTY_FUNCTION__, __LINE__);
}

// Bin names, bin data and bin pairs are fetched by separate reader calls, and nothing here checks
// that their vectors have equal length or matching order.
std::vector<_tag_InputBinRec> MsCachedDeviceCapabilities::GetCachedBinData(HANDLE hPrinter) {
  return ReadCachedVector<_tag_InputBinRec>(*m_pDeviceCapabilities, hPrinter,
                                            &MSDeviceCapabilities::GetInputBinDataCachedDeviceCapabilitiesVector,
                                            kBinDataTexts, __PRETTY_FUNCTION__, __LINE__);
}

// A new request follows this same pattern: a reader that fills a vector, a set of texts, and the
// site macros expanded in the request itself.
std::vector<_tag_BinEnumPair> MsCachedDeviceCapabilities::GetCachedBinEnumPairs(HANDLE hPrinter) {
  return ReadCachedVector<_tag_BinEnumPair>(
      *m_pDeviceCapabilities, hPrinter, &MSDeviceCapabilities::GetInputBinEnumPairsCachedDeviceCapabilitiesVector,
      kBinPairTexts, __PRETTY_FUNCTION__, __LINE__);
}
