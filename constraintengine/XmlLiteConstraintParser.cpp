/*
 * Reads a constraint file with a forward-only XML reader and hands its relationships to the
 * integrator one by one. LoadFile must succeed before ParseAndAddConstraints, which releases the
 * reader again, so another parse needs another load. The routines share that one reader: those for
 * relationships and conditions take over after a start tag and, when they succeed, return with the
 * matching end tag consumed. Errors in the file's form end in an exception, while a refused
 * relationship just sets flags and lets the reading go on.
 */
#include "XmlLiteConstraintParser.h"

#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IXmlReader.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "RegistryKey.h"
#include "AttributeStringConverter.h"
#include "SettingIdentifier.h"
#include "XmlConstraintConditionBuilder.h"
#include "XmlConstraintValueKeywords.h"
#include "XmlConstraintVocabulary.h"
#include "XmlConstraintRelationship.h"
#include "XmlFileStream.h"

namespace DM = DataModelIds;
using V = XmlConstraintVocabulary;

namespace {

// Marks a bound that has not been read yet. Both ends of a range are compared with it, so a bound
// in a file must not round to this number.
constexpr LONG kUnsetBound = -999999;

// Turns a signed code into the unsigned type that %lx prints: E_FAIL shows as 80004005, and the
// parser's own code -3 as fffffffd.
DWORD Hex(HRESULT hr) { return static_cast<DWORD>(hr); }

// Tells which element the next text belongs to. A start tag sets the state and end tags leave it
// as it is, except that a finished text value goes back to RS_NONE.
enum ReadingState { RS_NONE, RS_IN_VALUE, RS_IN_CONTEXT, RS_IN_LOWER_BOUND, RS_IN_UPPER_BOUND, RS_IN_UI_STATE };

}  // namespace

// How one attribute routine walks its element's attributes and reports.
struct XmlLiteConstraintParser::AttributeWalk {
  LPCWSTR kpszRoutine;
  LPCWSTR kpszMoveSeparator;  // ":  " for most routines, ": " for ReadTestValue
  // Used when fReportNoAttributes is false; with true an element without attributes is reported
  // and gives -2 instead.
  LONG lNoAttributes;         // the code for an element without attributes
  bool fReportNoAttributes;   // reported as a failed move with 00000001
  // Selects the message for a value that cannot be read: one with the routine and the GUID, a
  // short one without them, or none. The code is -5 in all three cases.
  enum ValueReport { VALUE_WITH_ROUTINE, VALUE_PLAIN, VALUE_SILENT } eValueReport;
};

XmlLiteConstraintParser::XmlLiteConstraintParser(IConstraintsIntegratorMkII& roConstraintsIntegrator,
                                                 MediaSizeRangeConditionHandler& roMediaSizeRangeConditionHandler,
                                                 MediaSizeTypeConditionHandler& roMediaSizeTypeConditionHandler,
                                                 TrayMediaTypeHandler& roTrayMediaTypeHandler)
    : m_roConstraintsIntegrator(roConstraintsIntegrator),
      m_roMediaSizeRangeConditionHandler(roMediaSizeRangeConditionHandler),
      m_roMediaSizeTypeConditionHandler(roMediaSizeTypeConditionHandler),
      m_roTrayMediaTypeHandler(roTrayMediaTypeHandler),
      m_fThrowOnParseError(ReadThrowOnParseErrorSwitch()),
      m_fRelationshipRefused(false),
      m_fAnyRelationshipRefused(false) {}

XmlLiteConstraintParser::~XmlLiteConstraintParser() { ReleaseReader(); }

bool XmlLiteConstraintParser::ReadThrowOnParseErrorSwitch() {
  try {
    RegistryKey oMaker(Hkey_Local_Machine_Ordan);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oMaker, CXString(), 0x20019, false);
    // A missing value reads as 0 and gives true; a stored value other than 0 gives false, since
    // the value's name is a negative one.
    return oKey.GetLongValue(u"XmlConstraintDontThrowParseException", 0) == 0;
  } catch (const ExceptionRegistryRequest&) {
    return true;
  }
}

void XmlLiteConstraintParser::ReleaseReader() {
  // The reader goes before the stream it reads from.
  m_pReader.reset();
  m_pFileStream.reset();
}

bool XmlLiteConstraintParser::LoadFile(const CXString& krcsPath) {
  ReleaseReader();
  HRESULT hr = SHCreateStreamOnFileW(krcsPath.GetLpcwstr(), STGM_READ, m_pFileStream);
  if (FAILED(hr)) {
    X_ASSERT((false), u"LoadFile: Error creating file reader, error is %08.8lx", Hex(hr));
    return false;
  }
  hr = CreateXmlReader(m_pReader);
  if (FAILED(hr)) {
    X_ASSERT((false), u"LoadFile: Error creating xml reader, error is %08.8lx", Hex(hr));
    return false;
  }
  // With DTDs prohibited, a file that has a document type declaration makes Read fail, and the
  // parse ends in the exception.
  hr = m_pReader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  if (FAILED(hr)) {
    X_ASSERT((false), u"LoadFile: Error setting XmlReaderProperty_DtdProcessing, error is %08.8lx", Hex(hr));
    return false;
  }
  // The stream is attached last. The parse checks just that reader and stream exist, so a caller
  // may go on to it only after this function gave true.
  hr = m_pReader->SetInput(m_pFileStream.get());
  if (FAILED(hr)) {
    X_ASSERT((false), u"LoadFile: Error setting input for reader, error is %08.8lx", Hex(hr));
    return false;
  }
  return true;
}

