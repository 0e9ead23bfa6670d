#pragma once
// The base of filters that work on byte streams: StartOperation opens the
// pipeline's print read and write streams and copies the input to the output
// in chunks of 4096 bytes. A derived filter that overrides StartOperation
// reaches the streams through the protected members. A failed operation asks
// the pipeline to shut down with its HRESULT (unless the filter was already
// finished, then it counts as success); FilterFinished is told either way.
#include "FilterBase.h"

class FILTKIT_API XStreamFilterBase : public FilterBase {
 public:
  XStreamFilterBase();
  ~XStreamFilterBase() override;

 protected:
  HRESULT StartOperation() override;
  // Closes and lets go of the writer; a missing writer is a failed check.
  void CloseWriter() override;
  // Takes the reader and writer from the communicator. E_PENDING without a
  // communicator; E_FAIL (and a shutdown request) when they are not a print
  // read stream and a print write stream.
  virtual HRESULT InitialiseXStreamIO();

  IPrintReadStream* m_pStreamReader = nullptr;
  IPrintWriteStream* m_pStreamWriter = nullptr;
  // For derived filters; the base only releases them.
  IUnknown* m_pExtraInterface1 = nullptr;
  IUnknown* m_pExtraInterface2 = nullptr;
  IUnknown* m_pExtraInterface3 = nullptr;

 private:
  HRESULT CopyInputToOutput();
};
