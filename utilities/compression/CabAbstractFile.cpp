#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabAbstractFile.h"

#include <exception>

#include "CabAbstractOpenFileInstance.h"
#include "DebugMessageManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

LPCWSTR ErrorLocationText(const CXString* kpcsErrorLocation) {
  return kpcsErrorLocation != nullptr ? u", err location overridden" : u"";
}

// Converts into the buffer; false when a text that is not empty did not fit.
bool ConvertToAnsi(const CXString& krcsText, char* pszBuffer, size_t cbBuffer) {
  if (pszBuffer == nullptr || cbBuffer == 0) return krcsText.IsEmpty() != 0;
  const int iResult = OrdanUtilities::WideCharStrToMultiByteStr(krcsText.GetLpcwstr(), pszBuffer, cbBuffer);
  if (iResult == 0) pszBuffer[0] = '\0';
  return krcsText.IsEmpty() || iResult != 0;
}

}  // namespace

CabAbstractFile::CabAbstractFile(CXString* pcsErrorLocation)
    : m_fCloseOnDestroy(false), m_pcsErrorLocation(pcsErrorLocation) {
  X_DEBUG_MSG(DebugMessageCategories(), u"%sclose file on destroy%s", u"don't ",
              ErrorLocationText(pcsErrorLocation));
}

CabAbstractFile::CabAbstractFile(const char* kpszPathAndFileName, CXString* pcsErrorLocation)
    : m_csPathAndFileName(kpszPathAndFileName), m_fCloseOnDestroy(false), m_pcsErrorLocation(pcsErrorLocation) {
  X_DEBUG_MSG(DebugMessageCategories(), u"%S, %sclose file on destroy%s", kpszPathAndFileName, u"don't ",
              ErrorLocationText(pcsErrorLocation));
}

CabAbstractFile::CabAbstractFile(const CabAbstractOpenFileInstance& krcInstance, CXString* pcsErrorLocation)
    : m_fCloseOnDestroy(false), m_pcsErrorLocation(pcsErrorLocation) {
  X_DEBUG_MSG(DebugMessageCategories(), u"0x%p, %sclose file on destroy%s", krcInstance.GetFileHandle(), u"don't ",
              ErrorLocationText(pcsErrorLocation));
  RegisterOpenFileInstance(krcInstance);
}

CabAbstractFile::~CabAbstractFile() {
  for (auto& rapoInstance : m_vOpenInstances) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Deleting a CabOpenFileInstance object for a file that wasn't closed.");
    rapoInstance.reset();
  }
  m_vOpenInstances.clear();
}

void CabAbstractFile::DoCommonDestroy() {
  if (!m_fCloseOnDestroy) return;
  try {
    int iError = 0;
    CloseAllFileHandles(&iError);
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(
        false, true, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        u"CabAbstractFile::DoCommonDestroy", &UtilitiesDllPerThreadStorage::GetExecutionContextStack(),
        nullptr, CXString(), u"Exception thrown while trying to close all the open file handles.");
  } catch (...) {
    OrdanException::DisplayExceptionMessage(
        false, true, nullptr, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        u"CabAbstractFile::DoCommonDestroy", &UtilitiesDllPerThreadStorage::GetExecutionContextStack(),
        nullptr, CXString(), u"Exception thrown while trying to close all the open file handles.");
  }
}

INT_PTR CabAbstractFile::OpenCabFile(int iOpenFlags, int iPermissionMode, int* piError) {
  std::unique_ptr<CabAbstractOpenFileInstance> apoInstance = DoOpenCabFile(iOpenFlags, iPermissionMode, piError);
  const INT_PTR cfhFile = apoInstance ? apoInstance->GetFileHandle() : -1;
  if (cfhFile != -1) RegisterOpenFileInstance(*apoInstance);
  return cfhFile;
}

