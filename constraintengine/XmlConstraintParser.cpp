/*
 * Turns constraint XML in memory into relationship definitions by recursive descent over a DOM
 * tree. Each relationship element gets an XmlConstraintRelationship, and each if or then with
 * content gets a short-lived condition builder that collects facts before it generates a
 * condition. Failure takes two routes: a format error throws and ends the whole import, while a
 * refusal sets m_fRelationshipRefused, which makes the nested walks stop and costs only the
 * current relationship. That flag and m_csRelationshipId are state of the current relationship and
 * are set anew for each one; the budget lasts as long as the parser.
 */
#include "XmlConstraintParser.h"

#include <algorithm>
#include <memory>

#include "AttributeStringConverter.h"
#include "ByteBuffer.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "MicrosoftXmlParser.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "XmlConstraintConditionBuilder.h"
#include "XmlConstraintVocabulary.h"
#include "XmlConstraintRelationship.h"
#include "XmlConstraintValueKeywords.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNamedNodeMap.h"
#include "XmlDomNode.h"

namespace DM = DataModelIds;
using V = XmlConstraintVocabulary;

namespace {

// The attribute's text; false when the element does not carry it.
bool NamedAttribute(XmlDomNode& roNode, V::KeywordEnum eName, CXString& rcsValue) {
  // On false, rcsValue keeps what the caller put there, so an optional attribute may be read
  // without testing the result. An attribute that is present but empty still counts as carried and
  // returns true with its text.
  std::unique_ptr<XmlDomNamedNodeMap> apoAttributes = roNode.getAttributes();
  if (!apoAttributes || !apoAttributes->hasItems()) return false;
  std::unique_ptr<XmlDomNode> apoItem = apoAttributes->getNamedItem(V::GetKeyword(eName));
  if (!apoItem || !apoItem->isValid()) return false;
  rcsValue = apoItem->getNodeValue();
  return true;
}

// Calls visit(child, name) for every child node in document order.
template <class Visit>
void ForEachChild(XmlDomNode& roNode, Visit visit) {
  // The walk goes on while visit returns true; false ends it at once, which is how a refusal skips
  // the remaining siblings. The next sibling is fetched through the current child before the
  // assignment releases that child, so visit must not keep a reference to the node it is given.
  for (std::unique_ptr<XmlDomNode> apoChild = roNode.getFirstChild(); apoChild && apoChild->isValid();
       apoChild = apoChild->getNextSibling()) {
    if (!visit(*apoChild, apoChild->getNodeName())) return;
  }
}

// The lower and upper bound children of a range, 0 where one is missing,
// smaller first.
void ReadBounds(XmlDomNode& roRange, LONG& rlMin, LONG& rlMax) {
  // Bounds may come in either order, and a repeated bound overwrites the earlier one. The 0 for a
  // missing bound takes part in the ordering: an upper bound of 500 alone gives 0 to 500, but an
  // upper bound of -500 alone gives -500 to 0.
  LONG lLower = 0, lUpper = 0;
  ForEachChild(roRange, [&](XmlDomNode& roChild, const CXString& krcsName) {
    if (V::Is(krcsName, V::XMLK_LOWER_BOUND))
      lLower = XmlConstraintValueKeywords::Rounded(roChild.GetTextValue());
    else if (V::Is(krcsName, V::XMLK_UPPER_BOUND))
      lUpper = XmlConstraintValueKeywords::Rounded(roChild.GetTextValue());
    else
      X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unrecognized child element: %s",
              krcsName.GetLpcwstr());
    return true;
  });
  // Ordering here lets callers pass the pair on to the builder, which requires lower no greater
  // than upper: a lower bound of 500 with an upper bound of 100 comes out as 100 and 500.
  rlMin = std::min(lLower, lUpper);
  rlMax = std::max(lLower, lUpper);
}

}  // namespace

