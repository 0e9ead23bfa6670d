#pragma once
// The reader of constraint XML held in memory: the document is parsed into a
// DOM tree (no validation, no external references, the platform's size
// caps) and walked relationship by relationship, each definition handed to
// the integrator as soon as its element has been read.
//
// It follows the nesting of the tree, accepts a root of any name that
// carries "version", and passes every comparison keyword to the condition
// builder. A format error raises ExceptionXMLConstraintFileParseFailed inside
// the walk and ends the import; the definitions handed over before it stay.
// A relationship without a trigger or a target, an if or then without
// content, an unknown feature name and a keyword beyond the import's limits
// refuse only that relationship (reported), and reading goes on.
#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "XmlConstraintImportBudget.h"

class ByteBuffer;
class Condition;
class ConstraintMkIIOptions;
class DisableCondition;
class FeatureId;
class IConstraintsIntegratorMkII;
class MediaSizeRangeConditionHandler;
class MediaSizeTypeConditionHandler;
class TrayMediaTypeHandler;
class XmlConstraintConditionBuilder;
class XmlDomNode;

class HUBMODEL_API XmlConstraintParser {
 public:
  XmlConstraintParser(IConstraintsIntegratorMkII& roConstraintsIntegrator,
                      MediaSizeRangeConditionHandler& roMediaSizeRangeConditionHandler,
                      MediaSizeTypeConditionHandler& roMediaSizeTypeConditionHandler,
                      TrayMediaTypeHandler& roTrayMediaTypeHandler, bool fThrowOnParseError,
                      const CXString& krcsRelationshipId);
  ~XmlConstraintParser();
  XmlConstraintParser(const XmlConstraintParser&) = delete;
  XmlConstraintParser& operator=(const XmlConstraintParser&) = delete;

  // True when the document was read to its end and every relationship in it
  // was handed over; false on a failure of any kind (nothing leaves but
  // ExceptionXMLConstraintVersionMismatch).
  bool ParseAndAddConstraints(const ByteBuffer& kroBuffer);
  // The document level; raises the format errors.
  bool WalkDomTreeAndAddConstraints(XmlDomNode& roRoot);
  // True when the relationship's definition was handed over.
  bool CreateConstraintFromInterAttributeRelationshipNode(XmlDomNode& roRelationship,
                                                          const CXString& krcsRelationshipType, bool fRemove,
                                                          const CXString& krcsRelationshipId);
  OdqSharedPtr<Condition> ReadCondition(XmlDomNode& roThen, ConstraintMkIIOptions& roOptions);
  OdqSharedPtr<DisableCondition> ReadDisableCondition(XmlDomNode& roThen, ConstraintMkIIOptions& roOptions);
  void PopulateConditionBuilder(XmlDomNode& roCondition, XmlConstraintConditionBuilder& roBuilder);
  void ReadContexts(XmlDomNode& roAttribute, XmlConstraintConditionBuilder& roBuilder, bool fRightSide);
  void ReadOperationData(XmlDomNode& roOperation, XmlConstraintConditionBuilder& roBuilder);
  void ReadStateOperationData(XmlDomNode& roOperation, const CXString& krcsTestUiState,
                              XmlConstraintConditionBuilder& roBuilder);
  void ReadValueData(XmlDomNode& roValue, XmlConstraintConditionBuilder& roBuilder);
  void ReadAttributeValueData(XmlDomNode& roAttribute, XmlConstraintConditionBuilder& roBuilder);
  void ReadConditionOptions(XmlDomNode& roConditionOptions, XmlConstraintConditionBuilder& roBuilder);
  void ReadConstraintOptions(XmlDomNode& roRelationshipOptions, ConstraintMkIIOptions& roOptions);

 private:
  // The feature named by the element's attribute-name (required); false when
  // the dictionary does not hold it, which refuses the relationship.
  bool ReadFeatureName(XmlDomNode& roAttribute, XmlConstraintConditionBuilder& roBuilder, FeatureId& roFeature);

  IConstraintsIntegratorMkII& m_roConstraintsIntegrator;
  MediaSizeRangeConditionHandler& m_roMediaSizeRangeConditionHandler;
  MediaSizeTypeConditionHandler& m_roMediaSizeTypeConditionHandler;
  TrayMediaTypeHandler& m_roTrayMediaTypeHandler;
  bool m_fThrowOnParseError;
  CXString m_csRelationshipId;
  XmlConstraintImportBudget m_oBudget;
  bool m_fRelationshipRefused;
};
