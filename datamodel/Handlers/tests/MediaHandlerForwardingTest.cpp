// The page-size, form and tray questions the media handler passes to the
// plug-in's application feature services unchanged, and what it answers when
// it has none.
#include <functional>
#include <string>
#include <vector>

#include "Dimension.h"
#include "MediaHandlerFixture.h"

namespace DM = DataModelIds;

namespace mediatests {
namespace {

using ForwardingTest = MediaHandlerFixture;

// Each row runs one member of a handler built with a null services pointer, turns its answer into
// text and compares it with the neutral answer in the row. The same call must also leave exactly
// one failed-check report on that pointer, and the report must name the member. The lambdas run
// only in the loop further down, so building the table neither calls the handler nor adds reports.
TEST_F(ForwardingTest, WithoutServicesEveryForwardedMemberReportsItsMethodAndAnswersNeutrally) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  // The lambdas capture these lengths, the vector and the handler by reference, so all of them
  // have to be declared ahead of the table and outlive the loop.
  Dimension o1, o2, o3, o4;
  // Two records go in so that the GetMappedTrays row can tell a vector left at its size from one
  // that was emptied: it expects "2" after the call.
  std::vector<_tag_InputBinRec> vTrays(2);
  const struct Case {
    // Overloads share one name here. The four GetPageSizes rows differ in their arguments alone,
    // and the report check cannot tell which overload was reached.
    const char16_t* pszMethod;
    std::function<std::string()> fnCall;  // what the member answered
    // Truth values and counts go through std::to_string, so false and an empty list both read "0".
    // A value id is compared by its number, 5001 in these rows.
    const char* pszAnswer;
  } kaCases[] = {
      {u"AnyExist", [&] { return std::to_string(oHandler.AnyExist(Mm(210), Mm(297))); }, "0"},
      {u"Exists", [&] { return std::to_string(oHandler.Exists(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4))); }, "0"},
      {u"GetPageSizes",
       [&] { return std::to_string(oHandler.GetPageSizes(Mm(210), Mm(297), true, true).size()); }, "0"},
      {u"GetPageSizes",
       [&] { return std::to_string(oHandler.GetPageSizes(DM::PAGE_SIZE_TYPE_ANY_CUSTOM).size()); }, "0"},
      {u"GetPageSizes", [&] { return std::to_string(oHandler.GetPageSizes(9, false).size()); }, "0"},
      {u"GetPageSizes", [&] { return std::to_string(oHandler.GetPageSizes(CXString(u"A4")).size()); }, "0"},
      {u"GetPageSize",
       [&] {
         return std::to_string(
             oHandler.GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)).GetValueId().GetValueEnum());
       },
       "5001"},
      {u"GetBestMatchPageSize",
       [&] {
         return std::to_string(oHandler.GetBestMatchPageSize(Mm(210), Mm(297), ValueId(), false, nullptr)
                                   .GetValueId()
                                   .GetValueEnum());
       },
       "5001"},
      {u"AddNewMsForm",
       [&] {
         return std::to_string(oHandler
                                   .AddNewMsForm(Mm(100), Mm(200), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT),
                                                 true, 300, CXString(u"Form"))
                                   .GetValueId()
                                   .GetValueEnum());
       },
       "5001"},
      {u"GetDefaultMargins",
       [&] {
         // A member without a return value leaves nothing to turn into text, so the lambda returns
         // an empty std::string and the row rests on the two report checks. The four lengths
         // written through the parameters are not looked at.
         oHandler.GetDefaultMargins(o1, o2, o3, o4);
         return std::string();
       },
       ""},
      {u"SetDefaultMargins",
       [&] {
         oHandler.SetDefaultMargins(o1, o2, o3, o4);
         return std::string();
       },
       ""},
      {u"ClearCaches",
       [&] {
         oHandler.ClearCaches();
         return std::string();
       },
       ""},
      {u"ClearPageSizeData",
       [&] {
         oHandler.ClearPageSizeData();
         return std::string();
       },
       ""},
      {u"ClearResolutionMapping",
       [&] {
         oHandler.ClearResolutionMapping();
         return std::string();
       },
       ""},
      {u"ClearTrayMappings",
       [&] {
         oHandler.ClearTrayMappings();
         return std::string();
       },
       ""},
      {u"GetTrayName",
       [&] { return recordedreports::Narrow(oHandler.GetTrayName(ValueId(DM::VAL_MEDIA_AUTOMATIC), false)); },
       ""},
      {u"GetTrayName", [&] { return recordedreports::Narrow(oHandler.GetTrayName(15u)); }, ""},
      {u"IsTraySupported",
       [&] { return std::to_string(oHandler.IsTraySupported(ValueId(DM::VAL_MEDIA_AUTOMATIC))); }, "0"},
      {u"IsTraySupported", [&] { return std::to_string(oHandler.IsTraySupported(15u)); }, "0"},
      {u"GetMsTrayId",
       [&] { return std::to_string(oHandler.GetMsTrayId(ValueId(DM::VAL_MEDIA_AUTOMATIC), false)); }, "0"},
      {u"GetTrayValueId", [&] { return std::to_string(oHandler.GetTrayValueId(15u).GetValueEnum()); },
       "5001"},
      {u"SetMsTrayId",
       [&] {
         oHandler.SetMsTrayId(ValueId(DM::VAL_MEDIA_AUTOMATIC), 260u, CXString(u"Tray"));
         return std::string();
       },
       ""},
      {u"GetTrayMediaType",
       [&] { return std::to_string(oHandler.GetTrayMediaType(ValueId(DM::VAL_MEDIA_AUTOMATIC))); }, "5001"},
      {u"IsTrayMediaType",
       [&] { return std::to_string(oHandler.IsTrayMediaType(ValueId(DM::VAL_MEDIA_AUTOMATIC))); }, "0"},
      {u"IsTrayMappingEnabled", [&] { return std::to_string(oHandler.IsTrayMappingEnabled()); }, "0"},
      {u"GetMappingDriverEmulation",
       [&] { return recordedreports::Narrow(oHandler.GetMappingDriverEmulation()); }, ""},
      {u"GetMappingEntriesDebug",
       [&] { return recordedreports::Narrow(oHandler.GetMappingEntriesDebug(3u)); },
       "No mapping debug entries"},
      {u"GetMappedTrays",
       [&] {
         oHandler.GetMappedTrays(vTrays);
         return std::to_string(vTrays.size());
       },
       "2"},
      {u"PersistMappedTrayInformation",
       [&] { return std::to_string(oHandler.PersistMappedTrayInformation(CXString(u"Driver"))); }, "0"},
      {u"PersistMappedTrayInformation",
       [&] { return std::to_string(oHandler.PersistMappedTrayInformation(CXString(u"Driver"), vTrays)); },
       "0"},
      {u"GetTrayEnum", [&] { return std::to_string(oHandler.GetTrayEnum(260u)); }, "5001"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(c.pszMethod)));
    // Reports add up from call to call. Without this step the second row would count the first
    // row's report as well, and the check for exactly one would fail.
    recordedreports::ClearReports();
    // The left side is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(c.fnCall(), c.pszAnswer);
    // Exactly one report is wanted: none would mean that the member passed over the null pointer
    // silently, two that it tested the pointer again on the way, for example through another
    // forwarded member.
    EXPECT_EQ(recordedreports::CountReports(u"m_pApplicationFeatureServicesBase"), 1u);
    // The count above looks at the checked expression only. This ties the report to the member,
    // because expression and qualified method name must stand in the same recorded line.
    EXPECT_TRUE(
        Reported(u"m_pApplicationFeatureServicesBase", std::u16string(u"MediaHandler::") + c.pszMethod));
  }
}

