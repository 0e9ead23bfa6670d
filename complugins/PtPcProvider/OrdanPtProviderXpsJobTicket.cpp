// The job ticket of a spooled XPS job: the client job data, the spooler's
// document name and the LAN fax data of the job go into a job data store,
// the UI plug-in builds the job's model and the rendering base generates the
// ticket into the caller's buffer.
#include <exception>
#include <memory>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "ChosenTrayMedia.h"
#include "ClientJobDataVerticalFeature.h"
#include "Devmode.h"
#include "ExceptionClasses.h"
#include "MsFeatureManager.h"
#include "OperatingSystem.h"
#include "PlatformHandles.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanComException.h"
#include "OrdanException.h"
#include "OrdanPtProvider.h"
#include "OrdanTiming.h"
#include "PrintDriver.h"
#include "PrintJob.h"
#include "RenJtkfForXps.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"
#include "XOemPdevXps.h"
#include "ZevOzeVerticalFeature.h"

namespace {

constexpr int kiXpsLanFaxDataParameter = 44;
constexpr LONG klXpsJobIdItem = 16;
constexpr LONG klXpsDocumentNameItem = 7;
constexpr ULONGLONG kullXpsColorModeMask = 0x1800;
constexpr WORD kwXpsDataModelItem = 1;  // DEVMODE_KEY_DATAMODEL_DATA

// The LAN fax data file is made new, for the spooler alone: an existing
// name or a link is refused, never followed or overwritten.
void WriteNewPrivateFile(const CXString& krcsFileName, const ByteBuffer& krbufData) {
  const HANDLE hFile =
      OperatingSystem::CreateNewPrivateFile(krcsFileName.GetLpcwstr(), GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
  if (hFile == INVALID_HANDLE_VALUE) {
    const DWORD kdwError = GetLastError();
    X_THROW(ExceptionCreateFileForWriting, u"CreateFile() failed to create file %s (error %lu)", krcsFileName,
            kdwError);
  }
  DWORD dwWritten = 0;
  const BOOL kfWritten =
      krbufData.empty() ||
      WriteFile(hFile, krbufData.data(), static_cast<DWORD>(krbufData.size()), &dwWritten, nullptr);
  CloseHandle(hFile);
  if (!kfWritten || (!krbufData.empty() && dwWritten != krbufData.size())) {
    DeleteFileW(krcsFileName.GetLpcwstr());
    X_THROW(ExceptionWriteFile, u"WriteFile() failed for file %s", krcsFileName);
  }
}

// The DEVMODE the UI plug-in validated the job's model into, with the
// model's settings; empty without one.
ByteBuffer ValidatedDevmode(RenJtkfForXps& roRenderer) {
  if (roRenderer.m_apWorkflowWrapperWithRenderingDataModel == nullptr) return ByteBuffer();
  auto* poValidated = dynamic_cast<XDevmode*>(roRenderer.m_apWorkflowWrapperWithRenderingDataModel->GetXDevmode());
  const DEVMODEW* kpValidated = poValidated != nullptr ? poValidated->GetPPublicDevmode() : nullptr;
  if (kpValidated == nullptr || !poValidated->HasItem(kwXpsDataModelItem)) return ByteBuffer();
  return ByteBuffer(reinterpret_cast<const BYTE*>(kpValidated), XDevmode::GetDevmodeSize(kpValidated));
}

// The tray and media the job's pages are given, by the rule the page set-up
// of a PostScript job follows (chosentray): the DEVMODE's bin, and with a
// chosen tray the media loaded in it, or whatever is ready there when that
// is not known.
void SetJobTrayAndMediaType(RenJtkfForXps& roRenderer, HANDLE hPrinter, const DEVMODEW& kroDevmode,
                            const AttributeBytesIndexedList& roJobSettings, ApplicationFeatureServices* pServices,
                            XOemPdevXps& roJobData) {
  MsFeatureManager* poFeatures = roRenderer.m_apWorkflowWrapperWithRenderingDataModel != nullptr
                                     ? roRenderer.m_apWorkflowWrapperWithRenderingDataModel->GetMsFeatureManager()
                                     : nullptr;
  if (poFeatures == nullptr) return;
  // The filter's own choice of media (a media type handed to the export)
  // asks for automatic tray selection in the job's media collection: the
  // media is then taken by its type, from whichever tray holds it.
  AttributeBytesIndexedList oMediaCol;
  if (roJobSettings.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMediaCol) &&
      oMediaCol.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY)) ==
          DataModelIds::VAL_MEDIA_AUTOMATIC) {
    roJobData.m_eCurrentInputTray = DataModelIds::VAL_MEDIA_AUTOMATIC;
    return;
  }
  chosentray::TrayMedia oChosen;
  oChosen.eTray = chosentray::TrayOfBin(*poFeatures, &kroDevmode);
  oChosen.eMediaType = roJobData.m_eCurrentMediaType;
  if (pServices != nullptr)
    chosentray::ApplyChosenTray(*pServices, roRenderer.m_apWorkflowWrapperWithRenderingDataModel->GetWorkflowPtr(),
                                hPrinter, oChosen);
  roJobData.m_eCurrentInputTray = oChosen.eTray;
  roJobData.m_eCurrentMediaType = oChosen.eMediaType;
}

}  // namespace

