/*
 * Turns a tagged watermark description, or a plain annotation text, into a record with font,
 * colour, angle and position, and reads the watermark and LAN fax files and the data of a print
 * job. SetPageSize has to come first, because both layouts place their text from the page size
 * stored in the records. A description is parsed under the user's token, with model settings
 * supplying what its tags do not, and the result may be kept until the tickets change. Annotations
 * are laid out anew on each request into a record of their own, though both paths share the
 * portrait flag. The file readers build their paths from the user's application directory and
 * remember them in members.
 */
#include "XpsFilterPrintTicketWatermarkImpl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "AtlException.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "Bstr.h"
#include "ByteBuffer.h"
#include "ClientJobDataReaderWriter.h"
#include "Crc32.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "PlatformArithmetic.h"
#include "PlatformLocaleFormats.h"
#include "PlatformProfile.h"
#include "PlatformShell.h"
#include "PlatformTime.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "SetThreadTokenWrapper.h"
#include "UTF8Ini.h"
#include "User.h"

using PrintSchema::Watermark::WatermarkData;

namespace {

// Values of the description's IniDataType tag. The first marks a description whose result may be
// cached; the second takes its draw mode from its own tag and not from the model.
constexpr int kiWmDescriptionWatermark = 37;
constexpr int kiWmDescriptionLanFax = 38;
constexpr int kiWmIniBufferLength = 512;
// A recipient structure and its two texts.
constexpr UINT kuLanFaxRecipientSize = 504;
// Byte offsets, with the end exclusive: the name has 64 bytes or 32 UTF-16 units, the number 432
// bytes or 216 units.
constexpr size_t kcbLanFaxNameStart = 4, kcbLanFaxNameEnd = 68;
constexpr size_t kcbLanFaxNumberStart = 68, kcbLanFaxNumberEnd = 500;

// The value of one tag of a description; absent when either tag is missing
// or the value is blank.
class WmDescription {
 public:
  explicit WmDescription(const CXString& krcsText) : m_csText(krcsText) {}

  // Takes the text between the first opening and the first closing tag. In "<Type>2</Type>" the
  // opening tag is at 0 and 6 long, the closing one at 7, so Mid(6, 1) gives "2". A closing tag
  // that comes first counts as absent. A blank value returns false but has already been written to
  // rcsValue.
  bool Text(LPCWSTR pszTag, CXString& rcsValue) const {
    const CXString csStart = CXString(u"<") + pszTag + u">";
    const CXString csEnd = CXString(u"</") + pszTag + u">";
    const int iStartTag = m_csText.Find(csStart.GetLpcwstr());
    const int iEnd = m_csText.Find(csEnd.GetLpcwstr());
    if (iStartTag < 0 || iEnd < 0) return false;
    const int iStart = iStartTag + csStart.GetLength();
    if (iEnd - iStart <= 0) return false;
    rcsValue = m_csText.Mid(iStart, iEnd - iStart);
    return !rcsValue.IsBlank();
  }
  // Rounded to the nearest whole number, halves upward.
  bool Int(LPCWSTR pszTag, int& riValue) const {
    CXString csValue;
    // On failure riValue keeps what the caller put there, so a default can be set before the call.
    if (!Text(pszTag, csValue)) return false;
    riValue = Number(csValue, false).GetIntValue(0.499999);
    return true;
  }
  bool Double(LPCWSTR pszTag, double& rdValue) const {
    CXString csValue;
    if (!Text(pszTag, csValue)) return false;
    rdValue = Number(csValue, false).GetDoubleValue();
    return true;
  }

 private:
  CXString m_csText;
};

// A BSTR field takes a copy of the text; out of memory throws the HRESULT.
void WmReplaceBstr(BSTR& rbstr, const CXString& krcsText) {
  // The new string is allocated before the old one is freed, so running out of memory leaves the
  // field with its valid old text. The field owns the copy.
  BSTR bstrNew = SysAllocStringLen(krcsText.GetLpcwstr(), static_cast<UINT>(krcsText.GetLength()));
  if (bstrNew == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  SysFreeString(rbstr);
  rbstr = bstrNew;
}

// For example 2.346 becomes 234.6, then 235.1 with the half added, is floored to 235 and gives
// 2.35.
double WmRoundTwoDecimals(double d) { return std::floor(d * 100.0 + 0.5) / 100.0; }

// The effective media size of the job in DIPs; 0 when the model holds none.
void WmEffectiveMediaSize(const AttributeBytesIndexedList& kroList, double& rdWidth, double& rdHeight) {
  // Cleared first, so each early return below reports that there is no size.
  rdWidth = rdHeight = 0;
  AttributeBytesIndexedList oEffective, oMediaCol;
  if (!kroList.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective)) return;
  if (!oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMediaCol)) return;
  Dimension oWidth(0.0, Dimension::UNITS_INCHES), oHeight(0.0, Dimension::UNITS_INCHES);
  bool fFound = false;
  oMediaCol.GetPaperSizeValues(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oWidth, oHeight, &fFound);
  if (!fFound) return;
  // 96 DIPs to the inch: 8.5 inches give 816.
  rdWidth = oWidth.GetDoubleValue(Dimension::UNITS_INCHES) * 96.0;
  rdHeight = oHeight.GetDoubleValue(Dimension::UNITS_INCHES) * 96.0;
}

// A UTF-16 text of a structure's field, ended by its first NUL or the
// field's end.
CXString WmFieldText(const BYTE* pbStruct, size_t cbStart, size_t cbEnd) {
  CXString csText;
  // Stops while a whole pair still fits. For the field from 4 to 68 the last pair is bytes 66 and
  // 67, so a name without a NUL ends after 32 characters and does not run into the number.
  for (size_t cb = cbStart; cb + 1 < cbEnd; cb += 2) {
    // Put together low byte first, which needs no aligned pointer into the byte array.
    const WCHAR wc = static_cast<WCHAR>(pbStruct[cb] | (pbStruct[cb + 1] << 8));
    if (wc == 0) break;
    csText += wc;
  }
  return csText;
}

