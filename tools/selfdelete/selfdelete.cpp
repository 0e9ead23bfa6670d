// SelfDelete <folder> <N|R> <platform root>: deletes the folder tree after the driver has
// let go of it, from a process of its own that runs on after its caller
// returned. Attempts are bounded and paused; a link is never followed (a
// folder given as a link is not touched). With R the user is asked to
// restart the computer: there is no restart prompt here, so the request is
// recorded in "<platform root>/restart-prompt". The folder is in Windows form,
// mapped below the platform root; nothing of the system is linked. Exit code 0 when the folder is gone, 1 when
// it stayed, was not there or was a link (each said on standard error), 2 for
// bad arguments.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "CodePages.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "ProgramArgs.h"

namespace fs = std::filesystem;

namespace {

const progargs::ProgramUsage kUsage{"SelfDelete", "deletes a driver's folder tree once the driver lets go of it (started by the driver itself)",
                                       "FOLDER N|R PLATFORM-ROOT", "  N  only delete\n  R  delete, then ask for a restart",
                                       "build/bin/SelfDelete \"C:\\Windows\\Temp\\old-driver\" N build/samplemodel/root"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("SelfDelete");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 4) return progargs::WrongUsage(kUsage, "a folder, N or R, and the platform root");
  const std::string strMode = argv[2];
  const std::string strRoot = argv[3];
  if (strMode != "N" && strMode != "R")
    return progargs::WrongUsage(kUsage, "the mode is N or R, not " + progargs::Quoted(strMode, '\''));
  if (argv[1][0] == '\0') return progargs::WrongUsage(kUsage, "the folder's name is empty");
  std::error_code ec;
  if (strRoot.empty() || !fs::is_directory(strRoot, ec))
    return progargs::Failure("SelfDelete", progargs::Quoted(strRoot, '"') + ": the platform root is no folder");
  plat::PlatformRoot::Set(strRoot);
  const int cch = MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0);
  if (cch <= 1) return progargs::WrongUsage(kUsage, "the folder's name is not UTF-8");
  std::u16string strFolder(static_cast<size_t>(cch), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, strFolder.data(), cch);
  const fs::path folder = plat::ResolveHostPath(strFolder.c_str());
  // The folder as the user gave it and where it lies on this machine.
  const std::string kstrShown = std::string(argv[1]) + " (" + folder.string() + ")";
  const fs::file_status kStatus = fs::symlink_status(folder, ec);
  if (!fs::exists(kStatus)) return progargs::Failure("SelfDelete", kstrShown + ": no such folder, nothing deleted");
  if (fs::is_symlink(kStatus)) return progargs::Failure("SelfDelete", kstrShown + ": a link, not followed");
  constexpr int kAttempts = 20;
  constexpr auto kPause = std::chrono::milliseconds(250);
  bool fGone = false;
  for (int i = 0; i < kAttempts && !fGone; ++i) {
    if (i > 0) std::this_thread::sleep_for(kPause);
    fs::remove_all(folder, ec);  // removes links inside as links
    fGone = !fs::exists(fs::symlink_status(folder, ec));
  }
  // A restart is asked for also when the folder stayed: it is what lets a
  // folder still in use go.
  if (strMode == "R") std::ofstream(fs::path(strRoot) / "restart-prompt") << argv[1] << "\n";
  if (!fGone) return progargs::Failure("SelfDelete", kstrShown + ": could not be deleted (" + ec.message() + ")");
  return 0;
}
