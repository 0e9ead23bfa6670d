/*
 * Exercises the ways a print schema document can lose nodes: duplicate features, named features
 * and properties, single nodes, and private features at any depth. Each test loads a small ticket
 * or capabilities document, wraps its DOM in a Deleting object, deletes through that object and
 * then queries or serialises the same DOM to see what is left. Return codes separate S_OK from
 * S_FALSE, while bad arguments arrive as thrown HRESULTs. Documents are validated after the
 * deletions, so a removal that breaks the structure fails too.
 */
#include <gtest/gtest.h>

#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "PrintSchemaXmlDocument.h"
#include "RecordedReports.h"

namespace {

using filtkittest::Capabilities;
using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::Ticket;
using filtkittest::Xml;

class Deleting : public PrintSchemaXmlDocument {
 public:
  // The root name has to suit the loaded document: tickets use the default, and the capabilities
  // test passes its own.
  Deleting(IXMLDOMDocument2* document, LPCWSTR root = u"PrintTicket") : PrintSchemaXmlDocument(root, document) {}
  using PrintSchemaXmlDocument::GetNode;
};

LONG Count(Deleting& doc, const char16_t* query) {
  XmlRef<IXMLDOMNodeList> nodes;
  EXPECT_EQ(S_OK, doc.GetDomDocPtr()->selectNodes(query, nodes));
  LONG c = 0;
  nodes->get_length(c);
  return c;
}

// The features share one name and differ in their option, psk:O0, psk:O1 and so on, so a test can
// tell which instance was removed. Zero gives an empty body.
std::string Orientations(int n) {
  std::string body;
  for (int i = 0; i < n; ++i) {
    body += "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:O" + std::to_string(i) +
            "\"/></psf:Feature>";
  }
  return body;
}

class PrintSchemaDeletionTest : public recordedreports::RecordingTest {};

// One call removes at most one instance, and only if there are two or more: 2 leaves 1 and 3
// leaves 2, with psk:O1 now first. Three instances also produce a report, yet the result is S_OK
// in each case.
TEST_F(PrintSchemaDeletionTest, DuplicateFeaturesLoseTheirFirstInstance) {
  struct Case {
    int count;
    LONG left;
    const char16_t* firstLeft;
    size_t reports;
  } cases[] = {
      {0, 0, nullptr, 0}, {1, 1, u"psk:O0", 0}, {2, 1, u"psk:O1", 0}, {3, 2, u"psk:O1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket(Orientations(c.count)));
    Deleting doc(dom.get());
    EXPECT_EQ(S_OK, doc.DeleteFeatureNodeIfADuplicateExists(u"psk:", u"PageOrientation"));
    EXPECT_EQ(c.left, Count(doc, u"//psf:Feature"));
    if (c.firstLeft != nullptr) {
      // Feature[1] is the first feature still present, so this query succeeds only if psk:O0 was
      // the one removed.
      EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR((std::u16string(u"/psf:PrintTicket/psf:Feature[1]/psf:Option[@name = \"") +
                                              c.firstLeft + u"\"]")
                                                 .c_str())));
    }
    EXPECT_EQ(c.reports, recordedreports::CountReports(u"DeleteFeatureNodeIfADuplicateExists(): 3 instances of "
                                                       u"feature, PageOrientation, were found."));
    EXPECT_EQ(c.reports, recordedreports::CountReports(u"iNodeCount <=2"));
    EXPECT_VALID_PRINT_SCHEMA(dom.get());
  }
}

