// Display names of platform codes for debug messages.
#include "Devmode.h"
#include "OrdanUtilities.h"

namespace {

struct CodeName {
  DWORD dwCode;
  LPCWSTR pszName;
};

constexpr CodeName kDeviceCapabilities[] = {
    {1, u"DC_FIELDS"},
    {2, u"DC_PAPERS"},
    {3, u"DC_PAPERSIZE"},
    {4, u"DC_MINEXTENT"},
    {5, u"DC_MAXEXTENT"},
    {6, u"DC_BINS"},
    {7, u"DC_DUPLEX"},
    {10, u"DC_VERSION"},
    {12, u"DC_BINNAMES"},
    {13, u"DC_ENUMRESOLUTIONS"},
    {14, u"DC_FILEDEPENDENCIES"},
    {16, u"DC_PAPERNAMES"},
    {17, u"DC_ORIENTATION"},
    {18, u"DC_COPIES"},
    {19, u"DC_BINADJUST (Win9x only.)"},
    {20, u"DC_EMF_COMPLIANT"},
    {21, u"DC_DATATYPE_PRODUCED"},
    {22, u"DC_COLLATE"},
    {23, u"DC_MANUFACTURER"},
    {24, u"DC_MODEL"},
    {25, u"DC_PERSONALITY"},
    {26, u"DC_PRINTRATE"},
    {27, u"DC_PRINTRATEUNIT"},
    {28, u"DC_PRINTERMEM"},
    {29, u"DC_MEDIAREADY"},
    {30, u"DC_STAPLE"},
    {31, u"DC_PRINTRATEPPM"},
    {32, u"DC_COLORDEVICE"},
    {33, u"DC_NUP"},
    {34, u"DC_MEDIATYPENAMES"},
    {35, u"DC_MEDIATYPES"},
    // The driver's own indices, answered through the same call.
    {0xFFED, u"ODQ_DC_BINS_MAPPING_STATUS"},
    {0xFFF0, u"ODQ_DC_BINNAMES_INTERNAL"},
    {0xFFF1, u"ODQ_DC_BINS_INTERNAL"},
    {0xFFF4, u"ODQ_DC_FORMSDATABASE"},
    {0xFFF5, u"ODQ_DC_PAPER_DATABASE"},
    {0xFFF6, u"ODQ_DC_BINNAMES_MULTI_SZ"},
    {0xFFF7, u"ODQ_DC_ENUMRESOLUTIONS"},
    {0xFFF8, u"ODQ_DC_MEDIAREADY_MULTI_SZ"},
    {0xFFF9, u"ODQ_DC_PAPERNAMES_MULTI_SZ"},
    {0xFFFA, u"ODQ_DC_COLORDEVICE"},
    {0xFFFB, u"ODQ_DC_BINVALUEENUMPAIRS"},
    {0xFFFC, u"ODQ_DC_BINVALUEENUMS"},
    {0xFFFD, u"ODQ_DC_DEVICECOLLATE"},
    {0xFFFE, u"ODQ_DC_OPTIONS"},
    {0xFFFF, u"ODQ_DC_GETOPTION"},
};

constexpr LPCWSTR kDocumentEvents[] = {
    u"DOCUMENTEVENT_CREATEDCPRE",  u"DOCUMENTEVENT_CREATEDCPOST", u"DOCUMENTEVENT_RESETDCPRE",
    u"DOCUMENTEVENT_RESETDCPOST",  u"DOCUMENTEVENT_STARTDOCPRE",  u"DOCUMENTEVENT_STARTPAGE",
    u"DOCUMENTEVENT_ENDPAGE",      u"DOCUMENTEVENT_ENDDOCPRE",    u"DOCUMENTEVENT_ABORTDOC",
    u"DOCUMENTEVENT_DELETEDC",     u"DOCUMENTEVENT_ESCAPE",       u"DOCUMENTEVENT_ENDDOCPOST",
    u"DOCUMENTEVENT_STARTDOCPOST", u"DOCUMENTEVENT_QUERYFILTER",
};

constexpr LPCWSTR kXpsDocumentEvents[] = {
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE",
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRE",
    u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE",
    u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEPOST",
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPOST",
    u"DOCUMENTEVENT_XPS_CANCELJOB",
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPRE",
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPRE",
    u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPRE",
    u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPOST",
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPOST",
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPOST",
    u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPOST",
    u"DOCUMENTEVENT_QUERYFILTER",
};

// The names of dmFields bits 0 to 29.
constexpr LPCWSTR kDmFields[] = {
    u"DM_ORIENTATION",
    u"DM_PAPERSIZE",
    u"DM_PAPERLENGTH",
    u"DM_PAPERWIDTH",
    u"DM_SCALE",
    u"DM_POSITION",
    u"DM_NUP",
    u"DM_DISPLAYORIENTATION",
    u"DM_COPIES",
    u"DM_DEFAULTSOURCE",
    u"DM_PRINTQUALITY",
    u"DM_COLOR",
    u"DM_DUPLEX",
    u"DM_YRESOLUTION",
    u"DM_TTOPTION",
    u"DM_COLLATE",
    u"DM_FORMNAME",
    u"DM_LOGPIXELS",
    u"DM_BITSPERPEL",
    u"DM_PELSWIDTH",
    u"DM_PELSHEIGHT",
    u"DM_DISPLAYFLAGS",
    u"DM_DISPLAYFREQUENCY",
    u"DM_ICMMETHOD",
    u"DM_ICMINTENT",
    u"DM_MEDIATYPE",
    u"DM_DITHERTYPE",
    u"DM_PANNINGWIDTH",
    u"DM_PANNINGHEIGHT",
    u"DM_DISPLAYFIXEDOUTPUT",
};
static_assert(sizeof(kDmFields) / sizeof(kDmFields[0]) == 30, "30 field bits");

constexpr WCHAR kEmpty[] = u"";

}  // namespace

