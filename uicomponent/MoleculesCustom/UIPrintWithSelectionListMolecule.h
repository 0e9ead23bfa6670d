#pragma once
// The stored jobs to print with this job, in printing order: added from the
// source list, removed, and moved up or down as one contiguous block. Every
// change is written to job-print-with-saved-jobs, a private job's passcode
// scrambled when the device names the scrambling.
#include <memory>
#include <vector>

#include "UINonDataModelListMolecule.h"
#include "UIPrintWithSourceListMolecule.h"

class PANELKIT_API UIPrintWithSelectionListMolecule : public UINonDataModelListMolecule {
 public:
  explicit UIPrintWithSelectionListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPrintWithSelectionListMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void activate() override;
  void deactivate() override;
  bool validateData() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void populateList(bool fOnActivation) override;
  void dump() const override;
  // The picture of the line's kind before its name: personal, shared,
  // supplied print language, any other.
  HBITMAP getItemBitmap(const tagDRAWITEMSTRUCT* kpItem) override;
  SIZE getItemBitmapSize(const tagDRAWITEMSTRUCT* kpItem) override;

  virtual void fillList();
  void addEntries(const std::vector<PrintWithEntry>& krvEntries);
  void removeSelection();
  void handleMoveUpRequest();
  void handleMoveDownRequest();
  // Move flags and the published count from the selected lines.
  void updateMoveAndCount();
  // The lines as job-print-with-saved-jobs items.
  void writeModel();
  HWND listWindow() const;

 private:
  std::vector<int> selectedLines() const;
  // The selected lines when they are one block with a line above it (below
  // it) to trade places with; empty otherwise.
  std::vector<int> movableBlock(bool fUp) const;
  void addLine(const PrintWithEntry& kro, int iAt);
  void clearSelection();

  std::vector<std::unique_ptr<PrintWithEntry>> m_vapoEntries;
  HBITMAP m_ahBitmaps[4] = {};  // kinds 1, 2, 3 and any other
};
