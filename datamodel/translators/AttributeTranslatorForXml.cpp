/*
 * Writes a tree of settings as an XML document, into a buffer or a file. ExportToBuffer parses a
 * template into a DOM, lets ExportToDomDocument fill its root through a writer that also does the
 * layout, and then streams the result through an output callback. ExportAttributeList sorts the
 * attributes of one list and hands them one by one to ExportAttributeInstance, which filters,
 * builds an element and goes back to ExportAttributeList for nested lists or to
 * AddSimpleValueContent for leaves. An element is attached to its parent after its contents are
 * built, so one that turns out unwanted is simply dropped. ConvertingFailures wraps these steps,
 * so a failure leaves as a parse exception with a code or as std::bad_alloc.
 */
#include "AttributeTranslatorForXml.h"

#include <new>
#include <set>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "CapabilityId.h"
#include "DimensionValue.h"
#include "ExceptionClasses.h"
#include "ExceptionSummaryItem.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "InsertSummaryItem.h"
#include "IntegerValue.h"
#include "JtkfParseException.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "MicrosoftXmlParser.h"
#include "Number.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "OrdanDomDocument.h"
#include "QtsySyntax.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "ResolutionValue.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SimpleFile.h"
#include "SortedXmlOutputAttributeComparator.h"
#include "SpecialPageItem.h"
#include "SpecialPagesServices.h"
#include "SpecialPagesSummaryItemList.h"
#include "WideString.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"
#include "XmlDomText.h"
#include "XmlOutputBufferCallback.h"
#include "XmlOutputEscapedVtkqBufferCallback.h"
#include "_com_error.h"

namespace {

namespace DM = DataModelIds;

// Formats with the same arguments that AddSimpleValueContent uses for a single number under range
// syntax, so the bounds look alike whichever way a range came about. Change both together.
CXString WholeNumber(int i) { return Number(i).GetStringValue(0, 0.499999, false, false, true); }

// The function-local static is built on the first call and handed out by reference, so elements
// that need the value do not construct the string again.
const CXString& PreserveValue() {
  static const CXString kcs(u"preserve");
  return kcs;
}

// Fixes the unit of dimension bounds. The bound elements are written with integer syntax and carry
// no unit of their own, so both bounds have to be in the same one.
CXString HundredthsOfMm(const Dimension& kro) {
  return kro.GetStringValue(Dimension::UNITS_HUNDREDTHS_OF_MMS, 0, 0.499999, false, true);
}

// Replaces or adds an integer member of a collection.
void SetIntegerMember(ListValue& roCollection, DM::tagFeatureEnum eFeature, int iValue) {
  // Looking the member up first keeps the collection at one entry per feature: a second call for
  // the same feature swaps the value in place instead of appending another member.
  Attribute* poMember = roCollection.FindAttribute(FeatureId(eFeature));
  if (poMember != nullptr) {
    poMember->SetValue(OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
  } else {
    roCollection.AddAttribute(OdqUniquePtr<Attribute>(
        new Attribute(FeatureId(eFeature), OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)))));
  }
}

}  // namespace

const CXString& AttributeTranslatorForXml::SyntaxAttributeName() {
  static const CXString kcs(u"syntax");
  return kcs;
}

const CXString& AttributeTranslatorForXml::SpaceAttributeName() {
  static const CXString kcs(u"xml:space");
  return kcs;
}

// Cuts white space at both ends and leaves the inside alone: "  a b " becomes "a b", and a text of
// blanks alone becomes empty. A text with nothing to trim is returned without being edited.
CXString AttributeTranslatorForXml::TrimmedText(const CXString& krcsText) {
  const int iLength = krcsText.GetLength();
  // The length test has to come first: for an empty text the other two would read index 0 and
  // index -1.
  if (iLength == 0 || (!plat::iswspace(krcsText[0]) && !plat::iswspace(krcsText[iLength - 1]))) return krcsText;
  CXString csTrimmed(krcsText);
  csTrimmed.TrimLeft();
  csTrimmed.TrimRight();
  return csTrimmed;
}

// The services for special pages may be null. ExportAttributeList then reports a request to expand
// inserts or exceptions and exports the list as it is stored.
AttributeTranslatorForXml::AttributeTranslatorForXml(OdqUniquePtr<AttributeFilter> apoFilter,
                                                     IAttributeFilterCreator& roFilterCreator,
                                                     const FeaturePolicies& kroFeaturePolicies,
                                                     TranslatorUpgradeServices& roUpgradeServices,
                                                     SpecialPagesServices* poSpecialPagesServices,
                                                     bool fFeaturesFirst)
    : AttributeTranslator(std::move(apoFilter)),
      m_roFilterCreator(roFilterCreator),
      m_kroFeaturePolicies(kroFeaturePolicies),
      m_roUpgradeServices(roUpgradeServices),
      m_poSpecialPagesServices(poSpecialPagesServices),
      m_fFeaturesFirst(fFeaturesFirst) {}

AttributeTranslatorForXml::~AttributeTranslatorForXml() = default;

// The file and line recorded are those of this helper, not of its caller, so the method name
// passed in is what tells one context from another.
std::unique_ptr<ExecutionContextBase> AttributeTranslatorForXml::TranslatorContext(const char16_t* kpszMethod,
                                                                                const CXString& krcsText) {
  return std::make_unique<BasicExecutionContext>(ECIE_NOT_SPECIFIED, CXString(__FILE__), CXString(kpszMethod),
                                                 static_cast<DWORD>(__LINE__), false, krcsText);
}

// The variant for a message object: the shared pointer is moved into the context, and no text is
// built here.
std::unique_ptr<ExecutionContextBase> AttributeTranslatorForXml::TranslatorContext(
    const char16_t* kpszMethod, std::shared_ptr<const ExecutionContextMessage> shpoText) {
  return std::make_unique<BasicExecutionContext>(ECIE_NOT_SPECIFIED, CXString(__FILE__), CXString(kpszMethod),
                                                 static_cast<DWORD>(__LINE__), false, std::move(shpoText));
}

