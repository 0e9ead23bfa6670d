#pragma once
// What one constraint import may take from the vocabulary: feature names the
// dictionary holds (an unknown one refuses its relationship rather than
// standing for another feature), keywords of at most 255 characters, and at
// most 1,000 run-time values made for unknown keywords. Each refusal is
// reported with the name and the relationship's id.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class FeatureId;

class HUBMODEL_API XmlConstraintVocabularyGuard {
 public:
  static constexpr int kMaxKeywordLength = 255;
  static constexpr uint32_t kMaxRunTimeValues = 1000;

  XmlConstraintVocabularyGuard();

  // True and the feature when the calling thread's dictionary holds the name.
  bool FindFeature(const CXString& krcsName, const CXString& krcsId, FeatureId& roFeature) const;
  // True when the keyword may become a value of the feature: known, or one
  // more run-time value within the import's allowance (counted here).
  bool AcceptKeyword(const FeatureId& kroFeature, const CXString& krcsKeyword, const CXString& krcsId);
  uint32_t GetRunTimeValueCount() const { return m_uiRunTimeValues; }

 private:
  uint32_t m_uiRunTimeValues;
};