bool XmlLiteConstraintParser::ReadNodeText(NodeText eText, CXString* pcs, LPCWSTR kpszWhat, LPCWSTR kpszRoutine,
                                           bool fWithGuid, HRESULT* phr) {
  // XmlLite hands out a pointer into its own buffer that is good only until the reader moves, so
  // the text is copied while the node is current. With pcs null the text is fetched just to find
  // out whether it can be read.
  LPCWSTR kpsz = nullptr;
  UINT uiLength = 0;
  const HRESULT hr = eText == NT_PREFIX  ? m_pReader->GetPrefix(&kpsz, &uiLength)
                     : eText == NT_VALUE ? m_pReader->GetValue(&kpsz, &uiLength)
                                         : m_pReader->GetLocalName(&kpsz, &uiLength);
  // Into the caller's buffer, which keeps its room from node to node.
  if (SUCCEEDED(hr) && pcs) pcs->AssignCopy(static_cast<int>(uiLength), kpsz);
  if (phr) *phr = hr;
  if (SUCCEEDED(hr)) return true;
  ReportReadFailure(hr, kpszWhat, kpszRoutine, fWithGuid);
  return false;
}

void XmlLiteConstraintParser::ReportReadFailure(HRESULT hr, LPCWSTR kpszWhat, LPCWSTR kpszRoutine, bool fWithGuid) {
  // Without a routine name the message is the short one and fWithGuid has no effect.
  if (kpszRoutine == nullptr)
    X_ASSERT((false), u"Error getting %s, error is %08.8lx", kpszWhat, Hex(hr));
  else if (!fWithGuid)
    X_ASSERT((false), u"%s: Error getting %s, error is %08.8lx", kpszRoutine, kpszWhat, Hex(hr));
  else
    X_ASSERT((false), u"%s: Error getting %s, error is %08.8lx for constraint with GUID '%s'", kpszRoutine, kpszWhat,
             Hex(hr), m_csId.GetLpcwstr());
}

HRESULT XmlLiteConstraintParser::GetLocalName(CXString& rcs) {
  LPCWSTR kpsz = nullptr;
  UINT uiLength = 0;
  const HRESULT hr = m_pReader->GetLocalName(&kpsz, &uiLength);
  if (SUCCEEDED(hr)) rcs.AssignCopy(static_cast<int>(uiLength), kpsz);
  return hr;
}

bool XmlLiteConstraintParser::ParseAndAddConstraints() {
  // Both members are empty before LoadFile and again after a parse, so a second call for the same
  // load ends here.
  if (!m_pReader || !m_pFileStream) {
    X_ASSERT((false), u"ParseAndAddConstraints: m_pReader or m_pFileStream is null");
    return false;
  }
  m_fAnyRelationshipRefused = false;
  // True until the root element has been read: the first element must be the root, and those after
  // it on this level must be relationships.
  bool fExpectRoot = true;
  bool fFailed = false;
  HRESULT hr;
  XmlNodeType eType = XmlNodeType_None;
  // Read gives S_OK for a node and S_FALSE at the end of the input, so the loop stops on the end
  // and on errors alike; which one it was is decided from hr afterwards. The first pass always
  // reads, so hr is set by then.
  while (!fFailed && (hr = m_pReader->Read(&eType)) == S_OK) {
    CXString csPrefix, csName, csValue;
    switch (eType) {
      case XmlNodeType_XmlDeclaration: {
        // The same routine serves the declaration and the elements. It keeps two attribute names
        // and passes over others, such as the declaration's version.
        const LONG lStatus = ReadXmlDeclarationAndInterAttributeRelationshipAttributes();
        if (lStatus < 0) {
          X_ASSERT((false), u"ParseAndAddConstraints: Error reading attributes, error is %08.8lx", Hex(lStatus));
          fFailed = true;
        }
        break;
      }
      case XmlNodeType_Element: {
        // The prefix is fetched but not compared, so elements count by their local name alone.
        if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", u"ParseAndAddConstraints", false)) {
          fFailed = true;
          break;
        }
        if (!ReadNodeText(NT_LOCAL_NAME, &csName, u"local name", u"ParseAndAddConstraints", false)) {
          fFailed = true;
          break;
        }
        if (fExpectRoot) {
          if (!V::Is(csName, V::XMLK_INTER_ATTRIBUTE_RELATIONSHIPS)) {
            fFailed = true;
            break;
          }
          if (ReadXmlDeclarationAndInterAttributeRelationshipAttributes() < 0) {
            X_ASSERT((false), u"ParseAndAddConstraints:  <inter-attribute-relationship> element missing 'version' "
                              u"attribute.");
            fFailed = true;
          }
          fExpectRoot = false;
          break;
        }
        if (!V::Is(csName, V::XMLK_INTER_ATTRIBUTE_RELATIONSHIP)) {
          fFailed = true;
          break;
        }
        // Asked while the reader still stands on the element, before the attribute walk moves it.
        const bool fEmptyElement = m_pReader->IsEmptyElement() != FALSE;
        // Cleared so that a relationship without one of these attributes does not take over the
        // value of the one before it.
        m_csId.Empty();
        m_csRelationshipType.Empty();
        if (ReadXmlDeclarationAndInterAttributeRelationshipAttributes() < 0) {
          X_ASSERT((false), u"ParseAndAddConstraints:  <inter-attribute-relationship> element missing "
                            u"'relationship-type' or 'id' attribute.");
          fFailed = true;
          break;
        }
        // An element without attributes gives 1 above, which is no error there; it is caught here
        // because its type stayed empty.
        if (m_csRelationshipType.IsBlank()) {
          X_ASSERT((false), u"ParseAndAddConstraints:  <inter-attribute-relationship> element missing "
                            u"'relationship-type' attribute.");
          fFailed = true;
          break;
        }
        if (fEmptyElement) {
          // Written without an end tag it would run on into the next relationship.
          X_ASSERT((false), u"ParseAndAddConstraints:  empty <inter-attribute-relationship> element refused for "
                            u"constraint with GUID '%s'",
                   m_csId.GetLpcwstr());
          // The file is still read to its end; the flag alone makes the final result false.
          m_fAnyRelationshipRefused = true;
          break;
        }
        const CXString csType = m_csRelationshipType;
        // On 0 the relationship's end tag has been consumed, so the next Read starts behind it.
        // Another code ends the loop, and the rest of the file is not read.
        if (CreateConstraintFromInterAttributeRelationshipNode(csType, V::Is(csType, V::XMLK_REMOVE_CONSTRAINT)) != 0)
          fFailed = true;
        break;
      }
      case XmlNodeType_EndElement:
        if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", nullptr, false)) {
          fFailed = true;
        } else if (!ReadNodeText(NT_LOCAL_NAME, &csName, u"local name", nullptr, false)) {
          fFailed = true;
        }
        break;
      case XmlNodeType_Text:
      case XmlNodeType_Whitespace:
      case XmlNodeType_CDATA:
      case XmlNodeType_Comment:
        if (!ReadNodeText(NT_VALUE, nullptr, u"value", nullptr, false)) {
          fFailed = true;
        }
        break;
      case XmlNodeType_ProcessingInstruction:
        if (!ReadNodeText(NT_LOCAL_NAME, &csName, u"name", nullptr, false)) {
          fFailed = true;
        } else if (!ReadNodeText(NT_VALUE, nullptr, u"value", nullptr, false)) {
          fFailed = true;
        }
        break;
      default:
        break;
    }
  }
  // Comes before the throw, so the file is closed whether the parse succeeded or not. An exception
  // from ReadCondition passes this line by and leaves the release to the destructor.
  ReleaseReader();
  // FAILED(hr) catches malformed XML; S_FALSE, the normal end of the input, is a success code and
  // passes.
  if (fFailed || FAILED(hr)) X_THROW(ExceptionXMLConstraintFileParseFailed, u"Error parsing constraint file");
  return !m_fAnyRelationshipRefused;
}