// _wtoi: blanks, a sign and the leading decimal digits; 0 when none; clamped.
int WmLeadingInt(const CXString& krcsText) {
  LPCWSTR p = krcsText.GetLpcwstr();
  if (p == nullptr) return 0;
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  bool fNegative = false;
  if (*p == u'+' || *p == u'-') fNegative = *p++ == u'-';
  long long ll = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    ll = ll * 10 + (*p - u'0');
    // Held at 2147483648 during the loop so that long digit runs cannot overflow the 64-bit value.
    // That bound is one above INT_MAX, so a negated value can still reach INT_MIN, while a
    // positive one is cut to INT_MAX below. A text such as " -12px" gives -12.
    if (ll > static_cast<long long>(INT_MAX) + 1) ll = static_cast<long long>(INT_MAX) + 1;
  }
  if (fNegative) ll = -ll;
  if (ll > INT_MAX) ll = INT_MAX;
  return static_cast<int>(ll);
}

// The numbers n of the file's "Recipient_<n>" keys (as "%d" writes them)
// from 1 to the count, ascending and once each.
std::vector<UINT> WmRecipientNumbers(LPCWSTR pszFile, UINT uCount) {
  std::vector<WCHAR> vKeys(4096);
  for (;;) {
    // A null key name asks for the names of all keys in the section, each ended by a NUL and the
    // list by a second one.
    const DWORD cch = ::GetPrivateProfileStringW(u"Recipients", nullptr, u"", vKeys.data(),
                                                 static_cast<DWORD>(vKeys.size()), pszFile);
    // A list cut short is reported as the buffer size less 2, so anything smaller is complete.
    // Otherwise the buffer grows fourfold, from 4096 up to 2^26 characters, where the loop ends
    // whatever the result.
    if (cch + 2 < vKeys.size() || vKeys.size() >= (1u << 26)) break;
    vKeys.assign(vKeys.size() * 4, 0);
  }
  std::vector<UINT> vNumbers;
  static const char16_t kszPrefix[] = u"recipient_";
  // Steps from one name to the next over its NUL; the empty name at the end of the list stops the
  // loop.
  for (const WCHAR* p = vKeys.data(); *p != 0; p += std::char_traits<char16_t>::length(p) + 1) {
    size_t i = 0;
    for (; kszPrefix[i] != 0; ++i) {
      // The prefix is compared without regard to ASCII case. A name shorter than the prefix
      // differs at its NUL, so nothing beyond it is read.
      WCHAR c = p[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
      if (c != kszPrefix[i]) break;
    }
    // A first digit from 1 to 9 rules out signs and leading zeros: "Recipient_01" is not a key
    // that "%d" writes, so the later lookup by number would not find it.
    if (kszPrefix[i] != 0 || p[i] < u'1' || p[i] > u'9') continue;
    ULONGLONG ull = 0;
    // Stops as soon as the value passes the count, so it cannot overflow. With a count of 12,
    // "Recipient_123" runs through 1, 12 and 123 and is then rejected by the range test.
    for (; p[i] >= u'0' && p[i] <= u'9' && ull <= uCount; ++i) ull = ull * 10 + (p[i] - u'0');
    if (p[i] == 0 && ull >= 1 && ull <= uCount) vNumbers.push_back(static_cast<UINT>(ull));
  }
  // Sorted first because unique drops equal values only when they are neighbours.
  std::sort(vNumbers.begin(), vNumbers.end());
  vNumbers.erase(std::unique(vNumbers.begin(), vNumbers.end()), vNumbers.end());
  return vNumbers;
}

// The information context of the printer, by driver name when it can be had.
HDC WmCreateInformationContext(HANDLE hPrinter, const CXString& krcsPrinterName, bool fWithoutDriverName,
                               bool& rfDriverNameMissing) {
  // Returns null on failure; otherwise the caller owns the context and must release it with
  // DeleteDC. When the driver's name is missing, fWithoutDriverName decides whether the printer
  // name alone may be tried. With a known driver name that second attempt is made in either case.
  rfDriverNameMissing = false;
  CXString csDriver;
  CXString csWhy;
  try {
    PrintDriver oDriver;
    csDriver = oDriver.GetDriverName(hPrinter);
    if (csDriver.IsEmpty()) csWhy = u"the driver's name could not be read";
  } catch (const ExceptionPrintDriverFailure& kroException) {
    // A driver failure is treated like an empty name, so both take the same path below; exceptions
    // of other types pass to the caller.
    csDriver.Empty();
    csWhy = kroException.GetExceptionMesage();
  }
  if (csDriver.IsEmpty()) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"WatermarkPTHandler - Unable to create a DC by device name because %s",
                csWhy.GetLpcwstr());
    rfDriverNameMissing = true;
    if (!fWithoutDriverName) return nullptr;
    return CreateICW(nullptr, krcsPrinterName.GetLpcwstr(), nullptr, nullptr);
  }
  HDC hdc = CreateICW(csDriver.GetLpcwstr(), krcsPrinterName.GetLpcwstr(), nullptr, nullptr);
  if (hdc == nullptr) hdc = CreateICW(nullptr, krcsPrinterName.GetLpcwstr(), nullptr, nullptr);
  return hdc;
}

// The text's extent in the font and the font's descent.
void WmMeasure(HDC hdc, const LOGFONTW& krlf, BSTR bstrText, SIZE& rsize, LONG& rlDescent) {
  // Zero extents are the answer when the font cannot be created, so callers need no separate error
  // path.
  rsize = SIZE{0, 0};
  rlDescent = 0;
  const HFONT hFont = CreateFontIndirectW(&krlf);
  if (hFont == nullptr) return;
  const HGDIOBJ hOld = SelectObject(hdc, hFont);
  // The length comes from the BSTR itself, so no terminator is searched for.
  GetTextExtentPoint32W(hdc, bstrText, static_cast<int>(SysStringLen(bstrText)), &rsize);
  TEXTMETRICW tm{};
  if (GetTextMetricsW(hdc, &tm)) rlDescent = tm.tmDescent;
  // The font has to be deselected before it is deleted, since GDI does not let go of an object
  // still selected in a context.
  if (hOld != nullptr) SelectObject(hdc, hOld);
  DeleteObject(hFont);
}

