/*
 * Asks the device for its attributes with a Qlnk request and imports the answer as a document into
 * the data model. The download thread repairs the answer and stores it in m_oQlnkAnswer, which it
 * shares with the model side under the lock; the update methods import that answer or the cached
 * one. IntegrateSourceData has to run before an import, because it supplies the integrator. Job
 * accounting has its own path: a switch is added there with the default off, and
 * UpdateCurrentSettings sets it from the answer.
 */
#include "AutoConfigQlnk.h"

#include <new>
#include <vector>

#include "AttributeTranslator.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "Printer.h"
#include "QlnkRequest.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "DataCache.h"

namespace {

// The search is for this exact text, attribute and quotes included; a tag written differently is
// not found and the answer stays as it is.
const char16_t kszUnitOpen[] = u"<installable-output-delivery-unit-actual syntax=\"keyword\">";
const char16_t kszUnitClose[] = u"</installable-output-delivery-unit-actual>";

// Loads the language from available thread data when none is set yet. The constructor keeps the
// result in m_sLanguage, so the download thread does not need to look it up.
CXString CurrentLanguage() {
  if (TextResourceLoader::GetCurrentLanguage().IsEmpty()) TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
  return TextResourceLoader::GetCurrentLanguage();
}

}  // namespace

// The two literals join into one comma-separated list, so the comma at the end of the first is
// needed.
const char16_t AutoConfigQlnk::kszRequestedAttributes[] =
    u"installable-options-actual-col,web-link-system,web-link-support,web-link-support-branding,"
    u"job-accounting-required,finishing-template-supported";

// The value 1 passed after the cache name is used again when ProvideCacheDataBytes opens the
// cache; the two belong together. Both interface pointers stay null until the data model
// registers.
AutoConfigQlnk::AutoConfigQlnk()
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_AUTOCONFIG_DATA, DATA_MODEL_REQUIRED, CXString(u"QlnkCaps"), 1, -1),
      m_sLanguage(CurrentLanguage()),
      m_pObserverInterfaces(nullptr),
      m_pSourceDataIntegratorInterfaces(nullptr) {}

// Ends the download thread while the answer buffers it writes to still exist.
AutoConfigQlnk::~AutoConfigQlnk() { ShutDownThreads(); }

void AutoConfigQlnk::Dump() const {}

bool AutoConfigQlnk::ProceedWithBidi() { return m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() == 0; }

HANDLE AutoConfigQlnk::RunDownloadThread() { return StartThread(&AutoConfigQlnk::RunAutoConfigQlnkDownload); }

// Removes blanks from the keyword of the first output delivery unit, so "unit- a" becomes
// "unit-a". If a tag is missing or the keyword has no blank, the text comes back unchanged.
CXString AutoConfigQlnk::RepairOutputDeliveryUnitKeyword(const CXString& krcsAnswer) {
  CXString csText = krcsAnswer;
  const int iOpen = csText.Find(kszUnitOpen);
  if (iOpen < 0) return csText;
  const int iStart = iOpen + static_cast<int>(std::char_traits<char16_t>::length(kszUnitOpen));
  const int iClose = csText.Find(kszUnitClose, iStart);
  if (iClose < 0) return csText;
  const CXString csKeyword = csText.Mid(iStart, iClose - iStart);
  if (csKeyword.Find(u' ') < 0) return csText;
  CXString csTrimmed = csKeyword;
  // In one pass: a device's answer may hold megabytes of blanks.
  csTrimmed.Remove(u' ');
  // Only the characters between the tags are exchanged. iStart stays valid for the insertion
  // because nothing before it moves.
  csText.Delete(iStart, iClose - iStart);
  csText.Insert(iStart, csTrimmed.GetLpcwstr());
  // Reports each repair; the keywords are cut to 64 characters so that a huge answer does not end
  // up in the message.
  X_ASSERT(0,
           u"The keyword for installable-output-delivery-unit is expected to be \u2018%s\u2019 but the Qlnk query  is "
           u"returning :'%s' has an extra space. Hence ValueDictionary is not able to find mapping keyword for the "
           u"same. In order to match the ValueDictionary entry trimming the space(s)",
           csTrimmed.Left(64).GetLpcwstr(), csKeyword.Left(64).GetLpcwstr());
  return csText;
}

// The result is 1 on every normal return, so it says nothing about success; m_bBidiSuccessStatus
// does. A failed request leaves the previous answer in place.
DWORD AutoConfigQlnk::RunAutoConfigQlnkDownload(LPVOID pv) {
  AutoConfigQlnk* pAutoConfigQlnkObj = static_cast<AutoConfigQlnk*>(pv);
  X_ASSERT(pAutoConfigQlnkObj, u"Invalid AutoConfigQlnk object passed to RunAutoConfigQlnkDownload");
  if (pAutoConfigQlnkObj == nullptr) return 1;
  AutoConfigQlnk& ro = *pAutoConfigQlnkObj;
  try {
    ro.m_oThreadTokenManager.SetThreadToken();
    const CXString csPath =
        QlnkRequest::BuildGetPrinterAttributesPath(ro.m_sLanguage, CXString(kszRequestedAttributes));
    ByteBuffer bufAnswer;
    if (!QlnkRequest::Send(ro.m_hStopEvent, ro.m_bInstallationInProgress, ro.m_sPort, csPath, bufAnswer)) return 1;
    // Normalising and repairing happen before the lock is taken, so a large answer does not hold
    // up the model thread.
    const CXString csText = RepairOutputDeliveryUnitKeyword(QlnkRequest::AcceptAndNormalize(bufAnswer));
    {
      // The model thread reads the answer under the same lock.
      OwnedCriticalResource oLock(ro.m_oCriticalResource);
      ro.m_oQlnkAnswer = QlnkRequest::ToAnsiBytes(csText);
    }
    // Set only after the answer is stored, so the status does not announce an answer that is not
    // there yet.
    ro.m_bBidiSuccessStatus = true;
  } catch (const std::bad_alloc&) {
    throw;  // the thread's start notes it for the program to say
  } catch (...) {
  }
  return 1;
}

