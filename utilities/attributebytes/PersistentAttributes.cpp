// Keeps a set of attribute name spaces as one byte state, a header followed by compressed data,
// and decodes it when the contents are first asked for. Setting name spaces runs from object to
// bytes to compressed bytes to state; reading runs the same path backwards. m_bufState is the form
// handed out and imported, and m_apoNameSpaces is its decoded counterpart, null until needed. The
// two must change together, or the cached objects would no longer describe the bytes. Two
// process-wide memos spare repeated compression and decompression.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "PersistentAttributes.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>

#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "CabCompressedBuffer.h"
#include "CurrentBuildDriverVersion.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "UtilitiesStaticOrder.h"

// The getters below hand out references to these ids. C++ does not fix the order of static
// construction between source files, so a static elsewhere that uses an id needs it built earlier.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PERSISTENT_ATTRIBUTE_NAMES)
const AttributeBytesNameSpacesId PersistentAttributes::skoDataModelDocPropNameSpace(1);
ORDAN_STATIC_ORDER(ORDAN_ORDER_PERSISTENT_ATTRIBUTE_NAMES)
const AttributeBytesNameSpacesId PersistentAttributes::skoDataModelDevicePropNameSpace(2);
ORDAN_STATIC_ORDER(ORDAN_ORDER_PERSISTENT_ATTRIBUTE_NAMES)
const AttributeBytesNameSpacesId PersistentAttributes::skoMsDeviceCapabilitiesNameSpace(3);

namespace {

// Keeps the debug messages of nested calls out while it lives.
class NestedMessagesSuppressed {
 public:
  NestedMessagesSuppressed() { goDbgMsgMgr.IncrementDisableCount(); }
  // Runs when an exception leaves the scope too, so a failed import cannot leave messages switched
  // off.
  ~NestedMessagesSuppressed() { goDbgMsgMgr.DecrementDisableCount(); }
  // A copy would lower the count a second time for a single increment.
  NestedMessagesSuppressed(const NestedMessagesSuppressed&) = delete;
  NestedMessagesSuppressed& operator=(const NestedMessagesSuppressed&) = delete;
};

// Counts successful CompressNameSpacesState calls, including those answered from the memo. Both
// counters are atomic because threads share them; relaxed order is enough since no other data
// depends on them.
std::atomic<unsigned> g_cCompressions{0};
std::atomic<unsigned> g_cCodings{0};  // compressions and decompressions worked out

// The outputs of the last few compressions or decompressions of name-space
// states, by their whole input: both are functions of the bytes alone (they
// read no clock and no file), and a job compresses and decompresses the same
// few states several times. Only what succeeded is kept.
class StateMemo {
 public:
  // Compares whole inputs, not hashes, so a hit cannot be a collision. On a miss rbufOut is left
  // alone.
  bool Recall(const ByteBuffer& krbufIn, ByteBuffer& rbufOut) const {
    // The lock covers the copy out as well, because Keep may overwrite the same entry from another
    // thread.
    std::lock_guard<std::mutex> oGuard(m_lock);
    // The used flag matters for an empty input: an unused entry has an empty bufIn too and would
    // otherwise match, giving back an empty output that nobody worked out.
    for (const Entry& kroEntry : m_aEntries)
      if (kroEntry.fUsed && kroEntry.bufIn == krbufIn) {
        rbufOut = kroEntry.bufOut;
        return true;
      }
    return false;
  }
  // Two threads that miss on the same input may both store it. That only takes up a second slot,
  // as both entries hold the same output.
  void Keep(const ByteBuffer& krbufIn, const ByteBuffer& krbufOut) {
    if (krbufIn.size() > kcbLargest || krbufOut.size() > kcbLargest) return;
    try {
      // Both copies are made before the lock is taken, which keeps the locked part short and means
      // that running out of memory leaves the table untouched.
      Entry oEntry{true, krbufIn, krbufOut};
      std::lock_guard<std::mutex> oGuard(m_lock);
      m_aEntries[m_iNext] = std::move(oEntry);
      // Replaces the oldest stored entry, whether or not it was recalled lately: the slots go 0,
      // 1, 2, 3 and, with (3 + 1) % 4, back to 0, so a fifth result pushes out the first.
      m_iNext = (m_iNext + 1) % m_aEntries.size();
    } catch (const std::bad_alloc&) {
      // Not kept: the next call works it out again.
    }
  }