// The integrator and the three handlers are held by reference and must outlive the parser. The
// relationship id given here serves only until the first relationship is read, which replaces it;
// it matters when one of the public Read methods is called directly. The budget starts at zero and
// is not reset later, so documents read through the same parser share one allowance of run-time
// values.
XmlConstraintParser::XmlConstraintParser(IConstraintsIntegratorMkII& roConstraintsIntegrator,
                                         MediaSizeRangeConditionHandler& roMediaSizeRangeConditionHandler,
                                         MediaSizeTypeConditionHandler& roMediaSizeTypeConditionHandler,
                                         TrayMediaTypeHandler& roTrayMediaTypeHandler, bool fThrowOnParseError,
                                         const CXString& krcsRelationshipId)
    : m_roConstraintsIntegrator(roConstraintsIntegrator),
      m_roMediaSizeRangeConditionHandler(roMediaSizeRangeConditionHandler),
      m_roMediaSizeTypeConditionHandler(roMediaSizeTypeConditionHandler),
      m_roTrayMediaTypeHandler(roTrayMediaTypeHandler),
      m_fThrowOnParseError(fThrowOnParseError),
      m_csRelationshipId(krcsRelationshipId),
      m_fRelationshipRefused(false) {}

XmlConstraintParser::~XmlConstraintParser() = default;

// A false result does not tell a document that failed to parse from one that was read to its end
// with a relationship refused. In both cases the definitions already handed over stay with the
// integrator, so a caller must not take false to mean that nothing changed.
bool XmlConstraintParser::ParseAndAddConstraints(const ByteBuffer& kroBuffer) {
  try {
    MicrosoftXmlParser oParser(CXString(u"ConstraintParser"), false);
    oParser.parse(kroBuffer.getLpbyte(), kroBuffer.getDword());
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    if (!apoDocument) return false;
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (!apoRoot || !apoRoot->isValid()) return false;
    std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
    if (!apoRootNode || !apoRootNode->isValid()) return false;
    return WalkDomTreeAndAddConstraints(*apoRootNode);
  } catch (const ExceptionXMLConstraintVersionMismatch&) {
    throw;
  } catch (...) {
    return false;
  }
}

// Called directly, this lets format errors out to the caller; ParseAndAddConstraints turns them
// into false.
bool XmlConstraintParser::WalkDomTreeAndAddConstraints(XmlDomNode& roRoot) {
  CXString csVersion;
  if (!roRoot.GetAttribute(V::GetKeyword(V::XMLK_VERSION), csVersion))
    X_THROW(ExceptionXMLConstraintFileParseFailed,
            u"Error parsing constraint file:  root element missing 'version' attribute.");
  // Once false it stays false, but the loop goes on: with three relationships and the second
  // refused, the first and third are still handed over and the result is false.
  bool fEverythingHandedOver = true;
  ForEachChild(roRoot, [&](XmlDomNode& roChild, const CXString& krcsName) {
    if (V::Is(krcsName, V::XMLK_HASH_COMMENT)) return true;
    if (!V::Is(krcsName, V::XMLK_INTER_ATTRIBUTE_RELATIONSHIP))
      X_THROW(ExceptionXMLConstraintFileParseFailed,
              u"Error parsing constraint file:  Expecting <inter-attribute-relationship> element.");
    CXString csId, csType;
    // The id is optional: without it csId stays empty and the relationship is read all the same.
    // The type is required, because it decides how the then element is read.
    NamedAttribute(roChild, V::XMLK_ID, csId);
    if (!NamedAttribute(roChild, V::XMLK_RELATIONSHIP_TYPE, csType))
      X_THROW(ExceptionXMLConstraintFileParseFailed,
              u"Error parsing constraint file:  <inter-attribute-relationship> element missing 'relationship-type' "
              u"attribute.");
    if (!CreateConstraintFromInterAttributeRelationshipNode(roChild, csType, V::Is(csType, V::XMLK_REMOVE_CONSTRAINT),
                                                            csId))
      fEverythingHandedOver = false;
    return true;
  });
  return fEverythingHandedOver;
}

