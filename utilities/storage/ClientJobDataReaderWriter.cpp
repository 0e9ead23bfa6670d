#include "ClientJobDataReaderWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "ByteBuffer.h"
#include "MemoryPoolAllocatorServices.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "Spooler.h"
#include "WideString.h"

namespace {

// Units below 256 are encoded into this block, white-space units above 255
// into the next one (by their place in kaWideSpaces); both lie in the private
// use area.
constexpr WORD kwByteBlock = 0xF700;
constexpr WORD kwSpaceBlock = 0xF800;
constexpr WCHAR kaWideSpaces[] = {0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007,
                                  0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// The low bytes of the white space above 255; the permutation keeps this set
// (and 0x00 and 0x80 in place), so that a unit that is not white space never
// becomes white space.
constexpr bool IsSpaceLowByte(int b) {
  return (b >= 0x00 && b <= 0x0A) || b == 0x28 || b == 0x29 || b == 0x2F || b == 0x5F || b == 0x80;
}

// Self-inverse: within each of the two sets, the i-th byte from the bottom
// trades places with the i-th from the top (0x00 and 0x80 stay).
constexpr std::array<BYTE, 256> MakePermutation() {
  std::array<BYTE, 256> a{};
  for (int set = 0; set < 2; ++set) {
    BYTE members[256] = {};
    int n = 0;
    for (int b = 0; b < 256; ++b)
      if (IsSpaceLowByte(b) == (set == 0) && b != 0x00 && b != 0x80) members[n++] = static_cast<BYTE>(b);
    for (int i = 0; i < n; ++i) a[members[i]] = members[n - 1 - i];
  }
  a[0x00] = 0x00;
  a[0x80] = 0x80;
  return a;
}
constexpr std::array<BYTE, 256> kaPermutation = MakePermutation();

// The unsigned decimal of an identifier.
CXString IdText(int iId) {
  CXString cs;
  cs.Format(u"%lu", static_cast<DWORD>(iId));
  return cs;
}

// An entry at iAt: the letter S or L, decimal digits, "=", a value, ";". Fills the
// type, identifier (saturated beyond 32 bits) and value bounds; the entry's
// end past its ";", -1 when no entry starts there, -2 when a key starts there
// whose ";" is missing.
struct Entry {
  WCHAR wcType = 0;
  uint64_t ullId = 0;
  int iValue = 0;
  int cchValue = 0;
};
int EntryAt(const CXString& krcsText, int iAt, Entry& rEntry) {
  const int cch = krcsText.GetLength();
  const WCHAR wcType = krcsText[iAt];
  if (wcType != u'S' && wcType != u'L') return -1;
  int i = iAt + 1;
  uint64_t ullId = 0;
  while (i < cch && krcsText[i] >= u'0' && krcsText[i] <= u'9') {
    ullId = ullId > 0xFFFFFFFFull ? ullId : ullId * 10 + static_cast<uint64_t>(krcsText[i] - u'0');
    ++i;
  }
  if (i == iAt + 1 || i >= cch || krcsText[i] != u'=') return -1;
  const int iEnd = krcsText.Find(u';', i + 1);
  rEntry = Entry{wcType, ullId, i + 1, iEnd < 0 ? 0 : iEnd - (i + 1)};
  return iEnd < 0 ? -2 : iEnd + 1;
}

// The first entry of the identifier (of the type, or of either with 0);
// its start, -1 when there is none, -2 when its key has no ";".
int FindEntry(const CXString& krcsText, WCHAR wcType, int iId, Entry& rEntry) {
  const uint64_t ullId = static_cast<DWORD>(iId);
  for (int i = 0; i < krcsText.GetLength();) {
    const int iEnd = EntryAt(krcsText, i, rEntry);
    if (iEnd == -1) {
      ++i;
      continue;
    }
    if (rEntry.ullId == ullId && (wcType == 0 || rEntry.wcType == wcType)) return iEnd == -2 ? -2 : i;
    if (iEnd == -2) return -1;  // the rest is that key's unterminated value
    i = iEnd;
  }
  return -1;
}

// The text without the white space between entries (and at either end);
// entries and the text between them keep every character.
CXString WithoutSpaceBetweenEntries(const CXString& krcsText) {
  CXString csOut;
  CXString csForeign;
  const auto FlushForeign = [&] {
    int iFirst = 0, iLast = csForeign.GetLength();
    while (iFirst < iLast && plat::iswspace(csForeign[iFirst])) ++iFirst;
    while (iLast > iFirst && plat::iswspace(csForeign[iLast - 1])) --iLast;
    csOut += csForeign.Mid(iFirst, iLast - iFirst);
    csForeign.Empty();
  };
  for (int i = 0; i < krcsText.GetLength();) {
    Entry oEntry;
    const int iEnd = EntryAt(krcsText, i, oEntry);
    if (iEnd < 0) {
      csForeign += krcsText.Mid(i, 1);
      ++i;
      continue;
    }
    FlushForeign();
    csOut += krcsText.Mid(i, iEnd - i);
    i = iEnd;
  }
  FlushForeign();
  return csOut;
}

}  // namespace

ClientJobDataReaderWriter::ClientJobDataReaderWriter(HANDLE hPrinter, DWORD dwJobId)
    : m_hPrinter(hPrinter), m_dwJobId(dwJobId), m_pJobInfo(nullptr) {
  ReadJobText(m_sPrintProcessorParameters);
}

ClientJobDataReaderWriter::~ClientJobDataReaderWriter() = default;

void* ClientJobDataReaderWriter::operator new(size_t cb) {
  return MemoryPoolAllocatorServices::AllocateObjectsFromPool(1, cb);
}

void ClientJobDataReaderWriter::operator delete(void* pv, size_t cb) {
  MemoryPoolAllocatorServices::ReturnObjectsToPool(pv, cb);
}

bool ClientJobDataReaderWriter::ReadJobText(CXString& rcsText) {
  m_pJobInfo = m_oPrintJob.GetJobInfo(m_hPrinter, m_dwJobId, 2);
  if (m_pJobInfo == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::xmsg | DebugMessageCategories::utils | DebugMessageCategories::flow,
                u"ClientJobDataReaderWriter: GetJob() failed for JobId=%u.", m_dwJobId);
    return false;
  }
  const LPCWSTR kpszParameters = static_cast<const JOB_INFO_2W*>(m_pJobInfo)->pParameters;
  rcsText = WithoutSpaceBetweenEntries(CXString(kpszParameters != nullptr ? kpszParameters : u""));
  return true;
}