 private:
  // Limits input and output separately. With four entries of two buffers each, one memo holds at
  // most 4 * 2 * 256 KiB = 2 MiB of buffer contents.
  static constexpr size_t kcbLargest = 256 * 1024;
  struct Entry {
    bool fUsed = false;
    ByteBuffer bufIn;
    ByteBuffer bufOut;
  };
  mutable std::mutex m_lock;
  std::array<Entry, 4> m_aEntries;
  size_t m_iNext = 0;
};

StateMemo& CompressedStates() {
  // Never deleted on purpose, so a static destructor that still compresses something finds it
  // alive. The language makes the first initialization thread-safe.
  static auto* s_p = new StateMemo();  // outlives every static user
  return *s_p;
}

StateMemo& DecompressedStates() {
  static auto* s_p = new StateMemo();  // outlives every static user
  return *s_p;
}

void PutLe32(ByteBuffer& rbuf, DWORD dw) {
  // Writes the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02
  // 01.
  for (int i = 0; i < 4; ++i) rbuf.appendByte(static_cast<BYTE>(dw >> (8 * i)));
}

}  // namespace

const AttributeBytesNameSpacesId& PersistentAttributes::GetDataModelDocPropNameSpaceId() {
  return skoDataModelDocPropNameSpace;
}

const AttributeBytesNameSpacesId& PersistentAttributes::GetDataModelDevicePropNameSpaceId() {
  return skoDataModelDevicePropNameSpace;
}

const AttributeBytesNameSpacesId& PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId() {
  return skoMsDeviceCapabilitiesNameSpace;
}

PersistentAttributes::PersistentAttributes() { DoDefaultConstruction(); }

PersistentAttributes::PersistentAttributes(const ByteBuffer& krbufState, bool fTrustedSource,
                                           DriverVersion* poContentVersion) {
  // The version goes into a local first, so if the import throws, the caller's object is not
  // written. A null pointer means the caller does not want it.
  DriverVersion oVersion;
  ImportPersistentAttributesState(krbufState, oVersion, fTrustedSource, false);
  if (poContentVersion != nullptr) *poContentVersion = oVersion;
}

PersistentAttributes::PersistentAttributes(const AttributeBytesNameSpaces& kroNameSpaces) {
  SetAttributeBytesNameSpaces(kroNameSpaces);
}

// A source that has not been decoded yields a copy that has not been decoded either; each then
// decodes its own bytes when needed. A decoded set is copied in full, never shared.
PersistentAttributes::PersistentAttributes(const PersistentAttributes& kroOther)
    : m_bufState(kroOther.m_bufState),
      m_apoNameSpaces(kroOther.m_apoNameSpaces
                          ? std::make_unique<AttributeBytesNameSpaces>(*kroOther.m_apoNameSpaces)
                          : nullptr) {}

PersistentAttributes& PersistentAttributes::operator=(const PersistentAttributes& kroOther) {
  if (this != &kroOther) {
    // The name spaces are copied before any member changes, so a failure in that copy leaves this
    // object as it was.
    std::unique_ptr<AttributeBytesNameSpaces> apoCopy;
    if (kroOther.m_apoNameSpaces)
      apoCopy = std::make_unique<AttributeBytesNameSpaces>(*kroOther.m_apoNameSpaces);
    m_bufState = kroOther.m_bufState;
    m_apoNameSpaces = std::move(apoCopy);
  }
  return *this;
}

PersistentAttributes::~PersistentAttributes() = default;

void PersistentAttributes::DoDefaultConstruction() {
  // Made once a process: the compression of the same bytes is the same
  // bytes (it reads no clock and no file). A failed making is tried again.
  static const ByteBuffer skbufEmptyCompressed = [] {
    // The empty set goes through the normal writer and compressor, so a default object's bytes
    // decode like any other state. Only this compressed part is shared; the header is built anew
    // for each object.
    ByteBuffer bufNameSpacesState;
    AttributeBytesNameSpaces().GetAttributeBytesNameSpacesState(bufNameSpacesState);
    return CompressNameSpacesState(bufNameSpacesState);
  }();
  PersistentAttributesHeaderType oHeader;
  InitializeHeaderStructure(oHeader);
  ByteBuffer bufState = GetHeaderBytes(oHeader);
  bufState.append(skbufEmptyCompressed);
  // The complete state is swapped in at the end, so a throw while building it cannot leave a
  // header without its data.
  m_bufState.swap(bufState);
  // Drops any decoded set, which would belong to the previous bytes; the next read decodes the new
  // state.
  m_apoNameSpaces.reset();
}

