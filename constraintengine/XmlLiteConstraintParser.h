#pragma once
// The forward-only reader of a constraint file: each inter-attribute
// relationship becomes one constraint definition, handed to the integrator
// at its end tag before the next relationship is read. The file is read
// through the platform's streaming reader with DTD processing prohibited (a
// document type declaration fails the parse) and within its size cap.
//
// A failure of the file (not well formed, an unexpected element, a refused
// condition) raises ExceptionXMLConstraintFileParseFailed; the definitions
// handed over before it stay. A relationship that lacks a trigger or a
// target, an empty-element relationship, if or then, an unknown feature name
// and a keyword beyond the import's limits refuse only that relationship:
// it is reported, reading goes on after its end tag, and the parse answers
// false at the end of the document.
#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "XmlConstraintImportBudget.h"
#include "XmlObject.h"

class Condition;
class ConstraintMkIIOptions;
class DisableCondition;
class IConstraintsIntegratorMkII;
class IStream;
class IXmlReader;
class MediaSizeRangeConditionHandler;
class MediaSizeTypeConditionHandler;
class TrayMediaTypeHandler;
class XmlConstraintConditionBuilder;

class HUBMODEL_API XmlLiteConstraintParser {
 public:
  // Reads the registry switch; an unreadable maker's key keeps the throw flag.
  XmlLiteConstraintParser(IConstraintsIntegratorMkII& roConstraintsIntegrator,
                          MediaSizeRangeConditionHandler& roMediaSizeRangeConditionHandler,
                          MediaSizeTypeConditionHandler& roMediaSizeTypeConditionHandler,
                          TrayMediaTypeHandler& roTrayMediaTypeHandler);
  ~XmlLiteConstraintParser();
  XmlLiteConstraintParser(const XmlLiteConstraintParser&) = delete;
  XmlLiteConstraintParser& operator=(const XmlLiteConstraintParser&) = delete;

  // Releases an earlier stream and reader, then opens the file and prepares
  // the reader; false (reported) when a step fails.
  bool LoadFile(const CXString& krcsPath);
  // True at the end of a document whose every relationship was handed over;
  // false without a loaded file (reported) or when a relationship was refused.
  bool ParseAndAddConstraints();

  // 0 after the last attribute, 1 for a node without attributes, -1 without
  // a reader, the reader's failure status otherwise.
  LONG ReadXmlDeclarationAndInterAttributeRelationshipAttributes();
  // 0 when the relationship was read to its end tag (or the input ended);
  // -3, -4, -5, -21 when a name or value cannot be read, -35 for an
  // unexpected element.
  LONG CreateConstraintFromInterAttributeRelationshipNode(const CXString& krcsRelationshipType, bool fRemove);
  void ReadCondition(OdqSharedPtr<Condition>& rshpoCondition, ConstraintMkIIOptions& roOptions, bool fTakeOptions);
  void ReadDisableCondition(OdqSharedPtr<DisableCondition>& rshpoCondition, ConstraintMkIIOptions& roOptions);

  // The condition level: 0, or the negative code of the failure.
  LONG PopulateConditionBuilder(XmlConstraintConditionBuilder& roBuilder);
  LONG ReadFeatureAttribute(CXString& rcsFeatureName);
  LONG ReadTestValue(CXString& rcsTestValue, bool& rfUiStateTest);
  LONG ReadValueType(int& riValueType);
  LONG ReadConditionOptions(XmlConstraintConditionBuilder& roBuilder);
  LONG ReadConstraintOptions(ConstraintMkIIOptions& roOptions);

  bool GetThrowOnParseError() const { return m_fThrowOnParseError; }
  // The switch XmlConstraintDontThrowParseException under the maker's
  // machine-wide key: true (throw) when it is 0 or missing, or when the key
  // cannot be read.
  static bool ReadThrowOnParseErrorSwitch();

 private:
  struct AttributeWalk;
  template <class Handler>
  LONG WalkAttributes(const AttributeWalk& kroWalk, Handler handler);
  enum NodeText { NT_PREFIX, NT_LOCAL_NAME, NT_VALUE };
  // Reads the current node's text (into *pcs unless it is null: read and
  // dropped); a failure is reported as "[<routine>: ]Error getting <what>,
  // error is %08.8lx[ for constraint with GUID '%s']".
  bool ReadNodeText(NodeText eText, CXString* pcs, LPCWSTR kpszWhat, LPCWSTR kpszRoutine, bool fWithGuid,
                    HRESULT* phr = nullptr);
  void ReportReadFailure(HRESULT hr, LPCWSTR kpszWhat, LPCWSTR kpszRoutine, bool fWithGuid);
  HRESULT GetLocalName(CXString& rcs);
  void ReleaseReader();
  // Reads on to the end tag of the if or then being read (or the end of the
  // input), taking nothing from it.
  void SkipToEndOfCondition();

  IConstraintsIntegratorMkII& m_roConstraintsIntegrator;
  MediaSizeRangeConditionHandler& m_roMediaSizeRangeConditionHandler;
  MediaSizeTypeConditionHandler& m_roMediaSizeTypeConditionHandler;
  TrayMediaTypeHandler& m_roTrayMediaTypeHandler;
  bool m_fThrowOnParseError;
  CXString m_csId;
  XmlRef<IStream> m_pFileStream;
  XmlRef<IXmlReader> m_pReader;
  CXString m_csRelationshipType;
  XmlConstraintImportBudget m_oBudget;
  bool m_fRelationshipRefused;
  bool m_fAnyRelationshipRefused;
};
