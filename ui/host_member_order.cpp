/*
 * Recovers the host's member order for object arguments of a settings function answer, which
 * QJsonObject loses by sorting keys. The already parsed data is screened cheaply first. Only then
 * is the raw text parsed again with ordered_json, which keeps insertion order, so each object
 * argument's names can be compared with Qt's sorted keys.
 */
#include "ui/host_member_order.h"

#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "ui/json_keys.h"

namespace kurno::qt {

namespace {

bool holdsAnObject(const QJsonArray& args) {
    return std::any_of(args.begin(), args.end(), [](const QJsonValue& arg) { return arg.isObject(); });
}

QStringList memberNames(const nlohmann::ordered_json& object) {
    QStringList names;
    for (const auto& member : object.items())
        names.append(QString::fromStdString(member.key()));
    return names;
}

}  // namespace

std::optional<QJsonArray> hostMemberOrder(const QJsonObject& data, const QByteArray& text) {
    using kurno::qt::json::CmdType;
    using kurno::qt::json::Key;
    if (data.value(QLatin1String(Key::kType)).toString() != QLatin1String(CmdType::kFunctionResponse))
        return std::nullopt;
    const QJsonArray args = data.value(QLatin1String(Key::kArgs)).toArray();
    if (!holdsAnObject(args)) return std::nullopt;

    // Parsed a second time, only for the rare answer that holds an object, and only to read names.
    const auto command = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    // parse was called without exceptions, so malformed text comes back as a discarded value that
    // is not an object and ends here.
    if (!command.is_object()) return std::nullopt;
    const auto hostData = command.find(Key::kData);
    if (hostData == command.end() || !hostData->is_object()) return std::nullopt;
    const auto hostArgs = hostData->find(Key::kArgs);
    // If the counts differ, the two parses disagree and positions could not be matched, so nothing
    // is returned.
    if (hostArgs == hostData->end() || !hostArgs->is_array() ||
        hostArgs->size() != static_cast<size_t>(args.size()))
        return std::nullopt;

    QJsonArray orders;
    bool outOfNameOrder = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const auto& hostArg = (*hostArgs)[static_cast<size_t>(i)];
        const QStringList names = hostArg.is_object() ? memberNames(hostArg) : QStringList();
        // Example: the host sends {"b":1,"a":2}, giving names b,a while Qt's keys are a,b, so
        // ["b","a"] is recorded; nested objects are not examined.
        if (hostArg.is_object() && names != args.at(i).toObject().keys()) {
            orders.append(QJsonArray::fromStringList(names));
            outOfNameOrder = true;
        } else {
            orders.append(QJsonValue::Null);
        }
    }
    // All objects already sorted: returning nothing spares the caller an array of nulls.
    if (!outOfNameOrder) return std::nullopt;
    return orders;
}

}  // namespace kurno::qt
