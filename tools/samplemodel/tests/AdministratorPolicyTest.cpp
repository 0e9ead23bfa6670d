// What an administrator enforces for every account, as a plain user meets
// it: a main job's root of the suite's own, its common configuration
// imported by an administrator (regtool, the configuration folder named
// machine-wide), then printjob run as nils, an account of no rights, on
// each of the root's three printers, with and without -o and
// --help-settings. The job is judged by its ticket and its PostScript's
// page device requests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Devmode.h"
#include "Identity.h"
#include "SilentDevice.h"
#include "MainJobFacts.h"
#include "MainJobFiles.h"
#include "OwnMainJobRun.h"
#include "PeerProgram.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "Spooler.h"
#include "TakenPlatformRoot.h"
#include "TestDisks.h"

namespace fs = std::filesystem;

namespace administratorpolicytest {

using mainjobfiles::ProgramFolder;
using mainjobfiles::ReadAll;
using Outcome = ordantest::ProgramOutcome;

constexpr const char* kaszPrinters[] = {"Ordan Office C5540 MFP", "Ordan Office C5540 MFP XPS",
                                        "Ordan Universal PostScript"};

class AdministratorPolicyTest : public ::testing::Test {
 protected:
  // The device answers the jobs too: what it restricts for a user.
  static void SetUpTestSuite() {
    s_oRun.Make("adminpolicy", true);
    s_pFolder = s_oRun.Folder();
    s_pDevice = s_oRun.Device();
    s_iStatus = s_oRun.Status();
  }
  static void TearDownTestSuite() {
    s_oRun.End();
    s_pFolder = nullptr;
    s_pDevice = nullptr;
  }
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_NE(s_pFolder, nullptr);
    ASSERT_EQ(s_iStatus, 0) << "the main job's run failed: " << *s_pFolder;
  }

