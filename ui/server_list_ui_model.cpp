/*
 * Serves a list of VPN servers to QML views through Qt list-model roles. A refill is one reset:
 * startServerList begins the reset and clears the list, addServer appends rows, and endServerList
 * ends the reset, so views only ever see a complete list. The selection is stored as a code rather
 * than a row. data compares each row's code with it, so any number of rows, or none, can be
 * marked.
 */
#include "ui/server_list_ui_model.h"

namespace kurno::qt {

ServerListUiModel::ServerListUiModel(QObject* parent) : QAbstractListModel(parent) {}

QHash<int, QByteArray> ServerListUiModel::roleNames() const {
    // Built once on first use and shared by every call; these are the names QML delegates bind to.
    static const QHash<int, QByteArray> names{
        {CodeRole, "code"},
        {NameRole, "name"},
        {TypeRole, "type"},
        {PriorityRole, "priority"},
        {IsSelectedRole, "isSelected"},
    };
    return names;
}

int ServerListUiModel::rowCount(const QModelIndex& /*parent*/) const {
    return static_cast<int>(mServerList.size());
}

QVariant ServerListUiModel::data(const QModelIndex& index, int role) const {
    // An invalid index or a row outside the list gives an invalid QVariant instead of reading past
    // the end.
    if (!index.isValid() || index.row() < 0 || index.row() >= mServerList.size()) return {};
    const ServerUiData& server = mServerList.at(index.row());
    switch (role) {
        case CodeRole:
            return server.code;
        case NameRole:
            return server.name;
        case TypeRole:
            return typeName(server.type);
        case PriorityRole:
            return server.priority;
        case IsSelectedRole:
            // Computed on each read, so a new selection needs only a dataChanged signal for views
            // to refresh.
            return server.code == mSelectedServerCode;
        default:
            return {};
    }
}

void ServerListUiModel::startServerList() {
    // Must be followed by endServerList; rows added in between reach views only when the reset
    // ends.
    beginResetModel();
    mServerList.clear();
}

void ServerListUiModel::addServer(const ServerUiData& server) {
    mServerList.append(server);
}

void ServerListUiModel::endServerList() {
    endResetModel();
}

void ServerListUiModel::selectServerWithCode(const QString& code) {
    mSelectedServerCode = code;
    // Sends one signal per row rather than one range; an empty list sends none.
    for (int row = 0; row < mServerList.size(); ++row)
        emit dataChanged(index(row), index(row), {IsSelectedRole});
}

QString ServerListUiModel::typeName(ServerType type) {
    switch (type) {
        case ServerType::Free:
            return QStringLiteral("free");
        case ServerType::Premium:
            return QStringLiteral("premium");
    }
    // Reached only for a value outside the two listed cases, and gives an empty string.
    return {};
}

}  // namespace kurno::qt
