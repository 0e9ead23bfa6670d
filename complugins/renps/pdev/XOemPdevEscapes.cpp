// The rendering PDEV's private escapes and its print event: other parts of
// the driver store and read job-data items while the job renders, and every
// finished document reports its event.
#include <cstring>
#include <exception>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "ByteBuffer.h"
#include "DeviceSettingsManager.h"
#include "JobDataEscape.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "TelemetryUtil4Driver.h"
#include "XOemPdev.h"

namespace {

constexpr ULONG kulEscapeSuccess = 1;
constexpr ULONG kulEscapeFailed = static_cast<ULONG>(E_FAIL);
constexpr ULONG kulEscapeNotHandled = static_cast<ULONG>(E_NOTIMPL);
constexpr DWORD kcbItemRecordHeader = 8;
constexpr LONG kEscPageCountItem = 48;
constexpr LONG kEscNoTelemetryItem = 59;
constexpr DWORD kcbDevmodeCopiesOffset = 86;
constexpr ULONGLONG kullEscPdlPostScript = 0x200;

void AnswerOut(ULONG cjOut, void* pvOut, ULONG ulValue) {
  if (cjOut == 4 && pvOut != nullptr) std::memcpy(pvOut, &ulValue, 4);
}

DWORD ReadDword(const void* kpv, size_t ofs) {
  DWORD dw = 0;
  std::memcpy(&dw, static_cast<const BYTE*>(kpv) + ofs, sizeof(dw));
  return dw;
}

bool EscStartsWith(const CXString& krcs, const char16_t* kpszPrefix) {
  const CXString kcsPrefix(kpszPrefix);
  return krcs.GetLength() >= kcsPrefix.GetLength() &&
         krcs.Left(kcsPrefix.GetLength()).CompareNoCase(kcsPrefix) == 0;
}

}  // namespace

ULONG XOemPdev::HandleOemEscape(ULONG ulEscape, ULONG cjIn, const void* pvIn, ULONG cjOut, void* pvOut) {
  switch (ulEscape) {
    case ODQ_ESC_PERSIST_DATA: {
      // The record must hold the bytes it declares.
      if (pvIn == nullptr || cjIn < kcbItemRecordHeader + 4 ||
          ReadDword(pvIn, 4) > cjIn - kcbItemRecordHeader) {
        X_ASSERT(0, u"XOemPdev::HandleOemEscape(): ODQ_ESC_PERSIST_DATA - Invalid Args, FAILED.");
        AnswerOut(cjOut, pvOut, kulEscapeFailed);
        return kulEscapeFailed;
      }
      const LONG klItem = static_cast<LONG>(ReadDword(pvIn, 0));
      const DWORD kcbData = ReadDword(pvIn, 4);
      SetItem(klItem, ByteBuffer(static_cast<const BYTE*>(pvIn) + kcbItemRecordHeader, kcbData));
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"XOemPdev::HandleOemEscape(): ODQ_ESC_PERSIST_DATA completed.");
      AnswerOut(cjOut, pvOut, kulEscapeSuccess);
      return kulEscapeSuccess;
    }
    case ODQ_ESC_RETRIEVE_DATA_SIZE: {
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"XOemPdev::HandleOemEscape(): ODQ_ESC_RETRIEVE_DATA_SIZE called.");
      if (pvIn == nullptr || pvOut == nullptr || cjIn != 4 || cjOut != 4) return kulEscapeFailed;
      ByteBuffer oItem;
      if (!GetItem(static_cast<LONG>(ReadDword(pvIn, 0)), oItem)) return kulEscapeFailed;
      const DWORD kcb = oItem.getDword();
      std::memcpy(pvOut, &kcb, 4);
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"XOemPdev::HandleOemEscape(): ODQ_ESC_RETRIEVE_DATA_SIZE returning: %u", kcb);
      return kulEscapeSuccess;
    }
    case ODQ_ESC_RETRIEVE_DATA: {
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"XOemPdev::HandleOemEscape(): ODQ_ESC_RETRIEVE_DATA called.");
      if (pvIn == nullptr || pvOut == nullptr || cjIn != 4 || cjOut == 0) return kulEscapeFailed;
      std::memset(pvOut, 0, cjOut);
      ByteBuffer oItem;
      if (!GetItem(static_cast<LONG>(ReadDword(pvIn, 0)), oItem)) return kulEscapeFailed;
      if (cjOut < oItem.getDword()) return kulEscapeFailed;
      if (oItem.getDword() != 0) std::memcpy(pvOut, oItem.getLpbyte(), oItem.getDword());
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"XOemPdev::HandleOemEscape(): ODQ_ESC_RETRIEVE_DATA returning: %u bytes.",
                  oItem.getDword());
      return kulEscapeSuccess;
    }
    case ODQ_ESC_PERSIST_PAGECOUNT: {
      if (pvIn == nullptr || cjIn < 4) {
        AnswerOut(cjOut, pvOut, kulEscapeFailed);
        return kulEscapeFailed;
      }
      SetLongItem(kEscPageCountItem, static_cast<LONG>(ReadDword(pvIn, 0)));
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"XDevmode::HandleOemEscape(): ODQ_ESC_PERSIST_PAGECOUNT completed.");
      AnswerOut(cjOut, pvOut, kulEscapeSuccess);
      return kulEscapeSuccess;
    }
    default:
      return kulEscapeNotHandled;
  }
}

