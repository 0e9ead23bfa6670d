#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabBufferAsFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "CabOpenBufferAsFileInstance.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"

namespace {

// Handles start above the range of file descriptors (0..INT_MAX).
constexpr INT_PTR kBufferHandleBase = INT_PTR(1) << 32;
std::atomic<INT_PTR> g_nextBufferHandle{0};

INT_PTR NextBufferHandle() { return kBufferHandleBase + g_nextBufferHandle.fetch_add(1) + 1; }

// Source of the locally unique identifiers behind temporary names.
std::atomic<ULONGLONG> g_nextLocallyUniqueId{0};

}  // namespace

CabBufferAsFile::CabBufferAsFile(const CXString& krcsPathAndFileName, ByteBuffer& rbufBuffer)
    : CabAbstractFile(nullptr),
      m_fBufferIsByteBuffer(true),
      m_pbufInUse(&rbufBuffer),
      m_pbArray(nullptr),
      m_lBufferSize(static_cast<LONG>(std::min<size_t>(rbufBuffer.size(), klMaxDataSize))),
      m_lDataSize(m_lBufferSize),
      m_lMaximumDataSize(klMaxDataSize) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s', bytebuffer", krcsPathAndFileName.GetLpcwstr());
  SetPathAndFileName(krcsPathAndFileName);
}

CabBufferAsFile::CabBufferAsFile(const char* kpszPathAndFileName, BYTE* pbArray, LONG lBufferSize, LONG lDataSize)
    : CabAbstractFile(kpszPathAndFileName, nullptr),
      m_fBufferIsByteBuffer(false),
      m_pbufInUse(nullptr),
      m_pbArray(pbArray),
      m_lBufferSize(pbArray != nullptr && lBufferSize > 0 ? lBufferSize : 0),
      m_lDataSize(std::clamp<LONG>(lDataSize, 0, m_lBufferSize)),
      m_lMaximumDataSize(klMaxDataSize) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%S', byte array", kpszPathAndFileName);
}

CabBufferAsFile::CabBufferAsFile(const CXString& krcsPathAndFileName, CXString* pcsErrorLocation)
    : CabAbstractFile(pcsErrorLocation),
      m_fBufferIsByteBuffer(true),
      m_pbufInUse(&m_bufOwn),
      m_pbArray(nullptr),
      m_lBufferSize(0),
      m_lDataSize(0),
      m_lMaximumDataSize(klMaxDataSize) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s', no buffer", krcsPathAndFileName.GetLpcwstr());
  SetPathAndFileName(krcsPathAndFileName);
}

CabBufferAsFile::~CabBufferAsFile() { DoCommonDestroy(); }

BYTE* CabBufferAsFile::GetBufferStart() const {
  if (m_pbArray != nullptr) return m_pbArray;
  if (m_pbufInUse != nullptr && !m_pbufInUse->empty()) return m_pbufInUse->data();
  return nullptr;
}

CabOpenBufferAsFileInstance* CabBufferAsFile::GetOpenBufferAsFileInstance(INT_PTR cfhFile) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", cfhFile);
  CabAbstractOpenFileInstance* pcInstance = GetOpenFileInstance(cfhFile);
  auto* pcBufferInstance = dynamic_cast<CabOpenBufferAsFileInstance*>(pcInstance);
  if (pcBufferInstance == nullptr) {
    X_THROW(ExceptionFileOperationCompression,
            u"The specified file handle (0x%p) is not associated with this file object ('%s').", cfhFile,
            GetPathAndFileName().GetLpcwstr());
  }
  return pcBufferInstance;
}

