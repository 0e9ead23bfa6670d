// What a print server publishes as "XmlConfigFileData" reaches every client
// copy of its printer: any bytes go through the client path of the special
// features' start-up, which caches the uncompressed configuration or forgets
// it. Nothing may leave but what the path reports itself, and a published
// value that does not decompress leaves the cached copy as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "UISpecialFeatureHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string s_strRoot = fuzzsupport::MakePlatformRoot("special-feature-cache", true);
  static HANDLE s_hPrinter = [] {
    const HANDLE h = fuzzsupport::AddPrinterWithDriver(u"Client Copy", u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd",
                                                       std::u16string(u"C:\\D\\libtoolbase.so\0", 21), u"Ordan");
    const std::u16string kstr = u"yes";
    SetPrinterDataExW(h, u"CitrixPrinterData", u"CreatedHow", REG_SZ, reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstr.c_str())),
                      static_cast<DWORD>((kstr.size() + 1) * 2));
    return h;
  }();
  static ProductData s_oProduct;
  // The first byte: the bytes as they are, or compressed first (a valid
  // cabinet of any text).
  ByteBuffer bufValue;
  if (size > 0 && (data[0] & 1) != 0) {
    CabCompressedBuffer::CompressBuffer(data + 1, static_cast<DWORD>(size - 1), bufValue, -1);
  } else if (size > 0) {
    bufValue.assign(data + 1, data + size);
  }
  SetPrinterDataW(s_hPrinter, const_cast<LPWSTR>(u"XmlConfigFileData"), REG_BINARY, bufValue.getLpbyte(), bufValue.getDword());
  LowRightsStorage oCache(s_hPrinter, nullptr, u"PrivateConfiguration", nullptr, Hkey_None);
  ByteBuffer bufBefore(reinterpret_cast<const BYTE*>("before"), 6);
  oCache.SetEncryptedLowRightsDataValues(u"CommonConfigFile", bufBefore, nullptr, u".xcache");
  UISpecialFeatureHandler oHandler(s_oProduct, s_hPrinter, 0);
  oHandler.GetSpecialFeaturesFromXMLPreconfig();
  const ByteBuffer kbufAfter = oCache.GetEncryptedLowRightsDataValues(u"CommonConfigFile", ByteBuffer(), 0, nullptr, u".xcache");
  ByteBuffer bufText;
  bool fDecompresses = !bufValue.empty();
  try {
    if (fDecompresses) CabCompressedBuffer::UncompressBuffer(bufValue, bufText);
  } catch (...) {
    fDecompresses = false;
  }
  // A value that does not decompress neither replaces nor deletes the copy.
  if (!bufValue.empty() && !fDecompresses && kbufAfter != bufBefore) abort();
  return 0;
}