ByteBuffer PersistentAttributes::GetHeaderBytes(const PersistentAttributesHeaderType& kroHeader) {
  ByteBuffer bufHeader;
  bufHeader.reserve(kdwHeaderSize);
  // Field order and widths must match ReadHeader, and the total must equal kdwHeaderSize, because
  // that is where readers split the header from the compressed data.
  PutLe32(bufHeader, kroHeader.m_dwSize);
  PutLe32(bufHeader, kroHeader.m_dwFormatVersion);
  bufHeader.append(kroHeader.m_oContentVersion.GetVersionAsByteBuffer());
  return bufHeader;
}

// Only parses the fields. Whether they are acceptable is for the caller to decide with
// IsCurrentVersionHeader.
PersistentAttributes::PersistentAttributesHeaderType PersistentAttributes::ReadHeader(
    const ByteBuffer& krbufHeader) {
  const BYTE* kpbCursor = krbufHeader.getLpbyte();
  DWORD dwRemaining = krbufHeader.getDword();
  PersistentAttributesHeaderType oHeader;
  oHeader.m_dwSize = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(kpbCursor, dwRemaining));
  oHeader.m_dwFormatVersion = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(kpbCursor, dwRemaining));
  oHeader.m_oContentVersion = DriverVersion::WalkBufferToGetDriverVersion(kpbCursor, dwRemaining);
  return oHeader;
}

void PersistentAttributes::InitializeHeaderStructure(PersistentAttributesHeaderType& roHeader) {
  roHeader.m_dwSize = kdwHeaderSize;
  roHeader.m_dwFormatVersion = kdwFormatVersion;
  roHeader.m_oContentVersion = gkoCurrentBuildDriverVersion;
}

bool PersistentAttributes::IsCurrentVersionHeader(const PersistentAttributesHeaderType& kroHeader) {
  // Both fields must match exactly, so a newer format is refused just like an older one. The
  // content version is not compared, so a state from another driver version is accepted.
  return kroHeader.m_dwSize == kdwHeaderSize && kroHeader.m_dwFormatVersion == kdwFormatVersion;
}

ByteBuffer PersistentAttributes::UpgradeOldStateDataVersionIfNecessary(const ByteBuffer& krbufState) {
  X_DEBUG_MSG(DebugMessageCategories(),
              u"The state data is not an older version, so returning the unmodified source buffer.");
  return krbufState;
}

ByteBuffer PersistentAttributes::CompressNameSpacesState(const ByteBuffer& krbufNameSpacesState) {
  ByteBuffer bufKept;
  if (CompressedStates().Recall(krbufNameSpacesState, bufKept)) {
    // A memo hit counts as a compression but not as a coding: compressing one small state twice in
    // a row gives 2 compressions and 1 coding.
    g_cCompressions.fetch_add(1, std::memory_order_relaxed);
    return bufKept;
  }
  CabCompressedBuffer oCompressed;
  oCompressed.Store(krbufNameSpacesState);
  // Counted after Store, so a compression that throws is not counted.
  g_cCompressions.fetch_add(1, std::memory_order_relaxed);
  g_cCodings.fetch_add(1, std::memory_order_relaxed);
  oCompressed.Dump();
  X_DEBUG_MSG(DebugMessageCategories(), u"Compressed data created (%ld bytes, down from %ld).",
              oCompressed.GetCompressedBufferStateSize(), krbufNameSpacesState.getDword());
  ByteBuffer bufCompressed;
  bufCompressed.appendLpbyte(oCompressed.GetCompressedBufferStateLpbyte(),
                             oCompressed.GetCompressedBufferStateSize());
  // Stored only now that the whole output exists; a state too large for the memo is still
  // returned, and compressed again next time.
  CompressedStates().Keep(krbufNameSpacesState, bufCompressed);
  return bufCompressed;
}

