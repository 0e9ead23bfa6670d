#pragma once
// Collects the facts of one condition of a constraint file while a reader
// reads it, then builds the engine's objects from them: a Condition for an
// "if" or "then", a DisableCondition for the "then" of a ui-state
// restriction, and the disable behaviour its UI states add to the
// relationship's options. One builder lives for one condition.
//
// A fact the builder cannot accept from outside data (an unknown feature
// name, a keyword longer than the import's budget allows, a run-time value
// past the import's maximum) is reported and refuses the condition, and so
// its relationship: IsRefused tells the reader to skip to the relationship's
// end. Every other odd fact is reported and the builder goes on, as the
// format has it.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "ConditionOptions.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "QtsySyntax.h"
#include "RangeOfDimension.h"
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "XmlConstraintImportBudget.h"

class Condition;
class ConstrainableFeature;
class ConstraintMkIIOptions;
class DisableCondition;
class IConstraintsIntegratorMkII;
class MediaSizeRangeConditionHandler;
class MediaSizeTypeConditionHandler;
class TrayMediaTypeHandler;

class HUBMODEL_API XmlConstraintConditionBuilder {
 public:
  // The tray type before a tray-type value is read.
  static constexpr int32_t kiTrayTypeNotSet = -1;

  // A builder of one import shares the import's budget.
  XmlConstraintConditionBuilder(IConstraintsIntegratorMkII& roIntegrator,
                                MediaSizeRangeConditionHandler& roMediaSizeRangeHandler,
                                MediaSizeTypeConditionHandler& roMediaSizeTypeHandler,
                                TrayMediaTypeHandler& roTrayMediaTypeHandler, CXString csConstraintGuid,
                                XmlConstraintImportBudget& roBudget);
  // A builder on its own keeps a budget of its own.
  XmlConstraintConditionBuilder(IConstraintsIntegratorMkII& roIntegrator,
                                MediaSizeRangeConditionHandler& roMediaSizeRangeHandler,
                                MediaSizeTypeConditionHandler& roMediaSizeTypeHandler,
                                TrayMediaTypeHandler& roTrayMediaTypeHandler, CXString csConstraintGuid);
  XmlConstraintConditionBuilder(const XmlConstraintConditionBuilder&) = delete;
  XmlConstraintConditionBuilder& operator=(const XmlConstraintConditionBuilder&) = delete;
  ~XmlConstraintConditionBuilder();

  // The facts, as the readers write them. Each value setter also sets the
  // syntax that says which value is the test value.
  // The feature of that name in the calling thread's dictionary; an unknown
  // name is reported and refuses the condition (false).
  bool LookUpFeature(const CXString& krcsName, FeatureId& roFeature);
  void SetFeatureId(const FeatureId& kroFeature) { m_oFeatureId = kroFeature; }
  const FeatureId& GetFeatureId() const { return m_oFeatureId; }
  void AddLeftContext(const SettingIdentifier& kroContext) { m_vLeftContexts.push_back(kroContext); }
  void SetOperation(const CXString& krcsOperation) { m_csOperation = krcsOperation; }
  const CXString& GetOperation() const { return m_csOperation; }
  void AddUiState(const CXString& krcsUiState) { m_vUiState.push_back(krcsUiState); }
  const std::vector<CXString>& GetUiStates() const { return m_vUiState; }
  QtsySyntax::QtsySyntaxEnum GetSyntax() const { return m_eSyntax; }
  void SetIntegerValue(int32_t iValue);
  void SetBooleanValue(bool fValue);
  // In hundredths of a millimetre.
  void SetDimensionValue(const Dimension& kroValue);
  void SetTextValue(const CXString& krcsValue);
  // The feature compared with (syntax EQTSY_COLLECTION).
  void SetRightFeatureId(const FeatureId& kroFeature);
  void AddRightContext(const SettingIdentifier& kroContext) { m_vRightContexts.push_back(kroContext); }
  void AddPageSizeTypes(const std::vector<DataModelIds::PageSizeTypeEnum>& krvTypes);
  // Hundredths of a millimetre, each axis minimum first.
  void SetMediaSizeRange(int32_t iXMin, int32_t iXMax, int32_t iYMin, int32_t iYMax);
  // 0 the tray's media type, 1 the tray; anything else counts as not set.
  void SetTrayType(int32_t iTrayType) { m_iTrayType = iTrayType; }
  // ORs the options in (a conflict is reported by ConditionOptions).
  void AddConditionOptions(const ConditionOptions& kroOptions);
  const ConditionOptions& GetConditionOptions() const { return m_oConditionOptions; }

