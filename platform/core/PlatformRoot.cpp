#include "PlatformRoot.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace plat {

namespace {

constexpr const char* kRootVariable = "ORDAN_PLATFORM_ROOT";

std::mutex g_lock;
std::string g_root;        // last root handed out
uint64_t g_generation = 0;  // bumped whenever g_root changes

// Where the variable was found when g_root was last confirmed: the
// environment's array, the slot and its entry. The environment changes
// through setenv and unsetenv only: setenv puts a new entry in the slot
// (glibc never frees or rewrites an entry it made) or grows the array,
// unsetenv moves the entries after a removed one down, and neither shrinks
// the array, so the slot stays inside it and the same entry there still
// holds the value g_root was made from.
char** g_environ = nullptr;
size_t g_slot = 0;
const char* g_entry = nullptr;

bool SameEntryAsConfirmed() {
  return g_entry != nullptr && environ == g_environ && environ[g_slot] == g_entry;
}

// Notes the variable's slot and entry, or none when it is not set.
void NoteEntry() {
  g_entry = nullptr;
  if (environ == nullptr) return;
  const size_t kLength = std::strlen(kRootVariable);
  for (size_t i = 0; environ[i] != nullptr; ++i) {
    if (std::strncmp(environ[i], kRootVariable, kLength) == 0 && environ[i][kLength] == '=') {
      g_environ = environ;
      g_slot = i;
      g_entry = environ[i];
      return;
    }
  }
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
  return "/tmp";
}

std::string FromEnvironment() {
  const char* root = std::getenv(kRootVariable);
  std::string path = (root != nullptr && root[0] != '\0') ? std::string(root)
                                                           : HomeFolder() + "/.local/state/ordan";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Caller holds g_lock.
const std::string& Refresh() {
  std::string now = FromEnvironment();
  if (now != g_root) {
    g_root = std::move(now);
    ++g_generation;
    g_entry = nullptr;
  }
  return g_root;
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

}  // namespace

std::string PlatformRoot::Get() {
  std::lock_guard<std::mutex> lock(g_lock);
  return Refresh();
}

void PlatformRoot::Set(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_lock);
  setenv(kRootVariable, path.c_str(), 1);
  Refresh();
}

uint64_t PlatformRoot::Generation() {
  std::lock_guard<std::mutex> lock(g_lock);
  // Asked before most registry and access look-ups: the entry g_root was
  // last confirmed from is taken as it stands, else a variable that still
  // names the last root is compared in place, without building the path.
  if (SameEntryAsConfirmed()) return g_generation;
  const char* root = std::getenv(kRootVariable);
  if (root != nullptr && root[0] != '\0') {
    size_t length = std::strlen(root);
    while (length > 1 && root[length - 1] == '/') --length;
    if (length == g_root.size() && g_root.compare(0, length, root, length) == 0) {
      NoteEntry();
      return g_generation;
    }
  }
  Refresh();
  return g_generation;
}

std::string PlatformRoot::Folder(const std::string& relative) {
  std::string path = Get();
  if (!relative.empty()) {
    if (relative.front() != '/') path += '/';
    path += relative;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return MakeFolders(path) ? path : std::string();
}

}  // namespace plat