LONG XmlLiteConstraintParser::ReadXmlDeclarationAndInterAttributeRelationshipAttributes() {
  if (!m_pReader) {
    X_ASSERT((false), u"ReadXmlDeclarationAndInterAttributeRelationshipAttributes: m_pReader is null");
    return -1;
  }
  HRESULT hr = m_pReader->MoveToFirstAttribute();
  // S_FALSE means no attributes. The result 1 is positive, so callers that test for a negative
  // status take it as good.
  if (hr == S_FALSE) return 1;
  if (FAILED(hr)) {
    X_ASSERT((false),
             u"ReadXmlDeclarationAndInterAttributeRelationshipAttributes:  Error moving to first attribute, error is "
             u"%08.8lx",
             Hex(hr));
    return hr;
  }
  for (; hr == S_OK; hr = m_pReader->MoveToNextAttribute()) {
    if (m_pReader->IsDefault()) continue;
    CXString csPrefix, csName, csValue;
    HRESULT hrStep = S_OK;
    // The chain stops at the first part that fails, so hrStep holds the code of that part.
    if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", nullptr, false, &hrStep) ||
        !ReadNodeText(NT_LOCAL_NAME, &csName, u"local name", nullptr, false, &hrStep) ||
        !ReadNodeText(NT_VALUE, &csValue, u"value", nullptr, false, &hrStep))
      return hrStep;
    if (V::Is(csName, V::XMLK_RELATIONSHIP_TYPE))
      m_csRelationshipType = csValue;
    else if (V::Is(csName, V::XMLK_ID))
      m_csId = csValue;
  }
  // Puts the reader back on the element after the walk. The loop normally ends with S_FALSE behind
  // the last attribute, which counts as success below.
  m_pReader->MoveToElement();
  return FAILED(hr) ? hr : 0;
}

