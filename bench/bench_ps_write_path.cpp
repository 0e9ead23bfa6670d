// The PostScript plug-in's write path: 64 MiB of PostScript in 8 KiB packets
// through RenBase::HandleWritePrinter into a spooler job, against write() of
// the same packets to a file; and the same packets of a secure-print job,
// encrypted on the way, against OpenSSL's EVP AES-256-CBC of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BenchPlatformRoot.h"
#include "PDLEncryption.h"
#include "PrintOemPS.h"
#include "RenPs.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "XOemPdevPs.h"

namespace {

// A whole number of packets, 67,108,864 / 8,192 = 8,192, so the loops below pass exactly this many
// bytes.
constexpr size_t kcbTotal = 64u << 20;
constexpr size_t kcbPacket = 8u << 10;

// A plain function, not a lambda called in place: GCC tries to run a lambda
// that builds a static at compile time, for a constant initialization that
// can never succeed (1 s of this file's compile).
std::vector<char> MakePacket() {
  const std::string kstrLine = "0 0 moveto 595 842 lineto stroke 72 72 moveto (text) show\n";
  std::vector<char> v;
  while (v.size() < kcbPacket) v.insert(v.end(), kstrLine.begin(), kstrLine.end());
  // The line has 58 characters, so the loop stops after 142 copies at 8,236 bytes; the cut leaves
  // 141 whole lines and 14 bytes of the next.
  v.resize(kcbPacket);
  return v;
}

// Built once and shared by all benchmarks, so that making the data costs the timed loops nothing.
const std::vector<char>& Packet() {
  static const std::vector<char> kv = MakePacket();
  return kv;
}

// The statics are initialized in the order they stand in, so the platform root is there before the
// printer is added. Both last until the process ends; a null handle is kept as well, and RunJob
// then skips.
HANDLE BenchPrinter() {
  static bench::PlatformRootForRun s_oRoot("ps-write-path");
  static const HANDLE khPrinter = ordantest::AddTestPrinter(u"Bench Write Path");
  return khPrinter;
}

// Prints one whole job per iteration. Starting and ending the job and making the plug-in's objects
// are timed too, spread over 8,192 packets.
void RunJob(benchmark::State& state, bool fEncrypted) {
  const HANDLE khPrinter = BenchPrinter();
  if (khPrinter == nullptr) {
    state.SkipWithError("no printer");
    return;
  }
  const std::string kstrHeader = "\x1B%-12345X@PJL ENTER LANGUAGE = POSTSCRIPT\n";
  const std::string kstrTrailer = "\x1B%-12345X@PJL EOJ\n\x1B%-12345X";
  for (auto _ : state) {
    std::u16string strName = u"Bench job";
    DOC_INFO_1W oDoc{strName.data(), nullptr, nullptr};
    StartDocPrinterW(khPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    // Given up through Release below, hence on the heap and without a delete. It and the device
    // state are new for each job, so no job goes on with the encryption state of another.
    RenPs* poRenPs = new RenPs();
    XOemPdevPs oPdev;
    // Has to outlive the writes, which reach it through the bare pointer in oDevobj.
    if (fEncrypted) {
      // Set before the header goes out, so that encryption is on from the job's first byte.
      oPdev.m_fDocumentEncryptionDecided = true;
      oPdev.m_fDocumentEncryptionEnabled = true;
      oPdev.PDLEncryption_InitializeState()->SetEnabled(true);
      oPdev.PDLEncryption_InitializeState()->SetPassword(CXString(u"{bench-passphrase}"));
    }
    DEVOBJ oDevobj{};
    oDevobj.hPrinter = khPrinter;
    oDevobj.pdevOEM = &oPdev;
    DWORD dw = 0;
    poRenPs->HandleWritePrinter(&oDevobj, const_cast<char*>(kstrHeader.data()),
                                static_cast<DWORD>(kstrHeader.size()), &dw, false);
    // Every call gets the same shared buffer, const_cast only to fit the parameter; a callee
    // changing it in place would alter the input of all later packets.
    for (size_t cb = 0; cb < kcbTotal; cb += kcbPacket)
      poRenPs->HandleWritePrinter(&oDevobj, const_cast<char*>(Packet().data()), kcbPacket, &dw, false);
    poRenPs->HandleWritePrinter(&oDevobj, const_cast<char*>(kstrTrailer.data()),
                                static_cast<DWORD>(kstrTrailer.size()), &dw, false);
    poRenPs->Release();
    EndDocPrinter(khPrinter);
  }
  // The header and trailer, under a hundred bytes, are left out, so that the rate compares with
  // the other benchmarks'.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kcbTotal));
}

void BM_HandleWritePrinter64MiBIn8KiBPacketsToASpoolerJob(benchmark::State& state) { RunJob(state, false); }
BENCHMARK(BM_HandleWritePrinter64MiBIn8KiBPacketsToASpoolerJob)->Unit(benchmark::kMillisecond);

void BM_WriteOf64MiBIn8KiBPacketsToAFile(benchmark::State& state) {
  // The process id keeps runs at the same time out of each other's file.
  const std::string kstrPath = "/tmp/ordan-bench-write-path-" + std::to_string(getpid());
  for (auto _ : state) {
    // O_TRUNC empties the file of the previous iteration, within the timed part. Nothing is
    // synced, so this measures handing the bytes to the kernel, not the disk.
    const int kfd = open(kstrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (size_t cb = 0; cb < kcbTotal; cb += kcbPacket)
      benchmark::DoNotOptimize(write(kfd, Packet().data(), kcbPacket));
    close(kfd);
  }
  unlink(kstrPath.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kcbTotal));
}
BENCHMARK(BM_WriteOf64MiBIn8KiBPacketsToAFile)->Unit(benchmark::kMillisecond);

void BM_EncryptedHandleWritePrinter64MiBIn8KiBPacketsToASpoolerJob(benchmark::State& state) {
  RunJob(state, true);
}
BENCHMARK(BM_EncryptedHandleWritePrinter64MiBIn8KiBPacketsToASpoolerJob)->Unit(benchmark::kMillisecond);

void BM_OpensslEvpAes256Cbc64MiBIn8KiBPackets(benchmark::State& state) {
  unsigned char abKey[32] = {1}, abIv[16] = {2};
  // One AES block more than a packet, the room EVP asks for in an update. As 8,192 is a multiple
  // of 16, each update here gives exactly a packet.
  std::vector<unsigned char> vOut(kcbPacket + 16);
  for (auto _ : state) {
    // One context for each 64 MiB, as for one job: the key is set up once and the CBC chain runs
    // on across the packets.
    EVP_CIPHER_CTX* pCtx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(pCtx, EVP_aes_256_cbc(), nullptr, abKey, abIv);
    int cbOut = 0;
    for (size_t cb = 0; cb < kcbTotal; cb += kcbPacket) {
      EVP_EncryptUpdate(pCtx, vOut.data(), &cbOut, reinterpret_cast<const unsigned char*>(Packet().data()),
                        static_cast<int>(kcbPacket));
      benchmark::DoNotOptimize(vOut.data());
    }
    // Writes the padding, a full block of 16 bytes here because the input ends on a block
    // boundary.
    EVP_EncryptFinal_ex(pCtx, vOut.data(), &cbOut);
    EVP_CIPHER_CTX_free(pCtx);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kcbTotal));
}
BENCHMARK(BM_OpensslEvpAes256Cbc64MiBIn8KiBPackets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