// Runs the step and narrows what can come out of it. Shortage of memory leaves as std::bad_alloc,
// a parse exception passes untouched, and other exceptions become a parse exception with the
// caller's code. Calls nest, since ExportAttributeInstance recurses inside its own step; because
// parse exceptions pass through, the code and message of the innermost failure survive the outer
// levels.
void AttributeTranslatorForXml::ConvertingFailures(int32_t eCode, StepRef fnStep) {
  // Declared outside the try block because the handlers only fill it; the throw comes after them,
  // when the caught exception is already gone, so its details must have been copied into this
  // text.
  CXString csMessage;
  try {
    fnStep();
    // Success leaves here. Without this return a step that worked would fall through to the throw
    // at the end.
    return;
  } catch (_com_error& roError) {
    // The XML stand-in short of memory: said as memory, never as a damaged ticket.
    if (roError.Error() == E_OUTOFMEMORY) throw std::bad_alloc();
    csMessage = CXString::FormatString(u"COM Exception caught: %s",
                                       MicrosoftXmlParser::formatCOMExceptionDisplayString(roError).GetLpcwstr());
  } catch (const JtkfParseException&) {
    // Handlers are tried from top to bottom, so this one and the memory handlers must stay above
    // the broader OrdanException and the catch-all, which would otherwise be able to turn them
    // into a new message under another code.
    throw;
  } catch (const std::bad_alloc&) {
    // Memory that ran out is said as memory, never as a damaged ticket.
    throw;
  } catch (const ExceptionOutOfMemory&) {
    throw std::bad_alloc();
  } catch (const OrdanException& kroException) {
    csMessage = CXString::FormatString(u"OrdanException caught. Derived type: '%s' Details:\r\n\r\n%s",
                                       kroException.GetExceptionType().GetLpcwstr(),
                                       OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
  } catch (...) {
    csMessage = CXString(u"This is a non-parser exception.");
  }
  // The message goes in as an argument and not as the format, so a percent sign inside an
  // exception's details is not taken for a placeholder.
  X_THROW_JTKF(eCode, u"%s", csMessage.GetLpcwstr());
}

CXString AttributeTranslatorForXml::GetDebugDisplayString(XmlEncodingEnum eXmlEncoding) {
  switch (eXmlEncoding) {
    case E_RAW_XML_OUTPUT:
      return CXString(u"E_RAW_XML_OUTPUT");
    case E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT:
      return CXString(u"E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT");
  }
  // Reached when a number cast to the enum matches no case. The switch has no default, so a
  // compiler that warns about unhandled enumerators can point at a newly added one, and the return
  // below still yields a text if the report comes back.
  X_UNREACHABLE(
      u"Unrecognized XmlEncodingEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added enum value.",
      static_cast<LONG>(eXmlEncoding), static_cast<LONG>(eXmlEncoding));
  return CXString(u"UNKNOWN!");
}

CXString AttributeTranslatorForXml::GetDebugDisplayString(ExpandInsertsAndExceptionsEnum eExpansion) {
  switch (eExpansion) {
    case E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION:
      return CXString(u"E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION");
    case E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS:
      return CXString(u"E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS");
  }
  X_UNREACHABLE(
      u"Unrecognized ExpandInsertsAndExceptionsEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added enum value.",
      static_cast<LONG>(eExpansion), static_cast<LONG>(eExpansion));
  return CXString(u"UNKNOWN!");
}

CXString AttributeTranslatorForXml::GetDebugDisplayStringForQtsyContextConversionBehavior(
    QtsyContextConversionBehaviorEnum eBehavior) {
  switch (eBehavior) {
    case E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS:
      return CXString(u"E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS");
    case E_CONVERT_XXX_TO_XXX_CONTEXT_ON_EXPORT:
      return CXString(u"E_CONVERT_XXX_TO_XXX_CONTEXT_ON_EXPORT");
    case E_CONVERT_XXX_CONTEXT_ON_IMPORT:
      return CXString(u"E_CONVERT_XXX_CONTEXT_ON_IMPORT");
    case E_ALLOW_ONLY_XXX_ON_IMPORT_AND_ONLY_XXX_CONTEXT_ON_EXPORT:
      return CXString(u"E_ALLOW_ONLY_XXX_ON_IMPORT_AND_ONLY_XXX_CONTEXT_ON_EXPORT");
  }
  X_UNREACHABLE(
      u"Unrecognized QtsyContextConversionBehaviorEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayStringForQtsyContextConversionBehavior() with a recently added enum value.",
      static_cast<LONG>(eBehavior), static_cast<LONG>(eBehavior));
  return CXString(u"UNKNOWN!");
}

// Ignores everything but the parent, so the XML nests just as the settings do.
// ExportAttributeInstance appends the finished element to whatever this returns, which makes it
// the one place that decides where an element lands.
XmlDomElement& AttributeTranslatorForXml::GetParentNode(OrdanDomDocument&, XmlDomElement& roParent, bool,
                                                        const AttributeId&) const {
  return roParent;
}

// Works in two passes: the first looks for a character that has to go, the second builds the copy
// without such characters. Tab, carriage return and line feed stay; other characters below 0x20,
// the values 0xFFFE and 0xFFFF, and surrogates without a partner are dropped. For example 'A',
// 0x01, 'B' becomes "AB" with one character reported.
CXString AttributeTranslatorForXml::RemoveCharactersForbiddenInXml(const CXString& krcsText) {
  const WCHAR* kpsz = krcsText.GetLpcwstr();
  const int iLength = krcsText.GetLength();
  // In UTF-16 a character above 0xFFFF is a high half followed by a low half. 0xD83D 0xDE00 is
  // therefore kept as a pair, while 0xD83D followed by 'A' loses its first unit.
  const auto IsHigh = [](WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; };
  const auto IsLow = [](WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; };
  // Most texts are clean: no copy for them.
  int i = 0;
  for (; i < iLength; ++i) {
    const WCHAR c = kpsz[i];
    if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0xFFFE || c == 0xFFFF) break;
    // The bound is checked before the next unit is read, so a high half at the very end counts as
    // unpaired. The extra increment steps over the low half, which the test below would otherwise
    // take for a stray one.
    if (IsHigh(c) && i + 1 < iLength && IsLow(kpsz[i + 1])) {
      ++i;
      continue;
    }
    if (IsHigh(c) || IsLow(c)) break;
  }
  // Equality means the loop ended without a break. It holds for a pair at the end too: in a text
  // of length 5 with a pair at 3 and 4, the index goes from 3 to 4 to 5.
  if (i == iLength) return krcsText;
  CXString csResult;
  int iDropped = 0;
  for (i = 0; i < iLength; ++i) {
    const WCHAR c = kpsz[i];
    // The pair test must stay ahead of the next one, which drops a surrogate without looking at
    // its neighbours.
    if (IsHigh(c) && i + 1 < iLength && IsLow(kpsz[i + 1])) {
      csResult += c;
      csResult += kpsz[++i];
      continue;
    }
    if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0xFFFE || c == 0xFFFF || IsHigh(c) ||
        IsLow(c)) {
      ++iDropped;
      continue;
    }
    csResult += c;
  }
  // At least one character was dropped whenever this point is reached, so the check reports each
  // time. It prints the cleaned text, which keeps the forbidden characters out of the message as
  // well.
  X_VERIFY((iDropped == 0), u"Dropped %ld character(s) that XML 1.0 does not allow from the text '%s'.",
           static_cast<LONG>(iDropped), csResult.GetLpcwstr());
  return csResult;
}

