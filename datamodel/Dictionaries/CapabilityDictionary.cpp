#include "CapabilityDictionary.h"

#include <memory>

#include "CapDictionary.h"
#include "CapabilityEnumAndTypeIndex.h"
#include "CapabilityEnumIndex.h"
#include "CapabilityNameIndex.h"
#include "CapabilityTypeIndex.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "CapabilityTableRows.h"

namespace DM = DataModelIds;

namespace {

bool CapabilityLess(const CapabilityId& a, const CapabilityId& b) {
  if (a.GetFeatureEnum() != b.GetFeatureEnum()) return a.GetFeatureEnum() < b.GetFeatureEnum();
  return a.GetCapabilityTypeEnum() < b.GetCapabilityTypeEnum();
}

CapabilityId Cap(int32_t nFeature, DM::CapabilityTypeEnum eType) {
  return CapabilityId(static_cast<DM::tagFeatureEnum>(nFeature), eType);
}

const int32_t kanActualToPossibleFeatures[] = {262, 263, 264, 265, 266, 267, 269, 270, 271, 458, 489, 492, 493, 494,
                                               546, 651, 653, 756, 757, 814, 826, 928, 933, 938, 939, 942, 981, 1001,
                                               1007, 1012, 1016, 1017, 1022, 1051, 1069, 1092, 1109, 1122, 1125, 1173};

}  // namespace

CapabilityDictionary::CapabilityDictionary()
    : m_poCapabilityEnumAndTypeIndex(nullptr),
      m_poCapabilityNameIndex(nullptr),
      m_poCapabilityEnumIndex(nullptr),
      m_poCapabilityTypeIndex(nullptr),
      m_setExpectedQtsyDefinedFlagMismatches(&CapabilityLess),
      m_setPredictedSuffixMismatches(&CapabilityLess),
      m_setActualToPossibleCapabilities(&CapabilityLess) {
  m_poCapabilityEnumAndTypeIndex = m_oDictionary.AddIndex(std::make_unique<CapabilityEnumAndTypeIndex>());
  m_poCapabilityEnumAndTypeIndex->Reserve(GetCapabilityTableRowCount());
  {
    CapDictionary oFiller(m_oDictionary);
    oFiller.AddAllEntries();
  }
  for (int32_t n : {DM::FEAT_PAGE_RANGES, DM::FEAT_PAGES_PER_SUBSET, DM::FEAT_INPUT_DOCUMENTS,
                    DM::FEAT_COLORANT_PRINT_PASS_RANGE}) {
    m_setExpectedQtsyDefinedFlagMismatches.insert(Cap(n, DM::CAPTYPE_INT_RANGE));
    m_setPredictedSuffixMismatches.insert(Cap(n, DM::CAPTYPE_INT_RANGE));
  }
  m_setExpectedQtsyDefinedFlagMismatches.insert(Cap(DM::FEAT_MEDIA_WEIGHT_DEPICTION, DM::CAPTYPE_SUPPORTED_VALUES));
  m_setExpectedQtsyDefinedFlagMismatches.insert(Cap(DM::FEAT_MEDIA_WEIGHT_GROUPS, DM::CAPTYPE_LIST_OF_RANGES));
  for (int32_t n : kanActualToPossibleFeatures) m_setActualToPossibleCapabilities.insert(Cap(n, DM::CAPTYPE_SUPPORTED_VALUES));
}

CapabilityDictionary::~CapabilityDictionary() {
  m_setActualToPossibleCapabilities.clear();
  m_setPredictedSuffixMismatches.clear();
  m_setExpectedQtsyDefinedFlagMismatches.clear();
}

CapabilityNameIndex* CapabilityDictionary::GetCapabilityNameIndex() {
  if (m_poCapabilityNameIndex == nullptr)
    m_poCapabilityNameIndex = m_oDictionary.AddIndex(std::make_unique<CapabilityNameIndex>());
  X_ASSERT((0 != m_poCapabilityNameIndex), u"Somehow failed to create the CapabilityNameIndex!");
  return m_poCapabilityNameIndex;
}

