// Any bytes as a product's halftone settings file: every switch on, a job
// that several set conditions can match, both languages. Whatever the file
// holds, a chosen array is its size's bytes, no size exceeds 256 x 256 and a
// tone curve has 256 bytes; a document that is not XML throws the parser's
// exception, which the caller of the selection handles.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FuzzSupport.h"
#include "JtkfParseException.h"
#include "MicrosoftXmlParser.h"
#include "PclHalftone.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("pclhalftone", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x20000) return 0;
  for (ULONGLONG ullCapability : {PclHalftone::kullPcl5, PclHalftone::kullPclXl}) {
    PclHalftone::JobInputs oInputs;
    oInputs.ullCapability = ullCapability;
    oInputs.csHalftoneChoice = u"ms-normal";
    oInputs.csResolution = u"600 x 600 x 3";
    oInputs.csJobType = u"fax";
    oInputs.csPrintQuality = u"normal";
    oInputs.csFaxResolution = u"fine";
    oInputs.iRatedSpeed = 32;
    oInputs.csApplication = u"app.exe";
    try {
      MicrosoftXmlParser oParser(CXString(), false);
      oParser.parse(data, static_cast<DWORD>(size));
      std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
      if (!apoDocument) return 0;
      std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
      if (!apoRoot || !apoRoot->isValid()) return 0;
      std::unique_ptr<XmlDomNode> apoNode = apoRoot->getNode();
      ByteBuffer bufHalftone, bufTrc;
      SIZE size{0, 0};
      PclHalftone::GetPclHalftoneFromDocument(bufHalftone, *apoNode, oInputs, size, bufTrc);
      CHECK(size.cx >= 0 && size.cy >= 0 && size.cx <= 256 && size.cy <= 256);
      CHECK(bufHalftone.size() == static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
      CHECK(bufTrc.empty() || bufTrc.size() == 256);
    } catch (const JtkfParseException&) {
      return 0;
    }
  }
  return 0;
}