  // A copy of the main job's root whose administrator enforces the
  // settings ("Feature", "Setting", "Behavior" each) for every model.
  static fs::path PolicyRoot(const std::string& krstrName, const std::vector<std::vector<std::string>>& krvSettings) {
    const fs::path kFolder = *s_pFolder / krstrName;
    const fs::path kRoot = mainjobfacts::CopyRoot(*s_pFolder / "root", kFolder / "root");
    const fs::path kRepository = kFolder / "repository";
    fs::create_directories(kRepository);
    std::string strXml = "<ConfigurationPolicy>";
    for (const std::vector<std::string>& kr : krvSettings)
      strXml += "<Feature Name=\"" + kr[0] + "\"><Model Name=\"*\"><Setting Name=\"" + kr[1] + "\" Behavior=\"" +
                kr[2] + "\"/></Model></Feature>";
    std::ofstream(kRepository / "CommonConfiguration.xml") << strXml << "</ConfigurationPolicy>";
    std::string strPath;
    for (const char c : "Z:" + kRepository.string()) {
      if (c == '/') strPath += "\\\\";
      else strPath += c;
    }
    std::ofstream(kFolder / "policy.reg")
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Ordan\\PrinterDriver\\V5.0\\Configuration]\r\n"
           "\"RepositoryUNCPath\"=\"" + strPath + "\"\r\n\"CacheExpirationInMinutes\"=dword:00000000\r\n";
    const Outcome ko = Run(kRoot, {"ORDAN_ACCOUNT=sample-admin", "ORDAN_ADMINISTRATOR=1"}, "regtool",
                           {"import", (kFolder / "policy.reg").string()});
    EXPECT_EQ(ko.iStatus, 0) << ko.strErr;
    return kRoot;
  }
  static Outcome Run(const fs::path& krRoot, const std::vector<std::string>& krvAccount, const std::string& krstrProgram,
                     const std::vector<std::string>& krvArgs) {
    std::vector<std::string> vArgs{"ORDAN_PLATFORM_ROOT=" + krRoot.string(),
                                   "LD_LIBRARY_PATH=" + ProgramFolder().string(),
                                   "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry()};
    vArgs.insert(vArgs.end(), krvAccount.begin(), krvAccount.end());
    vArgs.push_back((ProgramFolder() / krstrProgram).string());
    vArgs.insert(vArgs.end(), krvArgs.begin(), krvArgs.end());
    return ordantest::RunProgramApart("/usr/bin/env", vArgs, krRoot.parent_path().string(),
                                      krRoot.parent_path().string());
  }
  // The sheets' walk (sheetwalk) as an account of no rights drives it on a
  // printer of the root; its output folder (its DEVMODEs beside "walk.tsv").
  static fs::path WalkTheSheets(const fs::path& krRoot, const char* pszAccount, const char* pszPrinter,
                                const std::string& krstrCases, bool fGerman = false,
                                const std::string& krstrPeers = {}) {
    const fs::path kWalk = krRoot.parent_path() / "walk";
    std::error_code ec;
    fs::remove_all(kWalk, ec);
    fs::create_directories(kWalk);
    std::ofstream(kWalk / "cases.tsv") << krstrCases;
    std::vector<std::string> vArgs{krRoot.string(), pszPrinter, (kWalk / "cases.tsv").string(),
                                   (kWalk / "out").string()};
    if (fGerman) vArgs.emplace_back("--german");
    std::vector<std::string> vAccount{std::string("ORDAN_ACCOUNT=") + pszAccount, "ORDAN_ADMINISTRATOR=0"};
    // After Run's own: the device reached elsewhere.
    if (!krstrPeers.empty()) vAccount.push_back("ORDAN_DEVLINK_LOOPBACK_PEERS=" + krstrPeers);
    const Outcome ko = Run(krRoot, vAccount, "sheetwalk", vArgs);
    EXPECT_EQ(ko.iStatus, 0) << ko.strErr;
    return kWalk / "out";
  }
  // printjob as nils, a plain user; the job's file, when it printed, in rstrJob.
  static Outcome NilsPrints(const fs::path& krRoot, const char* pszPrinter, std::vector<std::string> vOptions,
                            std::string& rstrJob, const char* pszAccount = "nils") {
    const fs::path kJob = krRoot.parent_path() / "job.prn";
    std::error_code ec;
    fs::remove(kJob, ec);
    vOptions.insert(vOptions.end(), {"--output", kJob.string(), pszPrinter,
                                     ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    const Outcome ko =
        Run(krRoot, {std::string("ORDAN_ACCOUNT=") + pszAccount, "ORDAN_ADMINISTRATOR=0"}, "printjob", vOptions);
    rstrJob = fs::exists(kJob) ? ReadAll(kJob) : std::string();
    return ko;
  }

  // The account's own default DEVMODE of the printer (level 9), or none
  // when krvDevmode is empty.
  static void StoreOwnDevmode(const fs::path& krRoot, const std::u16string& krstrAccount, const char* pszPrinter,
                              std::vector<BYTE> vDevmode) {
    ordantest::TakenPlatformRoot oRoot;
    oRoot.Take(krRoot.string());
    const plat::Identity koBefore = plat::Identity::Process();
    plat::Identity::SetProcess(plat::Identity::Account(krstrAccount, false));
    std::u16string strPrinter(pszPrinter, pszPrinter + std::string(pszPrinter).size());
    HANDLE hPrinter = nullptr;
    EXPECT_TRUE(OpenPrinterW(strPrinter.data(), &hPrinter, nullptr));
    PRINTER_INFO_9W oOwn{vDevmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(vDevmode.data())};
    EXPECT_TRUE(hPrinter != nullptr && SetPrinterW(hPrinter, 9, reinterpret_cast<BYTE*>(&oOwn), 0));
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    plat::Identity::SetProcess(koBefore);
  }

  static mainjobfiles::OwnMainJobRun s_oRun;
  static sampleproduct::SimulatedOfficeDevice* s_pDevice;
  static const fs::path* s_pFolder;
  static int s_iStatus;
};

mainjobfiles::OwnMainJobRun AdministratorPolicyTest::s_oRun;
sampleproduct::SimulatedOfficeDevice* AdministratorPolicyTest::s_pDevice = nullptr;
const fs::path* AdministratorPolicyTest::s_pFolder = nullptr;
int AdministratorPolicyTest::s_iStatus = -1;

// The page device's sides and colour, as the job's PostScript asks them.
std::string DuplexOf(const char* pszSides) {
  const std::string kstr = pszSides;
  return kstr == "one-sided"              ? "/Duplex false"
         : kstr == "two-sided-long-edge" ? "/Duplex true /Tumble false"
                                          : "/Duplex true /Tumble true";
}
std::string ColourOf(const char* pszColour) {
  return std::string("/ProcessColorModel /") + (std::string(pszColour) == "color" ? "DeviceCMYK" : "DeviceGray");
}
bool HasTicket(const char* pszPrinter) { return std::string(pszPrinter) != "Ordan Universal PostScript"; }

// An enforced colour or two-sided setting changes that setting alone: the
// job keeps its paper, its tray and the rest, and an enforced two-sided
// setting is printed, on every printer, for a job with and without -o; the
// settings list shows the enforced value as the default.
TEST_F(AdministratorPolicyTest, AnEnforcedSettingChangesThatSettingAloneOnEveryPrinter) {
  const struct {
    const char* pszName;
    std::vector<std::vector<std::string>> vPolicy;
    const char* pszSides;
    const char* pszColour;
  } kaCases[] = {
      {"monochrome", {{"Color", "Monochrome", "EnforcedSetting"}}, "one-sided", "monochrome-grayscale"},
      {"long-edge", {{"2-SidedPrinting", "TwoSidedLongEdge", "EnforcedSetting"}}, "two-sided-long-edge", "color"},
      {"short-edge", {{"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedSetting"}}, "two-sided-short-edge", "color"},
      {"one-sided", {{"2-SidedPrinting", "OneSided", "EnforcedSetting"}}, "one-sided", "color"},
      {"both",
       {{"Color", "Monochrome", "EnforcedSetting"}, {"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedSetting"}},
       "two-sided-short-edge",
       "monochrome-grayscale"},
      {"default-long-edge", {{"2-SidedPrinting", "TwoSidedLongEdge", "EnforcedDefault"}}, "two-sided-long-edge", "color"},
  };
  for (const auto& c : kaCases) {
    const fs::path kRoot = PolicyRoot(c.pszName, c.vPolicy);
    for (const char* pszPrinter : kaszPrinters) {
      SCOPED_TRACE(std::string(c.pszName) + " on " + pszPrinter);
      const Outcome koList = Run(kRoot, {"ORDAN_ACCOUNT=nils", "ORDAN_ADMINISTRATOR=0"}, "printjob",
                                 {"--help-settings", pszPrinter});
      EXPECT_EQ(koList.iStatus, 0) << koList.strErr;
      EXPECT_NE(koList.strOut.find("\nsides: one-sided, two-sided-long-edge, two-sided-short-edge (default " +
                                   std::string(c.pszSides) + ")\n"),
                std::string::npos)
          << koList.strOut;
      EXPECT_NE(koList.strOut.find("\ncolor-effects-type: color, monochrome-grayscale (default " +
                                   std::string(c.pszColour) + ")\n"),
                std::string::npos)
          << koList.strOut;
      for (const bool kfTray : {false, true}) {
        SCOPED_TRACE(kfTray ? "-o tray-2" : "no option");
        std::string strJob;
        const Outcome ko =
            NilsPrints(kRoot, pszPrinter,
                       kfTray ? std::vector<std::string>{"-o", "media-col/input-tray=tray-2"} : std::vector<std::string>{},
                       strJob);
        ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
        EXPECT_EQ(ko.strErr.find("' is printed as '"), std::string::npos) << ko.strErr;
        EXPECT_NE(strJob.find(DuplexOf(c.pszSides)), std::string::npos);
        EXPECT_NE(strJob.find(ColourOf(c.pszColour)), std::string::npos);
        EXPECT_NE(strJob.find("/PageSize [595 842]"), std::string::npos);
        if (HasTicket(pszPrinter)) {
          EXPECT_NE(strJob.find("<sides syntax=\"keyword\">" + std::string(c.pszSides) + "</sides>"), std::string::npos);
          EXPECT_NE(strJob.find("<color-effects-type syntax=\"keyword\">" + std::string(c.pszColour) + "<"),
                    std::string::npos);
          EXPECT_NE(strJob.find(std::string("<input-tray syntax=\"keyword\">") + (kfTray ? "tray-2" : "automatic") +
                                "</input-tray>"),
                    std::string::npos);
        } else if (kfTray) {
          EXPECT_NE(strJob.find("/MediaPosition 1 "), std::string::npos);
        }
      }
    }
  }
}

// A plain user who names an enforced setting with another value is refused
// in words, as a restricted value is, the enforced value named as the
// sheets' padlock names it (in her language too), and nothing prints; the
// enforced value itself prints. An enforced default is the default and may
// be changed.
TEST_F(AdministratorPolicyTest, AnEnforcedSettingAskedOtherwiseIsRefusedInWords) {
  const fs::path kEnforced = PolicyRoot("enforced", {{"Color", "Monochrome", "EnforcedSetting"},
                                                     {"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedSetting"}});
  const fs::path kDefault = PolicyRoot("enforced-default", {{"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedDefault"}});
  const fs::path kOneSided = PolicyRoot("enforced-one-sided", {{"2-SidedPrinting", "OneSided", "EnforcedSetting"}});
  const struct {
    const fs::path* kpRoot;
    std::vector<std::string> vOptions;
    const char* pszRefused;  // null: printed, with pszPrinted in its PostScript
    const char* pszPrinted;
  } kaCases[] = {
      {&kEnforced, {"-o", "color-effects-type=color"},
       "color-effects-type: 'color' is restricted for this user (%s: Enforced by the administrator for every job: "
       "Black and white)\n",
       nullptr},
      {&kEnforced, {"--sides", "one-sided"},
       "sides: 'one-sided' is restricted for this user (%s: Enforced by the administrator for every job: "
       "Two-Sided, Flip on Short Edge)\n",
       nullptr},
      {&kEnforced, {"--sides", "two-sided-long-edge"}, "sides: 'two-sided-long-edge' is restricted", nullptr},
      {&kEnforced, {"-o", "color-effects-type=monochrome-grayscale"}, nullptr, "/ProcessColorModel /DeviceGray"},
      {&kEnforced, {"--sides", "two-sided-short-edge"}, nullptr, "/Duplex true /Tumble true"},
      {&kOneSided, {"--sides", "two-sided-long-edge"},
       "sides: 'two-sided-long-edge' is restricted for this user (%s: Enforced by the administrator for every job: "
       "One-Sided)\n",
       nullptr},
      {&kOneSided, {"--sides", "one-sided"}, nullptr, "/Duplex false"},
      {&kDefault, {}, nullptr, "/Duplex true /Tumble true"},
      {&kDefault, {"--sides", "one-sided"}, nullptr, "/Duplex false"},
  };
  for (const auto& c : kaCases)
    for (const char* pszPrinter : kaszPrinters) {
      SCOPED_TRACE(c.kpRoot->parent_path().filename().string() + " " +
                   (c.vOptions.empty() ? std::string() : c.vOptions[0] + " " + c.vOptions[1]) + " on " + pszPrinter);
      std::string strJob;
      const Outcome ko = NilsPrints(*c.kpRoot, pszPrinter, c.vOptions, strJob);
      if (c.pszRefused != nullptr) {
        EXPECT_NE(ko.iStatus, 0) << ko.strOut;
        std::string strRefused = std::string("printjob: ") + c.pszRefused;
        if (const size_t k = strRefused.find("%s"); k != std::string::npos) strRefused.replace(k, 2, pszPrinter);
        EXPECT_NE(ko.strErr.find(strRefused), std::string::npos) << ko.strErr;
        EXPECT_TRUE(strJob.empty());
        continue;
      }
      ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
      EXPECT_NE(strJob.find(c.pszPrinted), std::string::npos);
    }
  // In German, as her German sheets name the value.
  for (const char* pszPrinter : kaszPrinters) {
    SCOPED_TRACE(std::string("German on ") + pszPrinter);
    const Outcome ko =
        Run(kEnforced, {"ORDAN_ACCOUNT=nils", "ORDAN_ADMINISTRATOR=0", "LANG=de_DE.UTF-8"}, "printjob",
            {"--sides", "one-sided", "--output", (kEnforced.parent_path() / "german.prn").string(),
             pszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    EXPECT_NE(ko.iStatus, 0);
    EXPECT_NE(ko.strErr.find(std::string(pszPrinter) +
                             ": Vom Administrator f\u00fcr jeden Auftrag festgelegt: " +
                             "Beidseitig, an kurzer Kante wenden)"),
              std::string::npos)
        << ko.strErr;
  }
}

// A plain user's own default DEVMODE (stored as his, level 9) is what his
// job without a DEVMODE prints, as an application's job would: here its six
// copies, on every printer; another account's job keeps the printer's.
TEST_F(AdministratorPolicyTest, AJobWithoutADevmodePrintsTheAccountsOwnDefault) {
  const fs::path kRoot = PolicyRoot("own-default", {});
  {
    ordantest::TakenPlatformRoot oRoot;
    oRoot.Take(kRoot.string());
    const plat::Identity koBefore = plat::Identity::Process();
    plat::Identity::SetProcess(plat::Identity::Account(u"nils", false));
    for (const char* pszPrinter : kaszPrinters) {
      SCOPED_TRACE(pszPrinter);
      std::u16string strPrinter(pszPrinter, pszPrinter + std::string(pszPrinter).size());
      HANDLE hPrinter = nullptr;
      ASSERT_TRUE(OpenPrinterW(strPrinter.data(), &hPrinter, nullptr));
      DWORD cbNeeded = 0;
      GetPrinterW(hPrinter, 2, nullptr, 0, &cbNeeded);
      std::vector<BYTE> vInfo(cbNeeded);
      ASSERT_TRUE(cbNeeded != 0 && GetPrinterW(hPrinter, 2, vInfo.data(), cbNeeded, &cbNeeded));
      const DEVMODEW* kpPrinters = reinterpret_cast<const PRINTER_INFO_2W*>(vInfo.data())->pDevMode;
      ASSERT_NE(kpPrinters, nullptr);
      std::vector<BYTE> vOwn(reinterpret_cast<const BYTE*>(kpPrinters),
                             reinterpret_cast<const BYTE*>(kpPrinters) + kpPrinters->dmSize + kpPrinters->dmDriverExtra);
      reinterpret_cast<DEVMODEW*>(vOwn.data())->dmCopies = 6;
      PRINTER_INFO_9W oOwn{reinterpret_cast<DEVMODEW*>(vOwn.data())};
      EXPECT_TRUE(SetPrinterW(hPrinter, 9, reinterpret_cast<BYTE*>(&oOwn), 0));
      ClosePrinter(hPrinter);
    }
    plat::Identity::SetProcess(koBefore);
  }
  for (const char* pszPrinter : kaszPrinters) {
    SCOPED_TRACE(pszPrinter);
    std::string strJob;
    const Outcome ko = NilsPrints(kRoot, pszPrinter, {}, strJob);
    ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
    EXPECT_NE(strJob.find("%%BeginNonPPDFeature: NumCopies 6"), std::string::npos);
    const Outcome koOther =
        Run(kRoot, {"ORDAN_ACCOUNT=jonas", "ORDAN_ADMINISTRATOR=0"}, "printjob",
            {"--output", (kRoot.parent_path() / "jonas.prn").string(), pszPrinter,
             ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    ASSERT_EQ(koOther.iStatus, 0) << koOther.strErr;
    EXPECT_EQ(ReadAll(kRoot.parent_path() / "jonas.prn").find("NumCopies 6"), std::string::npos);
  }
}

// The device keeps what each user may print: the sample device's user lena
// may not print colour (its restriction covers the office printers; the
// universal printer has no device of its own to restrict it). Her job, of
// other settings or of none, takes the value left to her and says so,
// another account's colour DEVMODE is refused her in the words -o gets, and
// the settings list names colour restricted for her, with the default her
// job takes; jonas, whom the device restricts nothing, prints all of it in
// colour.
TEST_F(AdministratorPolicyTest, TheDevicesRestrictionForAUserHoldsOnEveryRoad) {
  const fs::path kRoot = PolicyRoot("restricted", {});
  const std::string kstrRestricted = "color-effects-type: 'color' is restricted for this user (%s: Restricted values: Color)";
  for (const char* pszPrinter : {"Ordan Office C5540 MFP", "Ordan Office C5540 MFP XPS"}) {
    SCOPED_TRACE(pszPrinter);
    std::string strWords = kstrRestricted;
    strWords.replace(strWords.find("%s"), 2, pszPrinter);
    // jonas's colour DEVMODE, which prints in colour for him.
    const fs::path kDevmode = kRoot.parent_path() / "colour.devmode";
    std::string strJob;
    const Outcome koSaved =
        NilsPrints(kRoot, pszPrinter, {"-o", "color-effects-type=color", "--save-devmode", kDevmode.string()}, strJob,
                   "jonas");
    ASSERT_EQ(koSaved.iStatus, 0) << koSaved.strErr;
    EXPECT_NE(strJob.find("/ProcessColorModel /DeviceCMYK"), std::string::npos);
    const struct {
      const char* pszAccount;
      std::vector<std::string> vOptions;
      const char* pszColour;  // null: refused
      std::string strSaid;
    } kaCases[] = {
        {"lena",
         {"-o", "media-col/input-tray=tray-2"},
         "DeviceGray",
         "printjob: " + strWords + "; the job prints 'monochrome-grayscale'\n"},
        {"lena", {}, "DeviceGray", "printjob: " + std::string(pszPrinter) + ": Restricted values: Color; the job prints Black and white\n"},
        {"lena", {"--devmode", kDevmode.string()}, nullptr, "printjob: " + kDevmode.string() + ": " + strWords + "\n"},
        {"lena", {"-o", "color-effects-type=color"}, nullptr, "printjob: " + strWords + "\n"},
        {"lena", {"-o", "color-effects-type=monochrome-grayscale"}, "DeviceGray", ""},
        {"jonas", {}, "DeviceCMYK", ""},
        {"jonas", {"--devmode", kDevmode.string()}, "DeviceCMYK", ""},
    };
    for (const auto& c : kaCases) {
      SCOPED_TRACE(std::string(c.pszAccount) + " " + (c.vOptions.empty() ? "" : c.vOptions[0]));
      const Outcome ko = NilsPrints(kRoot, pszPrinter, c.vOptions, strJob, c.pszAccount);
      EXPECT_NE(ko.strErr.find(c.strSaid), std::string::npos) << ko.strErr;
      if (c.pszColour == nullptr) {
        EXPECT_NE(ko.iStatus, 0);
        EXPECT_EQ(ko.strErr, c.strSaid);
        EXPECT_TRUE(strJob.empty());
        continue;
      }
      ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
      if (c.strSaid.empty()) {
        EXPECT_EQ(ko.strErr.find("restricted"), std::string::npos) << ko.strErr;
      }
      EXPECT_NE(strJob.find(std::string("/ProcessColorModel /") + c.pszColour), std::string::npos);
    }
    for (const char* pszAccount : {"lena", "jonas"}) {
      SCOPED_TRACE(pszAccount);
      const Outcome koList = Run(kRoot, {std::string("ORDAN_ACCOUNT=") + pszAccount, "ORDAN_ADMINISTRATOR=0"},
                                 "printjob", {"--help-settings", pszPrinter});
      EXPECT_EQ(koList.iStatus, 0) << koList.strErr;
      const std::string kstrLine =
          std::string(pszAccount) == "lena"
              ? "\ncolor-effects-type: color, monochrome-grayscale (default monochrome-grayscale) (" +
                    strWords.substr(std::string("color-effects-type: ").size()) + ")\n"
              : "\ncolor-effects-type: color, monochrome-grayscale (default color)\n";
      EXPECT_NE(koList.strOut.find(kstrLine), std::string::npos) << koList.strOut;
    }
    // Her own default DEVMODE (stored as hers, level 9) asking colour, as
    // jonas's does, with three copies: her plain job and one of other
    // settings print her copies in black and white and say so, and the
    // settings list gives the default her job takes.
    {
      std::vector<BYTE> vOwn;
      const std::string kstrBytes = ReadAll(kDevmode);
      vOwn.assign(kstrBytes.begin(), kstrBytes.end());
      ASSERT_GE(vOwn.size(), sizeof(DEVMODEW));
      reinterpret_cast<DEVMODEW*>(vOwn.data())->dmCopies = 3;
      StoreOwnDevmode(kRoot, u"lena", pszPrinter, vOwn);
    }
    for (const std::vector<std::string>& krvOptions :
         {std::vector<std::string>{}, std::vector<std::string>{"-o", "media-col/input-tray=tray-2"}}) {
      SCOPED_TRACE("her own DEVMODE " + (krvOptions.empty() ? std::string() : krvOptions[1]));
      const Outcome ko = NilsPrints(kRoot, pszPrinter, krvOptions, strJob, "lena");
      ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
      EXPECT_NE(ko.strErr.find(krvOptions.empty()
                                   ? "printjob: " + std::string(pszPrinter) +
                                         ": Restricted values: Color; the job prints Black and white\n"
                                   : "printjob: " + strWords + "; the job prints 'monochrome-grayscale'\n"),
                std::string::npos)
          << ko.strErr;
      EXPECT_NE(strJob.find("/ProcessColorModel /DeviceGray"), std::string::npos);
      EXPECT_NE(strJob.find("NumCopies 3"), std::string::npos);
    }
    {
      const Outcome koList =
          Run(kRoot, {"ORDAN_ACCOUNT=lena", "ORDAN_ADMINISTRATOR=0"}, "printjob", {"--help-settings", pszPrinter});
      EXPECT_EQ(koList.iStatus, 0) << koList.strErr;
      const std::string kstrLine = "\ncolor-effects-type: color, monochrome-grayscale (default monochrome-grayscale) (" +
                                   strWords.substr(std::string("color-effects-type: ").size()) + ")\n";
      EXPECT_NE(koList.strOut.find(kstrLine), std::string::npos) << koList.strOut;
    }
    // A job of hers that fails after the driver gave way is said by what
    // failed, not by the note: her long job on a spool folder's disk too
    // small for it.
    {
      const fs::path kSpool = kRoot / "drive_c/Windows/System32/spool/PRINTERS";
      fs::create_directories(kSpool);
      const ordantest::TestDisk koDisk = ordantest::TestDisk::Small(kSpool.string(), 32 * 1024);
      ASSERT_TRUE(koDisk.Made()) << koDisk.Why();
      const fs::path kLong = kRoot.parent_path() / "long.txt";
      {
        std::ofstream oLong(kLong);
        for (int i = 0; i < 3000; ++i) oLong << "A line of the report, number " << i << "\n";
      }
      const fs::path kJob = kRoot.parent_path() / "long.prn";
      const Outcome ko = Run(kRoot, {"ORDAN_ACCOUNT=lena", "ORDAN_ADMINISTRATOR=0"}, "printjob",
                             {"--output", kJob.string(), pszPrinter, kLong.string()});
      EXPECT_NE(ko.iStatus, 0);
      EXPECT_EQ(ko.strErr, "printjob: the document cannot be spooled (the spool folder of the platform root " +
                               kRoot.string() + "): There is not enough space on the disk. (112)\n");
    }
    StoreOwnDevmode(kRoot, u"lena", pszPrinter, {});
    // In her language, as her sheets name the values.
    const fs::path kJob = kRoot.parent_path() / "german.prn";
    const Outcome koGerman = Run(kRoot, {"ORDAN_ACCOUNT=lena", "ORDAN_ADMINISTRATOR=0", "LANG=de_DE.UTF-8"}, "printjob",
                                 {"--output", kJob.string(), pszPrinter,
                                  ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    ASSERT_EQ(koGerman.iStatus, 0) << koGerman.strErr;
    EXPECT_NE(koGerman.strErr.find(std::string(pszPrinter) +
                                   ": Eingeschr\u00e4nkte Werte: Farbe; der Auftrag druckt Schwarzwei\u00df\n"),
              std::string::npos)
        << koGerman.strErr;
    EXPECT_NE(ReadAll(kJob).find("/ProcessColorModel /DeviceGray"), std::string::npos);
  }
}

// What sheetwalk (the dialog robot's window messages) wrote of a walk: its
// lines, each cut at its tabs.
std::vector<std::vector<std::string>> WalkLines(const fs::path& krFile) {
  std::vector<std::vector<std::string>> v;
  for (const std::string& krLine : mainjobfiles::Lines(ReadAll(krFile))) {
    std::vector<std::string> vFields;
    size_t i = 0;
    for (size_t iTab; (iTab = krLine.find('\t', i)) != std::string::npos; i = iTab + 1)
      vFields.push_back(krLine.substr(i, iTab - i));
    vFields.push_back(krLine.substr(i));
    v.push_back(std::move(vFields));
  }
  return v;
}

// The page of the colour list (its id 90) on each printer's document sheet.
int ColourPageOf(const char* pszPrinter) {
  return std::string(pszPrinter) == "Ordan Universal PostScript" ? 2 : 3;
}

// An enforced colour and two-sided setting, as the plain user meets it on
// the document sheet of every printer (the sheet driven by sheetwalk, the
// dialog robot's window messages): the two-sided list (its id 460) and the
// colour list are greyed on the enforced values, each beside a padlock whose
// tip gives the reason in the user's language; a pick of another value is
// refused, and every DEVMODE the sheet hands back (also on an application's
// DEVMODE that asked colour and one side) asks the enforced values in its
// public fields (dmColor 1, dmDuplex 3) and prints them. An enforced
// default stays a choice the sheet takes and the job prints.
TEST_F(AdministratorPolicyTest, TheSheetsShowAnEnforcedSettingLockedAndHandBackWhatPrints) {
  const fs::path kEnforced = PolicyRoot("sheets", {{"Color", "Monochrome", "EnforcedSetting"},
                                                   {"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedSetting"}});
  const fs::path kDefault =
      PolicyRoot("sheets-default", {{"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedDefault"}});
  // The reason names the value as the list beside it shows it.
  const std::string kstrSides = "Enforced by the administrator for every job: Two-Sided, Flip on Short Edge";
  const std::string kstrColour = "Enforced by the administrator for every job: Black and white";
  for (const char* pszPrinter : kaszPrinters) {
    SCOPED_TRACE(pszPrinter);
    const std::string kstrPage = std::to_string(ColourPageOf(pszPrinter));
    // An application's DEVMODE that asks colour and one side, made where
    // nothing is enforced.
    const fs::path kAsked = kEnforced.parent_path() / "asked.devmode";
    std::string strJob;
    const Outcome koAsked = NilsPrints(
        kDefault, pszPrinter,
        {"-o", "color-effects-type=color", "--sides", "one-sided", "--save-devmode", kAsked.string()},
        strJob);
    ASSERT_EQ(koAsked.iStatus, 0) << koAsked.strErr;
    // The two-sided list's first entry is One-Sided, the colour list's Color.
    const fs::path kOut = WalkTheSheets(kEnforced, "nils", pszPrinter,
                                        "untouched\tdocument\t-\tok\n"
                                        "one-sided\tdocument\t-\tok\tpage 0\tpick 460 0\n"
                                        "colour\tdocument\t-\tok\tpage " +
                                            kstrPage +
                                            "\tpick 90 0\n"
                                            "asked\tdocument\t" +
                                            kAsked.string() + "\tok\n");
    const std::vector<std::vector<std::string>> kvLines = WalkLines(kOut / "walk.tsv");
    for (const char* pszCase : {"untouched", "one-sided", "colour", "asked"}) {
      SCOPED_TRACE(pszCase);
      // The control's line (page, id): greyed on the enforced value; the
      // page's padlock tip: the reason.
      const auto Control = [&](const std::string& krstrPage,
                               const char* pszId) -> const std::vector<std::string>* {
        for (const std::vector<std::string>& kr : kvLines)
          if (kr.size() >= 10 && kr[0] == "control" && kr[1] == pszCase && kr[2] == krstrPage &&
              kr[4] == pszId)
            return &kr;
        return nullptr;
      };
      const auto Tipped = [&](const std::string& krstrPage, const std::string& krstrTip) {
        for (const std::vector<std::string>& kr : kvLines)
          if (kr.size() == 6 && kr[0] == "tip" && kr[1] == pszCase && kr[2] == krstrPage && kr[5] == krstrTip)
            return true;
        return false;
      };
      const std::vector<std::string>* kpSides = Control("0", "460");
      ASSERT_NE(kpSides, nullptr);
      EXPECT_EQ((*kpSides)[6], "0");
      EXPECT_EQ((*kpSides)[8], "Two-Sided, Flip on Short Edge");
      EXPECT_TRUE(Tipped("0", kstrSides));
      const std::vector<std::string>* kpColour = Control(kstrPage, "90");
      ASSERT_NE(kpColour, nullptr);
      EXPECT_EQ((*kpColour)[6], "0");
      EXPECT_EQ((*kpColour)[8], "Black and white");
      EXPECT_TRUE(Tipped(kstrPage, kstrColour));
      const std::vector<BYTE> kvDevmode = [&] {
        const std::string kstr = ReadAll(kOut / (std::string(pszCase) + ".devmode"));
        return std::vector<BYTE>(kstr.begin(), kstr.end());
      }();
      ASSERT_GE(kvDevmode.size(), sizeof(DEVMODEW));
      const auto* kpDevmode = reinterpret_cast<const DEVMODEW*>(kvDevmode.data());
      EXPECT_EQ(kpDevmode->dmColor, 1);   // monochrome
      EXPECT_EQ(kpDevmode->dmDuplex, 3);  // two-sided, short edge
      const Outcome ko =
          NilsPrints(kEnforced, pszPrinter,
                     {"--devmode", (kOut / (std::string(pszCase) + ".devmode")).string()}, strJob);
      ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
      EXPECT_EQ(ko.strErr.find("restricted"), std::string::npos) << ko.strErr;
      EXPECT_NE(strJob.find("/ProcessColorModel /DeviceGray"), std::string::npos);
      EXPECT_NE(strJob.find("/Duplex true /Tumble true"), std::string::npos);
    }
    const auto Refused = [&](const char* pszCase, const std::string& krstrAction) {
      return std::find(kvLines.begin(), kvLines.end(),
                       std::vector<std::string>{"refused", pszCase, krstrAction}) != kvLines.end();
    };
    EXPECT_TRUE(Refused("one-sided", "pick 460 0"));
    EXPECT_TRUE(Refused("colour", "pick 90 0"));

    // The enforced default: the list is the user's, its pick printed.
    const fs::path kFree = WalkTheSheets(kDefault, "nils", pszPrinter,
                                         "untouched\tdocument\t-\tok\n"
                                         "one-sided\tdocument\t-\tok\tpage 0\tpick 460 0\n");
    const std::vector<std::vector<std::string>> kvFree = WalkLines(kFree / "walk.tsv");
    for (const std::vector<std::string>& kr : kvFree) {
      if (kr.size() >= 10 && kr[0] == "control" && kr[2] == "0" && kr[4] == "460") {
        EXPECT_EQ(kr[6], "1") << kr[1];
        EXPECT_EQ(kr[8], kr[1] == "untouched" ? "Two-Sided, Flip on Short Edge" : "One-Sided");
      }
      EXPECT_FALSE(kr.size() == 6 && kr[0] == "tip" && kr[5].find("Enforced") != std::string::npos) << kr[5];
      EXPECT_NE(kr[0], "refused") << kr[1];
    }
    for (const auto& [kpszCase, kpszDuplex] :
         {std::pair{"untouched", "/Duplex true /Tumble true"}, std::pair{"one-sided", "/Duplex false"}}) {
      const Outcome ko =
          NilsPrints(kDefault, pszPrinter,
                     {"--devmode", (kFree / (std::string(kpszCase) + ".devmode")).string()}, strJob);
      ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
      EXPECT_NE(strJob.find(kpszDuplex), std::string::npos) << kpszCase;
    }
  }
  // The reason in the user's language.
  const fs::path kGerman =
      WalkTheSheets(kEnforced, "nils", kaszPrinters[0], "untouched\tdocument\t-\tok\n", true);
  const std::vector<std::vector<std::string>> kvGerman = WalkLines(kGerman / "walk.tsv");
  for (const char* pszTip :
       {"Vom Administrator für jeden Auftrag festgelegt: Beidseitig, an kurzer Kante wenden",
        "Vom Administrator für jeden Auftrag festgelegt: Schwarzweiß"})
    EXPECT_NE(std::find_if(kvGerman.begin(), kvGerman.end(),
                           [&](const std::vector<std::string>& kr) {
                             return kr.size() == 6 && kr[0] == "tip" && kr[5] == pszTip;
                           }),
              kvGerman.end())
        << pszTip;
}

// For lena, whom the device restricts, on each printer that offers colour:
// her document sheet (sheetwalk, the dialog robot's window messages), opened
// on the printer's colour default, on another account's colour DEVMODE and
// with Color picked, shows Black and white in the colour list beside the
// device's reason, and refuses the pick of Color; each DEVMODE it hands
// back asks black and white (dmColor 1) and prints it, said nowhere as a
// restriction met at printing. The first walk is her first act on the
// printer (the device has never answered for her); the second finds the
// device's answer cached.
TEST_F(AdministratorPolicyTest, TheSheetsOfAUserTheDeviceRestrictsShowItAndHandBackWhatPrints) {
  const fs::path kRestricted = PolicyRoot("sheets-restricted", {});
  for (const char* pszPrinter : {"Ordan Office C5540 MFP", "Ordan Office C5540 MFP XPS"}) {
    const fs::path kColour = kRestricted.parent_path() / "colour.devmode";
    std::string strJob;
    const Outcome koSaved = NilsPrints(kRestricted, pszPrinter,
                                       {"-o", "color-effects-type=color", "--save-devmode", kColour.string()},
                                       strJob, "jonas");
    ASSERT_EQ(koSaved.iStatus, 0) << koSaved.strErr;
    for (const char* pszWalk : {"her first act", "the answer cached"}) {
      SCOPED_TRACE(std::string(pszPrinter) + ", " + pszWalk);
      const fs::path kOut = WalkTheSheets(kRestricted, "lena", pszPrinter,
                                          "untouched\tdocument\t-\tok\n"
                                          "colour\tdocument\t-\tok\tpage 3\tpick 90 0\n"
                                          "asked\tdocument\t" +
                                              kColour.string() + "\tok\n");
      const std::vector<std::vector<std::string>> kvLines = WalkLines(kOut / "walk.tsv");
      std::string strWalk;
      for (const std::vector<std::string>& kr : kvLines) {
        for (const std::string& krField : kr) strWalk += krField + " | ";
        strWalk += "\n";
      }
      for (const char* pszCase : {"untouched", "colour", "asked"}) {
        SCOPED_TRACE(pszCase);
        const std::vector<std::string>* kpColour = nullptr;
        bool fTipped = false;
        for (const std::vector<std::string>& kr : kvLines) {
          if (kr.size() >= 10 && kr[0] == "control" && kr[1] == pszCase && kr[2] == "3" && kr[4] == "90")
            kpColour = &kr;
          fTipped = fTipped || (kr.size() == 6 && kr[0] == "tip" && kr[1] == pszCase && kr[2] == "3" &&
                                kr[5] == "Restricted values: Color");
        }
        ASSERT_NE(kpColour, nullptr) << strWalk;
        EXPECT_EQ((*kpColour)[8], "Black and white") << strWalk;
        EXPECT_TRUE(fTipped) << strWalk;
        const fs::path kHanded = kOut / (std::string(pszCase) + ".devmode");
        const std::string kstrHanded = ReadAll(kHanded);
        ASSERT_GE(kstrHanded.size(), sizeof(DEVMODEW));
        EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(kstrHanded.data())->dmColor, 1);
        const Outcome ko = NilsPrints(kRestricted, pszPrinter, {"--devmode", kHanded.string()}, strJob, "lena");
        ASSERT_EQ(ko.iStatus, 0) << ko.strErr;
        EXPECT_EQ(ko.strErr.find("estricted"), std::string::npos) << ko.strErr;
        EXPECT_NE(strJob.find("/ProcessColorModel /DeviceGray"), std::string::npos);
      }
      const std::vector<std::string> kvRefused{"refused", "colour", "pick 90 0"};
      EXPECT_NE(std::find(kvLines.begin(), kvLines.end(), kvRefused), kvLines.end()) << strWalk;
    }
  }
}

// Her first sheet with the device silent asks it (boundedly) and opens on
// the printer's colour default, free to change: what the device allows her
// is not known. The device found silent is not asked by the sheet after.
// sheetwalk ends a case that hangs (its alarm) with a failure.
TEST_F(AdministratorPolicyTest, TheSheetOfAUserTheSilentDeviceNeverAnsweredForOpensFreeAndAsksItOnce) {
  ordantest::SilentDevice oSilent;
  ASSERT_NE(oSilent.Port(), 0);
  const fs::path kRoot = PolicyRoot("sheets-silent", {});
  const std::string kstrPeers = std::string(sampleproduct::kszOfficeDeviceAddress) + "=" + std::to_string(oSilent.Port());
  oSilent.TakeRequests();
  for (const bool kfAsks : {true, false}) {
    SCOPED_TRACE(kfAsks ? "the first sheet" : "the sheet after");
    const fs::path kOut =
        WalkTheSheets(kRoot, "lena", "Ordan Office C5540 MFP", "untouched\tdocument\t-\tok\n", false, kstrPeers);
    const int kcAsked = oSilent.TakeRequests();
    if (kfAsks) {
      EXPECT_GT(kcAsked, 0) << "the device was not asked";
    } else {
      EXPECT_EQ(kcAsked, 0);
    }
    const std::string kstrWalk = ReadAll(kOut / "walk.tsv");
    EXPECT_NE(kstrWalk.find("control\tuntouched\t3\t-1\t90\tComboBox\t1\t0\tColor\t"), std::string::npos)
        << kstrWalk;
    EXPECT_EQ(kstrWalk.find("Restricted values"), std::string::npos) << kstrWalk;
  }
}

}  // namespace administratorpolicytest
