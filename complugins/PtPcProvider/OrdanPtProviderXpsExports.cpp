// The exports for the XPS print filter pipeline: the job ticket of an XPS job
// and the media type it prints on. Each call makes its own provider, binds it
// to the printer, takes the job's DEVMODE from the print ticket's snapshot
// (or the user's default DEVMODE) and releases the provider before it returns.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "Automation.h"
#include "ByteBuffer.h"
#include "FeatureId.h"
#include "ClientJobDataVerticalFeature.h"
#include "ComPtr.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "FilterHResult.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanPtProvider.h"
#include "OrdanPtProviderXps.h"
#include "IXMLDOMNode.h"
#include "PageSize.h"
#include "PlatformHandles.h"
#include "PrintCoreHelper.h"
#include "PersistentAttributes.h"
#include "PrintTicketXmlDocument.h"
#include "Printer.h"
#include "ProductData.h"
#include "OrdanTiming.h"
#include "SetThreadTokenWrapper.h"
#include "TicketsvcExport.h"
#include "ValueId.h"
#include "WideString.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

// The DEVMODE item that holds the persisted attribute state. XpsApplyMediaType reads it and stores
// it back; a DEVMODE without it keeps a media type change in its live settings list only.
constexpr WORD kwXpsSettingsItem = 1;
// Items 2 and 20 take the calling application's name and version. They are filled from the job's
// parameters 33 and 34 only when the print ticket has no DEVMODE snapshot.
constexpr WORD kwXpsCallingApplicationItem = 2;
constexpr WORD kwXpsCallingApplicationVersionItem = 20;
constexpr int kiXpsCallingApplicationParameter = 33;
constexpr int kiXpsCallingApplicationVersionParameter = 34;
// In bytes and inclusive: a state of 5400 bytes is stored, one of 5401 is dropped.
constexpr DWORD kdwXpsMaxPersistedState = 5400;
constexpr HRESULT khrXpsNotFound = static_cast<HRESULT>(0x80070490);
constexpr LONG klXpsCachedDefaultMediaType = 8;

// The provider of one export call, released whatever happens.
struct XpsProviderRelease {
  // Runs on every way out of an export, early returns and exceptions included, so the exports need
  // no release of their own.
  void operator()(OrdanPtProvider* p) const {
    if (p != nullptr) p->Release();
  }
};
using XpsProvider = std::unique_ptr<OrdanPtProvider, XpsProviderRelease>;

// Gives the caller a provider bound to the printer. The name spaces BindPrinter reports are of no
// use to the exports, but the list belongs to the caller and has to be freed here.
XpsProvider XpsBindProvider(HANDLE hPrinter, IPrintCoreHelper* pCoreHelper) {
  XpsProvider apoProvider(new OrdanPtProvider());
  OEMPTOPTS eOptions = OEMPT_DEFAULT;
  INT cNamespaces = 0;
  BSTR* pNamespaces = nullptr;
  apoProvider->BindPrinter(hPrinter, 1, &eOptions, &cNamespaces, &pNamespaces);
  if (pNamespaces != nullptr) {
    // The strings go before the array that holds their pointers, each with the function that
    // matches its allocation: SysFreeString for a BSTR, CoTaskMemFree for the array.
    for (INT i = 0; i < cNamespaces; ++i) SysFreeString(pNamespaces[i]);
    CoTaskMemFree(pNamespaces);
  }
  // Published before the provider is handed out, because GetMediaTypeFromXpsFilter later takes the
  // helper back from the provider for its feature manager.
  if (pCoreHelper != nullptr) apoProvider->PublishPrintTicketHelperInterface(pCoreHelper);
  return apoProvider;
}

