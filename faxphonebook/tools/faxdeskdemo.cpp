// faxdeskdemo <folder>: faxdesk on a sample book (three persons, one group)
// under a platform root in the folder, driven by the dialog robot: it opens
// an entry, adds one, opens the group and exports the book as CSV. Prints
// the PNG paths of the main, entry and group dialogs and the CSV's path.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "CXString.h"
#include "CodePages.h"
#include "DialogRobot.h"
#include "MessageBoxPresenter.h"
#include "PhoneBookDlg.h"
#include "PhonebookDB.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "ProgramArgs.h"
#include "RootGeneration.h"

namespace {

bool Fail(const std::string& krstrWhat) {
  std::cerr << "faxdeskdemo: " << krstrWhat << "\n";
  return false;
}

bool Run(const std::filesystem::path& krFolder) {
  WCHAR sz[261] = {};
  GetTempPathW(261, sz);
  const CXString kcsBook = CXString(sz) + CXString(u"sample.qbk2");
  const CXString kcsCsv = CXString(sz) + CXString(u"sample.csv");
  // An earlier run's export would pass for this one's.
  DeleteFileW(kcsCsv.GetLpcwstr());
  {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    if (!o.CreatePhonebook(kcsBook, true)) return Fail("the sample book cannot be made");
    o.AddEntry(u"Ann Smith", u"+49 89 1001", u"Ordan", u"555 0101", u"ann@example.com", u"7", false);
    o.AddEntry(u"Bob Jones", u"+49 89 1002", u"", u"", u"", u"", false);
    o.AddEntry(u"Cid Brown", u"+49 89 1003", u"", u"", u"", u"", false);
    CXString csGroup = u"Sales";
    int16_t sGroup = 0;
    o.AddGroup(csGroup, &sGroup, false);
    o.AddEntryToGroup(sGroup, CXString(u"Ann Smith"), CXString(u"+49 89 1001"));
    o.AddEntryToGroup(sGroup, CXString(u"Bob Jones"), CXString(u"+49 89 1002"));
  }
  plat::DialogRobot oRobot;
  std::thread oProgram([&] {
    FaxdeskMain(GetModuleHandleW(nullptr), CXString(u" -f \"") + kcsBook + CXString(u"\" -t \"Fax\""));
  });
  // A write its disk refused ends the walk: every later one would be
  // refused too, and said again.
  bool fOk = true, fExported = false, fDiskFull = false;
  const HWND khMain = oRobot.WaitForDialog(103);
  auto Png = [&](HWND h, const char* pszName) {
    const std::string kPath = (krFolder / pszName).string();
    if (h == nullptr) return Fail(std::string("no window for ") + pszName);
    if (!oRobot.SaveAsPng(h, kPath)) {
      const int kiError = errno;
      fDiskFull = kiError == ENOSPC || kiError == EDQUOT;
      return Fail(kPath + ": cannot be written (" + std::strerror(kiError) + ")");
    }
    std::cout << kPath << "\n";
    return true;
  };
  if (khMain == nullptr) {
    fOk = Fail("the main dialog did not open");
  } else {
    const HWND khList = GetDlgItem(khMain, 1045);
    const auto Walk = [&] {
      fOk = Png(khMain, "faxdesk-main.png") && fOk;
      if (fDiskFull) return;
      plat::DoubleClickListRow(khList, 0);  // Ann Smith
      HWND kh = oRobot.WaitForDialog(186);
      fOk = Png(kh, "faxdesk-entry.png") && fOk;
      if (kh != nullptr) {
        oRobot.Click(kh, IDCANCEL);
        oRobot.WaitForClose(kh);
      }
      if (fDiskFull) return;
      plat::PressQueuedKey(khMain, 'R', true);
      kh = oRobot.WaitForDialog(186);
      if (kh != nullptr) {
        SetDlgItemTextW(kh, 1226, u"");
        SetDlgItemTextW(kh, 1227, u"");
        oRobot.Type(kh, 1226, u"Dee White");
        oRobot.Type(kh, 1227, u"+49 89 1004");
        oRobot.Click(kh, IDOK);
        oRobot.WaitForClose(kh);
      } else {
        fOk = Fail("no new entry");
      }
      plat::WaitForQueue(khMain);
      int iGroup = -1;
      for (int i = 0; i < static_cast<int>(SendMessageW(khList, LVM_GETITEMCOUNT, 0, 0)); ++i) {
        WCHAR szRow[64] = {};
        LVITEMW item{};
        item.pszText = szRow;
        item.cchTextMax = 64;
        SendMessageW(khList, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (szRow[0] == u'[') iGroup = i;
      }
      plat::DoubleClickListRow(khList, iGroup);
      kh = iGroup >= 0 ? oRobot.WaitForDialog(190) : nullptr;
      fOk = Png(kh, "faxdesk-group.png") && fOk;
      if (kh != nullptr) {
        oRobot.Click(kh, IDCANCEL);
        oRobot.WaitForClose(kh);
      }
      if (fDiskFull) return;
      plat::WaitForQueue(khMain);
      PostMessageW(khMain, WM_COMMAND, MAKEWPARAM(32772, 0), 0);
      kh = oRobot.WaitForDialog(156);
      if (kh == nullptr) {
        fOk = Fail("no export dialog");
        return;
      }
      // What the program says of an export that fails is said in the
      // demonstration's own line.
      std::mutex mutexSaid;
      std::u16string strSaid;
      plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kro) {
        const std::lock_guard<std::mutex> koLock(mutexSaid);
        if (strSaid.empty()) strSaid = kro.strCaption + u": " + kro.strText;
        return plat::DefaultMessageBoxAnswer(kro.uType);
      });
      oRobot.Type(kh, 1210, kcsCsv.GetLpcwstr());
      oRobot.Click(kh, IDOK);
      // A book that could not be exported (the program said why) leaves its
      // dialog open and no file: the robot gives up the export.
      fExported = GetFileAttributesW(kcsCsv.GetLpcwstr()) != INVALID_FILE_ATTRIBUTES;
      if (!fExported) oRobot.Click(kh, IDCANCEL);
      oRobot.WaitForClose(kh);
      plat::SetMessageBoxPresenter(fnPrevious);
      const std::lock_guard<std::mutex> koLock(mutexSaid);
      if (!fExported)
        fOk = Fail("the book was not exported" + (strSaid.empty() ? std::string() : " (" + plat::Utf8Of(strSaid) + ")") +
                   progargs::FullDiskNote(plat::PlatformRoot::Get()));
    };
    Walk();
    plat::WaitForQueue(khMain);
    PostMessageW(khMain, WM_COMMAND, MAKEWPARAM(1408, 0), 0);
  }
  oProgram.join();
  if (!fExported) return false;
  // The copy is whole or none: a disk too full for it leaves no empty file.
  const std::string kCsv = (krFolder / "faxdesk-sample.csv").string();
  std::ifstream in(plat::ToHostPath(kcsCsv.GetLpcwstr()), std::ios::binary);
  const std::string kstrCsv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string strWhy;
  if (!in || !progargs::WriteWholeFile(kCsv, kstrCsv, strWhy))
    return Fail(strWhy.empty() ? "the exported book cannot be read" : strWhy);
  std::cout << kCsv << "\n";
  return fOk;
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"faxdeskdemo", "runs the fax phone book on a sample book under the dialog robot and saves its windows as PNG and the book as CSV",
                                       "OUTPUT FOLDER", nullptr,
                                       "build/bin/faxdeskdemo build/faxdesk"};