CapabilityEnumIndex* CapabilityDictionary::GetCapabilityEnumIndex() {
  if (m_poCapabilityEnumIndex == nullptr)
    m_poCapabilityEnumIndex = m_oDictionary.AddIndex(std::make_unique<CapabilityEnumIndex>());
  X_ASSERT((0 != m_poCapabilityEnumIndex), u"Somehow failed to create the CapabilityEnumIndex!");
  return m_poCapabilityEnumIndex;
}

void CapabilityDictionary::GetCapabilityTypes(DM::tagFeatureEnum eFeature, std::vector<DM::CapabilityTypeEnum>& rvTypes) {
  // Filed from the keys: the generated entries stay unmade.
  if (m_poCapabilityTypeIndex == nullptr)
    m_poCapabilityTypeIndex =
        m_oDictionary.AddIndexFiledLater(std::make_unique<CapabilityTypeIndex>(*m_poCapabilityEnumAndTypeIndex));
  m_poCapabilityTypeIndex->GetCapabilityTypes(eFeature, rvTypes);
}

bool CapabilityDictionary::DoesCapabilityExist(const DM::tagFeatureEnum& kreFeature,
                                               const DM::CapabilityTypeEnum& kreType) const {
  // A capability offered for a row of the table exists; its entry is not made.
  return m_poCapabilityEnumAndTypeIndex->HasFeatureAndType(kreFeature, kreType);
}

void CapabilityDictionary::SetListOfValuesParentFromCapability(NestedAttributeId& roId, const CapabilityId& kroCapability,
                                                               const CXString& krcsName) {
  roId.ListOfValuesParentList(kroCapability.CloneSettingId(), krcsName);
}

const ListOfValuesItemId& CapabilityDictionary::GetSharedListItem() {
  static const ListOfValuesItemId koItem(0);
  return koItem;
}

const CXString& CapabilityDictionary::GetSharedValueName() {
  static const CXString kcsValue(u"value");
  return kcsValue;
}

