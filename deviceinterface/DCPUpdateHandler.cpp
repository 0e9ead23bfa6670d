#include "DCPUpdateHandler.h"

#include <exception>
#include <map>

#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "FileAccessControl.h"
#include "OperatingSystem.h"
#include "PlatformHandles.h"
#include "Printer.h"
#include "ProductData.h"
#include "RevertToPrinterSelfWrapper.h"
#include "XFolder.h"

namespace {

constexpr DWORD kdwLowPermissionsFolderRights = 0x1301DF;

void AppendLong(ByteBuffer& rbuf, DWORD dw) {
  for (int i = 0; i < 4; ++i) rbuf.push_back(BYTE(dw >> (8 * i)));
}

void AppendText(ByteBuffer& rbuf, const CXString& krcs) {
  const DWORD cb = DWORD(krcs.GetLength()) * 2;
  rbuf.push_back(BYTE(cb));
  rbuf.push_back(BYTE(cb >> 8));
  const LPCWSTR psz = krcs.GetLpcwstr();
  for (int i = 0; i < krcs.GetLength(); ++i) {
    rbuf.push_back(BYTE(psz[i]));
    rbuf.push_back(BYTE(psz[i] >> 8));
  }
}

bool ReadLong(const ByteBuffer& krbuf, size_t& rofs, DWORD& rdw) {
  if (krbuf.size() < rofs + 4) return false;
  rdw = 0;
  for (int i = 0; i < 4; ++i) rdw |= DWORD(krbuf[rofs + i]) << (8 * i);
  rofs += 4;
  return true;
}

// A length-prefixed UTF-16 text; false when it runs past the end.
bool ReadText(const ByteBuffer& krbuf, size_t& rofs, CXString& rcs) {
  if (krbuf.size() < rofs + 2) return false;
  const size_t cb = size_t(krbuf[rofs]) | (size_t(krbuf[rofs + 1]) << 8);
  rofs += 2;
  if (cb % 2 != 0 || krbuf.size() < rofs + cb) return false;
  std::u16string str;
  for (size_t i = 0; i < cb; i += 2) str.push_back(char16_t(krbuf[rofs + i] | (krbuf[rofs + i + 1] << 8)));
  rofs += cb;
  rcs = CXString(str.c_str());
  return true;
}

}  // namespace

DCPUpdateHandler::DCPUpdateHandler(const CXString& krcsSysObjectId, ProductData& roProductData, LPCWSTR)
    : m_sPlatform(u"5.3"),
      m_sSysObjectId(krcsSysObjectId),
      m_pProductData(&roProductData),
      m_hActivityStoppedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

DCPUpdateHandler::~DCPUpdateHandler() {
  if (m_hActivityStoppedEvent != nullptr) CloseHandle(m_hActivityStoppedEvent);
}

bool DCPUpdateHandler::CreateLowPermissionsDCPFolder() {
  const CXString csFolder = m_pProductData->GetPublicDCPFolderPath(true);
  OperatingSystem oOs;
  if (oOs.FileExists(csFolder)) return true;
  RevertToPrinterSelfWrapper oRevert;
  oRevert.RemoveImpersonationTokenOnlyIfInSpooler();
  XFolder::CreateFolderAndItsAncestors(csFolder);
  CXString csUsers;
  if (!ResourceAccessControl::GetTrusteeNameFromStringSid(u"S-1-5-32-545", csUsers)) csUsers = u"Users";
  FileAccessControl oAccess(csFolder, true);
  oAccess.ChangeAccessRightsAndIntegrityLevel(kdwLowPermissionsFolderRights, 1, 0, csUsers.GetLpcwstr(), 0);
  oRevert.RestoreImpersonationToken();
  return true;
}

bool DCPUpdateHandler::UpdateVersionMapping(Printer& roPrinter, ProductData& roProductData,
                                            HANDLE hStopEvent) {
  if (hStopEvent != nullptr && WaitForSingleObject(hStopEvent, 0) == WAIT_OBJECT_0) return false;
  std::map<CXString, CXString, CXStringCodeUnitLess> mapVersions;
  LONG lFormat = klVersionMapFormat;
  roPrinter.GetPrinterDataEx(u"PrinterDriverData", u"XDCPVersionData");
  if (roPrinter.GetPrinterDataSize() > 0 && roPrinter.GetPrinterDataPtr() != nullptr) {
    ByteBuffer bufStored(roPrinter.GetPrinterDataPtr(), roPrinter.GetPrinterDataSize());
    ByteBuffer bufMap;
    // A value that does not decompress counts as nothing stored: the map is
    // written afresh instead of failing the installation.
    try {
      CabCompressedBuffer::UncompressBuffer(bufStored, bufMap);
    } catch (const std::exception&) {
      bufMap.clear();
    }
    size_t ofs = 0;
    DWORD dwFormat = 0, dwCount = 0;
    if (ReadLong(bufMap, ofs, dwFormat)) lFormat = LONG(dwFormat);
    if (lFormat == klVersionMapFormat && ReadLong(bufMap, ofs, dwCount)) {
      // A damaged tail keeps the entries read before it.
      for (DWORD i = 0; i < dwCount; ++i) {
        CXString csKey, csValue;
        if (!ReadText(bufMap, ofs, csKey) || !ReadText(bufMap, ofs, csValue)) break;
        mapVersions[csKey] = csValue;
      }
    }
  }
  ByteBuffer bufLayout;
  AppendLong(bufLayout, DWORD(lFormat));
  if (lFormat == klVersionMapFormat) {
    for (const auto& [krcsProduct, krcsVersion] : roProductData.GetDCPMap())
      mapVersions[krcsProduct] = krcsVersion;
    AppendLong(bufLayout, DWORD(mapVersions.size()));
    for (const auto& [krcsProduct, krcsVersion] : mapVersions) {
      AppendText(bufLayout, krcsProduct);
      AppendText(bufLayout, krcsVersion);
    }
  }
  ByteBuffer bufCabinet;
  CabCompressedBuffer::CompressBuffer(bufLayout.data(), DWORD(bufLayout.size()), bufCabinet, -1);
  return roPrinter.SetPrinterData(u"XDCPVersionData", REG_BINARY, bufCabinet.data(),
                                  DWORD(bufCabinet.size()));
}
