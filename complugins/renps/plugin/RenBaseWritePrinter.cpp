// The rendering base's write path, built into the PostScript plug-in only:
// every block the core driver produces goes on to the printer, or into a
// spool file of the job's own when the job is post-processed, held or
// discarded; at the end of the job the file is finished, post-processed,
// sent on or handed to the workflow. Every byte for the printer passes the
// PDL-encryption writer.
#include <cstring>
#include <exception>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PDLEncryption.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PrintOemPS.h"
#include "ProductData.h"
#include "RenBase.h"
#include "Spooler.h"
#include "User.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace {

constexpr LONG kWritePrintToFileItem = 3;
constexpr LONG kWriteDiscardItem = 4;
constexpr LONG kWriteRedirectItem = 5;
constexpr LONG kWriteSpoolPathItem = 6;
constexpr LONG kWritePostProcessingItem = 10;
constexpr LONG kWriteSideJobItem = 11;
constexpr LONG kWritePasscodeItem = 30;
constexpr DWORD kcbWriteChunk = 4096;
constexpr BYTE kbCtrlD = 0x04;

bool IsOpenFile(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// The PDL-encryption writer with the job's side-job flag (item 11) set
// before each buffer.
HRESULT ForwardPacket(XOemPdev* poPdev, HANDLE hTarget, const void* kpv, DWORD cb, DWORD* pcbWritten,
                      bool fToFile) {
  PDLEncryption* poState = poPdev->PDLEncryption_InitializeState();
  LONG lSideJob = 0;
  poState->m_fSideJob = poPdev->GetLongItem(kWriteSideJobItem, lSideJob) && lSideJob != 0;
  DWORD dwWritten = 0;
  const HRESULT khr = poState->HandleWritePrinter(hTarget, kpv, cb, &dwWritten, fToFile);
  if (pcbWritten != nullptr) *pcbWritten = dwWritten;
  return khr;
}

// Reads a file in fixed chunks, each to the writer, until the first short
// chunk or the first failure.
HRESULT SendFileInChunks(const CXString& krcsPath, XOemPdev* poPdev, HANDLE hTarget, bool fToFile) {
  HANDLE hFile = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return E_FAIL;
  BYTE abChunk[kcbWriteChunk];
  HRESULT hr = S_OK;
  for (;;) {
    DWORD dwRead = 0;
    if (!ReadFile(hFile, abChunk, kcbWriteChunk, &dwRead, nullptr)) dwRead = 0;
    if (dwRead > 0) {
      DWORD dwWritten = 0;
      hr = ForwardPacket(poPdev, hTarget, abChunk, dwRead, &dwWritten, fToFile);
      if (FAILED(hr)) break;
    }
    if (dwRead < kcbWriteChunk) break;
  }
  CloseHandle(hFile);
  return hr;
}

bool IsDirectlyIn(const CXString& krcsPath, CXString csFolder) {
  if (csFolder.IsEmpty()) return false;
  OperatingSystem::MakeSurePathEndsWithBackslash(csFolder);
  const int kcchFolder = csFolder.GetLength();
  if (krcsPath.GetLength() <= kcchFolder) return false;
  if (krcsPath.Left(kcchFolder).CompareNoCase(csFolder) != 0) return false;
  const CXString kcsName = krcsPath.Mid(kcchFolder);
  return kcsName.Find(u'\\') < 0 && kcsName.Find(u'/') < 0 && kcsName.Find(u':') < 0 &&
         kcsName.Compare(u".") != 0 && kcsName.Compare(u"..") != 0;
}

}  // namespace

bool RenBase::IsAcceptedSpoolPath(const CXString& krcsPath) {
  if (krcsPath.CompareNoCase(u"NUL") == 0) return true;
  // Item 6 may come by escape from any process holding the DC: only the
  // folders the driver makes its spool files in are followed.
  return IsDirectlyIn(krcsPath, User::GetTempFolderPath()) ||
         IsDirectlyIn(krcsPath, OperatingSystem::GetTempPathW() + CXString(u"Ordan\\TempSpoolDir\\")) ||
         IsDirectlyIn(krcsPath, OperatingSystem::GetTempPathW());
}