UINT CabBufferAsFile::ReadCabFile(INT_PTR cfhFile, void* pvDestination, UINT cb, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, 0x%p, %ld bytes", cfhFile, pvDestination, cb);
  CabOpenBufferAsFileInstance* pcInstance = GetOpenBufferAsFileInstance(cfhFile);
  // The caller's ByteBuffer is never read past its real end.
  LONG lDataSize = m_lDataSize;
  if (m_pbufInUse != nullptr && static_cast<size_t>(lDataSize) > m_pbufInUse->size()) {
    lDataSize = static_cast<LONG>(m_pbufInUse->size());
  }
  const LONG lPosition = pcInstance->GetPosition();
  if (lPosition >= lDataSize) return 0;
  const UINT n = std::min<UINT>(cb, static_cast<UINT>(lDataSize - lPosition));
  if (n > 0) std::memcpy(pvDestination, GetBufferStart() + lPosition, n);
  pcInstance->SetPosition(lPosition + static_cast<LONG>(n));
  return n;
}

UINT CabBufferAsFile::WriteCabFile(INT_PTR cfhFile, const void* kpvSource, UINT cb, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, 0x%p, %ld bytes", cfhFile, kpvSource, cb);
  CabOpenBufferAsFileInstance* pcInstance = GetOpenBufferAsFileInstance(cfhFile);
  const LONG lPosition = pcInstance->GetPosition();
  // In 64 bits: an end past the largest file must fail, never wrap around.
  const LONGLONG llEnd = static_cast<LONGLONG>(lPosition) + cb;
  if (llEnd > m_lMaximumDataSize) {
    AppendToErrorTarget(OrdanUtilities::formatString(
        u"CabBufferAsFile::WriteCabFile(0x%p, %lu bytes): the file would grow to %I64d bytes, beyond its limit of "
        u"%ld bytes! ",
        cfhFile, cb, llEnd, m_lMaximumDataSize));
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", GetErrorTarget().GetLpcwstr());
    SetErrorCell(piError, ENOSPC);
    return static_cast<UINT>(-1);
  }
  const LONG lEnd = static_cast<LONG>(llEnd);
  if (lEnd > m_lBufferSize && !m_fBufferIsByteBuffer) {
    X_ASSERT((m_fBufferIsByteBuffer),
             u"This method does not support resizing a regular buffer, only ByteBuffer objects! Original buffer "
             u"needed to be at least %ld bytes.",
             lEnd);
    return static_cast<UINT>(-1);
  }
  if (m_pbufInUse != nullptr) {
    // Bytes before the position that the buffer lacks are 0; the rest is
    // copied over or appended (never zero-filled first: this is the hot path
    // of every decompression).
    const BYTE* kpbSource = static_cast<const BYTE*>(kpvSource);
    const size_t nPosition = static_cast<size_t>(lPosition);
    if (m_pbufInUse->size() < nPosition) m_pbufInUse->resize(nPosition);
    const size_t nOverlap = std::min<size_t>(cb, m_pbufInUse->size() - nPosition);
    if (nOverlap > 0) std::memcpy(m_pbufInUse->data() + nPosition, kpbSource, nOverlap);
    if (nOverlap < cb) m_pbufInUse->insert(m_pbufInUse->end(), kpbSource + nOverlap, kpbSource + cb);
    if (lEnd > m_lBufferSize) m_lBufferSize = lEnd;
  } else if (cb > 0) {
    std::memcpy(m_pbArray + lPosition, kpvSource, cb);
  }
  pcInstance->SetPosition(lEnd);
  m_lDataSize = lEnd;
  return cb;
}

LONG CabBufferAsFile::SeekCabFile(INT_PTR cfhFile, LONG lDistance, int iSeekType, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, %ld, 0x%x", cfhFile, lDistance, iSeekType);
  CabOpenBufferAsFileInstance* pcInstance = GetOpenBufferAsFileInstance(cfhFile);
  LONGLONG llPosition = -1;
  switch (iSeekType) {
    case SEEK_SET:
      llPosition = lDistance;
      break;
    case SEEK_CUR:
      llPosition = static_cast<LONGLONG>(pcInstance->GetPosition()) + lDistance;
      break;
    case SEEK_END:
      llPosition = static_cast<LONGLONG>(m_lBufferSize) + lDistance;
      break;
    default:
      break;
  }
  if (llPosition < 0 || llPosition > klMaxDataSize) {
    SetErrorCell(piError, llPosition < 0 ? EBADF : EINVAL);
    AppendToErrorTarget(OrdanUtilities::formatString(
        u"CabBufferAsFile::SeekCabFile(0x%p, %ld, 0x%x): illegal seek position results! ", cfhFile, lDistance,
        iSeekType));
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", GetErrorTarget().GetLpcwstr());
    return -1;
  }
  pcInstance->SetPosition(static_cast<LONG>(llPosition));
  return static_cast<LONG>(llPosition);
}

