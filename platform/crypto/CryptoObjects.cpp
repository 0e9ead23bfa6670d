/*
 * Issues numeric handles for provider, hash and key objects and resolves them back through one
 * process-wide table. Each kind has its own map, but one lock and one counter serve the three.
 * Callers get shared pointers, so an object that is removed while another call still uses it lives
 * until that call lets go. Fail and CopyOut give the API functions a common way to report errors
 * and sizes.
 */
#include "CryptoObjects.h"

#include <openssl/evp.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "LastError.h"

namespace platcrypto {
namespace {

// One table for all kinds: numbers are never reused, so a handle of one kind
// cannot name an object of another.
struct Table {
  std::mutex lock;
  // Starts above zero, so 0 is not a handle that is issued and can stand for "none". Handles run
  // 0x1000, 0x1008, 0x1010.
  ULONG_PTR next = 0x1000;
  std::unordered_map<ULONG_PTR, std::shared_ptr<ProviderObject>> providers;
  std::unordered_map<ULONG_PTR, std::shared_ptr<HashObject>> hashes;
  std::unordered_map<ULONG_PTR, std::shared_ptr<KeyObject>> keys;
};

Table& GetTable() {
  static Table* table = new Table;  // outlives every static destructor that may release handles
  return *table;
}

template <typename T>
ULONG_PTR Add(std::unordered_map<ULONG_PTR, std::shared_ptr<T>> Table::*map, std::shared_ptr<T> object) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> guard(table.lock);
  const ULONG_PTR handle = table.next;
  table.next += 8;
  (table.*map)[handle] = std::move(object);
  return handle;
}

template <typename T>
std::shared_ptr<T> Find(std::unordered_map<ULONG_PTR, std::shared_ptr<T>> Table::*map, ULONG_PTR handle) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = (table.*map).find(handle);
  return it == (table.*map).end() ? nullptr : it->second;
}

template <typename T>
bool Remove(std::unordered_map<ULONG_PTR, std::shared_ptr<T>> Table::*map, ULONG_PTR handle) {
  // Must be declared before the guard: locals are destroyed in reverse order, so the lock is
  // dropped first and the object's destructor runs after it.
  std::shared_ptr<T> released;  // destroyed outside the lock
  Table& table = GetTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = (table.*map).find(handle);
  if (it == (table.*map).end()) return false;
  released = std::move(it->second);
  (table.*map).erase(it);
  return true;
}

}  // namespace

// The object owns its context, so share it by pointer; a copy would free the same context twice.
HashObject::~HashObject() { EVP_MD_CTX_free(context); }

KeyObject::~KeyObject() {
  EVP_CIPHER_CTX_free(context);
  // Key bytes are wiped before the vector returns its memory to the heap.
  OPENSSL_cleanse(key.data(), key.size());
}

ULONG_PTR AddProvider(std::shared_ptr<ProviderObject> object) { return Add(&Table::providers, std::move(object)); }
ULONG_PTR AddHash(std::shared_ptr<HashObject> object) { return Add(&Table::hashes, std::move(object)); }
ULONG_PTR AddKey(std::shared_ptr<KeyObject> object) { return Add(&Table::keys, std::move(object)); }
std::shared_ptr<ProviderObject> FindProvider(ULONG_PTR handle) { return Find(&Table::providers, handle); }
std::shared_ptr<HashObject> FindHash(ULONG_PTR handle) { return Find(&Table::hashes, handle); }
std::shared_ptr<KeyObject> FindKey(ULONG_PTR handle) { return Find(&Table::keys, handle); }
bool RemoveProvider(ULONG_PTR handle) { return Remove(&Table::providers, handle); }
bool RemoveHash(ULONG_PTR handle) { return Remove(&Table::hashes, handle); }
bool RemoveKey(ULONG_PTR handle) { return Remove(&Table::keys, handle); }

BOOL Fail(DWORD dwError) {
  SetLastError(dwError);
  return FALSE;
}

// pdwDataLen must not be null. With 32 bytes to give and a buffer of 20, nothing is copied, the
// length becomes 32 and the call fails.
BOOL CopyOut(const BYTE* pbSource, DWORD dwSize, BYTE* pbData, DWORD* pdwDataLen) {
  if (pbData == nullptr) {
    *pdwDataLen = dwSize;
    return TRUE;
  }
  if (*pdwDataLen < dwSize) {
    *pdwDataLen = dwSize;
    return Fail(ERROR_MORE_DATA);
  }
  std::memcpy(pbData, pbSource, dwSize);
  *pdwDataLen = dwSize;
  return TRUE;
}

}  // namespace platcrypto
