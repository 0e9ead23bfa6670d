// The printer sheet's Installable Options page as a person uses it: the
// office printer learned from its simulated device by an administrator,
// its "Properties" opened through PrinterPropertiesW, a unit's entry picked
// from the item's list on the tree, Apply or OK pressed, the sheet opened
// again and read, and the printer's device settings read; then its
// "Printing Preferences" (DocumentPropertiesW) and a job of printjob. A
// user who may not change the printer, and the printer learned again from
// its device (officerelearn), are judged alike.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CommonPropertySheetUi.h"
#include "DataModelIds.h"
#include "DeviceInterface.h"
#include "DeviceSettingsManager.h"
#include "DevlinkPeers.h"
#include "DialogRobot.h"
#include "DialogWords.h"
#include "FeatureId.h"
#include "Identity.h"
#include "NarrowText.h"
#include "OfficePrinter.h"
#include "PeerProgram.h"
#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "Printer.h"
#include "ProductData.h"
#include "PropertySheets.h"
#include "SaidMessageBoxes.h"
#include "SampleMainPrinter.h"
#include "SamplePrinterConfiguration.h"
#include "SheetRobot.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "UiTreeView.h"
#include "ValueId.h"

namespace fs = std::filesystem;

namespace installableoptionssheet {

fs::path ProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

using ordantest::Narrow;

constexpr char16_t kszAdministrator[] = u"office-admin";

using ordantest::ShowSheetPage;

std::vector<std::u16string> PageTitles(HWND hFrame) {
  std::vector<std::u16string> v;
  for (size_t i = 0; i < plat::PropertySheetPages(hFrame).size(); ++i)
    v.push_back(plat::PropertySheetPageTitle(hFrame, int(i)));
  return v;
}

std::vector<std::u16string> TreeOf(HWND hPage) {
  return plat::DialogRobot::TreeItems(GetDlgItem(hPage, IDD_TV_TREE));
}

// The tree item whose name is given ("  Finisher: ..."), -1 when none.
int ItemNamed(HWND hPage, const std::u16string& krstrName) {
  const std::vector<std::u16string> kv = TreeOf(hPage);
  for (size_t i = 0; i < kv.size(); ++i)
    if (kv[i].rfind(u"  " + krstrName + u": ", 0) == 0) return int(i);
  return -1;
}

// Whether the item is drawn dimmed (it takes no change); false when there
// is no such item.
bool ShownDimmed(HWND hPage, const std::u16string& krstrName) {
  const int ki = ItemNamed(hPage, krstrName);
  if (ki < 0) return false;
  const std::vector<bool> kv = plat::DialogRobot::TreeItemsDimmed(GetDlgItem(hPage, IDD_TV_TREE));
  return size_t(ki) < kv.size() && kv[size_t(ki)];
}

// The value the item shows, empty when there is no such item.
std::u16string ShownValue(HWND hPage, const std::u16string& krstrName) {
  const int ki = ItemNamed(hPage, krstrName);
  if (ki < 0) return {};
  return TreeOf(hPage)[size_t(ki)].substr(krstrName.size() + 4);
}

// PrinterPropertiesW as the process's account, the sheet handed to the function
// once it is shown; the sheet's answer.
BOOL PrinterProperties(const std::function<void(HWND, plat::DialogRobot&)>& krfn) {
  std::u16string strName = officeprinter::kszPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return FALSE;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hFrame, UINT) { krfn(hFrame, oRobot); });
  const BOOL kf = PrinterPropertiesW(nullptr, hPrinter);
  oRobot.OnDialogShown(nullptr);
  ClosePrinter(hPrinter);
  return kf;
}
// DocumentPropertiesW with DM_IN_PROMPT, the sheet handed to the function.
LONG DocumentProperties(const std::function<void(HWND, plat::DialogRobot&)>& krfn) {
  std::u16string strName = officeprinter::kszPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return -1;
  const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strName.data(), nullptr, nullptr, 0);
  std::vector<BYTE> v(size_t(std::max<LONG>(klSize, 0)));
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hFrame, UINT) { krfn(hFrame, oRobot); });
  const LONG kl = klSize > 0 ? DocumentPropertiesW(nullptr, hPrinter, strName.data(), reinterpret_cast<DEVMODEW*>(v.data()),
                                                   nullptr, DM_IN_PROMPT | DM_OUT_BUFFER)
                             : -1;
  oRobot.OnDialogShown(nullptr);
  ClosePrinter(hPrinter);
  return kl;
}
class InstallableOptionsSheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!ordantest::SnmpdPeer::Installed()) return;
    std::string strTemplate = (fs::temp_directory_path() / "optionsheet-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    s_pFolder = new fs::path(strTemplate);
    s_pDevice = new sampleproduct::SimulatedOfficeDevice;
    if (!s_pDevice->Start()) return;
    const std::string kstrAddress = sampleproduct::kszOfficeDeviceAddress;
    DevlinkPeers::MapAddressToLoopbackPort(std::u16string(kstrAddress.begin(), kstrAddress.end()), s_pDevice->Port());
    s_pPrevious = new std::string(plat::PlatformRoot::Get());
    plat::PlatformRoot::Set((*s_pFolder / "root").string());
    plat::Identity::SetProcess(plat::Identity::Account(kszAdministrator, true));
    plat::PortMonitorBroker::Install();
    std::string strWhy;
    const std::u16string kstrDriverFolder = sampleproduct::PrinterDriverFolder();
    HANDLE hPrinter = nullptr;
    if (!kstrDriverFolder.empty() && sampleproduct::InstallPluginModules(kstrDriverFolder, ProgramFolder()))
      hPrinter = officeprinter::InstallOfficePrinter(kstrDriverFolder, ProgramFolder(), *s_pFolder / "port.prn", strWhy);
    officeprinter::LearnedOptions oLearned;
    s_fReady = hPrinter != nullptr && officeprinter::LearnOfficePrinter(hPrinter, fs::path(), oLearned, strWhy) &&
               sampleproduct::ConfigureSettingsAccessKeys();
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    if (!s_fReady) std::fprintf(stderr, "the office printer is not learned: %s\n", strWhy.c_str());
  }
  static void TearDownTestSuite() {
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    if (s_pPrevious != nullptr) plat::PlatformRoot::Set(*s_pPrevious);
    delete s_pDevice;
    std::error_code ec;
    if (s_pFolder != nullptr) fs::remove_all(*s_pFolder, ec);
    delete s_pFolder;
    delete s_pPrevious;
    s_pDevice = nullptr;
    s_pFolder = nullptr;
    s_pPrevious = nullptr;
  }
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_TRUE(s_fReady) << "the simulated office printer was not learned";
  }

  // A program of the build run apart on the printer's root, the device on
  // its loopback peer, from a scratch folder of that name; the account's
  // variables (vRun) come first, the program's arguments last.
  static ordantest::ProgramOutcome OnRoot(const char* pszScratch, std::vector<std::string> vRun, const char* pszProgram,
                                          const std::vector<std::string>& krvArgs) {
    const fs::path kScratch = *s_pFolder / pszScratch;
    std::error_code ec;
    fs::create_directories(kScratch, ec);
    for (const std::string& krstr : {"ORDAN_PLATFORM_ROOT=" + (*s_pFolder / "root").string(),
                                     "LD_LIBRARY_PATH=" + ProgramFolder().string(),
                                     std::string("ORDAN_DEVLINK_LOOPBACK_PEERS=") + s_pDevice->PeersEntry(),
                                     (ProgramFolder() / pszProgram).string()})
      vRun.push_back(krstr);
    vRun.insert(vRun.end(), krvArgs.begin(), krvArgs.end());
    return ordantest::RunProgramApart("/usr/bin/env", vRun, kScratch.string(), s_pFolder->string());
  }
  // The variables of a printjob run as the account.
  static std::vector<std::string> AsAccount(const char16_t* pszAccount) {
    return {std::string("ORDAN_ACCOUNT=") + Narrow(pszAccount),
            std::string("ORDAN_ADMINISTRATOR=") + (pszAccount == kszAdministrator ? "1" : "0")};
  }

  // A job of the sample text through printjob with the further arguments.
  static ordantest::ProgramOutcome Job(const std::vector<std::string>& krvArgs, const char16_t* pszAccount = kszAdministrator) {
    std::vector<std::string> vArgs = krvArgs;
    for (const std::string& krstr : {std::string("--output"), (*s_pFolder / "job.prn").string(),
                                     Narrow(officeprinter::kszPrinter),
                                     ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"})
      vArgs.push_back(krstr);
    return OnRoot("job-run", AsAccount(pszAccount), "printjob", vArgs);
  }

  // The settings printjob lists for the printer (--help-settings), as the
  // administrator.
  static ordantest::ProgramOutcome HelpSettings() {
    return OnRoot("job-run", AsAccount(kszAdministrator), "printjob", {"--help-settings", Narrow(officeprinter::kszPrinter)});
  }

  // The printer learned anew from its device, as its initialisation
  // learns it in the spooler's account (officerelearn), by the account.
  static ordantest::ProgramOutcome Relearn(const char16_t* pszAccount = kszAdministrator) {
    return OnRoot("relearn-run", AsAccount(pszAccount), "officerelearn", {"1"});
  }
  // The account's own state of the printer learned from its device, as a
  // further user of a set-up printer stores it (the device settings are
  // the administrator's); false when it was not stored.
  static bool StoreStateOf(const char16_t* pszAccount) {
    std::u16string strName = officeprinter::kszPrinter;
    PRINTER_DEFAULTSW oAll{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE hPrinter = nullptr;
    if (!OpenPrinterW(strName.data(), &hPrinter, &oAll)) return false;
    const plat::Identity koAdministrator = plat::Identity::Process();
    plat::Identity::SetProcess(plat::Identity::Account(pszAccount, false));
    bool fStored = false;
    {
      ProductData oProduct(hPrinter, CXString(sampleproduct::kszOfficeModel), ProductData::MT_MODEL_NAME, CXString());
      std::string strWhy;
      const std::unique_ptr<DeviceInterface> kapoDevice =
          officeprinter::OpenOfficeDevice(hPrinter, officeprinter::kszPrinter, oProduct, strWhy);
      fStored = kapoDevice != nullptr && sampleproduct::ConfigurePrinterModel(hPrinter, nullptr, false, kapoDevice.get());
    }
    plat::Identity::SetProcess(koAdministrator);
    ClosePrinter(hPrinter);
    return fStored;
  }
  static std::string ReadAll(const fs::path& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static sampleproduct::SimulatedOfficeDevice* s_pDevice;
  static fs::path* s_pFolder;
  static std::string* s_pPrevious;
  static bool s_fReady;
};

sampleproduct::SimulatedOfficeDevice* InstallableOptionsSheetTest::s_pDevice = nullptr;
fs::path* InstallableOptionsSheetTest::s_pFolder = nullptr;
std::string* InstallableOptionsSheetTest::s_pPrevious = nullptr;
bool InstallableOptionsSheetTest::s_fReady = false;


// The value the printer's device settings hold for the installed option
// (the member of "installable-options-actual-col"), as the value's keyword
// names it: true when they hold that value.
bool StoredOptionIs(const char16_t* pszMember, const char16_t* pszKeyword) {
  std::u16string strName = officeprinter::kszPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return false;
  LONG lStored = DataModelIds::VAL_UNSPECIFIED;
  {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oSettings(oPrinter);
    AttributeBytesIndexedList oInstalled;
    if (oSettings.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled))
      lStored = oInstalled.GetOptionValue(AttributeBytesFeatureId(FeatureId(CXString(pszMember)).GetFeatureEnum()));
  }
  ClosePrinter(hPrinter);
  return lStored == ValueId(FeatureId(CXString(pszMember)), CXString(pszKeyword)).GetValueEnum();
}

// The CRC of the printer's stored device settings (as the printer data
// hold them), 0 when there are none.
DWORD StoredSettingsCrc() {
  std::u16string strName = officeprinter::kszPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return 0;
  DWORD dwCrc = 0;
  {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oSettings(oPrinter);
    ByteBuffer bufData;
    if (!oSettings.GetDeviceSettingsDataFromStorage(bufData, dwCrc, true)) dwCrc = 0;
  }
  ClosePrinter(hPrinter);
  return dwCrc;
}

// One unit of the Installable Options page: its item, its member of the
// installed options, and the entry (with its keyword) that takes it away;
// the learned entry and keyword are the device's.
struct UnitCase {
  const char16_t* pszItem;
  const char16_t* pszMember;
  const char16_t* pszAbsent;
  const char16_t* pszAbsentKeyword;
  const char16_t* pszLearned;
  const char16_t* pszLearnedKeyword;
};

const UnitCase kaUnits[] = {
    {u"Paper Trays", u"installable-input-paper-trays-actual", u"1 tray", u"1-tray", u"4 trays", u"4-trays"},
    {u"Finisher", u"installable-output-delivery-unit-actual", u"Not installed", u"not-installed",
     u"Office finisher booklet maker", u"office-finisher-booklet-maker"},
    {u"Hole Punch", u"installable-hole-punch-unit-actual", u"Not installed", u"not-installed", u"Punch 2 and 4 hole",
     u"punch-2-and-4-hole"},
    {u"Booklet Maker", u"installable-booklet-module-actual", u"Not installed", u"not-installed", u"Installed",
     u"installed"},
    {u"Tri-Fold Unit", u"installable-tri-fold-actual", u"Not installed", u"not-installed", u"Installed", u"installed"},
    {u"Hard Disk", u"installable-hard-drive-actual", u"Not installed", u"not-installed", u"Installed", u"installed"},
    {u"Duplex Unit", u"installable-duplex-unit-actual", u"Not installed", u"not-installed", u"Installed", u"installed"},
};

const UnitCase& Finisher() { return kaUnits[1]; }

// The entry picked on the Installable Options page of the shown sheet, as a
// person picks it from the item's list; false when the item or entry is
// missing or the page refuses the choice.
bool PickOnOptionsPage(HWND hFrame, plat::DialogRobot& roRobot, const std::u16string& krstrItem,
                       const std::u16string& krstrEntry) {
  HWND hPage = ShowSheetPage(hFrame, u"Installable Options");
  const int kiItem = hPage != nullptr ? ItemNamed(hPage, krstrItem) : -1;
  if (kiItem < 0) return false;
  const std::vector<std::u16string> kvEntries = roRobot.TreeChoices(hPage, kiItem);
  const auto kit = std::find(kvEntries.begin(), kvEntries.end(), krstrEntry);
  return kit != kvEntries.end() && roRobot.TreeChoose(hPage, kiItem, kit - kvEntries.begin());
}

// The unit's entry picked on the printer sheet and kept with OK, and the
// printer's device settings then holding it.
void KeepOnOptionsPage(const UnitCase& krUnit, const char16_t* pszEntry, const char16_t* pszKeyword) {
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, krUnit.pszItem, pszEntry));
    roRobot.Click(hFrame, IDOK);
  });
  ASSERT_TRUE(StoredOptionIs(krUnit.pszMember, pszKeyword));
}

