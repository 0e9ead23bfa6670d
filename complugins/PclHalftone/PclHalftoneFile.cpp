// The product's halftone settings file and the printer's test values.
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PclHalftone.h"
#include "PlatformFiles.h"
#include "Printer.h"
#include "Registry.h"
#include "Spooler.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

const char16_t* const kaszPfSwitches[] = {u"UseFaxHalftones",           u"UsePrintQualityHalftones",
                                          u"UsePrintResolutionHalftones", u"UseFaxResolutionHalftones",
                                          u"UseRatedSpeedHalftones",     u"UseApplicationHalftones"};
const char16_t* const kaszPfConditions[] = {u"kvnd-job-type",      u"print-quality-level", u"kvnd-ms-resolution",
                                            u"output-quality",     u"kvnd-rated-speed",    u"creator-name-pdl"};

CXString PfChildText(XmlDomNode& roParent, const char16_t* pszName, bool* pfPresent = nullptr) {
  std::unique_ptr<XmlDomNode> apoChild = roParent.FindNamedChildElementNode(CXString(pszName));
  const bool kfPresent = apoChild && apoChild->isValid();
  if (pfPresent != nullptr) *pfPresent = kfPresent;
  return kfPresent ? apoChild->GetTextValue() : CXString();
}

LONG PfChildLong(XmlDomNode& roParent, const char16_t* pszName, bool* pfPresent = nullptr) {
  std::unique_ptr<XmlDomNode> apoChild = roParent.FindNamedChildElementNode(CXString(pszName));
  const bool kfPresent = apoChild && apoChild->isValid();
  if (pfPresent != nullptr) *pfPresent = kfPresent;
  return kfPresent ? apoChild->GetLongValue() : 0;
}

CXString PfWithoutExtension(const CXString& krcsName) {
  const std::u16string ks(krcsName.GetLpcwstr());
  const size_t kiSlash = ks.find_last_of(u"\\/");
  const std::u16string ksBase = kiSlash == std::u16string::npos ? ks : ks.substr(kiSlash + 1);
  const size_t kiDot = ksBase.rfind(u'.');
  return CXString(ksBase.substr(0, kiDot).c_str());
}

bool PfSpeedListed(const CXString& krcsList, int iSpeed) {
  const CXString kcsSpeed = CXString::FormatString(u"%d", iSpeed);
  for (CXString csEntry : krcsList.Tokenize(u',')) {
    csEntry.TrimLeft();
    csEntry.TrimRight();
    if (!csEntry.IsEmpty() && csEntry.Compare(kcsSpeed.GetLpcwstr()) == 0) return true;
  }
  return false;
}

bool PfConditionHolds(int iCondition, const CXString& krcsText, const PclHalftone::JobInputs& kroInputs) {
  if (krcsText.Compare(u"any") == 0) return true;
  switch (iCondition) {
    case 0: return krcsText.Compare(kroInputs.IsFax() ? u"fax" : u"print") == 0;
    case 1: return krcsText.Compare(kroInputs.csPrintQuality.GetLpcwstr()) == 0;
    case 2: return krcsText.Compare(kroInputs.csResolution.GetLpcwstr()) == 0;
    case 3: return krcsText.Compare(kroInputs.csFaxResolution.GetLpcwstr()) == 0;
    case 4: return PfSpeedListed(krcsText, kroInputs.iRatedSpeed);
    default: return krcsText.Compare(PfWithoutExtension(kroInputs.csApplication).GetLpcwstr()) == 0;
  }
}

bool PfInRange(LONG l) { return l >= 0 && l <= PclHalftone::klMaxDimension; }

}  // namespace

