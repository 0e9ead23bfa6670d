#include "Spooler.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "CodePages.h"
#include "Identity.h"
#include "PlatformComputerName.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformSecurity.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "Registry.h"
#include "SpoolerInternal.h"
#include "SpoolerMonitors.h"

using namespace platspool;

namespace {

constexpr char16_t kLocalDriverDirectory[] = u"C:\\Windows\\System32\\spool\\drivers\\x64";

// The server part of a connection name "\\server\printer"; empty when the
// name is not of that form.
std::u16string ServerOf(const std::u16string& name) {
  if (name.size() < 3 || name[0] != u'\\' || name[1] != u'\\') return std::u16string();
  const size_t slash = name.find(u'\\', 2);
  if (slash == std::u16string::npos || slash == 2 || slash + 1 >= name.size()) return std::u16string();
  return name.substr(0, slash);
}

// True when a connection's server part names this machine, by its NetBIOS
// or DNS host name (case is not significant).
bool IsThisMachine(const std::u16string& server) {
  const std::u16string host = server.substr(2);
  for (const COMPUTER_NAME_FORMAT format : {ComputerNameNetBIOS, ComputerNameDnsHostname}) {
    char16_t buffer[256] = {};
    DWORD size = 256;
    if (!GetComputerNameExW(format, buffer, &size)) continue;
    const std::u16string own(buffer, size);
    if (own.size() != host.size()) continue;
    bool equal = true;
    for (size_t i = 0; i < own.size() && equal; ++i) {
      const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
      equal = lower(own[i]) == lower(host[i]);
    }
    if (equal) return true;
  }
  return false;
}

// The driver of the local queue a connection to this machine's spooler
// names; none for another server's queue (whose driver this spooler does
// not know) or a name that is no local queue. Run as the spooler.
std::optional<std::u16string> LocalQueueDriver(const std::u16string& server, const std::u16string& queue) {
  if (!IsThisMachine(server)) return std::nullopt;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(queue).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  const bool local = !ReadText(key, u"Server").has_value();
  std::optional<std::u16string> driver = ReadText(key, u"Printer Driver");
  RegCloseKey(key);
  if (!local || !driver || driver->empty()) return std::nullopt;
  return driver;
}

}  // namespace

std::u16string platspool::ServedLocalQueue(HKEY connection) {
  const std::optional<std::u16string> server = ReadText(connection, u"Server");
  const std::optional<std::u16string> queue = ReadText(connection, u"Share Name");
  if (!server || !queue || queue->empty() || !IsThisMachine(*server)) return std::u16string();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(*queue).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::u16string();
  const bool local = !ReadText(key, u"Server").has_value();
  RegCloseKey(key);
  return local ? *queue : std::u16string();
}

std::u16string platspool::DataPrinterOf(const std::u16string& printer) {
  // Only connections have names of the form "\\server\printer".
  if (ServerOf(printer).empty()) return printer;
  // The connection's key and its queue's are the spooler's to read.
  AsSpooler self;
  HKEY key = nullptr;
  if (OpenDataKey(printer, std::u16string(), false, &key) != ERROR_SUCCESS) return printer;
  const std::u16string served = ServedLocalQueue(key);
  RegCloseKey(key);
  return served.empty() ? printer : served;
}

HANDLE AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter) {
  if (Level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
  if (info == nullptr || info->pPrinterName == nullptr || info->pPrinterName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (const DWORD error = CheckServerAccess(SERVER_ACCESS_ADMINISTER)) {
    SetLastError(error);
    return nullptr;
  }
  const std::u16string name = info->pPrinterName;
  AsSpooler self;
  if (PrinterExists(name)) {
    SetLastError(ERROR_PRINTER_ALREADY_EXISTS);
    return nullptr;
  }
  HKEY key = nullptr;
  const LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return nullptr;
  }
  SetText(key, u"Name", name);
  SetText(key, u"Share Name", Text(info->pShareName));
  SetText(key, u"Port", Text(info->pPortName));
  SetText(key, u"Printer Driver", Text(info->pDriverName));
  SetDword(key, u"Attributes", (info->Attributes & ~DWORD(PRINTER_ATTRIBUTE_NETWORK)) | PRINTER_ATTRIBUTE_LOCAL);
  // The other fields of the level, when given.
  const std::pair<LPCWSTR, LPWSTR> texts[] = {{u"Description", info->pComment},
                                              {u"Location", info->pLocation},
                                              {u"Separator File", info->pSepFile},
                                              {u"Print Processor", info->pPrintProcessor},
                                              {u"Datatype", info->pDatatype},
                                              {u"Parameters", info->pParameters}};
  for (const auto& text : texts)
    if (text.second != nullptr) SetText(key, text.first, text.second);
  SetDword(key, u"Priority", info->Priority);
  SetDword(key, u"Default Priority", info->DefaultPriority);
  if (info->pDevMode != nullptr && info->pDevMode->dmSize >= offsetof(DEVMODEW, dmFormName) &&
      info->pDevMode->dmSize <= sizeof(DEVMODEW))
    RegSetValueExW(key, u"Default DevMode", 0, REG_BINARY, reinterpret_cast<const BYTE*>(info->pDevMode),
                   DWORD(info->pDevMode->dmSize + info->pDevMode->dmDriverExtra));
  RegCloseKey(key);
  const HANDLE kh = NewHandle(name, PRINTER_ALL_ACCESS);
  DeliverPrinterEvent(name, PRINTER_EVENT_INITIALIZE, 0);
  return kh;
}

BOOL AddPrinterConnectionW(LPWSTR pName) {
  const std::u16string name = Text(pName);
  const std::u16string server = ServerOf(name);
  if (server.empty()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  const std::u16string user = plat::Identity::Current().Sid();
  {
    AsSpooler self;
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, nullptr, 0,
                                        KEY_READ | KEY_WRITE, nullptr, &key, &disposition);
    if (status != ERROR_SUCCESS) {
      SetLastError(DWORD(status));
      return FALSE;
    }
    // A local queue of that name is an administrator's, not a connection
    // that a user's connecting may rewrite.
    if (disposition == REG_OPENED_EXISTING_KEY && !ReadText(key, u"Server")) {
      RegCloseKey(key);
      SetLastError(ERROR_INVALID_PRINTER_NAME);
      return FALSE;
    }
    SetText(key, u"Name", name);
    SetText(key, u"Server", server);
    SetText(key, u"Share Name", name.substr(server.size() + 1));
    // Each user's connection is its own: connecting adds the user to those who made it.
    std::vector<std::u16string> owners = ConnectionOwners(key);
    if (std::find(owners.begin(), owners.end(), user) == owners.end()) owners.push_back(user);
    SetConnectionOwners(key, owners);
    SetDword(key, u"Attributes", PRINTER_ATTRIBUTE_NETWORK);
    // A queue of this machine lends its connections its driver, so the
    // driver hears of them.
    if (const std::optional<std::u16string> driver = LocalQueueDriver(server, name.substr(server.size() + 1)))
      SetText(key, u"Printer Driver", *driver);
    RegCloseKey(key);
  }
  // The connecting user's process hears of it, as that user.
  DeliverPrinterEvent(name, PRINTER_EVENT_ADD_CONNECTION, 0);
  return TRUE;
}

BOOL DeletePrinterConnectionW(LPWSTR pName) {
  const std::u16string name = Text(pName);
  const std::u16string user = plat::Identity::Current().Sid();
  std::vector<std::u16string> others;
  {
    AsSpooler self;
    HKEY key = nullptr;
    if (ServerOf(name).empty() ||
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      SetLastError(ERROR_INVALID_PRINTER_NAME);
      return FALSE;
    }
    const bool connection = ReadText(key, u"Server").has_value();
    // A connection is its user's: another user has no such connection to
    // delete. One that names no user (none was kept) is anyone's.
    others = ConnectionOwners(key);
    RegCloseKey(key);
    const auto mine = std::find(others.begin(), others.end(), user);
    if (!connection || (mine == others.end() && !others.empty())) {
      SetLastError(ERROR_INVALID_PRINTER_NAME);
      return FALSE;
    }
    if (mine != others.end()) others.erase(mine);
  }
  // Before it goes: the driver still finds the connection.
  DeliverPrinterEvent(name, PRINTER_EVENT_DELETE_CONNECTION, 0);
  AsSpooler self;
  if (!others.empty()) {
    // Other users' connections stay.
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_WRITE, &key);
    if (status != ERROR_SUCCESS) {
      SetLastError(DWORD(status));
      return FALSE;
    }
    SetConnectionOwners(key, others);
    RegCloseKey(key);
    return TRUE;
  }
  const LONG status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str());
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return FALSE;
  }
  return TRUE;
}