// What the reopened printer sheet's Installable Options page shows for the item.
std::u16string ReopenedValue(const std::u16string& krstrItem) {
  std::u16string str;
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    str = ShownValue(ShowSheetPage(hFrame, u"Installable Options"), krstrItem);
    roRobot.Click(hFrame, IDCANCEL);
  });
  return str;
}

// OK on a sheet whose pages changed nothing (its Apply grey) stores
// nothing: the printer's device settings stay as learned, byte for byte,
// so that no user's stored state of the printer is outdated. First: the
// printer is as its learning left it.
TEST_F(InstallableOptionsSheetTest, OkWithoutAChangeStoresNothing) {
  const DWORD kdwBefore = StoredSettingsCrc();
  ASSERT_NE(kdwBefore, 0u);
  bool fApplyGrey = false;
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    ShowSheetPage(hFrame, u"Installable Options");
    fApplyGrey = !roRobot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    roRobot.Click(hFrame, IDOK);
  });
  EXPECT_TRUE(fApplyGrey);
  EXPECT_EQ(StoredSettingsCrc(), kdwBefore);
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) { roRobot.Click(hFrame, IDOK); });
  EXPECT_EQ(StoredSettingsCrc(), kdwBefore);
}

// Every unit taken away and given back on the page: the choice enables
// Apply, which stays enabled while the pages change; OK stores the choice
// in the printer's device settings and the sheet opened again shows it.
TEST_F(InstallableOptionsSheetTest, EachUnitChangedOnThePageIsKeptBothWays) {
  for (const UnitCase& kr : kaUnits) {
    for (const bool kfAway : {true, false}) {
      SCOPED_TRACE(Narrow(kr.pszItem) + (kfAway ? " taken away" : " given back"));
      const std::u16string kstrFrom = kfAway ? kr.pszLearned : kr.pszAbsent, kstrTo = kfAway ? kr.pszAbsent : kr.pszLearned;
      std::u16string strShown;
      bool fPicked = false, fApplyAfterPick = false, fApplyAfterPages = false;
      const BOOL kfAnswer = PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
        strShown = ShownValue(ShowSheetPage(hFrame, u"Installable Options"), kr.pszItem);
        fPicked = PickOnOptionsPage(hFrame, roRobot, kr.pszItem, kstrTo);
        fApplyAfterPick = roRobot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
        ShowSheetPage(hFrame, u"Device Settings");
        ShowSheetPage(hFrame, u"Installable Options");
        fApplyAfterPages = roRobot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
        roRobot.Click(hFrame, IDOK);
      });
      EXPECT_TRUE(kfAnswer);
      EXPECT_EQ(Narrow(strShown), Narrow(kstrFrom));
      EXPECT_TRUE(fPicked);
      EXPECT_TRUE(fApplyAfterPick);
      EXPECT_TRUE(fApplyAfterPages);
      EXPECT_TRUE(StoredOptionIs(kr.pszMember, kfAway ? kr.pszAbsentKeyword : kr.pszLearnedKeyword));
      EXPECT_EQ(Narrow(ReopenedValue(kr.pszItem)), Narrow(kstrTo));
    }
  }
}

