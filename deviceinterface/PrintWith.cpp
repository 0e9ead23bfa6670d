#include "PrintWith.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "BytesFeatureRef.h"
#include "DataEncrypter.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DebugMessageCategories.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "MicrosoftXmlParser.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace DM = DataModelIds;

namespace {

constexpr int32_t kiEventUpdatePrintWithJobs = 21114;
constexpr ULONGLONG kullPlaceholderJobKeyword = 3467;
constexpr ULONGLONG kullPlaceholderJobName = 1932;
const char16_t kszAbsentLoginCode[] = u"ABSENT_LOGINCODE";

SettingIdentifier PwSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
SettingIdentifier PwHardDrive() {
  return SettingIdentifier(FeatureId(CXString(u"installable-options-actual-col")),
                           FeatureId(CXString(u"installable-hard-drive-actual")));
}
ValueId PwValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(FeatureId(CXString(pszFeature)), CXString(pszValue));
}
bool PwSameLeaf(const SettingIdentifier& kro, const char16_t* psz) {
  return kro.GetNumberOfComponents() != 0 && kro.GetLeafFeatureEnum() == FeatureId(CXString(psz)).GetFeatureEnum();
}
CXString PwChildText(XmlDomNode& roJob, const char16_t* pszName) {
  std::unique_ptr<XmlDomNode> apo = roJob.FindNamedChildElementNode(CXString(pszName));
  return apo && apo->isValid() ? apo->GetTextValue() : CXString();
}
void PwWipe(CXString& rcs) {
  for (int i = 0; i < rcs.GetLength(); ++i) rcs.SetAt(i, u'\0');
}

}  // namespace

PrintWith::PrintWith() = default;

PrintWith::~PrintWith() = default;

void PrintWith::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS), true,
                                              true))
    return;
  FeatureIdList oLists;
  oLists.AddFeature(DM::FEAT_PERSONAL_SAVED_JOBS);
  oLists.AddFeature(DM::FEAT_SHARED_SAVED_JOBS);
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(), oLists, true);
  for (DM::tagFeatureEnum eList : {DM::FEAT_PERSONAL_SAVED_JOBS, DM::FEAT_SHARED_SAVED_JOBS})
    m_pCapabilitiesIntegrator->AddSupportedFeatureCapability(SettingIdentifier(eList),
                                                             FeatureId(DM::FEAT_SAVED_JOB_KEY), true);
}

void PrintWith::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  roObserverInterfaces.RegisterObserver(*this, koCurrent, PwSetting(u"kvnd-device-connection"), koValueChanged,
                                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  roObserverInterfaces.RegisterObserver(*this, koCurrent, PwHardDrive(), koValueChanged,
                                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void PrintWith::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  auto& roServices = static_cast<DataModelFeatureServices&>(roFeatureServices);
  OdqUniquePtr<const OptionCapability> apoJobTypes =
      roServices.GetOptionFeature(PwSetting(u"kvnd-job-type")).GetOptionCapabilities();
  m_bPrintWithOffered = apoJobTypes && apoJobTypes->ValueIsSupported(PwValue(u"kvnd-job-type", u"print-with"));
  if (m_bPrintWithOffered)
    roServices.RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(kiEventUpdatePrintWithJobs)),
                                DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void PrintWith::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    bool fConcerned = false;
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications() && !fConcerned;) {
      const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpoChange == nullptr || kpoChange->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
      const SettingIdentifier& kro = kpoChange->GetSettingIdWithContext();
      fConcerned = PwSameLeaf(kro, u"kvnd-device-connection") || PwSameLeaf(kro, u"installable-hard-drive-actual");
    }
    if (fConcerned && m_bPrintWithOffered) OfferPrintWithForConnection();
    return;
  }
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr || static_cast<int32_t>(kpoEvent->GetEventId().GetEventEnum()) != kiEventUpdatePrintWithJobs)
    return;
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (pServices == nullptr) return;
  // The passcode stays encrypted in the model; its clear text lives only
  // for the request and goes into no report.
  ByteBuffer bufPasscode;
  pServices->GetBytesFeature(PwSetting(u"kvnd-priv-print-with-passcode")).GetValue(bufPasscode, DM::E_UNSUPPORTED_OK);
  CXString csPassword;
  bool fCredentials = true;
  if (bufPasscode.empty()) {
    csPassword = CXString(kszAbsentLoginCode);
  } else {
    try {
      csPassword = DataEncrypter::DecryptString(bufPasscode);
    } catch (const std::exception&) {
      fCredentials = false;  // a passcode that no longer decrypts asks nothing
    }
  }
  CXString csUser, csAddress;
  pServices->GetStringFeature(PwSetting(u"kvnd-login-name")).GetValue(csUser, DM::E_UNSUPPORTED_OK);
  pServices->GetStringFeature(PwSetting(u"kvnd-device-bidi-ip-address")).GetValue(csAddress, DM::E_UNSUPPORTED_OK);
  if (fCredentials) DownloadStoredJobs(csAddress, csUser, csPassword);
  PwWipe(csPassword);
  OfferStoredJobs();
}

