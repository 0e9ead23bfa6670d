// The print-stream encryption: 64 MiB through MarrowEncryption's streaming
// EncryptByteBuffer in 64 KiB calls, against OpenSSL's EVP AES-256-CBC
// encrypting the same calls (what a user would pick for the job).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "ByteBuffer.h"
#include "CXString.h"
#include "MarrowEncryption.h"

namespace {

// Times two ciphers over the same plaintext, one chunk passed 1024 times per iteration. Each
// iteration starts a new cipher object or context and finishes its stream, so setup and the final
// block are timed on both sides.
constexpr size_t kTotal = 64u << 20;
constexpr size_t kChunk = 64u << 10;

const ByteBuffer& Chunk() {
  static const ByteBuffer oChunk = [] {
    ByteBuffer b(kChunk, 0);
    // 31 is odd, so each run of 256 bytes holds every byte value once: 7, 38, 69 and so on.
    for (size_t i = 0; i < kChunk; ++i) b[i] = static_cast<BYTE>(i * 31 + 7);
    return b;
  }();
  return oChunk;
}

void BM_MarrowEncryptByteBuffer64MiBIn64KiBCalls(benchmark::State& state) {
  const CXString csPassword(u"print stream password");
  ByteBuffer oOut;
  for (auto _ : state) {
    MarrowEncryption oCipher;
    for (size_t cb = 0; cb < kTotal; cb += kChunk) {
      // The last argument is true only on the final call, at cb = 67043328, where cb + kChunk
      // reaches kTotal.
      oCipher.EncryptByteBuffer(Chunk(), oOut, csPassword, cb + kChunk >= kTotal);
      benchmark::DoNotOptimize(oOut.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}
BENCHMARK(BM_MarrowEncryptByteBuffer64MiBIn64KiBCalls)->Unit(benchmark::kMillisecond);

void BM_OpensslEvpAes256Cbc64MiBIn64KiBCalls(benchmark::State& state) {
  unsigned char abKey[32] = {1}, abIv[16] = {2};
  // EVP_EncryptUpdate may write up to a block more than its input, hence the 16 spare bytes.
  std::vector<unsigned char> vOut(kChunk + 16);
  for (auto _ : state) {
    EVP_CIPHER_CTX* pCtx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(pCtx, EVP_aes_256_cbc(), nullptr, abKey, abIv);
    int cbOut = 0;
    for (size_t cb = 0; cb < kTotal; cb += kChunk) {
      EVP_EncryptUpdate(pCtx, vOut.data(), &cbOut, Chunk().data(), static_cast<int>(kChunk));
      benchmark::DoNotOptimize(vOut.data());
    }
    EVP_EncryptFinal_ex(pCtx, vOut.data(), &cbOut);
    EVP_CIPHER_CTX_free(pCtx);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}
BENCHMARK(BM_OpensslEvpAes256Cbc64MiBIn64KiBCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
