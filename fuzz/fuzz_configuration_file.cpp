// The configuration-file parser on arbitrary input: the document is
// evaluated for a model and a queue name taken from the input, the cache
// document it writes is read back (it must give exactly the records the
// evaluation kept), and the input is also read as a cache document.
//
// Input: the model name up to the first line feed, the queue name up to the
// second (both also tried as a name pattern against each other), then the
// document.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "MicrosoftXmlParser.h"
#include "XMLConfigFileParser.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class Probe : public XMLConfigFileParser {
 public:
  using XMLConfigFileParser::Match;
  using XMLConfigFileParser::XMLConfigFileParser;
};

CXString Latin1(const uint8_t* p, size_t n) {
  std::u16string s(p, p + n);
  return CXString(s.data(), static_cast<int>(s.size()));
}

bool SameRecords(const std::vector<ConfigDataStruct>& a, const std::vector<ConfigDataStruct>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!CXString::CXStringEqualsCXString(a[i].featureName, b[i].featureName) ||
        !CXString::CXStringEqualsCXString(a[i].settingName, b[i].settingName) ||
        !CXString::CXStringEqualsCXString(a[i].behavior, b[i].behavior))
      return false;
  }
  return true;
}

std::unique_ptr<XmlDomNode> RootOf(MicrosoftXmlParser& roParser) {
  return roParser.getDocument()->getDocumentElement()->getNode();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0;
  auto nextLine = [&]() {
    size_t start = pos;
    while (pos < size && data[pos] != '\n') ++pos;
    CXString cs = Latin1(data + start, pos - start);
    if (pos < size) ++pos;
    return cs;
  };
  const CXString csModel = nextLine();
  const CXString csQueue = nextLine();
  const uint8_t* doc = data + pos;
  const DWORD docSize = static_cast<DWORD>(size - pos);

  Probe probe(csModel, csQueue);
  (void)probe.Match(csModel, csQueue, true);
  (void)probe.Match(csQueue, csModel, false);

  try {
    MicrosoftXmlParser parser(CXString(u"xxx"), false);
    XMLConfigFileParser::LoadUntrustedXml(parser, doc, docSize);
    std::unique_ptr<XmlDomNode> root = RootOf(parser);
    if (!root->isValid()) return 0;

    try {
      std::vector<ConfigDataStruct> direct;
      XMLConfigFileParser::ParseCachedData(*root, direct, docSize % 2 == 0);
    } catch (const ExceptionXMLConfigurationFileParseFailed&) {
    }

    XMLConfigFileParser evaluator(csModel, csQueue);
    ByteBuffer cache;
    try {
      evaluator.Parse(*root, cache);
    } catch (const ExceptionXMLConfigurationFileParseFailed&) {
      Check(cache.getDword() == 0);  // an error writes nothing
      return 0;
    }
    if (evaluator.GetRecords().empty()) {
      Check(cache.getDword() == 0);
      return 0;
    }
    MicrosoftXmlParser reader(CXString(u"xxx"), false);
    XMLConfigFileParser::LoadUntrustedXml(reader, cache.getLpbyte(), cache.getDword());
    std::unique_ptr<XmlDomNode> cacheRoot = RootOf(reader);
    std::vector<ConfigDataStruct> readBack;
    XMLConfigFileParser::ParseCachedData(*cacheRoot, readBack, true);
    Check(SameRecords(evaluator.GetRecords(), readBack));
  } catch (const std::exception&) {
    // Documents the XML layer refuses.
  }
  return 0;
}