unsigned PersistentAttributes::CompressionsForTesting() { return g_cCompressions.load(); }

unsigned PersistentAttributes::CodingsForTesting() { return g_cCodings.load(); }

void PersistentAttributes::CreateStateDataFromComponents(const PersistentAttributesHeaderType& kroHeader,
                                                         const ByteBuffer& krbufNameSpacesState,
                                                         ByteBuffer& rbufState) {
  // Assembled in a local and swapped out last, so rbufState keeps its old contents if compression
  // throws.
  ByteBuffer bufState = GetHeaderBytes(kroHeader);
  bufState.append(CompressNameSpacesState(krbufNameSpacesState));
  rbufState.swap(bufState);
}

void PersistentAttributes::GetMajorComponentsFromStateDataBuffer(const ByteBuffer& krbufState,
                                                                 PersistentAttributesHeaderType& roHeader,
                                                                 ByteBuffer& rbufCompressedData) {
  // This check must come first: the iterator arithmetic below would run past the end of a shorter
  // buffer.
  if (krbufState.getDword() < kdwHeaderSize) {
    X_THROW(ExceptionMissingOrBadPersistentAttributesFormat,
            u"The ByteBuffer data is not big enough (%ld bytes) to contain the required header  (%ld bytes)!",
            krbufState.getDword(), kdwHeaderSize);
  }
  // The header is parsed from a copy of just its own bytes, so the parser cannot run on into the
  // compressed data.
  roHeader = ReadHeader(ByteBuffer(krbufState.begin(), krbufState.begin() + kdwHeaderSize));
  // A state of exactly kdwHeaderSize bytes gets this far and gives empty compressed data; dealing
  // with that is left to the decompression step.
  rbufCompressedData.assign(krbufState.begin() + kdwHeaderSize, krbufState.end());
}

void PersistentAttributes::GetComponentsFromCompressedDataBuffer(const ByteBuffer& krbufCompressedData,
                                                                 ByteBuffer& rbufNameSpacesState) {
  X_DEBUG_MSG(DebugMessageCategories(), u"There are %ld bytes of raw data.", krbufCompressedData.getDword());
  ByteBuffer bufKept;
  // A hit skips the size check below, which is sound because only results that passed it are kept.
  if (DecompressedStates().Recall(krbufCompressedData, bufKept)) {
    rbufNameSpacesState.swap(bufKept);
    return;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Convert the compressed data into a CompressedBuffer.");
  std::unique_ptr<CabCompressedBuffer> apoCompressed =
      CabCompressedBuffer::CreateWithBufferState(krbufCompressedData);
  // The size recorded with the compressed data is taken before decompressing, so that the actual
  // result can be held against it.
  const DWORD dwExpected = apoCompressed->GetOriginalDataSize();
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Decompress the data in the CompressedBuffer and create a new ByteBuffer.");
  ByteBuffer bufNameSpacesState;
  apoCompressed->GetOriginalData(bufNameSpacesState);
  if (bufNameSpacesState.getDword() != dwExpected) {
    X_THROW(ExceptionMissingOrBadPersistentAttributesFormat,
            u"Size of decompressed data (%ld) doesn't match the expected original size (%ld).",
            bufNameSpacesState.getDword(), dwExpected);
  }
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Data is OK. Got real, decompressed data from raw data buffer. Size is what we expected.");
  g_cCodings.fetch_add(1, std::memory_order_relaxed);
  // Comes after the size check so that a mismatched result is never remembered. The output
  // parameter is likewise set only on success.
  DecompressedStates().Keep(krbufCompressedData, bufNameSpacesState);
  rbufNameSpacesState.swap(bufNameSpacesState);
}

void PersistentAttributes::GetComponentsFromStateDataBuffer(const ByteBuffer& krbufState,
                                                            PersistentAttributesHeaderType& roHeader,
                                                            ByteBuffer& rbufNameSpacesState) {
  ByteBuffer bufCompressedData;
  GetMajorComponentsFromStateDataBuffer(krbufState, roHeader, bufCompressedData);
  GetComponentsFromCompressedDataBuffer(bufCompressedData, rbufNameSpacesState);
}

void PersistentAttributes::ValidateCompressedData(const ByteBuffer& krbufCompressedData) const {
  // The decompressed bytes are thrown away; bad data shows itself by an exception. A good result
  // may stay in the memo, which makes a decode that soon follows cheap.
  ByteBuffer bufNameSpacesState;
  GetComponentsFromCompressedDataBuffer(krbufCompressedData, bufNameSpacesState);
}

ByteBuffer PersistentAttributes::GetPersistentAttributesState() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"Getting PersistentAttributes state (size=%ld bytes)",
              m_bufState.getDword());
  return m_bufState;
}

