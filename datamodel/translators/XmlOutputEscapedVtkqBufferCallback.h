#pragma once
// The PJL comment-line output of an XML export, so that a job ticket can
// travel in the PJL header of a print job: every line of the document
// becomes "@PJL VTKQ " and the line, ended by CR LF. A line starts after
// every CR LF, lone CR and lone LF; every other byte below 0x20 but TAB is
// dropped with a report, so nothing can leave the comment (an escape, a
// line end the printer would read as the end of the comment). Written into
// a buffer that already holds bytes, the first line follows them unprefixed.
// An empty serialisation adds nothing.
#include "HubmodelExport.h"
#include "XmlOutputCallback.h"

class ByteBuffer;

class HUBMODEL_API XmlOutputEscapedVtkqBufferCallback : public XmlOutputCallback {
 public:
  explicit XmlOutputEscapedVtkqBufferCallback(ByteBuffer& roBuffer);
  ~XmlOutputEscapedVtkqBufferCallback() override;

  void HandleOutput(const BYTE* klpbOutput, DWORD dwLength) override;
  // Ends the last line with CR LF, once output was handled.
  void DoProcessingAtEndOfXmlOutput() override;

 private:
  ByteBuffer& m_roBuffer;
  bool m_fOutputHandled = false;
};
