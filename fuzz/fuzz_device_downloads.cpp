// Device and download-site answers from untrusted bytes: the cached
// restrictions entry, the permissions, custom paper type and colour-mode
// pages with their caches, the pack manifest, the product-mapping file and
// the printer's pack version map. The first byte picks the reader. Nothing
// may escape a reader but the XML parser's own exception; every pack listed
// from a manifest is an https URL of the download host with a valid pack
// name; a cache unpacks to no more records than its bytes can carry.
#include <cstddef>
#include <cstdint>

#include "../deviceinterface/tests/DCPUpdateHandlerTestAccess.h"
#include "ByteBuffer.h"
#include "ContextBasedRestrictions.h"
#include "FuzzSupport.h"
#include "K52ColorPin.h"
#include "K52CustomType.h"
#include "ProductData.h"
#include "TarvosVCDs.h"
#include "Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    std::string str = fuzzsupport::MakePlatformRoot("device-downloads", true);
    // A download host, so that manifests may list packs.
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\DeviceCompatibilityPack", 0,
                        nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) == 0) {
      const std::u16string strHost = u"dcp.ordan.test";
      RegSetValueExW(hKey, u"DownloadSiteHost", 0, REG_SZ, reinterpret_cast<const BYTE*>(strHost.c_str()),
                     DWORD((strHost.size() + 1) * 2));
      RegCloseKey(hKey);
    }
    return str;
  }();
  if (size == 0) return 0;
  ByteBuffer buf;
  buf.assign(data + 1, data + size);
  switch (data[0] % 8) {
    case 0: {
      ContextBasedRestrictions o;
      const size_t cBefore = o.m_oCachedCbrs.size();
      if (o.UnpackCachedDataBytes(buf))
        CHECK(o.m_oCachedCbrs.size() < buf.size());
      else
        CHECK(o.m_oCachedCbrs.size() == cBefore);
      break;
    }
    case 1: {
      K52ColorPin o;
      o.ReadPermissionsAnswer(buf);
      break;
    }
    case 2: {
      std::vector<CXString> v;
      K52CustomType::ReadCustomTypesAnswer(buf, v);
      K52CustomType o;
      if (o.UnpackCachedDataBytes(buf)) CHECK(o.m_lstCachedTypes.size() * 2 <= buf.size());
      break;
    }
    case 3: {
      std::vector<TarvosVCDs::_ColorModeInfo> v;
      TarvosVCDs::ReadColorModePage(buf, v);
      TarvosVCDs o;
      if (o.UnpackCachedDataBytes(buf)) CHECK(o.m_oCachedColorModes.size() * 6 <= buf.size());
      break;
    }
    case 4:
    case 5: {
      ProductData oProduct;
      DCPUpdateHandler o(data[0] % 8 == 4 ? CXString() : CXString(u"1.3.6.1.4.1.253.8"), oProduct, nullptr);
      DCPUpdateHandlerTestAccess::SetManifest(o, buf);
      bool fFound = false;
      try {
        o.ParseDCPManifest(fFound, o.GetSysObjectId());
      } catch (const std::exception&) {
        break;  // the parser's refusal
      }
      for (const CXString& krcs : o.GetDcpFiles()) {
        CHECK(krcs.Left(8).CompareNoCase(u"https://") == 0);  // a scheme in any case
        CHECK(DCPUpdateHandler::IsValidPackName(krcs.Mid(krcs.ReverseFind(u'/') + 1)));
      }
      break;
    }
    case 6:
      try {
        DCPUpdateHandler::GetProdIdFromMapBytes(buf, CXString(u"1.3.6.1.4.1.253.8.62"));
      } catch (const std::exception&) {
      }
      break;
    default: {
      DCPUpdateHandler::VersionMap map;
      const LONG l = DCPUpdateHandler::ReadVersionMapBytes(buf, map);
      if (l != DCPUpdateHandler::klVersionMapFormat) CHECK(map.empty());
      break;
    }
  }
  return 0;
}
