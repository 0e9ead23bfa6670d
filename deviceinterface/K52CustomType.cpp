#include "K52CustomType.h"

#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "ValueId.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

namespace DM = DataModelIds;
const char16_t* const kapszFixedCustomTypes[] = {u"custom1", u"custom2", u"custom3", u"custom4",
                                                 u"custom5", u"custom6", u"custom7"};
const char16_t* const kapszDeviceCustomTypes[] = {u"custom-media-type-1", u"custom-media-type-2", u"custom-media-type-3",
                                                  u"custom-media-type-4", u"custom-media-type-5", u"custom-media-type-6",
                                                  u"custom-media-type-7"};

FeatureId CtFeature(const char16_t* psz) { return FeatureId(CXString(psz)); }
bool CtIsOneOf(const ValueId& kro, const char16_t* const (&kapsz)[7]) {
  for (const char16_t* psz : kapsz)
    if (kro == ValueId(CtFeature(u"media-type"), CXString(psz))) return true;
  return false;
}

}  // namespace

K52CustomType::K52CustomType()
    : ThreadedBidi(DM::EVENT_UPDATE_K52_CUSTOM_TYPE_DATA, DATA_MODEL_REQUIRED, CXString(u"XK52CustomTypes"), 1, -1) {}

K52CustomType::~K52CustomType() { ShutDownThreads(); }

bool K52CustomType::ProceedWithBidi() {
  return m_oProductData.GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS && m_oProductData.GetPlatformVersion() >= 3.5;
}

HANDLE K52CustomType::RunDownloadThread() { return StartThread(&K52CustomType::RunK52CustomTypeDownload); }

DWORD K52CustomType::RunK52CustomTypeDownload(LPVOID pvK52CustomTypeObj) {
  K52CustomType* pK52CustomTypeObj = static_cast<K52CustomType*>(pvK52CustomTypeObj);
  X_ASSERT(pK52CustomTypeObj, u"Invalid K52CustomType object passed to RunK52CustomTypeDownload");
  if (pK52CustomTypeObj == nullptr) return 0;
  K52CustomType& ro = *pK52CustomTypeObj;
  ro.m_oThreadTokenManager.SetThreadToken();
  XHttp oHttp(ro.m_hStopEvent, nullptr);
  ByteBuffer bufAnswer;
  const HTTP_REQ_STATUS eStatus = oHttp.DownloadHttpContent(ro.m_sPort.GetLpcwstr(), u"device.xml?custompapertypes=1",
                                                            bufAnswer, true, nullptr, nullptr);
  if (eStatus == HTTP_REQ_REFUSED_OR_STOPPED) ro.m_bStopLooping = true;
  if (eStatus != HTTP_REQ_SUCCESS) return 0;
  std::vector<CXString> vNames;
  if (!ReadCustomTypesAnswer(bufAnswer, vNames)) return 0;
  ro.m_lstDownloadedTypes.swap(vNames);
  ro.m_bBidiSuccessStatus = true;
  return 0;
}

bool K52CustomType::ReadCustomTypesAnswer(const ByteBuffer& krbufAnswer, std::vector<CXString>& rvNames) {
  rvNames.clear();
  if (krbufAnswer.empty() || krbufAnswer.getAsStringValueFromAnsiBuffer().Find(u"<customPaperTypes>") < 0) return false;
  try {
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(krbufAnswer.data(), static_cast<DWORD>(krbufAnswer.size()));
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (!apoRoot->isValid()) return true;
    std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
    std::unique_ptr<XmlDomNode> apoVersion = apoRootNode->FindNamedChildElementNodeRecursive(CXString(u"version"), 0);
    std::unique_ptr<XmlDomNode> apoPrinter = apoRootNode->FindNamedChildElementNodeRecursive(CXString(u"printer"), 0);
    if (!apoVersion || !apoVersion->isValid() || apoVersion->GetTextValue().Compare(u"0.1a") != 0 || !apoPrinter ||
        !apoPrinter->isValid())
      return true;
    for (std::unique_ptr<XmlDomNode> apo = apoPrinter->getFirstChild(); apo && apo->isValid(); apo = apo->getNextSibling()) {
      if (!apo->isElementNode() || apo->getNodeName().Compare(u"customPaperType") != 0) continue;
      std::unique_ptr<XmlDomNode> apoName = apo->FindNamedChildElementNode(CXString(u"name"));
      if (apoName && apoName->isValid()) rvNames.push_back(apoName->GetTextValue());
    }
  } catch (...) {
    // what was read stays; the answer still counts
  }
  return true;
}