// The finisher taken away with Apply: Apply stores it and greys, a further
// pick then cancelled is not kept; the document sheet has no Finishing
// page, and a job asking for a staple is refused in one line. Given back,
// the Finishing page returns and the job staples.
TEST_F(InstallableOptionsSheetTest, WithoutTheFinisherTheDocumentSheetAndTheJobOfferNoStaple) {
  const UnitCase& kr = Finisher();
  bool fApplied = false, fGreyAfterApply = true;
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, kr.pszItem, kr.pszAbsent));
    fApplied = roRobot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
    fGreyAfterApply = !roRobot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, kr.pszItem, u"Office finisher"));
    roRobot.Click(hFrame, IDCANCEL);
  });
  EXPECT_TRUE(fApplied);
  EXPECT_TRUE(fGreyAfterApply);
  EXPECT_TRUE(StoredOptionIs(kr.pszMember, kr.pszAbsentKeyword));
  EXPECT_EQ(Narrow(ReopenedValue(kr.pszItem)), Narrow(kr.pszAbsent));
  const std::vector<std::string> kvStaple{"-o", "stapling.helper=one-staple-left-corner"};
  for (const bool kfAway : {true, false}) {
    SCOPED_TRACE(kfAway ? "finisher taken away" : "finisher given back");
    std::vector<std::u16string> vTitles;
    EXPECT_EQ(DocumentProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
                vTitles = PageTitles(hFrame);
                roRobot.Click(hFrame, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(std::count(vTitles.begin(), vTitles.end(), u"Finishing"), kfAway ? 0 : 1);
    EXPECT_EQ(std::count(vTitles.begin(), vTitles.end(), u"Paper/Output"), 1);
    const ordantest::ProgramOutcome koJob = Job(kvStaple);
    if (kfAway) {
      EXPECT_NE(koJob.iStatus, 0);
      EXPECT_EQ(koJob.strErr, "printjob: stapling.helper: the printer does not offer this setting\n");
    } else {
      EXPECT_EQ(koJob.iStatus, 0) << koJob.strErr;
      EXPECT_NE(ReadAll(*s_pFolder / "job.prn").find("<finishings syntax=\"1setOf\">"), std::string::npos);
    }
    if (!kfAway) break;
    PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
      EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, kr.pszItem, kr.pszLearned));
      roRobot.Click(hFrame, IDOK);
    });
  }
  EXPECT_TRUE(StoredOptionIs(kr.pszMember, kr.pszLearnedKeyword));
}

