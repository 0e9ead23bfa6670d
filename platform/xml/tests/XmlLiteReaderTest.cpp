#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "IXmlReader.h"
#include "SanitizedBuild.h"
#include "XmlParseSupport.h"
#include "XmlStream.h"
#include "XmlTestSupport.h"

namespace {

std::string Walk(IXmlReader* r, HRESULT* last = nullptr) {
  std::string out;
  XmlNodeType type;
  HRESULT hr;
  while ((hr = r->Read(&type)) == S_OK) {
    LPCWSTR s = nullptr;
    UINT n = 0;
    std::string line = std::to_string(type);
    r->GetPrefix(&s, &n);
    line += " " + xmltest::Narrow(std::u16string(s, n));
    r->GetLocalName(&s, &n);
    line += ":" + xmltest::Narrow(std::u16string(s, n));
    r->GetNamespaceUri(&s, &n);
    line += "{" + xmltest::Narrow(std::u16string(s, n)) + "}";
    r->GetValue(&s, &n);
    line += "=" + xmltest::Narrow(std::u16string(s, n));
    if (r->IsEmptyElement()) line += " empty";
    for (HRESULT a = r->MoveToFirstAttribute(); a == S_OK; a = r->MoveToNextAttribute()) {
      r->GetQualifiedName(&s, &n);
      line += " [" + xmltest::Narrow(std::u16string(s, n));
      r->GetNamespaceUri(&s, &n);
      line += "{" + xmltest::Narrow(std::u16string(s, n)) + "}";
      r->GetValue(&s, &n);
      line += "=" + xmltest::Narrow(std::u16string(s, n)) + "]";
    }
    r->MoveToElement();
    out += line + "\n";
  }
  if (last) *last = hr;
  return out;
}

TEST(XmlLiteReader, WalksNodesAttributesAndEmptyElements) {
  const char doc[] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<r xmlns:p=\"urn:p\" a=\"1\">\n"
      "  <p:e p:k=\"v\"/>\n"
      "  <t>x&amp;y<![CDATA[c]]></t><!--m--><?go d?>\n"
      "</r>";
  XmlRef<IXmlReader> r;
  ASSERT_EQ(S_OK, CreateXmlReader(r));
  ASSERT_EQ(S_OK, r->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit));
  XmlMemoryStream in(doc);
  ASSERT_EQ(S_OK, r->SetInput(&in));
  HRESULT last = S_OK;
  EXPECT_EQ(
      "17 :xml{}= [version{}=1.0] [encoding{}=UTF-8]\n"
      "1 :r{}= [xmlns:p{http://www.w3.org/2000/xmlns/}=urn:p] [a{}=1]\n"
      "13 :{}=\n  \n"
      "1 p:e{urn:p}= empty [p:k{urn:p}=v]\n"
      "13 :{}=\n  \n"
      "1 :t{}=\n"
      "3 :{}=x&y\n"
      "4 :{}=c\n"
      "15 :t{}=\n"
      "8 :{}=m\n"
      "7 :go{}=d\n"
      "13 :{}=\n\n"
      "15 :r{}=\n",
      Walk(r.get(), &last));
  EXPECT_EQ(S_FALSE, last);
  EXPECT_TRUE(r->IsEOF());
  XmlNodeType type;
  EXPECT_EQ(S_FALSE, r->Read(&type));
}

TEST(XmlLiteReader, LineNumbersOfNodes) {
  XmlRef<IXmlReader> r;
  CreateXmlReader(r);
  const char doc[] = "<r>\n<a/>\n\n<b/></r>";
  r->SetInputBytes(doc, sizeof(doc) - 1);
  std::vector<UINT> lines;
  XmlNodeType type;
  while (r->Read(&type) == S_OK) {
    if (type != XmlNodeType_Element) continue;
    UINT line = 0;
    r->GetLineNumber(&line);
    lines.push_back(line);
  }
  EXPECT_EQ((std::vector<UINT>{1, 2, 4}), lines);
}