// The workflow XDevmode over the DEVMODE bytes (which must outlive the call).
// A DEVMODE without the model's settings (the printer's own default) is
// taken as the UI plug-in validates it, so that the job's settings are the
// model's for it.
void XpsInitializeWorkflowDevmode(OrdanPtProvider& roProvider, ByteBuffer& rbufDevmode) {
  // Without bytes the workflow XDevmode is not initialized here. The exports therefore test
  // GetPOemDm() for null before they store items or apply a media type.
  if (rbufDevmode.empty()) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return;
  }
  // The validated bytes replace the caller's buffer instead of staying in the local one: the
  // workflow XDevmode points into them after this function has returned. An empty answer keeps the
  // bytes as they came. Once the XDevmode is initialized, the buffer must not be reassigned or
  // resized.
  ByteBuffer bufValidated = roProvider.GetDevmodeWithModelSettings(reinterpret_cast<DEVMODEW*>(rbufDevmode.data()));
  if (!bufValidated.empty()) rbufDevmode = std::move(bufValidated);
  roProvider.InitializeWorkflowXDevmode(reinterpret_cast<DEVMODEW*>(rbufDevmode.data()));
}

}  // namespace

// Copies and collation are looked up independently, and only the status of the copies goes back to
// the caller. With a null DEVMODE both lookups still run, but nothing is written.
HRESULT XpsImportCopiesAndCollation(PrintTicketXmlDocument& roTicket, DEVMODEW* pDevmode) {
  HRESULT hr = S_OK;
  CComPtr<IXMLDOMNode> pValue;
  hr = roTicket.GetParameterInitValueNodeIfExists(roTicket.GetKeywordsNsPrefix(), CComBSTR(u"JobCopiesAllDocuments"),
                                                  &pValue);
  if (hr == S_OK && pValue) {
    std::u16string strCopies;
    hr = pValue->get_text(strCopies);
    // A value that cannot be read is reported and does not end the function: the collation is
    // still imported, and the failure is returned at the end.
    if (hr < 0) {
      X_ASSERT(false, u"%S: Failed with HRESULT = 0x%x\n\nMessage: %s.\n\n\t%S", "GenerateJtkfFromXpsFilter",
               static_cast<unsigned int>(hr), GetSystemTextForCode(hr, u""),
               "Failed getting copy count from JobCopiesAllDocuments ParameterInit.");
    } else if (!strCopies.empty() && pDevmode != nullptr) {
      // The parameter's text is decimal, so "3" gives dmCopies = 3.
      pDevmode->dmCopies = static_cast<short>(plat::_wtoi(strCopies.c_str()));
    }
  }
  CComBSTR bstrOption, bstrPrefix;
  // Has a status of its own, so that a ticket without collation does not change the answer about
  // the copies.
  const HRESULT khrCollate = roTicket.GetFeatureOption(CComBSTR(u"DocumentCollate"), &bstrOption, &bstrPrefix);
  if (khrCollate != khrXpsNotFound && khrCollate >= 0 && pDevmode != nullptr) {
    const CComBSTR kbstrKeywords = roTicket.GetKeywordsNsPrefix();
    // The prefix is compared before the option's name, since an option called "Collated" in
    // another name space is not the keyword meant here.
    if (VarBstrCmp(bstrPrefix, kbstrKeywords, LOCALE_USER_DEFAULT, 0) != VARCMP_EQ) {
      X_ASSERT_AS(false, "bstrDocumentCollateOptionNamespacePrefix == pPtXmlDoc->GetKeywordsNsPrefix()");
    } else if (VarBstrCmp(bstrOption, CComBSTR(u"Collated"), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ) {
      pDevmode->dmCollate = 1;
    } else if (VarBstrCmp(bstrOption, CComBSTR(u"Uncollated"), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ) {
      pDevmode->dmCollate = 0;
    } else {
      X_ASSERT_AS(false, "0",
               u"Unexpected value, %s, for psk:DocumentCollation option in PrintTicket. This might generate an error "
               u"at the device.",
               static_cast<LPCWSTR>(bstrOption));
    }
  }
  return hr;
}

// Works in two stages: the live settings list is changed first, then the persisted state is
// rebuilt from that list. An early return in the second stage leaves the live list changed, and
// that list belongs to the XDevmode the job ticket is generated from.
void XpsApplyMediaType(XDevmode& roDevmode, DM::tagValueEnum eMediaType) {
  AttributeBytesIndexedList& roSettings = roDevmode.GetAttributeBytesIndexedListRef();
  AttributeBytesIndexedList oMediaCol;
  if (!roSettings.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol)) return;
  // The tray is replaced together with the media type; a tray chosen earlier would otherwise stay
  // in the collection beside a media type it was not chosen for.
  oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_INPUT_TRAY),
                              AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_MEDIA_AUTOMATIC), true));
  oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_TYPE),
                              AttributeBytesOptionValue(AttributeBytesValueId(eMediaType), true));
  // The edits above were made on the local collection and reach the settings only when it is
  // written back as a whole.
  roSettings.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), OrdanPtProvider::AsCollectionValue(oMediaCol));

  const ByteBuffer* kpState = roDevmode.FindItem(kwXpsSettingsItem);
  if (kpState == nullptr || kpState->empty()) return;
  // The existing state is opened and just its data-model name space is replaced, so that what the
  // other name spaces hold is carried over into the new state.
  PersistentAttributes oState(*kpState, true, nullptr);
  AttributeBytesNameSpaces oNameSpaces = oState.GetAttributeBytesNameSpaces();
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(roSettings);
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), std::move(oRaw));
  oState.SetAttributeBytesNameSpaces(oNameSpaces);
  const ByteBuffer kbufNewState = oState.GetPersistentAttributesState();
  // Tested before StoreItem, so that the item holds either the complete old state or the complete
  // new one.
  if (kbufNewState.size() > kdwXpsMaxPersistedState) return;
  roDevmode.StoreItem(kwXpsSettingsItem, kbufNewState);
  roDevmode.GenerateBinary(roDevmode.GetPOemDm());
}