bool XmlConstraintParser::CreateConstraintFromInterAttributeRelationshipNode(XmlDomNode& roRelationship,
                                                                             const CXString& krcsRelationshipType,
                                                                             bool /*fRemove*/,
                                                                             const CXString& krcsRelationshipId) {
  // Both members must be set before any child is read. The id goes into the builders and the
  // context messages, and a refusal left over from the preceding relationship would stop this one
  // after its first child.
  m_csRelationshipId = krcsRelationshipId;
  m_fRelationshipRefused = false;
  // The relationship knows a removal by its type, as the walk does.
  XmlConstraintRelationship oRelationship(m_roConstraintsIntegrator, krcsRelationshipId, krcsRelationshipType);
  // Taken from the type before the walk, so the choice between a disable condition and an ordinary
  // target does not depend on the order of the children.
  const bool fUiStateRestriction = oRelationship.IsUiStateRestriction();
  ForEachChild(roRelationship, [&](XmlDomNode& roChild, const CXString& krcsName) {
    const bool fIf = V::Is(krcsName, V::XMLK_IF);
    const bool fThen = V::Is(krcsName, V::XMLK_THEN);
    // This test comes before the others because a disable condition is built whatever the facts:
    // an empty then of a ui-state restriction would otherwise yield a target.
    if ((fIf || fThen) && !roChild.hasChildNodes()) {
      oRelationship.RefuseForFormatError(CXString(u"an empty <if> or <then>"));
      m_fRelationshipRefused = true;
    } else if (fIf) {
      // Each if has a builder of its own, so its facts cannot mix with those of another if, and
      // each adds one trigger. Unlike a then, an if adds nothing to the relationship's options,
      // even when it tests UI states.
      XmlConstraintConditionBuilder oBuilder(m_roConstraintsIntegrator, m_roMediaSizeRangeConditionHandler,
                                             m_roMediaSizeTypeConditionHandler, m_roTrayMediaTypeHandler,
                                             m_csRelationshipId, m_oBudget);
      PopulateConditionBuilder(roChild, oBuilder);
      if (oBuilder.IsRefused()) m_fRelationshipRefused = true;
      if (!m_fRelationshipRefused) oRelationship.AddTrigger(oBuilder.GenerateCondition());
    } else if (V::Is(krcsName, V::XMLK_ALWAYS)) {
      oRelationship.AddAlways();
    } else if (fThen && fUiStateRestriction) {
      // The options are passed by reference, so the disable behaviour of the UI states is merged
      // into the same object that a relationship-options element fills. Neither replaces what the
      // other put there.
      oRelationship.SetDisableTarget(ReadDisableCondition(roChild, oRelationship.GetOptions()));
    } else if (fThen) {
      oRelationship.SetTarget(ReadCondition(roChild, oRelationship.GetOptions()));
    } else if (V::Is(krcsName, V::XMLK_RELATIONSHIP_OPTIONS)) {
      ReadConstraintOptions(roChild, oRelationship.GetOptions());
    } else if (!V::IsAuthoringElementName(krcsName)) {
      X_THROW(ExceptionXMLConstraintFileParseFailed,
              u"Error parsing constraint file:  unrecognized child element of <inter-attribute-relationship>: %s",
              krcsName.GetLpcwstr());
    }
    // The first refusal ends the walk, so later children are not read, and an error in their
    // format goes unnoticed.
    return !m_fRelationshipRefused;
  });
  // The refusal has to reach the relationship before Finish, whose result tells the caller whether
  // the definition was handed over. A refused then has passed an empty pointer as its target by
  // now. A format error thrown during the walk leaves this method before Finish is called.
  if (m_fRelationshipRefused) oRelationship.Refuse();
  return oRelationship.Finish();
}

