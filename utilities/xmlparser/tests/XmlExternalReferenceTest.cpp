// What a parse may read besides the document: nothing from a network ever,
// nothing outside the document's own folder, and the current folder is
// neither used nor changed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "JtkfParseException.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "XmlParserTestSupport.h"
#include "ScratchFolder.h"

using namespace xmlwraptest;

namespace {

std::string CurrentFolder() {
  char buf[4096];
  return getcwd(buf, sizeof(buf)) ? std::string(buf) : std::string();
}

// A local file watched with inotify and a loopback listener that counts
// connections.
class Probes {
 public:
  // The secret is written before the watch is added, so the fixture's own write leaves no event.
  Probes() {
    outside = MakeTempFolder();
    docFolder = MakeTempFolder();
    secret = outside + "/secret.txt";
    WriteFile(secret, "SECRET-MARKER");
    // Non-blocking, so FileEvents returns at once when nothing has happened instead of waiting for
    // an event.
    notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(notify, secret.c_str(), IN_OPEN | IN_ACCESS);
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, which lets the system choose a free one;
    // getsockname then reads back the port that the URLs need.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    // The system completes connections into the backlog by itself, so Connections can count them
    // later without a thread that accepts.
    listen(listener, 16);
    socklen_t len = sizeof(addr);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    url = "http://127.0.0.1:" + std::to_string(port);
  }
  ~Probes() {
    close(notify);
    close(listener);
    RemoveTree(outside);
    RemoveTree(docFolder);
  }
  // Accepts and closes whatever is waiting, with a zero timeout so it never blocks. Counting
  // empties the queue, so each call reports the connections since the one before.
  int Connections() const {
    int count = 0;
    pollfd p{listener, POLLIN, 0};
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
      const int c = accept(listener, nullptr, nullptr);
      if (c < 0) break;
      close(c);
      ++count;
    }
    return count;
  }
  // Gives the number of bytes read, not the number of events, so it is good for a test against
  // zero. Reading consumes the events, and an empty queue makes read fail, which becomes 0.
  int FileEvents() const {
    char buf[4096];
    const ssize_t n = read(notify, buf, sizeof(buf));
    return n > 0 ? static_cast<int>(n) : 0;
  }
  // Covers the ways a document can point outside itself: general and parameter entities, an
  // external DTD, XInclude, a stylesheet instruction and a schema location, with file or network
  // targets.
  std::vector<std::string> Documents() const {
    // Climbs out of the document's folder by name: an outside folder /tmp/q1 gives
    // ../q1/secret.txt, which reaches the file when both folders share a parent.
    const std::string relative = "../" + outside.substr(outside.rfind('/') + 1) + "/secret.txt";
    return {
        "<!DOCTYPE r [<!ENTITY s SYSTEM \"file://" + secret + "\">]><r>&s;</r>",
        "<!DOCTYPE r [<!ENTITY s SYSTEM \"" + secret + "\">]><r>&s;</r>",
        "<!DOCTYPE r [<!ENTITY n SYSTEM \"" + url + "/n\">]><r>&n;</r>",
        "<!DOCTYPE r SYSTEM \"" + url + "/r.dtd\"><r/>",
        "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + "/p\">%p;]><r/>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + secret + "\">%p;]><r/>",
        "<!DOCTYPE r [<!ENTITY s SYSTEM \"" + relative + "\">]><r>&s;</r>",
        "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + secret + "\" parse=\"text\"/></r>",
        "<?xml-stylesheet href=\"" + url + "/s.xsl\"?><r/>",
        "<r xmlns=\"" + url + "/ns\" xsi:schemaLocation=\"" + url + "/ns " + url +
            "/s.xsd\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>",
    };
  }

  std::string outside, docFolder, secret, url;
  int port = 0;
  // Both descriptors belong to this object and are closed by its destructor.
  int notify = -1;
  int listener = -1;
};

// Looks for the text that the constructor writes into the secret file; the two must stay the same.
bool Leaks(const std::string& s) { return s.find("SECRET-MARKER") != std::string::npos; }

}  // namespace

TEST(XmlExternalReferenceTest, NoProbeIsEverReadThroughTheWrapper) {
  Probes probes;
  const std::string cwd = CurrentFolder();
  const std::vector<std::string> docs = probes.Documents();
  // Eleven documents, each with and without validation and in two forms, make 44 parses against
  // one pair of probes.
  for (size_t i = 0; i < docs.size(); ++i) {
    const std::string path = probes.docFolder + "/doc" + std::to_string(i) + ".xml";
    WriteFile(path, docs[i]);
    for (bool fValidate : {false, true}) {
      // One parser serves both forms, so the second parse also runs after a first one that may
      // have been rejected.
      MicrosoftXmlParser oParser(WindowsPath(path), fValidate);
      for (int iForm = 0; iForm < 2; ++iForm) {
        try {
          if (iForm == 0) {
            // The bytes come from memory here, and the path given to the constructor tells where
            // the document lives.
            oParser.parse(reinterpret_cast<const BYTE*>(docs[i].data()), static_cast<DWORD>(docs[i].size()));
          } else {
            oParser.parse(WindowsPath(path));
          }
          EXPECT_FALSE(Leaks(Convert(oParser, false))) << docs[i];
          EXPECT_FALSE(Leaks(Convert(oParser, true))) << docs[i];
          std::unique_ptr<XmlDomNode> poRoot = Root(oParser);
          if (poRoot->isValid()) {
            EXPECT_FALSE(Leaks(Narrow(Dump(*poRoot)))) << docs[i];
          }
        } catch (const JtkfParseException& e) {
          // A document may be refused, but with this code alone, and the message must not quote
          // the secret either.
          EXPECT_EQ(JtkfParseException::ERROR_REPORTED_DURING_PARSE, e.GetCode()) << docs[i];
          EXPECT_FALSE(Leaks(Narrow(Str(e.GetExceptionMesage())))) << docs[i];
        }
      }
    }
  }
  EXPECT_EQ(cwd, CurrentFolder());
  // Both probes must be read before the deliberate accesses below, which would otherwise be
  // counted.
  EXPECT_EQ(0, probes.Connections());
  EXPECT_EQ(0, probes.FileEvents());

  // The probes see what they watch for.
  { FILE* f = fopen(probes.secret.c_str(), "rb"); if (f) fclose(f); }
  // Opening the file and connecting once show that the zeros above mean silence and not a dead
  // watch or listener.
  EXPECT_GT(probes.FileEvents(), 0);
  const int c = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(probes.port));
  EXPECT_EQ(0, connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
  // Exactly one, because the earlier call had already emptied the queue.
  EXPECT_EQ(1, probes.Connections());
  close(c);
}