void PclHalftone::ParseNumbers(const CXString& krcsText, size_t cMax, ByteBuffer& rbufOut) {
  const LPCWSTR kpsz = krcsText.GetLpcwstr();
  const int kcch = krcsText.GetLength();
  std::vector<BYTE> vOut;
  int i = 0;
  auto fnSeparator = [](WCHAR ch) {
    return ch == u' ' || ch == u',' || ch == u'\r' || ch == u'\n' || ch == u'\t' || ch == u'{' || ch == u'}';
  };
  while (i < kcch && vOut.size() < cMax) {
    while (i < kcch && fnSeparator(kpsz[i])) ++i;
    if (i >= kcch) break;
    // One token in C notation: 0x hexadecimal, a leading 0 octal, else decimal.
    int iBase = 10;
    if (kpsz[i] == u'0' && i + 1 < kcch && (kpsz[i + 1] == u'x' || kpsz[i + 1] == u'X')) {
      iBase = 16;
      i += 2;
    } else if (kpsz[i] == u'0') {
      iBase = 8;
    }
    unsigned int uValue = 0;
    for (; i < kcch && !fnSeparator(kpsz[i]); ++i) {
      const WCHAR ch = kpsz[i];
      int iDigit = -1;
      if (ch >= u'0' && ch <= u'9') iDigit = ch - u'0';
      else if (ch >= u'a' && ch <= u'f') iDigit = ch - u'a' + 10;
      else if (ch >= u'A' && ch <= u'F') iDigit = ch - u'A' + 10;
      if (iDigit < 0 || iDigit >= iBase) {
        // The rest of a malformed token is skipped; what it read counts.
        while (i < kcch && !fnSeparator(kpsz[i])) ++i;
        break;
      }
      uValue = (uValue * static_cast<unsigned int>(iBase) + static_cast<unsigned int>(iDigit)) & 0xFFFFFFu;
    }
    vOut.push_back(static_cast<BYTE>(uValue & 0xFF));
  }
  rbufOut = vOut.empty() ? ByteBuffer() : ByteBuffer(vOut.data(), static_cast<DWORD>(vOut.size()));
}

void PclHalftone::GetPclHalftoneFromFile(ByteBuffer& rbufHalftone, const CXString& krcsPath,
                                         const JobInputs& kroInputs, SIZE& rSize, ByteBuffer& rbufTrc) {
  if (krcsPath.IsEmpty()) return;
  if (GetFileAttributesW(krcsPath.GetLpcwstr()) == INVALID_FILE_ATTRIBUTES) return;
  MicrosoftXmlParser oParser(CXString(), false);
  if (!oParser.parse(krcsPath)) return;
  std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
  std::unique_ptr<XmlDomElement> apoRoot = apoDocument ? apoDocument->getDocumentElement() : nullptr;
  if (!apoRoot || !apoRoot->isValid())
    X_THROW(ExceptionInvalidArgument, u"The halftone settings file %s has no document element (last error %lu).",
            krcsPath.GetLpcwstr(), static_cast<unsigned long>(GetLastError()));
  std::unique_ptr<XmlDomNode> apoNode = apoRoot->getNode();
  GetPclHalftoneFromDocument(rbufHalftone, *apoNode, kroInputs, rSize, rbufTrc);
}

