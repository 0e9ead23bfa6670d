// The print-event descriptor of a job: the property and measurement maps of
// its XOemPdev that the telemetry sender of the PostScript plug-in passes on
// with the job's print event. Filled only when the rendering model allows
// diagnostic data to be shared; emptied at every call whatever happens.
#include <cstdint>
#include <cstring>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesReader.h"
#include "CbrServices.h"
#include "DataModelManager.h"
#include "Devmode.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "RenBase.h"
#include "RenProductGroups.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XMLConfigFileManager.h"
#include "XMLConfigFileParser.h"
#include "XOemPdev.h"

namespace {

namespace DM = DataModelIds;

// Item numbers handed to XDevmode::GetStringItem at the end of FillPrintTelemetryProperties; the
// version is read only once an application name has been found.
constexpr WORD kPevCallingApplicationItem = 2;
constexpr WORD kPevCallingApplicationVersionItem = 20;

struct PevFamilyName {
  const char16_t* pszFamily;
  const char16_t* pszDisplay;
};
// Names are compared whole and without regard to case. A prefix match would not do:
// kvnd-hyl-family_e is also the start of kvnd-hyl-family_e_mono, so a black-and-white driver would
// be reported as the color one.
const PevFamilyName kaPevUniversalFamilies[] = {
    {u"kvnd-hyl-family_m", u"Basic Printing Mode"},
    {u"kvnd-hyl-family_e", u"Ordan Deskforge - Color"},
    {u"kvnd-hyl-family_e_mono", u"Ordan Deskforge - Black and White"},
    {u"kvnd-hyl-family_d", u"Ordan Streamwell Device"},
};

// An entry is inserted once: a name already present keeps its first value.
void PevPut(XOemPdev& rXOemPdev, const char16_t* pszName, const CXString& krcsValue) {
  rXOemPdev.m_mapTelemetryStrings.emplace(CXString(pszName), krcsValue);
}

// Bits are tested in table order and the first hit wins, so 0x240, which holds both 0x40 and
// 0x200, gives PCL6 and not PS. With no known bit set the result is empty, and the caller then
// leaves DriverPDL out.
CXString PevDriverPdl(ULONGLONG ullPdlType) {
  const struct {
    ULONGLONG ullBit;
    const char16_t* pszName;
  } kaBits[] = {{0x80, u"PCL5"}, {0x40, u"PCL6"}, {0x200, u"PS"}, {0x400, u"XPS"}, {0x80000, u"PDF"}};
  for (const auto& krBit : kaBits) {
    if ((ullPdlType & krBit.ullBit) != 0) return CXString(krBit.pszName);
  }
  return CXString();
}

bool PevStartsWith(const CXString& krcsText, const char16_t* pszPrefix) {
  const size_t kuiLength = std::char_traits<char16_t>::length(pszPrefix);
  // The length test has to come first, because compare reads kuiLength units from the text
  // whatever its real length. The match is case-sensitive: USB001 starts with USB, usb001 does
  // not.
  return static_cast<size_t>(krcsText.GetLength()) >= kuiLength &&
         std::char_traits<char16_t>::compare(krcsText.GetLpcwstr(), pszPrefix, kuiLength) == 0;
}

}  // namespace

// Turns the pairs into one brace-enclosed text whose quotes each carry a backslash: (A,1) and
// (B,2) become {\"A\":\"1\",\"B\":\"2\"}. An empty list gives an empty string rather than a pair
// of braces.
CXString RenBase::FormatTelemetryJobAttributes(const TelemetryFeatureList& krvPairs) {
  if (krvPairs.empty()) return CXString();
  CXString csJobAttr(u"{");
  for (size_t i = 0; i < krvPairs.size(); ++i) {
    if (i > 0) csJobAttr += u",";
    csJobAttr += u"\\\"";
    csJobAttr += krvPairs[i].first;
    csJobAttr += u"\\\":\\\"";
    csJobAttr += krvPairs[i].second;
    csJobAttr += u"\\\"";
  }
  csJobAttr += u"}";
  return csJobAttr;
}