// Validation details are asked for only when the caller allows validation; otherwise the parser
// gets false and an empty path. A failure in either step, finding the details or building the
// parser, carries the initialization code.
std::unique_ptr<OrdanXmlParser> AttributeTranslatorForXml::CreateParser(ValidationEnum eValidationAllowed) const {
  std::unique_ptr<OrdanXmlParser> apoParser;
  ConvertingFailures(JtkfParseException::XMLEXCEPTION_DURING_JKXML_INITIALIZATION, [&] {
    bool fValidate = false;
    CXString csDtdPath;
    if (eValidationAllowed == EXML_ALLOW_VALIDATION) {
      GetXmlValidationDetails(fValidate, csDtdPath);
    } else {
      X_ASSERT(AttributeTranslatorForXml::EXML_SUPPRESS_VALIDATION == eValidationAllowed);
    }
    apoParser = std::make_unique<MicrosoftXmlParser>(csDtdPath, fValidate);
  });
  return apoParser;
}

// The template's bytes come back through roTemplate along with the document, because
// ExportToBuffer may have to write those very bytes. There is no conversion of failures here; the
// caller runs this inside ConvertingFailures.
std::unique_ptr<XmlDomDocument> AttributeTranslatorForXml::CreateInitialDomDocument(OrdanXmlParser& roParser,
                                                                                    ByteBuffer& roTemplate) const {
  GetXmlTemplate(roTemplate);
  roParser.parse(roTemplate.getLpbyte(), roTemplate.getDword());
  return roParser.getDocument();
}

void AttributeTranslatorForXml::ExportToBuffer(ByteBuffer& roBuffer, XmlEncodingEnum eXmlEncoding,
                                               bool fEnhanceXmlLegibility) const {
  const AttributeFilter& kroFilter = GetAttributeFilter();
  // Lives to the end of the method, so the context covers the creation of the parser as well as
  // the export and the output.
  ExecutionContextLifetime oContext(TranslatorContext(
      u"AttributeTranslatorForXml::ExportToBuffer",
      CXString::FormatString(u"ExportToBuffer( eXmlEncoding=%s, fEnhanceXmlLegibility=%s ) with filter %s",
                             GetDebugDisplayString(eXmlEncoding).GetLpcwstr(),
                             fEnhanceXmlLegibility ? u"True" : u"False",
                             kroFilter.GetDebugDisplayString().GetLpcwstr())));
  // This parser has to outlive the writer's work: it reads the template first and produces the
  // output stream last. The template is the only thing it parses here, and it does so without
  // validation.
  std::unique_ptr<OrdanXmlParser> apoParser = CreateParser(EXML_SUPPRESS_VALIDATION);
  ConvertingFailures(JtkfParseException::DOMEXCEPTION_DURING_NODE_CREATION, [&] {
    ByteBuffer oTemplate;
    std::unique_ptr<XmlDomDocument> apoDocument = CreateInitialDomDocument(*apoParser, oTemplate);
    // The root must be fetched before the next statement, which moves the document into the writer
    // and leaves apoDocument null.
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    std::unique_ptr<OrdanDomDocument> apoWriter =
        CreateOrdanDomDocument(std::move(apoDocument), fEnhanceXmlLegibility);
    ExportToDomDocument(*apoWriter, *apoRoot);
    // Can be decided only after the export, since it asks whether elements ended up under the
    // root. If none did and the template already is the empty document, the template's own bytes
    // are written instead of a serialized DOM.
    const bool fTemplateAsIs =
        IsTemplateTheEmptyDocument() && apoRoot->getNode()->GetNumberOfElementNodes(nullptr) == 0;
    std::unique_ptr<XmlOutputCallback> apoCallback;
    switch (eXmlEncoding) {
      case E_RAW_XML_OUTPUT:
        apoCallback = std::make_unique<XmlOutputBufferCallback>(roBuffer);
        break;
      case E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT:
        apoCallback = std::make_unique<XmlOutputEscapedVtkqBufferCallback>(roBuffer);
        break;
      default:
        X_UNREACHABLE(
            u"Unhandled type of XmlEncodingEnumType (%ld, 0x%lx) supplied. Defaulting to E_RAW_XML_OUTPUT "
            u"behavior, but this should be fixed.",
            static_cast<LONG>(eXmlEncoding), static_cast<LONG>(eXmlEncoding));
        apoCallback = std::make_unique<XmlOutputBufferCallback>(roBuffer);
    }
    X_VERIFY_AS(apoCallback != nullptr, "0 != apoObjectToCollectXml.get()");
    if (!apoCallback) return;
    // The layout is the writer's whitespace alone.
    apoCallback->SetXmlStreamLegibility(false);
    if (fTemplateAsIs) {
      // The bytes still go through the callback, so the form with a PJL comment on each line
      // applies to an empty document too. The end-of-output call is made by hand because
      // convertToXmlStream does not run on this path.
      apoCallback->HandleOutput(oTemplate.getLpbyte(), oTemplate.getDword());
      apoCallback->DoProcessingAtEndOfXmlOutput();
    } else {
      // The stream comes from the parser and not from the writer, so the elements added through
      // the writer must have landed in the parser's own document, not in a copy of it.
      apoParser->convertToXmlStream(*apoCallback);
    }
  });
}