// Each row calls one member of a handler that has the test double behind it, then checks two
// things: the text the double logged for the call, arguments included, and the answer that came
// back. The rows share the double and the locals, and some build on state left by earlier rows, so
// their order matters.
TEST_F(ForwardingTest, WithServicesEveryMemberCallsItsNamesakeWithItsArgumentsAndAnswersItsAnswer) {
  // The tray 7166 gets two different numbers, 260 from this call and 3 from the mapping entry
  // below. That is what lets the GetMsTrayId rows tell their flag apart: false expects 3 and true
  // expects 260.
  m_oServices.AddTray(260, static_cast<DM::tagValueEnum>(7166), CXString(u"Tray 1"), DM::VAL_MEDIA_TYPE_STATIONERY);
  m_oServices.AddMappingEntry(3, static_cast<DM::tagValueEnum>(7166), u"Bin 3");
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  const ValueId koTray(static_cast<DM::tagValueEnum>(7166));
  Dimension o1, o2, o3, o4;
  // This vector starts empty. The GetMappedTrays row fills it with one record, and the row after
  // it hands that record on, which the log shows as the 1 behind 'Driver Y'.
  std::vector<_tag_InputBinRec> vTrays;
  const struct Case {
    std::function<std::string()> fnCall;
    // Arguments are part of this text, so a dropped or swapped one shows up. Lengths appear in
    // thousandths of a millimetre: Mm(297) and Mm(210) are logged as 297000 and 210000.
    const char* pszCall;  // as the services logged it
    const char* pszAnswer;
  } kaCases[] = {
      {[&] { return std::to_string(oHandler.AnyExist(Mm(297), Mm(210))); }, "AnyExist(297000, 210000)", "1"},
      {[&] { return std::to_string(oHandler.Exists(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4))); }, "Exists(6436)", "1"},
      {[&] {
         // Calling front() needs at least one page size in the list. The two flags differ on
         // purpose of the check: if the handler swapped them, the log would read false, true.
         return std::to_string(
             oHandler.GetPageSizes(Mm(210), Mm(297), true, false).front().GetValueId().GetValueEnum());
       },
       "GetPageSizes(210000, 297000, true, false)", "6436"},
      {[&] { return std::to_string(oHandler.GetPageSizes(DM::PAGE_SIZE_TYPE_ANY_CUSTOM).size()); },
       "GetPageSizes(25009)", "0"},
      {[&] { return std::to_string(oHandler.GetPageSizes(9, false).front().GetValueId().GetValueEnum()); },
       "GetPageSizes(9, false)", "6436"},
      {[&] { return std::to_string(oHandler.GetPageSizes(CXString(u"Form 70")).size()); },
       "GetPageSizes('Form 70')", "0"},
      {[&] {
         return std::to_string(
             oHandler.GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)).GetValueId().GetValueEnum());
       },
       "GetPageSize(6430)", "6430"},
      {[&] {
         // The envelope type appears in the log as 6806 and the null pointer as the word null, so
         // both can be checked although the answer is just the page size 6436.
         return std::to_string(
             oHandler.GetBestMatchPageSize(Mm(210), Mm(297), ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), true, nullptr)
                 .GetValueId()
                 .GetValueEnum());
       },
       "GetBestMatchPageSize(210000, 297000, 6806, true, null)", "6436"},
      {[&] {
         return std::to_string(oHandler
                                   .AddNewMsForm(Mm(100), Mm(200), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT),
                                                 true, 300, CXString(u"Form 300"))
                                   .GetType());
       },
       "AddNewMsForm(100000, 200000, 7490, true, 300, 'Form 300')", "25005"},
      {[&] {
         // This row has to come before the next one, which reads the same margins back. The four
         // values differ, so the 4000 expected in o4 can only be the last of them.
         oHandler.SetDefaultMargins(Mm(1), Mm(2), Mm(3), Mm(4));
         return std::string();
       },
       "SetDefaultMargins(1000, 2000, 3000, 4000)", ""},
      {[&] {
         oHandler.GetDefaultMargins(o1, o2, o3, o4);
         return portiontests::ApplicationFeatureServicesDouble::Text(o4);
       },
       "GetDefaultMargins()", "4000"},
      {[&] {
         oHandler.ClearCaches();
         return std::string();
       },
       "ClearCaches()", ""},
      {[&] {
         oHandler.ClearPageSizeData();
         return std::string();
       },
       "ClearPageSizeData()", ""},
      {[&] {
         oHandler.ClearResolutionMapping();
         return std::string();
       },
       "ClearResolutionMapping()", ""},
      {[&] {
         // The call names no argument, yet the double has to log false. Later rows still expect
         // bin 3 to stand for tray 7166, so this call must leave the mapping entry in place.
         oHandler.ClearTrayMappings();
         return std::string();
       },
       "ClearTrayMappings(false)", ""},
      {[&] {
         oHandler.SetMsTrayId(koTray, 260u, CXString(u"Tray 1"));
         return std::string();
       },
       "SetMsTrayId(7166, 260, 'Tray 1')", ""},
      {[&] { return recordedreports::Narrow(oHandler.GetTrayName(koTray, true)); }, "GetTrayName(7166, true)",
       "Tray 1"},
      {[&] { return recordedreports::Narrow(oHandler.GetTrayName(260u)); }, "GetTrayName(260)", "Tray 1"},
      {[&] { return std::to_string(oHandler.IsTraySupported(koTray)); }, "IsTraySupported(7166)", "1"},
      {[&] { return std::to_string(oHandler.IsTraySupported(16u)); }, "IsTraySupported(16)", "0"},
      {[&] { return std::to_string(oHandler.GetMsTrayId(koTray, false)); }, "GetMsTrayId(7166, false)", "3"},
      {[&] { return std::to_string(oHandler.GetMsTrayId(koTray, true)); }, "GetMsTrayId(7166, true)", "260"},
      {[&] { return std::to_string(oHandler.GetTrayValueId(15u).GetValueEnum()); }, "GetTrayValueId(15)",
       "7165"},
      {[&] { return std::to_string(oHandler.GetTrayMediaType(koTray)); }, "GetTrayMediaType(7166)", "5001"},
      {[&] { return std::to_string(oHandler.IsTrayMediaType(koTray)); }, "IsTrayMediaType(7166)", "0"},
      {[&] { return std::to_string(oHandler.IsTrayMappingEnabled()); }, "IsTrayMappingEnabled()", "1"},
      {[&] { return std::to_string(oHandler.PersistMappedTrayInformation(CXString(u"Driver X"))); },
       "PersistMappedTrayInformation('Driver X')", "1"},
      {[&] { return recordedreports::Narrow(oHandler.GetMappingDriverEmulation()); },
       "GetMappingDriverEmulation()", "Driver X"},
      {[&] { return recordedreports::Narrow(oHandler.GetMappingEntriesDebug(4u)); },
       "GetMappingEntriesDebug(4)", "Unmapped (4)"},
      {[&] {
         // The size becomes 1 because one mapping entry was added at the top of the test. Moving
         // this row behind the next one would hand over an empty vector there.
         oHandler.GetMappedTrays(vTrays);
         return std::to_string(vTrays.size());
       },
       "GetMappedTrays()", "1"},
      {[&] { return std::to_string(oHandler.PersistMappedTrayInformation(CXString(u"Driver Y"), vTrays)); },
       "PersistMappedTrayInformation('Driver Y', 1)", "1"},
      {[&] { return std::to_string(oHandler.GetTrayEnum(3u)); }, "GetTrayEnum(3)", "7166"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszCall);
    // The log is emptied for each row, so its first entry belongs to this row's call.
    m_oServices.ClearCalls();
    EXPECT_EQ(c.fnCall(), c.pszAnswer);
    // Calling front() on an empty log would be undefined behaviour, so this check ends the test at
    // once instead of going on to the next line.
    ASSERT_FALSE(m_oServices.Calls().empty());
    // Only the first logged call is compared. Further calls that the double might log while it
    // answers do not fail the row.
    EXPECT_EQ(m_oServices.Calls().front(), c.pszCall);
  }
  // The reports are not cleared anywhere in this test, so this one check covers all the rows
  // together.
  EXPECT_EQ(recordedreports::CountReports(u"m_pApplicationFeatureServicesBase"), 0u);
}

}  // namespace
}  // namespace mediatests