void PclHalftone::GetPclHalftoneFromDocument(ByteBuffer& rbufHalftone, XmlDomNode& roRoot,
                                             const JobInputs& kroInputs, SIZE& rSize, ByteBuffer& rbufTrc) {
  bool afSwitches[6] = {false, false, false, false, false, false};
  std::unique_ptr<XmlDomNode> apoSettings = roRoot.FindNamedChildElementNodeRecursive(CXString(u"HalftoneSettings"), 0);
  if (roRoot.getNodeName().Compare(u"HalftoneSettings") == 0) apoSettings = roRoot.cloneNode(true);
  if (apoSettings && apoSettings->isValid()) {
    for (int i = 0; i < 6; ++i) afSwitches[i] = PfChildText(*apoSettings, kaszPfSwitches[i]).CompareNoCase(u"Yes") == 0;
  }
  const char16_t* pszLanguage = (kroInputs.ullCapability & kullPcl5) != 0    ? u"PCL5"
                                : (kroInputs.ullCapability & kullPclXl) != 0 ? u"PCL6"
                                                                              : nullptr;
  std::unique_ptr<XmlDomNode> apoLanguage;
  if (pszLanguage != nullptr) apoLanguage = roRoot.FindNamedChildElementNodeRecursive(CXString(pszLanguage), 0);
  if (!apoLanguage || !apoLanguage->isValid()) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"PCL HALFTONE: *** No custom halftone found for this PDL.");
    return;
  }
  const CXString kcsChoice = kroInputs.csHalftoneChoice.IsEmpty() ? CXString(u"ms-normal") : kroInputs.csHalftoneChoice;
  std::unique_ptr<XmlDomNode> apoChoice = apoLanguage->FindNamedChildElementNode(kcsChoice);
  if (!apoChoice || !apoChoice->isValid()) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"PCL HALFTONE: *** No custom halftone found for this greyscale value.");
    return;
  }
  const LONG klCandidates = apoChoice->GetNumberOfElementNodes(nullptr);
  for (LONG l = 0; l < klCandidates; ++l) {
    std::unique_ptr<XmlDomNode> apoSet = apoChoice->FindNamedChildElementNodeRecursive(CXString(u"HalftoneSet"), l);
    if (!apoSet || !apoSet->isValid()) break;
    bool fMatches = true;
    for (int i = 0; i < 6 && fMatches; ++i) {
      if (!afSwitches[i]) continue;
      bool fPresent = false;
      const CXString kcsText = PfChildText(*apoSet, kaszPfConditions[i], &fPresent);
      if (fPresent) fMatches = PfConditionHolds(i, kcsText, kroInputs);
    }
    if (!fMatches) continue;
    const LONG klX = PfChildLong(*apoSet, u"HalftoneSizeX");
    const LONG klY = PfChildLong(*apoSet, u"HalftoneSizeY");
    bool fOutX = false, fOutY = false;
    const LONG klOutX = PfChildLong(*apoSet, u"HalftoneOutputSizeX", &fOutX);
    const LONG klOutY = PfChildLong(*apoSet, u"HalftoneOutputSizeY", &fOutY);
    if (!PfInRange(klX) || !PfInRange(klY) || (fOutX && !PfInRange(klOutX)) || (fOutY && !PfInRange(klOutY))) {
      // A file never sizes more than 256 x 256 bytes: the set is skipped.
      X_ASSERT(false, u"PCL HALFTONE: a halftone set of %ld x %ld (output %ld x %ld) exceeds 256 x 256 and is skipped.",
               static_cast<long>(klX), static_cast<long>(klY), static_cast<long>(klOutX), static_cast<long>(klOutY));
      continue;
    }
    const size_t kcbArray = static_cast<size_t>(klX) * static_cast<size_t>(klY);
    ByteBuffer bufNumbers;
    ParseNumbers(PfChildText(*apoSet, u"HalftoneArray"), kcbArray, bufNumbers);
    std::vector<BYTE> vArray(kcbArray, 0);
    for (size_t i = 0; i < bufNumbers.size() && i < kcbArray; ++i) vArray[i] = bufNumbers[i];
    const LONG klCx = fOutX ? klOutX : klX;
    const LONG klCy = fOutY ? klOutY : klY;
    if (fOutX || fOutY) vArray.resize(static_cast<size_t>(klCx) * static_cast<size_t>(klCy), 0);
    if (vArray.empty()) {
      rbufHalftone.clear();
      rSize = SIZE{0, 0};
    } else {
      rbufHalftone = ByteBuffer(vArray.data(), static_cast<DWORD>(vArray.size()));
      rSize = SIZE{klCx, klCy};
    }
    bool fTrc = false;
    const CXString kcsTrc = PfChildText(*apoSet, u"TRCArray", &fTrc);
    if (fTrc) {
      ByteBuffer bufTrc;
      ParseNumbers(kcsTrc, 256, bufTrc);
      std::vector<BYTE> vTrc(256, 0);
      for (size_t i = 0; i < bufTrc.size(); ++i) vTrc[i] = bufTrc[i];
      rbufTrc = ByteBuffer(vTrc.data(), 256);
    }
    return;
  }
}