// A user who may not change the printer sees the page read-only: every
// unit's choice is drawn dimmed (an administrator's is not), the pick is
// refused, Apply stays grey and OK stores nothing.
TEST_F(InstallableOptionsSheetTest, AUserWhoMayNotChangeThePrinterSeesThePageReadOnly) {
  const UnitCase& kr = Finisher();
  constexpr char16_t kszUser[] = u"office-user";
  ASSERT_TRUE(StoreStateOf(kszUser));
  const plat::Identity koAdministrator = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(kszUser, false));
  bool fPicked = true, fApply = true;
  std::u16string strShown;
  std::vector<bool> vUserDimmed, vAdministratorDimmed;
  const auto kDimmed = [&](HWND hFrame, std::vector<bool>& rv) {
    HWND hPage = ShowSheetPage(hFrame, u"Installable Options");
    for (const UnitCase& krUnit : kaUnits) rv.push_back(hPage != nullptr && ShownDimmed(hPage, krUnit.pszItem));
  };
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    kDimmed(hFrame, vUserDimmed);
    fPicked = PickOnOptionsPage(hFrame, roRobot, kr.pszItem, kr.pszAbsent);
    fApply = roRobot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    strShown = ShownValue(ShowSheetPage(hFrame, u"Installable Options"), kr.pszItem);
    roRobot.Click(hFrame, IDOK);
  });
  const std::u16string kstrReopened = ReopenedValue(kr.pszItem);
  plat::Identity::SetProcess(koAdministrator);
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    kDimmed(hFrame, vAdministratorDimmed);
    roRobot.Click(hFrame, IDCANCEL);
  });
  EXPECT_EQ(vUserDimmed, std::vector<bool>(std::size(kaUnits), true));
  EXPECT_EQ(vAdministratorDimmed, std::vector<bool>(std::size(kaUnits), false));
  EXPECT_FALSE(fPicked);
  EXPECT_FALSE(fApply);
  EXPECT_EQ(Narrow(strShown), Narrow(kr.pszLearned));
  EXPECT_EQ(Narrow(kstrReopened), Narrow(kr.pszLearned));
  EXPECT_TRUE(StoredOptionIs(kr.pszMember, kr.pszLearnedKeyword));
}

