#pragma once
// The middle layer of the filter print ticket: the job's watermark and its
// annotation line as ready-to-draw records measured with the printer's own
// fonts, values of the user's watermark INI file, the printer's LAN fax data
// (recipient list and cover sheet note) and the job's client data.
//
// The two parse operations and the client-data reads act as the job's user
// (the ticket's user token) for the call; the INI and LAN fax reads keep the
// thread's identity. The LAN fax file is the user's data: the note is read
// into room for (Size + 1) / 2 characters and a terminator, a recipient's
// name and number only inside their fields (bytes 4-67 and 68-499 of its
// 504), and only recipient entries the file holds are tried. INI and
// LAN fax reads never throw.
#include "CXString.h"
#include "FilterUtilitiesDll.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"
#include "PrintSchemaSettings.h"
#include "XpsFilterPrintTicketBase.h"

class ByteBuffer;

class FILTKIT_API XpsFilterPrintTicketWatermarkImpl : public XpsFilterPrintTicketBase {
 public:
  // The text of a date and time stamp watermark; any other number reads as
  // eTimeStampDateTime.
  enum ETimeStampFormat : int32_t {
    eTimeStampDateTime = 0,
    eTimeStampDate = 1,
    eTimeStampTime = 2,
    eTimeStampDayDateTime = 3,
    eTimeStampDayDate = 4,
    eTimeStampDateTimeZone = 5,
    eTimeStampTimeZone = 6,
    eTimeStampDayDateTimeZone = 7,
  };

  XpsFilterPrintTicketWatermarkImpl();
  ~XpsFilterPrintTicketWatermarkImpl() override;
  XpsFilterPrintTicketWatermarkImpl(const XpsFilterPrintTicketWatermarkImpl&) = delete;
  XpsFilterPrintTicketWatermarkImpl& operator=(const XpsFilterPrintTicketWatermarkImpl&) = delete;

  // The job's watermark from a description of tagged values (the job's
  // client data 37 or 38). A description of type 37 is parsed once per
  // ticket change. Status as the base's getters; a failure left as the
  // result (E_POINTER; the impersonation error, E_FAIL when the platform
  // names none) is thrown as OrdanComException. A missing printer or
  // information context, or a type other than 0, 1 and 2, ends with S_OK and
  // the record as far as it was filled. With a page of zero size (or no
  // effective media size) the offsets stay as they were.
  const PrintSchema::Watermark::WatermarkData& ParseWatermarkData(
      CXString* pcsDescription, PrintSchema::PageOrientation::EOrientationOption eOrientation,
      bool* pfFound = nullptr, HRESULT* phrStatus = nullptr);
  // The annotation line (such as a job identification) laid out in the page
  // margin; recomputed on every call. pbufUnused must be given but is not
  // read. *pfFound is whether the result is no failure; a failure without a
  // status pointer is thrown.
  const PrintSchema::Watermark::WatermarkData& ParseAnnotationWatermarkData(
      CXString* pcsText, ByteBuffer* pbufUnused, bool* pfFound, HRESULT* phrStatus,
      PrintSchema::PageOrientation::EOrientationOption eOrientation, bool* pfUpsideDown, bool fSwapOrientation);

  // The page of the sheet being printed (DIPs) and its imageable area, for
  // both records.
  void SetPageSize(double dWidth, double dHeight, PrintSchema::PageImageableSize::PageImageableData imageable);

  // "%s\Ordan\\xfd%u.fax" under the user's application directory (the
  // folder made), %u the CRC-32 of the printer name's UTF-16 units; in the
  // profile directory when there is no application directory; empty when
  // neither can be had.
  CXString GetZevozeDataINIPath();
  // True when the LAN fax file exists and its "Version" is missing or 5 or
  // more. Then the note (when "Size" is not 0) replaces *pcsCoverSheetNote
  // (empty when it cannot be read) and, with recipients, *pcsRecipients
  // becomes "A; B;". A null output is not written.
  bool ImportDataFile(CXString* pcsRecipients, CXString* pcsCoverSheetNote);

  // The job's client data entry, read as the job's user; false for a null
  // output, no printer or no entry. The byte form also needs the user.
  bool GetClientJobDataAsString(DWORD dwJobId, int iParameterId, CXString* pcsValue);
  bool GetClientJobDataAsByteBuffer(DWORD dwJobId, int iParameterId, ByteBuffer* pbufValue);

 protected:
  // The stamp text of the local time now; the FILETIME is not read.
  CXString GetDateTime(ETimeStampFormat eFormat, FILETIME* pftUnused);
  CXString WmIniSectionName(int iWatermark);
  // The value, or "!@*^%&$#" for a missing key.
  CXString GetWmIniString(int iWatermark, const CXString& krcsKey, bool fReportMissing);
  // The leading number of the value, or -1 for a missing key.
  int GetWmIniInt(int iWatermark, const CXString& krcsKey, bool fReportMissing);
  // "%s\Ordan\OdqWmV5.ini" under the user's application directory when the
  // file exists, else empty.
  CXString GetWatermarkINIPath();
  // The text between the first start tag and the first end tag; empty when
  // either is missing or the end comes first.
  CXString ParseStringValue(CXString* pcsText, CXString* pcsStartTag, CXString* pcsEndTag);

 private:
  // The description's steps once the user acts: fills m_WatermarkData.
  void ParseWatermarkDescription(const CXString& krcsDescription,
                                 PrintSchema::PageOrientation::EOrientationOption eOrientation);
  void LayOutAnnotation(const CXString& krcsText, PrintSchema::PageOrientation::EOrientationOption eOrientation,
                        bool fUpsideDown, bool fSwapOrientation);

 protected:

  PtChangeCounter m_WmChangeCounter;
  PrintSchema::Watermark::WatermarkData m_WatermarkData;
  PrintSchema::Watermark::WatermarkData m_AnnotationData;
  int m_iPortrait;  // 1 when the last parse laid out for portrait
  GDIPlus m_GdiPlus;
  CXString m_sIniFile;
  CXString m_sZevOzeFile;
  CXString m_sIniDefault;
};