void XpsDecideMediaType(DM::tagValueEnum eWorking, bool fEnvelopePaper, DM::tagValueEnum eTray,
                        XpsMediaTypeSources& roSources, DM::tagValueEnum* peMediaType) {
  // The envelope is a first answer, not the final one: the steps below may overwrite it with the
  // tray's loaded type or the default. The working type changes too, so that the comparison with
  // the default is made for an envelope.
  if (fEnvelopePaper) {
    eWorking = DM::VAL_MEDIA_TYPE_ENVELOPE;
    *peMediaType = DM::VAL_MEDIA_TYPE_ENVELOPE;
  }
  // With no specific tray there is nothing to look up: the answer stays "envelope" for envelope
  // paper and otherwise the value the caller had set.
  if (eTray == DM::VAL_UNSPECIFIED || eTray == DM::VAL_MEDIA_AUTOMATIC) return;
  const DM::tagValueEnum keLoaded = roSources.GetTrayMediaType(eTray);
  // What is loaded in the chosen tray wins over the envelope and the default, whatever media type
  // the job asked for.
  if (keLoaded != DM::VAL_UNSPECIFIED) {
    *peMediaType = keLoaded;
    return;
  }
  if (roSources.IsTarvosController()) return;
  DM::tagValueEnum eDefault = roSources.GetCachedDefaultMediaType();
  // Values added at run time are no default of the printer's.
  if (eDefault >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) eDefault = DM::VAL_UNSPECIFIED;
  // If the job asks for A and the default is B, B is written; if both are A, nothing is. "Use
  // ready" and "unspecified" name no particular media type, so they do not count as asking for
  // another one.
  if (eWorking != eDefault && eWorking != DM::VAL_MEDIA_TYPE_USE_READY && eWorking != DM::VAL_UNSPECIFIED)
    *peMediaType = eDefault;
}