LONG XmlLiteConstraintParser::CreateConstraintFromInterAttributeRelationshipNode(const CXString& krcsRelationshipType,
                                                                                 bool /*fRemove*/) {
  XmlConstraintRelationship oRelationship(m_roConstraintsIntegrator, m_csId, krcsRelationshipType);
  // The flag lives for one relationship: a refused condition sets it, later conditions of the same
  // relationship are then skipped, and the end tag passes it on to oRelationship.
  m_fRelationshipRefused = false;
  const bool fUiStateRestriction = oRelationship.IsUiStateRestriction();
  XmlNodeType eType = XmlNodeType_None;
  while (m_pReader->Read(&eType) == S_OK) {
    CXString csPrefix, csName, csValue;
    switch (eType) {
      case XmlNodeType_Element: {
        if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", u"CreateConstraintFromInterAttributeRelationshipNode", true)) {
          return -3;
        }
        if (!ReadNodeText(NT_LOCAL_NAME, &csName, u"local name", u"CreateConstraintFromInterAttributeRelationshipNode", true)) {
          return -4;
        }
        const V::KeywordEnum eName = V::Find(csName);
        const bool fIf = eName == V::XMLK_IF;
        const bool fThen = eName == V::XMLK_THEN;
        // The refusal is reported once even when several such elements come, and reading goes on
        // to the relationship's end tag.
        if ((fIf || fThen) && m_pReader->IsEmptyElement()) {
          // An empty if or then would take the conditions of what follows.
          if (!oRelationship.IsRefused()) oRelationship.RefuseForFormatError(CXString(u"an empty <if> or <then>"));
        } else if (fIf) {
          OdqSharedPtr<Condition> shpoCondition;
          // With false, the options this builder collected stay behind; of the two kinds of
          // condition, a target alone adds its options. A refused condition leaves the pointer
          // null, which AddTrigger ignores.
          ReadCondition(shpoCondition, oRelationship.GetOptions(), false);
          oRelationship.AddTrigger(shpoCondition);
        } else if (eName == V::XMLK_ALWAYS) {
          oRelationship.AddAlways();
        } else if (fThen && fUiStateRestriction) {
          OdqSharedPtr<DisableCondition> shpoCondition;
          ReadDisableCondition(shpoCondition, oRelationship.GetOptions());
          oRelationship.SetDisableTarget(shpoCondition);
        } else if (fThen) {
          OdqSharedPtr<Condition> shpoCondition;
          ReadCondition(shpoCondition, oRelationship.GetOptions(), true);
          oRelationship.SetTarget(shpoCondition);
        } else if (eName == V::XMLK_RELATIONSHIP_OPTIONS) {
          // The code is not used: a bad option ends the walk over the attributes, options before
          // it stay in force, and the relationship goes on.
          ReadConstraintOptions(oRelationship.GetOptions());
        } else if (eName == V::XMLK_NONE || V::GetUse(eName) != V::USE_AUTHORING) {
          // Authoring elements do not come here and are passed over. Their content runs through
          // this same loop: text is ignored, but a child element must itself have a name the loop
          // accepts.
          X_ASSERT((false),
                   u"CreateConstraintFromInterAttributeRelationshipNode: unexpected element/node '%s' for constraint "
                   u"with GUID '%s'",
                   csName.GetLpcwstr(), m_csId.GetLpcwstr());
          return -35;
        }
        break;
      }
      case XmlNodeType_EndElement:
        if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", u"CreateConstraintFromInterAttributeRelationshipNode", true)) {
          return -3;
        }
        if (!ReadNodeText(NT_LOCAL_NAME, &csName, u"local name", u"CreateConstraintFromInterAttributeRelationshipNode", true)) {
          return -4;
        }
        if (V::Is(csName, V::XMLK_INTER_ATTRIBUTE_RELATIONSHIP)) {
          // Must come before Finish, which looks at the relationship's own flag and not at the
          // parser's.
          if (m_fRelationshipRefused) oRelationship.Refuse();
          // A relationship that cannot be built is noted for the final result, yet 0 is returned
          // so that the next one is read.
          if (!oRelationship.Finish()) m_fAnyRelationshipRefused = true;
          return 0;
        }
        break;
      case XmlNodeType_Text:
      case XmlNodeType_Whitespace:
      case XmlNodeType_CDATA:
      case XmlNodeType_Comment:
        if (!ReadNodeText(NT_VALUE, nullptr, u"value", u"CreateConstraintFromInterAttributeRelationshipNode", true)) {
          return -5;
        }
        break;
      case XmlNodeType_ProcessingInstruction:
        if (!ReadNodeText(NT_LOCAL_NAME, &csName, u"name", u"CreateConstraintFromInterAttributeRelationshipNode", true)) {
          return -21;
        }
        if (!ReadNodeText(NT_VALUE, nullptr, u"value", u"CreateConstraintFromInterAttributeRelationshipNode", true)) {
          return -5;
        }
        break;
      case XmlNodeType_XmlDeclaration:
        return -35;
      default:
        break;
    }
  }
  // The input ended inside the relationship: it is dropped, and the reader's
  // failure ends the parse.
  return 0;
}

void XmlLiteConstraintParser::ReadCondition(OdqSharedPtr<Condition>& rshpoCondition, ConstraintMkIIOptions& roOptions,
                                            bool fTakeOptions) {
  // Starts out null and stays so for a refused condition, so the caller never gets one that is
  // half built.
  rshpoCondition = OdqSharedPtr<Condition>();
  XmlConstraintConditionBuilder oBuilder(m_roConstraintsIntegrator, m_roMediaSizeRangeConditionHandler,
                                         m_roMediaSizeTypeConditionHandler, m_roTrayMediaTypeHandler, m_csId,
                                         m_oBudget);
  // A nonzero code is fatal for the whole file: the exception leaves this relationship and
  // ParseAndAddConstraints as well.
  if (PopulateConditionBuilder(oBuilder) != 0)
    X_THROW(ExceptionXMLConstraintFileParseFailed,
            u"Error parsing constraint file in XmlLiteConstraintParser::ReadCondition");
  // The builder's refusal becomes the parser's, so that later conditions of this relationship are
  // skipped. The flag can also be set already on entry; then nothing was put into the builder and
  // the return below follows.
  if (oBuilder.IsRefused()) m_fRelationshipRefused = true;
  if (m_fRelationshipRefused) return;
  rshpoCondition = oBuilder.GenerateCondition();
  if (fTakeOptions) oBuilder.AddConstraintOptions(roOptions);
}

void XmlLiteConstraintParser::ReadDisableCondition(OdqSharedPtr<DisableCondition>& rshpoCondition,
                                                   ConstraintMkIIOptions& roOptions) {
  rshpoCondition = OdqSharedPtr<DisableCondition>();
  XmlConstraintConditionBuilder oBuilder(m_roConstraintsIntegrator, m_roMediaSizeRangeConditionHandler,
                                         m_roMediaSizeTypeConditionHandler, m_roTrayMediaTypeHandler, m_csId,
                                         m_oBudget);
  if (PopulateConditionBuilder(oBuilder) != 0)
    X_THROW(ExceptionXMLConstraintFileParseFailed,
            u"Error parsing constraint file in XmlLiteConstraintParser::ReadDisableCondition");
  if (oBuilder.IsRefused()) m_fRelationshipRefused = true;
  if (m_fRelationshipRefused) return;
  rshpoCondition = oBuilder.GenerateDisableCondition();
  // Taken without a switch like fTakeOptions, since a disable condition is read only as a target.
  oBuilder.AddConstraintOptions(roOptions);
}

