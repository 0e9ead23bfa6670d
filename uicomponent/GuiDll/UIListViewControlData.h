#pragma once
// Control kind 19 (a report-style list view): its column records and their
// descriptors, one per column in record order.
#include <memory>
#include <vector>

#include "UIDescriptors.h"

// One column of a list-view control record: the feature it shows (a number
// or a path record), its title (text field; 0 none) and its width in percent
// of the list's width.
struct UIListColumnRecord {
  UIFeatureReference feature;
  UITextField title;
  int32_t iWidth;
};
// The kind record of control kind 19.
struct UIListViewRecord {
  const UIListColumnRecord* pColumns;
  int32_t iColumnCount;
};

class PANELKIT_API UIListViewColumnData {
 public:
  explicit UIListViewColumnData(const UIListColumnRecord* pRecord) : m_pRecord(pRecord) {}
  virtual ~UIListViewColumnData();
  const UIListColumnRecord& record() const { return *m_pRecord; }
  UIFeatureReference getFeature() const { return m_pRecord->feature; }
  CXString getTitle() const { return UIDecodeTextField(m_pRecord->title); }
  int32_t getWidth() const { return m_pRecord->iWidth; }

 private:
  const UIListColumnRecord* m_pRecord;
};

class PANELKIT_API UIListViewControlData : public UIControlData {
 public:
  // A record without its kind part has no columns.
  explicit UIListViewControlData(const UIControlRecord* pRecord);
  ~UIListViewControlData() override;
  const UIListViewRecord* kind() const { return m_pKind; }
  const std::vector<std::unique_ptr<UIListViewColumnData>>& getColumns() const { return m_vColumns; }

 private:
  const UIListViewRecord* m_pKind;
  std::vector<std::unique_ptr<UIListViewColumnData>> m_vColumns;
};