TICKETSVC_API HRESULT GenerateJtkfFromXpsFilter(unsigned long ulJobId, HANDLE hThreadToken, HANDLE hPrinter,
                                                IPrintCoreHelper* pCoreHelper, PrintTicketXmlDocument* pPtXmlDoc,
                                                ByteBuffer& rbufJobTicket, DataModelIds::tagValueEnum eMediaType) {
  XTIMING();
  // The DEVMODE bytes outlive the provider, whose workflow XDevmode points into them.
  ByteBuffer bufDevmode;
  // Declared after bufDevmode and so destroyed before it. Swapping the two declarations would
  // leave the provider pointing into freed bytes while it is released.
  XpsProvider apoProvider = XpsBindProvider(hPrinter, pCoreHelper);
  // A null ticket document is treated like a ticket without snapshot. Here a failed read falls
  // back to the user's default DEVMODE as well, unlike in GetMediaTypeFromXpsFilter.
  HRESULT hrStatus = pPtXmlDoc != nullptr ? pPtXmlDoc->GetDevmodeFromPrintTicket(bufDevmode) : S_FALSE;

  if (hrStatus >= 0 && hrStatus != S_FALSE) {
    XpsInitializeWorkflowDevmode(*apoProvider, bufDevmode);
  } else {
    X_UNREACHABLE(u"The print ticket has no DEVMODE snapshot. This is rare but valid: generic XPS documents sent by "
                  u"print submission tools and conformance tests have none. Only copies and collation are imported "
                  u"from the print ticket.");
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"PTPC: GenerateJtkfFromXpsFilter(): No devmode snapshot in PrintTicket. Will use user default "
                u"devmode, but update copies and collate from the PrintTicket. Note that the application name may be "
                u"unknown as a result.");
    try {
      bufDevmode = Printer::GetRawUserDefaultDevmode(hPrinter);
      DEVMODEW* pDevmode = bufDevmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(bufDevmode.data());
      // Has to come before the workflow XDevmode is initialized: that step may replace the buffer,
      // after which pDevmode would point to freed bytes and the copies and collation would miss
      // the validated DEVMODE.
      if (pPtXmlDoc != nullptr) hrStatus = XpsImportCopiesAndCollation(*pPtXmlDoc, pDevmode);
      XpsInitializeWorkflowDevmode(*apoProvider, bufDevmode);
      // The user's default DEVMODE knows nothing of the application that sent this job, so its
      // name and version are taken from the job's own parameters.
      ClientJobDataVerticalFeature oClientJobData(hPrinter, static_cast<DWORD>(ulJobId));
      CXString csApplication, csVersion;
      oClientJobData.GetStringFromParameterList(kiXpsCallingApplicationParameter, csApplication);
      oClientJobData.GetStringFromParameterList(kiXpsCallingApplicationVersionParameter, csVersion);
      XDevmode& roDevmode = apoProvider->GetWorkflowXDevmodeRef();
      if (roDevmode.GetPOemDm() != nullptr) {
        roDevmode.StoreItem(kwXpsCallingApplicationItem, ByteBuffer(csApplication));
        roDevmode.StoreItem(kwXpsCallingApplicationVersionItem, ByteBuffer(csVersion));
        // One call after both items are stored, so that the private part is generated with the two
        // of them.
        roDevmode.GenerateBinary(roDevmode.GetPOemDm());
      }
      // Replaces the status of the copies import: a ticket without a copy count still gets its job
      // ticket.
      hrStatus = S_OK;
    } catch (OrdanException& e) {
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"PTPC: GenerateJtkfFromXpsFilter(): No devmode snapshot in PrintTicket, and failed getting user "
                  u"default devmode: %s",
                  e.GetExceptionMesage());
    }
  }

  XDevmode& roDevmode = apoProvider->GetWorkflowXDevmodeRef();
  // Comes before the ticket is generated, which reads this XDevmode. "Unspecified" leaves the
  // job's own media type and tray alone.
  if (eMediaType != DM::VAL_UNSPECIFIED && roDevmode.GetPOemDm() != nullptr) XpsApplyMediaType(roDevmode, eMediaType);

  // Only a plain S_OK goes on. Any other status, S_FALSE included, is returned as it is with
  // rbufJobTicket untouched.
  if (hrStatus == S_OK) {
    // Lives in this block only, so the provider is released after the wrapper is gone.
    SetThreadTokenWrapper oImpersonation(hThreadToken);
    hrStatus = apoProvider->GetOrdanJtkfJobTicket(static_cast<DWORD>(ulJobId), roDevmode, rbufJobTicket);
  }
  return hrStatus;
}

