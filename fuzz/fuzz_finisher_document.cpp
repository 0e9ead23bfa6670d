// Finisher documents from untrusted bytes, read into a fresh database and
// into one already holding a unit. Nothing may escape the reader. A document
// that is refused adds nothing; one that is read adds units whose value
// lists are what their entries answer; reading it again adds nothing. A
// document the one-pass reading takes gives the units the tree gives.
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "../deviceinterface/tests/FinisherDatabaseTestAccess.h"
#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"

namespace {

using Access = FinisherDatabaseTestAccess;
using Values = std::vector<DataModelIds::tagValueEnum>;

const char kFinisherSeed[] =
    "<f><installable-output-delivery-unit-actual><name>installed</name>"
    "<finishings><value>20</value></finishings></installable-output-delivery-unit-actual></f>";

Values Filtered(const Values& krv, bool (*pfnKeep)(DataModelIds::tagValueEnum)) {
  Values v;
  for (DataModelIds::tagValueEnum e : krv)
    if (pfnKeep(e)) v.push_back(e);
  return v;
}

void CheckEntries(const FinisherDatabase& kroDatabase) {
  for (const auto& krEntry : Access::Finishers(kroDatabase)) {
    const FinisherDBEntry& kro = *krEntry.second;
    CHECK(kro.getFinisher() == krEntry.first);
    Values vStapling, vBindFold;
    kro.getSupportedStaplingValues(vStapling);
    kro.getSupportedBindFoldValues(vBindFold);
    CHECK(vStapling == Filtered(kro.getFinishingValues(), FinisherDBEntry::isStaplingValue));
    CHECK(vBindFold == Filtered(kro.getFinishingValues(), FinisherDBEntry::isBindFoldValue));
    for (DataModelIds::tagValueEnum e : kro.getFinishingValues()) CHECK(kro.doesSupportValue(e));
  }
  for (const auto& krEntry : Access::Punchers(kroDatabase)) {
    const FinisherDBPunchEntry& kro = *krEntry.second;
    CHECK(kro.getPuncher() == krEntry.first);
    Values vHolePunch;
    kro.getSupportedHolePunchValues(vHolePunch);
    size_t cHoleCounts = 0;
    for (DataModelIds::tagValueEnum e : kro.getFinishingValues())
      cHoleCounts += e == DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE || e == DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE ||
                     e == DataModelIds::VAL_FIN_HOLEPUNCH_4HOLE;
    CHECK(vHolePunch.size() ==
          Filtered(kro.getFinishingValues(), FinisherDBPunchEntry::isHolePunchValue).size() + 4 * cHoleCounts);
    CHECK(kro.doesSupportPunch() == !kro.getFinishingValues().empty());
  }
}

// Each unit's kind, value, finishings and template flag.
std::vector<std::tuple<bool, DataModelIds::tagValueEnum, Values, bool>> Units(const FinisherDatabase& kroDatabase) {
  std::vector<std::tuple<bool, DataModelIds::tagValueEnum, Values, bool>> v;
  for (const auto& krEntry : Access::Finishers(kroDatabase))
    v.emplace_back(true, krEntry.first, krEntry.second->getFinishingValues(), krEntry.second->doesSupportCustomFinishing());
  for (const auto& krEntry : Access::Punchers(kroDatabase))
    v.emplace_back(false, krEntry.first, krEntry.second->getFinishingValues(), false);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("finisher-document", false);
  GetDebugMessageManager().ClearRecordedLines();
  const ByteBuffer bufDocument(data, static_cast<DWORD>(size));

  FinisherDatabase oFresh;
  const bool fRead = Access::ParseandBuildFinisherDBEntries(oFresh, bufDocument);
  if (!fRead) CHECK(Access::FinisherCount(oFresh) == 0 && Access::PuncherCount(oFresh) == 0);
  CheckEntries(oFresh);
  const size_t cFinishers = Access::FinisherCount(oFresh);
  const size_t cPunchers = Access::PuncherCount(oFresh);
  CHECK(Access::ParseandBuildFinisherDBEntries(oFresh, bufDocument) == fRead);
  CHECK(Access::FinisherCount(oFresh) == cFinishers && Access::PuncherCount(oFresh) == cPunchers);

  FinisherDatabase oFilled;
  const ByteBuffer bufSeed(reinterpret_cast<const BYTE*>(kFinisherSeed), sizeof(kFinisherSeed) - 1);
  CHECK(Access::ParseandBuildFinisherDBEntries(oFilled, bufSeed));
  const DataModelIds::tagValueEnum eSeedUnit = Access::Finishers(oFilled).begin()->first;
  const Values kvSeedValues = Access::Finishers(oFilled).begin()->second->getFinishingValues();
  const bool fReadAgain = Access::ParseandBuildFinisherDBEntries(oFilled, bufDocument);
  CHECK(fReadAgain == fRead);
  if (!fRead) CHECK(Access::FinisherCount(oFilled) == 1 && Access::PuncherCount(oFilled) == 0);
  // The unit already known keeps its values whatever the document says.
  CHECK(Access::Finishers(oFilled).at(eSeedUnit)->getFinishingValues() == kvSeedValues);
  CheckEntries(oFilled);

  FinisherDatabase oStreamed;
  if (Access::ReadPlainDocument(oStreamed, bufDocument)) {
    FinisherDatabase oTree;
    CHECK(Access::ReadDocumentTree(oTree, bufDocument));
    CHECK(Units(oStreamed) == Units(oTree));
  }
  return 0;
}