TEST_F(PrintSchemaDeletionTest, DeletesNodesFeaturesAndProperties) {
  XmlRef<IXMLDOMDocument2> dom =
      Load(Ticket(Orientations(2) +
                  "<psf:Property name=\"psk:PageImageableSize\"><psf:Value>1</psf:Value></psf:Property>"
                  "<psf:Feature name=\"psk:Other\"><psf:Property name=\"psk:PageImageableSize\"/></psf:Feature>"
                  "<psf:Feature name=\"PSK:PageOrientation\"/>"));
  Deleting doc(dom.get());
  EXPECT_EQ(S_OK, doc.DeleteFeatureNodeIfExists(u"psk:", u"PageOrientation"));
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//psf:Option[@name = \"psk:O1\"]")));
  // The second call is needed because each one removes a single feature.
  EXPECT_EQ(S_OK, doc.DeleteFeatureNodeIfExists(u"psk:", u"PageOrientation"));
  EXPECT_EQ(S_FALSE, doc.DeleteFeatureNodeIfExists(u"psk:", u"PageOrientation"));  // other case stays
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//psf:Feature[@name = \"PSK:PageOrientation\"]")));

  EXPECT_EQ(E_FAIL, ThrownHr([&] { doc.DeletePropertyNodesIfExist(u"psk:", u""); }));
  // Unlike the feature variant, this removes all matches at once, including the one nested in
  // psk:Other.
  EXPECT_EQ(S_OK, doc.DeletePropertyNodesIfExist(u"psk:", u"PageImageableSize"));
  EXPECT_EQ(0, Count(doc, u"//psf:Property"));
  // With nothing left to delete the answer is still S_OK, where the feature variant gives S_FALSE.
  EXPECT_EQ(S_OK, doc.DeletePropertyNodesIfExist(u"psk:", u"PageImageableSize"));

  CComPtr<IXMLDOMNode> other;
  ASSERT_EQ(S_OK, doc.GetNode(CComBSTR(u"//psf:Feature[@name = \"psk:Other\"]"), &other));
  // The pointer keeps the node alive after its removal, so it can be passed in again below.
  EXPECT_EQ(S_OK, doc.DeleteNode(other));
  EXPECT_EQ(S_FALSE, doc.DeleteNode(other));  // no parent any more
  EXPECT_EQ(E_POINTER, ThrownHr([&] { doc.DeleteNode(nullptr); }));
  // The upper-case "PSK:" the fixture keeps on purpose is declared nowhere.
  EXPECT_VALID_PRINT_SCHEMA_ANY_NAMES(dom.get());
}

TEST_F(PrintSchemaDeletionTest, PrivateFeaturesGoAtAnyDepth) {
  XmlRef<IXMLDOMDocument2> dom = Load(Capabilities(
      "<psf:Feature name=\"vq:Top\"><psf:Option name=\"vq:O\"><psf:Feature name=\"vq:Inner\"/></psf:Option>"
      "</psf:Feature>"
      "<psf:Feature name=\"psk:Public\"><psf:Option name=\"vq:KeptOption\"><psf:Feature name=\"vq:Nested\"/>"
      "</psf:Option><psf:Property name=\"vq:KeptProperty\"/></psf:Feature>"
      "<psf:Feature name=\"psk:Contains-vq:Later\"/>"
      "<psf:ParameterDef name=\"vq:KeptDef\"/>",
      "vq"));
  Deleting doc(dom.get(), u"PrintCapabilities");
  // S_FALSE comes back although features are removed, so the return value does not tell whether
  // anything changed.
  EXPECT_EQ(S_FALSE, doc.DeletePrivateFeatures(PRIVATE_KEYWORDS_NS_URI));
  // Of five features, vq:Top goes together with vq:Inner inside it, and vq:Nested goes from within
  // a public feature. A vq: later in the name does not count, only one at its start.
  EXPECT_EQ(2, Count(doc, u"//psf:Feature"));
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//psf:Feature[@name = \"psk:Contains-vq:Later\"]")));
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//psf:Option[@name = \"vq:KeptOption\"]")));
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//psf:Property[@name = \"vq:KeptProperty\"]")));
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//psf:ParameterDef[@name = \"vq:KeptDef\"]")));
  const std::string after = Xml(dom.get());
  EXPECT_EQ(S_FALSE, doc.DeletePrivateFeatures(PRIVATE_KEYWORDS_NS_URI));
  EXPECT_EQ(after, Xml(dom.get()));
  // An undeclared name space removes nothing.
  EXPECT_EQ(S_FALSE, doc.DeletePrivateFeatures(u"urn:undeclared"));
  EXPECT_EQ(after, Xml(dom.get()));
  EXPECT_EQ(E_INVALIDARG, ThrownHr([&] { doc.DeletePrivateFeatures(u""); }));
  EXPECT_VALID_PRINT_SCHEMA_ANY_NAMES(dom.get());
}

}  // namespace