BOOL DeletePrinter(HANDLE hPrinter) {
  std::u16string name;
  if (const DWORD error = CheckAccess(hPrinter, DELETE, &name)) return Fail(error);
  AsSpooler self;
  // Before it goes: the driver still finds the printer and its data.
  DeliverPrinterEvent(name, PRINTER_EVENT_DELETE, 0);
  const std::vector<std::u16string> jobs = SubkeysOf(KeyOf(name) + u"\\Jobs");
  const LONG status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str());
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return FALSE;
  }
  // Its jobs went with it, and their spool files go too (keys named by the id).
  for (const std::u16string& job : jobs) {
    DWORD jobId = 0;
    if (JobIdOfKey(job, jobId)) DeleteJobData(jobId);
  }
  return TRUE;
}

BOOL OpenPrinterW(LPWSTR pPrinterName, PHANDLE phPrinter, LPVOID pDefault) {
  CountCall("OpenPrinterW");
  if (phPrinter == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phPrinter = nullptr;
  const std::u16string name = Text(pPrinterName);
  const DWORD desired =
      pDefault != nullptr ? static_cast<const PRINTER_DEFAULTSW*>(pDefault)->DesiredAccess : 0;
  const bool fAdministrator = plat::Identity::Current().IsAdministrator();
  DWORD denied = ERROR_SUCCESS;
  if (plat::IsXcvMonitorName(name)) {
    // The channel is the server's: adding and configuring ports is for its administrators.
    const DWORD granted = GrantedAccess(desired, true, fAdministrator, &denied);
    HANDLE h = nullptr;
    if (!plat::OpenXcvChannel(name, &h, granted)) return FALSE;
    if (denied != ERROR_SUCCESS) {
      plat::CloseXcvChannel(h);
      SetLastError(denied);
      return FALSE;
    }
    *phPrinter = h;
    return TRUE;
  }
  // Administering a printer is for administrators (and the spooler's own
  // account); everyone else gets the right to use it.
  const DWORD access =
      GrantedAccess(desired != 0 ? desired : DWORD(PRINTER_ACCESS_USE), false, fAdministrator, &denied);
  AsSpooler self;
  // A store that cannot be read says so, not that the printer is unknown.
  if (const DWORD error = name.empty() ? DWORD(ERROR_INVALID_PRINTER_NAME) : PrinterStatus(name)) {
    SetLastError(error);
    return FALSE;
  }
  if (denied != ERROR_SUCCESS) {
    SetLastError(denied);
    return FALSE;
  }
  *phPrinter = NewHandle(name, access);
  return TRUE;
}

BOOL ClosePrinter(HANDLE hPrinter) {
  if (plat::CloseXcvChannel(hPrinter)) return TRUE;
  CountCall("ClosePrinter");
  ForgetJobData(hPrinter);
  if (!CloseHandleOf(hPrinter)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace {

// What a kept answer of the getters is found by: the level, the printer and
// (for the user's own DEVMODE) the user. Ordered by the level and then by the
// texts' bytes, not their letters: a look-up compares few names, cheaply.
struct AnswerKey {
  DWORD level = 0;
  std::u16string printer;
  std::u16string user;

  static int CompareBytes(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t));
  }
  bool operator<(const AnswerKey& other) const {
    if (level != other.level) return level < other.level;
    if (const int order = CompareBytes(printer, other.printer)) return order < 0;
    return CompareBytes(user, other.user) < 0;
  }
};

// The last answer of each printer, level and (for the user's own DEVMODE)
// user, laid out, with the registry's state it was read in: a driver asks for
// its printer's information several times a page.
RegistryStateCache<AnswerKey, Packer::Image> g_printerAnswers;

// GetPrinterW's answer at a level, read through the printer's key.
Packer::Image ReadPrinterInfo(HKEY key, DWORD Level, const std::u16string& name, DWORD attributes,
                              const std::u16string& user) {
  // Only the values the level shows are read.
  const bool f2 = Level == 2;
  auto text = [&](bool fWanted, LPCWSTR pszName) {
    return fWanted ? ReadText(key, pszName) : std::optional<std::u16string>();
  };
  const std::optional<std::u16string> server = text(f2 || Level == 4, u"Server");
  const std::optional<std::u16string> share = text(f2, u"Share Name");
  const std::optional<std::u16string> port = text(f2 || Level == 5, u"Port");
  const std::optional<std::u16string> driver = text(f2, u"Printer Driver");
  const std::optional<std::u16string> comment = text(f2, u"Description");
  const std::optional<std::u16string> location = text(f2, u"Location");
  const std::optional<std::u16string> guid = text(Level == 7, u"ObjectGUID");
  const std::optional<std::u16string> processor = text(f2, u"Print Processor");
  const std::optional<std::u16string> datatype = text(f2, u"Datatype");
  const std::optional<std::u16string> sepFile = text(f2, u"Separator File");
  const std::optional<std::u16string> parameters = text(f2, u"Parameters");
  const DWORD action = Level == 7 ? ReadDword(key, u"DsAction", DSPRINT_UNPUBLISH) : 0;
  std::vector<BYTE> devmode;
  if (f2 || Level == 8) {
    // A connection to this machine's queue answers the queue's current
    // default, as the server would.
    std::u16string served;
    {
      AsSpooler self;
      served = ServedLocalQueue(key);
    }
    HKEY queue = nullptr;
    if (!served.empty()) {
      AsSpooler self;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(served).c_str(), 0, KEY_READ, &queue) != ERROR_SUCCESS)
        queue = nullptr;
    }
    ReadRaw(queue != nullptr ? queue : key, u"Default DevMode", &devmode);
    if (queue != nullptr) RegCloseKey(queue);
  }
  std::vector<BYTE> userDevmode;
  if (Level == 9) ReadRaw(key, (u"DevMode " + user).c_str(), &userDevmode);
  switch (Level) {
    case 4: {
      PRINTER_INFO_4W info{};
      info.Attributes = attributes;
      Packer packer(sizeof(info));
      packer.Add(&info.pPrinterName, name);
      packer.Add(&info.pServerName, server);
      return packer.Lay(&info, sizeof(info));
    }
    case 5: {
      PRINTER_INFO_5W info{};
      info.Attributes = attributes;
      info.DeviceNotSelectedTimeout = 15000;
      info.TransmissionRetryTimeout = 45000;
      Packer packer(sizeof(info));
      packer.Add(&info.pPrinterName, name);
      packer.Add(&info.pPortName, port ? port : std::optional<std::u16string>(u""));
      return packer.Lay(&info, sizeof(info));
    }
    case 7: {
      PRINTER_INFO_7W info{};
      info.dwAction = action;
      Packer packer(sizeof(info));
      packer.Add(&info.pszObjectGUID, action == DSPRINT_PUBLISH ? guid : std::nullopt);
      return packer.Lay(&info, sizeof(info));
    }
    case 8:
    case 9: {
      PRINTER_INFO_8W info{};
      Packer packer(sizeof(info));
      packer.AddBlock(reinterpret_cast<void**>(&info.pDevMode), Level == 8 ? devmode : userDevmode);
      return packer.Lay(&info, sizeof(info));
    }
    default:
      break;
  }
  PRINTER_INFO_2W info{};
  info.Attributes = attributes;
  Packer packer(sizeof(info));
  packer.Add(&info.pServerName, server);
  packer.Add(&info.pPrinterName, name);
  packer.Add(&info.pShareName, share ? share : std::optional<std::u16string>(u""));
  packer.Add(&info.pPortName, port ? port : std::optional<std::u16string>(u""));
  packer.Add(&info.pDriverName, driver ? driver : std::optional<std::u16string>(u""));
  packer.Add(&info.pComment, comment);
  packer.Add(&info.pLocation, location);
  packer.AddBlock(reinterpret_cast<void**>(&info.pDevMode), devmode);
  packer.Add(&info.pPrintProcessor, processor ? *processor : std::u16string(u"winprint"));
  packer.Add(&info.pDatatype, datatype ? *datatype : std::u16string(u"RAW"));
  packer.Add(&info.pSepFile, sepFile);
  packer.Add(&info.pParameters, parameters);
  return packer.Lay(&info, sizeof(info));
}

}  // namespace

BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  CountCall("GetPrinterW");
  // The user's own DEVMODE (level 9) belongs to the caller, not to the spooler.
  AnswerKey key{Level, std::u16string(), Level == 9 ? plat::Identity::Current().Sid() : std::u16string()};
  const std::u16string& user = key.user;
  std::u16string& name = key.printer;
  const bool fLevel = Level == 2 || Level == 4 || Level == 5 || Level == 7 || Level == 8 || Level == 9;
  if (!PrinterNameAtLevel(hPrinter, fLevel, name)) return FALSE;
  // The seams apply to every answer, kept or read; a failed read of the seam
  // still answers the size it would need.
  auto Answer = [&](const Packer::Image& krImage) -> BOOL {
    DWORD error = 0;
    if (seam::RefuseGetPrinterLevel(Level, &error)) {
      if (pcbNeeded != nullptr) *pcbNeeded = 0;
      SetLastError(error);
      return FALSE;
    }
    const DWORD kcbNeeded = DWORD(krImage.bytes.size());
    if (pPrinter != nullptr && cbBuf >= kcbNeeded && seam::FailGetPrinterRead(Level, &error)) {
      if (pcbNeeded != nullptr) *pcbNeeded = kcbNeeded;
      SetLastError(error);
      return FALSE;
    }
    return Packer::Place(krImage, pPrinter, cbBuf, pcbNeeded);
  };
  BOOL fAnswered = FALSE;
  // A kept answer holds only while the printer's key it was read from
  // stands: the handle's key needs no read of its own then.
  if (g_printerAnswers.Recall(key, [&](const Packer::Image& krImage) { fAnswered = Answer(krImage); }))
    return fAnswered;
  plat::RegistryReadRecording recording;
  // The handle's kept key is read as it was opened, by the spooler: no
  // change of identity for the reads.
  HKEY printerKey = nullptr;
  DWORD attributes = 0;
  if (!OpenPrinterKeyAtLevel(hPrinter, fLevel, name, printerKey, &attributes)) return FALSE;
  Packer::Image image = ReadPrinterInfo(printerKey, Level, name, attributes, user);
  fAnswered = Answer(image);
  plat::RegistryReadStamp stamp;
  if (recording.Seal(stamp)) g_printerAnswers.Keep(key, std::move(stamp), std::move(image));
  return fAnswered;
}