void AttributeTranslatorForXml::ExportFile(const CXString& krcsPath, XmlEncodingEnum eXmlEncoding,
                                           bool fEnhanceXmlLegibility) const {
  ExecutionContextLifetime oContext(TranslatorContext(
      u"AttributeTranslatorForXml::ExportFile",
      CXString::FormatString(u"ExportFile( '%s', eXmlEncoding=%s, fEnhanceXmlLegibility=%s ) with filter %s",
                             krcsPath.GetLpcwstr(), GetDebugDisplayString(eXmlEncoding).GetLpcwstr(),
                             fEnhanceXmlLegibility ? u"True" : u"False",
                             GetAttributeFilter().GetDebugDisplayString().GetLpcwstr())));
  // The whole document is built in memory first. If the export throws, the SimpleFile is not even
  // constructed and a file already at that path is left as it was.
  ByteBuffer oBuffer;
  ExportToBuffer(oBuffer, eXmlEncoding, fEnhanceXmlLegibility);
  SimpleFile oFile(krcsPath, SimpleFile::CEM_AS_STORED);
  oFile.WriteTheFile(oBuffer, SimpleFile::FAA_LEAVE_ATTRIBUTES);
}

// Exports one list in three steps: expand inserts or exceptions if asked to, sort the attributes,
// then write each one, with its context twin in its place where the conversion calls for that. The
// list itself is not changed; replacements are separate attributes.
void AttributeTranslatorForXml::ExportAttributeList(const Settings& kroSettings, const ListValue& kroList,
                                                    const AttributeFilter& kroFilter,
                                                    const SettingIdentifier& kroListId,
                                                    OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                                    QtsyContextConversionBehaviorEnum eConversion,
                                                    ExpandInsertsAndExceptionsEnum eExpansion, bool fTopLevel,
                                                    bool fEndOfDocument) const {
  if (eExpansion == E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS) {
    // A missing service is reported and the code then carries on below, so the rows are exported
    // in their stored form instead of being lost.
    if (m_poSpecialPagesServices == nullptr) {
      X_VERIFY((0 != m_poSpecialPagesServices),
               u"Derived class requested expansion of inserts and exceptions, but did NOT provide a valid "
               u"SpecialPagesServices object on construction. Talk to Selvo if you see this assertion.");
    } else if (kroListId.IsFeatureIdentifier() && !kroList.IsEmpty()) {
      const int32_t iLast = kroListId.IsFeatJob() ? DM::FEAT_JOB : kroListId.GetLeafFeatureEnum();
      if (iLast == DM::FEAT_PAGE_EXCEPTION || iLast == DM::FEAT_PAGE_INSERT) {
        // The expanded rows take the place of the whole list. The return also matters for the
        // layout, because ExportExceptionsOrInserts opens and closes its own level.
        ExportExceptionsOrInserts(kroSettings, kroList, kroFilter, kroListId,
                                  iLast == DM::FEAT_PAGE_EXCEPTION
                                      ? SpecialPageSummaryItem::ORDER_EXCEPTION
                                      : SpecialPageSummaryItem::ORDER_INSERT,
                                  roWriter, roParent, eConversion, fTopLevel, fEndOfDocument);
        return;
      }
    }
  }

  // Output order follows the comparator and not the order in the list. As in any std::set,
  // attributes that the comparator ranks as equal count as one, and the first one put in stays.
  std::set<SortedXmlOutputAttributeComparator::Keyed, SortedXmlOutputAttributeComparator> setSorted;
  const bool fMediaColDatabase = kroListId.IsFeatureIdentifier() &&
                                 kroListId.GetSetting().GetFeatureEnum() == DM::FEAT_MEDIA_COL_DATABASE;
  for (auto apoIt = kroList.GetIterator(); kroList.IsValid(*apoIt); kroList.Increment(*apoIt)) {
    const Attribute& kroAttribute = kroList.GetAttribute(*apoIt);
    const AttributeId& kroId = kroAttribute.GetAttributeId();
    // For the media database the media-col level is left out: the members of each entry go
    // straight into the sorted set. Two entries with members {a, b} and {c} give a, b and c
    // directly under the database. The id type is tested first because the cast to FeatureId is
    // valid for features alone.
    if (fMediaColDatabase && kroId.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
        static_cast<const FeatureId&>(kroId).GetFeatureEnum() == DM::FEAT_MEDIA_COL) {
      const AttributeValue& kravMediaColValueToAdd = kroAttribute.GetAttributeValue();
      if (kravMediaColValueToAdd.IsList()) {
        const ListValue& kroMembers = kravMediaColValueToAdd.GetListValue();
        for (auto apoMember = kroMembers.GetIterator(); kroMembers.IsValid(*apoMember);
             kroMembers.Increment(*apoMember))
          setSorted.emplace(kroMembers.GetAttribute(*apoMember));
        continue;
      }
      // A media-col without a list has no members to lift out; after the report it is sorted and
      // exported like an ordinary attribute.
      X_VERIFY((kravMediaColValueToAdd.IsList()),
               u"Found a media-col Attribute, but somehow it's value isn't a list. It's %s. Talk to Selvo if "
               u"you see "
               u"this message.",
               kravMediaColValueToAdd.GetDumpDisplayString(true).GetLpcwstr());
    }
    setSorted.emplace(kroAttribute);
  }

  // Pairs with DoFormattingAtEndOfList after the loop; the elements written in between belong to
  // this level.
  roWriter.OpenLevel();
  for (const SortedXmlOutputAttributeComparator::Keyed& kroKeyed : setSorted) {
    const Attribute* const kpoAttribute = &kroKeyed.GetAttribute();
    // Declared inside the loop so that a replacement lives until its export is done and the next
    // attribute starts without one.
    OdqUniquePtr<Attribute> apoReplacement;
    const AttributeId& kroId = kpoAttribute->GetAttributeId();
    if ((eConversion == E_CONVERT_XXX_TO_XXX_CONTEXT_ON_EXPORT ||
         eConversion == E_ALLOW_ONLY_XXX_ON_IMPORT_AND_ONLY_XXX_CONTEXT_ON_EXPORT) &&
        kroId.GetAttributeIdType() == AttributeId::AIDTE_FEATURE) {
      const FeatureId& kroFeature = static_cast<const FeatureId&>(kroId);
      OdqUniquePtr<FeatureId> apoTwin = kroFeature.TryToGetCorrespondingContextFeature();
      // A feature without a twin keeps its own id and value, so a conversion changes just those
      // features that have a counterpart.
      if (apoTwin) {
        const Attribute& kroOriginalAttributeToAdd = *kpoAttribute;
        // The twin takes a single value where this feature holds a list, so a list of one is
        // unwrapped: {A} becomes the twin with value A. An empty list yields no replacement and
        // goes out under its own id, and so does a list of two or more, after a report.
        if (kroFeature.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES) {
          if (!kroOriginalAttributeToAdd.GetAttributeValue().IsList()) {
            X_VERIFY(kroOriginalAttributeToAdd.GetAttributeValue().IsList());
          } else {
            const ListValue& kro1setOfListValue =
                kroOriginalAttributeToAdd.GetAttributeValue().GetListValue();
            if (kro1setOfListValue.GetSize() > 1) {
              X_VERIFY((kro1setOfListValue.GetSize() <= 1),
                       u"Expecting the child of this 1setOf collection, %s, to have at most 1 child, but it "
                       u"has %ld "
                       u"children! Something is wrong with the algorithm. Tell Selvo if you see this.",
                       kroId.GetDumpDisplayString(true).GetLpcwstr(),
                       static_cast<LONG>(kro1setOfListValue.GetSize()));
            } else if (kro1setOfListValue.GetSize() == 1) {
              auto apo1setOfListValueIterator = kro1setOfListValue.GetIterator();
              if (!kro1setOfListValue.IsValid(*apo1setOfListValueIterator)) {
                X_VERIFY_AS(kro1setOfListValue.IsValid(*apo1setOfListValueIterator),
                            "kro1setOfListValue.IsValid( *apo1setOfListValueIterator )");
              } else {
                // The value is cloned because the new attribute owns what it is given, while the
                // original stays in the settings.
                apoReplacement.reset(
                    new Attribute(*apoTwin, kro1setOfListValue.GetAttribute(*apo1setOfListValueIterator)
                                                .GetAttributeValue()
                                                .Clone()));
              }
            }
          }
        } else {
          apoReplacement.reset(
              new Attribute(*apoTwin, kroOriginalAttributeToAdd.GetAttributeValue().Clone()));
        }
      }
    }
    // The order was settled before the swap, so a twin stands where its original sorted. The
    // child's identifier, on the other hand, is derived from the twin's id, and the filter
    // therefore judges the twin.
    ExportAttributeInstance(kroSettings, apoReplacement ? *apoReplacement : *kpoAttribute, kroFilter,
                            kroListId, roWriter, roParent, eConversion, eExpansion, fTopLevel,
                            fEndOfDocument);
  }
  roWriter.DoFormattingAtEndOfList(roParent, fEndOfDocument);
}