HRESULT OrdanPtProvider::GetOrdanJtkfJobTicket(DWORD dwJobId, XDevmode& rXDevmode, ByteBuffer& rbufJobTicket) {
  XTIMING();
  rbufJobTicket.clear();
  // Outlives the handlers below: an exception the UI plug-in's code threw
  // is caught while the plug-in, which the renderer unloads, is loaded.
  RenJtkfForXps oRenderer(m_pPrintCoreHelper);
  try {
    DEVMODEW* pCallerDevmode = rXDevmode.GetPPublicDevmode();
    ApplicationFeatureServices* pServices = oRenderer.GetApplicationFeatureServices(m_hPrinterSaved, pCallerDevmode);

    auto apoLanFax = std::make_unique<ZevOzeVerticalFeature>();
    apoLanFax->Initialize(m_hPrinterSaved);
    XOemPdevXps oJobData(std::move(apoLanFax));
    ClientJobDataVerticalFeature oClientJobData(m_hPrinterSaved, dwJobId);
    oClientJobData.CopyParametersToOemPdev(oJobData);
    if (dwJobId != 0) {
      oJobData.SetLongItem(klXpsJobIdItem, static_cast<LONG>(dwJobId));
      PrintJob oJob;
      const auto* kpInfo = reinterpret_cast<const JOB_INFO_1W*>(oJob.GetJobInfo(m_hPrinterSaved, dwJobId, 1));
      if (kpInfo != nullptr && kpInfo->pDocument != nullptr)
        oJobData.SetStringItem(klXpsDocumentNameItem, CXString(kpInfo->pDocument));
    }
    GetZevOzeDataFileFromClientJobData(dwJobId, oClientJobData, oJobData);

    // The ticket is made from the DEVMODE as the caller passed it, even if
    // the UI plug-in changes that DEVMODE while it builds the model.
    const DWORD kdwDevmodeSize = pCallerDevmode != nullptr ? XDevmode::GetDevmodeSize(pCallerDevmode) : 0;
    ByteBuffer bufDevmodeCopy(reinterpret_cast<const BYTE*>(pCallerDevmode), kdwDevmodeSize);
    XDevmode oDevmodeCopy;
    DEVMODEW* pCopy = kdwDevmodeSize > 0 ? reinterpret_cast<DEVMODEW*>(bufDevmodeCopy.data()) : nullptr;
    if (pCopy != nullptr) oDevmodeCopy.Initialize(pCopy);

    const bool kfSucceeded =
        oRenderer.InstantiateDataModelAndValidatePrintTimeDevmode(m_hPrinterSaved, pCallerDevmode, m_pPrintCoreHelper);
    X_ASSERT_AS(kfSucceeded, "fSucceeded", u"Failed to instantiate a full DataModel to merge and convert Devmode at rendering time.");
    // A DEVMODE without the model's settings (the printer's own default)
    // holds the model's defaults with its public fields: the job's DEVMODE
    // is the one the model was validated into.
    if (kfSucceeded && pCopy != nullptr && !oDevmodeCopy.HasItem(kwXpsDataModelItem)) {
      ByteBuffer bufValidated = ValidatedDevmode(oRenderer);
      if (!bufValidated.empty()) {
        bufDevmodeCopy = std::move(bufValidated);
        pCopy = reinterpret_cast<DEVMODEW*>(bufDevmodeCopy.data());
        oDevmodeCopy.Initialize(pCopy);
      }
    }

    if (kfSucceeded && pCopy != nullptr)
      SetJobTrayAndMediaType(oRenderer, m_hPrinterSaved, *pCopy, oDevmodeCopy.GetAttributeBytesIndexedListRef(), pServices, oJobData);

    ProductData* pProductData = oRenderer.GetWorkflowWrapper().GetProductDataObj();
    PrintDriver oDriver;
    const ULONGLONG kullColorMode = oDriver.GetDriverCapability(m_hPrinterSaved, kullXpsColorModeMask);
    const bool kfGenerated =
        oRenderer.GenerateJtkf(m_hPrinterSaved, pCopy, oJobData, oDevmodeCopy, rbufJobTicket, GetPdlType(),
                               kullColorMode, pProductData, pServices, oJobData.GetZevOzeVerticalFeature());
    oRenderer.m_apWorkflowWrapperWithRenderingDataModel.reset();
    if (kfGenerated) return S_OK;
    // A refused job must not print at all: the filter stops it.
    return oRenderer.WasJobRefused() ? E_FAIL : S_FALSE;
  } catch (OrdanComException& e) {
    const HRESULT khr = e.GetHresult();
    X_ASSERT((((HRESULT)(e.GetHresult())) >= 0), u"%s", OrdanException::GetExceptionDescription(e));
    rbufJobTicket.clear();
    return khr;
  } catch (const OrdanException& e) {
    // The filter reaches this through a plain export: any other failure of
    // the model build or the pass is answered, never thrown through it, and
    // no half-made ticket leaves.
    X_ASSERT(0, u"The job ticket of an XPS job could not be made: %s", OrdanException::GetExceptionDescription(e));
    rbufJobTicket.clear();
    return E_FAIL;
  }
}