// Reads the then of an ordinary relationship. When refused it returns an empty pointer and leaves
// roOptions as it was, since the check comes before both the generation and the merge of options.
OdqSharedPtr<Condition> XmlConstraintParser::ReadCondition(XmlDomNode& roThen, ConstraintMkIIOptions& roOptions) {
  XmlConstraintConditionBuilder oBuilder(m_roConstraintsIntegrator, m_roMediaSizeRangeConditionHandler,
                                         m_roMediaSizeTypeConditionHandler, m_roTrayMediaTypeHandler,
                                         m_csRelationshipId, m_oBudget);
  PopulateConditionBuilder(roThen, oBuilder);
  // The builder's refusal is copied to the parser's flag because the builder ends with this call,
  // while the enclosing walk tests only the flag.
  if (oBuilder.IsRefused()) m_fRelationshipRefused = true;
  if (m_fRelationshipRefused) return OdqSharedPtr<Condition>();
  OdqSharedPtr<Condition> shpoCondition = oBuilder.GenerateCondition();
  oBuilder.AddConstraintOptions(roOptions);
  return shpoCondition;
}

// The counterpart of ReadCondition for ui-state restrictions. The refusal check matters more here:
// GenerateDisableCondition builds an object whatever the facts, so nothing later would show that
// the facts were incomplete.
OdqSharedPtr<DisableCondition> XmlConstraintParser::ReadDisableCondition(XmlDomNode& roThen,
                                                                        ConstraintMkIIOptions& roOptions) {
  XmlConstraintConditionBuilder oBuilder(m_roConstraintsIntegrator, m_roMediaSizeRangeConditionHandler,
                                         m_roMediaSizeTypeConditionHandler, m_roTrayMediaTypeHandler,
                                         m_csRelationshipId, m_oBudget);
  PopulateConditionBuilder(roThen, oBuilder);
  if (oBuilder.IsRefused()) m_fRelationshipRefused = true;
  if (m_fRelationshipRefused) return OdqSharedPtr<DisableCondition>();
  OdqSharedPtr<DisableCondition> shpoCondition = oBuilder.GenerateDisableCondition();
  oBuilder.AddConstraintOptions(roOptions);
  return shpoCondition;
}

// Separates two failures: an element without the attribute is a format error and throws, while a
// name the dictionary does not know refuses only this relationship. On false the caller must not
// use roFeature.
bool XmlConstraintParser::ReadFeatureName(XmlDomNode& roAttribute, XmlConstraintConditionBuilder& roBuilder,
                                          FeatureId& roFeature) {
  CXString csName;
  if (!NamedAttribute(roAttribute, V::XMLK_ATTRIBUTE_NAME, csName))
    X_THROW(ExceptionXMLConstraintFileParseFailed,
            u"Error parsing constraint file:  <attribute> element missing 'attribute-name' attribute.");
  if (roBuilder.LookUpFeature(csName, roFeature)) return true;
  m_fRelationshipRefused = true;
  return false;
}

// Fills the builder from the children of an if or a then. A second attribute element replaces the
// feature of the first, while contexts add up. The walk stops at the first refusal, so the builder
// may be left half filled, and callers must check for refusal before they generate anything.
void XmlConstraintParser::PopulateConditionBuilder(XmlDomNode& roCondition, XmlConstraintConditionBuilder& roBuilder) {
  ForEachChild(roCondition, [&](XmlDomNode& roChild, const CXString& krcsName) {
    if (V::Is(krcsName, V::XMLK_ATTRIBUTE)) {
      FeatureId oFeature;
      if (!ReadFeatureName(roChild, roBuilder, oFeature)) return false;
      roBuilder.SetFeatureId(oFeature);
      ReadContexts(roChild, roBuilder, false);
    } else if (V::Is(krcsName, V::XMLK_OPERATION)) {
      CXString csTestValue, csTestUiState;
      const bool fTestValue = NamedAttribute(roChild, V::XMLK_TEST_VALUE, csTestValue);
      const bool fTestUiState = NamedAttribute(roChild, V::XMLK_TEST_UI_STATE, csTestUiState);
      X_ASSERT_AS((fTestValue || fTestUiState), "(*apxdnTestValueNode || *apxdnTestUiStateNode)");
      // An operation carrying both attributes is read as a value test, and its test-ui-state is
      // then ignored. The children mean different things in the two cases: values or a feature to
      // compare with for the first, UI states for the second.
      if (fTestValue) {
        roBuilder.SetOperation(csTestValue);
        ReadOperationData(roChild, roBuilder);
      } else if (fTestUiState) {
        ReadStateOperationData(roChild, csTestUiState, roBuilder);
      }
    } else if (V::Is(krcsName, V::XMLK_CONDITION_OPTIONS)) {
      ReadConditionOptions(roChild, roBuilder);
    } else {
      X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unrecognized child element: %s",
              krcsName.GetLpcwstr());
    }
    return !m_fRelationshipRefused;
  });
}

