#pragma once
// One RSA key per test program for the certificates the tests make with the
// openssl program: making a 2048-bit key takes about half a second of a core
// (far more under load), signing with it a few milliseconds. The tests tell
// their certificates apart by host name and by whether they are trusted,
// never by key.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ScratchFolder.h"

namespace ordantest {

// The key as PEM, made on first use; empty when openssl failed.
inline const std::string& TestRsaKeyPem() {
  static const std::string s_str = [] {
    const std::string kstrFile = ordantest::TempTemplate("ordan-test-key-" + std::to_string(getpid()) + ".pem");
    const std::string kstrCommand =
        "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + kstrFile + "' >/dev/null 2>&1";
    std::string str;
    if (std::system(kstrCommand.c_str()) == 0) {
      std::ifstream in(kstrFile, std::ios::binary);
      str.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(kstrFile.c_str());
    return str;
  }();
  return s_str;
}

// Writes the key into the file, readable by its owner only; false when there
// is no key or the file could not be written.
inline bool WriteTestRsaKey(const std::string& krstrFile) {
  const std::string& krstr = TestRsaKeyPem();
  if (krstr.empty()) return false;
  std::ofstream out(krstrFile, std::ios::binary | std::ios::trunc);
  out << krstr;
  out.close();
  return out.good() && chmod(krstrFile.c_str(), 0600) == 0;
}

}  // namespace ordantest