void PrintWith::OfferPrintWithForConnection() {
  if (m_pCapabilitiesIntegrator == nullptr) return;  // never integrated: nothing is offered
  std::vector<ValueId> vJobTypes;
  m_pCapabilitiesIntegrator->GetSupportedValues(PwSetting(u"kvnd-job-type"), vJobTypes);
  X_ASSERT(m_pFeatureServices);
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (pServices == nullptr) return;
  bool fDisk = true;
  if (pServices->IsFeatureSupported(PwHardDrive(), true)) {
    ValueId oDisk(DM::VAL_UNSPECIFIED);
    pServices->GetOptionFeature(PwHardDrive()).GetValue(oDisk, DM::E_UNSUPPORTED_OK);
    fDisk = oDisk == PwValue(u"installable-hard-drive-actual", u"installed");
  }
  ValueId oConnection(DM::VAL_UNSPECIFIED);
  pServices->GetOptionFeature(PwSetting(u"kvnd-device-connection")).GetValue(oConnection, DM::E_UNSUPPORTED_OK);
  const bool kfConnected = oConnection == PwValue(u"kvnd-device-connection", u"device-connection-connected") ||
                           oConnection == PwValue(u"kvnd-device-connection", u"device-connection-connected-with-data");
  const ValueId koPrintWith = PwValue(u"kvnd-job-type", u"print-with");
  auto it = std::find(vJobTypes.begin(), vJobTypes.end(), koPrintWith);
  if (kfConnected && fDisk) {
    if (it != vJobTypes.end()) return;
    vJobTypes.push_back(koPrintWith);
  } else {
    if (it == vJobTypes.end()) return;
    vJobTypes.erase(it);
  }
  m_pCapabilitiesIntegrator->AddOptionsCapability(PwSetting(u"kvnd-job-type"), vJobTypes, false);
}

void PrintWith::OfferStoredJobs() {
  if (m_pCapabilitiesIntegrator == nullptr) return;
  const FeatureId koKey(DM::FEAT_SAVED_JOB_KEY);
  const CXString kcsPlaceholderName = TextResourceLoader::LoadStringW(kullPlaceholderJobName);
  m_pCapabilitiesIntegrator->GetOrDefineValue(koKey, TextResourceLoader::LoadStringW(kullPlaceholderJobKeyword),
                                              &kcsPlaceholderName);
  auto fnOffer = [&](const std::list<_StoredJob>& krl, DM::tagFeatureEnum eList) {
    std::vector<ValueId> v;
    for (const _StoredJob& kr : krl) v.push_back(m_pCapabilitiesIntegrator->GetOrDefineValue(koKey, kr.sId, &kr.sName));
    m_pCapabilitiesIntegrator->AddOptionsCapability(SettingIdentifier(FeatureId(eList), koKey), v, false);
  };
  fnOffer(m_lSharedJobs, DM::FEAT_SHARED_SAVED_JOBS);
  fnOffer(m_lPersonalJobs, DM::FEAT_PERSONAL_SAVED_JOBS);
}

bool PrintWith::DownloadStoredJobs(CXString sAddress, CXString sUserName, CXString sPassword) {
  XHttp oHttp(nullptr, nullptr);
  ByteBuffer bufAnswer;
  const HTTP_REQ_STATUS keStatus = oHttp.DownloadHttpContent(sAddress.GetLpcwstr(), u"storedJobs.xml", bufAnswer, true,
                                                            sUserName.GetLpcwstr(), sPassword.GetLpcwstr());
  PwWipe(sPassword);
  if (keStatus != HTTP_REQ_SUCCESS) {
    const std::string& krstrWhy = oHttp.LastError();
    X_DEBUG_MSG(DebugMessageCategories::devintfc, u"The stored jobs were not asked: %s",
                CXString(std::u16string(krstrWhy.begin(), krstrWhy.end()).c_str()).GetLpcwstr());
    return false;
  }
  return ReadStoredJobsAnswer(bufAnswer);
}

bool PrintWith::ReadStoredJobsAnswer(const ByteBuffer& krbufAnswer) {
  if (krbufAnswer.getAsStringValueFromAnsiBuffer().Find(u"<storedJobs>") < 0) return false;
  std::list<_StoredJob> lPersonal, lShared;
  try {
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(krbufAnswer.data(), static_cast<DWORD>(krbufAnswer.size()));
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (!apoRoot->isValid()) return true;
    std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
    std::unique_ptr<XmlDomNode> apoVersion = apoRootNode->FindNamedChildElementNodeRecursive(CXString(u"version"), 0);
    if (!apoVersion || !apoVersion->isValid() || apoVersion->GetTextValue().Compare(u"0.1") != 0) return true;
    size_t cJobs = 0;
    for (auto [pszContainer, plJobs] : {std::pair{u"personalJobs", &lPersonal}, std::pair{u"sharedJobs", &lShared}}) {
      std::unique_ptr<XmlDomNode> apoContainer =
          apoRootNode->FindNamedChildElementNodeRecursive(CXString(pszContainer), 0);
      if (!apoContainer || !apoContainer->isValid()) continue;
      for (std::unique_ptr<XmlDomNode> apoJob = apoContainer->getFirstChild(); apoJob && apoJob->isValid();
           XmlDomNode::StepToNextSibling(apoJob)) {
        if (!apoJob->isElementNode() || apoJob->getNodeName().Compare(u"job") != 0) continue;
        _StoredJob oJob{PwChildText(*apoJob, u"name"), PwChildText(*apoJob, u"id")};
        // A job without a key cannot become a value.
        if (oJob.sId.IsEmpty() || cJobs >= kcMaxStoredJobs) continue;
        ++cJobs;
        plJobs->push_back(std::move(oJob));
      }
    }
  } catch (const std::exception&) {
    return false;  // a damaged document changes nothing
  }
  m_lPersonalJobs.swap(lPersonal);
  m_lSharedJobs.swap(lShared);
  return true;
}