void AttributeTranslatorForXml::ExportAttributeInstance(
    const Settings& kroSettings, const Attribute& kroAttribute, const AttributeFilter& kroFilter,
    const SettingIdentifier& kroParentId, OrdanDomDocument& roWriter, XmlDomElement& roParent,
    QtsyContextConversionBehaviorEnum eConversion, ExpandInsertsAndExceptionsEnum eExpansion, bool fTopLevel,
    bool) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  // First of two gates: an unspecified value goes out only if the filter does no filtering or
  // explicitly lets it through. The second gate, below, needs the child's full identifier and asks
  // whether the setting takes part at all.
  if (!kroValue.IsSpecified() && !kroFilter.IsNoFiltering() &&
      !kroFilter.MayExportUnspecifiedAttribute(kroSettings, kroAttribute))
    return;
  const SettingIdentifier oChildId =
      GetUpdatedContextForAttribute(kroParentId, kroAttribute.GetAttributeId(), false);
  const bool fIsList = kroValue.IsList();
  if (!kroFilter.IsNoFiltering() && !kroFilter.MayParticipateInExport(oChildId, fIsList)) return;
  XmlDomElement& roTarget = GetParentNode(roWriter, roParent, fTopLevel, kroAttribute.GetAttributeId());

  // For nested lists this runs inside the same call one level up, so each level builds its element
  // completely before the level above attaches it.
  ConvertingFailures(JtkfParseException::DOMEXCEPTION_DURING_NODE_CREATION, [&] {
    // The keyword is just a starting value; CreateElementNodeForAttribute overwrites it before
    // AddSimpleValueContent reads it.
    QtsySyntax oSyntax(QtsySyntax::EQTSY_KEYWORD);
    std::unique_ptr<XmlDomElement> apoElement = CreateElementNodeForAttribute(
        roWriter.GetDomDocument(), kroAttribute.GetAttributeId(), oChildId.GetSetting(), kroValue, oSyntax);
    bool fWrite = true;
    if (fIsList) {
      // The children are written into an element that is not yet part of the document. They are no
      // longer top level, whatever this attribute was.
      ExportAttributeList(kroSettings, kroValue.GetListValue(), kroFilter, oChildId, roWriter, *apoElement,
                          eConversion, eExpansion, false, false);
      if (!apoElement->getNode()->hasChildNodes()) fWrite = AllowEmptyListsToBeExported();
    } else {
      fWrite = AddSimpleValueContent(kroAttribute, kroFilter, kroParentId, oChildId, roWriter, *apoElement,
                                     oSyntax);
    }
    if (!fWrite) return;
    // Runs only once the element is sure to be written, and before the append, so the white space
    // lands in front of the element and a dropped element leaves none behind.
    roWriter.DoFormattingBeforeAddingNode(roTarget);
    roTarget.appendChild(*apoElement);
  });
}

