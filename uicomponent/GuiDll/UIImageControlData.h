#pragma once
// Control kinds 18, 28 to 31 and 33 (images): the picture's resource type,
// the features it follows, how it is chosen (the request kind, 0: the
// current option's own picture) and a fixed list of pictures some kinds
// pick from. One feature descriptor per entry of the feature list.
#include <memory>
#include <vector>

#include "UIDescriptors.h"

struct UIImageRecord {
  int32_t iImageType;
  uint64_t controlData;
  const UIFeatureReference* pFeatures;  // below 5000 a feature number, else a feature path
  int32_t iFeatureCount;
  int32_t iRequestKind;
  const int64_t* pImages;
  int32_t iImageCount;
  // The control's size in dialog units, whether its picture keeps its
  // orientation in a right-to-left layout, and the image set it belongs to
  // (0 none).
  int32_t iWidth = 0;
  int32_t iHeight = 0;
  uint8_t bKeepUnmirrored = 0;
  int32_t iImageSet = 0;
  // Kind 28 (a preview): whether a click sends the command value, and a
  // tool-tip text id (0: none).
  uint8_t bClick = 0;
  int32_t iCommand = 0;
  uint32_t uToolTipText = 0;
  // Pictures beside the molecules: a further left offset (fixed pictures;
  // the gap for the summaries' own kinds), whether a click steps the list or
  // group to its next entry, the cursor shown over a clickable picture, what
  // a click does (0 nothing) with its target (a dialog or sheet id, an event
  // number, a feature reference or a string id of a URL), and whether the
  // image requester picks the picture (editable lists).
  int32_t iExtraOffset = 0;
  uint8_t bCycle = 0;
  int32_t iCursor = 0;
  int32_t iAction = 0;
  int64_t llActionParameter = 0;
  uint8_t bImageRequest = 0;
  // Kind 18 in an image molecule: where the picture comes from (0 the
  // library's resource, 4-6 the printer mimic's base, tray and output
  // pictures, other kinds the image requester) and a literal URL target.
  int32_t iImageSource = 0;
  const char16_t* pszTarget = nullptr;
  // A further command id handed to the control (0: none). A preview with
  // one reports a click to its parent as that command (BN_CLICKED, the
  // preview's window), for the page to act on.
  uint32_t uExtraId = 0;
};

class PANELKIT_API UIImageControlData : public UIControlData {
 public:
  explicit UIImageControlData(const UIControlRecord* pRecord);
  ~UIImageControlData() override;
  bool hasKind() const { return m_pKind != nullptr; }
  const UIImageRecord& kind() const { return *m_pKind; }
  // The record's extra id; 0 when it carries none.
  uint32_t getExtraId() const { return m_pKind != nullptr ? m_pKind->uExtraId : 0u; }
  const std::vector<std::unique_ptr<UISimpleFeatureData>>& getFeatures() const { return m_vFeatures; }
  // The feature entries, as the requester's index computations take them.
  std::vector<UIFeatureReference> getFeatureReferences() const;

 private:
  const UIImageRecord* m_pKind;
  std::vector<std::unique_ptr<UISimpleFeatureData>> m_vFeatures;
};