void XOemPdev::SendTelemetry(HANDLE hPrinter, ProductData* poProductData) {
  try {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oDeviceSettings(oPrinter);
    ByteBuffer oItem;
    if (oDeviceSettings.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
            DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA)) != DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED ||
        GetItem(kEscNoTelemetryItem, oItem))
      return;
    if (m_mapTelemetryStrings.empty()) {
      // The DEVMODE's copy count, only from a DEVMODE that reaches it.
      if (GetItem(kJobSettingsItem, oItem) && oItem.size() >= kcbDevmodeCopiesOffset + 2) {
        SHORT sCopies = 0;
        std::memcpy(&sCopies, oItem.data() + kcbDevmodeCopiesOffset, sizeof(sCopies));
        m_mapTelemetryNumbers[CXString(u"NumberCopies")] = sCopies;
      }
      CollectTelemetryAttributes(hPrinter, poProductData, oDeviceSettings);
    }
    m_mapTelemetryNumbers[CXString(u"NumberPages")] = static_cast<double>(m_lJobPageCount);
    TelemetryUtil4Driver::LaunchTelemetryHelperExe(hPrinter, CXString(u"Print|PrintEventType:Default"),
                                                   m_mapTelemetryStrings, m_mapTelemetryNumbers);
  } catch (const std::exception& e) {
    // Telemetry never affects the job.
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"XOemPdev::SendTelemetry: exception; no event sent");
    (void)e;
  }
}

void XOemPdev::CollectTelemetryAttributes(HANDLE hPrinter, ProductData* poProductData,
                                          AttributeBytesReader& rDeviceSettings) {
  Printer oPrinter(hPrinter);
  auto put = [this](const char16_t* kpszKey, const CXString& krcsValue) {
    m_mapTelemetryStrings.emplace(CXString(kpszKey), krcsValue);
  };
  put(u"ProductModel", poProductData != nullptr && poProductData->IsInitialized()
                           ? poProductData->GetModelName()
                           : CXString());
  CXString csDriverName;
  oPrinter.GetPrintDriverName(csDriverName);
  put(u"DriverName", csDriverName);
  if ((m_ullOptions & kullEscPdlPostScript) != 0) put(u"DriverPDL", CXString(u"PS"));
  PrintDriver oDriver;
  put(u"DriverVersion", oDriver.GetDisplayableDriverVersion(hPrinter));
  put(u"DriverInstall", CXString(oPrinter.IsRemotePrinterConnection(hPrinter) ? u"Shared" : u"Local"));
  CXString csAddress;
  CXString csDescription;
  const bool kfAddress =
      oPrinter.GetPrinterIPOrHostFromPort(hPrinter, csAddress, csDescription) && !csAddress.IsEmpty();
  CXString csPortName;
  oPrinter.GetPrinterPort(hPrinter, csPortName);
  const CXString kcsPortDescription =
      rDeviceSettings.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_PORT_DESCRIPTION));
  const CXString kcsDescribedPort =
      kcsPortDescription.FindNoCase(u"WSD") >= 0 ? CXString(u"WSD") : kcsPortDescription;
  if (oPrinter.IsIppPrinter()) {
    put(u"DriverPort", CXString(u"IPP"));
  } else if (kfAddress) {
    const LONG klProtocol = rDeviceSettings.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_TCP_PROTOCOL));
    const bool kfIpv6 = csAddress.Find(u":") >= 0;
    if (EscStartsWith(csPortName, u"WSD-"))
      put(u"DriverPort", CXString(u"WSD"));
    else if (klProtocol == 1)
      put(u"DriverPort", CXString(kfIpv6 ? u"TCPV6 RAW" : u"TCP RAW"));
    else if (klProtocol == 2)
      put(u"DriverPort", CXString(kfIpv6 ? u"TCPV6 LPR" : u"TCP LPR"));
    else if (!kcsPortDescription.IsEmpty())
      put(u"DriverPort", kcsDescribedPort);
  } else if (EscStartsWith(csPortName, u"USB")) {
    put(u"DriverPort", CXString(u"USB"));
  } else if (!kcsPortDescription.IsEmpty()) {
    put(u"DriverPort", kcsDescribedPort);
  }
  put(u"printer_Id", kfAddress ? csAddress : CXString());
}
