/*
 * Downloads a Tarvos device's colour-mode page on a worker thread, parses it and fits the model's
 * reserved colour values to it. ThreadedBidi drives the class: it asks ProceedWithBidi, starts the
 * download, then has the result applied to the model and written to the cache. ApplyColorModes is
 * the common end of both ways, fed with downloaded or cached modes. The integrator must be known
 * before ProceedWithBidi runs, which is why UpdateDatamodelOverrideStrings or
 * InitializeWithCapabilities comes first.
 */
#include "TarvosVCDs.h"

#include <set>

#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

namespace DM = DataModelIds;
constexpr int kiReservedValues = 20;
// A device slot from 1 to 10 stands for two reserved values: the slot's own number for CMYK and
// that number plus 10 for RGB.
constexpr int kiSlots = 10;
const ULONGLONG kaullGenericNames[kiSlots] = {3746, 4342, 935, 3646, 1695, 2158, 3041, 3874, 2157, 624};

SettingIdentifier VcdSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
ValueId Reserved(int k) { return ValueId(FeatureId(CXString(u"kvnd-color-output-correction")), CXString::FormatString(u"kvnd-custom-vcd-%d", k)); }
// 1 to 20 for a reserved value, else 0.
int ReservedNumber(const ValueId& kro) {
  for (int k = 1; k <= kiReservedValues; ++k)
    if (kro == Reserved(k)) return k;
  return 0;
}
const TarvosVCDs::_ColorModeInfo* ModeOfSlot(const std::vector<TarvosVCDs::_ColorModeInfo>& krv, int k) {
  for (const auto& kro : krv)
    if (kro.iSlotIndex == k) return &kro;  // the first of a slot counts
  return nullptr;
}
void AppendLe32(ByteBuffer& rbuf, DWORD dw) {
  for (int i = 0; i < 4; ++i) rbuf.push_back(BYTE(dw >> (8 * i)));
}
bool ReadLe32(const ByteBuffer& krbuf, size_t& rofs, DWORD& rdw) {
  // Leaves the offset where it was when fewer than four bytes remain, so a truncated cache is
  // noticed without reading past its end.
  if (rofs + 4 > krbuf.size()) return false;
  rdw = 0;
  for (int i = 0; i < 4; ++i) rdw |= DWORD(krbuf[rofs + i]) << (8 * i);
  rofs += 4;
  return true;
}

// Prunes the reserved values 1 to 10 of a source feature and sets the
// remaining list on it and its partner when any went.
template <class Keep>
void PruneSourceFeature(ICapabilitiesIntegrator& ro, const char16_t* pszImages, const char16_t* pszText, Keep fnKeep) {
  std::vector<ValueId> v, vKept;
  ro.GetSupportedValues(VcdSetting(pszImages), v);
  bool fWent = false;
  for (const ValueId& kro : v) {
    const int k = ReservedNumber(kro);
    // Values that are not reserved, and the reserved ones from 11 on, pass through untouched.
    if (k >= 1 && k <= kiSlots && !fnKeep(k)) {
      fWent = true;
      continue;
    }
    vKept.push_back(kro);
  }
  // With nothing removed, neither list is set again, and the partner feature keeps the list it
  // has.
  if (!fWent) return;
  ro.AddOptionsCapability(VcdSetting(pszImages), vKept, false);
  ro.AddOptionsCapability(VcdSetting(pszText), vKept, false);
}

}  // namespace

// The last argument is the cache lifetime: -1 means that the cache does not go stale by age,
// however old it is.
TarvosVCDs::TarvosVCDs()
    : ThreadedBidi(DM::EVENT_UPDATE_TARVOS_VCDS_DATA, DATA_MODEL_REQUIRED, CXString(u"XTarvosVCDs"), 1, -1) {}

// Must happen here and not be left to the base class, whose destructor does not stop threads: the
// worker still uses this class's members.
TarvosVCDs::~TarvosVCDs() { ShutDownThreads(); }

void TarvosVCDs::UpdateDatamodelOverrideStrings(ProductData* pProductData,
                                                ICapabilitiesIntegrator* pCapabilitiesIntegrator) {
  X_ASSERT(pCapabilitiesIntegrator, u"Invalid ICapabilitiesIntegrator Object");
  X_ASSERT(pProductData, u"Invalid ProductData Object");
  if (pCapabilitiesIntegrator == nullptr || pProductData == nullptr) return;
  m_pCapabilitiesIntegrator = pCapabilitiesIntegrator;
  m_oProductData.CopyFromAnother(*pProductData, false, false);
  // Reads the integrator and the product data stored just above, so those two assignments have to
  // come first.
  if (!ProceedWithBidi()) return;
  for (int k = 1; k <= kiReservedValues; ++k)
    pCapabilitiesIntegrator->ChangeAssociatedDisplayString(
        Reserved(k), TextResourceLoader::LoadStringW(kaullGenericNames[(k - 1) % kiSlots]));
}