// The impersonation result of the thread: S_OK when acting as the user.
HRESULT WmImpersonationResult() {
  if (SetThreadTokenWrapper::IsThisThreadImpersonating()) return S_OK;
  // With a last error of 0 the macro yields S_OK, which would read as successful impersonation;
  // the check below turns that into E_FAIL.
  const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
  // A failure the platform does not name is still a failure.
  return FAILED(hr) ? hr : E_FAIL;
}

}  // namespace

// The default text is a marker handed to the INI reader: getting it back means the key is missing,
// which an empty default could not tell from an empty value.
XpsFilterPrintTicketWatermarkImpl::XpsFilterPrintTicketWatermarkImpl()
    : m_iPortrait(1), m_sIniDefault(u"!@*^%&$#") {}

XpsFilterPrintTicketWatermarkImpl::~XpsFilterPrintTicketWatermarkImpl() = default;

const WatermarkData& XpsFilterPrintTicketWatermarkImpl::ParseWatermarkData(
    CXString* pcsDescription, PrintSchema::PageOrientation::EOrientationOption eOrientation, bool* pfFound,
    HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized());
  HRESULT hr = S_OK;
  // A matching counter returns the stored record at once, without looking at the description, its
  // orientation or even whether the pointer is null.
  if (!(m_PtChangeCounter.IsInitialized() && m_PtChangeCounter == m_WmChangeCounter)) {
    if (pcsDescription == nullptr) {
      hr = E_POINTER;
    } else {
      // Lives until the end of the block, so that it covers the whole parse, with its opening of
      // the printer.
      SetThreadTokenWrapper oImpersonation(m_hUserToken);
      hr = WmImpersonationResult();
      if (SUCCEEDED(hr)) ParseWatermarkDescription(*pcsDescription, eOrientation);
    }
  }
  // With a status pointer the result comes back as S_OK here and nothing is thrown; the caller
  // then receives the record as it stands and must look at the status.
  hr = DoStandardStatusReturnProcessing(hr, pfFound, phrStatus);
  if (FAILED(hr)) X_THROW_COM(hr, u"OrdanComException: ");
  return m_WatermarkData;
}

