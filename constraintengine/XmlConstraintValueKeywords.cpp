/*
 * Translates the texts of a constraint file into the codes, enum values and option objects used to
 * build conditions. The look-ups go through V::Find, which gives XMLK_NONE for unknown text, and
 * then a switch whose default is the failure answer, so a new keyword needs both a vocabulary row
 * and a case here. The option look-ups fill their output on success and signal failure by a
 * negative code. Two helpers turn numbers into integers or builder values.
 */
#include "XmlConstraintValueKeywords.h"

#include "ConditionOptions.h"
#include "ConstraintMkIIOptions.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "Number.h"
#include "QtsySyntax.h"
#include "XmlConstraintConditionBuilder.h"
#include "XmlConstraintVocabulary.h"

namespace DM = DataModelIds;
using V = XmlConstraintVocabulary;

bool XmlConstraintValueKeywords::IsStreamingComparisonKeyword(const CXString& krcsKeyword) {
  // A keyword the vocabulary knows from elsewhere, such as a tray type, gives false just as
  // unknown text does.
  switch (V::Find(krcsKeyword)) {
    case V::XMLK_EQUAL_TO:
    case V::XMLK_NOT_EQUAL_TO:
    case V::XMLK_PRESENT:
    case V::XMLK_ABSENT:
    case V::XMLK_ABSENT_OR_EQUAL_TO:
    case V::XMLK_PRESENT_AND_NOT_EQUAL_TO:
    case V::XMLK_CONTAINS:
    case V::XMLK_DOES_NOT_CONTAIN:
      return true;
    default:
      return false;
  }
}

int XmlConstraintValueKeywords::GetValueTypeCode(const CXString& krcsSyntax) {
  // PopulateConditionBuilder branches on these numbers, so a changed code must change there too. 0
  // is kept for failure: ReadValueType turns it into -29.
  switch (V::Find(krcsSyntax)) {
    case V::XMLK_KEYWORD: return 1;
    case V::XMLK_INTEGER: return 2;
    case V::XMLK_TEXT: return 3;
    case V::XMLK_BOOLEAN: return 4;
    case V::XMLK_DIMENSION: return 5;
    case V::XMLK_RANGEOFINTEGER: return 6;
    case V::XMLK_PAGE_SIZE_TYPE: return 7;
    case V::XMLK_MEDIA_SIZE_RANGE: return 8;
    case V::XMLK_TRAY_TYPE: return 9;
    default: return 0;
  }
}

bool XmlConstraintValueKeywords::AppendPageSizeTypes(const CXString& krcsKeyword,
                                                     std::vector<DM::PageSizeTypeEnum>& rvTypes) {
  // Types are added at the end and entries already in the vector stay, so a caller can collect
  // several keywords in one vector.
  switch (V::Find(krcsKeyword)) {
    case V::XMLK_PAGE_SIZE_TYPE_ORDAN_STANDARD: rvTypes.push_back(DM::PAGE_SIZE_TYPE_ODQ_STANDARD); return true;
    case V::XMLK_PAGE_SIZE_TYPE_ORDAN_ENVELOPE: rvTypes.push_back(DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE); return true;
    case V::XMLK_PAGE_SIZE_TYPE_ORDAN_CUSTOM: rvTypes.push_back(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM); return true;
    case V::XMLK_PAGE_SIZE_TYPE_MS_STANDARD: rvTypes.push_back(DM::PAGE_SIZE_TYPE_MS_STANDARD); return true;
    case V::XMLK_PAGE_SIZE_TYPE_MS_CUSTOM: rvTypes.push_back(DM::PAGE_SIZE_TYPE_MS_CUSTOM); return true;
    case V::XMLK_PAGE_SIZE_TYPE_PRIVATE: rvTypes.push_back(DM::PAGE_SIZE_TYPE_PRIVATE); return true;
    case V::XMLK_PAGE_SIZE_TYPE_TRANSIENT: rvTypes.push_back(DM::PAGE_SIZE_TYPE_TRANSIENT); return true;
    case V::XMLK_PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES:
      rvTypes.push_back(DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES);
      return true;
    // The wildcards are never written: each stands for its members.
    case V::XMLK_PAGE_SIZE_TYPE_ANY_CUSTOM:
      // One wildcard yields several entries: a vector that was empty holds three types after this
      // call.
      rvTypes.insert(rvTypes.end(),
                     {DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT, DM::PAGE_SIZE_TYPE_MS_CUSTOM});
      return true;
    case V::XMLK_PAGE_SIZE_TYPE_ANY_ORDAN_NAMED:
      rvTypes.insert(rvTypes.end(), {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE});
      return true;
    case V::XMLK_PAGE_SIZE_TYPE_ANY_ORDAN_OR_MS_NAMED:
      rvTypes.insert(rvTypes.end(),
                     {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD});
      return true;
    case V::XMLK_PAGE_SIZE_TYPE_ANY_STANDARD_SIZE:
      rvTypes.insert(rvTypes.end(), {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_MS_STANDARD});
      return true;
    default:
      return false;
  }
}

int XmlConstraintValueKeywords::GetTrayType(const CXString& krcsKeyword) {
  // 0 is a valid answer here, so a caller must test for a negative result and not for zero.
  switch (V::Find(krcsKeyword)) {
    case V::XMLK_TRAY_TYPE_MEDIA_TYPE: return 0;
    case V::XMLK_TRAY_TYPE_TRAY: return 1;
    default: return -1;
  }
}