void AutoConfigQlnk::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_pObserverInterfaces = &roObserverInterfaces;
}

void AutoConfigQlnk::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

// Keeps the integrator pointers for the later updates, then adds the switch only if the device
// supports job accounting. The feature is added first, then its options "on" and "off", and last
// the default "off", which is one of them.
void AutoConfigQlnk::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  ICapabilitiesIntegrator& roCaps = *m_pCapabilitiesIntegrator.load();
  if (!roCaps.IsSupported(SettingIdentifier(FeatureId(CXString(u"job-accounting-required"))), true, true)) return;
  const FeatureId oEnabled(CXString(u"kvnd-job-accounting-required-enabled"));
  FeatureIdList oList;
  oList.AddFeature(oEnabled);
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
  roCaps.AddOptionsCapability(SettingIdentifier(oEnabled),
                              {ValueId(oEnabled, CXString(u"on")), ValueId(oEnabled, CXString(u"off"))}, true);
  roIntegratorInterfaces.GetDefaultSettings().GetOptionFeature(oEnabled).SetValue(ValueId(oEnabled, CXString(u"off")),
                                                                                 true, false);
}

void AutoConfigQlnk::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  auto& roServices = static_cast<DataModelFeatureServices&>(roFeatureServices);
  if (roServices.IsFeatureSupported(SettingIdentifier(FeatureId(CXString(u"job-accounting-required"))), true)) {
    CXString csText;
    {
      OwnedCriticalResource oLock(m_oCriticalResource);
      // The text is copied under the lock and searched afterwards, so the download thread can
      // store a new answer meanwhile.
      csText = m_oQlnkAnswer.getAsStringValueFromAnsiBuffer();
    }
    const int iOpen = csText.Find(u"<unsupported-attributes>");
    const int iClose = iOpen < 0 ? -1 : csText.Find(u"</unsupported-attributes>", iOpen);
    // Without a complete section the switch keeps its current value. With one, it becomes "on" if
    // the section names job-accounting-required and "off" otherwise.
    if (iClose >= 0) {
      const CXString csSection = csText.Mid(iOpen, iClose - iOpen);
      const FeatureId oEnabled(CXString(u"kvnd-job-accounting-required-enabled"));
      roServices.GetOptionFeature(SettingIdentifier(oEnabled))
          .SetValue(ValueId(oEnabled, CXString(csSection.Find(u"job-accounting-required") >= 0 ? u"on" : u"off")),
                    true, false);
    }
  }
  // Runs in every case, with or without job accounting, and after the switch has been set.
  ThreadedBidi::UpdateDataModel(m_pObserverInterfaces, &roFeatureServices, m_pCapabilitiesIntegrator);
}

// Without an integrator the import fails. For an empty answer the caller chooses the result: false
// for a fresh answer, true for a cached one, since an empty cache is no failure.
bool AutoConfigQlnk::Import(const ByteBuffer& krbufAnswer, const char16_t* pszMethod, bool fEmptyAnswer) {
  SourceDataIntegratorInterfaces* pIntegrator = m_pSourceDataIntegratorInterfaces.load();
  if (pIntegrator == nullptr) {
    X_ASSERT(m_pSourceDataIntegratorInterfaces, u"m_pSourceDataIntegratorInterfaces is NULL in %s", pszMethod);
    return false;
  }
  if (krbufAnswer.empty()) return fEmptyAnswer;
  pIntegrator->ImportKmsfDocument(
      krbufAnswer, false, std::vector<CXString>(), ValueId(DataModelIds::VAL_UNSPECIFIED),
      AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
  return true;
}

bool AutoConfigQlnk::UpdateDataModelWithBidiInfo() {
  // Held through the whole import, because the buffer is passed by reference and the download
  // thread could replace it meanwhile.
  OwnedCriticalResource oLock(m_oCriticalResource);
  return Import(m_oQlnkAnswer, u"AutoConfigQlnk::UpdateDataModelWithBidiInfo()", false);
}

bool AutoConfigQlnk::UpdateDataModelWithCachedBidiInfo() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  return Import(m_oCachedQlnkAnswer, u"AutoConfigQlnk::UpdateDataModelWithCachedBidiInfo()", true);
}

bool AutoConfigQlnk::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  {
    // The lock covers only the copy; the comparison with the stored bytes works on rbufBytes
    // alone.
    OwnedCriticalResource oLock(m_oCriticalResource);
    rbufBytes = m_oQlnkAnswer;
  }
  DataCache oCache(m_hPrinter, static_cast<_HKEYREGISTRY_>(20), m_sCachePortName, true, 1, true);
  ByteBuffer bufStored;
  oCache.GetCachedBytesValue(m_sCacheValueName.GetLpcwstr(), bufStored, nullptr, false);
  if (bufStored != rbufBytes) Printer(m_hPrinter).InvalidateAllPrintTicketProviderCaches();
  return true;
}

// The cache holds the plain answer, so there is nothing to decode; an empty buffer is accepted and
// handled by Import.
bool AutoConfigQlnk::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  OwnedCriticalResource oLock(m_oCriticalResource);
  m_oCachedQlnkAnswer = rbufBytes;
  return true;
}