HRESULT RenBase::HandleWritePrinter(PDEVOBJ pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten,
                                    bool fEndOfJob) {
  if (pdevobj == nullptr || pdevobj->pdevOEM == nullptr) {
    if (pBuf == nullptr && cbBuffer == 0) return S_OK;
    X_ASSERT(
        pdevobj,
        u"The base driver should never pass a NULL pdevobj in this case. Cannot recover. Returning E_FAIL.");
    return E_FAIL;
  }
  if (pBuf == nullptr) cbBuffer = 0;
  auto* poPdev = static_cast<XOemPdevPs*>(pdevobj->pdevOEM);
  // One binding attempt per job and printer: a printer without a workflow
  // library is not searched again for every packet.
  if (!m_oWorkflowWrapper.IsWorkflowInitialized() && m_hWorkflowBindingTried != pdevobj->hPrinter) {
    m_hWorkflowBindingTried = pdevobj->hPrinter;
    m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(pdevobj->hPrinter);
  }

  // The job's encryption settings, once per PDEV, unless the job-ticket
  // generation set them up already.
  if (!poPdev->m_fDocumentEncryptionDecided && pdevobj->pPublicDM != nullptr) {
    XDevmode oXDevmode(pdevobj->pPublicDM);
    const bool kfSecurePrint = oXDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                                   DataModelIds::FEAT_JOB_TYPE)) == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT;
    poPdev->m_fDocumentEncryptionEnabled =
        kfSecurePrint && oXDevmode.GetBooleanValueFromAttributeBytes(
                             AttributeBytesFeatureId(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED));
    poPdev->m_fDocumentEncryptionDecided = true;
    if (poPdev->m_fDocumentEncryptionEnabled) {
      CXString csPasscode = oXDevmode.GetStringValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE));
      if (csPasscode.IsEmpty()) poPdev->GetStringItem(kWritePasscodeItem, csPasscode);
      if (csPasscode.IsEmpty()) {
        X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                    u"Secure Print passcode not found in ClientJob Data. Falling back to "
                    u"FEAT_JOB_PASSWORD_BACKUP in devmode.");
        csPasscode = oXDevmode.GetStringValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_BACKUP));
      }
      poPdev->m_sJobPassword = csPasscode;
      PDLEncryption* poState = poPdev->PDLEncryption_InitializeState();
      poState->SetPassword(csPasscode);
      poState->SetEnabled(true);
    }
  }

  if (poPdev->HasItem(kWriteDiscardItem)) {
    if (IsOpenFile(m_hPostScriptHandle)) CloseHandle(m_hPostScriptHandle);
    m_hPostScriptHandle = nullptr;
    m_fSpoolToNul = false;
    SetLastError(ERROR_CANCELLED);
    return E_FAIL;
  }

  if (poPdev->HasItem(kWriteRedirectItem) && m_hPostScriptHandle == nullptr && !m_fSpoolToNul) {
    CXString csPath;
    if (!poPdev->GetStringItem(kWriteSpoolPathItem, csPath)) {
      // A new file of the user's own, made by the platform.
      User oUser(u"PrinterDriver");
      csPath = oUser.GetTempFileNameW();
      m_csPostScriptText = csPath;
      poPdev->SetStringItem(kWriteSpoolPathItem, csPath);
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Redirecting Job to Temp File: %s", csPath.GetLpcwstr());
    }
    if (csPath.CompareNoCase(u"NUL") == 0) {
      // The discarded job's sink: accepted, never kept or sent.
      m_fSpoolToNul = true;
    } else if (!IsAcceptedSpoolPath(csPath)) {
      X_ASSERT(0,
               (CXString(u"HandleWritePrinter(): the job's spool path is outside the driver's spool folders; "
                         u"the job fails: ") +
                csPath)
                   .GetLpcwstr());
      m_hPostScriptHandle = INVALID_HANDLE_VALUE;
    } else {
      // Only an existing file is opened: the redirection files are created
      // new, exclusively, by whoever named them, so a name planted by
      // another user is never followed or made here.
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"Walkup Workflow: Attempting to open to existing file %s", csPath.GetLpcwstr());
      m_hPostScriptHandle = CreateFileW(csPath.GetLpcwstr(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
      if (m_hPostScriptHandle != INVALID_HANDLE_VALUE)
        SetFilePointer(m_hPostScriptHandle, 0, nullptr, FILE_END);
    }
  }

  HRESULT hr = S_OK;
  DWORD cbUsed = cbBuffer;
  if (m_fSpoolToNul) {
    if (pcbWritten != nullptr) *pcbWritten = cbBuffer;
  } else if (m_hPostScriptHandle != nullptr) {
    DWORD dwAddBack = 0;
    if (fEndOfJob && cbUsed > 0) {
      if (static_cast<const BYTE*>(pBuf)[cbUsed - 1] == kbCtrlD) {
        --cbUsed;
        dwAddBack = 1;
      } else {
        X_ASSERT(
            0,
            u"HandleWritePrinter():  The last character of the next WritePrinter() packet after the end of "
            u"file flag has been set should be a CTRL-D.  This was not found.  Data may have been lost, "
            u"and/or post-processing may have occurred before the final WritePrinter() callback!");
      }
    }
    DWORD dwWritten = 0;
    if (IsOpenFile(m_hPostScriptHandle) &&
        (cbUsed == 0 ||
         (WriteFile(m_hPostScriptHandle, pBuf, cbUsed, &dwWritten, nullptr) && dwWritten == cbUsed))) {
      if (pcbWritten != nullptr) *pcbWritten = dwWritten + dwAddBack;
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"Walkup Workflow: Writing to printer file buffer result OK");
    } else {
      if (pcbWritten != nullptr) *pcbWritten = dwWritten;
      hr = E_FAIL;
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"Walkup Workflow: Writing to printer file buffer result FAIL");
    }
  } else {
    hr = ForwardPacket(poPdev, pdevobj->hPrinter, pBuf, cbBuffer, pcbWritten, false);
  }

  if (fEndOfJob) {
    // A file that never opened was not the job's: nothing is sent, renamed
    // or deleted in its name.
    const bool kfClosedNow = IsOpenFile(m_hPostScriptHandle);
    if (kfClosedNow) CloseHandle(m_hPostScriptHandle);
    m_hPostScriptHandle = nullptr;
    m_fSpoolToNul = false;
    m_hWorkflowBindingTried = nullptr;
    if (kfClosedNow) hr = FinishRedirectedJob(pdevobj, poPdev, cbUsed, pcbWritten, hr);
    m_fPostScriptFlag = false;
  }
  return hr;
}