int CabAbstractFile::CloseCabFile(INT_PTR cfhFile, int* piError) {
  X_ASSERT((IsOpenFileInstance( cfhFile )), u"The specified file handle, 0x%p, is not associated with this object!",
           cfhFile);
  const int iResult = DoCloseCabFile(cfhFile, piError);
  for (auto it = m_vOpenInstances.begin(); it != m_vOpenInstances.end(); ++it) {
    if ((*it)->GetFileHandle() == cfhFile) {
      m_vOpenInstances.erase(it);
      break;
    }
  }
  return iResult;
}

void CabAbstractFile::CloseAllFileHandles(int* piError) {
  SetErrorCell(piError, 0);
  while (!m_vOpenInstances.empty()) {
    const INT_PTR cfhFile = m_vOpenInstances.front()->GetFileHandle();
    X_DEBUG_MSG(DebugMessageCategories(), u"Found an open file (0x%p). Closing it.", cfhFile);
    int iError = 0;
    CloseCabFile(cfhFile, &iError);
    if (iError == -1) SetErrorCell(piError, -1);
  }
}

bool CabAbstractFile::IsOpen() const { return !m_vOpenInstances.empty(); }

size_t CabAbstractFile::GetOpenFileInstanceCount() const { return m_vOpenInstances.size(); }

bool CabAbstractFile::IsOpenFileInstance(INT_PTR cfhFile) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", cfhFile);
  for (const auto& kapoInstance : m_vOpenInstances) {
    if (kapoInstance->GetFileHandle() == cfhFile) return true;
  }
  return false;
}

CabAbstractOpenFileInstance* CabAbstractFile::GetOpenFileInstance(INT_PTR cfhFile) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", cfhFile);
  X_ASSERT((-1 != cfhFile), u"An invalid file handle (-1) was passed in!");
  CabAbstractOpenFileInstance* pcOpenFileInstance = nullptr;
  for (const auto& kapoInstance : m_vOpenInstances) {
    if (kapoInstance->GetFileHandle() == cfhFile) {
      pcOpenFileInstance = kapoInstance.get();
      break;
    }
  }
  X_ASSERT((0 != pcOpenFileInstance),
           u"There's no open file instance corresponding to the file handle (0x%p) in this file object!", cfhFile);
  return pcOpenFileInstance;
}

void CabAbstractFile::RegisterOpenFileInstance(const CabAbstractOpenFileInstance& krcInstance) {
  const INT_PTR cfhFile = krcInstance.GetFileHandle();
  if (cfhFile == -1) {
    X_ASSERT((-1 != cfhFile), u"An invalid file handle (-1) was passed in!");
    X_DEBUG_MSG(DebugMessageCategories(), u"An invalid file handle (-1) was passed in! Not registering it.");
    return;
  }
  if (IsOpenFileInstance(cfhFile)) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"A file open instance with the specified file handle (0x%p) is already registered. Ignoring it.",
                cfhFile);
    return;
  }
  m_vOpenInstances.push_back(krcInstance.Clone());
}

CXString CabAbstractFile::GetOpenFileHandlesString() const {
  if (m_vOpenInstances.empty()) return CXString(u"none");
  CXString csHandles;
  for (const auto& kapoInstance : m_vOpenInstances) {
    if (!csHandles.IsEmpty()) csHandles += u" ";
    csHandles += OrdanUtilities::formatString(u"0x%p", kapoInstance->GetFileHandle());
  }
  return csHandles;
}

std::vector<INT_PTR> CabAbstractFile::GetOpenFileHandles() const {
  std::vector<INT_PTR> vHandles;
  vHandles.reserve(m_vOpenInstances.size());
  for (const auto& kapoInstance : m_vOpenInstances) vHandles.push_back(kapoInstance->GetFileHandle());
  return vHandles;
}

bool CabAbstractFile::SetPathAndFileName(const CXString& krcsPathAndFileName) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s'", krcsPathAndFileName.GetLpcwstr());
  if (IsOpen()) {
    X_ASSERT((!IsOpen()), u"File: '%s' - cannot set the filename when the file is already open (handle(s): [%s])!",
             krcsPathAndFileName.GetLpcwstr(), GetOpenFileHandlesString().GetLpcwstr());
    return false;
  }
  m_csPathAndFileName = krcsPathAndFileName;
  return true;
}