// Fills the element with the text or child elements of one leaf. False tells
// ExportAttributeInstance to drop the element, which it has not attached yet.
bool AttributeTranslatorForXml::AddSimpleValueContent(const Attribute& kroAttribute,
                                                      const AttributeFilter& kroFilter,
                                                      const SettingIdentifier& kroParentId,
                                                      const SettingIdentifier& kroChildId,
                                                      OrdanDomDocument& roWriter, XmlDomElement& roElement,
                                                      const QtsySyntax& kroSyntax) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  switch (kroValue.GetAttributeValueType()) {
    case AttributeValue::AVTE_OPTION:
    case AttributeValue::AVTE_INTEGER:
    case AttributeValue::AVTE_DIMENSION:
    case AttributeValue::AVTE_STRING:
    case AttributeValue::AVTE_BOOLEAN:
    case AttributeValue::AVTE_BYTES:
    case AttributeValue::AVTE_DATETIME: {
      const CXString csText = kroValue.GetAsQtsyString();
      // Of the types handled here, options and strings take their syntax from the setting, so they
      // can arrive with range syntax. A single number then becomes a range with equal bounds: 5 is
      // written as lower 5 and upper 5. If the formatter yields no text, the attribute is left
      // out.
      if (kroSyntax.GetLeafSyntax().GetSyntaxEnum() == QtsySyntax::EQTSY_RANGE) {
        const CXString csBound = Number(csText, false).GetStringValue(0, 0.499999, false, false, true);
        if (csBound.IsEmpty()) return false;
        CreateAndAddRangeElements(roWriter, roElement, csBound, csBound);
        return true;
      }
      // An option inside a list of values may name a feature. The filter is then asked about that
      // named feature, since the earlier checks judged only the list item and its parent.
      if (kroValue.GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
          kroAttribute.GetAttributeId().GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM) {
        const AttributeId& kroHeld = static_cast<const OptionValue&>(kroValue).GetValue();
        if (kroHeld.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
            kroFilter.FiltersFeatureListItems() &&
            !kroFilter.MayFeatureListItemParticipateInExport(kroParentId, kroChildId,
                                                             static_cast<const FeatureId&>(kroHeld)))
          return false;
      }
      // Applies to strings alone; an empty text from another type is still written as an element
      // with an empty text node.
      if (kroValue.GetAttributeValueType() == AttributeValue::AVTE_STRING && csText.IsEmpty() &&
          !AllowEmptyStringValuesToBeExported())
        return false;
      std::unique_ptr<XmlDomText> apoText =
          roWriter.GetDomDocument().createTextNode(RemoveCharactersForbiddenInXml(csText));
      roElement.appendChild(*apoText);
      return true;
    }
    case AttributeValue::AVTE_RANGEOFINTEGER: {
      const auto& kro = static_cast<const RangeOfIntegerValue&>(kroValue);
      CreateAndAddRangeElements(roWriter, roElement, WholeNumber(kro.GetLowerBound()),
                                WholeNumber(kro.GetUpperBound()));
      return true;
    }
    case AttributeValue::AVTE_RANGEOFDIMENSION: {
      const auto& kro = static_cast<const RangeOfDimensionValue&>(kroValue);
      // Dimension bounds are converted to hundredths of a millimetre before they are written,
      // because CreateAndAddRangeElements labels both bounds as integers.
      CreateAndAddRangeElements(roWriter, roElement, HundredthsOfMm(kro.GetLowerBound()),
                                HundredthsOfMm(kro.GetUpperBound()));
      return true;
    }
    case AttributeValue::AVTE_RESOLUTION:
      CreateAndAddResolutionElements(roWriter, roElement, kroValue);
      return true;
    default:
      X_UNREACHABLE(u"Not expecting to encounter this syntax (%s) in this block!",
                    kroValue.GetTypeDebugDisplayString().GetLpcwstr());
      return false;
  }
}

