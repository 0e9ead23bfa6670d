#pragma once
// The secret behind data protection: 32 random bytes in a file of the user's
// (or the machine's) folder below the platform root, readable by its owner
// only. Made on first use; never built into the program.
#include <array>
#include <string>

#include "PlatcryptoExport.h"
#include "PlatformTypes.h"

namespace platcrypto {

class PLATCRYPTO_API ProtectionKeyFile {
 public:
  // The key of the thread's current identity, or of the machine. False with
  // the last error set (ERROR_ACCESS_DENIED for a key file that others may
  // read or that belongs to someone else, ERROR_INVALID_DATA for a damaged
  // one, ERROR_PATH_NOT_FOUND when the folder cannot be made).
  static bool GetKey(bool fMachine, std::array<BYTE, 32>& rKey);

  // The file that holds the key (for tests and tools).
  static std::string GetKeyFilePath(bool fMachine);

 private:
  static bool ReadKey(const std::string& path, std::array<BYTE, 32>& rKey);
  static bool CreateKey(const std::string& folder, const std::string& path, std::array<BYTE, 32>& rKey);
};

}  // namespace platcrypto
