// AttributeTranslatorForXml: the reading half. A document is parsed, its
// driver-version information read first into a settings instance of its
// own, then its elements are landed one by one through the import framework
// and the changes reported.
#include "AttributeTranslatorForXml.h"

#include <cwctype>
#include <limits>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "Dimension.h"
#include "ExecutionContextBase.h"
#include "ExecutionContextLifetime.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "DriverVersionAttributeFilter.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureId.h"
#include "IAttributeFilterCreator.h"
#include "JtkfParseException.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformTypes.h"
#include "QtsySyntax.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "ResolutionValue.h"
#include "SettingId.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SimpleFile.h"
#include "SingleSettingsImportState.h"
#include "TranslatorUpgradeServices.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"
#include "XmlDomTypes.h"

namespace DM = DataModelIds;
typedef AttributeValue AV;

namespace {

bool IsNamed(const CXString& krcs, const char16_t* kpsz) { return krcs.Compare(kpsz) == 0; }

// A range bound as the C library reads an int (leading blanks, a sign,
// digits up to the first other character, 0 without digits), except that a
// number outside the int range is refused instead of wrapping.
bool ReadRangeBound(const CXString& krcsText, int& riValue) {
  // The end pointer comes from the string's length, and each loop tests it before reading a
  // character. An empty or all-blank text therefore reads nothing and yields 0 with a true result,
  // as the C library would.
  const WCHAR* kpch = krcsText.GetLpcwstr();
  const WCHAR* kpchEnd = kpch + krcsText.GetLength();
  while (kpch < kpchEnd && std::iswspace(static_cast<wint_t>(*kpch))) ++kpch;
  bool fNegative = false;
  // The sign is consumed only once: "-5" gives -5, but "--5" stops at the second sign and gives 0.
  if (kpch < kpchEnd && (*kpch == u'+' || *kpch == u'-')) fNegative = *kpch++ == u'-';
  long long llValue = 0;
  for (; kpch < kpchEnd && *kpch >= u'0' && *kpch <= u'9'; ++kpch) {
    llValue = llValue * 10 + (*kpch - u'0');
    // The bound is one above the int maximum so that the digits of the int minimum get through:
    // "-2147483648" collects 2147483648 here and is negated below. The same digits without a sign
    // pass this test and are refused by the range check after the loop. Leaving at once also keeps
    // a long run of digits from overflowing llValue.
    if (llValue > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
  }
  if (fNegative) llValue = -llValue;
  if (llValue < std::numeric_limits<int>::min() || llValue > std::numeric_limits<int>::max()) return false;
  riValue = static_cast<int>(llValue);
  return true;
}

// Moves the element's children into a new element made for the attribute.
void InsertWrapper(XmlDomNode& roElement, std::unique_ptr<XmlDomElement> apoWrapper) {
  // The element itself keeps its place and its attributes; only the level below it changes, from
  // element > children to element > wrapper > children. Callers can therefore go on using their
  // references to the element and to its syntax attribute.
  std::unique_ptr<XmlDomNode> apoWrapperNode = apoWrapper->getNode();
  roElement.insertNodeBetweenThisAndItsChildren(*apoWrapperNode);
}

// The element's only element child has that name.
bool HoldsOnlyElementNamed(XmlDomNode& roElement, const CXString& krcsName) {
  // Both tests are needed: a media-col standing next to another member gives a count of 2 and so
  // false, and a single child with another name fails the lookup.
  return roElement.GetNumberOfElementNodes(nullptr) == 1 &&
         roElement.FindNamedChildElementNode(krcsName)->isValid();
}

// The model names a member of media-col met outside a media-col inside the
// media-col of the list it stands in: one component more than that list's
// identifier and the member.
bool IsNamedInsideMediaColOfList(const SettingIdentifier& kroParentId, const AttributeId& kroId,
                                 const SettingIdentifier& kroChildId) {
  // Example: a parent identifier of 2 pairs and a member identifier of 4 pairs whose third is
  // media-col gives true. If the parent already is that media-col, it has 3 pairs, the member adds
  // just one, and the result is false. The size test comes before the index, so size() - 2 cannot
  // run below zero.
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroChildId.GetFeatIndexPairs();
  return kroId.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
         krvPairs.size() == kroParentId.GetFeatIndexPairs().size() + 2 &&
         krvPairs[krvPairs.size() - 2].first == DM::FEAT_MEDIA_COL;
}

// The attribute node of that name, or null when the element has none.
std::unique_ptr<XmlDomNode> FindAttribute(XmlDomNode& roElement, const CXString& krcsName) {
  // The lookup hands back a node object even when nothing was found, so absence shows in isValid()
  // and not in the pointer. Turning that into null lets callers test the result directly.
  std::unique_ptr<XmlDomNode> apoAttribute = roElement.getNamedAttribute(krcsName);
  return apoAttribute->isValid() ? std::move(apoAttribute) : nullptr;
}

}  // namespace

// ImportFile passes this as the size limit for reading the file. It is the parser's own input
// limit, so the two stay equal when that constant changes.
DWORD AttributeTranslatorForXml::GetMaximumDocumentSize() { return static_cast<DWORD>(platxml::kMaxInputBytes); }

// Does nothing here. ImportFromBuffer calls it once the version information is known and before
// the destination is prepared; an exception thrown at this point leaves the destination unchanged
// and reports no changes.
void AttributeTranslatorForXml::PrescanDomTreeToTailorImport(XmlDomDocument&, XmlDomNode&,
                                                             const DriverVersionAttributes&, ImportState&) {}

// Only loads the bytes and passes them on; parsing, state and error conversion all belong to
// ImportFromBuffer. A failure while reading the file is therefore raised outside that method's
// ConvertingFailures call.
void AttributeTranslatorForXml::ImportFile(const CXString& krcsPath, SourceOfTranslatorDataEnum eSource,
                                           ImportListOfValuesActionEnum eAction) {
  ExecutionContextLifetime oContext(TranslatorContext(
      u"AttributeTranslatorForXml::ImportFile",
      CXString::FormatString(u"ImportFile( '%s', %s, ListOfValues Handling=%s ) with filter %s", krcsPath.GetLpcwstr(),
                             GetDebugDisplayString(eSource).GetLpcwstr(), GetDebugDisplayString(eAction).GetLpcwstr(),
                             GetAttributeFilter().GetDebugDisplayString().GetLpcwstr())));
  ByteBuffer oContent;
  SimpleFile(krcsPath, SimpleFile::CEM_AS_STORED).ReadTheFile(oContent, GetMaximumDocumentSize());
  ImportFromBuffer(oContent, eSource, eAction);
}

// Runs inside the catch block of ImportFromBuffer. Nothing may escape from here: the caller's
// plain rethrow has to be reached so that the original exception is the one that goes on.
void AttributeTranslatorForXml::ReportChangesOfFailedImport(ImportState& roState) {
  // A failure while reporting must not hide the first one.
  try {
    // A completed import does this step at the end of ImportDomTreeIntoDestinations. A failure
    // jumps over that end, so it is made up for here, before the report, just as in the normal
    // order.
    if (auto* poSingle = dynamic_cast<SingleSettingsImportState*>(&roState)) HandOverUnspecifiedByPreparation(*poSingle);
    ReportImportChanges(roState);
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Reporting the changes of a failed XML import failed as well.");
  }
}

// Order matters throughout: parse, collect the versions, prescan, prepare the destination, import,
// report. The same DOM tree is walked twice, by the version pass and by the real import, and the
// first walk may rewrite it, so every rewrite must leave a tree that the second walk reads
// correctly.
void AttributeTranslatorForXml::ImportFromBuffer(const ByteBuffer& krbufXml, SourceOfTranslatorDataEnum eSource,
                                                 ImportListOfValuesActionEnum eAction) {
  ExecutionContextLifetime oContext(TranslatorContext(
      u"AttributeTranslatorForXml::ImportFromBuffer",
      CXString::FormatString(u"%s, LOV Handling=%s, %s", GetDebugDisplayString(eSource).GetLpcwstr(),
                             GetDebugDisplayString(eAction).GetLpcwstr(),
                             GetAttributeFilter().GetDebugDisplayString().GetLpcwstr())));
  // The counter is a member of the translator, so it has to start again for each import.
  m_uiRunTimeValuesMade = 0;
  // The state gets its own clone of the filter, which leaves the translator's filter out of
  // whatever is done to the state during this import.
  OdqUniquePtr<ImportState> apoState = CreateImportState(GetAttributeFilter().Clone());
  std::unique_ptr<OrdanXmlParser> apoParser = CreateParser(EXML_ALLOW_VALIDATION);
  bool fDestinationTouched = false;
  // An exception meets two layers: the inner catch reports what has already landed and rethrows,
  // and then it reaches ConvertingFailures with the parse error code. Reporting must come first,
  // while apoState still describes the partial import.
  ConvertingFailures(JtkfParseException::ERROR_REPORTED_DURING_PARSE, [&] {
    try {
      apoParser->parse(krbufXml.getLpbyte(), krbufXml.getDword());
      std::unique_ptr<XmlDomDocument> apoDocument = apoParser->getDocument();
      std::unique_ptr<XmlDomElement> apoRootElement = apoDocument->getDocumentElement();
      // A document without a root still yields an element object, so the check is on isValid() and
      // not on null.
      if (!apoRootElement->isValid())
        X_THROW_JTKF(JtkfParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT,
                     u"Resulting DOM document has no root element. Was the XML file empty?");
      std::unique_ptr<XmlDomNode> apoRoot = apoRootElement->getNode();
      const std::shared_ptr<const DriverVersionAttributes> shpoVersion(
          CollectVersionInformationFromDomTree(eSource, *apoDocument, *apoRoot).release());
      ExecutionContextLifetime oVersionContext(TranslatorContext(
          u"AttributeTranslatorForXml::ImportFromBuffer",
          DriverVersionAttributes::GetMultiLineDisplayMessage(shpoVersion, DriverVersionAttributes::DSO_DEBUG_OUTPUT,
                                                              GetKindOfDriverData())));
      PrescanDomTreeToTailorImport(*apoDocument, *apoRoot, *shpoVersion, *apoState);
      // Set before the preparation and not after it, because the preparation may already have
      // changed the destination when it throws. Failures earlier than this, such as a parse error,
      // have nothing to report.
      fDestinationTouched = true;
      PrepareDestinationForImport(eSource, eAction, *apoState);
      ImportDomTreeIntoDestinations(*apoDocument, *apoRoot, *shpoVersion, eSource, eAction, *apoState);
    } catch (...) {
      // No rollback: what landed stays, and is reported before the failure
      // goes on.
      if (fDestinationTouched) ReportChangesOfFailedImport(*apoState);
      throw;
    }
  });
  // Reached only after success, since a failure leaves through the rethrow above. It stands
  // outside ConvertingFailures, so an exception raised while reporting is not given the parse
  // error code.
  ReportImportChanges(*apoState);
}

// Imports the document into a temporary Settings object through a filter for the driver-version
// features, then builds the result from that object. The caller's destination is not involved,
// which lets the versions be known before the destination is prepared.
OdqUniquePtr<DriverVersionAttributes> AttributeTranslatorForXml::CollectVersionInformationFromDomTree(
    SourceOfTranslatorDataEnum eSource, XmlDomDocument& roDocument, XmlDomNode& roRoot) {
  ExecutionContextLifetime oContext(
      TranslatorContext(u"AttributeTranslatorForXml::CollectVersionInformationFromDomTree",
                        CXString::FormatString(u"Source Of Data: %s", GetDebugDisplayString(eSource).GetLpcwstr())));
  const DriverVersionAttributes::KindOfDriverDataEnum eKind = GetKindOfDriverData();
  OdqUniquePtr<AttributeFilter> apoDriverVersionFilter = m_roFilterCreator.CreateAttributeFilter(
      DM::FPE_DRIVER_VERSION_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  // The filter comes from the creator as a general AttributeFilter; the kind of driver data can be
  // set only on the derived type. It must be set now, as the filter's ownership moves into the
  // import state below.
  if (auto* poFilter = dynamic_cast<DriverVersionAttributeFilter*>(apoDriverVersionFilter.get()))
    poFilter->m_eKindOfDriverData = eKind;
  else
    X_VERIFY(0 != dynamic_cast<DriverVersionAttributeFilter *>( apoDriverVersionFilter.get() ));

  // The temporary settings get observer managers of their own, separate from those of the real
  // destination. Both are declared before oVersionSettings and so are destroyed after it, which
  // keeps the references given to its context valid for its whole life.
  FeatureChangeObserverManager oFeatureChanges(CXString(u"AttributeTranslatorForXml FCOM for Version Info"), false);
  EventObserverManager oEvents(CXString(u"AttributeTranslatorForXml EventOM for Version Info"), false);
  Settings oVersionSettings(SettingsContext(SettingsInstanceId(DM::SETTINGS_TEMP), oFeatureChanges, oEvents,
                                            &m_roUpgradeServices, false, false, &m_roFilterCreator,
                                            nullptr, nullptr, &m_kroFeaturePolicies, false, DM::IOECONTEXT_INCLUSIVE,
                                            IDefaultSettings::DEFAULT_SETTINGS_ACTIVE));
  ListValue& roVersionRoot = oVersionSettings.GetRootList();
  SingleSettingsImportState oState(this, std::move(apoDriverVersionFilter), oVersionSettings, roVersionRoot,
                                   roVersionRoot);

  // Unsupported requested attributes travel inside "unsupported-attributes";
  // a copy of them at the root reads as their own feature.
  std::unique_ptr<XmlDomNode> apoUnsupported =
      roRoot.FindNamedChildElementNodeRecursive(CXString(u"unsupported-attributes"), 0);
  if (apoUnsupported->isValid()) {
    std::unique_ptr<XmlDomNode> apoRequested = apoUnsupported->FindNamedChildElementNodeRecursive(
        FeatureId(DM::FEAT_REQUESTED_ATTRIBUTES).GetUniqueName(), 0);
    // Without any child there is nothing to copy, and the root gets no additional element.
    if (apoRequested->isValid() && apoRequested->hasChildNodes()) {
      QtsySyntax oCopySyntax(QtsySyntax::EQTSY_KEYWORD);
      const FeatureId oCopyFeature(DM::FEAT_UNSUPPORTED_REQUESTED_ATTRIBUTES);
      std::unique_ptr<XmlDomElement> apoCopy =
          CreateElementNodeForAttribute(roDocument, oCopyFeature, oCopyFeature, ListOfValues(), oCopySyntax);
      std::unique_ptr<XmlDomNode> apoCopyNode = apoCopy->getNode();
      for (std::unique_ptr<XmlDomNode> apoChild = apoRequested->getFirstChild(); apoChild->isValid();
           apoChild = apoChild->getNextSibling()) {
        if (!apoChild->isElementNode()) continue;
        // A deep clone is appended rather than the child itself. A DOM node has one parent, so
        // appending the original would take it out of the requested attributes, and asking it for
        // its next sibling would then continue in the wrong list.
        std::unique_ptr<XmlDomNode> apoClone = apoChild->cloneNode(true);
        apoCopyNode->appendChild(*apoClone);
      }
      // The copy stays in the document after this method returns. The later walk in
      // ImportDomTreeIntoDestinations starts from the same root and meets it as well, subject to
      // that import's filter.
      roRoot.appendChild(*apoCopyNode);
    }
  }
  // Always replaces, whatever action the caller asked for, because the target is the temporary
  // list and not the caller's settings.
  ImportDomTree(oState.GetFilter(), eSource, E_ACTION_REPLACE, E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, oState,
                *oState.m_apoStartingIdentifier, roDocument, roRoot, oState.m_fParentsUnspecified,
                oState.m_fParentsUnspecified, false, roVersionRoot);
  return OdqUniquePtr<DriverVersionAttributes>(new DriverVersionAttributes(oVersionSettings, eKind));
}

void AttributeTranslatorForXml::ImportDomTreeIntoDestinations(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                                              const DriverVersionAttributes& kroVersion,
                                                              SourceOfTranslatorDataEnum eSource,
                                                              ImportListOfValuesActionEnum eAction,
                                                              ImportState& roState) {
  // The general state type carries no settings or destination list, so the import needs this
  // derived one. With any other state the method reports the mismatch and returns without
  // importing anything.
  SingleSettingsImportState* pSingleSettingsImportState = dynamic_cast<SingleSettingsImportState*>(&roState);
  if (pSingleSettingsImportState == nullptr) {
    X_VERIFY((0 != pSingleSettingsImportState),
             u"Expecting a SingleSettingsImportState object to be passed to this method. Instead, we received %s.",
             roState.GetClassName().GetLpcwstr());
    return;
  }
  SingleSettingsImportState& roSingle = *pSingleSettingsImportState;
  // The version data is stored in the upgrade services before the walk, so whatever consults them
  // while elements are converted finds this document's versions and not those of an earlier
  // import.
  if (auto* poUpgrade = dynamic_cast<TranslatorUpgradeServices*>(
          roSingle.m_roSettings.GetSettingsContext().m_poUpgradeServices))
    poUpgrade->GetDriverVersionAttributes(GetKindOfDriverData()) = kroVersion;
  ImportDomTree(roSingle.GetFilter(), eSource, eAction, E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, roSingle,
                *roSingle.m_apoStartingIdentifier, roDocument, roRoot, roSingle.m_fParentsUnspecified,
                roSingle.m_fParentsUnspecified, false, roSingle.m_roDestinationList);
  // Has to follow the walk. ImportDomTree takes each list it meets out of
  // m_oParentSettingsToUnspecifyIfNotFound, so only now does that set hold just the parents the
  // document did not contain.
  UnspecifyTheseParents(eSource, eAction, roSingle);
  HandOverUnspecifiedByPreparation(roSingle);
}

// Imports the children of one element into one list. It recurses through ImportDomNodeInstance,
// which calls back here for a child that is itself a list; kroListId and roDestination must
// therefore always describe the same list. Elements without a syntax attribute that are not
// document categories are skipped together with everything below them.
void AttributeTranslatorForXml::ImportDomTree(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                                              ImportListOfValuesActionEnum eAction,
                                              QtsyContextConversionBehaviorEnum eBehavior,
                                              SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                                              XmlDomDocument& roDocument, XmlDomNode& roParentElement, bool fParentU,
                                              bool fV, bool fTracking, ListValue& roDestination) {
  // A document cannot mark an element unspecified: V stays as it came.
  bool fU = false;
  // Only receives the V result of the call below and is not read again; the children are given the
  // fV that was passed in. The fU result, by contrast, is handed down to them.
  bool fVBelow = false;
  ProcessListValueSpecifiedState(roState, kroListId, roDestination, true, fParentU, fV, fU, fVBelow);
  const unsigned int uiChildCount = static_cast<unsigned int>(roParentElement.getNumChildNodes());
  // Taken once, before the loop, so it counts what the list held on entry and does not grow as
  // children are added. It reaches GetOrCreateChildAttributeList, which is thereby told how much
  // of the list predates this walk.
  const unsigned int uiDestinationCount = roDestination.GetSize();
  // Importing a child may insert a wrapper below it but does not move the child itself, so
  // stepping from it to the next sibling stays correct.
  for (std::unique_ptr<XmlDomNode> apoChild = roParentElement.getFirstChild(); apoChild->isValid();
       XmlDomNode::StepToNextSibling(apoChild)) {
    if (!apoChild->isElementNode()) continue;
    // A category element is only a grouping in the document and has no level in the settings. Its
    // children go into the same list under the same identifier, as though they stood directly in
    // the parent.
    if (IsDocumentCategory(*apoChild)) {
      ImportDomTree(kroFilter, eSource, eAction, eBehavior, roState, kroListId, roDocument, *apoChild, fU, fV, false,
                    roDestination);
    } else if (std::unique_ptr<XmlDomNode> apoSyntax = FindAttribute(*apoChild, SyntaxAttributeName())) {
      ImportDomNodeInstance(kroFilter, eSource, eAction, eBehavior, roState, kroListId, roDocument, *apoChild,
                            *apoSyntax, fU, fV, fTracking, uiChildCount, uiDestinationCount, roDestination);
    }
  }
  // Most imports prepare no parent to unspecify: no key is made for nothing.
  if (!roState.m_oParentSettingsToUnspecifyIfNotFound.empty()) {
    // Being met in the document is enough to take the list out of the set, even if none of its
    // children was imported. An exception in the loop skips this step.
    OdqSharedPtr<SettingIdentifier> shpoKey(new SettingIdentifier(kroListId));
    roState.m_oParentSettingsToUnspecifyIfNotFound.erase(shpoKey);
  }
}

// Takes one element from name to stored value: find its identifier, normalise its shape, apply the
// filter, then make a single value or descend into a list. Each plain return drops just this
// element, and the caller goes on with its next sibling; an exception ends the whole import.
void AttributeTranslatorForXml::ImportDomNodeInstance(
    const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
    QtsyContextConversionBehaviorEnum eBehavior, SingleSettingsImportState& roState,
    const SettingIdentifier& kroParentId, XmlDomDocument& roDocument, XmlDomNode& roElement,
    XmlDomNode& roSyntaxAttribute, bool fU, bool fV, bool fTracking, unsigned int uiChildCount,
    unsigned int uiDestinationCount, ListValue& roDestination) {
  ConvertingFailures(JtkfParseException::DOMEXCEPTION_DURING_NODE_CONVERSION, [&] {
    CXString csName = TrimmedText(roElement.getNodeName());
    // Inside input-trays-col the trays' feed features carry their other names.
    if (kroParentId.StartsWith(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL))) {
      // The rename must come before ConvertToAttributeId, which works from csName. Only the local
      // string changes; the element keeps its name in the document.
      if (IsNamed(csName, u"tray-feed-supported"))
        csName = CXString(u"tray-feed-allowable");
      else if (IsNamed(csName, u"input-tray-supported"))
        csName = CXString(u"input-tray-allowable");
    }
    // No identifier means the name cannot be placed in this list, and the element is passed over.
    OdqUniquePtr<AttributeId> apoId = ConvertToAttributeId(roDestination, roElement, csName, eBehavior);
    if (!apoId) return;
    CXString csSyntax = TrimmedText(roSyntaxAttribute.getNodeValue());
    const SettingIdentifier oChild = GetUpdatedContextForAttribute(kroParentId, *apoId, false);

    // One collection given for a list of collections becomes its only item.
    QtsySyntax::QtsySyntaxEnum eQtsy = QtsySyntax::EQTSY_NO_MORE_ENUMS;
    // The order of the tests matters: IsValidSyntaxString fills eQtsy, and the cast to FeatureId
    // is valid only once the identifier type is known to be a feature. Example: a
    // media-col-database given as a collection holding media-size becomes a 1setOf whose item 0
    // holds media-size. These rewrites run before the filter test, so the version pass rewrites
    // elements that it then leaves out.
    if (QtsySyntax::IsValidSyntaxString(csSyntax, eQtsy) && eQtsy == QtsySyntax::EQTSY_COLLECTION &&
        apoId->GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
        FeatureId::GetUniqueSyntax(static_cast<const FeatureId&>(*apoId).GetFeatureEnum()) == AV::AVTE_LISTOFVALUES) {
      csSyntax = QtsySyntax::GetSyntaxString(QtsySyntax::EQTSY_1SETOF);
      QtsySyntax oWrapperSyntax(QtsySyntax::EQTSY_KEYWORD);
      const SettingIdentifier oItem = GetUpdatedContextForAttribute(oChild, ListOfValuesItemId(0), false);
      InsertWrapper(roElement, CreateElementNodeForAttribute(roDocument, ListOfValuesItemId(0), oItem.GetSetting(),
                                                             ListOfAttributes(), oWrapperSyntax));
      // The document is walked twice (version information first): the
      // rewritten element says what it now is, so it is not wrapped again.
      roSyntaxAttribute.setNodeValue(csSyntax);
    }
    // The members of a media-col-database item stand in its media-col, unless
    // they already do.
    const FeatureId oMediaCol(DM::FEAT_MEDIA_COL);
    // The last test also keeps the second walk from wrapping again: after the first one, the
    // item's only element child is its media-col. This step combines with the one above: when the
    // walk descends into the new item 0, it comes here and turns item 0 > media-size into item 0 >
    // media-col > media-size.
    if (apoId->GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM &&
        oChild.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL_DATABASE &&
        !HoldsOnlyElementNamed(roElement, oMediaCol.GetUniqueName())) {
      QtsySyntax oWrapperSyntax(QtsySyntax::EQTSY_KEYWORD);
      InsertWrapper(roElement, CreateElementNodeForAttribute(roDocument, oMediaCol, oMediaCol, ListOfAttributes(),
                                                             oWrapperSyntax));
    }

    AV::AttributeValueEnum avte = ConvertToAttributeValueSyntax(oChild.GetSetting(), csSyntax);
    if (avte == AV::AVTE_UNSPECIFIED) {
      X_UNREACHABLE(u"The specified DOM Node's QTSY Syntax, %s, does not have a recognized conversion. Dropping '%s' "
                    u"from the operation. Show Selvo, please.",
                    csSyntax.GetLpcwstr(), csName.GetLpcwstr());
      return;
    }
    const bool fIsList = avte == AV::AVTE_LISTOFVALUES || avte == AV::AVTE_LISTOFATTRIBUTES;
    // Checked before any value is made or any list is created, so a rejected element leaves the
    // destination as it was.
    if (!kroFilter.IsNoFiltering() && !kroFilter.MayParticipateInImport(oChild, fIsList)) return;
    // Such a member lands where its identifier names it, in this list's
    // media-col, found or made; the document named no collection, so the
    // collection's other members stay as they are.
    if (IsNamedInsideMediaColOfList(kroParentId, *apoId, oChild)) {
      const FeatureId oMediaColId(DM::FEAT_MEDIA_COL);
      const SettingIdentifier oMediaColSetting = GetUpdatedContextForAttribute(kroParentId, oMediaColId, false);
      bool fFound = false;
      OdqUniquePtr<AttributeValue> apoNewList;
      ListValue* poMediaCol = GetOrCreateChildAttributeList(roDestination, uiDestinationCount, oMediaColId,
                                                            AV::AVTE_LISTOFATTRIBUTES, eAction, false, fFound,
                                                            apoNewList, true);
      if (poMediaCol == nullptr) return;
      bool fUBelow = false;
      bool fVBelow = false;
      ProcessListValueSpecifiedState(roState, oMediaColSetting, *poMediaCol, true, fU, fV, fUBelow, fVBelow);
      // The same element is imported again with the media-col as its parent. Now the member adds a
      // single component to the parent's identifier, so the test above fails and the recursion
      // goes only one step deep. The size passed is that of the media-col, not of roDestination.
      ImportDomNodeInstance(kroFilter, eSource, eAction, eBehavior, roState, oMediaColSetting, roDocument, roElement,
                            roSyntaxAttribute, fUBelow, fVBelow, false, 1, poMediaCol->GetSize(), *poMediaCol);
      // An empty apoNewList means the media-col already stood in the destination, which is then
      // marked specified. A newly made one is attached only if the member really landed in it;
      // otherwise it is released with apoNewList, and no empty media-col is left behind.
      if (!apoNewList)
        roDestination.SetIsSpecified(true);
      else if (poMediaCol->GetSize() > 0)
        AddImportedNewList(roState, kroParentId, roDestination, oMediaColSetting, fV,
                           OdqUniquePtr<AttributeId>(new FeatureId(DM::FEAT_MEDIA_COL)),
                           std::move(apoNewList));
      // The document has no element for this media-col, so no ImportDomTree call removes its key.
      // Without this step the media-col that just received a member would still count as not
      // found.
      OdqSharedPtr<SettingIdentifier> shpoKey(new SettingIdentifier(oMediaColSetting));
      roState.m_oParentSettingsToUnspecifyIfNotFound.erase(shpoKey);
      return;
    }
    if (fIsList && !FitsSettingSyntax(oChild, avte)) return;
    // The imported settings are noted only for data that may come from an older version, and only
    // when upgrade services of the translator's own type are present. The note is made before the
    // value is converted.
    if (eSource == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION &&
        dynamic_cast<TranslatorUpgradeServices*>(roState.m_roSettings.GetSettingsContext().m_poUpgradeServices))
      roState.m_shpoImportedFeatures->InsertSetting(oChild);

    // The element's own text, read only where a value is made from it.
    const auto ReadText = [&roElement] {
      // Only the first child's value is taken, and an element without children gives an empty
      // text. Surrounding blanks survive only when the space attribute says "preserve".
      CXString csRead;
      std::unique_ptr<XmlDomNode> apoSpace = FindAttribute(roElement, SpaceAttributeName());
      const bool fPreserve = apoSpace && IsNamed(apoSpace->getNodeValue(), u"preserve");
      std::unique_ptr<XmlDomNode> apoFirst = roElement.getFirstChild();
      if (apoFirst->isValid()) csRead = apoFirst->getNodeValue();
      return fPreserve ? csRead : TrimmedText(csRead);
    };
    CXString csText;
    bool fTextRead = false;

    const CXString kcsRange = QtsySyntax::GetSyntaxString(QtsySyntax::EQTSY_RANGE);
    // Here a range stands for one choice: 600 to 600 becomes the option text "600". When the
    // bounds differ, the assertion reports it and the lower one is used. Setting fTextRead keeps
    // the text step further down from replacing this result.
    if (avte == AV::AVTE_OPTION && csSyntax.Compare(kcsRange.GetLpcwstr()) == 0) {
      CXString csLowerBound, csUpperBound;
      GetQtsyRangeOfIntegerValues(roElement, csLowerBound, csUpperBound);
      X_ASSERT_AS(
          (csLowerBound.Compare(csUpperBound.GetLpcwstr()) == 0), "(csLowerBound == csUpperBound)",
          u"Expecting a %s syntax mapping to AVTE_OPTION to contain identical lower and upper range values, "
          u"but "
          u"this one does not (%s - %s). Assuming lower bound value (%s) for now. Tell Selvo if you see this "
          u"because we've likely hit a case that the translator can't handle, yet.",
          csSyntax.GetLpcwstr(), csLowerBound.GetLpcwstr(), csUpperBound.GetLpcwstr(),
          csLowerBound.GetLpcwstr());
      csText = csLowerBound;
      fTextRead = true;
    } else if (avte == AV::AVTE_RANGEOFINTEGER || avte == AV::AVTE_RANGEOFDIMENSION || avte == AV::AVTE_RESOLUTION) {
      OdqUniquePtr<AttributeValue> apoValue;
      if (avte == AV::AVTE_RESOLUTION) {
        CXString csCrossFeed, csFeedDirection, csUnits;
        GetQtsyResolutionValues(roElement, csCrossFeed, csFeedDirection, csUnits);
        apoValue.reset(new ResolutionValue(csCrossFeed, csFeedDirection, csUnits));
      } else {
        CXString csLower, csUpper;
        GetQtsyRangeOfIntegerValues(roElement, csLower, csUpper);
        if (avte == AV::AVTE_RANGEOFINTEGER) {
          int iLower = 0, iUpper = 0;
          // A bound that does not fit an int drops this attribute alone; clamping it would store a
          // range the document never gave.
          if (!ReadRangeBound(csLower, iLower) || !ReadRangeBound(csUpper, iUpper)) {
            X_UNREACHABLE(u"A bound of the range '%s' - '%s' of %s lies outside the integer range. This attribute will "
                          u"be ignored.",
                          csLower.GetLpcwstr(), csUpper.GetLpcwstr(), csName.GetLpcwstr());
            return;
          }
          // The bounds may arrive in either order: 5 to 1 is stored as 1 to 5. The dimension case
          // below keeps the same rule.
          if (iUpper < iLower) std::swap(iLower, iUpper);
          apoValue.reset(new RangeOfIntegerValue(iLower, iUpper));
        } else {
          // The numbers are hundredths of a millimetre, so 10000 to 21000 means 100 mm to 210 mm.
          Dimension oLower(csLower, Dimension::UNITS_HUNDREDTHS_OF_MMS);
          Dimension oUpper(csUpper, Dimension::UNITS_HUNDREDTHS_OF_MMS);
          if (oUpper < oLower) std::swap(oLower, oUpper);
          apoValue.reset(new RangeOfDimensionValue(oLower, oUpper));
        }
      }
      apoValue->SetIsSpecified(true);
      // The type is asked of the finished value. A value the setting does not accept is released
      // here, before the destination is changed.
      if (!FitsSettingSyntax(oChild, apoValue->GetAttributeValueType())) return;
      ImportNewAttribute(eAction, roState, kroParentId, roDestination, oChild, fU, fV, false, std::move(apoId),
                         std::move(apoValue));
      return;
    }

    if (!fIsList) {
      if (!fTextRead) csText = ReadText();
      // A string, or the keyword of a value made at run time, is stored as a
      // counted string: a longer text could never be written again, and every
      // later export of these settings would fail on it.
      if ((avte == AV::AVTE_STRING || avte == AV::AVTE_OPTION) &&
          csText.GetLength() > ByteBuffer::kMaxCountedStringLength) {
        X_UNREACHABLE(
            u"The text of %s holds %ld characters, more than the %ld that a setting can keep. This "
            u"attribute will be ignored.",
            csName.GetLpcwstr(), static_cast<LONG>(csText.GetLength()),
            static_cast<LONG>(ByteBuffer::kMaxCountedStringLength));
        return;
      }
      const QtsySyntax oSyntax(csSyntax);
      // The conversion may yield no value, so the result is tested before it is used. Its actual
      // type can also differ from avte, which is why the syntax check below asks the value itself.
      OdqUniquePtr<AttributeValue> apoValue =
          ConvertToAttributeValue(roDestination, oChild, oSyntax, avte, csText, eSource);
      if (!apoValue) {
        X_UNREACHABLE(u"Failed to convert the data into a valid AttributeValue from '%s' with syntax of '%s'. Show "
                      u"Selvo, please.",
                      csText.GetLpcwstr(), AV::GetDebugDisplayString(avte).GetLpcwstr());
        return;
      }
      if (!FitsSettingSyntax(oChild, apoValue->GetAttributeValueType())) return;
      ImportNewAttribute(eAction, roState, kroParentId, roDestination, oChild, fU, fV, fTracking, std::move(apoId),
                         std::move(apoValue));
      return;
    }

    // Owns the child list while it is new and not yet part of the destination; it stays empty when
    // an existing list was found. poChildList only points at the list and owns nothing, and a null
    // result drops the element.
    bool fFound = false;
    OdqUniquePtr<AttributeValue> apoNewList;
    ListValue* poChildList = GetOrCreateChildAttributeList(roDestination, uiDestinationCount, *apoId, avte, eAction,
                                                           uiChildCount == 1, fFound, apoNewList, true);
    if (poChildList == nullptr) return;
    const bool fTracked = PrepareToImportListOfFeatures(roState, oChild, *poChildList);
    // Only a list that was already in the destination is prepared. Replacing applies to lists of
    // values alone; a list of attributes takes new members beside its old ones, unless the filter
    // names it as a managed parent to reset. Both preparations must precede the descent, or they
    // would act on values just imported.
    if (fFound) {
      if (avte == AV::AVTE_LISTOFVALUES && eAction == E_ACTION_REPLACE)
        PrepareToReplaceListOfValues(roState, oChild, *poChildList, fTracked);
      if (kroFilter.IsManagedParentToResetToDefaults(oChild))
        PrepareAttributeListForImport(kroFilter, eSource, eAction, roState, oChild, *poChildList, false, true);
    }
    // A new list is filled completely before it is attached below, so if the descent throws, the
    // half-filled list is released and does not reach the destination.
    ImportDomTree(kroFilter, eSource, eAction, eBehavior, roState, oChild, roDocument, roElement, fU, fV, fTracked,
                  *poChildList);
    X_ASSERT((AllowEmptyListsToBeExported() || (poChildList->GetSize() > 0)),
             u"Empty child list returned from Import DOM tree. We're not expecting that because the derived class "
             u"doesn't allow empty lists to be exported. Talk to Selvo if you see this!");
    // From here on poChildList must not be used, since ownership of a new list moves away. The
    // size check above and the post-processing below respect this: the latter works from oChild,
    // not from the pointer.
    if (apoNewList)
      AddImportedNewList(roState, kroParentId, roDestination, oChild, fV, std::move(apoId), std::move(apoNewList));
    else
      roDestination.SetIsSpecified(true);
    // Counterpart of PrepareToImportListOfFeatures, run only for a list which that call reported
    // as tracked, and only after the list has been filled and attached.
    if (fTracked) DoPostProcessingForImportOfListOfFeatures(roState, oChild);
  });
}