// Fills the record in place. A tag that is absent mostly leaves its field with the value it had,
// so the order matters: the type picks the branch, the font must be complete before the text is
// measured, and the measured size gives the position.
void XpsFilterPrintTicketWatermarkImpl::ParseWatermarkDescription(
    const CXString& krcsDescription, PrintSchema::PageOrientation::EOrientationOption eOrientation) {
  WatermarkData& rData = m_WatermarkData;
  rData.hUserToken = m_hUserToken;
  // Set before anything can return early. Type 4 matches neither the image branch nor the text
  // branch below.
  rData.eType = 4;
  Printer oPrinter;
  const HANDLE hPrinter = oPrinter.TryToCreateHandle(m_strPrinterName.GetLpcwstr(), nullptr);
  // Leaves before the cache guard exists, so a printer that could not be opened is tried again on
  // the next call.
  if (!Printer::IsValidHandle(hPrinter)) return;

  const WmDescription oDescription(krcsDescription);
  int iIniDataType = -1;
  if (!oDescription.Int(u"IniDataType", iIniDataType)) iIniDataType = -1;
  // Only the job's own watermark is kept across calls of one ticket state.
  struct CacheOnReturn {
    XpsFilterPrintTicketWatermarkImpl& rSelf;
    bool fCache;
    // Runs on each way out after this point, early returns included, so a description of the
    // cached kind is not parsed again until the next Initialize, even if it stopped halfway.
    ~CacheOnReturn() {
      if (fCache) rSelf.m_WmChangeCounter = rSelf.m_PtChangeCounter;
    }
  } oCache{*this, iIniDataType == kiWmDescriptionWatermark};

  const AttributeBytesIndexedList& kroModel = GetAttributeBytesIndexedListRef();
  int iDrawMode = 0;
  bool fDrawMode = false;
  if (iIniDataType == kiWmDescriptionLanFax) {
    // When this tag is missing, fDrawMode stays false and the record keeps its draw mode.
    fDrawMode = oDescription.Int(u"DrawMode", iDrawMode);
  } else {
    iDrawMode = kroModel.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK_DRAWMODE));
    fDrawMode = true;
  }
  if (fDrawMode) {
    if (iDrawMode == DataModelIds::VAL_WATERMARK_DRAWMODE_BACKGROUND) rData.eDrawMode = 0;
    if (iDrawMode == DataModelIds::VAL_WATERMARK_DRAWMODE_BLENDED) rData.eDrawMode = 1;
    if (iDrawMode == DataModelIds::VAL_WATERMARK_DRAWMODE_FOREGROUND) rData.eDrawMode = 2;
  }
  if (kroModel.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK_FIRSTPAGE)) ==
      DataModelIds::VAL_WATERMARK_FIRSTPAGE_WM_FIRST_PAGE_ONLY_ON)
    rData.bFirstPageOnly = true;

  int iType = 4;
  // Type -1 is read as 0, a plain text. Without the tag iType stays 4, and the method returns
  // after storing it.
  if (oDescription.Int(u"Type", iType) && iType == -1) iType = 0;
  rData.eType = iType;
  int iValue = 0;
  double dValue = 0;
  CXString csValue;
  if (iType == 2) {
    if (oDescription.Text(u"ImageFile", csValue)) WmReplaceBstr(rData.ImageData.bstrImageFile, csValue);
    if (oDescription.Int(u"Density", iValue)) rData.Density = iValue;
    // The tag counts in 254ths: 127 gives 0.5 and 254 gives 1.
    if (oDescription.Int(u"Scale", iValue)) rData.fScale = static_cast<float>(iValue / 254.0);
    // A scale of zero would make the image vanish, so it is replaced by full size.
    if (rData.fScale == 0.0f) rData.fScale = 1.0f;
    if (oDescription.Double(u"XOffset", dValue)) rData.XOffset = dValue / 100.0 * 96.0;
    // Offsets are hundredths of an inch turned into DIPs, with the vertical sign reversed: 50
    // gives 48 across, but -48 here.
    if (oDescription.Double(u"YOffset", dValue)) rData.YOffset = -(dValue / 100.0 * 96.0);
    return;
  }
  if (iType != 0 && iType != 1) return;

  bool fDriverNameMissing = false;
  // Unlike the annotation path, this one does not fall back to the printer name alone when the
  // driver's name is missing.
  const HDC hdc = WmCreateInformationContext(hPrinter, m_strPrinterName, false, fDriverNameMissing);
  if (hdc == nullptr) return;

  double dMediaWidth = 0, dMediaHeight = 0;
  WmEffectiveMediaSize(kroModel, dMediaWidth, dMediaHeight);
  const double dPageWidth = rData.PageWidth, dPageHeight = rData.PageHeight;
  int iPortrait = 0;
  if (!oDescription.Int(u"Portrait", iPortrait)) iPortrait = 0;
  // Any value but 1 counts as not portrait. The member is compared by number with the requested
  // orientation below.
  m_iPortrait = iPortrait == 1 ? 1 : 0;

  double dX = 0, dY = 0;
  const bool fX = oDescription.Double(u"XOffset", dX), fY = oDescription.Double(u"YOffset", dY);
  // The sizes are compared exactly. If the orientation matches too, the offsets were made for this
  // very page and need only the change of unit.
  if (eOrientation == m_iPortrait && dMediaWidth == dPageWidth && dMediaHeight == dPageHeight) {
    if (fX) rData.XOffset = dX / 100.0 * 96.0;
    if (fY) rData.YOffset = -(dY / 100.0 * 96.0);
  } else if ((eOrientation == PrintSchema::PageOrientation::Portrait ||
              eOrientation == PrintSchema::PageOrientation::Landscape) &&
             dMediaWidth > 0 && dMediaHeight > 0 && dPageWidth > 0 && dPageHeight > 0) {
    // Rescaled between the aspect ratios; without a media size the offsets stay.
    const double dPageRatio = dPageWidth / dPageHeight, dMediaRatio = dMediaWidth / dMediaHeight;
    // For a page of 816 by 1056 on media of 1056 by 1632 the ratios are about 0.773 and 0.647.
    // Portrait then scales by 1.194, so an offset of 100 becomes 114.6 DIPs; landscape uses the
    // inverse, 0.837, and gives 80.4.
    const double dRatio = eOrientation == PrintSchema::PageOrientation::Portrait ? dPageRatio / dMediaRatio
                                                                                : dMediaRatio / dPageRatio;
    if (fX) rData.XOffset = dX / 100.0 * dRatio * 96.0;
    if (fY) rData.YOffset = -(dY / 100.0 * dRatio * 96.0);
  }

  LOGFONTW& rFont = rData.TextData.Font;
  if (oDescription.Int(u"FontHeight", iValue)) rData.TextData.FontSize = iValue;
  if (oDescription.Int(u"Density", iValue)) rData.Density = iValue;
  // Points become DIPs, and the minus sign asks GDI for the character height without internal
  // leading: 48 points give -64. It has to follow the reading of FontHeight and is computed even
  // when that tag is absent.
  rFont.lfHeight = -MulDiv(rData.TextData.FontSize, 96, 72);
  if (oDescription.Int(u"FontEsc", iValue)) rFont.lfEscapement = rFont.lfOrientation = iValue;
  if (oDescription.Int(u"FontWeight", iValue)) rFont.lfWeight = iValue;
  if (oDescription.Int(u"FontItalic", iValue)) rFont.lfItalic = static_cast<BYTE>(iValue);
  if (oDescription.Int(u"FontUnderline", iValue)) rFont.lfUnderline = static_cast<BYTE>(iValue);
  if (oDescription.Int(u"FontStrikeOut", iValue)) rFont.lfStrikeOut = static_cast<BYTE>(iValue);
  if (oDescription.Int(u"FontCharSet", iValue)) rFont.lfCharSet = static_cast<BYTE>(iValue);
  if (oDescription.Text(u"FontFace", csValue)) {
    // Cut to 31 characters to leave room for the terminator. The loop then writes the whole array,
    // so nothing of a longer earlier name remains.
    const int cch = csValue.GetLength() < LF_FACESIZE - 1 ? csValue.GetLength() : LF_FACESIZE - 1;
    for (int i = 0; i < LF_FACESIZE; ++i) rFont.lfFaceName[i] = i < cch ? csValue[i] : 0;
  }

  // A missing channel counts as 0, so a description without colour tags comes out black.
  int iRed = 0, iGreen = 0, iBlue = 0;
  if (!oDescription.Int(u"Red", iRed)) iRed = 0;
  if (!oDescription.Int(u"Green", iGreen)) iGreen = 0;
  if (!oDescription.Int(u"Blue", iBlue)) iBlue = 0;
  rData.TextData.strColor = Number::ConvertColorRefToHexString(RGB(iRed, iGreen, iBlue));
  // The escapement is in tenths of a degree and turns the other way: 450 gives -45. The division
  // is in whole numbers, so 455 gives -45 as well.
  rData.Angle = rFont.lfEscapement / -10;

  if (iType == 0) {
    // An absent or blank text empties the field, so the text of an earlier parse is not shown.
    if (!oDescription.Text(u"OdqWmText", csValue)) csValue.Empty();
    WmReplaceBstr(rData.TextData.bstrText, csValue);
  } else {
    int iFormat = 0;
    // For type 1 the same tag holds the number of a time stamp format, not the text itself; a
    // value outside 1 to 7 becomes 0.
    if (!oDescription.Int(u"OdqWmText", iFormat) || iFormat < 1 || iFormat > 7) iFormat = 0;
    FILETIME ftNow{};
    GetSystemTimeAsFileTime(&ftNow);
    WmReplaceBstr(rData.TextData.bstrText, GetDateTime(static_cast<ETimeStampFormat>(iFormat), &ftNow));
  }

  SIZE size{};
  LONG lDescent = 0;
  WmMeasure(hdc, rFont, rData.TextData.bstrText, size, lDescent);
  DeleteDC(hdc);
  // Centres the text: 200 wide on a page of 816 starts at 308.
  rData.fTextX = static_cast<float>((dPageWidth - size.cx) / 2.0);
  // This is the baseline, not the top. With a height of 40, a descent of 8 and a page of 1056, the
  // centred box reaches down to 548 and the baseline lies at 540.
  rData.fTextY = static_cast<float>((size.cy + dPageHeight) / 2.0 - lDescent);
  rData.fTextWidth = static_cast<float>(size.cx);
  rData.fTextHeight = static_cast<float>(size.cy);
}

