/*
 * Carries hole punching between print schema options and the model's finishing list. The model
 * keeps the number of holes and the punched edge as separate values, while a schema option such as
 * "HolePunchTripleTop" names both at once. The table builder therefore joins the device's edge
 * entries with the counts listed before them, and reading a ticket splits an option again into a
 * count item and, on two controller families, an edge item. The table is built once per object and
 * shared by all three conversions.
 */
#include "PtPcJobHolePunch.h"

#include "MSDeviceCapabilities.h"
#include "OrdanPtProvider.h"
#include "ProductData.h"
#include "PtPcFinishings.h"

namespace DM = DataModelIds;

namespace {

constexpr LPCWSTR kpszHolePunchFeature = u"JobHolePunch";
constexpr UINT kuHolePunchDisplayName = 235;
constexpr UINT kuNoneDisplayName = 3644;

// A count that comes without an edge is given the left-edge name, so two holes alone are
// "HolePunchDualLeft".
const PtPcSchema::ValueNamePair kaHolePunchNames[] = {
    {DM::VAL_FIN_HOLEPUNCH_2HOLE, u"HolePunchDualLeft"},
    {DM::VAL_FIN_HOLEPUNCH_3HOLE, u"HolePunchTripleLeft"},
    {DM::VAL_FIN_HOLEPUNCH_4HOLE, u"HolePunchQuadLeft"},
    {DM::VAL_FIN_HOLEPUNCH_ON, u"HolePunch"},
};

// Per edge: its value and the names of two, three and four holes on it.
struct HoleEdge {
  LONG lEdge;
  LPCWSTR apszNames[3];
};

constexpr HoleEdge kaHoleEdges[] = {
    {DM::VAL_FINISHINGS_93, {u"HolePunchDualLeft", u"HolePunchTripleLeft", u"HolePunchQuadLeft"}},
    {DM::VAL_FINISHINGS_94, {u"HolePunchDualTop", u"HolePunchTripleTop", u"HolePunchQuadTop"}},
    {DM::VAL_FINISHINGS_95, {u"HolePunchDualRight", u"HolePunchTripleRight", u"HolePunchQuadRight"}},
    {DM::VAL_FINISHINGS_96, {u"HolePunchDualBottom", u"HolePunchTripleBottom", u"HolePunchQuadBottom"}},
};

// The position links three arrays: index i here must mean the same count as in apszNames and in
// afSeen. Reordering one of them alone would pair counts with wrong names.
constexpr LONG kalHoleCounts[] = {DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FIN_HOLEPUNCH_3HOLE, DM::VAL_FIN_HOLEPUNCH_4HOLE};

}  // namespace

PtPcJobHolePunch::PtPcJobHolePunch(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcJobHolePunch::~PtPcJobHolePunch() = default;

PrintSchemaOptionMappingTable PtPcJobHolePunch::BuildHolePunchTable(
    const std::vector<_tag_OptionValueName>& kvEntries, const CXString& krcsNoneDisplayName) {
  // The common rules give every row but the edges.
  PrintSchemaOptionMappingTable vTable = PtPcSchema::BuildFinishingOptionTable(
      kvEntries, kaHolePunchNames, std::size(kaHolePunchNames), krcsNoneDisplayName,
      u"Hole Punch option with ValueEnum of 0 is not expected. 0 is not a valid ValueEnum.");
  bool afSeen[3] = {false, false, false};
  // Row n is taken to belong to entry n, which is why the common rules must keep the device's
  // order; the second bound guards against a shorter table.
  for (size_t n = 0; n < kvEntries.size() && n < vTable.size(); ++n) {
    const LONG klValue = static_cast<LONG>(kvEntries[n].dwValue);
    // Counts are noted while walking, so an edge sees those listed before it and none that follow.
    for (size_t i = 0; i < 3; ++i)
      if (klValue == kalHoleCounts[i]) afSeen[i] = true;
    for (const HoleEdge& kroEdge : kaHoleEdges) {
      if (klValue != kroEdge.lEdge) continue;
      PrintSchemaOptionMapping& roRow = vTable[n];
      bool fCount = false;
      // There is no break, so the highest count seen overwrites the lower ones. With two holes,
      // three holes and then edge 94 in the list, the row of 94 is first set to "HolePunchDualTop"
      // and ends as "HolePunchTripleTop" with the three-hole value.
      for (size_t i = 0; i < 3; ++i) {
        if (!afSeen[i]) continue;
        roRow.eModelValue = static_cast<DM::tagValueEnum>(kalHoleCounts[i]);
        roRow.csPrintSchemaName = kroEdge.apszNames[i];
        roRow.fKeyword = true;
        fCount = true;
      }
      // No count before the edge: its own value under the previous row's name.
      if (!fCount && n > 0) {
        // The previous row may itself be an edge changed in an earlier round, so its name is
        // passed along. An edge that is the very first entry keeps what the common rules gave it.
        roRow.csPrintSchemaName = vTable[n - 1].csPrintSchemaName;
        roRow.fKeyword = vTable[n - 1].fKeyword;
      }
    }
  }
  return vTable;
}

LONG PtPcJobHolePunch::EdgeOfOption(const CXString& krcsOption) {
  for (const HoleEdge& kroEdge : kaHoleEdges)
    for (LPCWSTR pszName : kroEdge.apszNames)
      if (krcsOption.Compare(pszName) == 0) return kroEdge.lEdge;
  return 0;
}

const PrintSchemaOptionMappingTable& PtPcJobHolePunch::GetHolePunchCapabilitiesAndPrintSchemaMappings() {
  // The device list is read once for each handler object; later calls return the stored rows
  // without a new query.
  if (m_apoMappings == nullptr) {
    OrdanPtProvider& roProvider = *GetProvider();
    std::vector<_tag_OptionValueName> vEntries;
    roProvider.GetMSDeviceCapabilities()->GetHolePunchOptionsCachedDeviceCapabilitiesVector(
        roProvider.GetPrinterHandle(), vEntries);
    m_apoMappings = std::make_unique<PrintSchemaOptionMappingTable>(
        BuildHolePunchTable(vEntries, PtPcSchema::LoadProductString(roProvider, kuNoneDisplayName)));
  }
  return *m_apoMappings;
}

HRESULT PtPcJobHolePunch::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                  PrintTicketXmlDocument&, DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  const PrintSchemaOptionMappingTable kvTable = GetHolePunchCapabilitiesAndPrintSchemaMappings();
  return PtPcFinishings::PublishFeature(roProvider, roCapabilities, kpszHolePunchFeature,
                                        PtPcSchema::LoadProductString(roProvider, kuHolePunchDisplayName), kvTable);
}