void CabAbstractFile::SetErrorLocation(CXString* pcsErrorLocation) { m_pcsErrorLocation = pcsErrorLocation; }

CXString CabAbstractFile::GetPathAndFileName() const { return m_csPathAndFileName; }

CXString CabAbstractFile::GetFileNameWithoutPath() const {
  return OrdanUtilities::getFileNameFromFullPath(m_csPathAndFileName);
}

CXString CabAbstractFile::GetFilePath() const { return OrdanUtilities::getPathFromFileName(m_csPathAndFileName); }

bool CabAbstractFile::GetPathAndFileName(char* pszBuffer, size_t cbBuffer) const {
  const bool fResult = ConvertToAnsi(m_csPathAndFileName, pszBuffer, cbBuffer);
  const int iResult = fResult ? 1 : 0;
  X_ASSERT((m_csPathAndFileName.IsEmpty() || (0 != iResult)),
           u"Provided buffer (%ld bytes) won't fit the file name with path '%s' (%ld bytes) plus the NULL when "
           u"converted from wide characters to multi-byte characters!",
           cbBuffer, m_csPathAndFileName.GetLpcwstr(), m_csPathAndFileName.GetLength());
  return fResult;
}

bool CabAbstractFile::GetFileNameWithoutPath(char* pszBuffer) const {
  const CXString csFileName = GetFileNameWithoutPath();
  const int iResult = ConvertToAnsi(csFileName, pszBuffer, kcbNameBuffer) ? 1 : 0;
  X_ASSERT((csFileName.IsEmpty() || (0 != iResult)),
           u"Provided buffer (%ld bytes) won't fit the file name '%s' (%ld bytes) plus the NULL when converted from "
           u"wide characters to multi-byte characters!",
           kcbNameBuffer, csFileName.GetLpcwstr(), csFileName.GetLength());
  return iResult != 0;
}

bool CabAbstractFile::GetFilePath(char* pszBuffer) const {
  const CXString csPath = GetFilePath();
  const int iResult = ConvertToAnsi(csPath, pszBuffer, kcbNameBuffer) ? 1 : 0;
  X_ASSERT((csPath.IsEmpty() || (0 != iResult)),
           u"Provided buffer (%ld bytes) won't fit the file name '%s' (%ld bytes) plus the NULL when converted from "
           u"wide characters to multi-byte characters!",
           kcbNameBuffer, csPath.GetLpcwstr(), csPath.GetLength());
  return iResult != 0;
}

CXString& CabAbstractFile::GetErrorTarget() {
  return m_pcsErrorLocation != nullptr ? *m_pcsErrorLocation : m_csErrorDetails;
}

const CXString& CabAbstractFile::GetErrorTarget() const {
  return m_pcsErrorLocation != nullptr ? *m_pcsErrorLocation : m_csErrorDetails;
}

void CabAbstractFile::AppendToErrorTarget(const CXString& krcsText) { GetErrorTarget() += krcsText; }

void CabAbstractFile::Dump() const {
  goDbgMsgMgr.IncrementDisableCount();
  const size_t cOpen = m_vOpenInstances.size();
  goDbgMsgMgr.DecrementDisableCount();
  X_DEBUG_MSG(DebugMessageCategories(),
              u"File=%s, it's %sopen [it's open %ld time(s)], it will %sbe closed on destroy",
              m_csPathAndFileName.GetLpcwstr(), cOpen != 0 ? u"" : u"not ", static_cast<DWORD>(cOpen),
              m_fCloseOnDestroy ? u"" : u"not ");
  for (const auto& kapoInstance : m_vOpenInstances) kapoInstance->Dump();
  const CXString& krcsErrors = GetErrorTarget();
  if (!krcsErrors.IsEmpty()) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Err Details='%s'", krcsErrors.GetLpcwstr());
  }
}

#undef ORDAN_FILE_CATEGORIES