void XmlLiteConstraintParser::SkipToEndOfCondition() {
  XmlNodeType eType = XmlNodeType_None;
  // Consumes the end tag it looks for, so the caller goes on behind the condition just as after a
  // full one. When the input ends first it returns quietly, and the caller's next Read meets that
  // end again.
  while (m_pReader->Read(&eType) == S_OK) {
    CXString csName;
    if (eType == XmlNodeType_EndElement && SUCCEEDED(GetLocalName(csName)) && (V::Is(csName, V::XMLK_IF) || V::Is(csName, V::XMLK_THEN)))
      return;
  }
}

LONG XmlLiteConstraintParser::PopulateConditionBuilder(XmlConstraintConditionBuilder& roBuilder) {
  // The reader still has to move past this condition, or its elements would turn up as unexpected
  // ones in the relationship loop.
  if (m_fRelationshipRefused) {
    SkipToEndOfCondition();
    return 0;
  }
  // The last attribute or operation element seen. It decides what an attribute means: in the order
  // attribute, operation, attribute, the first is the left feature and the second the right one.
  V::KeywordEnum eLastStructural = V::XMLK_NONE;
  CXString csAxis;
  // Kept across nodes, since a text node has no name of its own and the branches for bounds need
  // the tag it follows.
  CXString csNodeName;
  V::KeywordEnum eNodeName = V::XMLK_NONE;
  bool fUiStateTest = false;
  bool fRightSide = false;
  // Stays set after a value ends, so the text branches for values test eState as well.
  int iValueType = 0;
  ReadingState eState = RS_NONE;
  LONG lLower = kUnsetBound, lUpper = kUnsetBound;
  LONG lXLower = kUnsetBound, lXUpper = kUnsetBound, lYLower = kUnsetBound, lYUpper = kUnsetBound;
  XmlNodeType eType = XmlNodeType_None;
  while (m_pReader->Read(&eType) == S_OK) {
    CXString csPrefix, csValue;
    switch (eType) {
      case XmlNodeType_Element: {
        if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", u"PopulateConditionBuilder", true)) {
          return -3;
        }
        if (!ReadNodeText(NT_LOCAL_NAME, &csNodeName, u"local name", u"PopulateConditionBuilder", true)) {
          return -4;
        }
        eNodeName = V::Find(csNodeName);
        if (eNodeName == V::XMLK_ATTRIBUTE) {
          CXString csFeature;
          const LONG lCode = ReadFeatureAttribute(csFeature);
          if (lCode != 0) return lCode;
          FeatureId oFeature;
          // This refuses the relationship and not the file: the rest of the condition is skipped,
          // 0 is returned, and the calling routine then asks the builder whether it refused.
          if (!roBuilder.LookUpFeature(csFeature, oFeature)) {
            SkipToEndOfCondition();
            return 0;
          }
          if (eLastStructural == V::XMLK_OPERATION) {
            roBuilder.SetRightFeatureId(oFeature);
            fRightSide = true;
          } else {
            roBuilder.SetFeatureId(oFeature);
            fRightSide = false;
          }
          eLastStructural = V::XMLK_ATTRIBUTE;
        } else if (eNodeName == V::XMLK_CONTEXT) {
          // A context belongs to a feature, so it is accepted while an attribute is the last
          // structural element; after an operation it is an error.
          if (eLastStructural != V::XMLK_ATTRIBUTE) {
            X_ASSERT((false), u"PopulateConditionBuilder: Unexpected node '%s' for constraint with GUID '%s'",
                     csNodeName.GetLpcwstr(), m_csId.GetLpcwstr());
            return -35;
          }
          eState = RS_IN_CONTEXT;
        } else if (eNodeName == V::XMLK_OPERATION) {
          CXString csTest;
          const LONG lCode = ReadTestValue(csTest, fUiStateTest);
          if (lCode != 0) return lCode;
          // A value test sets the comparison. A UI state test sets none: "not restricted" is
          // itself added as a state, while "restricted" adds nothing and leaves the states to the
          // UI state elements.
          if (!fUiStateTest)
            roBuilder.SetOperation(csTest);
          else if (V::Is(csTest, V::XMLK_NOT_RESTRICTED))
            roBuilder.AddUiState(csTest);
          eLastStructural = V::XMLK_OPERATION;
        } else if (eNodeName == V::XMLK_CONDITION_OPTIONS) {
          // The code is dropped, so an unknown option does not end the condition; the two bad
          // values that must end the file are thrown from inside.
          ReadConditionOptions(roBuilder);
        } else if (eNodeName == V::XMLK_UI_STATE) {
          eState = RS_IN_UI_STATE;
        } else if (eNodeName == V::XMLK_VALUE && eLastStructural == V::XMLK_OPERATION && !fUiStateTest) {
          // Reached only after an operation that compares values. Elsewhere a value element falls
          // to the last branch and gives -35.
          const LONG lCode = ReadValueType(iValueType);
          if (lCode != 0) return lCode;
          // Clears the bounds of an earlier value, so the lower bound of one range cannot pair
          // with the upper bound of another.
          if (iValueType == 6) lLower = lUpper = kUnsetBound;
          if (iValueType == 8) lXLower = lXUpper = lYLower = lYUpper = kUnsetBound;
          eState = RS_IN_VALUE;
        } else if (eNodeName == V::XMLK_X_DIMENSION || eNodeName == V::XMLK_Y_DIMENSION) {
          // Remembers the axis for the bounds that follow, whose own tags are the same for both
          // axes.
          csAxis = csNodeName;
        } else if (eNodeName == V::XMLK_LOWER_BOUND) {
          eState = RS_IN_LOWER_BOUND;
        } else if (eNodeName == V::XMLK_UPPER_BOUND) {
          eState = RS_IN_UPPER_BOUND;
        } else {
          X_ASSERT((false), u"PopulateConditionBuilder:  unexpected element/node: %s for constraint with GUID '%s'",
                   csNodeName.GetLpcwstr(), m_csId.GetLpcwstr());
          return -35;
        }
        break;
      }
      // Indentation arrives as whitespace nodes, which go to the default branch, so it is not
      // taken for a value.
      case XmlNodeType_Text: {
        if (!ReadNodeText(NT_VALUE, &csValue, u"value", u"PopulateConditionBuilder", true)) {
          return -5;
        }
        const bool fInBound = eState == RS_IN_LOWER_BOUND || eState == RS_IN_UPPER_BOUND;
        if (eState == RS_IN_CONTEXT) {
          SettingIdentifier oContext;
          // An unknown context gives -23 and ends the file, whereas an unknown feature name just
          // skips its condition.
          if (!AttributeStringConverter().CreateFeatureIdWithContextFromAttributeString(csValue, oContext)) {
            X_ASSERT((false), u"PopulateConditionBuilder: unknown context: %s for constraint with GUID '%s'",
                     csValue.GetLpcwstr(), m_csId.GetLpcwstr());
            return -23;
          }
          if (fRightSide)
            roBuilder.AddRightContext(oContext);
          else
            roBuilder.AddLeftContext(oContext);
        } else if (eState == RS_IN_UI_STATE) {
          roBuilder.AddUiState(csValue);
        } else if (iValueType == 1 && eState == RS_IN_VALUE) {
          // A refused keyword is handled like an unknown feature: skip to the end tag, return 0
          // and leave the verdict to the builder.
          if (!roBuilder.AddKeywordValue(csValue)) {
            SkipToEndOfCondition();
            return 0;
          }
        } else if (iValueType == 2 && eState == RS_IN_VALUE) {
          XmlConstraintValueKeywords::SetIntegerValue(roBuilder,
                                                      XmlConstraintValueKeywords::Rounded(csValue));
        } else if (iValueType == 3 && eState == RS_IN_VALUE) {
          roBuilder.SetTextValue(csValue);
          // Marks the text as delivered, so the end tag does not replace it with an empty one.
          eState = RS_NONE;
        } else if (iValueType == 4 && eState == RS_IN_VALUE) {
          if (V::Is(csValue, V::XMLK_TRUE) || V::Is(csValue, V::XMLK_FALSE)) {
            roBuilder.SetBooleanValue(V::Is(csValue, V::XMLK_TRUE));
          } else {
            X_ASSERT((false), u"PopulateConditionBuilder:  illegal boolean value: %s for constraint with GUID '%s'",
                     csValue.GetLpcwstr(), m_csId.GetLpcwstr());
            return -34;
          }
        } else if (iValueType == 5 && eState == RS_IN_VALUE) {
          roBuilder.SetDimensionValue(Dimension(Number(csValue, false), Dimension::UNITS_HUNDREDTHS_OF_MMS));
        } else if (iValueType == 6 && fInBound) {
          // eNodeName is still the bound's start tag here, so it tells which end of the range the
          // text gives.
          if (eNodeName == V::XMLK_LOWER_BOUND)
            lLower = XmlConstraintValueKeywords::Rounded(csValue);
          else if (eNodeName == V::XMLK_UPPER_BOUND)
            lUpper = XmlConstraintValueKeywords::Rounded(csValue);
          // Waits for both ends, whichever comes first, and puts them in order: a lower bound of
          // 300 and an upper bound of 100 give the range 100 to 300.
          if (lLower != kUnsetBound && lUpper != kUnsetBound)
            roBuilder.AddIntegerRange(std::min(lLower, lUpper), std::max(lLower, lUpper));
        } else if (iValueType == 7 && eState == RS_IN_VALUE) {
          std::vector<DM::PageSizeTypeEnum> vTypes;
          if (XmlConstraintValueKeywords::AppendPageSizeTypes(csValue, vTypes)) {
            roBuilder.AddPageSizeTypes(vTypes);
          } else {
            X_ASSERT((false), u"PopulateConditionBuilder:  unrecognized page-size-type: %s for constraint with GUID "
                              u"'%s'",
                     csValue.GetLpcwstr(), m_csId.GetLpcwstr());
            return -27;
          }
        } else if (iValueType == 8 && fInBound) {
          // A bound needs an axis element before it. csAxis is empty at the start and again after
          // a complete range, and a bound met then gives -26.
          const bool fX = V::Is(csAxis, V::XMLK_X_DIMENSION);
          if (!fX && !V::Is(csAxis, V::XMLK_Y_DIMENSION)) {
            X_ASSERT((false), u"PopulateConditionBuilder:  unrecognized media size range for constraint with GUID '%s'",
                     m_csId.GetLpcwstr());
            return -26;
          }
          if (eNodeName == V::XMLK_LOWER_BOUND)
            (fX ? lXLower : lYLower) = XmlConstraintValueKeywords::Rounded(csValue);
          else if (eNodeName == V::XMLK_UPPER_BOUND)
            (fX ? lXUpper : lYUpper) = XmlConstraintValueKeywords::Rounded(csValue);
          // The range goes out when the fourth bound is known, in whatever order they came. X
          // bounds 21000 and 10000 with Y bounds 14800 and 29700 give X 10000 to 21000 and Y 14800
          // to 29700.
          if (lXLower != kUnsetBound && lXUpper != kUnsetBound && lYLower != kUnsetBound && lYUpper != kUnsetBound) {
            roBuilder.SetMediaSizeRange(std::min(lXLower, lXUpper), std::max(lXLower, lXUpper),
                                        std::min(lYLower, lYUpper), std::max(lYLower, lYUpper));
            csAxis.Empty();
          }
        } else if (iValueType == 9 && (eState == RS_IN_VALUE || fInBound || eState == RS_IN_CONTEXT)) {
          const int iTrayType = XmlConstraintValueKeywords::GetTrayType(csValue);
          // 0 and 1 are both valid; a negative answer is the error, which ends the file with -28.
          if (iTrayType >= 0) {
            roBuilder.SetTrayType(iTrayType);
          } else {
            X_ASSERT((false), u"PopulateConditionBuilder:  unrecognized tray-type: %s for constraint with GUID '%s'",
                     csValue.GetLpcwstr(), m_csId.GetLpcwstr());
            return -28;
          }
        }
        break;
      }
      case XmlNodeType_CDATA:
        // CDATA is read but not used, so a value has to be written as plain text.
        if (!ReadNodeText(NT_VALUE, nullptr, u"value", u"PopulateConditionBuilder", true)) {
          return -5;
        }
        break;
      case XmlNodeType_ProcessingInstruction:
        if (!ReadNodeText(NT_LOCAL_NAME, &csValue, u"name", u"PopulateConditionBuilder", true)) {
          return -4;
        }
        if (!ReadNodeText(NT_VALUE, nullptr, u"value", u"PopulateConditionBuilder", true)) {
          return -5;
        }
        break;
      case XmlNodeType_Comment:
        if (!ReadNodeText(NT_VALUE, nullptr, u"name", u"PopulateConditionBuilder", true)) {
          return -6;
        }
        break;
      case XmlNodeType_EndElement:
        if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", u"PopulateConditionBuilder", true)) {
          return -3;
        }
        if (!ReadNodeText(NT_LOCAL_NAME, &csNodeName, u"local name", u"PopulateConditionBuilder", true)) {
          return -4;
        }
        eNodeName = V::Find(csNodeName);
        // A text value that held nothing, or just whitespace, reaches an end tag still in this
        // state and gets the empty text. If text came, eState is already RS_NONE.
        if (iValueType == 3 && eState == RS_IN_VALUE) {
          roBuilder.SetTextValue(CXString());
          eState = RS_NONE;
        }
        // This tag is consumed here, so the relationship loop goes on behind it.
        if (eNodeName == V::XMLK_IF || eNodeName == V::XMLK_THEN) return 0;
        break;
      case XmlNodeType_XmlDeclaration:
        return -35;
      default:
        break;
    }
  }
  // Reached when Read stops before the closing tag, as the regular way out returns from inside the
  // loop. The reports name a range that was still open; the caller's next Read meets the broken
  // input again.
  if (iValueType == 8 &&
      (lXLower == kUnsetBound || lXUpper == kUnsetBound || lYLower == kUnsetBound || lYUpper == kUnsetBound))
    X_ASSERT((false), u"PopulateConditionBuilder: missing media size range for constraint with GUID '%s'",
             m_csId.GetLpcwstr());
  if (iValueType == 6 && (lLower == kUnsetBound || lUpper == kUnsetBound))
    X_ASSERT((false), u"PopulateConditionBuilder: missing integer range for constraint with GUID '%s'",
             m_csId.GetLpcwstr());
  return 0;
}

