// Making n new files in one folder by Windows-form path (CreateFileW, whose
// case-insensitive look-up of each new name must not read the whole folder
// again), against open(2) with O_CREAT|O_EXCL on the host path. The time per
// file should not grow with n.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchMain.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"

namespace fs = std::filesystem;

namespace {

const std::string& Root() {
  // Runs once, on the first call. Set has to come before any Windows-form path is turned into a
  // host path, which is why both benchmarks call Root() first.
  static const std::string s_strRoot = [] {
    // A writable array, because mkdtemp puts the chosen name over the X characters in place.
    char dir[] = "/tmp/bench-new-files-XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    plat::PlatformRoot::Set(dir);
    return std::string(dir);
  }();
  return s_strRoot;
}

// Both benchmarks create files in a way that fails if the name exists, so a second iteration over
// the same folder would stop at its first file. A folder that is not there yet is no error for
// remove_all.
void EmptyFolderUntimed(benchmark::State& state, const std::string& folder) {
  state.PauseTiming();
  fs::remove_all(folder);
  fs::create_directories(folder);
  state.ResumeTiming();
}

std::u16string Name(int i) {
  const std::string s = "File" + std::to_string(i) + ".Bin";
  // Widens char by char, which is right for ASCII names such as "File7.Bin" only.
  return std::u16string(s.begin(), s.end());
}

void CreateFileWIntoOneFolder(benchmark::State& state) {
  Root();
  const int n = static_cast<int>(state.range(0));
  const std::string folder = plat::ToHostPath(u"C:\\Many");
  for (auto _ : state) {
    EmptyFolderUntimed(state, folder);
    for (int i = 0; i < n; ++i) {
      const std::u16string path = u"C:\\many\\" + Name(i);  // never the folder's own case
      const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        state.SkipWithError("CreateFileW failed");
        return;
      }
      // Closing is part of the measured time here and in the open(2) loop, so both time a create
      // and a close.
      CloseHandle(h);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void OpenIntoOneFolder(benchmark::State& state) {
  Root();
  const int n = static_cast<int>(state.range(0));
  const std::string folder = plat::ToHostPath(u"C:\\Direct");
  for (auto _ : state) {
    EmptyFolderUntimed(state, folder);
    for (int i = 0; i < n; ++i) {
      // The path is put together inside the timed loop, as it is for CreateFileW.
      const std::string path = folder + "/File" + std::to_string(i) + ".Bin";
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) {
        state.SkipWithError("open failed");
        return;
      }
      ::close(fd);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(CreateFileWIntoOneFolder)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenIntoOneFolder)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const int iResult = bench::RunBenchmarks(argc, argv, {});
  // Root() here returns the folder the benchmarks used. If none of them ran, it makes the folder
  // now and it is removed at once.
  fs::remove_all(Root());
  return iResult;
}