void PclHalftone::HandleTestPclHalftoneAndTRCOverride(HANDLE hPrinter, ByteBuffer& rbufHalftone, SIZE& rSize,
                                                      ByteBuffer& rbufTrc) {
  Printer oPrinter(hPrinter);
  auto fnDword = [&](LPCWSTR pszName, DWORD& rdw) {
    ByteBuffer buf;
    if (!oPrinter.GetPrinterData(pszName, buf) || buf.size() != 4) return false;
    rdw = static_cast<DWORD>(buf[0]) | (static_cast<DWORD>(buf[1]) << 8) | (static_cast<DWORD>(buf[2]) << 16) |
          (static_cast<DWORD>(buf[3]) << 24);
    return true;
  };
  auto fnReport = [&](LPCWSTR pszName, const ByteBuffer& krbuf, const char16_t* pszNone, bool fBinary) {
    // A wrapper of its own: it takes the new handle over and closes it.
    Printer oOpener(hPrinter);
    const HANDLE hAll = oOpener.CreateAllAccessHandle(hPrinter);
    const HANDLE hWrite = hAll != nullptr && hAll != INVALID_HANDLE_VALUE ? hAll : hPrinter;
    Printer oWriter(hWrite);
    if (fBinary) {
      oWriter.SetPrinterData(hWrite, pszName, REG_BINARY, const_cast<BYTE*>(krbuf.data()), static_cast<DWORD>(krbuf.size()));
    } else {
      std::u16string s(pszNone);
      oWriter.SetPrinterData(hWrite, pszName, REG_SZ, s.data(), static_cast<DWORD>((s.size() + 1) * sizeof(char16_t)));
    }
  };
  DWORD dwEnable = 0;
  if (fnDword(u"TestHalftone_Enable", dwEnable)) {
    if (dwEnable == 1) {
      DWORD dwX = 0, dwY = 0;
      const bool kfX = fnDword(u"TestHalftone_SizeX", dwX) && dwX >= 4 && dwX <= 256;
      const bool kfY = fnDword(u"TestHalftone_SizeY", dwY) && dwY >= 4 && dwY <= 256;
      if (!kfX) X_ASSERT(false, u"Error: TestHalftone enabled, but TestHalftone_SizeX is missing or out of range (range is 4-256.)");
      if (!kfY) X_ASSERT(false, u"Error: TestHalftone enabled, but TestHalftone_SizeY is missing or out of range (range is 4-256.)");
      if (kfX && kfY) {
        ByteBuffer bufData;
        if (oPrinter.GetPrinterData(u"TestHalftone_Data", bufData) && bufData.size() == size_t(dwX) * dwY) {
          rbufHalftone = bufData;
          rSize = SIZE{static_cast<LONG>(dwX), static_cast<LONG>(dwY)};
          X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                      u"** PCL HALFTONE: Driver's halftone overridden by TestHalftone registry entries in "
                      u"PrinterDriverData!");
        } else {
          X_ASSERT(false, u"Error: TestHalftone enabled, but TestHalftone_Data is missing or its size is not SizeX * "
                          u"SizeY bytes. (Tip: Did you remember to specify the value in hex?)");
        }
      }
    } else if (dwEnable == 2) {
      rbufHalftone.clear();
      rSize = SIZE{0, 0};
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"** PCL HALFTONE: Driver's halftone disabled by TestHalftone registry entries in PrinterDriverData, "
                  u"using Unidrv's!");
    }
    fnReport(u"TestHalftoneOutput_Actual_Data_Used", rbufHalftone,
             u"Unidrv used a default halftone, not a Ordan custom halftone.", !rbufHalftone.empty());
  }
  DWORD dwTrc = 0;
  if (fnDword(u"TestTRC_Enable", dwTrc)) {
    ByteBuffer bufTrc;
    if (dwTrc != 0 && oPrinter.GetPrinterData(u"TestTRC_Data", bufTrc) && bufTrc.size() == 256) rbufTrc = bufTrc;
    fnReport(u"TestTRCOutput_Actual_Data_Used", rbufTrc, u"No TRC will be used", rbufTrc.size() == 256);
  }
}