// Serves both sides of a comparison: the condition's own attribute element fills the left
// contexts, one nested in an operation the right ones. An unknown context never sets the refusal
// flag. It either throws or is reported and left out, as m_fThrowOnParseError decides, and this is
// the one place where that setting has an effect.
void XmlConstraintParser::ReadContexts(XmlDomNode& roAttribute, XmlConstraintConditionBuilder& roBuilder,
                                       bool fRightSide) {
  ForEachChild(roAttribute, [&](XmlDomNode& roChild, const CXString& krcsName) {
    if (V::Is(krcsName, V::XMLK_CONTEXT)) {
      const CXString csContext = roChild.GetTextValue();
      SettingIdentifier oContext;
      if (AttributeStringConverter().CreateFeatureIdWithContextFromAttributeString(csContext, oContext)) {
        if (fRightSide)
          roBuilder.AddRightContext(oContext);
        else
          roBuilder.AddLeftContext(oContext);
      } else if (m_fThrowOnParseError) {
        X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file: unknown context: %s",
                csContext.GetLpcwstr());
      } else {
        X_ASSERT((false), u"Error parsing constraint file: unknown context: %s for constraint with GUID '%s'",
                 csContext.GetLpcwstr(), m_csRelationshipId.GetLpcwstr());
      }
    } else if (!V::Is(krcsName, V::XMLK_HASH_COMMENT)) {
      X_ASSERT_AS(
          (false), "(sNodeName == gkcsContext || sNodeName == gkcsComment)",
          u"Unexpected element <%s> found when looking for a <context> node! for constraint with GUID "
          u"'%s'",
          krcsName.GetLpcwstr(), m_csRelationshipId.GetLpcwstr());
    }
    return true;
  });
}

// The right side of the comparison is either a literal value or another feature. Several value
// children go into the same builder, so a keyword test can list more than one value.
void XmlConstraintParser::ReadOperationData(XmlDomNode& roOperation, XmlConstraintConditionBuilder& roBuilder) {
  ForEachChild(roOperation, [&](XmlDomNode& roChild, const CXString& krcsName) {
    if (V::Is(krcsName, V::XMLK_VALUE))
      ReadValueData(roChild, roBuilder);
    else if (V::Is(krcsName, V::XMLK_ATTRIBUTE))
      ReadAttributeValueData(roChild, roBuilder);
    else if (!V::Is(krcsName, V::XMLK_HASH_COMMENT))
      X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unexpected child element: %s",
              krcsName.GetLpcwstr());
    return !m_fRelationshipRefused;
  });
}

void XmlConstraintParser::ReadAttributeValueData(XmlDomNode& roAttribute, XmlConstraintConditionBuilder& roBuilder) {
  FeatureId oFeature;
  // Returning without a result is enough here, because ReadFeatureName has set the flag and the
  // loop in ReadOperationData stops on it.
  if (!ReadFeatureName(roAttribute, roBuilder, oFeature)) return;
  roBuilder.SetRightFeatureId(oFeature);
  ReadContexts(roAttribute, roBuilder, true);
}