// Writes one element per summary row instead of one per stored entry. Each row points to an entry
// by index; that entry is adjusted in a copy of the list and exported at once. Rows that do not
// fit the list or the expected type are reported and skipped, and the rest still go out.
void AttributeTranslatorForXml::ExportExceptionsOrInserts(
    const Settings& kroSettings, const ListValue& kroList, const AttributeFilter& kroFilter,
    const SettingIdentifier& kroListId, int32_t eOrder, OrdanDomDocument& roWriter, XmlDomElement& roParent,
    QtsyContextConversionBehaviorEnum eConversion, bool fTopLevel, bool fEndOfDocument) const {
  const auto eSummaryType = static_cast<SpecialPageSummaryItem::OrderEnum>(eOrder);
  X_ASSERT((eSummaryType == SpecialPageSummaryItem::ORDER_INSERT) ||
           (eSummaryType == SpecialPageSummaryItem::ORDER_EXCEPTION));
  X_ASSERT(0 != m_poSpecialPagesServices);
  if (m_poSpecialPagesServices == nullptr) return;
  SpecialPagesSummaryItemList oSummary;
  // The returned object is not used again by name but is held to the end of the method, so
  // whatever the rows may refer to in it stays alive while they are read.
  const std::unique_ptr<const SpecialPagesServices> apoServices = SpecialPagesServices::PopulateSummaryList(
      *m_poSpecialPagesServices, kroSettings, eSummaryType, oSummary);
  // The settings are never changed: the rows' positions go into a copy.
  const OdqUniquePtr<AttributeValue> apoCopy = kroList.Clone();
  ListValue& roCopy = apoCopy->GetListValue();
  // Can be read once: the loop changes members inside the entries but does not add or remove
  // entries, so the count and the indexes stay valid.
  const unsigned int sizeAttributeList = roCopy.GetSize();

  roWriter.OpenLevel();
  unsigned int uiRow = 0;
  // uiRow counts skipped rows too, because the increment sits in the loop header; it serves only
  // the message below.
  for (oSummary.ResetIndex(); oSummary.HasMoreItems(); ++uiRow) {
    const SpecialPageSummaryItem& kroRow = oSummary.GetNextItem();
    // Output follows the summary, not the settings: rows with indexes 2, 0, 1 write the third
    // entry first. Should two rows name the same index, the second overwrites the positions set by
    // the first, so the export has to stay inside the loop.
    const unsigned int uiChildListItemIndex = kroRow.GetSpecialPageItem().GetIndexInSettings();
    if (!((uiChildListItemIndex < sizeAttributeList) && (sizeAttributeList > 0))) {
      X_VERIFY(((uiChildListItemIndex < sizeAttributeList) && (sizeAttributeList > 0)),
               u"SpecialPageSummaryItem[%ld] for %s returned a corresponding Settings index of %ld, but the "
               u"list is "
               u"either empty (%s) or too small for that index (size %ld). This item will be skipped. Talk "
               u"to Selvo "
               u"if you see this message.",
               static_cast<LONG>(uiRow), kroListId.GetDumpDisplayString().GetLpcwstr(),
               static_cast<LONG>(uiChildListItemIndex), sizeAttributeList == 0 ? u"True" : u"False",
               static_cast<LONG>(sizeAttributeList));
      continue;
    }
    Attribute* pattrCorrespondingChildList = roCopy.FindAttributeByIndex(uiChildListItemIndex);
    if (pattrCorrespondingChildList == nullptr) {
      X_VERIFY(pattrCorrespondingChildList != 0);
      continue;
    }
    AttributeValue& ravCorrespondingChildLlistValue = pattrCorrespondingChildList->GetAttributeValue();
    if (AttributeValue::AVTE_LISTOFATTRIBUTES != ravCorrespondingChildLlistValue.GetAttributeValueType()) {
      X_VERIFY(
          (AttributeValue::AVTE_LISTOFATTRIBUTES == ravCorrespondingChildLlistValue.GetAttributeValueType()),
          u"Expecting the child list of Inserts or Exceptions (%s) to be a ListOfAttributes, but it's %s.",
          kroListId.GetDumpDisplayString().GetLpcwstr(),
          ravCorrespondingChildLlistValue.GetDumpDisplayString(true).GetLpcwstr());
      continue;
    }
    ListValue& roCollection = ravCorrespondingChildLlistValue.GetListValue();
    if (eSummaryType == SpecialPageSummaryItem::ORDER_INSERT) {
      const auto* kpoInsertSummaryItem = dynamic_cast<const InsertSummaryItem*>(&kroRow);
      if (kpoInsertSummaryItem == nullptr) {
        X_VERIFY(0 != kpoInsertSummaryItem);
        continue;
      }
      // Page and count come from the summary row and replace what the entry held, so the element
      // shows the position worked out for this row.
      SetIntegerMember(roCollection, DM::FEAT_INSERT_AFTER_PAGE_NUMBER,
                       static_cast<int>(kpoInsertSummaryItem->GetAfterPage()));
      SetIntegerMember(roCollection, DM::FEAT_INSERT_COUNT, kpoInsertSummaryItem->GetQuantity());
    } else {
      const auto* kpoExceptionSummaryItem = dynamic_cast<const ExceptionSummaryItem*>(&kroRow);
      if (kpoExceptionSummaryItem == nullptr) {
        X_VERIFY(0 != kpoExceptionSummaryItem);
        continue;
      }
      const PageRange& kroRange = kpoExceptionSummaryItem->GetPageRange();
      const int iFrom = static_cast<int>(kroRange.GetFrom());
      const int iTo = static_cast<int>(kroRange.GetTo());
      // The entry's whole page list gives way to a single range for this row. The bounds are put
      // in ascending order, so a row from 9 to 4 is written as 4 to 9.
      OdqUniquePtr<AttributeValue> apoPages(new ListOfValues());
      apoPages->GetListValue().AddAttribute(OdqUniquePtr<Attribute>(
          new Attribute(ListOfValuesItemId(0), OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(
                                                   iFrom < iTo ? iFrom : iTo, iFrom < iTo ? iTo : iFrom)))));
      Attribute* poPages = roCollection.FindAttribute(FeatureId(DM::FEAT_PAGES));
      if (poPages != nullptr) {
        poPages->SetValue(std::move(apoPages));
      } else {
        roCollection.AddAttribute(
            OdqUniquePtr<Attribute>(new Attribute(FeatureId(DM::FEAT_PAGES), std::move(apoPages))));
      }
    }
    // Expansion is switched off for the entry itself, so lists nested inside it are exported as
    // stored and do not come back into this method.
    ExportAttributeInstance(kroSettings, *pattrCorrespondingChildList, kroFilter, kroListId, roWriter,
                            roParent, eConversion, E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, fTopLevel,
                            fEndOfDocument);
  }
  roWriter.DoFormattingAtEndOfList(roParent, fEndOfDocument);
}

// Picks the element's name from the id alone. Features and capabilities use their unique names,
// apart from two features written under their "supported" names; list items share the name
// "value", so an item's index does not appear in the XML.
std::unique_ptr<XmlDomElement> AttributeTranslatorForXml::ConvertToElementNode(
    XmlDomDocument& roDocument, const AttributeId& kroAttributeId) const {
  CXString csElementNodeName;
  switch (kroAttributeId.GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      csElementNodeName = static_cast<const FeatureId&>(kroAttributeId).GetUniqueName();
      if (csElementNodeName.Compare(u"tray-feed-allowable") == 0) {
        csElementNodeName = CXString(u"tray-feed-supported");
      } else if (csElementNodeName.Compare(u"input-tray-allowable") == 0) {
        csElementNodeName = CXString(u"input-tray-supported");
      }
      break;
    }
    case AttributeId::AIDTE_CAPABILITY:
      csElementNodeName = static_cast<const CapabilityId&>(kroAttributeId).GetUniqueName();
      break;
    case AttributeId::AIDTE_LISTOFVALUESITEM:
      csElementNodeName = CXString(u"value");
      break;
    default:
      // An id of another type has no element name. The callers in this export path run inside
      // ConvertingFailures, so the exception reaches the outside as a parse exception.
      X_THROW(ExceptionInappropriateAttributeId,
              u"The type of AttributeId (%s) is not allowed in this method",
              kroAttributeId.GetDumpDisplayString(true).GetLpcwstr());
  }
  X_ASSERT(!csElementNodeName.IsEmpty());
  return roDocument.createElement(csElementNodeName);
}