// What one account sees of the finisher: whether its "Printing
// Preferences" have a Finishing page, what its printer sheet shows, and
// how its job asking for a staple ends.
struct AccountView {
  bool fFinishingPage = false;
  std::u16string strShown;
  ordantest::ProgramOutcome oJob;
};

// The account's view of the finisher (the account stored its state first).
AccountView ViewOf(const char16_t* pszAccount, const std::function<ordantest::ProgramOutcome()>& krfnJob) {
  AccountView o;
  const plat::Identity koAdministrator = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(pszAccount, false));
  std::vector<std::u16string> vTitles;
  DocumentProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    vTitles = PageTitles(hFrame);
    roRobot.Click(hFrame, IDCANCEL);
  });
  o.fFinishingPage = std::count(vTitles.begin(), vTitles.end(), u"Finishing") == 1;
  o.strShown = ReopenedValue(Finisher().pszItem);
  plat::Identity::SetProcess(koAdministrator);
  o.oJob = krfnJob();
  return o;
}

// The device answers with the lines of its MIB replaced (line to line),
// from a folder of its documents beside the printer's; none given, as its
// fixture has it.
bool DeviceAnswers(sampleproduct::SimulatedOfficeDevice& roDevice, const fs::path& krFolder,
                   const std::vector<std::pair<std::string, std::string>>& krvReplaced) {
  roDevice.Stop();
  if (krvReplaced.empty()) return roDevice.Start();
  std::error_code ec;
  fs::remove_all(krFolder, ec);
  fs::copy(sampleproduct::SimulatedOfficeDevice::DataFolder(), krFolder, ec);
  if (ec) return false;
  std::string strMib;
  {
    std::ifstream in(krFolder / "device.mib", std::ios::binary);
    strMib.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const auto& [krstrFrom, krstrTo] : krvReplaced) {
    const size_t ki = strMib.find(krstrFrom + "\n");
    if (ki == std::string::npos) return false;
    strMib.replace(ki, krstrFrom.size(), krstrTo);
  }
  std::ofstream(krFolder / "device.mib", std::ios::binary | std::ios::trunc) << strMib;
  return roDevice.Start(krFolder);
}

// Learning the printer again from its device (officerelearn, as the
// administrator) after the administrator took the finisher away: where
// the device answers as at the last learning, the administrator's choice
// stays, for a plain user too (her sheet, her Printing Preferences, her
// staple refused); where the device's answer changed since, the device's
// answer is taken: its duplex unit gone and back, and the finisher it
// reports again after it said it had none, which then staples. Last, the
// printer is as learned.
TEST_F(InstallableOptionsSheetTest, LearningAgainKeepsTheAdministratorsOptionsWhereTheDeviceAnswersAlike) {
  const UnitCase& kr = Finisher();
  const UnitCase& krDuplex = kaUnits[6];
  constexpr char16_t kszUser[] = u"office-user-4";
  ASSERT_TRUE(StoreStateOf(kszUser));
  const std::vector<std::string> kvStaple{"-o", "stapling.helper=one-staple-left-corner"};
  const auto kView = [&] { return ViewOf(kszUser, [&] { return Job(kvStaple, kszUser); }); };
  const std::string kstrDuplex = ".1.3.6.1.4.1.9999.40.1.1.0 integer ";
  const std::string kstrFinisher = ".1.3.6.1.2.1.43.30.1.1.10.1.1 string ";
  ASSERT_NO_FATAL_FAILURE(KeepOnOptionsPage(kr, kr.pszAbsent, kr.pszAbsentKeyword));
  const struct {
    const char* pszWhat;
    std::vector<std::pair<std::string, std::string>> vDevice;  // the device's answers changed
    bool fFinisher;                                            // the finisher is installed after it
    bool fDuplex;                                              // the duplex unit is
  } kaLearnings[] = {
      {"the device as before", {}, false, true},
      {"the device's duplex unit gone", {{kstrDuplex + "1", kstrDuplex + "0"}}, false, false},
      {"the device's duplex unit back", {}, false, true},
      {"the device without its finisher",
       {{kstrFinisher + "Booklet Finisher", kstrFinisher + "Inserter"}},
       false,
       true},
      {"the device's finisher back", {}, true, true},
      {"the device as before, again", {}, true, true},
  };
  for (const auto& krLearning : kaLearnings) {
    SCOPED_TRACE(krLearning.pszWhat);
    ASSERT_TRUE(DeviceAnswers(*s_pDevice, *s_pFolder / "changed-device", krLearning.vDevice));
    const ordantest::ProgramOutcome koLearned = Relearn();
    ASSERT_EQ(koLearned.iStatus, 0) << koLearned.strErr;
    EXPECT_TRUE(
        StoredOptionIs(kr.pszMember, krLearning.fFinisher ? kr.pszLearnedKeyword : kr.pszAbsentKeyword));
    EXPECT_TRUE(StoredOptionIs(krDuplex.pszMember,
                               krLearning.fDuplex ? krDuplex.pszLearnedKeyword : krDuplex.pszAbsentKeyword));
    const AccountView koView = kView();
    EXPECT_EQ(koView.fFinishingPage, krLearning.fFinisher);
    EXPECT_EQ(Narrow(koView.strShown), Narrow(krLearning.fFinisher ? kr.pszLearned : kr.pszAbsent));
    if (krLearning.fFinisher) {
      EXPECT_EQ(koView.oJob.iStatus, 0) << koView.oJob.strErr;
      EXPECT_NE(ReadAll(*s_pFolder / "job.prn").find("<finishings syntax=\"1setOf\">"), std::string::npos);
    } else {
      EXPECT_NE(koView.oJob.iStatus, 0);
      EXPECT_EQ(koView.oJob.strErr, "printjob: stapling.helper: the printer does not offer this setting\n");
    }
  }
  EXPECT_TRUE(StoredOptionIs(krDuplex.pszMember, krDuplex.pszLearnedKeyword));
}

