#include "ConfigurationTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Identity.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "Registry.h"
#include "SourceTree.h"
#include "Spooler.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "ScratchFolder.h"

extern char** environ;

namespace configtest {

CXString Cx(const std::string& s) {
  std::u16string w(s.begin(), s.end());
  return CXString(w.data(), static_cast<int>(w.size()));
}

std::string Bytes(const ByteBuffer& kbuf) {
  return kbuf.getDword() == 0 ? std::string()
                              : std::string(reinterpret_cast<const char*>(kbuf.getLpbyte()), kbuf.getDword());
}

ByteBuffer Buf(const std::string& s) {
  return ByteBuffer(reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()));
}

ParsedXml ParseXml(const std::string& xml) {
  ParsedXml r;
  r.parser = std::make_unique<MicrosoftXmlParser>(CXString(u"xxx"), false);
  r.parser->parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
  r.root = r.parser->getDocument()->getDocumentElement()->getNode();
  return r;
}

std::string MakeTempFolder() {
  return ordantest::MakeTempFolder("ordan-config");
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunTool(const std::string& program, const std::vector<std::string>& args, std::string* pStdout) {
  std::string outPath;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pStdout) {
    std::string strTmplTemplate = ordantest::TempTemplate("ordan-config-out-XXXXXX");
    char* tmpl = strTmplTemplate.data();
    const int fd = mkstemp(tmpl);
    if (fd < 0) return -1;
    close(fd);
    outPath = tmpl;
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argvStore;
  argvStore.push_back(program);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rcSpawn = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (rcSpawn != 0 || waitpid(pid, &status, 0) != pid) {
    if (!outPath.empty()) unlink(outPath.c_str());
    return -1;
  }
  if (pStdout) {
    std::ifstream in(outPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    *pStdout = ss.str();
    unlink(outPath.c_str());
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test runs as the configuration administrator under a root of its own.
void FreshPlatformRoot::SetUp() {
  ASSERT_TRUE(m_oFresh.Enter("ordan-config", u"config-admin", true));
  m_root = m_oFresh.Root();
}

void FreshPlatformRoot::TearDown() {
  m_oFresh.Leave();
}

CXString WindowsPath(const std::string& hostPath) {
  const std::u16string w = plat::ToWindowsPath(hostPath);
  return CXString(w.data(), static_cast<int>(w.size()));
}

namespace {
void WriteMachineValue(const char16_t* pszKey, const char16_t* pszValue, DWORD dwType, const BYTE* pb, DWORD cb) {
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, pszKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, pszValue, 0, dwType, pb, cb));
  RegCloseKey(hKey);
}
}  // namespace

void WriteMachineString(const char16_t* pszKey, const char16_t* pszValue, const CXString& krcsData) {
  WriteMachineValue(pszKey, pszValue, REG_SZ, reinterpret_cast<const BYTE*>(krcsData.GetLpcwstr()),
                    static_cast<DWORD>((krcsData.GetLength() + 1) * 2));
}

void WriteMachineDword(const char16_t* pszKey, const char16_t* pszValue, DWORD dwData) {
  WriteMachineValue(pszKey, pszValue, REG_DWORD, reinterpret_cast<const BYTE*>(&dwData), sizeof(dwData));
}

std::string SchemaPath() {
  return ordantest::SourceDir() + "/utilities/configuration/schema/CommonConfiguration.rng";
}

HANDLE AddTestPrinter(const std::u16string& krstrName, const std::u16string& krstrPort) {
  std::u16string printer = krstrName, port = krstrPort, driver = u"Ordan Universal";
  PRINTER_INFO_2W info{};
  info.pPrinterName = printer.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

}  // namespace configtest