const WatermarkData& XpsFilterPrintTicketWatermarkImpl::ParseAnnotationWatermarkData(
    CXString* pcsText, ByteBuffer* pbufUnused, bool* pfFound, HRESULT* phrStatus,
    PrintSchema::PageOrientation::EOrientationOption eOrientation, bool* pfUpsideDown, bool fSwapOrientation) {
  HRESULT hr = S_OK;
  // Both pointers have to be given, or the result is E_POINTER and no layout takes place.
  if (pcsText == nullptr || pbufUnused == nullptr) {
    hr = E_POINTER;
  } else {
    SetThreadTokenWrapper oImpersonation(m_hUserToken);
    if (SetThreadTokenWrapper::IsThisThreadImpersonating())
      LayOutAnnotation(*pcsText, eOrientation, pfUpsideDown != nullptr && *pfUpsideDown, fSwapOrientation);
  }
  // Simpler than the shared status convention: the two outputs are set independently, and a
  // failure is thrown when no status pointer was passed.
  if (pfFound != nullptr) *pfFound = SUCCEEDED(hr);
  if (phrStatus != nullptr) {
    *phrStatus = hr;
  } else if (FAILED(hr)) {
    X_THROW_COM(hr, u"OrdanComException: ");
  }
  return m_AnnotationData;
}

// Lays the text out in a fixed small font. The direction is settled first, because it decides the
// escapement, whether the page sides are exchanged and which placement rule applies.
void XpsFilterPrintTicketWatermarkImpl::LayOutAnnotation(const CXString& krcsText,
                                                         PrintSchema::PageOrientation::EOrientationOption eOrientation,
                                                         bool fUpsideDown, bool fSwapOrientation) {
  WatermarkData& rData = m_AnnotationData;
  m_iPortrait = eOrientation;
  rData.hUserToken = m_hUserToken;
  rData.eType = 0;
  Printer oPrinter;
  const HANDLE hPrinter = oPrinter.TryToCreateHandle(m_strPrinterName.GetLpcwstr(), nullptr);
  if (!Printer::IsValidHandle(hPrinter)) return;
  bool fDriverNameMissing = false;
  // Here the printer name alone is good enough, so a missing driver name does not stop the
  // annotation.
  const HDC hdc = WmCreateInformationContext(hPrinter, m_strPrinterName, true, fDriverNameMissing);
  if (hdc == nullptr) return;

  const AttributeBytesIndexedList& kroModel = GetAttributeBytesIndexedListRef();
  rData.bFirstPageOnly = kroModel.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_IDENTIFICATION)) ==
                         DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE;
  WmReplaceBstr(rData.TextData.bstrText, krcsText);
  rData.Density = 100;
  rData.TextData.FontSize = 9;
  LOGFONTW& rFont = rData.TextData.Font;
  // 9 points give -12, by the same conversion as for the watermark font.
  rFont.lfHeight = -MulDiv(9, 96, 72);
  if (fSwapOrientation) m_iPortrait = m_iPortrait == 0 ? 1 : 0;
  // Anything but landscape is written level, landscape at 90 degrees, and upside down overrides
  // both with 180. The record's angle becomes 0, -90 or -180.
  LONG lEscapement = m_iPortrait == 0 ? 900 : 0;
  if (fUpsideDown) lEscapement = 1800;
  rFont.lfEscapement = rFont.lfOrientation = lEscapement;
  const char16_t kszFace[] = u"Helvetica";
  // The name has 9 letters; the rest of the array is filled with zeros, which also ends it.
  for (int i = 0; i < LF_FACESIZE; ++i) rFont.lfFaceName[i] = i < 9 ? kszFace[i] : 0;
  rData.Angle = lEscapement / -10;

  SIZE size{};
  LONG lDescent = 0;
  WmMeasure(hdc, rFont, rData.TextData.bstrText, size, lDescent);
  DeleteDC(hdc);

  // Done after the flag was flipped, so it applies when the flipped result is landscape. The
  // exchange is made in the record itself and lasts until the next SetPageSize.
  if (fSwapOrientation && m_iPortrait == 0) std::swap(rData.PageWidth, rData.PageHeight);
  const double dWidth = rData.PageWidth / 96.0;
  double dHeight = rData.PageHeight / 96.0;
  const bool fNoMargins = kroModel.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS)) ==
                          DataModelIds::VAL_MARGINS_NONE;
  // Takes 1 mm off the height, or 2 mm when margins are off. A height of 11 inches becomes 10.96
  // or 10.92 after rounding.
  dHeight -= (fNoMargins ? 2.0 : 1.0) / 25.4;
  // The origin is in micrometres, 25400 to the inch, and is rounded to hundredths of an inch
  // before it becomes DIPs: 6350 gives 0.25 inch and then 24.
  const double dOriginX = WmRoundTwoDecimals(rData.PageImageable.OriginWidth / 25400.0) * 96.0;
  const double dOriginY = WmRoundTwoDecimals(rData.PageImageable.OriginHeight / 25400.0) * 96.0;
  // Whole-number division: a height of 15 gives 7.
  const LONG lHalf = size.cy / 2;
  const double dW = WmRoundTwoDecimals(dWidth), dH = WmRoundTwoDecimals(dHeight);
  if (m_iPortrait == 1) {
    const bool fOutlines =
        kroModel.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT_OUTLINES)) ==
        DataModelIds::VAL_PAGE_LAYOUT_OUTLINES_ON;
    rData.fTextX = static_cast<float>(dOriginX);
    // The baseline lies below the origin by 1.5 halves of the text height, or by 2 with page
    // outlines on, which moves it further down. A height of 16 gives 12 or 16.
    rData.fTextY = static_cast<float>(dOriginY + (fOutlines ? 2.0 : 1.5) * lHalf);
  } else {
    const double dLarger = dW > dH ? dW : dH, dSmaller = dW > dH ? dH : dW;
    // Half the difference of the sides is added: 8.5 and 10.96 inches differ by 2.46, which gives
    // 118.08 DIPs.
    rData.fTextX = static_cast<float>(dOriginX + (dLarger - dSmaller) / 2.0 * 96.0);
    rData.fTextY = static_cast<float>(dOriginY + 2.0 * lHalf);
  }
  // Signed, unlike the shift above: negative when the page is wider than high. The 0 for portrait
  // is written out because the record is reused between calls.
  rData.XOffset = m_iPortrait == 0 ? (dH - dW) / 2.0 * 96.0 : 0.0;
  rData.fTextWidth = static_cast<float>(size.cx);
  rData.fTextHeight = static_cast<float>(size.cy);
}