// The messages the sheet's thread has waiting handled, as its message loop
// does while the user looks at the sheet.
void AsTheSheetWaits() {
  MSG oMessage;
  while (PeekMessageW(&oMessage, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&oMessage);
    DispatchMessageW(&oMessage);
  }
}

// The printer's data refuse the device settings (a full registry) while
// the administrator takes the finisher away: Apply, then OK, say so in a
// box over the sheet, in English and then German as the user reads, and
// store nothing, so that a plain user still has the finisher; once the
// data take writes again, OK on the same sheet stores the change.
TEST_F(InstallableOptionsSheetTest, SettingsThePrinterRefusesAreSaidAndNothingIsStored) {
  const UnitCase& kr = Finisher();
  constexpr char16_t kszUser[] = u"office-user-5";
  ASSERT_TRUE(StoreStateOf(kszUser));
  const DWORD kdwBefore = StoredSettingsCrc();
  const std::u16string kstrCaption = std::u16string(officeprinter::kszPrinter) + u": ";
  const std::u16string kstrEnglish =
      kstrCaption + u"The printer's settings could not be saved; nothing was changed.";
  const std::u16string kstrGerman =
      kstrCaption +
      u"Die Einstellungen des Druckers konnten nicht gespeichert werden; es wurde nichts geändert.";
  uitest::UiLanguageReset oLanguage;
  std::vector<plat::MessageBoxRequest> vBoxes;
  const plat::MessageBoxPresenter kfnPrevious =
      plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& krBox) {
        vBoxes.push_back(krBox);
        return IDOK;
      });
  plat::SetPrinterDataFailureForTesting(u"OdqDeviceSettings", ERROR_DISK_FULL);
  HWND hSheet = nullptr;
  int iPage = -1, iItem = -1, iEntry = -1;
  std::vector<plat::MessageBoxRequest> vApplied;
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    hSheet = hFrame;
    // Where the choice lies, for the German sheet.
    HWND hPage = ShowSheetPage(hFrame, u"Installable Options", &iPage);
    iItem = hPage != nullptr ? ItemNamed(hPage, kr.pszItem) : -1;
    if (iItem >= 0) {
      const std::vector<std::u16string> kv = roRobot.TreeChoices(hPage, iItem);
      iEntry = int(std::find(kv.begin(), kv.end(), std::u16string(kr.pszAbsent)) - kv.begin());
    }
    EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, kr.pszItem, kr.pszAbsent));
    AsTheSheetWaits();
    roRobot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
    vApplied = vBoxes;
    roRobot.Click(hFrame, IDOK);
  });
  const std::vector<plat::MessageBoxRequest> kvOk(vBoxes.begin() + std::ptrdiff_t(vApplied.size()),
                                                  vBoxes.end());
  const DWORD kdwRefused = StoredSettingsCrc();
  const AccountView koRefused = ViewOf(kszUser, [] { return ordantest::ProgramOutcome(); });
  // The German user's OK, then OK on the same sheet once the data take it.
  vBoxes.clear();
  std::vector<plat::MessageBoxRequest> vGerman;
  plat::SetUILanguagesForTesting(0x0407, 0x0407);
  PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
    SendMessageW(hFrame, PSM_SETCURSEL, WPARAM(iPage), 0);
    const std::vector<HWND> kvPages = plat::PropertySheetPages(hFrame);
    EXPECT_TRUE(iPage >= 0 && size_t(iPage) < kvPages.size() &&
                roRobot.TreeChoose(kvPages[size_t(iPage)], iItem, iEntry));
    AsTheSheetWaits();
    roRobot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
    vGerman = vBoxes;
    plat::SetPrinterDataFailureForTesting(u"", 0);
    roRobot.Click(hFrame, IDOK);
  });
  plat::SetPrinterDataFailureForTesting(u"", 0);
  plat::SetMessageBoxPresenter(kfnPrevious);
  plat::SetUILanguagesForTesting(0, 0);
  const std::vector<plat::MessageBoxRequest> kvAfter(vBoxes.begin() + std::ptrdiff_t(vGerman.size()),
                                                     vBoxes.end());
  const auto kSaid = [](const std::vector<plat::MessageBoxRequest>& krv) {
    std::vector<std::string> v;
    for (const plat::MessageBoxRequest& krBox : krv)
      v.push_back(Narrow(krBox.strCaption + u": " + krBox.strText));
    return v;
  };
  EXPECT_EQ(kSaid(vApplied), std::vector<std::string>{Narrow(kstrEnglish)});
  EXPECT_EQ(kSaid(kvOk), std::vector<std::string>{Narrow(kstrEnglish)});
  EXPECT_EQ(kSaid(vGerman), std::vector<std::string>{Narrow(kstrGerman)});
  EXPECT_EQ(kSaid(kvAfter), std::vector<std::string>());
  if (!vApplied.empty()) {
    EXPECT_EQ(vApplied[0].hwndOwner, hSheet);
    EXPECT_EQ(vApplied[0].uType & MB_ICONERROR, UINT(MB_ICONERROR));
  }
  EXPECT_EQ(kdwRefused, kdwBefore);
  EXPECT_TRUE(koRefused.fFinishingPage);
  EXPECT_EQ(Narrow(koRefused.strShown), Narrow(kr.pszLearned));
  // Stored at last, and given back for the next test.
  EXPECT_TRUE(StoredOptionIs(kr.pszMember, kr.pszAbsentKeyword));
  KeepOnOptionsPage(kr, kr.pszLearned, kr.pszLearnedKeyword);
}

