#include "RegistryTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Identity.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"
#include "TestProcess.h"

extern char** environ;

namespace regtest {

void TempRootTest::SetUp() {
  m_root = ordantest::MakeTempFolder("ordan-reg");
  ASSERT_FALSE(m_root.empty());
  m_previous = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(m_root);
  // Tests decide who they are; the account running them may be anybody.
  plat::Identity::SetProcess(plat::Identity::Account(u"regtest-admin", true));
  plat::Identity::RevertThread();
}

void TempRootTest::TearDown() {
  plat::Identity::RevertThread();
  plat::PlatformRoot::Set(m_previous);
  std::error_code ignored;
  std::filesystem::remove_all(m_root, ignored);
}

std::vector<BYTE> SzBytes(const std::u16string& text) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(BYTE(c & 0xFF));
    out.push_back(BYTE(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<BYTE> DwordBytes(uint32_t value) {
  return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

HKEY CreateKey(HKEY parent, const char16_t* path, REGSAM sam) {
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(parent, path, 0, nullptr, 0, sam, nullptr, &key, nullptr));
  return key;
}

void SetValue(HKEY key, const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, type, data.empty() ? nullptr : data.data(), DWORD(data.size())));
}

LONG ReadValue(HKEY key, const char16_t* name, DWORD* type, std::vector<BYTE>* data) {
  DWORD size = 0;
  LONG status = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  data->assign(size, 0);
  status = RegQueryValueExW(key, name, nullptr, type, data->empty() ? nullptr : data->data(), &size);
  data->resize(size);
  return status;
}

std::vector<std::u16string> SubKeyNames(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    char16_t name[256];
    DWORD cch = 256;
    LONG status = RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
      EXPECT_EQ(ERROR_NO_MORE_ITEMS, status);
      break;
    }
    names.emplace_back(name, cch);
  }
  return names;
}

std::vector<std::u16string> ValueNames(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    char16_t name[512];
    DWORD cch = 512;
    LONG status = RegEnumValueW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
      EXPECT_EQ(ERROR_NO_MORE_ITEMS, status);
      break;
    }
    names.emplace_back(name, cch);
  }
  return names;
}

std::string ProgramFolder() {
  return ordantest::ThisProgram().parent_path().string();
}

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnvironment, std::string* output) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : extraEnvironment)
      if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& extra : extraEnvironment) env.push_back(extra);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output != nullptr) {
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (output != nullptr) {
    close(pipeFds[1]);
    if (rc == 0) {
      char chunk[4096];
      ssize_t n;
      while ((n = read(pipeFds[0], chunk, sizeof(chunk))) > 0) output->append(chunk, size_t(n));
    }
    close(pipeFds[0]);
  }
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace regtest