bool TarvosVCDs::ProceedWithBidi() {
  ICapabilitiesIntegrator* pCaps = m_pCapabilitiesIntegrator.load();
  X_ASSERT_AS(pCaps, "m_pCapabilitiesIntegrator",
              u"Must Not Call Initialize for TarvosVCDs w/o first having a capabilities integrator object.  "
              u"Consider calling InitializeWithCapabilities instead");
  if (m_oProductData.GetControllerFamily(true) != DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) return false;
  if (pCaps == nullptr) return false;
  std::vector<ValueId> v;
  if (!pCaps->GetSupportedValues(VcdSetting(u"kvnd-color-output-correction"), v)) return false;
  // A model that offers the first reserved value is taken to have the whole set; without it there
  // is nothing to name and no download is started.
  for (const ValueId& kro : v)
    if (kro == Reserved(1)) return true;
  return false;
}

HANDLE TarvosVCDs::RunDownloadThread() { return StartThread(&TarvosVCDs::RunVCDDownload); }

DWORD TarvosVCDs::RunVCDDownload(LPVOID pvTarvosVCDs) {
  TarvosVCDs* pTarvosVCDs = static_cast<TarvosVCDs*>(pvTarvosVCDs);
  X_ASSERT(pTarvosVCDs, u"Invalid TarvosVCDs object passed to RunUpdate");
  if (pTarvosVCDs == nullptr) return 0;
  // Comes before the download, so that the request runs with the token set on this thread.
  pTarvosVCDs->m_oThreadTokenManager.SetThreadToken();
  pTarvosVCDs->DownloadVCDs();
  return 0;
}

void TarvosVCDs::DownloadVCDs() {
  XHttp oHttp(m_hStopEvent, nullptr);
  ByteBuffer bufPage;
  const HTTP_REQ_STATUS eStatus =
      oHttp.DownloadHttpContent(m_sPort.GetLpcwstr(), u"downloadedvcds.html", bufPage, true, nullptr, nullptr);
  // A refused or stopped request ends the loop in ThreadedBidi::LoopAndUpdate; other failures let
  // a repeating loop try again.
  m_bStopLooping = eStatus == HTTP_REQ_REFUSED_OR_STOPPED;
  if (eStatus != HTTP_REQ_SUCCESS || bufPage.empty()) return;
  // Another page, such as an error page delivered with a success status, is dropped here and the
  // modes already held stay.
  if (bufPage.getAsStringValueFromAnsiBuffer().Find(u"ColorModeCount") < 0) return;
  // A page read to its end replaces the earlier colour modes.
  std::vector<_ColorModeInfo> vModes;
  if (!ReadColorModePage(bufPage, vModes)) return;
  m_oDownloadedColorModes.swap(vModes);
  // Set after the swap, since it tells the base class and UpdateDataModelWithBidiInfo that the
  // downloaded list may be used and cached.
  m_bBidiSuccessStatus = true;
}

bool TarvosVCDs::ReadColorModePage(const ByteBuffer& krbufPage, std::vector<_ColorModeInfo>& rvModes) {
  try {
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(krbufPage.data(), static_cast<DWORD>(krbufPage.size()));
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (!apoRoot->isValid()) return false;
    std::unique_ptr<XmlDomNode> apoMulti =
        apoRoot->getNode()->FindNamedChildElementNodeRecursive(CXString(u"MULTIRSP"), 0);
    // A document without this element is a page with no colour modes, not a failure. The caller
    // then stores an empty list, and applying it removes the reserved values.
    if (!apoMulti || !apoMulti->isValid()) return true;
    int iEntry = 0;
    for (std::unique_ptr<XmlDomNode> apo = apoMulti->getFirstChild(); apo && apo->isValid(); apo = apo->getNextSibling()) {
      std::unique_ptr<XmlDomNode> apoInstance = apo->FindNamedChildElementNodeRecursive(CXString(u"INSTANCE"), 0);
      if (!apoInstance || !apoInstance->isValid()) continue;
      CXString csClass;
      if (!apoInstance->GetAttribute(CXString(u"CLASSNAME"), csClass) ||
          csClass.Compare(u"OrdanCIM_DownloadedColorMode") != 0)
        continue;
      _ColorModeInfo oMode;
      // Counts just the instances of the wanted class, from 1, so skipped entries leave no gaps in
      // the numbering.
      oMode.iEntryNumber = ++iEntry;
      for (std::unique_ptr<XmlDomNode> apoProperty = apoInstance->getFirstChild(); apoProperty && apoProperty->isValid();
           apoProperty = apoProperty->getNextSibling()) {
        if (!apoProperty->isElementNode()) continue;
        CXString csName;
        if (!apoProperty->GetAttribute(CXString(u"NAME"), csName)) continue;
        std::unique_ptr<XmlDomNode> apoValue = apoProperty->FindNamedChildElementNode(CXString(u"VALUE"));
        if (!apoValue || !apoValue->isValid()) continue;
        const CXString csValue = apoValue->GetTextValue();
        if (csName.Compare(u"ColorModeName") == 0) {
          oMode.sColorModeName = csValue;
        } else if (csName.Compare(u"VCDType") == 0) {
          if (csValue.Compare(u"CMYK") == 0)
            oMode.iVCDType = 0;
          else if (csValue.Compare(u"RGB") == 0)
            oMode.iVCDType = 1;
          else
            X_ASSERT(0, u"Invalid VCDType found: %s", csValue.GetLpcwstr());
        } else if (csName.Compare(u"ColorModeSlotIndex") == 0) {
          // A mode without this property keeps slot 0, which matches no reserved value because
          // those are looked up from 1.
          oMode.iSlotIndex = static_cast<int>(apoValue->GetLongValue());
        }
      }
      rvModes.push_back(oMode);
    }
    return true;
  } catch (...) {
    return false;  // what was read stays; nothing counts as downloaded
  }
}