// Learning a printer of the machine is the administrator's: a plain user's
// officerelearn is refused in one line that says so, and the finisher the
// administrator took away stays away.
TEST_F(InstallableOptionsSheetTest, APlainUsersLearningIsRefusedAndLeavesTheAdministratorsOptions) {
  const UnitCase& kr = Finisher();
  ASSERT_NO_FATAL_FAILURE(KeepOnOptionsPage(kr, kr.pszAbsent, kr.pszAbsentKeyword));
  const ordantest::ProgramOutcome koLearned = Relearn(u"office-user");
  EXPECT_EQ(koLearned.iStatus, 1);
  EXPECT_EQ(koLearned.strErr,
            "officerelearn: learning a printer of the machine is an administrator's, and this account is none "
            "(a plain user learns into a root of her own with samplemodel --office)\n");
  EXPECT_TRUE(StoredOptionIs(kr.pszMember, kr.pszAbsentKeyword));
  EXPECT_EQ(Narrow(ReopenedValue(kr.pszItem)), Narrow(kr.pszAbsent));
  // Given back for the next test.
  KeepOnOptionsPage(kr, kr.pszLearned, kr.pszLearnedKeyword);
}

// The installed options are the printer's: the administrator's change
// reaches the account that stored a state of its own before it, in its
// Printing Preferences, its printer sheet and its job, and so does giving
// the finisher back.
TEST_F(InstallableOptionsSheetTest, EveryAccountFollowsTheAdministratorsChange) {
  const UnitCase& kr = Finisher();
  constexpr char16_t kszUser[] = u"office-user-2";
  ASSERT_TRUE(StoreStateOf(kszUser));
  const std::vector<std::string> kvStaple{"-o", "stapling.helper=one-staple-left-corner"};
  const auto kView = [&] { return ViewOf(kszUser, [&] { return Job(kvStaple, kszUser); }); };
  for (const bool kfAway : {true, false}) {
    SCOPED_TRACE(kfAway ? "finisher taken away" : "finisher given back");
    PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
      EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, kr.pszItem, kfAway ? kr.pszAbsent : kr.pszLearned));
      roRobot.Click(hFrame, IDOK);
    });
    ASSERT_TRUE(StoredOptionIs(kr.pszMember, kfAway ? kr.pszAbsentKeyword : kr.pszLearnedKeyword));
    const AccountView koView = kView();
    EXPECT_EQ(koView.fFinishingPage, !kfAway);
    EXPECT_EQ(Narrow(koView.strShown), Narrow(kfAway ? kr.pszAbsent : kr.pszLearned));
    if (kfAway) {
      EXPECT_NE(koView.oJob.iStatus, 0);
      EXPECT_EQ(koView.oJob.strErr, "printjob: stapling.helper: the printer does not offer this setting\n");
    } else {
      EXPECT_EQ(koView.oJob.iStatus, 0) << koView.oJob.strErr;
      EXPECT_NE(ReadAll(*s_pFolder / "job.prn").find("<finishings syntax=\"1setOf\">"), std::string::npos);
    }
  }
}

// The Paper/Output page's two-sided choice.
constexpr int kiSidesCombo = 460;

