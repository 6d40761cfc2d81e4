/*
 * Checks that the SyncManagerHolder's type-record slot, read through the host table, returns the
 * same record on two successive calls.
 */
#include <gtest/gtest.h>

#include "libkurnosync_api.h"
#include "sync/capi/table_test_support.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

TEST(SyncManagerHolderTable, TypeRecordIsTheHolders) {
    const auto& holder = api().root.com.kurno.sync.impl.SyncManagerHolder;
    EXPECT_EQ(holder._type(), holder._type());
}

}  // namespace
}  // namespace com::kurno::sync::capi