// Ctrl-C while the libraries still load says so as well.
PROGARGS_INTERRUPTED_FROM_THE_START("faxdeskdemo");

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("faxdeskdemo");
  // Ctrl-C or SIGTERM removes the pictures' and the CSV's parts and says so.
  progargs::EndOnInterruption("faxdeskdemo");
  plat::SetPartFileNotice(progargs::AddInterruptionPart, progargs::RemoveInterruptionPart);
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 2) return progargs::WrongUsage(kUsage, "one output folder");
  std::error_code ec;
  const std::filesystem::path kFolder = std::filesystem::absolute(argv[1], ec);
  std::string strWhy;
  if (!progargs::MakeOutputFolder(argv[1], strWhy)) return progargs::Failure("faxdeskdemo", strWhy);
  if (!ec) std::filesystem::create_directories(kFolder / "root", ec);
  if (ec)
    return progargs::Failure("faxdeskdemo", (kFolder / "root").string() + ": the platform root cannot be made (" +
                                                ec.message() + ")");
  plat::PlatformRoot::Set((kFolder / "root").string());
  // The root is read as one whole learning left it, while the book is shown.
  progargs::RootGeneration oGeneration;
  if (!progargs::HoldRootForReading(oGeneration, (kFolder / "root").string(), "faxdeskdemo")) return 1;
  return Run(kFolder) ? 0 : 1;
}