DWORD PersistentAttributes::GetPersistentAttributesStateSize() const { return m_bufState.getDword(); }

// Fills the cache from const methods, so reading an object can change its m_apoNameSpaces. If
// decoding throws, the cache stays null and the next call tries again.
void PersistentAttributes::DecodeIfNeeded() const {
  if (m_apoNameSpaces) return;
  PersistentAttributesHeaderType oHeader;
  ByteBuffer bufNameSpacesState;
  GetComponentsFromStateDataBuffer(m_bufState, oHeader, bufNameSpacesState);
  auto apoNameSpaces = std::make_unique<AttributeBytesNameSpaces>();
  // An empty decompressed state stands for a set without name spaces and is not passed to the
  // importer.
  if (!bufNameSpacesState.empty()) apoNameSpaces->ImportAttributeBytesNameSpacesState(bufNameSpacesState);
  m_apoNameSpaces = std::move(apoNameSpaces);
}

AttributeBytesNameSpaces PersistentAttributes::GetAttributeBytesNameSpaces() const {
  if (!m_apoNameSpaces) {
    X_DEBUG_MSG(
        DebugMessageCategories(),
        u"Break the state data buffer into the components: header and AttributeBytesNameSpaces state data.");
  }
  DecodeIfNeeded();
  // Returns a copy: changes made to it reach this object only through SetAttributeBytesNameSpaces.
  return *m_apoNameSpaces;
}

void PersistentAttributes::GetAttributeBytesListForNameSpace(const AttributeBytesNameSpacesId& kroId,
                                                             AttributeBytesRawList& roRawList) const {
  DecodeIfNeeded();
  if (m_apoNameSpaces->Exists(kroId)) {
    // Filled locally first, so an exception while reading leaves the caller's list unchanged.
    AttributeBytesRawList oRawList;
    m_apoNameSpaces->GetNameSpaceAttributes(kroId, oRawList);
    roRawList = oRawList;
  } else {
    // An unknown name space is not an error; the caller's list is replaced by an empty one, so no
    // old entries remain in it.
    roRawList = AttributeBytesRawList();
  }
}

void PersistentAttributes::SetAttributeBytesNameSpaces(const AttributeBytesNameSpaces& kroNameSpaces) {
  // Copy, serialization and compression can all throw, so they run before either member is
  // touched. The two changes at the end then put the bytes and their decoded form in place
  // together, and a later read needs no decoding.
  auto apoNameSpaces = std::make_unique<AttributeBytesNameSpaces>(kroNameSpaces);
  PersistentAttributesHeaderType oHeader;
  InitializeHeaderStructure(oHeader);
  ByteBuffer bufNameSpacesState;
  kroNameSpaces.GetAttributeBytesNameSpacesState(bufNameSpacesState);
  ByteBuffer bufState;
  CreateStateDataFromComponents(oHeader, bufNameSpacesState, bufState);
  m_bufState.swap(bufState);
  m_apoNameSpaces = std::move(apoNameSpaces);
}