void CapabilityDictionary::ValidateSuggestOrCreateCapability(const FeatureId& krfeatToAnalyze,
                                                             DM::CapabilityTypeEnum eCapabilityType,
                                                             AttributeValue::AttributeValueEnum avteExpectedSyntax,
                                                             const QtsySyntax& kroExpectedQtsySyntax,
                                                             bool fPreferSupportedSuffix,
                                                             const DM::QtsyDefinedFlagEnum& kreQtsyDefinedFlagEnum) {
  const DM::tagFeatureEnum eFeature = krfeatToAnalyze.GetFeatureEnum();
  if (eFeature == DM::FEAT_JOB) return;
  const CapabilityId oCapability(eFeature, eCapabilityType);
  DM::QtsyDefinedFlagEnum eQtsyDefinedFlagEnum = kreQtsyDefinedFlagEnum;
  const bool fExpectedQtsyDefinedFlagEnumMismatch = m_setExpectedQtsyDefinedFlagMismatches.count(oCapability) != 0;
  if (fExpectedQtsyDefinedFlagEnumMismatch)
    eQtsyDefinedFlagEnum = eQtsyDefinedFlagEnum == DM::E_IS_QTSY_DEFINED ? DM::E_NOT_QTSY_DEFINED : DM::E_IS_QTSY_DEFINED;
  const bool fPredictedSuffixMismatch = m_setPredictedSuffixMismatches.count(oCapability) != 0;
  const bool fActualToPossible = m_setActualToPossibleCapabilities.count(oCapability) != 0;

  const CXString& csUniqueName = krfeatToAnalyze.GetUniqueName();
  CXString csCapabilityQtsyName = csUniqueName;
  if (!fPreferSupportedSuffix || fPredictedSuffixMismatch) {
    if (fActualToPossible) {
      csCapabilityQtsyName.Replace(u"-actual", u"-possible");
    } else if (eCapabilityType == DM::CAPTYPE_SUPPORTED_CHARS) {
      csCapabilityQtsyName += u"-characters-supported";
    } else {
      X_ASSERT_AS(
          ((eCapabilityType == DM::CAPTYPE_INT_RANGE) || (eCapabilityType == DM::CAPTYPE_DIMENSION_RANGE)),
          "((eCapabilityType == CAPTYPE_INT_RANGE) || (eCapabilityType == CAPTYPE_DIMENSION_RANGE))",
          u"Not expecting the caller to request a suffix other than '-supported' unless this is a "
          u"range-based "
          u"capability type. Caller requested %s for feature %s. Talk to Selvo if you run into this message.",
          CapabilityId::GetCapTypeDebugDisplayString(eCapabilityType).GetLpcwstr(),
          krfeatToAnalyze.GetDumpDisplayString(true).GetLpcwstr());
      const AttributeValue::AttributeValueEnum eSyntax = krfeatToAnalyze.GetSyntax();
      const bool fRange = eSyntax == AttributeValue::AVTE_INTEGER || eSyntax == AttributeValue::AVTE_DIMENSION ||
                          eSyntax == AttributeValue::AVTE_RANGEOFINTEGER || eSyntax == AttributeValue::AVTE_RANGEOFDIMENSION;
      csCapabilityQtsyName += fRange ? u"-range" : u"-length";
    }
  } else if (fActualToPossible) {
    csCapabilityQtsyName.Replace(u"-actual", u"-possible");
  } else {
    csCapabilityQtsyName += u"-supported";
  }

  const CapabilityDictionaryEntry* kpoExisting = m_poCapabilityEnumAndTypeIndex->FindEntry(oCapability.GetValueForChecksum());
  if (kpoExisting != nullptr) {
    const CapabilityDictionaryEntry& kroExistingCapability = *kpoExisting;
    const CXString csFeature = krfeatToAnalyze.GetDumpDisplayString(true);
    const CXString csType = CapabilityId::GetCapTypeDebugDisplayString(eCapabilityType);
    X_ASSERT((kroExistingCapability.GetCapabilitySyntax() == avteExpectedSyntax),
             u"The specified capability (%s, %s) already exists in the CapabilityDictionary, but it has a different "
             u"AttributeValue syntax %s than expected, %s. Talk to Selvo if you see this message",
             csFeature.GetLpcwstr(), csType.GetLpcwstr(),
             AttributeValue::GetDebugDisplayString(kroExistingCapability.GetCapabilitySyntax()).GetLpcwstr(),
             AttributeValue::GetDebugDisplayString(avteExpectedSyntax).GetLpcwstr());
    X_ASSERT((kroExistingCapability.GetQtsySyntax() == kroExpectedQtsySyntax),
             u"The specified capability (%s, %s) already exists in the CapabilityDictionary, but it has a different QTSY "
             u"syntax %s than expected, %s. Talk to Selvo if you see this message",
             csFeature.GetLpcwstr(), csType.GetLpcwstr(),
             QtsySyntax::GetDebugDisplayString(kroExistingCapability.GetQtsySyntax().GetSyntaxEnum()).GetLpcwstr(),
             QtsySyntax::GetDebugDisplayString(kroExpectedQtsySyntax.GetSyntaxEnum()).GetLpcwstr());
    X_ASSERT((kroExistingCapability.GetQtsyDefinedFlagEnum() == eQtsyDefinedFlagEnum),
             u"The specified capability (%s, %s) already exists in the CapabilityDictionary, but it has a different "
             u"QtsyDefinedFlag value %s than expected, %s. Talk to Selvo if you see this message",
             csFeature.GetLpcwstr(), csType.GetLpcwstr(),
             FeatureId::GetDebugDisplayStringForQtsyDefinedFlag(kroExistingCapability.GetQtsyDefinedFlagEnum()).GetLpcwstr(),
             FeatureId::GetDebugDisplayStringForQtsyDefinedFlag(eQtsyDefinedFlagEnum).GetLpcwstr());
    X_ASSERT_AS(((CXString::CXStringEqualsCXString(kroExistingCapability.GetUniqueCapabilityName(),
                                                   csCapabilityQtsyName)) ||
                 (fExpectedQtsyDefinedFlagEnumMismatch && !fPredictedSuffixMismatch)),
                "((kroExistingCapability.GetUniqueCapabilityName() == csCapabilityQtsyName) || "
                "(fExpectedQtsyDefinedFlagEnumMismatch && !fPredictedSuffixMismatch))",
                u"The specified capability (%s, %s) already exists in the CapabilityDictionary, but it has a "
                u"different QTSY "
                u"name '%s' than expected, '%s'. This is OK if the QtsyDefinedFlagEnumType is known to be "
                u"different and the "
                u"suffix is the expected one. Talk to Selvo if you see this message",
                csFeature.GetLpcwstr(), csType.GetLpcwstr(),
                kroExistingCapability.GetUniqueCapabilityName().GetLpcwstr(),
                csCapabilityQtsyName.GetLpcwstr());
    return;
  }

  if (GetCapabilityNameIndex()->FindEntry(csCapabilityQtsyName) != nullptr) {
    // Filing a second capability under the name would fail in the name index
    // after the entry is in the key index: the name is reported, nothing made.
    X_ASSERT_AS(
        (!GetCapabilityNameIndex()->FindEntry(csCapabilityQtsyName)), "(!Exists( csCapabilityQtsyName ))",
        u"The capability name, %s, calculated from the specified parameters (%s, %s, "
        u"prefer-to-use-supported-suffix(%s), %s) is already in use! Talk to Selvo if you see this message.",
        csCapabilityQtsyName.GetLpcwstr(), krfeatToAnalyze.GetDumpDisplayString(true).GetLpcwstr(),
        CapabilityId::GetCapTypeDebugDisplayString(eCapabilityType).GetLpcwstr(),
        fPreferSupportedSuffix ? u"True" : u"False",
        FeatureId::GetDebugDisplayStringForQtsyDefinedFlag(eQtsyDefinedFlagEnum).GetLpcwstr());
    return;
  }

  bool fListValued = false;
  switch (eCapabilityType) {
    case DM::CAPTYPE_SUPPORTED_FEATURES:
    case DM::CAPTYPE_SUPPORTED_VALUES:
      fListValued = true;
      break;
    case DM::CAPTYPE_INT_RANGE:
    case DM::CAPTYPE_DIMENSION_RANGE:
    case DM::CAPTYPE_SUPPORTED_CHARS:
    case DM::CAPTYPE_IS_SUPPORTED:
      break;
    default:
      X_UNREACHABLE(u"This method does not, currently, deal with this capability type: %s",
                    CapabilityId::GetCapTypeDebugDisplayString(eCapabilityType).GetLpcwstr());
      break;
  }
  std::unique_ptr<CapabilityDictionaryEntry> apEntry;
  if (fListValued) {
    NestedAttributeId oId(static_cast<const AttributeId&>(GetSharedListItem()));
    SetListOfValuesParentFromCapability(oId, oCapability, csCapabilityQtsyName);
    apEntry.reset(new CapabilityDictionaryEntry(oId, GetSharedValueName(), avteExpectedSyntax, kroExpectedQtsySyntax,
                                                eQtsyDefinedFlagEnum));
  } else {
    apEntry.reset(new CapabilityDictionaryEntry(NestedAttributeId(oCapability), csCapabilityQtsyName, avteExpectedSyntax,
                                                kroExpectedQtsySyntax, eQtsyDefinedFlagEnum));
  }
  m_oDictionary.AddEntry(std::move(apEntry));
}