  // One keyword test value of the left feature ("unspecified" is
  // VAL_UNSPECIFIED); an unknown keyword of a feature that takes run-time
  // values makes one. False, reported, refused: a keyword over the length
  // limit, or a new value past the import's maximum.
  bool AddKeywordValue(const CXString& krcsKeyword);
  const std::vector<DataModelIds::tagValueEnum>& GetValues() const { return m_vValues; }
  // A range of dimensions (hundredths of a millimetre) for a dimension
  // feature, otherwise of integers; lower no greater than upper.
  void AddIntegerRange(int32_t iLower, int32_t iUpper);

  // Marks the condition refused; the reader reports why.
  void Refuse() { m_fRefused = true; }
  bool IsRefused() const { return m_fRefused; }
  const CXString& GetConstraintGuid() const { return m_csConstraintGuid; }
  // Held for the readers.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() const { return m_roIntegrator; }

  // Empty when the facts name no test (reported), or when refused.
  OdqSharedPtr<Condition> GenerateCondition();
  // Built whatever the facts; an unexpected test value or a missing UI
  // state is reported first.
  OdqSharedPtr<DisableCondition> GenerateDisableCondition();
  // ORs the disable behaviour of every UI state into the options.
  void AddConstraintOptions(ConstraintMkIIOptions& roOptions);

 private:
  bool RefuseWithoutFeature();
  ConstrainableFeature BuildConstrainableFeature(const FeatureId& oFeature,
                                                 const std::vector<SettingIdentifier>& krvContexts);
  // Also adds VAL_UNSPECIFIED, or the treatment of unspecified values, for
  // the two operations that test it; call once per condition.
  DataModelIds::tagComparisonEnum ConvertOperationToComparisonEnum();
  OdqSharedPtr<Condition> GenerateKeywordCondition();
  OdqSharedPtr<Condition> GeneratePresenceCondition();
  OdqSharedPtr<Condition> GenerateMediaSizeRangeCondition();
  OdqSharedPtr<Condition> GenerateMediaSizeTypeCondition();
  OdqSharedPtr<Condition> GenerateTrayTypeCondition();
  bool IsListFeature() const;

  IConstraintsIntegratorMkII& m_roIntegrator;
  MediaSizeRangeConditionHandler& m_roMediaSizeRangeHandler;
  MediaSizeTypeConditionHandler& m_roMediaSizeTypeHandler;
  TrayMediaTypeHandler& m_roTrayMediaTypeHandler;
  FeatureId m_oFeatureId;
  std::vector<SettingIdentifier> m_vLeftContexts;
  CXString m_csOperation;
  std::vector<CXString> m_vUiState;
  QtsySyntax::QtsySyntaxEnum m_eSyntax;
  std::vector<DataModelIds::tagValueEnum> m_vValues;
  int32_t m_iIntegerValue;
  bool m_fBooleanValue;
  Dimension m_oDimensionValue;
  RangeOfInteger m_oIntegerRange;
  RangeOfDimension m_oDimensionRange;
  CXString m_csTextValue;
  FeatureId m_oRightFeatureId;
  std::vector<SettingIdentifier> m_vRightContexts;
  std::vector<DataModelIds::PageSizeTypeEnum> m_vPageSizeTypes;
  int32_t m_iMediaXMin;
  int32_t m_iMediaXMax;
  int32_t m_iMediaYMin;
  int32_t m_iMediaYMax;
  int32_t m_iTrayType;
  ConditionOptions m_oConditionOptions;
  CXString m_csConstraintGuid;
  XmlConstraintImportBudget m_oOwnBudget;
  XmlConstraintImportBudget& m_roBudget;
  bool m_fRefused;
};
