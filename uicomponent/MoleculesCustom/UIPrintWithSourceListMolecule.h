#pragma once
// The device's stored jobs to print with: shared, personal or both, narrowed
// by a filter text (found anywhere in a job's name, ignoring case), in name
// order. Double-clicked or added jobs go to the selection list through an
// event; at most 100 jobs print with one job.
#include <memory>
#include <vector>

#include "CXString.h"
#include "UINonDataModelListMolecule.h"

// One line of a print-with list: the stored job's value, a flag (1) and its
// kind (1 personal, 2 shared, 3 supplied PDL, 0 any other).
struct PANELKIT_API PrintWithEntry {
  int32_t iValue = 0;
  int32_t iFlag = 1;
  int64_t llKind = 0;
  CXString csDisplay;
};

class PANELKIT_API UIPrintWithSourceListMolecule : public UINonDataModelListMolecule {
 public:
  static constexpr int kiMostPrintWithJobs = 100;

  explicit UIPrintWithSourceListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPrintWithSourceListMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void populateList(bool fOnActivation) override;
  void dump() const override;
  // A personal or shared job's picture before its name; none for others.
  HBITMAP getItemBitmap(const tagDRAWITEMSTRUCT* kpItem) override;
  SIZE getItemBitmapSize(const tagDRAWITEMSTRUCT* kpItem) override;

  virtual void fillList(bool fQueryDevice);
  virtual void refreshFilter();
  virtual void addSelection();

  // True when the filter is empty or the box's hint (text 312), or occurs
  // in the name ignoring case.
  static bool matchesFilter(const CXString& krcsDisplay, const CXString& krcsFilter);
  // The lines of the list: the jobs that match, by name ignoring case and
  // then kind, each name and kind once; iWhich 8612 personal only, 8611
  // shared only, else both.
  static std::vector<PrintWithEntry> collectEntries(const std::vector<PrintWithEntry>& krvShared,
                                                    const std::vector<PrintWithEntry>& krvPersonal,
                                                    const CXString& krcsFilter, int32_t iWhich);
  const std::vector<std::unique_ptr<PrintWithEntry>>& getEntries() const { return m_vapoEntries; }

 private:
  std::vector<PrintWithEntry> storedJobs(int32_t iList, int64_t llKind);
  HWND listWindow() const;

  std::vector<std::unique_ptr<PrintWithEntry>> m_vapoEntries;
  HBITMAP m_ahBitmaps[2] = {};  // personal, shared
};
