// The device address readers over outside input: print-server port names,
// addresses with ports, URLs of Internet ports, port-monitor answers of up to
// 520 bytes without a terminator, iPrint printer data; and the readers of
// stored bytes beside them: the CRC tag of printer data and the raw copy of
// a stored DEVMODE. A model judges each answer; the sanitizers judge reads.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "FuzzSupport.h"
#include "Printer.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"

namespace {

using fuzzsupport::Input;

HANDLE g_hPrinter = nullptr;
HANDLE g_hWsd = nullptr;
HANDLE g_hIPrint = nullptr;
std::vector<uint8_t> g_answer;

constexpr char16_t kMonitors[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\";

void AddPortKey(const std::u16string& monitor, const std::u16string& port) {
  HKEY h = nullptr;
  const std::u16string key = kMonitors + monitor + u"\\Ports\\" + port;
  CHECK(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) == 0);
  RegCloseKey(h);
}

HANDLE Add(const char16_t* name, const char16_t* port) {
  PRINTER_INFO_2W info{};
  std::u16string n = name, p = port, d = u"Fuzz Driver";
  info.pPrinterName = n.data();
  info.pPortName = p.data();
  info.pDriverName = d.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  CHECK(h != nullptr);
  return h;
}

void SetUp() {
  fuzzsupport::MakePlatformRoot("device-address", true);
  g_hPrinter = Add(u"Fuzz", u"LPT1:");
  AddPortKey(u"WSD Port", u"WSD-1");
  g_hWsd = Add(u"Wsd", u"WSD-1");
  AddPortKey(u"iPrint Server Port", u"IPRINT1");
  g_hIPrint = Add(u"IPrint", u"IPRINT1");
  // The monitor answers every command with the input's bytes, never terminated.
  plat::SetXcvMonitorHandler(u"WSD Port", [](const std::u16string&, const BYTE*, DWORD, BYTE* pOut, DWORD cbOut,
                                             DWORD* pcbNeeded, const plat::Identity&) -> DWORD {
    *pcbNeeded = DWORD(g_answer.size());
    if (g_answer.size() > cbOut) return ERROR_INSUFFICIENT_BUFFER;
    if (!g_answer.empty()) std::memcpy(pOut, g_answer.data(), g_answer.size());
    return 0;
  });
}

std::u16string Str(const CXString& cs) { return std::u16string(cs.GetLpcwstr(), size_t(cs.GetLength())); }

bool DottedDigits(const std::u16string& s) {
  if (s.empty()) return true;
  size_t pieces = 1;
  bool fDigit = false;
  for (char16_t c : s) {
    if (c == u'.') {
      if (!fDigit) return false;
      ++pieces;
      fDigit = false;
    } else if (c >= u'0' && c <= u'9') {
      fDigit = true;
    } else {
      return false;
    }
  }
  return fDigit && pieces >= 1;
}

void Texts(const CXString& csText) {
  const std::u16string fromPort = Str(Printer::GetAddressFromPortName(csText));
  CHECK(DottedDigits(fromPort));
  const std::u16string stripped = Str(Printer::StripPortFromAddress(csText));
  CHECK(stripped.size() <= size_t(csText.GetLength()));
}

void MonitorAnswer(const std::vector<uint8_t>& bytes) {
  g_answer.assign(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 520));
  Printer o(g_hWsd);
  CXString csAddress, csDescription;
  if (o.GetPrinterIPOrHostFromPort(g_hWsd, csAddress, csDescription)) CHECK(csAddress.GetLength() <= 260);
}

void IPrint(DWORD dwType, std::vector<uint8_t>& bytes) {
  CHECK(SetPrinterDataExW(g_hIPrint, u"PrinterDriverData", u"NovellSNMPAddressAndPort", dwType, bytes.data(),
                          DWORD(bytes.size())) == 0);
  Printer o(g_hIPrint);
  CXString csAddress, csDescription;
  // Only the text before the port's colon is taken.
  if (o.GetPrinterIPOrHostFromPort(g_hIPrint, csAddress, csDescription)) CHECK(csAddress.Find(u":") == -1);
}

void Tagged(DWORD dwType, std::vector<uint8_t>& bytes) {
  CHECK(SetPrinterDataExW(g_hPrinter, u"PrinterDriverData", u"T", dwType, bytes.data(), DWORD(bytes.size())) == 0);
  Printer o(g_hPrinter);
  const BYTE* p = static_cast<const BYTE*>(o.GetCrc32PrinterData(u"T"));
  const bool fMatches = bytes.size() >= 4 && fuzzsupport::ModelCrc32(bytes.data() + 4, bytes.size() - 4) ==
                                                 (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24);
  CHECK((p != nullptr) == fMatches);
  if (fMatches) CHECK(o.GetCrc32PrinterDataSize() == bytes.size() - 4 && std::memcmp(p, bytes.data() + 4, bytes.size() - 4) == 0);
}

void Devmode(const std::vector<uint8_t>& bytes) {
  HKEY h = nullptr;
  CHECK(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Fuzz", 0, KEY_WRITE,
                      &h) == 0);
  RegSetValueExW(h, u"Default DevMode", 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
  RegCloseKey(h);
  try {
    const ByteBuffer buf = Printer::GetRawSystemDefaultDevmode(g_hPrinter);
    CHECK(bytes.size() >= 72);
    // The spooler returns the stored bytes padded to 8; the copy stays within what it returned.
    CHECK(buf.size() >= 72 && buf.size() <= ((bytes.size() + 7) & ~size_t(7)));
    // dmSize and dmDriverExtra follow the 32-character device name and two version words.
    const size_t cbDeclared = size_t(bytes[68] | bytes[69] << 8) + size_t(bytes[70] | bytes[71] << 8);
    const size_t cbStored = std::min(buf.size(), bytes.size());
    CHECK(buf.size() == cbDeclared && std::memcmp(buf.data(), bytes.data(), cbStored) == 0);
  } catch (const ExceptionPrinterFailure&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kReady = (SetUp(), true);
  (void)kReady;
  Input in{data, size};
  const uint8_t mode = in.Byte();
  const DWORD dwType = in.Byte() % 12;
  std::vector<uint8_t> bytes(in.p, in.p + std::min<size_t>(in.n, 4096));
  switch (mode % 5) {
    case 0: {
      // Names and addresses come from the spooler as terminated texts.
      std::u16string text = fuzzsupport::Utf16LE(bytes.data(), bytes.size());
      text.resize(std::min(text.size(), text.find(u'\0')));
      Texts(CXString(text.data(), int(text.size())));
      break;
    }
    case 1:
      MonitorAnswer(bytes);
      break;
    case 2:
      IPrint(dwType, bytes);
      break;
    case 3:
      Tagged(dwType, bytes);
      break;
    default:
      Devmode(bytes);
      break;
  }
  return 0;
}
