// The integer-range, length-range and resolution references over a small
// model with the real settings store, default settings and capabilities
// manager: reads of stored, unspecified and missing settings, the defaults
// and their fall-backs, writes in the change frame, and the nodes they hand out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRefTestModel.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "QtsySyntax.h"
#include "RangeCapability.h"
#include "RangeFeatureRef.h"
#include "RangeOfDimensionCapability.h"
#include "RangeOfDimensionFeatureRef.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "ResolutionCapability.h"
#include "ResolutionFeatureRef.h"
#include "ResolutionValue.h"
#include "TestDimensions.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace rangereferencestest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// Fills the current settings, the default settings and the capabilities of a model and checks
// which of them a range, dimension-range or resolution reference answers from. A read goes to the
// stored setting first, then to the default, then to the capability, and ends with zeros when
// nothing is found. Its outputs carry the value while its result tells whether that value was
// specified, so a usable value often comes with false. The helpers build values and lists with
// flags of their own, and PlantDefault puts them in as defaults even where their syntax is not
// that of the feature. Reports are counted to tell a silent fall-back from a reported one.
constexpr char16_t kUnsupported[] = u"An unsupported feature is being requested";

using ordantest::Mm;

// A run-time feature of dimension ranges (the dictionary has none), made once per thread.
FeatureId MarginRangeFeature() {
  const CXString kcsName(u"frefb-margin-range");
  // Several tests call this, and a name already known must not be created again.
  if (FeatureId::DoesFeatureIdExist(kcsName)) return FeatureId(kcsName);
  // The syntax, AVTE_RANGEOFDIMENSION, is what lets a RangeOfDimensionFeatureRef accept this
  // feature.
  return FeatureId::CreateNewFeature(
      kcsName, AttributeValue::AVTE_RANGEOFDIMENSION, DM::DM_MODE_DOC_AND_DEVICE, DM::E_CAPSOURCE_OTHER,
      DM::E_NOT_QTSY_DEFINED, DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION,
      DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION, DM::E_SAVED_SETTINGS_NO_PARTICIPATION,
      DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION, DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION,
      DM::E_CAPABILITIES_FULLY_VALIDATED, DM::E_NOT_STATE_ONLY, DM::E_NOT_A_PARENT, DM::E_DOES_NOT_HAVE_XXX_DEFAULT,
      FeatureIdList(), QtsySyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS));
}

// The bounds may come in either order, as the value sorts them: Range(6, 4) reads as 4 to 6.
OdqUniquePtr<AttributeValue> Range(int a, int b, bool fSpecified = true) {
  OdqUniquePtr<AttributeValue> apo(new RangeOfIntegerValue(a, b));
  apo->SetIsSpecified(fSpecified);
  return apo;
}

// Adds the items in the order of the arguments and moves each into the list; without items the
// list stays empty. The flag given here is the list's own and leaves those of the items as they
// are, so a specified list can hold an unspecified item.
template <class... Items>
OdqUniquePtr<AttributeValue> ListOf(bool fSpecified, Items&&... items) {
  OdqUniquePtr<AttributeValue> apo(new ListOfValues());
  auto& roList = static_cast<ListOfValues&>(*apo);
  (roList.AddAttributeValue(std::move(items)), ...);
  apo->SetIsSpecified(fSpecified);
  return apo;
}

// Gives both bounds as one text, such as "4 6", so that one check compares the pair. The cast is
// not checked: the caller has to know that the value is a RangeOfIntegerValue.
std::string Bounds(const AttributeValue& kro) {
  const auto& kroRange = static_cast<const RangeOfIntegerValue&>(kro);
  return std::to_string(kroRange.GetLowerBound()) + " " + std::to_string(kroRange.GetUpperBound());
}

// Holds the model and the two dictionary features that most tests share; the margin feature is
// fetched inside the tests that need it, because it is made at run time.
class RangeReferencesTest : public RecordingTest {
 protected:
  Settings& Caps() { return m_oModel.Capabilities(); }
  const FeatureRefComponents& Components() { return m_oModel.GetFeatureRefComponents(); }
  // Takes a whole identifier and not just a feature number and adds the capability type to it,
  // which gives the key for storing a capability.
  static SettingIdentifier Cap(const SettingIdentifier& kro, DM::CapabilityTypeEnum eType) {
    return SettingIdentifier(kro, eType);
  }