// Gives the attributes to handler one after the other until it returns a code other than 0, which
// becomes the result. kroWalk settles how an element without attributes and an unreadable value
// are handled, so the routines below differ just in that table and their handler.
template <class Handler>
LONG XmlLiteConstraintParser::WalkAttributes(const AttributeWalk& kroWalk, Handler handler) {
  if (!m_pReader) {
    X_ASSERT((false), u"%s: m_pReader is null", kroWalk.kpszRoutine);
    return -1;
  }
  HRESULT hr = m_pReader->MoveToFirstAttribute();
  // The quiet way out, for example -33 for ReadTestValue and 0 for ReadConditionOptions. With
  // fReportNoAttributes set, S_FALSE goes on to the next test and is reported like an error.
  if (hr == S_FALSE && !kroWalk.fReportNoAttributes) return kroWalk.lNoAttributes;
  if (hr != S_OK) {
    X_ASSERT((false), u"%s%sError moving to first attribute, error is %08.8lx for constraint with GUID '%s'",
             kroWalk.kpszRoutine, kroWalk.kpszMoveSeparator, Hex(hr), m_csId.GetLpcwstr());
    return -2;
  }
  LONG lCode = 0;
  // The step to the next attribute runs before lCode is tested, so the reader may stand one
  // attribute further when the loop ends; MoveToElement below makes up for it.
  for (; hr == S_OK && lCode == 0; hr = m_pReader->MoveToNextAttribute()) {
    if (m_pReader->IsDefault()) continue;
    CXString csPrefix, csName, csValue;
    if (!ReadNodeText(NT_PREFIX, nullptr, u"prefix", kroWalk.kpszRoutine, true)) {
      lCode = -3;
      break;
    }
    if (!ReadNodeText(NT_LOCAL_NAME, &csName, u"local name", kroWalk.kpszRoutine, true)) {
      lCode = -4;
      break;
    }
    LPCWSTR kpszValue = nullptr;
    UINT uiValue = 0;
    const HRESULT hrValue = m_pReader->GetValue(&kpszValue, &uiValue);
    if (FAILED(hrValue)) {
      // The routines tell a value they cannot read in their own words.
      if (kroWalk.eValueReport == AttributeWalk::VALUE_WITH_ROUTINE)
        ReportReadFailure(hrValue, u"value", kroWalk.kpszRoutine, true);
      else if (kroWalk.eValueReport == AttributeWalk::VALUE_PLAIN)
        ReportReadFailure(hrValue, u"value", nullptr, false);
      lCode = -5;
      break;
    }
    csValue.AssignCopy(static_cast<int>(uiValue), kpszValue);
    lCode = handler(csName, csValue);
  }
  // Also reached after a break, so an error in the loop leaves the reader on the element too.
  m_pReader->MoveToElement();
  return lCode;
}