// What a job needs of a unit goes with the unit: the finisher's output
// tray and the booklet maker's bin, a tray the paper trays do not hold,
// two-sided printing without the duplex unit. Taken away on the printer
// sheet, printjob lists them no more and a job asking for them is refused
// in one line, and the document sheet offers no two-sided printing; given
// back, they are listed and offered again and the job prints.
TEST_F(InstallableOptionsSheetTest, WithoutTheirUnitsNoRoadOffersWhatTheyCarry) {
  const struct {
    const char* pszWhat;
    const UnitCase& krUnit;
    std::vector<std::string> vJob;
    bool fDuplex;  // the unit is the duplex unit
  } kaCases[] = {
      {"finisher tray without the finisher", kaUnits[1], {"-o", "output-bin=finisher-tray"}, false},
      {"booklet bin without the finisher", kaUnits[1], {"-o", "output-bin=booklet-maker-bin"}, false},
      {"booklet bin without the booklet module", kaUnits[3], {"-o", "output-bin=booklet-maker-bin"}, false},
      {"tray 2 with 1 tray", kaUnits[0], {"-o", "media-col/input-tray=tray-2"}, false},
      {"tray 4 with 1 tray", kaUnits[0], {"-o", "media-col/input-tray=tray-4"}, false},
      {"two-sided without the duplex unit", kaUnits[6], {"-o", "sides=two-sided-long-edge"}, true},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszWhat);
    for (const bool kfAway : {true, false}) {
      PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
        EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, kr.krUnit.pszItem,
                                      kfAway ? kr.krUnit.pszAbsent : kr.krUnit.pszLearned));
        roRobot.Click(hFrame, IDOK);
      });
      const ordantest::ProgramOutcome koJob = Job(kr.vJob);
      // The document sheet's two-sided choice offers what the printer can do.
      std::vector<std::u16string> vSides;
      DocumentProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
        if (HWND hPage = ShowSheetPage(hFrame, u"Paper/Output")) vSides = roRobot.Items(hPage, kiSidesCombo);
        roRobot.Click(hFrame, IDCANCEL);
      });
      EXPECT_EQ(vSides.size(), kr.fDuplex && kfAway ? 1u : 3u);
      EXPECT_EQ(std::count(vSides.begin(), vSides.end(), u"Two-Sided, Flip on Long Edge"), kr.fDuplex && kfAway ? 0 : 1);
      // --help-settings lists what the printer offers now.
      const std::string kstrHelp = HelpSettings().strOut;
      const std::string kstrName = kr.vJob[1].substr(0, kr.vJob[1].find('='));
      const size_t kiLine = kstrHelp.find("\n" + kstrName + ": ");
      ASSERT_NE(kiLine, std::string::npos) << kstrHelp;
      const std::string kstrBins = kstrHelp.substr(kiLine + 1, kstrHelp.find('\n', kiLine + 1) - kiLine - 1);
      const std::string kstrValue = kr.vJob[1].substr(kr.vJob[1].find('=') + 1);
      const bool kfListed = kstrBins.find(" " + kstrValue + ",") != std::string::npos ||
                            kstrBins.find(" " + kstrValue + " (") != std::string::npos;
      EXPECT_EQ(kfListed, !kfAway) << kstrBins;
      if (kfAway) {
        EXPECT_NE(koJob.iStatus, 0);
        EXPECT_EQ(std::count(koJob.strErr.begin(), koJob.strErr.end(), '\n'), 1) << koJob.strErr;
        EXPECT_EQ(koJob.strErr.rfind("printjob: " + kstrName + ": ", 0), 0u) << koJob.strErr;
      } else {
        EXPECT_EQ(koJob.iStatus, 0) << koJob.strErr;
      }
    }
  }
}

// A DEVMODE made while the finisher was there, its staple in it, printed by
// a plain user after the administrator took the finisher away: refused in
// the words -o gets for the staple, on the DEVMODE's file, and nothing is
// printed; given back, the DEVMODE staples again.
TEST_F(InstallableOptionsSheetTest, ADevmodeMadeBeforeTheFinisherWentIsRefusedAsMinusOIs) {
  const UnitCase& kr = Finisher();
  constexpr char16_t kszUser[] = u"office-user-3";
  ASSERT_TRUE(StoreStateOf(kszUser));
  const std::string kstrDevmode = (*s_pFolder / "stapled.devmode").string();
  const ordantest::ProgramOutcome koSaved =
      Job({"-o", "stapling.helper=one-staple-left-corner", "--save-devmode", kstrDevmode}, kszUser);
  ASSERT_EQ(koSaved.iStatus, 0) << koSaved.strErr;
  // One made then without a staple prints either way.
  const std::string kstrUnstapled = (*s_pFolder / "unstapled.devmode").string();
  const ordantest::ProgramOutcome koUnstapled = Job({"--save-devmode", kstrUnstapled}, kszUser);
  ASSERT_EQ(koUnstapled.iStatus, 0) << koUnstapled.strErr;
  for (const bool kfAway : {true, false}) {
    SCOPED_TRACE(kfAway ? "finisher taken away" : "finisher given back");
    PrinterProperties([&](HWND hFrame, plat::DialogRobot& roRobot) {
      EXPECT_TRUE(PickOnOptionsPage(hFrame, roRobot, kr.pszItem, kfAway ? kr.pszAbsent : kr.pszLearned));
      roRobot.Click(hFrame, IDOK);
    });
    std::error_code ec;
    fs::remove(*s_pFolder / "job.prn", ec);
    const ordantest::ProgramOutcome koPlain = Job({"--devmode", kstrUnstapled}, kszUser);
    EXPECT_EQ(koPlain.iStatus, 0) << koPlain.strErr;
    EXPECT_EQ(koPlain.strErr.find("stapl"), std::string::npos) << koPlain.strErr;
    fs::remove(*s_pFolder / "job.prn", ec);
    const ordantest::ProgramOutcome koJob = Job({"--devmode", kstrDevmode}, kszUser);
    if (kfAway) {
      EXPECT_NE(koJob.iStatus, 0);
      EXPECT_EQ(koJob.strErr, "printjob: " + kstrDevmode + ": stapling.helper: the printer does not offer this setting\n");
      EXPECT_FALSE(fs::exists(*s_pFolder / "job.prn"));
    } else {
      EXPECT_EQ(koJob.iStatus, 0) << koJob.strErr;
      EXPECT_NE(ReadAll(*s_pFolder / "job.prn").find("<finishings syntax=\"1setOf\">"), std::string::npos);
    }
  }
  EXPECT_TRUE(StoredOptionIs(kr.pszMember, kr.pszLearnedKeyword));
}

}  // namespace installableoptionssheet