TEST(XmlLiteReader, DtdIsRefusedAndErrorsStick) {
  XmlRef<IXmlReader> r;
  CreateXmlReader(r);
  const char doc[] = "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>";
  r->SetInputBytes(doc, sizeof(doc) - 1);
  HRESULT last = S_OK;
  Walk(r.get(), &last);
  EXPECT_EQ(XML_E_DTD_PROHIBITED, last);
  XmlNodeType type;
  EXPECT_EQ(XML_E_DTD_PROHIBITED, r->Read(&type));
  LONG_PTR state = 0;
  r->GetProperty(XmlReaderProperty_ReadState, &state);
  EXPECT_EQ(XmlReadState_Error, state);
  // Allowed, the DTD is read but entity references are not expanded.
  r->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse);
  r->SetInputBytes(doc, sizeof(doc) - 1);
  EXPECT_EQ("10 :r{}=\n1 :r{}=\n", Walk(r.get(), &last));
  EXPECT_EQ(XML_E_ENTITY_EXPANSION, last);
  // Malformed input.
  const char bad[] = "<r><a></r>";
  r->SetInputBytes(bad, sizeof(bad) - 1);
  Walk(r.get(), &last);
  EXPECT_EQ(static_cast<uint32_t>(XML_E_PARSE_BASE), static_cast<uint32_t>(last) & 0xFFFF0000u);
  // No input.
  XmlRef<IXmlReader> empty;
  CreateXmlReader(empty);
  EXPECT_EQ(XML_E_READER_STATE, empty->Read(&type));
  EXPECT_EQ(E_INVALIDARG, r->SetProperty(XmlReaderProperty_DtdProcessing, 7));
}


// The thread's own error handlers are left as they were: a reader keeps
// what it meets to itself, and what libxml2 raises afterwards outside the
// platform's calls still reaches the handler the thread set.
void CollectGeneric(void* ctx, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  *static_cast<std::string*>(ctx) += text;
}

TEST(XmlLiteReader, ThreadErrorHandlersStayTheThreads) {
  std::thread([] {
    std::string collected;
    xmlSetGenericErrorFunc(&collected, CollectGeneric);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      XmlRef<IXmlReader> r;
      CreateXmlReader(r);
      const char bad[] = "<r><a></r>";
      r->SetInputBytes(bad, sizeof(bad) - 1);
      HRESULT last = S_OK;
      Walk(r.get(), &last);
      EXPECT_TRUE(FAILED(last));
      EXPECT_EQ("", collected);
      xmlDocPtr doc = xmlReadMemory("<r><b></r>", 10, nullptr, nullptr, XML_PARSE_NONET);
      EXPECT_EQ(nullptr, doc);
      EXPECT_NE(std::string::npos, collected.find("mismatch")) << collected;
      collected.clear();
    }
    xmlSetGenericErrorFunc(nullptr, nullptr);
  }).join();
}


// What libxml2 raises outside the platform's calls never reaches the
// process's stderr through the library's own printing (one line per failed
// step of a process short of memory), on the thread that set the library up
// or on one started afterwards; a handler a thread sets itself still gets it.
TEST(XmlLiteReader, LibraryErrorsNeverReachStderr) {
  platxml::EnsureLibxmlReady();
  const auto kParseBad = [] {
    xmlDocPtr doc = xmlReadMemory("<r><b></r>", 10, nullptr, nullptr, XML_PARSE_NONET);
    EXPECT_EQ(nullptr, doc);
    xmlFreeDoc(doc);
  };
  const struct {
    const char* pszWhere;
    bool fThread;
  } kaCases[] = {{"this thread", false}, {"a new thread", true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhere);
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(nullptr, pFile);
    std::fflush(stderr);
    const int kfdSaved = dup(STDERR_FILENO);
    dup2(fileno(pFile), STDERR_FILENO);
    if (k.fThread)
      std::thread(kParseBad).join();
    else
      kParseBad();
    std::fflush(stderr);
    dup2(kfdSaved, STDERR_FILENO);
    close(kfdSaved);
    std::string printed(4096, '\0');
    std::rewind(pFile);
    printed.resize(std::fread(printed.data(), 1, printed.size(), pFile));
    std::fclose(pFile);
    EXPECT_EQ("", printed);
  }
}