void XmlConstraintParser::ReadStateOperationData(XmlDomNode& roOperation, const CXString& krcsTestUiState,
                                                 XmlConstraintConditionBuilder& roBuilder) {
  if (V::Is(krcsTestUiState, V::XMLK_NOT_RESTRICTED)) {
    X_ASSERT_AS((!roOperation.hasChildNodes()), "(rOperationNode.getNumChildNodes() == 0)");
    // For not-restricted the attribute's keyword is itself the recorded state. For restricted the
    // states come from the children, one per element, so an operation without children records
    // none.
    roBuilder.AddUiState(krcsTestUiState);
  } else if (V::Is(krcsTestUiState, V::XMLK_RESTRICTED)) {
    ForEachChild(roOperation, [&](XmlDomNode& roChild, const CXString& krcsName) {
      if (!V::Is(krcsName, V::XMLK_UI_STATE))
        X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unexpected child element: %s",
                krcsName.GetLpcwstr());
      roBuilder.AddUiState(roChild.GetTextValue());
      return true;
    });
  } else {
    X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unexpected <operation> attribute: %s",
            krcsTestUiState.GetLpcwstr());
  }
}

void XmlConstraintParser::ReadValueData(XmlDomNode& roValue, XmlConstraintConditionBuilder& roBuilder) {
  CXString csSyntax;
  if (!NamedAttribute(roValue, V::XMLK_SYNTAX, csSyntax))
    X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  <value> element with no 'syntax' "
                                                   u"attribute");
  // The codes 1 to 9 come from the keyword table's lookup of the syntax name and must stay in step
  // with it; any other code ends the import in the default branch.
  switch (XmlConstraintValueKeywords::GetValueTypeCode(csSyntax)) {
    case 1: {
      // A keyword over the length limit, or one that needs a run-time value beyond the maximum,
      // refuses the relationship instead of throwing, so the rest of the file is still read.
      if (!roBuilder.AddKeywordValue(roValue.GetTextValue())) m_fRelationshipRefused = true;
      break;
    }
    case 2:
      XmlConstraintValueKeywords::SetIntegerValue(
          roBuilder, XmlConstraintValueKeywords::Rounded(roValue.GetTextValue()));
      break;
    case 3:
      roBuilder.SetTextValue(roValue.GetTextValue());
      break;
    case 4: {
      const CXString csText = roValue.GetTextValue();
      // Both words are checked first; with the comparison below alone, any misspelt text would
      // count as false.
      if (!V::Is(csText, V::XMLK_TRUE) && !V::Is(csText, V::XMLK_FALSE))
        X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  illegal boolean value: %s",
                csText.GetLpcwstr());
      roBuilder.SetBooleanValue(V::Is(csText, V::XMLK_TRUE));
      break;
    }
    case 5:
      // The text is taken as hundredths of a millimetre, so 21000 stands for 210 mm.
      roBuilder.SetDimensionValue(Dimension(Number(roValue.GetTextValue(), false), Dimension::UNITS_HUNDREDTHS_OF_MMS));
      break;
    case 6: {
      LONG lMin = 0, lMax = 0;
      ReadBounds(roValue, lMin, lMax);
      roBuilder.AddIntegerRange(lMin, lMax);
      break;
    }
    case 7: {
      const CXString csText = roValue.GetTextValue();
      std::vector<DM::PageSizeTypeEnum> vTypes;
      if (!XmlConstraintValueKeywords::AppendPageSizeTypes(csText, vTypes))
        X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unrecognized page-size-type: %s",
                csText.GetLpcwstr());
      roBuilder.AddPageSizeTypes(vTypes);
      break;
    }
    case 8: {
      // The slots are x minimum, x maximum, y minimum, y maximum, the order SetMediaSizeRange
      // expects. An axis that is not given stays 0 to 0: an x-dimension of 21000 to 29700 alone
      // passes 21000, 29700, 0, 0.
      LONG alBounds[4] = {0, 0, 0, 0};
      ForEachChild(roValue, [&](XmlDomNode& roChild, const CXString& krcsName) {
        if (V::Is(krcsName, V::XMLK_X_DIMENSION))
          ReadBounds(roChild, alBounds[0], alBounds[1]);
        else if (V::Is(krcsName, V::XMLK_Y_DIMENSION))
          ReadBounds(roChild, alBounds[2], alBounds[3]);
        else
          X_THROW(ExceptionXMLConstraintFileParseFailed,
                  u"Error parsing constraint file:  unrecognized child element: %s", krcsName.GetLpcwstr());
        return true;
      });
      roBuilder.SetMediaSizeRange(alBounds[0], alBounds[1], alBounds[2], alBounds[3]);
      break;
    }
    case 9: {
      const CXString csText = roValue.GetTextValue();
      const int iTrayType = XmlConstraintValueKeywords::GetTrayType(csText);
      // A negative result means an unknown keyword. It must not reach the builder, where -1 is the
      // mark for a tray type not yet set and the mistake would pass as a missing value.
      if (iTrayType < 0)
        X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unrecognized tray-type: %s",
                csText.GetLpcwstr());
      roBuilder.SetTrayType(iTrayType);
      break;
    }
    default:
      X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unknown value syntax: %s",
              csSyntax.GetLpcwstr());
  }
}