// The type of the value settles the syntax, except for options and strings, where the setting is
// consulted because the value alone does not tell enough.
QtsySyntax AttributeTranslatorForXml::ConvertToQtsySyntax(const AttributeValue& kroValue,
                                                          const SettingId& kroSetting) {
  switch (kroValue.GetAttributeValueType()) {
    case AttributeValue::AVTE_OPTION: {
      if (kroSetting.GetAttributeIdType() == AttributeId::AIDTE_CAPABILITY) {
        const DM::CapabilityTypeEnum eType =
            static_cast<const CapabilityId&>(kroSetting).GetCapabilityTypeEnum();
        // For these three kinds of capability the options are written as keywords, without looking
        // at the syntax the setting declares.
        if (eType == DM::CAPTYPE_SUPPORTED_FEATURES || eType == DM::CAPTYPE_REQUIRED_FEATURES ||
            eType == DM::CAPTYPE_USER_DEFINABLE)
          return QtsySyntax(QtsySyntax::EQTSY_KEYWORD);
      }
      const QtsySyntax oLeaf = kroSetting.GetQtsySyntax().GetLeafSyntax();
      // The setting allows either form, but an element must state one. An option generated at run
      // time is labelled a name and one known beforehand a keyword.
      if (oLeaf.GetSyntaxEnum() != QtsySyntax::EQTSY_KEYWORD_OR_NAME) return oLeaf;
      const bool fRunTime =
          static_cast<const OptionValue&>(kroValue).GetValue().IsDynamicallyGeneratedAttributeId();
      return QtsySyntax(fRunTime ? QtsySyntax::EQTSY_NAME : QtsySyntax::EQTSY_KEYWORD);
    }
    case AttributeValue::AVTE_STRING:
      return kroSetting.GetQtsySyntax().GetSimpleSyntax(true);
    case AttributeValue::AVTE_INTEGER:
      return QtsySyntax(QtsySyntax::EQTSY_INTEGER);
    case AttributeValue::AVTE_DIMENSION:
      return QtsySyntax(QtsySyntax::EQTSY_DIMENSION);
    case AttributeValue::AVTE_BOOLEAN:
      return QtsySyntax(QtsySyntax::EQTSY_BOOLEAN);
    case AttributeValue::AVTE_RANGEOFINTEGER:
      return QtsySyntax(QtsySyntax::EQTSY_RANGE);
    case AttributeValue::AVTE_RANGEOFDIMENSION:
      return QtsySyntax(QtsySyntax::EQTSY_RANGEOFDIMENSION);
    case AttributeValue::AVTE_RESOLUTION:
      return QtsySyntax(QtsySyntax::EQTSY_RESOLUTION);
    case AttributeValue::AVTE_LISTOFVALUES:
      return QtsySyntax(QtsySyntax::EQTSY_1SETOF);
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      return QtsySyntax(QtsySyntax::EQTSY_COLLECTION);
    case AttributeValue::AVTE_BYTES:
      return QtsySyntax(QtsySyntax::EQTSY_OCTETSTRING);
    case AttributeValue::AVTE_DATETIME:
      return QtsySyntax(QtsySyntax::EQTSY_DATETIME);
    default:
      X_THROW(ExceptionUnhandledSyntax,
              u"The type of AttributeValue (%s) is not currently handled by this method.",
              kroValue.GetTypeDebugDisplayString().GetLpcwstr());
  }
}

// Creates the element with its name and syntax but without content. The syntax also goes back
// through roSyntax, because the caller needs it to decide how to write the value.
std::unique_ptr<XmlDomElement> AttributeTranslatorForXml::CreateElementNodeForAttribute(
    XmlDomDocument& roDocument, const AttributeId& kroAttributeId, const SettingId& kroSetting,
    const AttributeValue& kroValue, QtsySyntax& roSyntax) const {
  std::unique_ptr<XmlDomElement> apoElement = ConvertToElementNode(roDocument, kroAttributeId);
  roSyntax = ConvertToQtsySyntax(kroValue, kroSetting);
  apoElement->setAttribute(SyntaxAttributeName(), roSyntax.GetSyntaxString());
  // Marks texts whose white space counts, so that an XML reader honouring xml:space keeps their
  // blanks.
  if (roSyntax.RequiresQtsySpacePreserve())
    apoElement->setAttribute(SpaceAttributeName(), PreserveValue());
  return apoElement;
}

// Builds a complete leaf element and appends it to the parent. The text goes through the same
// character filter as the values in AddSimpleValueContent.
void AttributeTranslatorForXml::CreateAndAddSimpleElement(OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                                          const CXString& krcsName,
                                                          const QtsySyntax& kroSyntax,
                                                          const CXString& krcsText) {
  XmlDomDocument& roDocument = roWriter.GetDomDocument();
  std::unique_ptr<XmlDomElement> apoElement = roDocument.createElement(krcsName);
  apoElement->setAttribute(SyntaxAttributeName(), kroSyntax.GetSyntaxString());
  if (kroSyntax.RequiresQtsySpacePreserve())
    apoElement->setAttribute(SpaceAttributeName(), PreserveValue());
  std::unique_ptr<XmlDomText> apoText = roDocument.createTextNode(RemoveCharactersForbiddenInXml(krcsText));
  apoElement->appendChild(*apoText);
  // The layout must be written before the append; afterwards the white space would follow the
  // element instead of preceding it.
  roWriter.DoFormattingBeforeAddingNode(roParent);
  roParent.appendChild(*apoElement);
}

// Writes the bounds as two child elements, lower first, in a level of their own: 3 and 7 give a
// lower-bound of 3 and an upper-bound of 7. The bounds are written as given; putting them in order
// is up to the caller.
void AttributeTranslatorForXml::CreateAndAddRangeElements(OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                                          const CXString& krcsLower,
                                                          const CXString& krcsUpper) {
  static const CXString kcsLower(u"lower-bound");
  static const CXString kcsUpper(u"upper-bound");
  const QtsySyntax oInteger(QtsySyntax::EQTSY_INTEGER);
  roWriter.OpenLevel();
  CreateAndAddSimpleElement(roWriter, roParent, kcsLower, oInteger, krcsLower);
  CreateAndAddSimpleElement(roWriter, roParent, kcsUpper, oInteger, krcsUpper);
  roWriter.DoFormattingAtEndOfList(roParent, false);
}

void AttributeTranslatorForXml::CreateAndAddResolutionElements(OrdanDomDocument& roWriter,
                                                               XmlDomElement& roParent,
                                                               const AttributeValue& kroResolution) {
  // The cast is unchecked, so the caller must have established the type; AddSimpleValueContent
  // calls this from its resolution case.
  const auto& kro = static_cast<const ResolutionValue&>(kroResolution);
  const QtsySyntax oInteger(QtsySyntax::EQTSY_INTEGER);
  roWriter.OpenLevel();
  CreateAndAddSimpleElement(roWriter, roParent, CXString(u"cross-feed"), oInteger,
                            WholeNumber(kro.GetCrossFeedValue()));
  CreateAndAddSimpleElement(roWriter, roParent, CXString(u"feed-direction"), oInteger,
                            WholeNumber(kro.GetFeedValue()));
  // The units go out as the plain number of the value's unit, next to the two figures they belong
  // to, which are not converted.
  CreateAndAddSimpleElement(roWriter, roParent, CXString(u"units"), oInteger, WholeNumber(kro.GetUnits()));
  roWriter.DoFormattingAtEndOfList(roParent, false);
}
