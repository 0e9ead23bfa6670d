#pragma once
// The check the fax book tests make of a converted book.
#include <gtest/gtest.h>

#include <string>

#include "PhonebookDB.h"

namespace zevozebooktest {

// The book at krcsPath opens, is of the latest format and holds the one
// entry the old test book was written with.
inline void ExpectConvertedBook(const CXString& krcsPath, bool fReadOnly) {
  PhonebookDB oCheck;
  oCheck.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(oCheck.OpenPhonebook(krcsPath, fReadOnly));
  EXPECT_TRUE(oCheck.IsPhonebookLatestQBK());
  FaxRecipientList vEntries;
  oCheck.LoadPhonebook(vEntries, false);
  ASSERT_EQ(vEntries.size(), 1u);
  EXPECT_EQ(std::u16string(vEntries[0]->szName), u"Ann Smith");
  oCheck.ClosePhonebook();
}

}  // namespace zevozebooktest