BOOL AddPrinterDriverW(LPWSTR, DWORD Level, LPBYTE pDriverInfo) {
  CountCall("AddPrinterDriverW");
  if (Level != 2 && Level != 3 && Level != 6) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  // Level 3 begins with the fields of level 2.
  const auto* info2 = reinterpret_cast<const DRIVER_INFO_2W*>(pDriverInfo);
  if (info2 == nullptr || info2->pName == nullptr || info2->pName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (const DWORD error = CheckServerAccess(SERVER_ACCESS_ADMINISTER)) return Fail(error);
  AsSpooler self;
  HKEY key = nullptr;
  const std::u16string path = std::u16string(kDriversKey) + u"\\" + info2->pName;
  // A driver added again under its name is an upgrade of its printers.
  bool fReplaced = false;
  std::u16string oldDirectory;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    fReplaced = true;
    oldDirectory = ReadText(key, u"Driver").value_or(u"");
    const size_t kiSlash = oldDirectory.find_last_of(u"\\/");
    oldDirectory = kiSlash == std::u16string::npos ? std::u16string() : oldDirectory.substr(0, kiSlash);
    RegCloseKey(key);
    key = nullptr;
  }
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
  const LONG status =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return FALSE;
  }
  SetDword(key, u"Version", info2->cVersion);
  SetText(key, u"Driver", Text(info2->pDriverPath));
  SetText(key, u"Data File", Text(info2->pDataFile));
  SetText(key, u"Configuration File", Text(info2->pConfigFile));
  if (Level == 6) {
    const auto* info6 = reinterpret_cast<const DRIVER_INFO_6W*>(pDriverInfo);
    SetText(key, u"Manufacturer", Text(info6->pszMfgName));
    SetText(key, u"OEM URL", Text(info6->pszOEMUrl));
    SetText(key, u"HardwareID", Text(info6->pszHardwareID));
    SetText(key, u"Provider", Text(info6->pszProvider));
    const ULONGLONG version = info6->dwlDriverVersion;
    const FILETIME date = info6->ftDriverDate;
    BYTE bytes[16];
    for (int i = 0; i < 8; ++i) bytes[i] = BYTE(version >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[8 + i] = BYTE(date.dwLowDateTime >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[12 + i] = BYTE(date.dwHighDateTime >> (8 * i));
    RegSetValueExW(key, u"DriverVersionAndDate", 0, REG_BINARY, bytes, sizeof(bytes));
  }
  if (Level == 3 || Level == 6) {
    const auto* info3 = reinterpret_cast<const DRIVER_INFO_3W*>(pDriverInfo);
    SetText(key, u"Help File", Text(info3->pHelpFile));
    SetText(key, u"Monitor", Text(info3->pMonitorName));
    SetText(key, u"Datatype", Text(info3->pDefaultDataType));
    // The dependent files end with an empty name.
    std::u16string files;
    for (LPCWSTR p = info3->pDependentFiles; p != nullptr && *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
      files.append(p).push_back(u'\0');
    files.push_back(u'\0');
    RegSetValueExW(key, u"Dependent Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(files.data()),
                   DWORD(files.size() * sizeof(char16_t)));
  }
  RegCloseKey(key);
  if (fReplaced) DeliverUpgrades(info2->pName, oldDirectory);
  return TRUE;
}

namespace {

// The last answer of each printer and level, laid out, with the registry's
// state it was read in: a driver asks for its own information several times
// a page, and nothing it answers from changes without a registry change or
// one of its keys' rights.
platspool::RegistryStateCache<AnswerKey, platspool::Packer::Image> g_printerDriverAnswers;

}  // namespace

BOOL GetPrinterDriverW(HANDLE hPrinter, LPWSTR, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                       LPDWORD pcbNeeded) {
  CountCall("GetPrinterDriverW");
  const bool kfLevel = (Level >= 1 && Level <= 3) || Level == 6;
  AnswerKey kept{Level, std::u16string(), std::u16string()};
  std::u16string& name = kept.printer;
  if (!PrinterNameAtLevel(hPrinter, kfLevel, name)) return FALSE;
  // Damaged information arrives all the same, with the error.
  auto Answer = [Level](const Packer::Image& krImage, LPBYTE pBuffer, DWORD cb, LPDWORD pcb) {
    if (!Packer::Place(krImage, pBuffer, cb, pcb)) return FALSE;
    DWORD error = 0;
    if (seam::FailGetPrinterDriverRead(Level, &error)) {
      SetLastError(error);
      return FALSE;
    }
    return TRUE;
  };
  BOOL fAnswered = FALSE;
  // A kept answer holds only while the printer's key it was read from
  // stands: the handle's key needs no read of its own then.
  if (!seam::AnswersDriverInfo(Level) && g_printerDriverAnswers.Recall(kept, [&](const Packer::Image& krImage) {
        fAnswered = Answer(krImage, pDriverInfo, cbBuf, pcbNeeded);
      }))
    return fAnswered;
  AsSpooler self;
  HKEY key = nullptr;
  if (!OpenPrinterKeyAtLevel(hPrinter, kfLevel, name, key)) return FALSE;
  BOOL answered = FALSE;
  if (seam::AnswerDriverInfo(Level, pDriverInfo, cbBuf, pcbNeeded, &answered)) return answered;
  plat::RegistryReadRecording recording;
  const std::optional<std::u16string> driver = ReadText(key, u"Printer Driver");
  DRIVER_INFO_6W info{};
  DriverTexts texts;
  if (!driver || driver->empty() || !ReadDriverEntry(*driver, Level, info, texts)) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  const size_t size = DriverInfoSize(Level);
  Packer packer(size);
  for (const auto& text : texts) packer.Add(text.first, text.second);
  Packer::Image image = packer.Lay(&info, size);
  fAnswered = Answer(image, pDriverInfo, cbBuf, pcbNeeded);
  plat::RegistryReadStamp stamp;
  if (recording.Seal(stamp)) g_printerDriverAnswers.Keep(kept, std::move(stamp), std::move(image));
  return fAnswered;
}

BOOL GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR, DWORD Level, LPBYTE pDriverDirectory, DWORD cbBuf,
                                LPDWORD pcbNeeded) {
  if (Level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const std::u16string server = Text(pName);
  std::u16string directory = kLocalDriverDirectory;
  if (!server.empty()) {
    if (server.size() < 3 || server[0] != u'\\' || server[1] != u'\\' ||
        server.find(u'\\', 2) != std::u16string::npos) {
      SetLastError(ERROR_INVALID_NAME);
      return FALSE;
    }
    directory = server + u"\\print$\\x64";
  }
  const DWORD needed = DWORD((directory.size() + 1) * sizeof(char16_t));
  if (pcbNeeded != nullptr) *pcbNeeded = needed;
  if (pDriverDirectory == nullptr || cbBuf < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(pDriverDirectory, directory.c_str(), needed);
  return TRUE;
}

BOOL GetPrinterDriverDirectoryA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory, DWORD cbBuf,
                                LPDWORD pcbNeeded) {
  auto Wide = [](LPCSTR psz) {
    std::u16string text;
    const int cch = psz == nullptr ? 0 : MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (cch > 0) {
      text.assign(static_cast<size_t>(cch), u'\0');
      MultiByteToWideChar(CP_ACP, 0, psz, -1, text.data(), cch);
      text.pop_back();
    }
    return text;
  };
  std::u16string name = Wide(pName), environment = Wide(pEnvironment);
  DWORD cbWide = 0;
  GetPrinterDriverDirectoryW(pName == nullptr ? nullptr : name.data(), pEnvironment == nullptr ? nullptr : environment.data(),
                             Level, nullptr, 0, &cbWide);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return FALSE;
  std::u16string directory(cbWide / sizeof(char16_t), u'\0');
  if (!GetPrinterDriverDirectoryW(pName == nullptr ? nullptr : name.data(),
                                  pEnvironment == nullptr ? nullptr : environment.data(), Level,
                                  reinterpret_cast<LPBYTE>(directory.data()), cbWide, &cbWide))
    return FALSE;
  const int cbAnsi = WideCharToMultiByte(CP_ACP, 0, directory.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (cbAnsi <= 0) return FALSE;
  if (pcbNeeded != nullptr) *pcbNeeded = static_cast<DWORD>(cbAnsi);
  if (pDriverDirectory == nullptr || cbBuf < static_cast<DWORD>(cbAnsi)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  WideCharToMultiByte(CP_ACP, 0, directory.c_str(), -1, reinterpret_cast<LPSTR>(pDriverDirectory), cbAnsi, nullptr,
                      nullptr);
  return TRUE;
}

DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                        DWORD nSize, LPDWORD pcbNeeded) {
  CountCall("GetPrinterDataExW");
  std::u16string name;
  if (!NameOf(hPrinter, &name)) return ERROR_INVALID_HANDLE;
  if (pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
  const std::u16string keyName = Text(pKeyName);
  if (keyName.empty()) return ERROR_INVALID_PARAMETER;
  if (IsSpoolerRecordKey(keyName)) return ERROR_FILE_NOT_FOUND;
  name = DataPrinterOf(name);
  // The handle's kept keys were opened by the spooler; the other paths open
  // keys as the spooler here.
  std::optional<AsSpooler> self;
  HKEY key = nullptr;
  DWORD status = ERROR_SUCCESS;
  // What the spooler publishes of the driver: its print languages.
  const bool fPublished = keyName == u"DsDriver" && pValueName != nullptr &&
                          std::u16string_view(pValueName) == u"printLanguage";
  if (fPublished) {
    self.emplace();
    status = OpenDataKey(name, std::u16string(), false, &key);
    if (status != ERROR_SUCCESS) return status;
    const std::optional<std::u16string> driver = ReadText(key, u"Printer Driver");
    RegCloseKey(key);
    const std::u16string path = std::u16string(kDriversKey) + u"\\" + driver.value_or(u"");
    if (!driver || driver->empty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return ERROR_FILE_NOT_FOUND;
  }
  // A writer elsewhere may enlarge the value between a size query and a read.
  const DWORD growth = pData != nullptr && nSize != 0 ? seam::GrowthBeforeRead(Text(pValueName)) : 0;
  HKEY grown = nullptr;
  if (growth != 0 && !self) self.emplace();
  if (growth != 0 && OpenDataKey(name, keyName, false, &grown) == ERROR_SUCCESS) {
    std::vector<BYTE> data;
    DWORD type = 0;
    const bool fRead = ReadRaw(grown, pValueName, &data, &type);
    RegCloseKey(grown);
    if (fRead) {
      data.resize(data.size() + growth, 0);
      HKEY writable = nullptr;
      std::u16string path = KeyOf(name);
      if (!keyName.empty()) path += u"\\" + keyName;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_WRITE, &writable) == ERROR_SUCCESS) {
        RegSetValueExW(writable, pValueName, 0, type, data.data(), DWORD(data.size()));
        RegCloseKey(writable);
      }
    }
  }
  // One query: the registry answers the size when the room is short.
  DWORD size = pData != nullptr ? nSize : 0;
  if (fPublished) {
    status = DWORD(RegQueryValueExW(key, pValueName, nullptr, pType, pData, &size));
    RegCloseKey(key);
  } else {
    status = QueryDataValue(hPrinter, name, keyName, pValueName, pType, pData, &size);
  }
  if (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    *pcbNeeded = size;
    if (status == ERROR_SUCCESS && pData == nullptr && size != 0) status = ERROR_MORE_DATA;
  }
  return status;
}

namespace {
std::mutex g_printerDataFailureLock;
std::u16string g_printerDataFailureValue;
DWORD g_printerDataFailure = 0;

DWORD PrinterDataFailureOf(LPCWSTR pValueName) {
  std::lock_guard<std::mutex> lock(g_printerDataFailureLock);
  return !g_printerDataFailureValue.empty() && g_printerDataFailureValue == Text(pValueName)
             ? g_printerDataFailure
             : 0;
}
}  // namespace

namespace plat {
void SetPrinterDataFailureForTesting(const std::u16string& krstrValueName, DWORD dwError) {
  std::lock_guard<std::mutex> lock(g_printerDataFailureLock);
  g_printerDataFailureValue = krstrValueName;
  g_printerDataFailure = dwError;
}
}  // namespace plat

DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData,
                        DWORD cbData) {
  CountCall("SetPrinterDataExW");
  std::u16string name;
  if (const DWORD error = CheckAccess(hPrinter, PRINTER_ACCESS_ADMINISTER, &name)) return error;
  if (Text(pKeyName).empty()) return ERROR_INVALID_PARAMETER;
  if (IsSpoolerRecordKey(Text(pKeyName))) return ERROR_ACCESS_DENIED;
  if (const DWORD failure = PrinterDataFailureOf(pValueName)) return failure;
  AsSpooler self;
  name = DataPrinterOf(name);
  HKEY key = nullptr;
  DWORD status = OpenDataKey(name, Text(pKeyName), true, &key);
  if (status != ERROR_SUCCESS) return status;
  status = DWORD(RegSetValueExW(key, pValueName, 0, Type, pData, cbData));
  RegCloseKey(key);
  return status;
}

DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                      LPDWORD pcbNeeded) {
  return GetPrinterDataExW(hPrinter, kDriverDataKey, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  return SetPrinterDataExW(hPrinter, kDriverDataKey, pValueName, Type, pData, cbData);
}

DWORD EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                         LPDWORD pcbEnumValues, LPDWORD pnEnumValues) {
  CountCall("EnumPrinterDataExW");
  std::u16string name;
  if (!NameOf(hPrinter, &name)) return ERROR_INVALID_HANDLE;
  if (pcbEnumValues == nullptr || pnEnumValues == nullptr) return ERROR_INVALID_PARAMETER;
  *pcbEnumValues = 0;
  *pnEnumValues = 0;
  if (Text(pKeyName).empty()) return ERROR_INVALID_PARAMETER;
  if (IsSpoolerRecordKey(Text(pKeyName))) return ERROR_FILE_NOT_FOUND;
  AsSpooler self;
  name = DataPrinterOf(name);
  HKEY key = nullptr;
  DWORD status = OpenDataKey(name, Text(pKeyName), false, &key);
  if (status != ERROR_SUCCESS) return status;
  struct Value {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<Value> values;
  for (DWORD i = 0;; ++i) {
    char16_t valueName[16384];
    DWORD cch = 16384;
    DWORD type = 0;
    if (RegEnumValueW(key, i, valueName, &cch, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
    Value v{std::u16string(valueName, cch), type, {}};
    ReadRaw(key, v.name.c_str(), &v.data);
    values.push_back(std::move(v));
  }
  RegCloseKey(key);
  size_t total = values.size() * sizeof(PRINTER_ENUM_VALUESW);
  for (const Value& v : values) total += (v.name.size() + 1) * sizeof(char16_t) + v.data.size();
  *pcbEnumValues = DWORD(total);
  // A size query learns the number of values with the room they need.
  *pnEnumValues = DWORD(values.size());
  if (pEnumValues == nullptr || cbEnumValues < total) return values.empty() ? ERROR_SUCCESS : ERROR_MORE_DATA;
  auto* records = reinterpret_cast<PRINTER_ENUM_VALUESW*>(pEnumValues);
  BYTE* next = pEnumValues + values.size() * sizeof(PRINTER_ENUM_VALUESW);
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    const size_t nameBytes = (v.name.size() + 1) * sizeof(char16_t);
    std::memcpy(next, v.name.c_str(), nameBytes);
    records[i].pValueName = reinterpret_cast<LPWSTR>(next);
    records[i].cbValueName = DWORD(nameBytes);
    next += nameBytes;
    if (!v.data.empty()) std::memcpy(next, v.data.data(), v.data.size());
    records[i].pData = next;
    records[i].cbData = DWORD(v.data.size());
    records[i].dwType = v.type;
    next += v.data.size();
  }
  *pnEnumValues = DWORD(values.size());
  return ERROR_SUCCESS;
}

DWORD DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
  CountCall("DeletePrinterDataExW");
  std::u16string name;
  if (const DWORD error = CheckAccess(hPrinter, PRINTER_ACCESS_ADMINISTER, &name)) return error;
  if (Text(pKeyName).empty()) return ERROR_INVALID_PARAMETER;
  if (IsSpoolerRecordKey(Text(pKeyName))) return ERROR_FILE_NOT_FOUND;
  AsSpooler self;
  name = DataPrinterOf(name);
  HKEY key = nullptr;
  std::u16string path = KeyOf(name);
  if (!Text(pKeyName).empty()) path += u"\\" + Text(pKeyName);
  DWORD status = DWORD(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_WRITE, &key));
  if (status != ERROR_SUCCESS) return status;
  status = DWORD(RegDeleteValueW(key, pValueName));
  RegCloseKey(key);
  return status;
}

DWORD DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName) {
  return DeletePrinterDataExW(hPrinter, kDriverDataKey, pValueName);
}

