#pragma once
// VPN servers for a QML list, in the order they were added, with the selected one marked.

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace kurno::qt {

enum class ServerType {
    Free,
    Premium,
};

struct ServerUiData {
    QString code;
    QString name;
    ServerType type = ServerType::Free;
    int priority = 0;
};

class ServerListUiModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        CodeRole = 0,
        NameRole = 1,
        TypeRole = 2,
        PriorityRole = 3,
        IsSelectedRole = 4,
    };

    explicit ServerListUiModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A refill is one model reset: start, add each server, end.
    void startServerList();
    void addServer(const ServerUiData& server);
    void endServerList();

    // The code need not be listed; then no row is selected.
    void selectServerWithCode(const QString& code);

    static QString typeName(ServerType type);

private:
    QList<ServerUiData> mServerList;
    QString mSelectedServerCode;
};

}  // namespace kurno::qt