// Gives both records the same page. It does not touch the change counter, so a watermark already
// cached keeps its position; call this before the first parse of a ticket state.
void XpsFilterPrintTicketWatermarkImpl::SetPageSize(double dWidth, double dHeight,
                                                    PrintSchema::PageImageableSize::PageImageableData imageable) {
  for (WatermarkData* pData : {&m_WatermarkData, &m_AnnotationData}) {
    pData->PageWidth = dWidth;
    pData->PageHeight = dHeight;
    pData->PageImageable = imageable;
  }
}

CXString XpsFilterPrintTicketWatermarkImpl::GetDateTime(ETimeStampFormat eFormat, FILETIME*) {
  // One reading of the clock for every part.
  SYSTEMTIME stNow{};
  GetLocalTime(&stNow);
  auto text = [&stNow](bool fDate, LPCWSTR pszPicture) {
    WCHAR awc[128] = {};
    // A null picture selects the user's own date or time format; the day below passes "ddd" for
    // the short day name.
    const int cch = fDate ? GetDateFormatW(LOCALE_USER_DEFAULT, 0, &stNow, pszPicture, awc, 128)
                          : GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &stNow, pszPicture, awc, 128);
    // A part that cannot be formatted becomes empty and is left out of the stamp.
    return cch > 0 ? CXString(awc) : CXString();
  };
  const CXString csDate = text(true, nullptr), csTime = text(false, nullptr), csDay = text(true, u"ddd");
  CXString csZone;
  TIME_ZONE_INFORMATION tzi{};
  const DWORD dwZone = GetTimeZoneInformation(&tzi);
  // The name follows the season in force now; if the zone cannot be read, csZone stays empty.
  if (dwZone != TIME_ZONE_ID_INVALID) csZone = dwZone == TIME_ZONE_ID_DAYLIGHT ? tzi.DaylightName : tzi.StandardName;

  std::vector<const CXString*> vParts;
  switch (eFormat) {
    case eTimeStampDate: vParts = {&csDate}; break;
    case eTimeStampTime: vParts = {&csTime}; break;
    case eTimeStampDayDateTime: vParts = {&csDay, &csDate, &csTime}; break;
    case eTimeStampDayDate: vParts = {&csDay, &csDate}; break;
    case eTimeStampDateTimeZone: vParts = {&csDate, &csTime, &csZone}; break;
    case eTimeStampTimeZone: vParts = {&csTime, &csZone}; break;
    case eTimeStampDayDateTimeZone: vParts = {&csDay, &csDate, &csTime, &csZone}; break;
    default: vParts = {&csDate, &csTime}; break;
  }
  // Every part but the last with its blank; an empty part goes with its blank.
  CXString csStamp;
  // If the date of a day, date and time stamp is empty, the day and the time are still parted by a
  // single blank.
  for (size_t i = 0; i + 1 < vParts.size(); ++i)
    if (!vParts[i]->IsEmpty()) csStamp += *vParts[i] + u" ";
  // Each case of the switch lists at least one part, so there is a last one to take.
  csStamp += *vParts.back();
  return csStamp;
}

CXString XpsFilterPrintTicketWatermarkImpl::WmIniSectionName(int iWatermark) {
  CXString csName;
  csName.Format(u"%i", iWatermark);
  return csName;
}

// Returns the marker m_sIniDefault when the key or the file is missing, so callers must compare
// with it before using the text. fReportMissing affects the debug message alone.
CXString XpsFilterPrintTicketWatermarkImpl::GetWmIniString(int iWatermark, const CXString& krcsKey,
                                                           bool fReportMissing) {
  std::vector<WCHAR> vBuffer(kiWmIniBufferLength, 0);
  const CXString csSection = WmIniSectionName(iWatermark);
  const CXString csFile = GetWatermarkINIPath();
  // Without the file every key is missing.
  if (csFile.IsEmpty()) {
    if (fReportMissing) X_DEBUG_MSG(DebugMessageCategories::errors, u"WatermarkPTHandler::GetWmIniString: FAILED");
    return m_sIniDefault;
  }
  UTF8Ini oIni;
  const LONG lReturned = oIni.CustomGetPrivateProfileString(csSection.GetLpcwstr(), krcsKey.GetLpcwstr(),
                                                            m_sIniDefault.GetLpcwstr(), vBuffer.data(),
                                                            kiWmIniBufferLength, csFile.GetLpcwstr());
  // As an unsigned number a negative return becomes very large, so the assertion below catches it
  // along with entries that are too long.
  const DWORD dwNumReturned = static_cast<DWORD>(lReturned);
  X_ASSERT(dwNumReturned < static_cast<DWORD>(kiWmIniBufferLength),
           u"Found an entry in the Watermark INI file that was too big for our buffer");
  // Ends the text whatever the reader left in the last place.
  vBuffer.back() = 0;
  CXString csValue(vBuffer.data());
  if (fReportMissing && csValue.Compare(m_sIniDefault.GetLpcwstr()) == 0)
    X_DEBUG_MSG(DebugMessageCategories::errors, u"WatermarkPTHandler::GetWmIniString: FAILED");
  return csValue;
}

