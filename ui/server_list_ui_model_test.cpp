/*
 * Checks the server list model through its public calls and Qt signals. fill loads three servers,
 * two of which share the code "de", so a selection by code marks two rows. QSignalSpy counts model
 * resets and dataChanged signals to pin down what views are told.
 */
#include "ui/server_list_ui_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace kurno::qt {
namespace {

using Role = ServerListUiModel::Role;

void fill(ServerListUiModel& model) {
    model.startServerList();
    model.addServer({"de", "Germany", ServerType::Free, 2});
    model.addServer({"us", "United States", ServerType::Premium, 1});
    // Uses the same code as row 0 so that the selection test can expect two marked rows.
    model.addServer({"de", "Germany (backup)", ServerType::Free, 3});
    model.endServerList();
}

TEST(ServerListUiModel, KeepsServersInTheOrderAddedWithTheirRoles) {
    ServerListUiModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    fill(model);
    // The whole refill is one reset, not one reset per server.
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex us = model.index(1);
    EXPECT_EQ(model.data(us, Role::CodeRole).toString(), "us");
    EXPECT_EQ(model.data(us, Role::NameRole).toString(), "United States");
    EXPECT_EQ(model.data(us, Role::TypeRole).toString(), "premium");
    EXPECT_EQ(model.data(us, Role::PriorityRole).toInt(), 1);
    EXPECT_FALSE(model.data(us, Role::IsSelectedRole).toBool());
    EXPECT_EQ(model.roleNames().value(Role::IsSelectedRole), "isSelected");
    EXPECT_EQ(model.roleNames().size(), 5);

    // The list is cleared before refilling, so three rows remain rather than six.
    fill(model);
    EXPECT_EQ(model.rowCount(), 3) << "a refill replaces the list";
}

TEST(ServerListUiModel, OutsideRowsAndRolesAreInvalid) {
    ServerListUiModel model;
    fill(model);
    // Row 5 is past the three rows and role 99 is not a Role value; both give an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(5), Role::CodeRole).isValid());
    EXPECT_FALSE(model.data(model.index(0), 99).isValid());
}

TEST(ServerListUiModel, SelectionMarksEveryRowWithTheCode) {
    ServerListUiModel model;
    fill(model);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    auto selected = [&] {
        std::vector<bool> rows;
        for (int r = 0; r < model.rowCount(); ++r)
            rows.push_back(model.data(model.index(r), Role::IsSelectedRole).toBool());
        return rows;
    };
    model.selectServerWithCode("de");
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, true}));
    // One announcement per row, first to last: views that track single rows see each of them.
    ASSERT_EQ(changed.count(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(changed[row][0].toModelIndex().row(), row);
        EXPECT_EQ(changed[row][1].toModelIndex().row(), row);
        EXPECT_EQ(changed[row][2].value<QList<int>>(), QList<int>{Role::IsSelectedRole});
    }
    // A code that matches no row clears every mark.
    model.selectServerWithCode("nowhere");
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));

    ServerListUiModel empty;
    QSignalSpy emptyChanged(&empty, &QAbstractItemModel::dataChanged);
    // With no rows, the loop in selectServerWithCode runs zero times, so no signal is sent.
    empty.selectServerWithCode("de");
    EXPECT_EQ(emptyChanged.count(), 0);
}

}  // namespace
}  // namespace kurno::qt