void K52CustomType::ApplyCustomTypes(const std::vector<CXString>& krvNames) {
  ICapabilitiesIntegrator* pCaps = m_pCapabilitiesIntegrator.load();
  if (pCaps == nullptr) return;
  const FeatureId oMediaType = CtFeature(u"media-type");
  SettingIdentifier oPath;
  oPath.PushFeature(CtFeature(u"media-col")).PushFeature(oMediaType);
  std::vector<ValueId> vCurrent, vKept;
  pCaps->GetSupportedValues(oPath, vCurrent);
  bool fDeviceTypesInUse = false;
  for (const ValueId& kro : vCurrent) {
    if (CtIsOneOf(kro, kapszDeviceCustomTypes)) fDeviceTypesInUse = true;
    if (CtIsOneOf(kro, kapszFixedCustomTypes) || kro.GetValueEnum() >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) continue;
    vKept.push_back(kro);
  }
  if (fDeviceTypesInUse) return;
  for (const CXString& krcsName : krvNames) {
    int iFixed = 0;
    for (int i = 1; i <= 7; ++i)
      if (krcsName.Compare(CXString::FormatString(u"Custom Type %d", i).GetLpcwstr()) == 0) iFixed = i;
    if (iFixed != 0)
      vKept.push_back(ValueId(oMediaType, CXString(kapszFixedCustomTypes[iFixed - 1])));
    else
      vKept.push_back(pCaps->GetOrDefineValue(oMediaType, krcsName, &krcsName));
  }
  for (std::initializer_list<const char16_t*> il :
       {std::initializer_list<const char16_t*>{u"media-col"}, {u"kvnd-effective-col", u"media-col"},
        {u"input-trays-col", u"media-col"}}) {
    SettingIdentifier o;
    for (const char16_t* psz : il) o.PushFeature(CtFeature(psz));
    o.PushFeature(oMediaType);
    pCaps->AddOptionsCapability(o, vKept, false);
  }
}

bool K52CustomType::UpdateDataModelWithBidiInfo() {
  // A download that failed brought no names: the cached ones stay in force
  // rather than an empty list removing them.
  ApplyCustomTypes(m_bBidiSuccessStatus ? m_lstDownloadedTypes : m_lstCachedTypes);
  return true;
}

bool K52CustomType::UpdateDataModelWithCachedBidiInfo() {
  ApplyCustomTypes(m_lstCachedTypes);
  return true;
}

bool K52CustomType::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  rbufBytes = ByteBuffer::createFromLongValue(static_cast<LONG>(m_lstDownloadedTypes.size()));
  for (const CXString& krcs : m_lstDownloadedTypes) {
    const int cch = krcs.GetLength() > ByteBuffer::kMaxCountedStringLength ? ByteBuffer::kMaxCountedStringLength
                                                                           : krcs.GetLength();
    rbufBytes.push_back(BYTE(cch * 2));
    rbufBytes.push_back(BYTE((cch * 2) >> 8));
    for (int i = 0; i < cch; ++i) {
      rbufBytes.push_back(BYTE(krcs[i]));
      rbufBytes.push_back(BYTE(krcs[i] >> 8));
    }
  }
  return true;
}

bool K52CustomType::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  if (rbufBytes.empty()) return false;
  std::vector<CXString> vNames;
  if (rbufBytes.size() >= 4) {
    const DWORD dwCount = DWORD(rbufBytes[0]) | (DWORD(rbufBytes[1]) << 8) | (DWORD(rbufBytes[2]) << 16) |
                          (DWORD(rbufBytes[3]) << 24);
    size_t ofs = 4;
    // A record cut short keeps the complete names before the cut.
    for (DWORD i = 0; i < dwCount && ofs + 2 <= rbufBytes.size(); ++i) {
      const size_t cb = size_t(rbufBytes[ofs]) | (size_t(rbufBytes[ofs + 1]) << 8);
      if (cb % 2 != 0 || ofs + 2 + cb > rbufBytes.size()) break;
      std::u16string str;
      for (size_t k = 0; k < cb; k += 2)
        str.push_back(char16_t(rbufBytes[ofs + 2 + k] | (rbufBytes[ofs + 3 + k] << 8)));
      vNames.push_back(CXString(str.c_str()));
      ofs += 2 + cb;
    }
  }
  m_lstCachedTypes.swap(vNames);
  return true;
}