// --- Jobs: one key per job below the printer's "Jobs" key, named by the id.

namespace {

constexpr char16_t kPrintKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print";
std::atomic<DWORD> g_setJobFailure{0};
std::mutex g_jobIdLock;  // one job id per StartDocPrinterW
// The same across processes: every application is a spooler of its own, and
// the next id lies in the shared registry.
constexpr char16_t kJobIdMutex[] = u"Global\\OrdanSpoolerNextJobId";
constexpr DWORD kdwJobIdStepMs = 100;
// The ids tried for one job where other makers' keys stand.
constexpr int kcJobIdTries = 64;

}  // namespace

namespace platspool {

JobsBeingMade::JobsBeingMade() {
  g_jobIdLock.lock();
  m_hProcesses = CreateMutexW(nullptr, FALSE, kJobIdMutex);
  m_fHeld = false;
  if (m_hProcesses == nullptr) return;
  // A slow holder is waited for; a stopped one is passed by.
  for (;;) {
    const DWORD kdwWait = WaitForSingleObject(m_hProcesses, kdwJobIdStepMs);
    if (kdwWait == WAIT_OBJECT_0 || kdwWait == WAIT_ABANDONED) {
      m_fHeld = true;
      return;
    }
    if (kdwWait != WAIT_TIMEOUT) return;
    if (plat::NamedMutexStoppedOwner(m_hProcesses) != 0) return;
  }
}

JobsBeingMade::~JobsBeingMade() {
  if (m_fHeld) ReleaseMutex(m_hProcesses);
  if (m_hProcesses != nullptr) CloseHandle(m_hProcesses);
  g_jobIdLock.unlock();
}

}  // namespace platspool