void XmlConstraintParser::ReadConditionOptions(XmlDomNode& roConditionOptions,
                                               XmlConstraintConditionBuilder& roBuilder) {
  // Only these attributes are looked up; others on the element are passed over without a report. A
  // missing one is skipped and adds nothing to the builder's options.
  for (V::KeywordEnum eName :
       {V::XMLK_ABSENT_PAGE_LEVEL_ATTRIBUTE_RESOLUTION, V::XMLK_CONDITION_EVALUATION_FOR_UNSUPPORTED_ATTRIBUTE,
        V::XMLK_CONDITION_EVALUATION_FOR_NO_SUPPORTED_VALUES, V::XMLK_INTER_ATTRIBUTE_TEST_RESOLUTION,
        V::XMLK_MIXED_SIZE_ASSERTION}) {
    CXString csValue;
    if (!NamedAttribute(roConditionOptions, eName, csValue)) continue;
    // A fresh object for each attribute holds just that choice, and AddConditionOptions merges it
    // with the earlier ones. The lookup needs the attribute's name as well as its value, and any
    // result but 0 means the value was not recognized.
    ConditionOptions oChoice;
    if (XmlConstraintValueKeywords::GetConditionOption(V::GetKeyword(eName), csValue, oChoice) != 0)
      X_THROW(ExceptionXMLConstraintFileParseFailed,
              u"Error parsing constraint file:  unrecognized constraint option value: '%s'", csValue.GetLpcwstr());
    roBuilder.AddConditionOptions(oChoice);
  }
}

void XmlConstraintParser::ReadConstraintOptions(XmlDomNode& roRelationshipOptions, ConstraintMkIIOptions& roOptions) {
  for (V::KeywordEnum eName :
       {V::XMLK_CAPABILITY_REMOVAL, V::XMLK_ROLLBACK, V::XMLK_PRIORITY, V::XMLK_DEBUG, V::XMLK_INFO_MSG}) {
    CXString csValue;
    if (!NamedAttribute(roRelationshipOptions, eName, csValue)) continue;
    ConstraintMkIIOptions oOption;
    if (XmlConstraintValueKeywords::GetConstraintOption(V::GetKeyword(eName), csValue, oOption) != 0)
      X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file:  unrecognized '%s' value: '%s'",
              V::GetKeywordText(eName), csValue.GetLpcwstr());
    // Merged and not assigned, so options set by an earlier attribute, by another
    // relationship-options element or by the UI states of a then are kept.
    roOptions = roOptions | oOption;
  }
}