HRESULT PtPcJobHolePunch::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  if (PtPcFinishings::IsMobileDriver(roProvider)) return S_OK;
  const PrintSchemaOptionMappingTable kvTable = GetHolePunchCapabilitiesAndPrintSchemaMappings();
  CXString csOption;
  bool fValueTaken = false;
  LONG lValue = 0;
  const HRESULT hrOption =
      PtPcFinishings::ReadTicketEdit(roPrintTicket, kpszHolePunchFeature, kvTable, u"Hole Punch",
                                     u"Hole Punch", csOption, fValueTaken, lValue);
  // A ticket that does not mention hole punching is accepted and changes nothing; other look-up
  // codes go back to the caller before any edit.
  if (hrOption != S_OK) return hrOption == static_cast<HRESULT>(0x80070490) ? S_OK : hrOption;
  // An unchanged list ends the call here, so no further edge item is appended for it.
  if (!PtPcFinishings::EditProviderFinishings(roProvider, PtPcFinishings::Kind::HolePunch, fValueTaken, lValue))
    return S_OK;
  const DM::tagValueEnum keFamily = roProvider.GetProductData().GetControllerFamily(true);
  if (keFamily != DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && keFamily != DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) return S_OK;
  // Sound form: an option naming no edge has no edge item to add.
  const LONG klEdge = EdgeOfOption(csOption);
  if (klEdge == 0) return S_OK;
  AttributeBytesIndexedList* poList = roProvider.GetAttributeBytesIndexedListPtr();
  // Read again because the edit above has already written the list back; the edge must be added to
  // that new state or the edit would be lost.
  PtPcFinishings::Items vItems = PtPcFinishings::ReadFinishings(*poList);
  // The edge goes to the end, after the edited items. Its keyword stays empty because it is a
  // fixed model value, not one created at run time.
  vItems.emplace_back(klEdge, CXString());
  PtPcFinishings::WriteFinishings(*poList, vItems);
  return S_OK;
}

HRESULT PtPcJobHolePunch::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) {
  OrdanPtProvider& roProvider = *GetProvider();
  // The mobile driver gets an empty table, which spares the device query.
  const PrintSchemaOptionMappingTable kvTable = PtPcFinishings::IsMobileDriver(roProvider)
                                                    ? PrintSchemaOptionMappingTable()
                                                    : GetHolePunchCapabilitiesAndPrintSchemaMappings();
  // Hole positions are not renamed for landscape, hence the false argument.
  PtPcFinishings::WriteFeatureFromFinishings(
      roProvider, roPrintTicket, roXDevmode, kpszHolePunchFeature, PtPcFinishings::Kind::HolePunch, kvTable, false,
      u"PtPcJobHolePunch::ConvertDevmodeToPrintTicket(): Warning: Hole Punch is selected in the DataModel, but this "
      u"model does not support Hole Punch. Hole Punch will be removed from the MS PrintTicket.");
  return S_OK;
}
