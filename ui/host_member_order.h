#pragma once
// Qt's JSON objects keep their members sorted by name, which loses the order in which the host
// listed them. Where that order carries meaning (the regional ad-block filters are shown in the
// host's order), the answer carries the host's member names beside its arguments.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace kurno::qt {

// For a settings function answer ("data" parsed from text, the whole command as the host sent it)
// whose arguments hold an object with its members out of name order: one entry per argument, the
// member names in the host's order for such an object and null for any other argument. Nothing
// for any other command, or when every object is already in name order.
std::optional<QJsonArray> hostMemberOrder(const QJsonObject& data, const QByteArray& text);

}  // namespace kurno::qt