// Names the reserved values the device fills, removes the others from the colour correction
// feature, then does the same for the source features. The slot index links a mode to its value;
// the type decides between the CMYK and the RGB half.
void TarvosVCDs::ApplyColorModes(const std::vector<_ColorModeInfo>& krvModes) {
  ICapabilitiesIntegrator* pCaps = m_pCapabilitiesIntegrator.load();
  if (pCaps == nullptr) return;
  const SettingIdentifier oCorrection = VcdSetting(u"kvnd-color-output-correction");
  std::vector<ValueId> vA, vB;
  pCaps->GetSupportedValues(oCorrection, vA);
  vB = vA;
  // Starts at the list's size, so if the first reserved value is absent each computed position
  // falls outside the list and nothing is renamed.
  size_t i = vA.size();
  for (size_t n = 0; n < vA.size(); ++n)
    if (vA[n] == Reserved(1)) {
      i = n;
      break;
    }
  std::set<int> setNamed;
  for (const ValueId& kro : vA) {
    const int k = ReservedNumber(kro);
    const _ColorModeInfo* kpo = k == 0 ? nullptr : ModeOfSlot(krvModes, k);
    if (kpo == nullptr || (kpo->iVCDType != 0 && kpo->iVCDType != 1)) continue;
    // Counts positions from reserved value 1, which relies on the reserved values standing in
    // unbroken order. With value 1 at index 3, slot 2 gives 3 + 2 - 1 = 4 for CMYK (value 2) and 3
    // + 2 + 9 = 14 for RGB (value 12).
    const size_t iPosition = kpo->iVCDType == 0 ? i + size_t(kpo->iSlotIndex) - 1 : i + size_t(kpo->iSlotIndex) + 9;
    if (iPosition >= vB.size()) continue;
    pCaps->ChangeAssociatedDisplayString(vB[iPosition], kpo->sColorModeName);
    setNamed.insert(vB[iPosition].GetValueEnum());
  }
  std::vector<ValueId> vKept;
  // Ordinary values stay; a reserved one stays if it was named above. If the device fills just
  // slot 2 with CMYK, value 2 remains and the other reserved values go.
  for (const ValueId& kro : vB)
    if (ReservedNumber(kro) == 0 || setNamed.count(kro.GetValueEnum()) != 0) vKept.push_back(kro);
  pCaps->AddOptionsCapability(oCorrection, vKept, false);

  // RGB sources: named after the slot's colour mode, kept only for RGB.
  std::vector<ValueId> vRgb;
  pCaps->GetSupportedValues(VcdSetting(u"undefined-source-rgb-images"), vRgb);
  for (const ValueId& kro : vRgb) {
    const int k = ReservedNumber(kro);
    if (k < 1 || k > kiSlots) continue;
    if (const _ColorModeInfo* kpo = ModeOfSlot(krvModes, k)) pCaps->ChangeAssociatedDisplayString(kro, kpo->sColorModeName);
  }
  // The three calls differ in the type they accept: a CMYK mode in slot 3 removes value 3 from the
  // RGB sources but keeps it for the CMYK and spot colour ones.
  PruneSourceFeature(*pCaps, u"undefined-source-rgb-images", u"undefined-source-rgb-text", [&](int k) {
    const _ColorModeInfo* kpo = ModeOfSlot(krvModes, k);
    return kpo != nullptr && kpo->iVCDType == 1;
  });
  PruneSourceFeature(*pCaps, u"undefined-source-cmyk-images", u"undefined-source-cmyk-text", [&](int k) {
    const _ColorModeInfo* kpo = ModeOfSlot(krvModes, k);
    return kpo != nullptr && kpo->iVCDType == 0;
  });
  PruneSourceFeature(*pCaps, u"undefined-spot-color-images", u"undefined-spot-color-text",
                     [&](int k) { return ModeOfSlot(krvModes, k) != nullptr; });
}