HRESULT RenBase::FinishRedirectedJob(PDEVOBJ pdevobj, XOemPdevPs* poPdev, DWORD cbUsed, DWORD* pcbWritten,
                                     HRESULT hrLastWrite) {
  HRESULT hr = hrLastWrite;
  LONG lBegun = 0;
  if (!poPdev->GetLongItem(kWritePostProcessingItem, lBegun)) {
    poPdev->SetLongItem(kWritePostProcessingItem, 1);
  } else {
    X_ASSERT_AS(lBegun != 1, "lValue != 1",
             u"WritePrinter received another packet after the temp spool file has been closed and "
             u"post-processing has begun, so the file was not complete!");
  }
  CXString csPath;
  poPdev->GetStringItem(kWriteSpoolPathItem, csPath);
  if (!m_csPostScriptText.IsBlank() && m_csPostScriptText.CompareNoCase(csPath) != 0) {
    // The own file takes the name only when that name is one of ours.
    if (IsAcceptedSpoolPath(csPath)) {
      DeleteFileW(csPath.GetLpcwstr());
      MoveFileW(m_csPostScriptText.GetLpcwstr(), csPath.GetLpcwstr());
    } else {
      csPath = m_csPostScriptText;
    }
  }
  ProcessRedirectedSpoolFile(pdevobj, poPdev, csPath);
  CXString csPrintToFile;
  poPdev->GetStringItem(kWritePrintToFileItem, csPrintToFile);
  // Without a bound workflow there is no walk-up workflow to hold it.
  const bool kfWalkup =
      m_oWorkflowWrapper.IsWorkflowInitialized() && m_oWorkflowWrapper.GetWorkFlowType() == 2;
  if (kfWalkup && csPrintToFile.IsBlank() && poPdev->m_fDocumentEncryptionEnabled) {
    hr = ReencryptSpoolFileInPlace(poPdev, csPath);
  }
  // The workflow's collation pass writes through WritePrinter: a stream to
  // be encrypted never goes that way, it leaves once through the writer.
  PsDriverCollationState& roCollation = poPdev->m_oDriverCollation;
  if (roCollation.fDriverCollationActive && poPdev->m_fDocumentEncryptionEnabled) {
    X_ASSERT(0, u"HandleWritePrinter(): driver collation of an encrypted stream; one copy is sent.");
    roCollation.fDriverCollationActive = false;
  }
  poPdev->m_fDriverCollation = roCollation.fDriverCollationActive;
  poPdev->m_lCollationCopies = roCollation.lCopies;
  if ((!kfWalkup || !csPrintToFile.IsBlank()) && !roCollation.fDriverCollationActive) {
    hr = SendFileInChunks(csPath, poPdev, pdevobj->hPrinter, false);
    if (pcbWritten != nullptr) *pcbWritten = cbUsed;
  }
  HRESULT hrWorkflow = E_NOTIMPL;
  if (m_oWorkflowWrapper.IsWorkflowInitialized() && m_oWorkflowWrapper.GetWorkflowPtr() != nullptr)
    hrWorkflow = m_oWorkflowWrapper.GetWorkflowPtr()->ProcessRedirectedJob(
        pdevobj->hPrinter, poPdev, m_oWorkflowWrapper.GetProductDataObj(), csPath);
  roCollation.fDriverCollationActive = poPdev->m_fDriverCollation;
  if (hrWorkflow == E_NOTIMPL) DeleteFileW(csPath.GetLpcwstr());
  m_csPostScriptText.Empty();
  return hr;
}

HRESULT RenBase::ReencryptSpoolFileInPlace(XOemPdevPs* poPdev, const CXString& krcsPath) {
  // The clear copy gets a unique name of its own, made new for its owner.
  User oUser(u"PrinterDriver");
  const CXString kcsCopy = oUser.GetTempFileNameW();
  if (kcsCopy.IsEmpty()) return E_FAIL;
  if (!CopyFileW(krcsPath.GetLpcwstr(), kcsCopy.GetLpcwstr(), FALSE)) {
    DeleteFileW(kcsCopy.GetLpcwstr());
    return E_FAIL;
  }
  HANDLE hOut = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  HRESULT hr = E_FAIL;
  if (hOut != INVALID_HANDLE_VALUE) {
    PDLEncryption* poState = poPdev->PDLEncryption_InitializeState();
    poState->ResetForNextJob();
    hr = SendFileInChunks(kcsCopy, poPdev, hOut, true);
    CloseHandle(hOut);
    // Held bytes of a stream that never reached its exit sequence go too.
    poState->ResetForNextJob();
  }
  DeleteFileW(kcsCopy.GetLpcwstr());
  return hr;
}
