#pragma once
// Read-only views of the user-interface definition records
// (UIDefinitionRecords.h): each descriptor wraps one record and builds the
// descriptors of that record's children at once; the records outlive them.
// The descriptor families share this header (departure from one class per
// header: they are small views of one record tree).
#include <algorithm>
#include <memory>
#include <vector>

#include "CXString.h"
#include "PanelkitExport.h"
#include "UIDefinitionRecords.h"

class ListOfFeaturesRef;
class SettingIdentifier;

// A text field: a resource number of the text library when bits 16 to 63
// are zero, else the wide text at that address.
PANELKIT_API CXString UIDecodeTextField(UITextField text);
// A feature reference: a feature number below 5000 (unsigned low 32 bits),
// else a feature-path record.
inline bool UIIsFeaturePath(UIFeatureReference ref) { return static_cast<uint32_t>(ref) >= 5000u; }

class PANELKIT_API UISimpleFeatureData {
 public:
  explicit UISimpleFeatureData(const UIFeatureReference* pRecord) : m_pRecord(pRecord) {}
  virtual ~UISimpleFeatureData();
  UIFeatureReference getFeature() const { return *m_pRecord; }

 private:
  const UIFeatureReference* m_pRecord;
};

class PANELKIT_API UIDialogActionData {
 public:
  explicit UIDialogActionData(const UIActionRecord* pRecord) : m_pRecord(pRecord) {}
  virtual ~UIDialogActionData();
  const UIActionRecord& record() const { return *m_pRecord; }
  SettingIdentifier getSettingIdentifier(ListOfFeaturesRef oPath) const;

 private:
  const UIActionRecord* m_pRecord;
};

class PANELKIT_API UIControlData {
 public:
  explicit UIControlData(const UIControlRecord* pRecord) : m_pRecord(pRecord) {}
  virtual ~UIControlData();
  const UIControlRecord& record() const { return *m_pRecord; }
  ControlType getKind() const { return m_pRecord->iKind; }
  UIFeatureReference getFeature() const { return m_pRecord->feature; }
  int32_t getToolTipId() const { return m_pRecord->iToolTip; }
  // A descriptor of the kind the record's control kind asks for; null for
  // kind 0 and kinds above 33 (the record is skipped).
  static std::unique_ptr<UIControlData> create(const UIControlRecord* pRecord);

 private:
  const UIControlRecord* m_pRecord;
};

// Control kind 12.
class PANELKIT_API UITextControlData : public UIControlData {
 public:
  explicit UITextControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UITextRecord*>(pRecord->pKindRecord)) {}
  const UITextRecord& kind() const { return *m_pKind; }

 private:
  const UITextRecord* m_pKind;
};

// Control kind 13.
class PANELKIT_API UIHyperlinkTextControlData : public UIControlData {
 public:
  explicit UIHyperlinkTextControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UIHyperlinkTextRecord*>(pRecord->pKindRecord)) {}
  const UIHyperlinkTextRecord& kind() const { return *m_pKind; }

 private:
  const UIHyperlinkTextRecord* m_pKind;
};

// Control kinds 23 (job-notes preference) and 27 (tree view): their kind
// record and nothing more.
class PANELKIT_API UIJobNotesPrefControlData final : public UIControlData {
 public:
  using UIControlData::UIControlData;
  const void* getKindRecord() const { return record().pKindRecord; }
};
class PANELKIT_API UITreeViewControlData final : public UIControlData {
 public:
  using UIControlData::UIControlData;
  const void* getKindRecord() const { return record().pKindRecord; }
};

class UIContainerData;

class PANELKIT_API UIMoleculeData {
 public:
  explicit UIMoleculeData(const UIMoleculeRecord* pRecord);
  virtual ~UIMoleculeData();
  const UIMoleculeRecord& record() const { return *m_pRecord; }
  int getKind() const { return m_pRecord->iKind; }
  const UIContainerData* getContainer() const { return m_apoContainer.get(); }
  const std::vector<std::unique_ptr<UIMoleculeData>>& getChildren() const { return m_vChildren; }
  const std::vector<std::unique_ptr<UIControlData>>& getControls() const { return m_vControls; }

 private:
  const UIMoleculeRecord* m_pRecord;
  std::unique_ptr<UIContainerData> m_apoContainer;
  std::vector<std::unique_ptr<UIMoleculeData>> m_vChildren;
  std::vector<std::unique_ptr<UIControlData>> m_vControls;
};

class PANELKIT_API UIColumnData {
 public:
  explicit UIColumnData(const UIColumnRecord* pRecord);
  virtual ~UIColumnData();
  const std::vector<std::unique_ptr<UIMoleculeData>>& getMolecules() const { return m_vMolecules; }
  const UIColumnRecord& record() const { return *m_pRecord; }

 private:
  const UIColumnRecord* m_pRecord;
  std::vector<std::unique_ptr<UIMoleculeData>> m_vMolecules;
};

