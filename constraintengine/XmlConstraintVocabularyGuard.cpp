/*
 * Checks feature names and keywords before a relationship may use them, and counts the run-time
 * values it has let through. A refusal is reported and returned as false; the caller has to drop
 * the relationship. The count belongs to the object and never goes down, so one guard has to serve
 * one whole import.
 */
#include "XmlConstraintVocabularyGuard.h"

#include "FeatureId.h"
#include "OrdanAssert.h"
#include "ValueId.h"

XmlConstraintVocabularyGuard::XmlConstraintVocabularyGuard() : m_uiRunTimeValues(0) {}

bool XmlConstraintVocabularyGuard::FindFeature(const CXString& krcsName, const CXString& krcsId,
                                               FeatureId& roFeature) const {
  if (!FeatureId::DoesFeatureIdExist(krcsName)) {
    X_ASSERT((false), u"Unknown feature '%s' refuses the relationship for constraint with GUID '%s'",
             krcsName.GetLpcwstr(), krcsId.GetLpcwstr());
    return false;
  }
  roFeature = FeatureId(krcsName);
  return true;
}

bool XmlConstraintVocabularyGuard::AcceptKeyword(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                                 const CXString& krcsId) {
  // Length comes first, so an overlong keyword is refused even when it is known.
  if (krcsKeyword.GetLength() > kMaxKeywordLength) {
    X_ASSERT((false), u"Keyword of %d characters (at most %d) refuses the relationship for constraint with GUID '%s'",
             krcsKeyword.GetLength(), kMaxKeywordLength, krcsId.GetLpcwstr());
    return false;
  }
  // Known values, "unspecified" and features that allow no generated values pass without touching
  // the count.
  if (krcsKeyword.Compare(u"unspecified") == 0 || ValueId::DoesValueIdExist(kroFeature, krcsKeyword) ||
      !kroFeature.AreDynamicallyGeneratedValuesAllowed())
    return true;
  // At a count of 999 one more is let through and makes it 1000; the next is refused.
  if (m_uiRunTimeValues >= kMaxRunTimeValues) {
    X_ASSERT((false),
             u"Keyword '%s' would make more than %lu run-time values in one import; it refuses the relationship for "
             u"constraint with GUID '%s'",
             krcsKeyword.GetLpcwstr(), static_cast<DWORD>(kMaxRunTimeValues), krcsId.GetLpcwstr());
    return false;
  }
  ++m_uiRunTimeValues;
  return true;
}