int CabBufferAsFile::DeleteCabFile(int* piError) { return 0; }

std::unique_ptr<CabAbstractFile> CabBufferAsFile::GetTempCabFile(char* pszTempName, int cbTempName) {
  X_DEBUG_MSG(DebugMessageCategories(), u"maxlen=%ld", cbTempName);
  const ULONGLONG ullId = g_nextLocallyUniqueId.fetch_add(1) + 1;
  const DWORD dwLow = static_cast<DWORD>(ullId);
  const LONG lHigh = static_cast<LONG>(ullId >> 32);
  const CXString csTempFileName = OrdanUtilities::formatString(u"cbaf0x%x0x%x", dwLow, lHigh);
  X_ASSERT((csTempFileName.GetLength() + 1 <= cbTempName),
           u"The generated temporary file name (%s) is too big (%ld) to fit in the provided buffer (%ld)!",
           csTempFileName.GetLpcwstr(), csTempFileName.GetLength() + 1, cbTempName);
  int iWritten = 0;
  if (pszTempName != nullptr && cbTempName > 0) {
    iWritten = OrdanUtilities::WideCharStrToMultiByteStr(csTempFileName.GetLpcwstr(), pszTempName,
                                                         static_cast<size_t>(cbTempName));
  }
  if (iWritten == 0) {
    AppendToErrorTarget(OrdanUtilities::formatString(
        u"CabBufferAsFile::GetTempCabFile(): Failed to copy the temporary file name ('%s', size=%ld) into the "
        u"buffer (size=%ld)! %s ",
        csTempFileName.GetLpcwstr(), csTempFileName.GetLength(), cbTempName,
        OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true).GetLpcwstr()));
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", GetErrorTarget().GetLpcwstr());
    return nullptr;
  }
  return std::make_unique<CabBufferAsFile>(csTempFileName, &GetErrorTarget());
}

INT_PTR CabBufferAsFile::GetOpenInfo(USHORT* pusDate, USHORT* pusTime, USHORT* pusAttributes, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s'", GetPathAndFileName().GetLpcwstr());
  if (pusDate != nullptr) *pusDate = 0;
  if (pusTime != nullptr) *pusTime = 0;
  if (pusAttributes != nullptr) *pusAttributes = 0;
  return OpenCabFile(0, 0, piError);
}

std::unique_ptr<CabAbstractOpenFileInstance> CabBufferAsFile::DoOpenCabFile(int iOpenFlags, int iPermissionMode,
                                                                            int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s', 0x%x, 0x%x", GetPathAndFileName().GetLpcwstr(), iOpenFlags,
              iPermissionMode);
  if (m_pbufInUse != nullptr || m_pbArray != nullptr) {
    return std::make_unique<CabOpenBufferAsFileInstance>(NextBufferHandle());
  }
  SetErrorCell(piError, ENOENT);
  AppendToErrorTarget(
      u"CabBufferAsFile::DoOpenCabFile(): There's no buffer specified to serve as the pseudo-file (all possible "
      u"buffer pointers are NULL)! ");
  X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", GetErrorTarget().GetLpcwstr());
  return std::make_unique<CabOpenBufferAsFileInstance>(-1);
}

int CabBufferAsFile::DoCloseCabFile(INT_PTR cfhFile, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", cfhFile);
  return 0;
}

void CabBufferAsFile::Dump() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"Buffer is a %s (%ld bytes) containing %ld bytes of data.",
              m_fBufferIsByteBuffer ? u"ByteBuffer" : u"LPBYTE", m_lBufferSize, m_lDataSize);
  CabAbstractFile::Dump();
}

#undef ORDAN_FILE_CATEGORIES