void CapabilityDictionary::AnalyzeFeatureAndValidateSuggestOrCreateCapability(const FeatureId& krfeatToAnalyze) {
  const AttributeValue::AttributeValueEnum eSyntax = krfeatToAnalyze.GetSyntax();
  const QtsySyntax oQtsySyntax = krfeatToAnalyze.GetQtsySyntax();
  const DM::QtsyDefinedFlagEnum eDefined = krfeatToAnalyze.GetQtsyDefinedFlagEnum();
  const CXString& csName = krfeatToAnalyze.GetUniqueName();
  if (csName.GetLength() >= 10 && csName.Right(10).Compare(u"-supported") == 0) return;

  using Q = QtsySyntax;
  using AV = AttributeValue;
  const Q oLeaf = oQtsySyntax.GetLeafSyntax();
  const Q::QtsySyntaxEnum eLeaf = oLeaf.GetSyntaxEnum();
  auto call = [&](DM::CapabilityTypeEnum eType, AV::AttributeValueEnum eExpected, Q::QtsySyntaxEnum eQ, bool fSupported) {
    ValidateSuggestOrCreateCapability(krfeatToAnalyze, eType, eExpected, Q(eQ), fSupported, eDefined);
  };
  auto charsAndLength = [&]() {
    call(DM::CAPTYPE_SUPPORTED_CHARS, AV::AVTE_STRING, Q::EQTSY_TEXT, false);
    call(DM::CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE, false);
  };
  const int32_t nFeature = krfeatToAnalyze.GetFeatureEnum();

  if (eLeaf == Q::EQTSY_KEYWORD_OR_NAME) {
    call(DM::CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION, Q::EQTSY_1SETOF_KEYWORD_OR_NAME, true);
    charsAndLength();
    return;
  }
  if (eSyntax == AV::AVTE_STRING &&
      (eLeaf == Q::EQTSY_KEYWORD || eLeaf == Q::EQTSY_ENUM || eLeaf == Q::EQTSY_TEXT || eLeaf == Q::EQTSY_NAME ||
       eLeaf == Q::EQTSY_URI || eLeaf == Q::EQTSY_MIMEMEDIA)) {
    if (eDefined == DM::E_IS_QTSY_DEFINED) call(DM::CAPTYPE_IS_SUPPORTED, AV::AVTE_BOOLEAN, Q::EQTSY_BOOLEAN, true);
    call(DM::CAPTYPE_SUPPORTED_CHARS, AV::AVTE_STRING, Q::EQTSY_TEXT, false);
    call(DM::CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE, eDefined != DM::E_IS_QTSY_DEFINED);
    return;
  }
  switch (eLeaf) {
    case Q::EQTSY_INTEGER:
      if (eSyntax == AV::AVTE_OPTION) {
        call(DM::CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION,
             nFeature == DM::FEAT_INSTALLABLE_MEMORY_ACTUAL ? Q::EQTSY_1SETOF_INTEGER : Q::EQTSY_1SETOF_RANGE,
             true);
        return;
      }
      if (eSyntax == AV::AVTE_INTEGER) {
        if (nFeature == DM::FEAT_MEDIA_ORDER_COUNT || nFeature == DM::FEAT_MEDIA_WEIGHT_METRIC ||
            nFeature == DM::FEAT_MEDIA_WEIGHT_GROUPS)
          call(DM::CAPTYPE_LIST_OF_RANGES, AV::AVTE_RANGEOFINTEGER, Q::EQTSY_1SETOF_RANGE, true);
        else
          call(DM::CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE, true);
        return;
      }
      if (eSyntax == AV::AVTE_DIMENSION) {
        call(DM::CAPTYPE_DIMENSION_RANGE, AV::AVTE_RANGEOFDIMENSION, Q::EQTSY_RANGEOFDIMENSION, true);
        return;
      }
      return;
    case Q::EQTSY_DIMENSION:
      if (eSyntax == AV::AVTE_DIMENSION) call(DM::CAPTYPE_DIMENSION_RANGE, AV::AVTE_RANGEOFDIMENSION, Q::EQTSY_RANGEOFDIMENSION, true);
      return;
    case Q::EQTSY_RANGE:
    case Q::EQTSY_RANGEOFDIMENSION:
      if (eSyntax == AV::AVTE_RANGEOFDIMENSION)
        call(DM::CAPTYPE_DIMENSION_RANGE, AV::AVTE_RANGEOFDIMENSION, Q::EQTSY_RANGEOFDIMENSION, true);
      else if (eLeaf == Q::EQTSY_RANGE && eSyntax == AV::AVTE_RANGEOFINTEGER)
        call(DM::CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE, true);
      return;
    case Q::EQTSY_DATETIME:
      if (eSyntax == AV::AVTE_DATETIME) call(DM::CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE, true);
      return;
    case Q::EQTSY_BOOLEAN:
      if (eSyntax == AV::AVTE_BOOLEAN) {
        const size_t cEntries = GetCapabilityEnumIndex()->CountEntries(krfeatToAnalyze.GetFeatureEnum());
        X_ASSERT_AS(((cEntries == 0) || (FeatureId(DM::FEAT_PRINT_Jtkf).IsEqual(krfeatToAnalyze))),
                    "(!AnyExist( krfeatToAnalyze.GetFeatureEnum() ) || (FeatureId( "
                    "DataModelIds::FEAT_PRINT_Jtkf ) == krfeatToAnalyze))",
                    u"Not expecting to find any capabilities corresponding to EQTSY_BOOLEAN/AVTE_BOOLEAN "
                    u"features, except "
                    u"the oddball case, FEAT_PRINT_Jtkf, but there are %ld entries for: %s",
                    static_cast<LONG>(cEntries), krfeatToAnalyze.GetDumpDisplayString(true).GetLpcwstr());
      }
      return;
    case Q::EQTSY_KEYWORD:
    case Q::EQTSY_ENUM:
    case Q::EQTSY_MIMEMEDIA:
      if (eSyntax == AV::AVTE_OPTION) call(DM::CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION, oLeaf.Get1setOfSyntax().GetSyntaxEnum(), true);
      return;
    case Q::EQTSY_NAME:
      if (eSyntax == AV::AVTE_OPTION) {
        call(DM::CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION, Q::EQTSY_1SETOF_NAME, true);
        charsAndLength();
      }
      return;
    case Q::EQTSY_URI:
      if (eSyntax == AV::AVTE_OPTION) {
        call(DM::CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION, Q::EQTSY_1SETOF_URI, true);
        call(DM::CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE, false);
      }
      return;
    case Q::EQTSY_TEXT:
      return;
    case Q::EQTSY_OCTETSTRING:
      if (eSyntax == AV::AVTE_BYTES) charsAndLength();
      return;
    case Q::EQTSY_RESOLUTION:
      if (eSyntax == AV::AVTE_RESOLUTION) {
        X_ASSERT_AS((krfeatToAnalyze.IsEqual(FeatureId(DM::FEAT_PRINTER_RESOLUTION))),
                    "(krfeatToAnalyze == FeatureId( FEAT_PRINTER_RESOLUTION ))",
                    u"A feature with syntaxes of EQTSY_RESOLUTION/AVTE_RESOLUTION is very unusual. Right "
                    u"now, we only "
                    u"expect this for FEAT_PRINTER_RESOLUTION. Talk to Selvo about this feature to confirm "
                    u"this is another "
                    u"instance of this syntax pairing: %s",
                    krfeatToAnalyze.GetDumpDisplayString(true).GetLpcwstr());
        call(DM::CAPTYPE_SUPPORTED_VALUES, AV::AVTE_RESOLUTION, Q::EQTSY_1SETOF_RESOLUTION, true);
      }
      return;
    case Q::EQTSY_COLLECTION:
      if (eSyntax != AV::AVTE_LISTOFATTRIBUTES) return;
      switch (krfeatToAnalyze.GetParentTypeEnum()) {
        case DM::E_QTSY_XXX_CONTEXT_PARENT: {
          const CXString csCorrespondingFeature = krfeatToAnalyze.GetUniqueNameForFeatureCorrespondingToThisQtsyContextFeature();
          X_ASSERT_AS(
              (FeatureId::DoesFeatureIdExist(csCorrespondingFeature)),
              "(FeatureId::DoesFeatureIdExist( csCorrespondingFeature ))",
              u"A QTSY context feature, %s, is in the FeatureDictionary, but there's no corresponding "
              u"%s feature to "
              u"go with it! Did you misspell one of the names? The features should have unique names in "
              u"the form "
              u"xxx and xxx%s.",
              krfeatToAnalyze.GetDumpDisplayString(true).GetLpcwstr(), csCorrespondingFeature.GetLpcwstr(),
              FeatureId::GetQtsyContextFeatureSuffix().GetLpcwstr());
          return;
        }
        case DM::E_NOT_A_PARENT:
          X_VERIFY((krfeatToAnalyze.IsParentFeature()),
                   u"Expecting features with a syntax of %s to be some kind of parent feature, but this one isn't: %s",
                   AV::GetDebugDisplayString(AV::AVTE_LISTOFATTRIBUTES).GetLpcwstr(),
                   krfeatToAnalyze.GetDumpDisplayString(true).GetLpcwstr());
          return;
        default:
          call(DM::CAPTYPE_SUPPORTED_FEATURES, AV::AVTE_OPTION, Q::EQTSY_1SETOF_KEYWORD, true);
          return;
      }
    default:
      X_UNREACHABLE(u"Unexpected leaf syntax (%s) for the syntax (%s) for this Feature: %s",
                    Q::GetDebugDisplayString(eLeaf).GetLpcwstr(),
                    Q::GetDebugDisplayString(oQtsySyntax.GetSyntaxEnum()).GetLpcwstr(),
                    krfeatToAnalyze.GetDumpDisplayString(true).GetLpcwstr());
      return;
  }
}