LONG XmlLiteConstraintParser::ReadFeatureAttribute(CXString& rcsFeatureName) {
  rcsFeatureName.Empty();
  static const AttributeWalk kWalk = {u"ReadFeatureAttribute", u":  ", -2, true, AttributeWalk::VALUE_SILENT};
  return WalkAttributes(kWalk, [&](const CXString& krcsName, const CXString& krcsValue) -> LONG {
    // One attribute name is allowed; another gives -22 without a message here, and
    // PopulateConditionBuilder returns that code, which ends the file.
    if (!V::Is(krcsName, V::XMLK_ATTRIBUTE_NAME)) return -22;
    rcsFeatureName = krcsValue;
    return 0;
  });
}

LONG XmlLiteConstraintParser::ReadTestValue(CXString& rcsTestValue, bool& rfUiStateTest) {
  static const AttributeWalk kWalk = {u"ReadTestValue", u": ", -33, false, AttributeWalk::VALUE_WITH_ROUTINE};
  return WalkAttributes(kWalk, [&](const CXString& krcsName, const CXString& krcsValue) -> LONG {
    if (V::Is(krcsName, V::XMLK_TEST_VALUE)) {
      // Checked before anything is stored, so SetOperation gets one of the accepted comparisons
      // and no other text.
      if (!XmlConstraintValueKeywords::IsStreamingComparisonKeyword(krcsValue)) {
        X_ASSERT((false), u"ReadTestValue:  unrecognized 'test-value' value: '%s' for constraint with GUID '%s'",
                 krcsValue.GetLpcwstr(), m_csId.GetLpcwstr());
        return -25;
      }
      rfUiStateTest = false;
    } else if (V::Is(krcsName, V::XMLK_TEST_UI_STATE)) {
      if (!V::Is(krcsValue, V::XMLK_RESTRICTED) && !V::Is(krcsValue, V::XMLK_NOT_RESTRICTED)) {
        X_ASSERT((false), u"ReadTestValue:  unrecognized 'test-ui-state' value: '%s' for constraint with GUID '%s'",
                 krcsValue.GetLpcwstr(), m_csId.GetLpcwstr());
        return -24;
      }
      rfUiStateTest = true;
    } else {
      X_ASSERT((false), u"ReadTestValue:  unrecognized attribute of operation node: '%s' for constraint with GUID '%s'",
               krcsName.GetLpcwstr(), m_csId.GetLpcwstr());
      return -31;
    }
    // Set together with rfUiStateTest, so when both attributes are present the later one decides
    // both outputs. A refused value changes neither.
    rcsTestValue = krcsValue;
    return 0;
  });
}