int XpsFilterPrintTicketWatermarkImpl::GetWmIniInt(int iWatermark, const CXString& krcsKey, bool fReportMissing) {
  // Asks for no report from the inner call, so that a missing key is reported once, under this
  // method's name.
  const CXString csValue = GetWmIniString(iWatermark, krcsKey, false);
  if (csValue.Compare(m_sIniDefault.GetLpcwstr()) == 0) {
    if (fReportMissing) X_DEBUG_MSG(DebugMessageCategories::errors, u"WatermarkPTHandler::GetWmIniInt: FAILED");
    // A stored value of -1 looks the same to the caller as a missing key.
    return -1;
  }
  // Text after the digits is ignored: "12pt" gives 12, and a value without leading digits gives 0.
  return WmLeadingInt(csValue);
}

CXString XpsFilterPrintTicketWatermarkImpl::GetWatermarkINIPath() {
  // The path is built once, but its existence is tested on each call, so a file created later is
  // still found.
  if (m_sIniFile.IsEmpty()) {
    try {
      User oUser(CXString(u"PrinterDriver"));
      m_sIniFile = oUser.GetUserApplicationDirectory() + u"\\Ordan\\OdqWmV5.ini";
    } catch (const OrdanException& kroException) {
      // Left empty so that the next call tries again to find the directory.
      m_sIniFile.Empty();
      X_ASSERT(!m_sIniFile.IsEmpty(), u"GetUserApplicationDirectory failed because of: %s",
               kroException.GetExceptionMesage().GetLpcwstr());
      return CXString();
    }
  }
  return PathFileExistsW(m_sIniFile.GetLpcwstr()) == TRUE ? m_sIniFile : CXString();
}

CXString XpsFilterPrintTicketWatermarkImpl::GetZevozeDataINIPath() {
  std::vector<BYTE> vbName;
  for (int i = 0; i < m_strPrinterName.GetLength(); ++i) {
    // The checksum runs over the UTF-16 bytes of the printer name, low byte first, so "A"
    // contributes 0x41 and 0x00. Changing this order would change the file name and lose sight of
    // existing files.
    vbName.push_back(static_cast<BYTE>(m_strPrinterName[i] & 0xFF));
    vbName.push_back(static_cast<BYTE>(m_strPrinterName[i] >> 8));
  }
  const DWORD dwCrc = Crc32::GetCrc(vbName.data(), static_cast<DWORD>(vbName.size()));
  // The path is worked out afresh on each call, and an earlier one does not survive a failure.
  m_sZevOzeFile.Empty();
  User oUser(CXString(u"PrinterDriver"));
  try {
    const CXString csFolder = oUser.GetUserApplicationDirectory() + u"\\Ordan";
    OperatingSystem::CreateDirectoryW(csFolder);
    m_sZevOzeFile.Format(u"%s\\\xfd%u.fax", csFolder.GetLpcwstr(), dwCrc);
  } catch (const OrdanException& kroException) {
    X_ASSERT(false, u"GetUserApplicationDirectory failed because of: %s",
             kroException.GetExceptionMesage().GetLpcwstr());
    try {
      // Without the application directory the same file name is looked for directly in the user's
      // profile directory.
      m_sZevOzeFile.Format(u"%s\\\xfd%u.fax", oUser.getUserProfileDirectory().GetLpcwstr(), dwCrc);
    } catch (const OrdanException&) {
      m_sZevOzeFile.Empty();  // no folder of the user at all: no file
    }
  }
  return m_sZevOzeFile;
}