class PANELKIT_API UIContainerData {
 public:
  explicit UIContainerData(const UIContainerRecord* pRecord);
  virtual ~UIContainerData();
  const UIContainerRecord& record() const { return *m_pRecord; }
  int getNumber() const { return m_pRecord->iNumber; }
  CXString getTitle() const { return UIDecodeTextField(m_pRecord->title); }
  CXString getHelpKey() const { return CXString(m_pRecord->pszHelpKey); }
  int getWidth() const { return m_pRecord->iWidth; }
  int getHeight() const { return m_pRecord->iHeight; }
  // The tab manager gives every page one size.
  void setSize(int iWidth, int iHeight) {
    m_iWidth = iWidth;
    m_iHeight = iHeight;
  }
  int getPageWidth() const { return m_iWidth; }
  int getPageHeight() const { return m_iHeight; }
  const std::vector<std::unique_ptr<UIColumnData>>& getColumns() const { return m_vColumns; }
  const std::vector<std::unique_ptr<UIDialogActionData>>& getDialogActions() const { return m_vDialogActions; }
  const std::vector<std::unique_ptr<UIDialogActionData>>& getPreLaunchActions() const { return m_vPreLaunchActions; }
  const std::vector<std::unique_ptr<UISimpleFeatureData>>& getExtraFeatures() const { return m_vExtraFeatures; }

 private:
  const UIContainerRecord* m_pRecord;
  std::vector<std::unique_ptr<UIColumnData>> m_vColumns;
  std::vector<std::unique_ptr<UIDialogActionData>> m_vDialogActions;
  std::vector<std::unique_ptr<UIDialogActionData>> m_vPreLaunchActions;
  std::vector<std::unique_ptr<UISimpleFeatureData>> m_vExtraFeatures;
  int m_iWidth;
  int m_iHeight;
};

// One item of a tree-view tab: kind, level, name, feature and the kind's
// own record.
class PANELKIT_API UITvControlData {
 public:
  explicit UITvControlData(const UITvControlRecord* pRecord) : m_pRecord(pRecord) {}
  virtual ~UITvControlData() = default;
  int32_t getKind() const { return m_pRecord->iKind; }
  int getLevel() const { return m_pRecord->bLevel; }
  UITextField getName() const { return m_pRecord->name; }
  UIFeatureReference getFeature() const { return m_pRecord->feature; }
  int32_t getHelpIndex() const { return m_pRecord->iHelpIndex; }
  int32_t getStringRequest() const { return m_pRecord->iStringRequest; }
  const void* getKindRecord() const { return m_pRecord->pKindRecord; }
  int32_t getOptionCount() const { return m_pRecord->pOptions != nullptr ? std::max(m_pRecord->iOptionCount, 0) : 0; }
  const UITvOptionRecord& getOption(int32_t i) const { return m_pRecord->pOptions[i]; }

 private:
  const UITvControlRecord* m_pRecord;
};

// The tree-view control descriptors by kind: 1 node, 3 and 7 spin, 4 edit,
// 5 button, 2, 6, 8 and 9 combo (its options are the record's tree-view
// option records, read through the base).
class PANELKIT_API UITvNodeControlData final : public UITvControlData {
 public:
  using UITvControlData::UITvControlData;
};
class PANELKIT_API UITvSpinControlData final : public UITvControlData {
 public:
  using UITvControlData::UITvControlData;
};
class PANELKIT_API UITvEditControlData final : public UITvControlData {
 public:
  using UITvControlData::UITvControlData;
};
class PANELKIT_API UITvButtonControlData final : public UITvControlData {
 public:
  using UITvControlData::UITvControlData;
};
class PANELKIT_API UITvComboControlData final : public UITvControlData {
 public:
  using UITvControlData::UITvControlData;
};

class PANELKIT_API UITvTabData {
 public:
  explicit UITvTabData(const UITvTabRecord* pRecord);
  virtual ~UITvTabData();
  int getTvControlCount() const { return static_cast<int>(m_vControls.size()); }
  const std::vector<std::unique_ptr<UITvControlData>>& getTvControls() const { return m_vControls; }
  const UIContainerData* getContainer() const { return m_apoContainer.get(); }
  UITextField getName() const { return m_pRecord->name; }
  int32_t getIconId() const { return m_pRecord->iIcon; }
  bool getShortcutHook() const { return m_pRecord->bShortcutHook != 0; }

 private:
  const UITvTabRecord* m_pRecord;
  std::vector<std::unique_ptr<UITvControlData>> m_vControls;
  const UIContainerRecord* m_pContainerRecord;
  std::unique_ptr<UIContainerData> m_apoContainer;
};

// The setting of a feature (a number) under a container's path: media
// collection members go below media-col, the four list collections take
// item 0.
PANELKIT_API SettingIdentifier makeSettingIdentifier(ListOfFeaturesRef oPath, int32_t iFeature);
// The setting of a feature-path record under the path (no media rule).
PANELKIT_API SettingIdentifier makeSettingIdentifierFromPath(ListOfFeaturesRef oPath, const UIFeaturePathRecord* pPath);
// Either, by the reference's form.
PANELKIT_API SettingIdentifier makeSettingIdentifierFromReference(ListOfFeaturesRef oPath, UIFeatureReference ref);
