#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabContext.h"

#include <cerrno>
#include <exception>

#include "CabAbstractFile.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"

CabContext::CabContext(CabAbstractFile& rcInputFile, CabAbstractFile& rcOutputFile)
    : m_pcInputFile(&rcInputFile), m_pcOutputFile(&rcOutputFile), m_erf{0, 0, FALSE} {
  X_DEBUG_MSG(DebugMessageCategories(), u"Files: input=%s, output=%s",
              rcInputFile.GetPathAndFileName().GetLpcwstr(), rcOutputFile.GetFileNameWithoutPath().GetLpcwstr());
  rcInputFile.SetErrorLocation(&m_csErrorLocation);
  rcOutputFile.SetErrorLocation(&m_csErrorLocation);
  m_oFileObjectManager.DoAddCabAbstractFile(rcInputFile, false);
  m_oFileObjectManager.DoAddCabAbstractFile(rcOutputFile, false);
}

CabContext::~CabContext() {
  // The files outlive the context: they must neither stay registered nor
  // keep pointing at this context's text.
  m_oFileObjectManager.RemoveCabAbstractFile(*m_pcInputFile);
  m_oFileObjectManager.RemoveCabAbstractFile(*m_pcOutputFile);
  m_pcInputFile->SetErrorLocation(nullptr);
  m_pcOutputFile->SetErrorLocation(nullptr);
}

void CabContext::FailLibraryCall(LPCWSTR pszCall, bool fThrow) {
  const CXString csMessage =
      OrdanUtilities::SafeFormatString(u"Cabinet Library returned FALSE from %s()! Error %s.\r\n%s", pszCall,
                                       GetErrorDescription().GetLpcwstr(), m_csErrorLocation.GetLpcwstr());
  if (fThrow) X_THROW(ExceptionCompression, u"%s", csMessage.GetLpcwstr());
  X_UNREACHABLE(u"%s", csMessage.GetLpcwstr());
}

CXString CabContext::GetErrorDescription() const {
  if (!m_erf.fError) return CXString(u"None");
  CXString csDescription = OrdanUtilities::formatString(u"%ld: ", m_erf.erfOper);
  csDescription += GetErrorCodeText(m_erf.erfOper);
  csDescription += OrdanUtilities::formatString(u" (err type=%ld)", m_erf.erfType);
  return csDescription;
}

void CabContext::GetNameWithoutPathFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                                  const CXString& krcsContext) {
  if (!krcFileObject.GetFileNameWithoutPath(pszBuffer)) {
    X_THROW(ExceptionFileOperationCompression,
            u"Failed to copy the file name from the object (%s)%s! The buffer is probably too small (%ld bytes)",
            krcFileObject.GetFileNameWithoutPath().GetLpcwstr(), krcsContext.GetLpcwstr(),
            static_cast<DWORD>(CabAbstractFile::kcbNameBuffer));
  }
}

void CabContext::GetPathFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                       const CXString& krcsContext) {
  if (!krcFileObject.GetFilePath(pszBuffer)) {
    X_THROW(ExceptionFileOperationCompression,
            u"Failed to copy the file path from the object (%s)%s! The buffer is probably too small (%ld bytes)",
            krcFileObject.GetFilePath().GetLpcwstr(), krcsContext.GetLpcwstr(),
            static_cast<DWORD>(CabAbstractFile::kcbNameBuffer));
  }
}

void CabContext::GetPathAndNameFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                              const CXString& krcsContext) {
  if (!krcFileObject.GetPathAndFileName(pszBuffer, CabAbstractFile::kcbNameBuffer)) {
    X_THROW(ExceptionFileOperationCompression,
            u"Failed to copy the file path and name from the object (%s)%s! The buffer is probably too small (%ld "
            u"bytes)",
            krcFileObject.GetPathAndFileName().GetLpcwstr(), krcsContext.GetLpcwstr(),
            static_cast<DWORD>(CabAbstractFile::kcbNameBuffer));
  }
}

void CabContext::AbsorbCallbackException(const char* kpszCallback, int* piError) {
  CXString csDescription;
  try {
    throw;
  } catch (const std::exception& e) {
    csDescription = OrdanException::GetExceptionDescription(e);
  } catch (...) {
    csDescription = u"an exception outside the standard family";
  }
  const CXString csText = OrdanUtilities::SafeFormatString(
      u"%S: exception thrown in the callback; the cabinet library sees a failure. %s ", kpszCallback,
      csDescription.GetLpcwstr());
  m_csErrorLocation += csText;
  X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", csText.GetLpcwstr());
  if (piError != nullptr) *piError = EIO;
}

void CabContext::Dump() {
  X_DEBUG_MSG(DebugMessageCategories(), u"Contains a valid MicrosoftCabinetLibrary");
  X_DEBUG_MSG(DebugMessageCategories(), u"Input file ->");
  goDbgMsgMgr.IncrementIndentLevel();
  m_pcInputFile->Dump();
  goDbgMsgMgr.DecrementIndentLevel();
  X_DEBUG_MSG(DebugMessageCategories(), u"Outputfile ->");
  goDbgMsgMgr.IncrementIndentLevel();
  m_pcOutputFile->Dump();
  goDbgMsgMgr.DecrementIndentLevel();
  X_DEBUG_MSG(DebugMessageCategories(), u"CabFileObjectManager ->");
  goDbgMsgMgr.IncrementIndentLevel();
  m_oFileObjectManager.Dump();
  goDbgMsgMgr.DecrementIndentLevel();
  goDbgMsgMgr.IncrementDisableCount();
  const CXString csErrors = GetErrorDescription();
  goDbgMsgMgr.DecrementDisableCount();
  X_DEBUG_MSG(DebugMessageCategories(), u"Current errors: %s", csErrors.GetLpcwstr());
}

#undef ORDAN_FILE_CATEGORIES
