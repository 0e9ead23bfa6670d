#pragma once
// The print ticket a filter is handed for one scope: typed, cached reads of
// eight settings on top of the ticket handling, watermark and LAN fax data of
// its bases. Duplex, orientation and the page media size come from the Print
// Schema features of the tickets (searched from the feature's scope down to
// the user default); page scaling, booklet binding, n-up, output paper size
// and print preview from the model's settings in the DEVMODE snapshot. Each
// cache holds until the next Initialize.
//
// Getters take an optional found flag and status and follow the base's
// status convention; a failure it leaves as the result is thrown as
// OrdanComException. Records are returned by reference to the object's own
// copy, overwritten by the getter's next read.
#include "FiltkitExport.h"
#include "PrintSchemaSettings.h"
#include "XpsFilterPrintTicketWatermarkImpl.h"

class FILTKIT_API XpsFilterPrintTicket : public XpsFilterPrintTicketWatermarkImpl {
 public:
  XpsFilterPrintTicket();
  ~XpsFilterPrintTicket() override;
  XpsFilterPrintTicket(const XpsFilterPrintTicket&) = delete;
  XpsFilterPrintTicket& operator=(const XpsFilterPrintTicket&) = delete;

  // "JobDuplexAllDocumentsContiguously": OneSided when absent or unknown.
  PrintSchema::JobDuplexAllDocumentsContiguously::EDuplexOption GetDuplex(bool* pfFound = nullptr,
                                                                          HRESULT* phrStatus = nullptr);
  // "PageOrientation": Portrait when absent or unknown.
  PrintSchema::PageOrientation::EOrientationOption GetOrientation(bool* pfFound = nullptr,
                                                                  HRESULT* phrStatus = nullptr);
  // Never fails; S_FALSE (scale 100, centred) without model settings.
  const PrintSchema::PageScaling::PageScalingData& GetPageScaling(bool* pfFound = nullptr,
                                                                  HRESULT* phrStatus = nullptr);
  // "PageMediaSize" through the page-size dictionary ("NorthAmericaTabloid"
  // read as "NorthAmerica11x17"); Letter with S_FALSE without model settings.
  const PrintSchema::PageMediaSize::PageMediaSizeData& GetPageMediaSize(bool* pfFound = nullptr,
                                                                        HRESULT* phrStatus = nullptr);
  const PrintSchema::Binding::BindingData& GetBookletBinding(bool* pfFound = nullptr, HRESULT* phrStatus = nullptr);
  const PrintSchema::NUp::NUpData& GetNUp(bool* pfFound = nullptr, HRESULT* phrStatus = nullptr);
  // The model's last output size when honoured, else the page media size.
  const PrintSchema::OutputPaperSize::OutputPaperSizeData& GetOutputPaperSize(bool* pfFound = nullptr,
                                                                              HRESULT* phrStatus = nullptr);
  PrintSchema::PrintPreview::EPrintPreviewOption GetPrintPreview(bool* pfFound = nullptr,
                                                                 HRESULT* phrStatus = nullptr);

  void Dump() const override;

 protected:
  PtChangeCounter m_OrientationCounter;
  PrintSchema::PageOrientation::EOrientationOption m_eOrientation = PrintSchema::PageOrientation::Portrait;
  PtChangeCounter m_DuplexCounter;
  PrintSchema::JobDuplexAllDocumentsContiguously::EDuplexOption m_eDuplex =
      PrintSchema::JobDuplexAllDocumentsContiguously::OneSided;
  PtChangeCounter m_PageScalingCounter;
  PrintSchema::PageScaling::PageScalingData m_PageScaling;
  PtChangeCounter m_BindingCounter;
  PrintSchema::Binding::BindingData m_Binding;
  PtChangeCounter m_NUpCounter;
  PrintSchema::NUp::NUpData m_NUp;
  PtChangeCounter m_PageMediaSizeCounter;
  PrintSchema::PageMediaSize::PageMediaSizeData m_PageMediaSize;
  PtChangeCounter m_OutputPaperSizeCounter;
  PrintSchema::OutputPaperSize::OutputPaperSizeData m_OutputPaperSize;
  PtChangeCounter m_PrintPreviewCounter;
  PrintSchema::PrintPreview::EPrintPreviewOption m_ePrintPreview = PrintSchema::PrintPreview::PrintPreviewOn;

 private:
  bool IsCached(const PtChangeCounter& krCounter) const;
  bool HasModelSettings();
  // The index of the feature's option in the names, the default for an
  // unknown name; the search's result, and whether it may be cached.
  HRESULT ReadOption(LPCWSTR pszFeature, const LPCWSTR* kppszNames, int cNames, int iDefault, int& riIndex,
                     bool& rfCache);
  // The option of kvnd-media-size-option in kvnd-effective-col / media-col
  // (5001 when absent), and that media collection.
  LONG GetEffectiveMediaSizeOption(AttributeBytesIndexedList& roMediaCol);
};