TICKETSVC_API HRESULT GetMediaTypeFromXpsFilter(HANDLE hPrinter, IPrintCoreHelper* pCoreHelper,
                                                PrintTicketXmlDocument* pPtXmlDoc, DataModelIds::tagValueEnum* peMediaType) {
  XTIMING();
  // The DEVMODE bytes outlive the provider, whose workflow XDevmode points into them.
  ByteBuffer bufDevmode;
  XpsProvider apoProvider = XpsBindProvider(hPrinter, pCoreHelper);
  HRESULT hrStatus = pPtXmlDoc != nullptr ? pPtXmlDoc->GetDevmodeFromPrintTicket(bufDevmode) : S_FALSE;
  // Only S_FALSE, no snapshot, leads to the default DEVMODE. A failure takes the other branch and
  // is returned by the status test below.
  if (hrStatus == S_FALSE) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"PTPC: GetMediaTypeFromXpsFilter(): No devmode snapshot in PrintTicket. Will use user default "
                u"devmode. Note that the application name will be unknown as a result!");
    try {
      bufDevmode = Printer::GetRawUserDefaultDevmode(hPrinter);
      XpsInitializeWorkflowDevmode(*apoProvider, bufDevmode);
      // Set last, so an exception in either step leaves S_FALSE, which the caller then gets as the
      // answer.
      hrStatus = S_OK;
    } catch (OrdanException& e) {
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"PTPC: GetMediaTypeFromXpsFilter(): No devmode snapshot in PrintTicket, and failed getting user "
                  u"default devmode: %s",
                  e.GetExceptionMesage());
    }
  } else {
    XpsInitializeWorkflowDevmode(*apoProvider, bufDevmode);
  }
  if (hrStatus != S_OK || peMediaType == nullptr) return hrStatus;

  // Without a bound workflow plug-in there is nothing to answer from.
  WorkflowObjectWithReusableDataModel* pWorkflow = apoProvider->GetWorkflowWrapperPtr();
  if (pWorkflow == nullptr || !pWorkflow->InitializeWorkflowIfNotAlreadyInitialized(hPrinter)) return S_OK;
  WorkflowBase* pWorkflowBase = pWorkflow->GetWorkflowPtr();
  if (pWorkflowBase == nullptr) return S_OK;
  XDevmode& roDevmode = apoProvider->GetWorkflowXDevmodeRef();
  // Declared before the feature manager, which is given its address, and so destroyed after it.
  ApplicationFeatureServices oServices(pWorkflowBase->GetProductDataObj(), pWorkflowBase->GetProductStringLoader(),
                                       roDevmode.GetPOemDm() != nullptr ? roDevmode.GetPPublicDevmode() : nullptr,
                                       hPrinter, apoProvider->GetMSDeviceCapabilities());
  std::unique_ptr<MsFeatureManager> apoFeatureManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
      hPrinter, roDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, apoProvider->GetIPrintCoreHelperPtr(),
      &oServices);

  const AttributeBytesIndexedList& kroSettings = roDevmode.GetAttributeBytesIndexedListRef();
  DM::tagValueEnum eWorking = DM::VAL_UNSPECIFIED;
  DM::tagValueEnum eJobType = static_cast<DM::tagValueEnum>(
      kroSettings.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_JOB_TYPE)));
  // The job type matters below only for the fax test. A fax job with a password override therefore
  // counts as secure print and takes its tray from the input bin.
  if (!kroSettings.GetStringValue(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD_OVERRIDE)).IsEmpty())
    eJobType = DM::VAL_JOB_TYPE_SECURE_PRINT;

  AttributeBytesIndexedList oEffective, oEffectiveMedia;
  bool fEnvelopePaper = false;
  // The effective media is nested: a media collection inside the effective collection. If either
  // is missing, the working type stays "unspecified" and the paper is no envelope, so the cached
  // default cannot become the answer.
  if (kroSettings.GetCollection(AttributeBytesFeatureId(DM::FEAT_EFFECTIVE_COL), oEffective) &&
      oEffective.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oEffectiveMedia)) {
    CXString csNewValue;
    eWorking = static_cast<DM::tagValueEnum>(
        oEffectiveMedia.GetOptionValueOrNewId(AttributeBytesFeatureId(DM::FEAT_MEDIA_TYPE), csNewValue));
    const int kiPaper =
        static_cast<int>(apoFeatureManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_PAPER_SIZE));
    // Several page sizes can come back for one paper number. Those that are not envelopes are
    // skipped and the first envelope decides; if that is the ISO B5 envelope, the search ends with
    // false.
    for (const PageSize& kroSize : oServices.GetPageSizes(kiPaper, false)) {
      if (kroSize.GetType() != DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE) continue;
      fEnvelopePaper = kroSize.GetValueId().GetValueEnum() != DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5;
      break;
    }
  }

  DM::tagValueEnum eTray = DM::VAL_UNSPECIFIED;
  // A fax job's tray is read from its media collection; for other jobs the driver's current input
  // bin number is translated into a tray value.
  if (eJobType == DM::VAL_JOB_TYPE_FAX) {
    AttributeBytesIndexedList oMediaCol;
    kroSettings.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol);
    eTray =
        static_cast<DM::tagValueEnum>(oMediaCol.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_INPUT_TRAY)));
  } else {
    eTray = apoFeatureManager->GetValuEnumFromMsInputBinId(static_cast<unsigned int>(
        apoFeatureManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE)));
  }

  // Puts the printer's lookups behind the interface, so that each runs only if XpsDecideMediaType
  // gets that far. It holds references to this function's locals and must not outlive the call.
  struct PrinterSources : XpsMediaTypeSources {
    PrinterSources(ApplicationFeatureServices& ro, OrdanPtProvider& roP, WorkflowBase& roW, HANDLE h)
        : roServices(ro), roProvider(roP), roWorkflow(roW), hPrinter(h) {}
    DM::tagValueEnum GetTrayMediaType(DM::tagValueEnum eTray) override {
      return roServices.GetTrayMediaType(ValueId(eTray));
    }
    bool IsTarvosController() override { return roProvider.GetControllerFamily() == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS; }
    DM::tagValueEnum GetCachedDefaultMediaType() override {
      CXString csDefault;
      bool fFound = false;
      roWorkflow.GetOptionFromCachedDataModelInfoNuggets(hPrinter, klXpsCachedDefaultMediaType, csDefault, fFound);
      ValueId oDefault;
      // The cache gives a text, which counts only if it maps to a known media type value;
      // otherwise the default is "unspecified".
      if (fFound && ValueId::FindValueId(FeatureId(DM::FEAT_MEDIA_TYPE), csDefault, oDefault))
        return oDefault.GetValueEnum();
      return DM::VAL_UNSPECIFIED;
    }
    ApplicationFeatureServices& roServices;
    OrdanPtProvider& roProvider;
    WorkflowBase& roWorkflow;
    HANDLE hPrinter;
  } oSources(oServices, *apoProvider, *pWorkflowBase, hPrinter);
  XpsDecideMediaType(eWorking, fEnvelopePaper, eTray, oSources, peMediaType);
  return S_OK;
}