// Reports failure by exception and returns only true. The header is checked for both kinds of
// source; the trusted flag decides whether the compressed part is decoded now or at the first
// read.
bool PersistentAttributes::ImportPersistentAttributesState(const ByteBuffer& krbufState,
                                                           DriverVersion& roContentVersion,
                                                           bool fTrustedSource, bool fUnused) {
  PersistentAttributesHeaderType oHeader;
  ByteBuffer bufCompressedData;
  GetMajorComponentsFromStateDataBuffer(krbufState, oHeader, bufCompressedData);
  if (!IsCurrentVersionHeader(oHeader)) {
    X_THROW(ExceptionMissingOrBadPersistentAttributesFormat,
            u"Import request ignored. Don't have header structure of the most recent version. The header "
            u"information doesn't exist or doesn't match.");
  }
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Contains a valid header structure that is the most recent version.");
  // Set as soon as the header is accepted, so the caller has the version even if decoding the rest
  // throws.
  roContentVersion = oHeader.m_oContentVersion;
  X_DEBUG_MSG(DebugMessageCategories(), u"State data is version %s",
              oHeader.m_oContentVersion.GetDumpDisplayString().GetLpcwstr());

  // Only the header has been looked at on this path. Damage in the compressed part shows up as an
  // exception from the first call that needs the name spaces.
  if (fTrustedSource) {
    m_bufState = krbufState;
    // Without this the getters would go on returning the name spaces of the previous state.
    m_apoNameSpaces.reset();
    X_DEBUG_MSG(
        DebugMessageCategories(),
        u"The state data from the trusted source passes a minimal validity test. Import request fulfilled.");
    return true;
  }

  // An untrusted state must decompress and import completely before it replaces anything; a throw
  // along the way leaves the members unchanged.
  ByteBuffer bufNameSpacesState;
  GetComponentsFromCompressedDataBuffer(bufCompressedData, bufNameSpacesState);
  auto apoNameSpaces = std::make_unique<AttributeBytesNameSpaces>();
  {
    NestedMessagesSuppressed oQuiet;
    apoNameSpaces->ImportAttributeBytesNameSpacesState(bufNameSpacesState);
  }
  // The copy may run out of memory, so it is made before the members change; the swap and the
  // pointer move then finish the import.
  ByteBuffer bufState = krbufState;
  m_bufState.swap(bufState);
  m_apoNameSpaces = std::move(apoNameSpaces);
  X_DEBUG_MSG(DebugMessageCategories(), u"Compressed data is valid. Import request fulfilled.");
  return true;
}

// Without details only the size is printed and the bytes are not examined. With details the state
// is decoded in full, so a damaged one throws out of here.
void PersistentAttributes::DumpStateData(const ByteBuffer& krbufState, bool fDetails) {
  X_DEBUG_MSG(DebugMessageCategories(), u"PersistentAttributes state data is %ld bytes",
              krbufState.getDword());
  if (!fDetails) return;
  PersistentAttributesHeaderType oHeader;
  ByteBuffer bufNameSpacesState;
  {
    NestedMessagesSuppressed oQuiet;
    const ByteBuffer bufUpgraded = UpgradeOldStateDataVersionIfNecessary(krbufState);
    GetComponentsFromStateDataBuffer(bufUpgraded, oHeader, bufNameSpacesState);
    // Imported only to see that the data can be read; the object is dropped at the end of the
    // scope.
    AttributeBytesNameSpaces oNameSpaces;
    oNameSpaces.ImportAttributeBytesNameSpacesState(bufNameSpacesState);
  }
  goDbgMsgMgr.IncrementIndentLevel();
  X_DEBUG_MSG(DebugMessageCategories(), u"m_dwSize          = %ld (expecting %ld)", oHeader.m_dwSize,
              kdwHeaderSize);
  X_DEBUG_MSG(DebugMessageCategories(), u"m_dwFormatVersion = %#x (expecting %#x)", oHeader.m_dwFormatVersion,
              kdwFormatVersion);
  X_DEBUG_MSG(DebugMessageCategories(), u"Content Version   = %s",
              oHeader.m_oContentVersion.GetDumpDisplayString().GetLpcwstr());
  // A header that does not match is reported here, not thrown as in the import, so that a dump can
  // show the values it found.
  if (IsCurrentVersionHeader(oHeader)) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Size of the AttributeBytesNameSpaces data = %ld:",
                bufNameSpacesState.getDword());
  } else {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"Unknown PersistentAttributes state data! One or more PersistentAttributesHeaderType fields "
                u"doesn't match the expected value.");
  }
  goDbgMsgMgr.DecrementIndentLevel();
}

void PersistentAttributes::Dump(bool fDetailed) const {}

#undef ORDAN_FILE_CATEGORIES