LONG XmlConstraintValueKeywords::GetConditionOption(const CXString& krcsName, const CXString& krcsValue,
                                                    ConditionOptions& roChoice) {
  // The value is looked up before the name is known. Unknown text becomes XMLK_NONE, which matches
  // no branch below and so ends in the value code of the attribute found; with an unknown name the
  // result is -15 whatever the value.
  const V::KeywordEnum eValue = V::Find(krcsValue);
  switch (V::Find(krcsName)) {
    case V::XMLK_ABSENT_PAGE_LEVEL_ATTRIBUTE_RESOLUTION:
      // This attribute takes a single value, so anything else is refused before roChoice is
      // touched.
      if (eValue != V::XMLK_DO_NOT_RESOLVE_TO_JOB_LEVEL) return -16;
      roChoice = ConditionOptions(ConditionOptions::USE_UNSPECIFIED);
      return 0;
    case V::XMLK_CONDITION_EVALUATION_FOR_UNSUPPORTED_ATTRIBUTE:
      // The two values give opposite options. The last else returns before the shared return of 0,
      // so roChoice keeps what the caller passed in.
      if (eValue == V::XMLK_EVALUATE_AS_TRUE)
        roChoice = ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
      else if (eValue == V::XMLK_EVALUATE_AS_FALSE)
        roChoice = ConditionOptions(ConditionOptions::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED);
      else
        return -17;
      return 0;
    case V::XMLK_CONDITION_EVALUATION_FOR_NO_SUPPORTED_VALUES:
      if (eValue == V::XMLK_EVALUATE_AS_TRUE)
        roChoice = ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED);
      else if (eValue == V::XMLK_EVALUATE_AS_FALSE)
        roChoice = ConditionOptions(ConditionOptions::CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED);
      else
        return -18;
      return 0;
    case V::XMLK_INTER_ATTRIBUTE_TEST_RESOLUTION:
      // A bad value here, or for the mixed-size attribute below, gets a named code because
      // ReadConditionOptions throws on these two and merely returns the others.
      if (eValue == V::XMLK_PREFER_RESOLVE_LEFT_ATTRIBUTE)
        roChoice = ConditionOptions(ConditionOptions::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE);
      else if (eValue == V::XMLK_ONLY_RESOLVE_LEFT_ATTRIBUTE)
        roChoice = ConditionOptions(ConditionOptions::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE);
      else
        return kBadTestResolution;
      return 0;
    case V::XMLK_MIXED_SIZE_ASSERTION:
      if (eValue == V::XMLK_DISABLE_ASSERTION_MIXED_SIZE)
        roChoice = ConditionOptions(ConditionOptions::DISABLE_ASSERTION_MIXED_SIZE);
      else if (eValue == V::XMLK_ENABLE_ASSERTION_MIXED_SIZE)
        roChoice = ConditionOptions(ConditionOptions::ENABLE_ASSERTION_MIXED_SIZE);
      else
        return kBadMixedSizeAssertion;
      return 0;
    default:
      return -15;
  }
}

LONG XmlConstraintValueKeywords::GetConstraintOption(const CXString& krcsName, const CXString& krcsValue,
                                                     ConstraintMkIIOptions& roOption) {
  // Same scheme as GetConditionOption, except that the info-msg case reads krcsValue itself, as
  // its value is a number and not a keyword.
  const V::KeywordEnum eValue = V::Find(krcsValue);
  switch (V::Find(krcsName)) {
    case V::XMLK_PRIORITY:
      // Four words select a priority each; another word gives -11 and leaves roOption alone, so
      // ReadConstraintOptions adds nothing.
      if (eValue == V::XMLK_FEATURE_SYNC_HIGH)
        roOption = ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH);
      else if (eValue == V::XMLK_FEATURE_SYNC)
        roOption = ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      else if (eValue == V::XMLK_PRIVILEGED)
        roOption = ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED);
      else if (eValue == V::XMLK_LOW)
        roOption = ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_LOW);
      else
        return -11;
      return 0;
    case V::XMLK_CAPABILITY_REMOVAL:
      if (eValue != V::XMLK_PREVENT) return -12;
      roOption = ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL);
      return 0;
    case V::XMLK_ROLLBACK:
      if (eValue != V::XMLK_PREVENT) return -13;
      roOption = ConstraintMkIIOptions(DM::RB_PREVENT_ROLLBACK);
      return 0;
    case V::XMLK_DEBUG:
      if (eValue != V::XMLK_ASSERT_ON_EXECUTE) return -14;
      roOption = ConstraintMkIIOptions(DM::CDBG_CONSTRAINT_DEBUG_TEST);
      return 0;
    case V::XMLK_INFO_MSG:
      // The rounded number goes into the options as an unsigned int: 12.5 becomes 13, 12.4 becomes
      // 12.
      roOption = ConstraintMkIIOptions(static_cast<unsigned int>(Number(krcsValue, false).GetIntValue(0.499999)));
      return 0;
    default:
      return -10;
  }
}

void XmlConstraintValueKeywords::SetIntegerValue(XmlConstraintConditionBuilder& roBuilder, int iValue) {
  // The builder must already hold the left feature, since its syntax decides the type of the
  // value. With a dimension feature 21000 becomes 210 mm; with another it stays the integer 21000.
  if (roBuilder.GetFeatureId().GetQtsySyntax().GetSyntaxEnum() == QtsySyntax::EQTSY_DIMENSION)
    roBuilder.SetDimensionValue(Dimension(static_cast<double>(iValue), Dimension::UNITS_HUNDREDTHS_OF_MMS));
  else
    roBuilder.SetIntegerValue(iValue);
}

int XmlConstraintValueKeywords::Rounded(const CXString& krcsText) {
  // 7.5 gives 8 and 7.4 gives 7. As the limit lies a touch below one half, a .5 stored slightly
  // short still goes up.
  return Number(krcsText, false).GetIntValue(0.499999);
}