CXString ClientJobDataReaderWriter::EncodeCharsDisallowedInValues(const CXString& krcsValue) {
  CXString csOut = krcsValue;
  for (int i = 0; i < csOut.GetLength(); ++i) {
    const WCHAR wc = csOut[i];
    WORD wHigh = wc & 0xFF00;
    BYTE bLow = kaPermutation[wc & 0xFF];
    if (wHigh == 0) {
      wHigh = kwByteBlock;
    } else if (plat::iswspace(wc)) {
      wHigh = kwSpaceBlock;
      bLow = static_cast<BYTE>(std::find(std::begin(kaWideSpaces), std::end(kaWideSpaces), wc) - kaWideSpaces);
    }
    csOut.SetAt(i, static_cast<WCHAR>(wHigh | bLow));
  }
  return csOut;
}

CXString ClientJobDataReaderWriter::RestoreCharsDisallowedInValues(const CXString& krcsValue) {
  CXString csOut = krcsValue;
  for (int i = 0; i < csOut.GetLength(); ++i) {
    const WCHAR wc = csOut[i];
    const WORD wHigh = wc & 0xFF00;
    WCHAR wcRestored;
    if (wHigh == kwSpaceBlock && (wc & 0xFF) < std::size(kaWideSpaces))
      wcRestored = kaWideSpaces[wc & 0xFF];
    else
      wcRestored = static_cast<WCHAR>((wHigh == kwByteBlock ? 0 : wHigh) | kaPermutation[wc & 0xFF]);
    csOut.SetAt(i, wcRestored);
  }
  return csOut;
}

std::vector<ClientJobDataReaderWriter::ParameterEntry> ClientJobDataReaderWriter::GetParameterEntries() const {
  std::vector<ParameterEntry> vEntries;
  for (int i = 0; i < m_sPrintProcessorParameters.GetLength();) {
    Entry oEntry;
    const int iEnd = EntryAt(m_sPrintProcessorParameters, i, oEntry);
    if (iEnd == -1) {
      ++i;
      continue;
    }
    if (iEnd == -2) break;
    if (oEntry.ullId <= 0xFFFFFFFFull) vEntries.push_back({oEntry.wcType, static_cast<DWORD>(oEntry.ullId)});
    i = iEnd;
  }
  return vEntries;
}

bool ClientJobDataReaderWriter::GetStringFromParameterList(int iId, CXString& rcsValue) {
  rcsValue.Empty();
  Entry oEntry;
  if (FindEntry(m_sPrintProcessorParameters, u'S', iId, oEntry) < 0) return false;
  rcsValue = RestoreCharsDisallowedInValues(m_sPrintProcessorParameters.Mid(oEntry.iValue, oEntry.cchValue));
  return true;
}

bool ClientJobDataReaderWriter::GetLongFromParameterList(int iId, LONG& rlValue) {
  rlValue = 0;
  Entry oEntry;
  if (FindEntry(m_sPrintProcessorParameters, u'L', iId, oEntry) < 0) return false;
  // The leading signed decimal number (0 without one); one outside 32 bits
  // is no number of ours.
  const CXString csValue = m_sPrintProcessorParameters.Mid(oEntry.iValue, oEntry.cchValue);
  int i = 0;
  const bool fNegative = i < csValue.GetLength() && csValue[i] == u'-';
  if (fNegative || (i < csValue.GetLength() && csValue[i] == u'+')) ++i;
  int64_t llValue = 0;
  for (; i < csValue.GetLength() && csValue[i] >= u'0' && csValue[i] <= u'9'; ++i) {
    llValue = llValue * 10 + (csValue[i] - u'0');
    if (llValue > int64_t{0x80000000}) return false;
  }
  if (fNegative) llValue = -llValue;
  if (llValue > 0x7FFFFFFF) return false;
  rlValue = static_cast<LONG>(llValue);
  return true;
}