// A thread whose first use of the library finds no memory for the
// library's own state of the thread fails its call as out of memory: the
// library, asked then, reported the want through the state it could not
// make until the stack ran out. A child process limits its address space to
// what it holds, and the thread itself takes every byte left before it
// reads: its allocations come from an arena of its own (one an earlier test
// left may still hold room) and then from the main one.
TEST(XmlLiteReader, AThreadThatFindsNoMemoryForTheLibrarysStateFailsAsOutOfMemory) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "the sanitizer's heap ends the process when it has no memory";
  const pid_t kPid = fork();
  ASSERT_GE(kPid, 0);
  if (kPid == 0) {
    platxml::EnsureLibxmlReady();
    XmlRef<IXmlReader> r;
    if (CreateXmlReader(r) != S_OK) _exit(3);
    std::atomic<int> iStep{0};
    HRESULT hr = S_OK;
    std::thread oReader([&] {
      while (iStep.load() == 0) sched_yield();
      for (size_t cb = size_t(1) << 20; cb >= 8; cb /= 2)
        while (malloc(cb) != nullptr) {
        }
      hr = r->SetInputBytes("<a/>", 4);
      iStep = 2;
    });
    long cPages = 0;
    if (std::FILE* pStatm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(pStatm, "%ld", &cPages) != 1) cPages = 0;
      std::fclose(pStatm);
    }
    const rlimit kLimit{rlim_t(cPages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 20),
                        rlim_t(cPages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 20)};
    if (cPages == 0 || setrlimit(RLIMIT_AS, &kLimit) != 0) _exit(3);
    iStep = 1;
    while (iStep.load() != 2) sched_yield();
    _exit(hr == E_OUTOFMEMORY ? 0 : 1);
  }
  int iStatus = 0;
  ASSERT_EQ(kPid, waitpid(kPid, &iStatus, 0));
  ASSERT_TRUE(WIFEXITED(iStatus)) << "ended by signal " << (WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0);
  EXPECT_EQ(0, WEXITSTATUS(iStatus));
}

// Names are converted once per document and reused; a reader that moves on
// to other documents gives each its own names.
TEST(XmlLiteReader, RepeatedNamesAcrossDocuments) {
  const struct {
    const char* doc;
    const char* walk;
  } kCases[] = {
      {"<a x=\"1\"><b x=\"2\"/><b y=\"3\"/></a>",
       "1 :a{}= [x{}=1]\n1 :b{}= empty [x{}=2]\n1 :b{}= empty [y{}=3]\n15 :a{}=\n"},
      {"<b y=\"4\"><a x=\"5\">6</a></b>", "1 :b{}= [y{}=4]\n1 :a{}= [x{}=5]\n3 :{}=6\n15 :a{}=\n15 :b{}=\n"},
      {"<q:b xmlns:q=\"urn:q\" q:a=\"7\"/>",
       "1 q:b{urn:q}= empty [xmlns:q{http://www.w3.org/2000/xmlns/}=urn:q] [q:a{urn:q}=7]\n"},
  };
  XmlRef<IXmlReader> r;
  ASSERT_EQ(S_OK, CreateXmlReader(r));
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.doc);
      ASSERT_EQ(S_OK, r->SetInputBytes(c.doc, std::strlen(c.doc)));
      HRESULT last = S_OK;
      EXPECT_EQ(c.walk, Walk(r.get(), &last));
      EXPECT_EQ(S_FALSE, last);
    }
  }
}

}  // namespace