  FeatureRefTestModel m_oModel;
  const SettingIdentifier m_koPass{DM::FEAT_COLORANT_PRINT_PASS_RANGE};
  const SettingIdentifier m_koResolution{DM::FEAT_PRINTER_RESOLUTION};
};

TEST_F(RangeReferencesTest, GetValueGivesTheStoredBoundsOrForAMissingSettingTheDefault) {
  m_oModel.Support({DM::FEAT_COLORANT_PRINT_PASS_RANGE});
  m_oModel.Defaults().SetValue(m_koPass, Range(4, 6));
  const RangeFeatureRef koRef(Components(), m_koPass);
  struct Case {
    const char* kpszName;
    bool fStore, fSpecified;
    int iLower, iUpper;
    bool fResult;
  };
  // The order of the rows matters: nothing is removed from the store between them, so the missing
  // setting has to be tested before a row stores one.
  const Case cases[] = {
      {"missing takes the default", false, false, 4, 6, false},
      {"specified", true, true, 2, 8, true},
      {"unspecified keeps the stored bounds", true, false, 2, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    if (c.fStore) m_oModel.Store(m_koPass, Range(2, 8, c.fSpecified));
    // -1 is in none of the expected ranges, so a read that writes nothing is noticed.
    int iLower = -1;
    int iUpper = -1;
    EXPECT_EQ(koRef.GetValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED), c.fResult);
    EXPECT_EQ(iLower, c.iLower);
    EXPECT_EQ(iUpper, c.iUpper);
  }
  int iLower = 0;
  int iUpper = 0;
  // The default itself is specified, so asking for it gives true, while GetValue above gave false
  // for the same 4 to 6 because the setting was missing.
  EXPECT_TRUE(koRef.GetDefaultValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(RangeReferencesTest, ARangeDefaultComesFromTheDefaultSettingsOrElseFromTheRangeCapability) {
  struct Case {
    const char* kpszName;
    // A maker instead of a value, so the table can stay const and the value is created just when
    // it is planted.
    std::function<OdqUniquePtr<AttributeValue>()> fnDefault;  // none when empty
    int iLower, iUpper;
    bool fResult;
    const char16_t* kpszReport;
  };
  // A default counts as specified only if the list and its item both are; the bounds are used
  // either way. An empty list is passed over in silence and an integer with a report, and both end
  // at the capability's 10 to 50. Of two items the first is taken, with a report.
  const Case cases[] = {
      {"no default", nullptr, 10, 50, false, nullptr},
      {"specified range", [] { return Range(6, 4); }, 4, 6, true, nullptr},
      {"unspecified range", [] { return Range(4, 6, false); }, 4, 6, false, nullptr},
      {"one-item list", [] { return ListOf(true, Range(4, 6)); }, 4, 6, true, nullptr},
      {"specified list of an unspecified item", [] { return ListOf(true, Range(4, 6, false)); }, 4, 6, false,
       nullptr},
      {"unspecified list", [] { return ListOf(false, Range(4, 6)); }, 4, 6, false, nullptr},
      {"two-item list", [] { return ListOf(true, Range(4, 6), Range(7, 9)); }, 4, 6, true,
       u"There's more than one (2) default OptionValue in this ListOfValues"},
      {"empty list", [] { return ListOf(true); }, 10, 50, false, nullptr},
      {"integer", [] { return OdqUniquePtr<AttributeValue>(new IntegerValue(7)); }, 10, 50, false,
       u"but this class expects AVTE_RANGEOFINTEGER!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // A new model for each row, so the default planted for one cannot answer for the next.
    FeatureRefTestModel oModel;
    oModel.Support({DM::FEAT_COLORANT_PRINT_PASS_RANGE});
    // Shares no bound with the defaults 4 to 6, so the numbers read show which source was used.
    oModel.Capabilities().SetRangeValues(Cap(m_koPass, DM::CAPTYPE_INT_RANGE), 10, 50);
    if (c.fnDefault) oModel.PlantDefault(DM::FEAT_COLORANT_PRINT_PASS_RANGE, c.fnDefault());
    // Planting may report as well; from here on only the reference's own reports count.
    ClearReports();
    const RangeFeatureRef koRef(oModel.GetFeatureRefComponents(), m_koPass);
    int iLower = 0;
    int iUpper = 0;
    EXPECT_EQ(koRef.GetDefaultValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED), c.fResult);
    EXPECT_EQ(iLower, c.iLower);
    EXPECT_EQ(iUpper, c.iUpper);
    // Counts the reports of any kind, so a row fails on an unexpected one as well as on a missing
    // one.
    EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }

    const OdqUniquePtr<AttributeValue> kapoValue = koRef.GetDefaultAttributeValue(DM::E_ASSERT_IF_UNSUPPORTED);
    // Has to hold before Bounds casts the value, hence ASSERT and not EXPECT.
    ASSERT_EQ(kapoValue->GetAttributeValueType(), AttributeValue::AVTE_RANGEOFINTEGER);
    EXPECT_EQ(Bounds(*kapoValue), Bounds(RangeOfIntegerValue(c.iLower, c.iUpper)));
    // The value object carries in its flag what GetDefaultValue gave as its result, so both ways
    // of asking must agree.
    EXPECT_EQ(kapoValue->IsSpecified(), c.fResult);
  }
}

TEST_F(RangeReferencesTest, UnsupportedSettingsWithoutDefaultAnswerZerosAndReportUnlessThePolicyAcceptsIt) {
  // None of the three features is made supported and none has a default, so the reads have nothing
  // to answer from.
  const SettingIdentifier koMargins(MarginRangeFeature());
  const RangeFeatureRef koRange(Components(), m_koPass);
  const RangeOfDimensionFeatureRef koMargin(Components(), koMargins);
  const ResolutionFeatureRef koResolution(Components(), m_koResolution);
  // Each read starts from non-zero outputs and answers "result outputs".
  struct Reader {
    const char* kpszName;
    std::function<std::string(DM::UnsupportedFeatureAssertEnum)> fnRead;
  };
  const Reader readers[] = {
      {"range",
       [&](DM::UnsupportedFeatureAssertEnum e) {
         int a = 7, b = 7;
         const bool f = koRange.GetDefaultValue(a, b, e);
         return std::to_string(f) + " " + std::to_string(a) + " " + std::to_string(b);
       }},
      {"dimension range",
       [&](DM::UnsupportedFeatureAssertEnum e) {
         Dimension a = Mm(7), b = Mm(7);
         const bool f = koMargin.GetDefaultValue(a, b, e);
         // Dimensions are not printed but compared with the default one, so "0 1 1" means
         // unspecified with both bounds reset.
         return std::to_string(f) + " " + std::to_string(a == Dimension()) + " " + std::to_string(b == Dimension());
       }},
      {"resolution",
       [&](DM::UnsupportedFeatureAssertEnum e) {
         int a = 7, b = 7, u = 7;
         const bool f = koResolution.GetDefaultValue(a, b, u, e);
         return std::to_string(f) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(u);
       }},
  };
  // Matched to the readers by index, so the two arrays have to be kept in the same order and of
  // the same length. The resolution has one more number, for its units.
  const char* const kapszExpected[] = {"0 0 0", "0 1 1", "0 0 0 0"};
  struct Policy {
    DM::UnsupportedFeatureAssertEnum e;
    bool fReported;
  };
  // Just the first two policies are quiet; accepting what is unsupported and unspecified still
  // gives a report for these reads.
  const Policy policies[] = {{DM::E_UNSUPPORTED_OK, false},
                             {DM::E_DIAGNOSTIC, false},
                             {DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK, true},
                             {DM::E_ASSERT_IF_UNSUPPORTED, true}};
  for (size_t i = 0; i < 3; ++i) {
    for (const Policy& p : policies) {
      SCOPED_TRACE(std::string(readers[i].kpszName) + " " + std::to_string(p.e));
      ClearReports();
      EXPECT_EQ(readers[i].fnRead(p.e), kapszExpected[i]);
      EXPECT_EQ(CountReports(kUnsupported), p.fReported ? 1u : 0u);
      // Together with the count before it, this shows that the unsupported setting is the only
      // thing reported.
      EXPECT_EQ(CountReports(u"Failure!"), p.fReported ? 1u : 0u);
    }
  }

  ClearReports();
  // The value form still gives a usable object, a range of 0 to 0 marked unspecified, and never
  // needs a null check here.
  const OdqUniquePtr<AttributeValue> kapoValue = koRange.GetDefaultAttributeValue(DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(Bounds(*kapoValue), "0 0");
  EXPECT_FALSE(kapoValue->IsSpecified());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(RangeReferencesTest, DefaultsOfTheirOwnSyntaxWinElseSupportedSettingsTakeTheirCapability) {
  // The run-time feature has no capability of its own: it stays unsupported.
  const FeatureId koMarginFeature = MarginRangeFeature();
  const SettingIdentifier koMargins(koMarginFeature);
  m_oModel.Support({DM::FEAT_PRINTER_RESOLUTION});
  const ResolutionFeatureRef koResolution(Components(), m_koResolution);
  const RangeOfDimensionFeatureRef koMargin(Components(), koMargins);

  // No resolution at all: zeros; the capabilities report the missing list.
  Resolution oResolution(1, 1, 3);
  EXPECT_FALSE(koResolution.GetDefaultValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oResolution, Resolution(0, 0, 0));
  // The resolution is supported here, so the strict policy has no reason for this report although
  // there is nothing to answer.
  EXPECT_EQ(CountReports(kUnsupported), 0u);

  Caps().SetListOfResolutionValues(Cap(m_koResolution, DM::CAPTYPE_SUPPORTED_VALUES),
                                   {Resolution(1200, 600, 3), Resolution(300, 300, 3)});
  // Drops the report of the missing list from the read above, which the count of failures further
  // down would otherwise include.
  ClearReports();
  EXPECT_FALSE(koResolution.GetDefaultValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED));
  // The first of the stored list is taken, 1200 by 600; it comes from the capability and so counts
  // as unspecified.
  EXPECT_EQ(oResolution, Resolution(1200, 600, 3));
  // A missing setting reads as its default.
  oResolution = Resolution(1, 1, 3);
  EXPECT_FALSE(koResolution.GetValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oResolution, Resolution(1200, 600, 3));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // A default of another syntax is reported and gives the empty answer.
  m_oModel.PlantDefault(DM::FEAT_PRINTER_RESOLUTION, Range(1, 2));
  m_oModel.PlantDefault(koMarginFeature.GetFeatureEnum(), Range(1, 2));
  ClearReports();
  // A default of the wrong syntax blocks the capability: the answer is zeros although 1200 by 600
  // is still stored there. The integer range reference behaves differently and goes on to its
  // capability in the same case.
  EXPECT_FALSE(koResolution.GetDefaultValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oResolution, Resolution(0, 0, 0));
  Dimension oLower = Mm(1);
  Dimension oUpper;
  EXPECT_FALSE(koMargin.GetDefaultValue(oLower, oUpper, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oLower, Dimension());
  EXPECT_EQ(CountReports(u"but this class expects AVTE_RESOLUTION!"), 1u);
  EXPECT_EQ(CountReports(u"but this class expects AVTE_RANGEOFDIMENSION!"), 1u);

  // A default of the right syntax wins, with its specified flag.
  OdqUniquePtr<AttributeValue> apoDefault(new ResolutionValue(600, 600, 4));
  apoDefault->SetIsSpecified(false);
  m_oModel.PlantDefault(DM::FEAT_PRINTER_RESOLUTION, std::move(apoDefault));
  m_oModel.PlantDefault(koMarginFeature.GetFeatureEnum(),
                        OdqUniquePtr<AttributeValue>(new RangeOfDimensionValue(Mm(9), Mm(5))));
  EXPECT_FALSE(koResolution.GetDefaultValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oResolution, Resolution(600, 600, 4));
  // Planted as 9 mm and 5 mm, the range reads back sorted as 5 to 9 and is specified, because the
  // value was planted without turning its flag off.
  EXPECT_TRUE(koMargin.GetDefaultValue(oLower, oUpper, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oLower, Mm(5));
  EXPECT_EQ(oUpper, Mm(9));
}

TEST_F(RangeReferencesTest, WritesStoreRangesInOrderAndResolutionsAsGivenInOneUndoableChange) {
  const FeatureId koMarginFeature = MarginRangeFeature();
  const SettingIdentifier koMargins(koMarginFeature);
  m_oModel.Support(
      {DM::FEAT_COLORANT_PRINT_PASS_RANGE, DM::FEAT_PRINTER_RESOLUTION, koMarginFeature.GetFeatureEnum()});
  RangeFeatureRef oRange(Components(), m_koPass);
  RangeOfDimensionFeatureRef oMargin(Components(), koMargins);
  ResolutionFeatureRef oResolution(Components(), m_koResolution);

  oRange.SetValue(9, 3);
  int iLower = 0;
  int iUpper = 0;
  // Asks the current settings directly and not through the reference, so the sorted bounds and the
  // specified state are proved to be in the store itself.
  EXPECT_EQ(m_oModel.Current().GetRangeValues(m_koPass, iLower, iUpper), Settings::SSET_SPECIFIED);
  EXPECT_EQ(iLower, 3);
  EXPECT_EQ(iUpper, 9);
  EXPECT_TRUE(oRange.GetValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED));

  // Bounds given as 297 and 210 mm come back as 210 and 297, so the dimension write sorts like the
  // integer one.
  oMargin.SetValue(Mm(297), Mm(210));
  Dimension oLower;
  Dimension oUpper;
  EXPECT_TRUE(oMargin.GetValue(oLower, oUpper, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oLower, Mm(210));
  EXPECT_EQ(oUpper, Mm(297));

  // A resolution is not a range: 300 by 600 is kept as given, cross feed first, and nothing is
  // sorted.
  oResolution.SetValue(Resolution(300, 600, 4));
  Resolution oRead;
  EXPECT_TRUE(oResolution.GetValue(oRead, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oRead, Resolution(300, 600, 4));
  // Written from three numbers this time, over the resolution stored above, which is the state
  // that the undo below has to bring back.
  oResolution.SetValue(1200, 1200, 3);
  int iCrossFeed = 0;
  int iFeed = 0;
  int iUnits = 0;
  EXPECT_TRUE(oResolution.GetValue(iCrossFeed, iFeed, iUnits, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Resolution(iCrossFeed, iFeed, iUnits), Resolution(1200, 1200, 3));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Each write was one closed transaction of its own.
  ASSERT_TRUE(m_oModel.CanUndo());
  // Takes back only the last write, 1200 by 1200, and so uncovers 300 by 600. If the writes had
  // shared a transaction, the earlier resolution would be gone as well.
  m_oModel.UndoLastTransaction();
  EXPECT_TRUE(oResolution.GetValue(oRead, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oRead, Resolution(300, 600, 4));
}

TEST_F(RangeReferencesTest, ReferencesHandOutTheirOwnNodesAndClones) {
  const SettingIdentifier koMargins(MarginRangeFeature());
  const RangeFeatureRef koRange(Components(), m_koPass);
  const RangeOfDimensionFeatureRef koMargin(Components(), koMargins);
  const ResolutionFeatureRef koResolution(Components(), m_koResolution);
  struct Case {
    // Refers to the references declared above and copies none of them, so those have to outlive
    // the table.
    const FeatureRef& kroRef;
    FeatureRefEnum eKind;
    CapabilityEnum eCapability;
  };
  const Case cases[] = {
      {koRange, FEATURE_REF_RANGE_FEATURE, CAPABILITY_RANGE},
      {koMargin, FEATURE_REF_RANGE_OF_DIMENSION_FEATURE, CAPABILITY_RANGE_OF_DIMENSION},
      {koResolution, FEATURE_REF_RESOLUTION_FEATURE, CAPABILITY_RESOLUTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eKind);
    EXPECT_EQ(c.kroRef.GetFeatureRefType(), c.eKind);
    // No capability is stored in this test, so the node's type comes from the kind of reference
    // and not from what the model holds.
    EXPECT_EQ(c.kroRef.GetCapabilities()->GetCapabilityType(), c.eCapability);
    // Cloned through the base class, so the type check shows that the copy keeps its derived kind
    // and is not reduced to a plain FeatureRef.
    const OdqUniquePtr<FeatureRef> kapoClone = c.kroRef.Clone();
    EXPECT_EQ(kapoClone->GetFeatureRefType(), c.eKind);
    EXPECT_EQ(kapoClone->GetFeatureIdWithContextRef(), c.kroRef.GetFeatureIdWithContextRef());
  }
  // One range even though none is stored: a range node without a capability holds the whole
  // integer range instead of being empty.
  EXPECT_EQ(koRange.GetRangeCapabilities()->GetNumberOfValues(), 1u);
  // Each reference accepts its own syntax only.
  EXPECT_THROW(RangeFeatureRef(Components(), m_koResolution), ExceptionFeatureIsOfADifferentType);
  EXPECT_THROW(ResolutionFeatureRef(Components(), koMargins), ExceptionFeatureIsOfADifferentType);
  EXPECT_THROW(RangeOfDimensionFeatureRef(Components(), m_koPass), ExceptionFeatureIsOfADifferentType);
}

}  // namespace

}  // namespace rangereferencestest
