#include "LowRightsStorageTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Identity.h"
#include "LowRightsStorage.h"
#include "OrdanPortMonitor.h"
#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"

namespace lrstest {

void StorageTest::SetUp() {
  RegistryKeyTest::SetUp();
  m_previousKind = plat::GetProcessKind();
  ResetStatuses();
}

void StorageTest::TearDown() {
  if (m_fPortMonitor) {
    plat::PortMonitorBroker::ForgetCaller(plat::Identity::Current());
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    OrdanPortMonitor::CleanUp();
    OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
    OrdanPortMonitor::goVirtualizedRegistry.Reset();
  }
  for (HANDLE h : m_handles) ClosePrinter(h);
  m_handles.clear();
  plat::SetProcessKind(m_previousKind);
  ResetStatuses();
  RegistryKeyTest::TearDown();
}

HANDLE StorageTest::AddPrinter(const std::u16string& name, const std::u16string& installState) {
  std::u16string printer = name, port = u"IP_10.0.0.1", driver = u"Ordan Universal";
  PRINTER_INFO_2W info{};
  info.pPrinterName = printer.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  EXPECT_NE(h, nullptr);
  if (h == nullptr) return nullptr;
  std::vector<BYTE> data;
  for (char16_t c : installState) {
    data.push_back(static_cast<BYTE>(c & 0xFF));
    data.push_back(static_cast<BYTE>(c >> 8));
  }
  data.push_back(0);
  data.push_back(0);
  EXPECT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xInstallCompleted", REG_SZ, data.data(),
                              static_cast<DWORD>(data.size())),
            static_cast<DWORD>(ERROR_SUCCESS));
  m_handles.push_back(h);
  return h;
}

void StorageTest::UsePortMonitor() {
  OrdanPortMonitor::CleanUp();
  OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
  OrdanPortMonitor::goVirtualizedRegistry.Reset();
  plat::PortMonitorBroker::Install();
  m_fPortMonitor = true;
}

void StorageTest::SetKind(plat::ProcessKind eKind) { plat::SetProcessKind(eKind); }

void StorageTest::ResetStatuses() {
  LowRightsStorage::m_eRegistryStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_eDiskStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_fPhase1Competed.Reset();
}

bool StorageTest::RootContains(const std::vector<BYTE>& bytes) const {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(plat::PlatformRoot::Get(), ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec || !it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::vector<char> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::search(content.begin(), content.end(), bytes.begin(), bytes.end(),
                    [](char a, BYTE b) { return static_cast<BYTE>(a) == b; }) != content.end())
      return true;
  }
  return false;
}

}  // namespace lrstest