namespace {

std::u16string JobKeyOf(const std::u16string& printer, DWORD jobId) {
  const std::string digits = std::to_string(jobId);
  return KeyOf(printer) + u"\\Jobs\\" + std::u16string(digits.begin(), digits.end());
}

// The job's key at this path, opened for the caller when the job exists and
// the caller may see it: its owner, an administrator or the system.
bool OpenJobKeyAt(const std::u16string& krPath, const plat::Identity& caller, REGSAM access, HKEY& rKey) {
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, krPath.c_str(), 0, access, &rKey) != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::optional<std::u16string> ownerSid = ReadText(rKey, u"OwnerSid");
  if (!caller.IsLocalSystem() && !caller.IsAdministrator() && (!ownerSid || *ownerSid != caller.Sid())) {
    RegCloseKey(rKey);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

// The job's key, opened for the caller when the job exists and the caller
// may see it; false with the platform's error set. Runs as the spooler.
bool OpenJobKey(HANDLE hPrinter, DWORD jobId, const plat::Identity& caller, REGSAM access, std::u16string& rPrinter,
                HKEY& rKey) {
  if (!NameOf(hPrinter, &rPrinter)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (jobId == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return OpenJobKeyAt(JobKeyOf(rPrinter, jobId), caller, access, rKey);
}

}  // namespace

namespace platspool {

bool OpenJobKeyById(DWORD jobId, const plat::Identity& caller, REGSAM access, HKEY& rKey) {
  // Job ids are the machine's: one printer at most has the job.
  if (jobId != 0) {
    const std::string digits = std::to_string(jobId);
    const std::u16string job = u"\\Jobs\\" + std::u16string(digits.begin(), digits.end());
    for (const std::u16string& printerKey : SubkeysOf(kPrintersKey)) {
      const std::u16string path = std::u16string(kPrintersKey) + u"\\" + printerKey + job;
      HKEY probe = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS) continue;
      RegCloseKey(probe);
      return OpenJobKeyAt(path, caller, access, rKey);
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace platspool

DWORD StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  const plat::Identity caller = plat::Identity::Current();
  std::u16string printer;
  if (!NameOf(hPrinter, &printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (Level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return 0;
  }
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(pDocInfo);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The job's file is the caller's to write: a refusal comes now, before any job exists.
  const std::u16string outputFile = info->pOutputFile != nullptr ? Text(info->pOutputFile) : std::u16string();
  if (!MayWriteJobOutput(printer, outputFile, caller)) return 0;
  AsSpooler self;
  RemoveAbandonedJobs(printer);
  HKEY print = nullptr;
  if (const LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPrintKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                          nullptr, &print, nullptr)) {
    SetLastError(DWORD(status));
    return 0;
  }
  // From the id to the key's values the job is made by one process at a
  // time: a key a killed maker left without values is then told from one
  // being made, and the sweep removes it.
  std::optional<JobsBeingMade> making(std::in_place);
  HKEY key = nullptr;
  DWORD jobId = 0;
  const DWORD printerStatus = PrinterStatus(printer);
  LONG status = LONG(printerStatus);
  // The job's key is claimed where none stands: one stands where a maker
  // passed by (or that passed this one, stopped) took the id first.
  for (int iTry = 0; printerStatus == ERROR_SUCCESS && iTry < kcJobIdTries; ++iTry) {
    jobId = ReadDword(print, u"NextJobId", 1);
    if (jobId == 0) jobId = 1;
    seam::AfterJobStep("id read");
    SetDword(print, u"NextJobId", jobId + 1);
    DWORD dwHow = 0;
    status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, JobKeyOf(printer, jobId).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                             &key, &dwHow);
    if (status != ERROR_SUCCESS || dwHow == REG_CREATED_NEW_KEY) break;
    RegCloseKey(key);
    key = nullptr;
    status = LONG(ERROR_ALREADY_EXISTS);
  }
  RegCloseKey(print);
  // The job's record tells whose document it is, and what: its descriptor
  // is the spool file's, in place before the first value.
  const std::u16string jobKey = JobKeyOf(printer, jobId);
  const bool described =
      status == ERROR_SUCCESS &&
      plat::PlatformSecurity::WriteForNewObject(plat::PlatformSecurity::KeyObjectName(u"MACHINE", jobKey),
                                                JobSecurity(caller));
  if (status != ERROR_SUCCESS || !described) {
    const DWORD error = status != ERROR_SUCCESS ? DWORD(status) : GetLastError();
    if (key != nullptr) {
      RegCloseKey(key);
      RegDeleteKeyW(HKEY_LOCAL_MACHINE, jobKey.c_str());
    }
    SetLastError(error != ERROR_SUCCESS ? error : DWORD(ERROR_CAN_NOT_COMPLETE));
    return 0;
  }
  seam::AfterJobStep("key made");
  SYSTEMTIME submitted{};
  GetSystemTime(&submitted);
  const WORD parts[] = {submitted.wYear, submitted.wMonth, submitted.wDayOfWeek, submitted.wDay,
                        submitted.wHour, submitted.wMinute, submitted.wSecond, submitted.wMilliseconds};
  BYTE stamp[sizeof(parts)];
  for (size_t i = 0; i < std::size(parts); ++i) {
    stamp[2 * i] = BYTE(parts[i] & 0xFF);
    stamp[2 * i + 1] = BYTE(parts[i] >> 8);
  }
  // The job's values in one commit.
  const std::u16string document = Text(info->pDocName);
  const std::u16string datatype = info->pDatatype != nullptr ? Text(info->pDatatype) : std::u16string(u"RAW");
  // Enough of the owner to write the job's file as it at the end.
  auto bytesOf = [](DWORD value) {
    return std::array<BYTE, 4>{BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
  };
  const std::array<BYTE, 4> administrator = bytesOf(caller.IsAdministrator() ? 1 : 0);
  // The process that writes the job: a job whose writer is gone unfinished is abandoned.
  const DWORD writer = GetCurrentProcessId();
  const std::array<BYTE, 4> writerId = bytesOf(writer);
  const uint64_t writerStart = ProcessStartOf(writer);
  std::array<BYTE, 8> writerStarted{};
  for (size_t i = 0; i < writerStarted.size(); ++i) writerStarted[i] = BYTE(writerStart >> (8 * i));
  const std::array<BYTE, 4> integrity = bytesOf(caller.IntegrityLevel());
  auto text = [](LPCWSTR name, const std::u16string& value) {
    return plat::RegistryValueToSet{name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    DWORD((value.size() + 1) * sizeof(char16_t))};
  };
  auto dword = [](LPCWSTR name, const std::array<BYTE, 4>& value) {
    return plat::RegistryValueToSet{name, REG_DWORD, value.data(), DWORD(value.size())};
  };
  std::vector<plat::RegistryValueToSet> values = {
      text(u"Document", document),
      text(u"Owner", caller.UserName()),
      text(u"OwnerSid", caller.Sid()),
      dword(u"OwnerAdministrator", administrator),
      dword(u"OwnerIntegrity", integrity),
      dword(u"WriterPid", writerId),
      plat::RegistryValueToSet{u"WriterStart", REG_QWORD, writerStarted.data(), DWORD(writerStarted.size())},
      text(u"Datatype", datatype),
  };
  if (!outputFile.empty()) values.push_back(text(u"OutputFile", outputFile));
  values.push_back(plat::RegistryValueToSet{u"Submitted", REG_BINARY, stamp, sizeof(stamp)});
  const LONG kValued = plat::RegistrySetValues(key, values.data(), values.size());
  RegCloseKey(key);
  if (kValued != ERROR_SUCCESS) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, jobKey.c_str());
    SetLastError(DWORD(kValued));
    return 0;
  }
  making.reset();
  if (!BeginJobData(hPrinter, printer, jobId, caller)) {
    const DWORD error = GetLastError();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, JobKeyOf(printer, jobId).c_str());
    SetLastError(error != ERROR_SUCCESS ? error : DWORD(ERROR_CAN_NOT_COMPLETE));
    return 0;
  }
  return jobId;
}

namespace {
std::atomic<DWORD> g_getJobReadError{0};
std::atomic<DWORD> g_getJobReadFailures{0};

std::vector<BYTE> StampOf(const SYSTEMTIME& st) {
  const WORD parts[] = {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond,
                        st.wMilliseconds};
  std::vector<BYTE> stamp(sizeof(parts));
  for (size_t i = 0; i < std::size(parts); ++i) {
    stamp[2 * i] = BYTE(parts[i] & 0xFF);
    stamp[2 * i + 1] = BYTE(parts[i] >> 8);
  }
  return stamp;
}

void ReadStamp(HKEY key, SYSTEMTIME* st) {
  std::vector<BYTE> stamp;
  if (!ReadRaw(key, u"Submitted", &stamp) || stamp.size() != 16) return;
  WORD* fields[] = {&st->wYear, &st->wMonth, &st->wDayOfWeek, &st->wDay,
                    &st->wHour, &st->wMinute, &st->wSecond,   &st->wMilliseconds};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = WORD(stamp[2 * i] | stamp[2 * i + 1] << 8);
}
}  // namespace

namespace {

// GetJobW's answers by printer, job, level and who asked (a job shows to its
// owner and the administrators), laid out, with the registry's state they
// were read in: a driver asks for its job's record at each step of the job
// (a few jobs at a time: jobs come and go).
RegistryStateCache<std::tuple<std::u16string, DWORD, DWORD, std::u16string>, Packer::Image, 64> g_jobAnswers;

// The job's record laid out at levels 1 and 2, read once as the spooler for
// the caller; false with the platform's error set.
bool ReadJobInfo(HANDLE hPrinter, DWORD JobId, DWORD Level, const plat::Identity& caller,
                 Packer::Image& rLevel1, Packer::Image& rLevel2) {
  AsSpooler self;
  std::u16string printer;
  HKEY key = nullptr;
  if (!OpenJobKey(hPrinter, JobId, caller, KEY_READ, printer, key)) return false;
  if (Level != 1 && Level != 2) {
    RegCloseKey(key);
    SetLastError(ERROR_INVALID_LEVEL);
    return false;
  }
  const std::optional<std::u16string> owner = ReadText(key, u"Owner");
  const std::optional<std::u16string> document = ReadText(key, u"Document");
  const std::optional<std::u16string> datatype = ReadText(key, u"Datatype");
  const std::optional<std::u16string> parameters = ReadText(key, u"Parameters");
  SYSTEMTIME submitted{};
  ReadStamp(key, &submitted);
  const DWORD totalPages = ReadDword(key, u"TotalPages", 0);
  const DWORD spooledSize = ReadDword(key, u"Size", 0);
  const DWORD status = (ReadDword(key, u"Paused", 0) != 0 ? JOB_STATUS_PAUSED : 0u) |
                       (ReadText(key, u"PortOutput") ? JOB_STATUS_PRINTED : 0u);
  RegCloseKey(key);
  {
    JOB_INFO_1W info{};
    info.JobId = JobId;
    info.Status = status;
    info.Priority = 1;
    info.Submitted = submitted;
    Packer packer(sizeof(info));
    packer.Add(&info.pPrinterName, printer);
    packer.Add(&info.pUserName, owner);
    packer.Add(&info.pDocument, document);
    packer.Add(&info.pDatatype, datatype);
    rLevel1 = packer.Lay(&info, sizeof(info));
  }
  JOB_INFO_2W info{};
  info.JobId = JobId;
  info.Status = status;
  info.Priority = 1;
  info.Submitted = submitted;
  info.TotalPages = totalPages;
  info.Size = spooledSize;
  Packer packer(sizeof(info));
  packer.Add(&info.pPrinterName, printer);
  packer.Add(&info.pUserName, owner);
  packer.Add(&info.pDocument, document);
  packer.Add(&info.pNotifyName, owner);
  packer.Add(&info.pDatatype, datatype);
  packer.Add(&info.pPrintProcessor, std::u16string(u"winprint"));
  packer.Add(&info.pParameters, parameters);
  HKEY printerKey = nullptr;
  std::optional<std::u16string> driver;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(printer).c_str(), 0, KEY_READ, &printerKey) == ERROR_SUCCESS) {
    driver = ReadText(printerKey, u"Printer Driver");
    RegCloseKey(printerKey);
  }
  packer.Add(&info.pDriverName, driver);
  rLevel2 = packer.Lay(&info, sizeof(info));
  return true;
}

}  // namespace

BOOL GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
  CountCall("GetJobW");
  const plat::Identity caller = plat::Identity::Current();
  std::u16string printer;
  if (!NameOf(hPrinter, &printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A job that goes between the size query and the read fails the read; the
  // seam applies to every answer, kept or read.
  auto Answer = [&](const Packer::Image& krImage) -> BOOL {
    const DWORD kcbNeeded = DWORD(krImage.bytes.size());
    if (pJob != nullptr && cbBuf >= kcbNeeded && g_getJobReadFailures.load() != 0) {
      g_getJobReadFailures.fetch_sub(1);
      if (pcbNeeded != nullptr) *pcbNeeded = kcbNeeded;
      SetLastError(g_getJobReadError.load());
      return FALSE;
    }
    return Packer::Place(krImage, pJob, cbBuf, pcbNeeded);
  };
  const std::u16string kAccess = caller.AccessText();
  BOOL fAnswered = FALSE;
  if (g_jobAnswers.Recall(std::make_tuple(printer, JobId, Level, kAccess),
                          [&](const Packer::Image& krImage) { fAnswered = Answer(krImage); }))
    return fAnswered;
  plat::RegistryReadRecording recording;
  Packer::Image level1, level2;
  if (!ReadJobInfo(hPrinter, JobId, Level, caller, level1, level2)) return FALSE;
  fAnswered = Answer(Level == 1 ? level1 : level2);
  // One read answers both levels: a driver that reads the job at level 2
  // asks for its owner at level 1 with nothing changed between.
  plat::RegistryReadStamp stamp;
  if (recording.Seal(stamp)) {
    g_jobAnswers.Keep(std::make_tuple(printer, JobId, DWORD(1), kAccess), stamp, std::move(level1));
    g_jobAnswers.Keep(std::make_tuple(std::move(printer), JobId, DWORD(2), kAccess), std::move(stamp),
                      std::move(level2));
  }
  return fAnswered;
}

BOOL SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
  const plat::Identity caller = plat::Identity::Current();
  AsSpooler self;
  std::u16string printer;
  HKEY key = nullptr;
  if (!OpenJobKey(hPrinter, JobId, caller, KEY_READ | KEY_WRITE, printer, key)) return FALSE;
  DWORD error = ERROR_SUCCESS;
  if (const DWORD failure = g_setJobFailure.load(); failure != 0 && (Command == JOB_CONTROL_DELETE || Level == 1)) {
    error = failure;
  } else if (Command == JOB_CONTROL_DELETE) {
    RegCloseKey(key);
    key = nullptr;
    const LONG status = RemoveJob(printer, JobId);
    if (status != ERROR_SUCCESS) error = DWORD(status);
  } else if (Command == JOB_CONTROL_PAUSE) {
    SetDword(key, u"Paused", 1);
  } else if (Command == JOB_CONTROL_RESUME) {
    SetDword(key, u"Paused", 0);
    // A job that completed while it was held goes to its port now.
    const bool kfWaiting = ReadDword(key, u"Completed", 0) != 0 && !ReadText(key, u"PortOutput");
    RegCloseKey(key);
    key = nullptr;
    if (kfWaiting && !DeliverJob(printer, JobId, caller)) error = GetLastError();
  } else if (Level == 1 && Command == 0 && pJob != nullptr) {
    // The document name is the one field of level 1 a job's owner changes
    // here; the position keeps the job where it is.
    const auto* info = reinterpret_cast<const JOB_INFO_1W*>(pJob);
    SetText(key, u"Document", Text(info->pDocument));
  } else if (Level != 2) {
    error = ERROR_INVALID_LEVEL;
  } else if (pJob == nullptr || Command != 0) {
    error = ERROR_INVALID_PARAMETER;
  } else if (const DWORD failure = g_setJobFailure.load(); failure != 0) {
    error = failure;
  } else {
    const auto* info = reinterpret_cast<const JOB_INFO_2W*>(pJob);
    const LONG status = info->pParameters != nullptr ? RegSetValueExW(key, u"Parameters", 0, REG_SZ,
                                                                      reinterpret_cast<const BYTE*>(info->pParameters),
                                                                      DWORD((Text(info->pParameters).size() + 1) *
                                                                            sizeof(char16_t)))
                                                     : RegDeleteValueW(key, u"Parameters");
    if (status != ERROR_SUCCESS && !(info->pParameters == nullptr && status == ERROR_FILE_NOT_FOUND))
      error = DWORD(status);
  }
  if (key != nullptr) RegCloseKey(key);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

namespace plat {

void SetJobFailureForTesting(DWORD dwError) { g_setJobFailure.store(dwError); }

}  // namespace plat

namespace plat {

BOOL SetJobSubmittedForTesting(HANDLE hPrinter, DWORD dwJobId, const SYSTEMTIME& krstSubmitted) {
  const plat::Identity caller = plat::Identity::Current();
  AsSpooler self;
  std::u16string printer;
  HKEY key = nullptr;
  if (!OpenJobKey(hPrinter, dwJobId, caller, KEY_READ | KEY_WRITE, printer, key)) return FALSE;
  const std::vector<BYTE> stamp = StampOf(krstSubmitted);
  RegSetValueExW(key, u"Submitted", 0, REG_BINARY, stamp.data(), DWORD(stamp.size()));
  RegCloseKey(key);
  return TRUE;
}

void FailGetJobReadForTesting(DWORD dwError, DWORD dwTimes) {
  g_getJobReadError.store(dwError);
  g_getJobReadFailures.store(dwTimes);
}

}  // namespace plat

namespace platspool {

size_t DriverInfoSize(DWORD level) {
  return level == 1   ? sizeof(DRIVER_INFO_1W)
         : level == 2 ? sizeof(DRIVER_INFO_2W)
         : level == 3 ? sizeof(DRIVER_INFO_3W)
                      : sizeof(DRIVER_INFO_6W);
}

}  // namespace platspool

namespace {

// A driver's entry as last read at a level, kept against the registry's
// state: the drivers' handle checks ask for it on nearly every call they
// serve, and it changes only when the registry does.
struct CachedDriverEntry {
  DRIVER_INFO_6W info{};
  std::vector<std::pair<size_t, std::optional<std::u16string>>> texts;  // field offset in info
};
platspool::RegistryStateCache<std::pair<std::u16string, DWORD>, CachedDriverEntry> g_driverEntries;

bool ReadStoredDriverEntry(const std::u16string& name, DWORD level, DRIVER_INFO_6W& info,
                           platspool::DriverTexts& texts);

// How many of a full read's texts a level holds (ReadStoredDriverEntry adds
// them level by level).
size_t DriverTextsAtLevel(DWORD level) { return level <= 1 ? 1 : level == 2 ? 5 : level <= 5 ? 9 : 13; }

}  // namespace

namespace platspool {

bool ReadDriverEntry(const std::u16string& name, DWORD level, DRIVER_INFO_6W& info, DriverTexts& texts) {
  const auto kKey = std::make_pair(name, level);
  if (g_driverEntries.Recall(kKey, [&](const CachedDriverEntry& krEntry) {
        info = krEntry.info;
        texts.clear();
        for (const auto& [offset, text] : krEntry.texts)
          texts.emplace_back(reinterpret_cast<LPWSTR*>(reinterpret_cast<BYTE*>(&info) + offset), text);
      }))
    return true;
  // A level's entry is the start of a higher one's, read from the same key:
  // levels 2 and 3 are read as 3 and 6 as itself, and the lower levels are
  // kept from that read too (the handle checks ask for 1, 2 and 3 in turn).
  const DWORD kdwRead = level == 2 ? 3 : level;
  plat::RegistryReadRecording recording;
  if (!ReadStoredDriverEntry(name, kdwRead, info, texts)) return false;
  plat::RegistryReadStamp stamp;
  const bool kfSealed = recording.Seal(stamp);
  std::vector<DWORD> vKept;
  for (const DWORD kdwLevel : {1u, 2u, 3u, 6u})
    if (kfSealed && kdwLevel <= kdwRead) vKept.push_back(kdwLevel);
  if (kfSealed && (vKept.empty() || vKept.back() != kdwRead)) vKept.push_back(kdwRead);
  for (const DWORD kdwKept : vKept) {
    CachedDriverEntry entry;
    if (kdwKept == 1) {
      entry.texts.emplace_back(0, name);
    } else {
      entry.info = info;
      for (size_t i = 0; i < texts.size() && i < DriverTextsAtLevel(kdwKept); ++i)
        entry.texts.emplace_back(
            size_t(reinterpret_cast<BYTE*>(texts[i].first) - reinterpret_cast<BYTE*>(&info)),
            texts[i].second);
    }
    g_driverEntries.Keep(std::make_pair(name, kdwKept), stamp, std::move(entry));
  }
  if (kdwRead != level) texts.resize(std::min(texts.size(), DriverTextsAtLevel(level)));
  return true;
}

}  // namespace platspool

namespace {

bool ReadStoredDriverEntry(const std::u16string& name, DWORD level, DRIVER_INFO_6W& info,
                           platspool::DriverTexts& texts) {
  using namespace platspool;
  HKEY key = nullptr;
  const std::u16string path = std::u16string(kDriversKey) + u"\\" + name;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  info = DRIVER_INFO_6W{};
  texts.clear();
  if (level == 1) {
    RegCloseKey(key);
    // Level 1 holds the name only, in the place of the version.
    texts.emplace_back(reinterpret_cast<LPWSTR*>(&info), name);
    return true;
  }
  info.cVersion = ReadDword(key, u"Version", 3);
  std::vector<BYTE> versionAndDate;
  ReadRaw(key, u"DriverVersionAndDate", &versionAndDate);
  if (versionAndDate.size() == 16) {
    for (int i = 7; i >= 0; --i) info.dwlDriverVersion = info.dwlDriverVersion << 8 | versionAndDate[size_t(i)];
    for (int i = 3; i >= 0; --i)
      info.ftDriverDate.dwLowDateTime = info.ftDriverDate.dwLowDateTime << 8 | versionAndDate[size_t(8 + i)];
    for (int i = 3; i >= 0; --i)
      info.ftDriverDate.dwHighDateTime = info.ftDriverDate.dwHighDateTime << 8 | versionAndDate[size_t(12 + i)];
  }
  texts.emplace_back(&info.pName, name);
  texts.emplace_back(&info.pEnvironment, std::u16string(kEnvironment));
  texts.emplace_back(&info.pDriverPath, ReadText(key, u"Driver"));
  texts.emplace_back(&info.pDataFile, ReadText(key, u"Data File"));
  texts.emplace_back(&info.pConfigFile, ReadText(key, u"Configuration File"));
  if (level >= 3) {
    texts.emplace_back(&info.pHelpFile, ReadText(key, u"Help File"));
    // One NUL is added behind each text; the stored list already ends with its own.
    auto dependent = ReadText(key, u"Dependent Files", true);
    if (dependent && !dependent->empty() && dependent->back() == u'\0') dependent->pop_back();
    if (dependent && dependent->empty()) dependent = std::nullopt;
    texts.emplace_back(&info.pDependentFiles, dependent);
    texts.emplace_back(&info.pMonitorName, ReadText(key, u"Monitor"));
    texts.emplace_back(&info.pDefaultDataType, ReadText(key, u"Datatype"));
  }
  if (level == 6) {
    texts.emplace_back(&info.pszMfgName, ReadText(key, u"Manufacturer"));
    texts.emplace_back(&info.pszOEMUrl, ReadText(key, u"OEM URL"));
    texts.emplace_back(&info.pszHardwareID, ReadText(key, u"HardwareID"));
    texts.emplace_back(&info.pszProvider, ReadText(key, u"Provider"));
  }
  RegCloseKey(key);
  return true;
}

}  // namespace