// Answers true with either list, so ThreadedBidi::UpdateDataModel does not apply the cached modes
// a second time.
bool TarvosVCDs::UpdateDataModelWithBidiInfo() {
  // A failed download brought nothing: the cached colour modes stay in force.
  ApplyColorModes(m_bBidiSuccessStatus ? m_oDownloadedColorModes : m_oCachedColorModes);
  return true;
}

bool TarvosVCDs::UpdateDataModelWithCachedBidiInfo() {
  ApplyColorModes(m_oCachedColorModes);
  return true;
}

// Writes the count, then for each mode the name's length in bytes, the name, the type and the
// slot, low byte first. A four-letter name makes a record of 2 + 8 + 4 + 4 = 18 bytes.
// UnpackCachedDataBytes must be changed together with this layout.
bool TarvosVCDs::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  rbufBytes.clear();
  // Two modes give 0x80000002, stored as 02 00 00 80.
  AppendLe32(rbufBytes, DWORD(m_oDownloadedColorModes.size()) | kdwSlotRecordsFlag);
  for (const _ColorModeInfo& kro : m_oDownloadedColorModes) {
    // A longer name is cut, because its length in bytes has to fit the two-byte field below.
    const int cch = kro.sColorModeName.GetLength() > ByteBuffer::kMaxCountedStringLength
                        ? ByteBuffer::kMaxCountedStringLength
                        : kro.sColorModeName.GetLength();
    rbufBytes.push_back(BYTE(cch * 2));
    rbufBytes.push_back(BYTE((cch * 2) >> 8));
    for (int n = 0; n < cch; ++n) {
      rbufBytes.push_back(BYTE(kro.sColorModeName[n]));
      rbufBytes.push_back(BYTE(kro.sColorModeName[n] >> 8));
    }
    AppendLe32(rbufBytes, DWORD(kro.iVCDType));
    AppendLe32(rbufBytes, DWORD(kro.iSlotIndex));
  }
  return true;
}

// Builds the list aside and swaps it in at the end, so a damaged cache leaves the modes held
// before as they were.
bool TarvosVCDs::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  if (rbufBytes.empty()) return false;
  size_t ofs = 0;
  DWORD dwCount = 0;
  if (!ReadLe32(rbufBytes, ofs, dwCount)) return false;
  const bool fWithSlots = (dwCount & kdwSlotRecordsFlag) != 0;
  dwCount &= ~kdwSlotRecordsFlag;
  std::vector<_ColorModeInfo> vModes;
  for (DWORD n = 0; n < dwCount; ++n) {
    if (ofs + 2 > rbufBytes.size()) return false;
    const size_t cb = size_t(rbufBytes[ofs]) | (size_t(rbufBytes[ofs + 1]) << 8);
    ofs += 2;
    // Names are two-byte units, so an odd length means damaged data; the second test keeps the
    // loop below inside the buffer.
    if (cb % 2 != 0 || ofs + cb > rbufBytes.size()) return false;
    std::u16string str;
    for (size_t c = 0; c < cb; c += 2) str.push_back(char16_t(rbufBytes[ofs + c] | (rbufBytes[ofs + c + 1] << 8)));
    ofs += cb;
    _ColorModeInfo oMode;
    oMode.sColorModeName = CXString(str.c_str());
    DWORD dwType = 0, dwSlot = 0;
    if (!ReadLe32(rbufBytes, ofs, dwType)) return false;
    // Records without a slot keep 0 and so match no reserved value when they are applied.
    if (fWithSlots && !ReadLe32(rbufBytes, ofs, dwSlot)) return false;
    oMode.iVCDType = static_cast<int>(dwType);
    oMode.iSlotIndex = static_cast<int>(dwSlot);
    oMode.iEntryNumber = static_cast<int>(n) + 1;
    vModes.push_back(oMode);
  }
  // A record shorter than its count asks is no cache (above); a whole one
  // replaces the earlier colour modes.
  m_oCachedColorModes.swap(vModes);
  return true;
}
