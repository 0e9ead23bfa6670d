// The settings record of a rendering PDEV: the document-properties list is
// parsed once per document and kept in PDEV item 22.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "PersistentAttributes.h"
#include "PrintOemPS.h"
#include "PrivatePartDevmode.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace xdevmodewithcachinginpdevtest {

LONG JobType(XDevmode& roXdm) { return roXdm.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE)); }

TEST(XDevmodeWithCachingInPdevTest, TheFirstRecordStoresItem22AndLaterOnesTakeIt) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                          AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)));
  XDevmode(oDm.Get()).SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                   oList);
  XOemPdevPs oPdev;
  // Storing the DEVMODE item leaves an empty item 22: rebuilt and stored.
  oPdev.SetItem(1, ByteBuffer(16, 0));
  ByteBuffer oItem;
  ASSERT_TRUE(oPdev.GetItem(22, oItem));
  EXPECT_TRUE(oItem.empty());
  DEVOBJ oDevobj{};
  oDevobj.pPublicDM = oDm.Get();
  std::unique_ptr<XDevmode> apoFirst(XDevmode::XDevmodeWithCachingInPdev(&oDevobj, &oPdev));
  EXPECT_EQ(7891, JobType(*apoFirst));
  ASSERT_TRUE(oPdev.GetItem(22, oItem));
  EXPECT_FALSE(oItem.empty());
  // The DEVMODE changes; the record of the same document keeps item 22's list.
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                          AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_UNSPECIFIED)));
  XDevmode(oDm.Get()).SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                   oList);
  std::unique_ptr<XDevmode> apoSecond(XDevmode::XDevmodeWithCachingInPdev(&oDevobj, &oPdev));
  EXPECT_EQ(7891, JobType(*apoSecond));
  // A new document (items cleared) parses the DEVMODE anew.
  oPdev.ClearItems();
  std::unique_ptr<XDevmode> apoThird(XDevmode::XDevmodeWithCachingInPdev(&oDevobj, &oPdev));
  EXPECT_EQ(5001, JobType(*apoThird));
}

// Each page's record takes item 22 as it stands: the list parsed once is
// copied only while the item holds the bytes it came from, and the copy a
// page changes leaves the next page's list as the item says.
TEST(XDevmodeWithCachingInPdevTest, EachRecordFollowsItem22AsItStands) {
  const auto item = [](DataModelIds::tagValueEnum eJobType) {
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                            AttributeBytesOptionValue(AttributeBytesValueId(eJobType)));
    ByteBuffer oState;
    oList.GetAttributeBytesIndexedListState(oState);
    return oState;
  };
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  DEVOBJ oDevobj{};
  oDevobj.pPublicDM = oDm.Get();
  XOemPdevPs oPdev;
  const struct {
    DataModelIds::tagValueEnum eItem;
    LONG lExpected;
  } kaPages[] = {{DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, 7891},
                 {DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, 7891},
                 {DataModelIds::VAL_UNSPECIFIED, 5001},
                 {DataModelIds::VAL_UNSPECIFIED, 5001},
                 {DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, 7891}};
  for (size_t i = 0; i < std::size(kaPages); ++i) {
    SCOPED_TRACE(i);
    oPdev.SetItem(22, item(kaPages[i].eItem));
    std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(&oDevobj, &oPdev));
    EXPECT_EQ(kaPages[i].lExpected, JobType(*apoXdm));
    // A page's own change stays its own.
    AttributeBytesIndexedList& roList =
        apoXdm->GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId());
    roList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                             AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_SAVE)));
  }
}

TEST(XDevmodeWithCachingInPdevTest, NullArgumentsThrowAndItemReadersDefaultToZero) {
  XOemPdevPs oPdev;
  DEVOBJ oDevobj{};
  EXPECT_THROW(XDevmode::XDevmodeWithCachingInPdev(nullptr, &oPdev), ExceptionInvalidArgumentNullPointer);
  EXPECT_THROW(XDevmode::XDevmodeWithCachingInPdev(&oDevobj, nullptr), ExceptionInvalidArgumentNullPointer);
  EXPECT_EQ(0, oPdev.GetItem8AsLong());
  EXPECT_EQ(0, oPdev.GetItem32AsLong());
  oPdev.SetLongItem(8, 2);
  oPdev.SetLongItem(32, 1);
  EXPECT_EQ(2, oPdev.GetItem8AsLong());
  EXPECT_EQ(1, oPdev.GetItem32AsLong());
}

}  // namespace xdevmodewithcachinginpdevtest