LONG XmlLiteConstraintParser::ReadValueType(int& riValueType) {
  static const AttributeWalk kWalk = {u"ReadValueType", u":  ", -32, false, AttributeWalk::VALUE_WITH_ROUTINE};
  return WalkAttributes(kWalk, [&](const CXString& krcsName, const CXString& krcsValue) -> LONG {
    if (!V::Is(krcsName, V::XMLK_SYNTAX)) {
      X_ASSERT((false), u"ReadValueType: unrecognized attribute '%s' for constraint with GUID '%s'",
               krcsName.GetLpcwstr(), m_csId.GetLpcwstr());
      return -30;
    }
    const int iCode = XmlConstraintValueKeywords::GetValueTypeCode(krcsValue);
    if (iCode == 0) {
      X_ASSERT((false), u"ReadValueType: unrecognized value syntax '%s' for constraint with GUID '%s'",
               krcsValue.GetLpcwstr(), m_csId.GetLpcwstr());
      return -29;
    }
    riValueType = iCode;
    return 0;
  });
}

LONG XmlLiteConstraintParser::ReadConditionOptions(XmlConstraintConditionBuilder& roBuilder) {
  static const AttributeWalk kWalk = {u"ReadConditionOptions", u":  ", 0, false, AttributeWalk::VALUE_PLAIN};
  return WalkAttributes(kWalk, [&](const CXString& krcsName, const CXString& krcsValue) -> LONG {
    // Created anew for each attribute, so a refused value cannot bring in the choice of the one
    // before it.
    ConditionOptions oChoice;
    const LONG lCode = XmlConstraintValueKeywords::GetConditionOption(krcsName, krcsValue, oChoice);
    // This code and the next one end the whole file; the others merely end the walk, as the caller
    // drops the result.
    if (lCode == XmlConstraintValueKeywords::kBadTestResolution)
      X_THROW(ExceptionXMLConstraintFileParseFailed,
              u"ReadConditionOptions:  unrecognized 'inter-attribute-test-resolution' value: '%s'",
              krcsValue.GetLpcwstr());
    if (lCode == XmlConstraintValueKeywords::kBadMixedSizeAssertion)
      X_THROW(ExceptionXMLConstraintFileParseFailed,
              u"ReadConditionOptions:  unrecognized 'mixed-size-assertion' value: '%s'", krcsValue.GetLpcwstr());
    // Choices before a bad attribute stay in the builder; those after it are not read.
    if (lCode == 0) roBuilder.AddConditionOptions(oChoice);
    return lCode;
  });
}

LONG XmlLiteConstraintParser::ReadConstraintOptions(ConstraintMkIIOptions& roOptions) {
  static const AttributeWalk kWalk = {u"ReadConstraintOptions", u":  ", -2, true, AttributeWalk::VALUE_PLAIN};
  return WalkAttributes(kWalk, [&](const CXString& krcsName, const CXString& krcsValue) -> LONG {
    ConstraintMkIIOptions oOption;
    const LONG lCode = XmlConstraintValueKeywords::GetConstraintOption(krcsName, krcsValue, oOption);
    // Options are joined with |, so those set by earlier elements remain. A bad attribute adds
    // nothing and stops the walk: in the order good, bad, good the third is not read.
    if (lCode == 0) roOptions = roOptions | oOption;
    return lCode;
  });
}