ByteBuffer OrdanPtProvider::GetDevmodeWithModelSettings(DEVMODEW* pDevmode) {
  if (pDevmode == nullptr) return ByteBuffer();
  XDevmode oDevmode;
  oDevmode.Initialize(pDevmode);
  if (oDevmode.GetPOemDm() == nullptr || oDevmode.HasItem(kwXpsDataModelItem)) return ByteBuffer();
  // The UI plug-in may change the DEVMODE it validates: a copy of it.
  ByteBuffer bufCopy(reinterpret_cast<const BYTE*>(pDevmode), XDevmode::GetDevmodeSize(pDevmode));
  ByteBuffer bufValidated;
  RenJtkfForXps oRenderer(m_pPrintCoreHelper);
  // Caught while the plug-in that may have thrown is still loaded: the
  // renderer unloads it.
  try {
    if (oRenderer.InstantiateDataModelAndValidatePrintTimeDevmode(
            m_hPrinterSaved, reinterpret_cast<DEVMODEW*>(bufCopy.data()), m_pPrintCoreHelper))
      bufValidated = ValidatedDevmode(oRenderer);
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::ptpcdll, u"No model could be built for a DEVMODE without its settings: %s",
                OrdanException::GetExceptionDescription(e));
    bufValidated.clear();
  }
  oRenderer.m_apWorkflowWrapperWithRenderingDataModel.reset();
  return bufValidated;
}

bool OrdanPtProvider::GetZevOzeDataFileFromClientJobData(DWORD dwJobId, ClientJobDataVerticalFeature& roClientJobData,
                                                          XOemPdevXps& roJobData) {
  bool fResult = true;
  ByteBuffer bufRaw;
  if (!roClientJobData.GetByteBufferFromParameterList(kiXpsLanFaxDataParameter, bufRaw)) return true;

  // Written with the spooler's own identity.
  RevertToPrinterSelfWrapper oRevert;
  oRevert.RemoveImpersonationToken();

  // A GUID name only: a name made of the job id could be guessed and planted.
  OperatingSystem oOs;
  const CXString kcsFileName = oOs.GetTempFileNameW(u"TFD", static_cast<UINT>(dwJobId));
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"There are %ld bytes of raw data.", static_cast<LONG>(bufRaw.size()));

  ByteBuffer bbFileContents;
  DWORD uiUncompressedSize = 0xFFFFFFFF;
  try {
    const std::unique_ptr<CabCompressedBuffer> kapoCompressed = CabCompressedBuffer::CreateWithBufferState(bufRaw);
    uiUncompressedSize = kapoCompressed->GetOriginalDataSize();
    kapoCompressed->GetOriginalData(bbFileContents);
  } catch (OrdanException& e) {
    X_ASSERT(0,
             u"An Exception occurred while uncompressing Fax Data File from ClientJobData in the XPS driver: "
             u"%s\n\nNew Assert added 9-JUL-2010",
             OrdanException::GetExceptionDescription(e));
    bbFileContents.clear();
  }
  // Only a GUID name: the platform's fallback name is made of the job id and
  // could be foreseen.
  const bool kfGuidName = kcsFileName.Find(u"TFD{") >= 0;
  X_ASSERT(kfGuidName, u"No GUID name could be made for the Fax Data File; it is not written.");
  if (!kfGuidName) {
    fResult = false;
  } else if (bbFileContents.size() != uiUncompressedSize) {
    X_ASSERT(bbFileContents.size() == uiUncompressedSize,
             u"Size of decompressed data (%ld) doesn't match the expected original size (%ld) for %s.",
             static_cast<LONG>(bbFileContents.size()), static_cast<LONG>(uiUncompressedSize), kcsFileName);
    bbFileContents.clear();
    fResult = false;
  } else {
    try {
      WriteNewPrivateFile(kcsFileName, bbFileContents);
    } catch (OrdanException& e) {
      X_ASSERT(0,
               u"An Exception occurred while writing the Fax Data File from ClientJobData in the XPS driver: "
               u"%s\n\nNew Assert added 18-MAY-2011",
               OrdanException::GetExceptionDescription(e));
      fResult = false;
    }
  }

  ZevOzeVerticalFeature* pLanFax = roJobData.GetZevOzeVerticalFeature();
  if (pLanFax != nullptr) {
    pLanFax->SetLanFaxDataFileName(kcsFileName);
    pLanFax->m_fPersistRecipients = false;
    pLanFax->m_fPersistCoverSheetNotes = false;
  }
  return fResult;
}