// Reads the recipients and the cover sheet note of a LAN fax. Either pointer may be null. An
// output is written only when the file names a nonzero size or count for it, so callers should
// pass strings already set to what absence means.
bool XpsFilterPrintTicketWatermarkImpl::ImportDataFile(CXString* pcsRecipients, CXString* pcsCoverSheetNote) {
  bool fResult = false;
  try {
    // The path from an earlier call is used again; it is worked out here only when there is none.
    if (m_sZevOzeFile.IsEmpty()) GetZevozeDataINIPath();
    OperatingSystem oSystem;
    if (m_sZevOzeFile.IsEmpty() || !oSystem.FileExists(m_sZevOzeFile)) return false;
    LPCWSTR pszFile = m_sZevOzeFile.GetLpcwstr();
    UTF8Ini oIni;
    if (oIni.GetPrivateProfileIntW(u"General", u"Version", -1, pszFile) < 5) return false;
    // From here the result is true, even if a later step throws and the outputs are filled in
    // part.
    fResult = true;

    const UINT uSize = oIni.GetPrivateProfileIntW(u"Cover Sheet Note", u"Size", 0, pszFile);
    // A structure is stored as two hexadecimal digits a byte, so no file
    // holds more than its size in bytes / 2.
    LARGE_INTEGER liFileSize{};
    const ULONGLONG ullFileBytes =
        OperatingSystem::GetFileSize(m_sZevOzeFile, &liFileSize) ? static_cast<ULONGLONG>(liFileSize.QuadPart) : 0;
    if (uSize != 0 && pcsCoverSheetNote != nullptr) {
      CXString csNote;
      // A size of 10 bytes needs at least 20 in the file. If the file's size could not be read it
      // counts as 0, and the note comes back empty without allocating anything.
      if (uSize <= ullFileBytes / 2) {
        // Room for (Size + 1) / 2 characters and a terminator: an odd size
        // writes nothing past it.
        const int cch = static_cast<int>((static_cast<ULONGLONG>(uSize) + 1) / 2);
        LPWSTR pszNote = csNote.GetBufferSetLength(cch);
        // Includes the terminator at index cch. A size of 5 gives 3 characters, so 8 bytes are
        // cleared and the 5 that are read always leave a NUL behind them.
        for (int i = 0; i <= cch; ++i) pszNote[i] = 0;
        oIni.GetPrivateProfileStructW(u"Cover Sheet Note", u"Text", pszNote, uSize, pszFile);
        // With -1 the length is found from the first NUL, which drops the unused end of the
        // buffer.
        csNote.ReleaseBuffer(-1);
      }
      *pcsCoverSheetNote = csNote;
    }

    const UINT uRecipients = oIni.GetPrivateProfileIntW(u"General", u"Recipients", 0, pszFile);
    if (uRecipients != 0) {
      CXString csList;
      BYTE abRecipient[kuLanFaxRecipientSize];
      // Only entries the file holds can be read: the numbers of its
      // "Recipient_%d" keys up to the count, in order (a count beyond what
      // the file holds costs nothing).
      for (const UINT uIndex : WmRecipientNumbers(pszFile, uRecipients)) {
        CXString csKey;
        csKey.Format(u"Recipient_%d", static_cast<int>(uIndex));
        // Cleared on each pass so that no text of the recipient before can show through.
        std::fill(abRecipient, abRecipient + kuLanFaxRecipientSize, BYTE{0});
        if (!oIni.GetPrivateProfileStructW(u"Recipients", csKey.GetLpcwstr(), abRecipient, kuLanFaxRecipientSize,
                                           pszFile))
          continue;
        const CXString csName = WmFieldText(abRecipient, kcbLanFaxNameStart, kcbLanFaxNameEnd);
        const CXString csNumber = WmFieldText(abRecipient, kcbLanFaxNumberStart, kcbLanFaxNumberEnd);
        // An entry needs both texts to count, though the list shows the name alone.
        if (csName.IsEmpty() || csNumber.IsEmpty()) continue;
        CXString csNext;
        csNext.Format(u"%s%s; ", csList.GetLpcwstr(), csName.GetLpcwstr());
        csList = csNext;
      }
      // Takes off the blank after the last entry but leaves its semicolon: "Ann; Bob; " becomes
      // "Ann; Bob;".
      csList.TrimRight();
      if (pcsRecipients != nullptr) *pcsRecipients = csList;
    }
  } catch (const std::exception& kroException) {
    // Exceptions end here: they are reported, and the caller sees just the result reached so far.
    OrdanException::DisplayExceptionMessage(false, false, &kroException, CXString(__FILE__), __LINE__,
                                            CXString(u"XpsFilterPrintTicketWatermarkImpl::ImportDataFile"), nullptr,
                                            nullptr, CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, CXString(__FILE__), __LINE__,
                                            CXString(u"XpsFilterPrintTicketWatermarkImpl::ImportDataFile"), nullptr,
                                            nullptr, CXString(), CXString());
  }
  return fResult;
}

// Works like the tag lookup of WmDescription, but the caller passes complete tags, brackets
// included, and a value of blanks is returned as it is. An empty result can mean a missing tag,
// reversed tags or an empty value.
CXString XpsFilterPrintTicketWatermarkImpl::ParseStringValue(CXString* pcsText, CXString* pcsStartTag,
                                                             CXString* pcsEndTag) {
  if (pcsText == nullptr || pcsStartTag == nullptr || pcsEndTag == nullptr || pcsStartTag->IsEmpty() ||
      pcsEndTag->IsEmpty())
    return CXString();
  const int iStartTag = pcsText->Find(pcsStartTag->GetLpcwstr());
  const int iEnd = pcsText->Find(pcsEndTag->GetLpcwstr());
  if (iStartTag < 0 || iEnd < 0) return CXString();
  // In "<A>x</A>" the value starts at 0 + 3 and the closing tag is at 4, so one character is
  // taken.
  const int iStart = iStartTag + pcsStartTag->GetLength();
  if (iEnd - iStart <= 0) return CXString();
  return pcsText->Mid(iStart, iEnd - iStart);
}

bool XpsFilterPrintTicketWatermarkImpl::GetClientJobDataAsString(DWORD dwJobId, int iParameterId,
                                                                 CXString* pcsValue) {
  if (pcsValue == nullptr) return false;
  SetThreadTokenWrapper oImpersonation(m_hUserToken);
  Printer oPrinter;
  const HANDLE hPrinter = oPrinter.TryToCreateHandle(m_strPrinterName.GetLpcwstr(), nullptr);
  if (!Printer::IsValidHandle(hPrinter)) return false;
  // Declared after the printer object, so it is destroyed first and the handle it was given is not
  // outlived by its owner's reader.
  ClientJobDataReaderWriter oJobData(hPrinter, dwJobId);
  return oJobData.GetStringFromParameterList(iParameterId, *pcsValue);
}

// Returns false, without reading anything, for a null buffer, a thread that is not acting as the
// user, or a printer that cannot be opened.
bool XpsFilterPrintTicketWatermarkImpl::GetClientJobDataAsByteBuffer(DWORD dwJobId, int iParameterId,
                                                                     ByteBuffer* pbufValue) {
  if (pbufValue == nullptr) return false;
  SetThreadTokenWrapper oImpersonation(m_hUserToken);
  // Tested before the printer is opened, so the job's data is not read under the process's own
  // identity.
  if (!SetThreadTokenWrapper::IsThisThreadImpersonating()) return false;
  Printer oPrinter;
  const HANDLE hPrinter = oPrinter.TryToCreateHandle(m_strPrinterName.GetLpcwstr(), nullptr);
  if (!Printer::IsValidHandle(hPrinter)) return false;
  ClientJobDataReaderWriter oJobData(hPrinter, dwJobId);
  return oJobData.GetByteBufferFromParameterList(iParameterId, *pbufValue);
}
