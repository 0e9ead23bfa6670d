#pragma once
// Where the XML parser writes a document's XML: HandleOutput receives all
// of it in one call, then DoProcessingAtEndOfXmlOutput runs once. A sink
// that expects enhanced legibility gets indented XML from every conversion.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API XmlOutputCallback {
 public:
  XmlOutputCallback();
  explicit XmlOutputCallback(bool fEnhancedLegibility);
  virtual ~XmlOutputCallback();

  virtual void HandleOutput(const BYTE* klpbOutput, DWORD dwLength) = 0;
  virtual void DoProcessingAtEndOfXmlOutput();

  bool ExpectingEnhancedLegibilityXml() const;
  void SetXmlStreamLegibility(bool fEnhancedLegibility);

 private:
  bool m_fEnhancedLegibility;
};