bool ClientJobDataReaderWriter::GetByteBufferFromParameterList(int iId, ByteBuffer& rbufValue) {
  CXString csText;
  if (!GetStringFromParameterList(iId, csText) || csText.IsEmpty()) return false;
  int cbDecoded = 0;
  OrdanUtilities::Base64Decode(csText.GetLpcwstr(), csText.GetLength(), nullptr, &cbDecoded);
  if (cbDecoded <= 0) return false;
  ByteBuffer bufDecoded(static_cast<ByteBuffer::size_type>(cbDecoded), 0);
  if (OrdanUtilities::Base64Decode(csText.GetLpcwstr(), csText.GetLength(), bufDecoded.data(), &cbDecoded) == 0)
    return false;
  rbufValue.assign(bufDecoded.begin(), bufDecoded.begin() + cbDecoded);
  return true;
}

void ClientJobDataReaderWriter::Apply(const Change& krChange, CXString& rcsText) {
  if (krChange.fAdd) {
    rcsText = krChange.csEntry + rcsText;
    return;
  }
  Entry oEntry;
  const int iStart = FindEntry(rcsText, 0, krChange.iId, oEntry);
  if (iStart < 0) return;
  const int iEnd = oEntry.iValue + oEntry.cchValue + 1;
  rcsText = rcsText.Left(iStart) + rcsText.Mid(iEnd);
}

void ClientJobDataReaderWriter::AddToParameterList(int iId, CXString csValue) {
  const Change oChange{true, iId, u"S" + IdText(iId) + u"=" + EncodeCharsDisallowedInValues(csValue) + u";"};
  Apply(oChange, m_sPrintProcessorParameters);
  m_vecChanges.push_back(oChange);
}

void ClientJobDataReaderWriter::AddToParameterList(int iId, LONG lValue) {
  CXString csEntry;
  csEntry.Format(u"L%lu=%ld;", static_cast<DWORD>(iId), lValue);
  const Change oChange{true, iId, csEntry};
  Apply(oChange, m_sPrintProcessorParameters);
  m_vecChanges.push_back(oChange);
}

bool ClientJobDataReaderWriter::RemoveFromParameterList(int iId) {
  Entry oEntry;
  const int iStart = FindEntry(m_sPrintProcessorParameters, 0, iId, oEntry);
  if (iStart == -2) {
    X_UNREACHABLE(u"Every key-value pair in a JOB_INFO_2 pParameter string must be terminated with a semicolon, one is "
                  u"missing from %s",
                  m_sPrintProcessorParameters);
    return false;
  }
  if (iStart < 0) return false;
  const Change oChange{false, iId, CXString()};
  Apply(oChange, m_sPrintProcessorParameters);
  m_vecChanges.push_back(oChange);
  return true;
}

void ClientJobDataReaderWriter::CommitAdditions() {
  if (m_pJobInfo == nullptr) return;
  // What another instance committed since this one read the job stays:
  // this instance's changes are made again on the text as it is now.
  CXString csText;
  if (!ReadJobText(csText)) return;
  for (const Change& krChange : m_vecChanges) Apply(krChange, csText);
  m_sPrintProcessorParameters = csText;
  X_ASSERT(m_sPrintProcessorParameters.GetLength() < 1024000,
           u"ClientJobDataReaderWriter::CommitAdditions: The JOB_INFO_2 pParameters value exceeds 1MB. It might get "
           u"truncated resulting in data loss. Value=%s",
           m_sPrintProcessorParameters);
  auto* pInfo = static_cast<JOB_INFO_2W*>(m_pJobInfo);
  pInfo->pParameters = const_cast<LPWSTR>(m_sPrintProcessorParameters.GetLpcwstr());
  pInfo->Position = 0;
  if (SetJobW(m_hPrinter, m_dwJobId, 2, reinterpret_cast<LPBYTE>(pInfo), 0)) {
    m_vecChanges.clear();
    return;
  }
  const DWORD dwError = GetLastError();
  const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(dwError, true);
  if (dwError == ERROR_CALL_NOT_IMPLEMENTED && pInfo->pDatatype != nullptr &&
      CXString(pInfo->pDatatype).CompareNoCase(u"RAW") == 0) {
    X_DEBUG_MSG(DebugMessageCategories::xmsg | DebugMessageCategories::utils | DebugMessageCategories::flow,
                u"ClientJobDataReaderWriter::CommitAdditions():  Call to SetJob() failed: %s.  This is harmless for "
                u"PS/PCL/XL because the job is RAW, not EMF (Impact on XPS is not known yet.)  This error is "
                u"expected for Novell iPrint.",
                csError);
    return;
  }
  X_ASSERT((false), u"ClientJobDataReaderWriter::CommitAdditions():  Call to SetJob() failed: %s", csError);
}

void ClientJobDataReaderWriter::Dump() const {}