namespace OrdanUtilities {

LPCWSTR DeviceCapabilitiesString(DWORD dwCapability) {
  for (const CodeName& entry : kDeviceCapabilities)
    if (entry.dwCode == dwCapability) return entry.pszName;
  return u"Unknown capability";
}

LPCWSTR DocumentEventString(int iEvent) {
  if (iEvent >= 1 && iEvent <= 14) return kDocumentEvents[iEvent - 1];
  return u"Unknown Document Event";
}

LPCWSTR XpsDocumentEventString(int iEvent) {
  if (iEvent >= 1 && iEvent <= 14) return kXpsDocumentEvents[iEvent - 1];
  return u"Unknown XPS Document Event";
}

CXString DevmodeDmFieldString(const DEVMODEW* pDevmode) {
  if (pDevmode == nullptr) return CXString(u"Undefined");
  CXString csText;
  int cNames = 0;
  for (int iBit = 0; iBit < 30; ++iBit) {
    if ((pDevmode->dmFields & (DWORD(1) << iBit)) == 0) continue;
    if (!csText.IsEmpty()) csText += u"|";
    csText += kDmFields[iBit];
    if (++cNames % 8 == 0) csText += u"\n";
  }
  return csText;
}

CXString GetDisplayableFileVersion(ULONGLONG ullVersion) {
  const DWORD dwMajor = DWORD((ullVersion >> 48) & 0xFFFF);
  const DWORD dwMinor = DWORD((ullVersion >> 32) & 0xFFFF);
  const DWORD dwBuild = DWORD((ullVersion >> 16) & 0xFFFF);
  const DWORD dwRevision = DWORD(ullVersion & 0xFFFF);
  return formatString(u"%ld.%ld.%ld.%ld", LONG(dwMajor), LONG(dwMinor), LONG(dwBuild), LONG(dwRevision));
}

LPCWSTR QHTRegistryFunctionString(USHORT) { return kEmpty; }
LPCWSTR DevmodeModeString(DWORD) { return kEmpty; }
LPCWSTR HkeyString(_HKEYREGISTRY_) { return kEmpty; }

}  // namespace OrdanUtilities