void RenBase::FillPrintTelemetryProperties(HANDLE hPrinter, ProductData* pProductData,
                                           AttributeBytesReader& rDeviceSettings, XOemPdev& rXOemPdev,
                                           ULONGLONG ullPdlType, XDevmode& rPrivateDevmode) {
  // Clearing comes before every early return, so a job that may not share data cannot pass on an
  // earlier job's values. It also matters to PevPut, whose emplace would otherwise keep the old
  // entries.
  rXOemPdev.m_mapTelemetryStrings.clear();
  rXOemPdev.m_mapTelemetryNumbers.clear();

  DataModelManager* pModel = m_apWorkflowWrapperWithRenderingDataModel
                                 ? m_apWorkflowWrapperWithRenderingDataModel->GetDataModelManager()
                                 : nullptr;
  if (pModel == nullptr) return;
  DataModelFeatureServices& rFeatureServices = *pModel;
  // Set ahead of the sharing check, so the member changes even when the call returns with empty
  // maps.
  m_pProductData = pProductData;

  const SettingIdentifier koShare(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA);
  // An unsupported setting counts as no permission, and the short circuit keeps its option value
  // from being read.
  if (!rFeatureServices.IsFeatureSupported(koShare, true) ||
      rFeatureServices.GetOptionFeature(koShare).GetValue().GetValueEnum() != DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED)
    return;

  Printer oPrinter(hPrinter);
  // Both values are tested because Win32 functions differ in which one they return on failure.
  // Without a valid handle the printer code stays empty, which later leaves DriverType empty too.
  const bool kfValidHandle = hPrinter != nullptr && hPrinter != INVALID_HANDLE_VALUE;
  const CXString kcsPrinterCode = kfValidHandle ? oPrinter.GetPrinterProductUniqueIdFromIniFile() : CXString();
  const bool kfUniversalDriver =
      RenProductGroups::IsInGroupIgnoringCase(RenProductGroups::PG_DRIVER_TYPE_UNIVERSAL, kcsPrinterCode);

  // Product model.
  const CXString kcsModelName =
      pProductData != nullptr && pProductData->IsInitialized() ? pProductData->GetModelName() : CXString();
  // kcsModelName itself stays untranslated, since the ConnectedTo step below compares it with the
  // raw family name. A universal driver whose model is not in the table reports that model as it
  // is.
  CXString csProductModel = kcsModelName;
  if (kfUniversalDriver) {
    for (const PevFamilyName& krFamily : kaPevUniversalFamilies) {
      if (kcsModelName.CompareNoCase(krFamily.pszFamily) == 0) {
        csProductModel = CXString(krFamily.pszDisplay);
        break;
      }
    }
  }
  PevPut(rXOemPdev, u"ProductModel", csProductModel);

  CXString csDriverName;
  oPrinter.GetPrintDriverName(csDriverName);
  PevPut(rXOemPdev, u"DriverName", csDriverName);

  // Driver type: the three driver products of their own, "V3" for any other.
  CXString csDriverType;
  // V3 is only the default for a known printer code; the first group that has a text for the code
  // replaces it. An empty code still produces a DriverType entry, with an empty value.
  if (!kcsPrinterCode.IsEmpty()) {
    csDriverType = CXString(u"V3");
    for (RenProductGroups::GroupEnum eGroup :
         {RenProductGroups::PG_DRIVER_TYPE_UNIVERSAL, RenProductGroups::PG_DRIVER_TYPE_MOBILE,
          RenProductGroups::PG_DRIVER_TYPE_OTHER}) {
      CXString csText;
      if (RenProductGroups::GetText(eGroup, kcsPrinterCode, csText)) {
        csDriverType = csText;
        break;
      }
    }
  }
  PevPut(rXOemPdev, u"DriverType", csDriverType);

  const CXString kcsPdl = PevDriverPdl(ullPdlType);
  if (!kcsPdl.IsEmpty()) PevPut(rXOemPdev, u"DriverPDL", kcsPdl);

  PrintDriver oDriver;
  PevPut(rXOemPdev, u"DriverVersion", oDriver.GetDisplayableDriverVersion(hPrinter));

  const bool kfRemote = oPrinter.IsRemotePrinterConnection(hPrinter);
  PevPut(rXOemPdev, u"DriverInstall", CXString(kfRemote ? u"Shared" : u"Local"));
  // The server's type is not queried: the entry repeats the type worked out for this driver.
  if (kfRemote) PevPut(rXOemPdev, u"ServerDriverType", csDriverType);

  // Port.
  CXString csIpOrHost, csPortDescriptionOfPort;
  // Success alone is not enough, the host text must also be non-empty. The result steers the port
  // choice, printer_Id and ConnectedTo.
  const bool kfHasAddress = oPrinter.GetPrinterIPOrHostFromPort(hPrinter, csIpOrHost, csPortDescriptionOfPort) &&
                            !csIpOrHost.IsEmpty();
  CXString csPortName;
  oPrinter.GetPrinterPort(hPrinter, csPortName);
  CXString csPort;
  // Order decides the port: IPP wins over everything, a port without an address can only be USB
  // here, and one with an address is WSD or TCP. Whatever remains undecided falls through to the
  // port description.
  bool fPortDecided = false;
  if (oPrinter.IsIppPrinter()) {
    csPort = CXString(u"IPP");
    fPortDecided = true;
  } else if (!kfHasAddress) {
    if (PevStartsWith(csPortName, u"USB")) {
      csPort = CXString(u"USB");
      fPortDecided = true;
    }
  } else if (PevStartsWith(csPortName, u"WSD-")) {
    csPort = CXString(u"WSD");
    fPortDecided = true;
  } else {
    const SettingIdentifier koProtocol(DataModelIds::FEAT_DEVICE_TCP_PROTOCOL);
    // Zero stands when the protocol is unsupported or has no value, and then no TCP name is
    // chosen. Protocol 2 with a colon in the host text gives TCPV6 LPR, without one TCP LPR;
    // protocol 3 goes on to the description.
    int iProtocol = 0;
    if (rFeatureServices.IsFeatureSupported(koProtocol, true))
      rFeatureServices.GetIntegerFeature(koProtocol).GetValue(iProtocol, DM::E_UNSUPPORTED_OK);
    const bool kfIpv6 = csIpOrHost.Find(u":") >= 0;
    if (iProtocol == 1 || iProtocol == 2) {
      csPort = CXString(kfIpv6 ? (iProtocol == 1 ? u"TCPV6 RAW" : u"TCPV6 LPR") : (iProtocol == 1 ? u"TCP RAW" : u"TCP LPR"));
      fPortDecided = true;
    }
  }
  if (!fPortDecided) {
    const SettingIdentifier koDescription(DataModelIds::FEAT_DEVICE_PORT_DESCRIPTION);
    CXString csDescription;
    if (rFeatureServices.IsFeatureSupported(koDescription, true))
      rFeatureServices.GetStringFeature(koDescription).GetValue(csDescription, DM::E_UNSUPPORTED_OK);
    // A description that mentions WSD in any case is reduced to that word; any other goes out
    // unchanged, even when empty.
    csPort = csDescription.FindNoCase(u"WSD") >= 0 ? CXString(u"WSD") : csDescription;
  }
  PevPut(rXOemPdev, u"DriverPort", csPort);
  PevPut(rXOemPdev, u"printer_Id", kfHasAddress ? csIpOrHost : CXString());

  if (XMLConfigFileManager::GetHashValueFromRegistery() != 0) {
    PevPut(rXOemPdev, u"ConfigXML", CXString(u"TRUE"));
    if (!XMLConfigFileParser::m_modelUIDName.IsEmpty())
      PevPut(rXOemPdev, u"ConfigXML_Id", XMLConfigFileParser::m_modelUIDName);
  }
  if (pModel->GetCbrServices().IsCBRConfigured()) PevPut(rXOemPdev, u"ConfigCBR", CXString(u"TRUE"));

  if (kfUniversalDriver && kcsModelName.CompareNoCase(u"kvnd-hyl-family_m") == 0 && kfHasAddress) {
    // Make and model is preferred and the system object ID is the fallback; if both are empty
    // there is no ConnectedTo entry.
    CXString csConnected = rDeviceSettings.GetStringValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_DEV_PRINTER_MAKE_AND_MODEL));
    if (csConnected.IsEmpty())
      csConnected = rDeviceSettings.GetStringValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_DEV_SYS_OBJ_ID));
    if (!csConnected.IsEmpty()) PevPut(rXOemPdev, u"ConnectedTo", csConnected);
  }

  // The trackers read the job's DEVMODE and PDL bits from here; the copy
  // outlives the caller's buffer.
  m_ullPdlType = ullPdlType;
  m_bbTelemetryDevmodeCopy.clear();
  if (rPrivateDevmode.GetPOemDm() != nullptr) {
    DEVMODEW* pDevmode = rPrivateDevmode.GetPPublicDevmode();
    const DWORD kdwSize = XDevmode::GetDevmodeSize(pDevmode);
    const BYTE* kpbDevmode = reinterpret_cast<const BYTE*>(pDevmode);
    m_bbTelemetryDevmodeCopy.assign(kpbDevmode, kpbDevmode + kdwSize);
    // Has to follow the assign, which may move the buffer and make an earlier data() pointer
    // stale.
    m_oDevmode.Initialize(reinterpret_cast<DEVMODEW*>(m_bbTelemetryDevmodeCopy.data()));
  }
  const TelemetryFeatureList kvPairs = CollectTelemetryFeatureTrackingData(rFeatureServices);
  if (!kvPairs.empty()) PevPut(rXOemPdev, u"JobAttr", FormatTelemetryJobAttributes(kvPairs));

  // Copies: the application's unless the job overrides them.
  int iCopies = 0;
  const SettingIdentifier koSelection(DataModelIds::FEAT_COPIES_SELECTION);
  const bool kfOverride = rFeatureServices.IsFeatureSupported(koSelection, true) &&
                          rFeatureServices.GetOptionFeature(koSelection).GetValue().GetAsQtsyString().Compare(
                              u"Override-Application-Copies") == 0;
  // An unsupported copies feature leaves iCopies at 0, and NumberCopies is still recorded with
  // that value.
  const SettingIdentifier koCopies(kfOverride ? DataModelIds::FEAT_COPIES
                                              : DataModelIds::FEAT_MS_COPIES);
  if (rFeatureServices.IsFeatureSupported(koCopies, true))
    rFeatureServices.GetIntegerFeature(koCopies).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
  rXOemPdev.m_mapTelemetryNumbers.emplace(CXString(u"NumberCopies"), static_cast<double>(iCopies));

  CXString csApplication;
  if (rPrivateDevmode.GetStringItem(kPevCallingApplicationItem, csApplication) && !csApplication.IsEmpty()) {
    CXString csVersion;
    rPrivateDevmode.GetStringItem(kPevCallingApplicationVersionItem, csVersion);
    // An empty version is recorded as such, but without an application name neither entry is made.
    PevPut(rXOemPdev, u"CallingAppVersion", csVersion);
    PevPut(rXOemPdev, u"CallingApplication", csApplication);
  }

  CXString csLanguage;
  const SettingIdentifier koLanguage(DataModelIds::FEAT_LANGUAGE);
  if (rFeatureServices.IsFeatureSupported(koLanguage, true))
    csLanguage = rFeatureServices.GetOptionFeature(koLanguage).GetValue().GetAsQtsyString();
  PevPut(rXOemPdev, u"ClientAppLang", TextResourceLoader::GetTelemetryStringForLanguage(csLanguage));
}