TEST(XmlExternalReferenceTest, ValidatingParseReadsTheDocumentsFolderNotTheCurrentOne) {
  Probes probes;
  // Both folders hold the same file names with different text, so the text that arrives tells
  // which folder was read.
  const ordantest::ScratchFolder oScratchElsewhere("xmlwrap");
  const std::string& elsewhere = oScratchElsewhere.Path();
  WriteFile(elsewhere + "/inside.txt", "CURRENT-FOLDER-TEXT");
  WriteFile(elsewhere + "/r.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY i SYSTEM \"inside.txt\">");
  WriteFile(probes.docFolder + "/inside.txt", "INSIDE-TEXT");
  WriteFile(probes.docFolder + "/r.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY i SYSTEM \"inside.txt\">");
  // The entity i is declared in r.dtd and not in the document, so a good parse needs two reads
  // from the folder: the DTD, then inside.txt.
  const std::string xml = "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&i;</r>";
  const std::string before = CurrentFolder();
  // The current folder belongs to the whole process, so it is put back at the end.
  ASSERT_EQ(0, chdir(elsewhere.c_str()));

  MicrosoftXmlParser oParser(WindowsPath(probes.docFolder + "/doc.xml"), true);
  oParser.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
  EXPECT_EQ(u"INSIDE-TEXT", Str(Root(oParser)->GetTextValue()));
  EXPECT_EQ(elsewhere, CurrentFolder());

  // Invalid against its DTD: rejected by the validating parse.
  const std::string invalid = "<!DOCTYPE r SYSTEM \"r.dtd\"><r><x/></r>";
  EXPECT_THROW(oParser.parse(reinterpret_cast<const BYTE*>(invalid.data()), static_cast<DWORD>(invalid.size())),
               JtkfParseException);

  // Without validation nothing outside the document is read: the entity
  // stays unknown and the document is rejected.
  MicrosoftXmlParser oPlain(WindowsPath(probes.docFolder + "/doc.xml"), false);
  EXPECT_THROW(oPlain.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size())),
               JtkfParseException);

  // A system identifier without a folder reads nothing outside either.
  MicrosoftXmlParser oNoFolder(u"doc.xml", true);
  EXPECT_THROW(oNoFolder.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size())),
               JtkfParseException);

  // A relative folder is the platform's current folder's (never the host's):
  // resolved, never made current.
  const std::string previousRoot = plat::PlatformRoot::Get();
  const ordantest::ScratchFolder oScratchRoot("xmlwrap");
  const std::string& root = oScratchRoot.Path();
  plat::PlatformRoot::Set(root);
  mkdir((root + "/drive_c").c_str(), 0700);
  mkdir((root + "/drive_c/work").c_str(), 0700);
  mkdir((root + "/drive_c/work/sub").c_str(), 0700);
  mkdir((elsewhere + "/sub").c_str(), 0700);
  // Both sub folders get the same DTD; only inside.txt differs, so SUB-TEXT can come from nowhere
  // but the platform's folder.
  for (const std::string& folder : {root + "/drive_c/work/sub", elsewhere + "/sub"})
    WriteFile(folder + "/r.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY i SYSTEM \"inside.txt\">");
  WriteFile(root + "/drive_c/work/sub/inside.txt", "SUB-TEXT");
  WriteFile(elsewhere + "/sub/inside.txt", "HOST-CURRENT-FOLDER-TEXT");
  // C:\work is drive_c/work below the new root, so the root and its folders must exist before this
  // call.
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\work"));
  // No doc.xml is written there: the bytes come from memory, and the name supplies just the
  // folder, C:\work\sub.
  MicrosoftXmlParser oRelative(u"sub\\doc.xml", true);
  oRelative.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
  EXPECT_EQ(u"SUB-TEXT", Str(Root(oRelative)->GetTextValue()));
  WCHAR awcCurrent[MAX_PATH];
  // The returned length, which leaves out the terminator, sets the length of the compared string.
  EXPECT_EQ(std::u16string(u"C:\\work"), std::u16string(awcCurrent, GetCurrentDirectoryW(MAX_PATH, awcCurrent)));
  // Leaves C:\work while the scratch root is still set, since that folder was made below it.
  EXPECT_TRUE(SetCurrentDirectoryW(u"C:\\"));
  plat::PlatformRoot::Set(previousRoot);

  EXPECT_EQ(elsewhere, CurrentFolder());
  ASSERT_EQ(0, chdir(before.c_str()));
  EXPECT_EQ(0, probes.FileEvents());
  EXPECT_EQ(0, probes.Connections());
}
