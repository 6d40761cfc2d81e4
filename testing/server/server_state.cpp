/*
 * Answers the six protocol paths from in-memory profiles. handle picks the strict reader for the
 * path and then the handler, and turns ProtocolViolation and the local Refused exception into the
 * path's error record. Every handler takes the one mutex and authenticates the caller, and pull
 * and push also check the key through keyRefusal before touching a log. offsetText makes offsets
 * as "g<generation>p<position>" and positionOf reads them back; dropLog clears a log and bumps its
 * generation, so older offsets no longer resolve. The public inspection methods seed and read the
 * same maps, and toJson and loadJson copy those maps to and from JSON.
 */
#include "testing/server/server_state.h"

#include <algorithm>
#include <charconv>

namespace kurno::testing::server {
namespace {

using Tree = nlohmann::ordered_json;

constexpr std::string_view kPasswordEntity = "password";

// A request the server understood and refuses, with the code the client reacts to.
struct Refused {
    // Thrown by the handlers and by authenticate under the lock, and caught only in handle, which
    // turns it into the path's error record.
    int code;
    std::string name;
};

Tree errorTree(int code, const std::string& name) {
    return Tree{{"code", code}, {"name", name}};
}

}  // namespace

// Each path's reply record keeps its own members even when it carries an error.
ServerReply errorReply(std::string_view path, int code, const std::string& name) {
    // A pull error keeps all four pull members, with response and offset null and has_more false;
    // an unknown path gets only the error member.
    Tree reply;
    if (path == kPullPath) {
        reply = Tree{{"response", nullptr},
                     {"error", errorTree(code, name)},
                     {"offset", nullptr},
                     {"has_more", false}};
    } else if (path == kPushPath) {
        reply = Tree{{"error", errorTree(code, name)}, {"offset", nullptr}};
    } else {
        reply = Tree{{"error", errorTree(code, name)}};
    }
    return ServerReply{code, reply.dump()};
}

namespace {

ServerReply okReply(const Tree& reply) {
    return ServerReply{200, reply.dump()};
}

// Accepts only decimal digits that fill the whole text: "12" gives 12, while "", "+1", "1x" or a
// value past uint64_t give nullopt.
std::optional<uint64_t> readNumber(std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

Tree itemTree(const WireItem& item) {
    return Tree{{"uuid", item.uuid},
                {"entity", item.entity},
                {"payload", item.payload},
                {"is_deleted", item.isDeleted}};
}

// at() throws on a missing member, which ends loadJson after profiles_ has already been cleared
// and partly refilled.
WireItem itemFromTree(const nlohmann::json& tree) {
    return WireItem{tree.at("uuid").get<std::string>(), tree.at("entity").get<std::string>(),
                    tree.at("payload").get<std::string>(), tree.at("is_deleted").get<bool>()};
}

}  // namespace

// A page size of 0 becomes 1, so every pull with items left moves the offset forward.
ServerState::ServerState(size_t pageSize) : pageSize_(std::max<size_t>(pageSize, 1)) {}

void ServerState::addProfile(int64_t profileId, std::string token) {
    std::lock_guard lock(mutex_);
    profiles_[profileId].token = std::move(token);
}

void ServerState::setPageSize(size_t pageSize) {
    std::lock_guard lock(mutex_);
    pageSize_ = std::max<size_t>(pageSize, 1);
}

ServerReply ServerState::handle(std::string_view path, std::string_view body) {
    try {
        // The reader runs before the handler, so a malformed body gets a 400 even from an unknown
        // caller.
        if (path == kPullPath) return pull(readPullRequest(body));
        if (path == kPushPath) return push(readPushRequest(body));
        if (path == kCheckEncryptionPath) return checkEncryption(readCheckEncryptionRequest(body));
        if (path == kEnableEncryptionPath) return enableEncryption(readEnableEncryptionRequest(body));
        if (path == kDisableEncryptionPath) return disableEncryption(readDisableEncryptionRequest(body));
        if (path == kResetEncryptionPath) return resetEncryption(readResetEncryptionRequest(body));
        // An unknown path gets 404 with the bare error record, because errorReply knows no members
        // for it.
        return errorReply(path, 404, "NOT_FOUND");
    } catch (const ProtocolViolation& violation) {
        return errorReply(path, 400, std::string("BAD_REQUEST: ") + violation.what());
    } catch (const Refused& refused) {
        return errorReply(path, refused.code, refused.name);
    }
}

ServerReply ServerState::pull(const PullRequest& request) {
    std::lock_guard lock(mutex_);
    Profile& owner = authenticate(request.caller);
    if (auto refusal = keyRefusal(owner, request.entity, request.pubkey))
        throw Refused{refusal->code, refusal->name};
    // operator[] creates an empty log for an entity never used, so a pull of it answers an empty
    // page at g0p0, and the log then appears in toJson.
    const Log& log = owner.logs[request.entity];
    // An empty offset starts at 0; any other offset must belong to this log's generation and must
    // not point past its end.
    const auto start = request.offset.empty() ? std::optional<size_t>(0) : positionOf(log, request.offset);
    if (!start) throw Refused{409, "INVALID_OFFSET"};
    // With page size 1000 and 2500 items, a pull from "" gets items 0..999, offset g0p1000 and
    // has_more true. A pull from g0p2000 gets items 2000..2499, offset g0p2500 and has_more false.
    const size_t end = std::min(*start + pageSize_, log.items.size());
    Tree page = Tree::array();
    for (size_t i = *start; i < end; ++i)
        page.push_back(itemTree(log.items[i]));
    return okReply(Tree{{"response", std::move(page)},
                        {"error", nullptr},
                        {"offset", offsetText(log, end)},
                        {"has_more", end < log.items.size()}});
}

ServerReply ServerState::push(const PushRequest& request) {
    std::lock_guard lock(mutex_);
    Profile& owner = authenticate(request.caller);
    if (auto refusal = keyRefusal(owner, request.entity, request.pubkey.value_or(""))) {
        throw Refused{refusal->code, refusal->name};
    }
    Log& log = owner.logs[request.entity];
    const std::string offset = request.offset.value_or("");
    const auto position = offset.empty() ? std::optional<size_t>(0) : positionOf(log, offset);
    // Only a client that has seen everything may append: anything else must pull first.
    if (!position || *position != log.items.size()) throw Refused{409, "CONFLICT"};
    // Items are appended as sent, with no check on uuid, and the reply names the new head: three
    // items pushed at g0p5 give g0p8.
    log.items.insert(log.items.end(), request.items.begin(), request.items.end());
    return okReply(Tree{{"error", nullptr}, {"offset", offsetText(log, log.items.size())}});
}

ServerReply ServerState::checkEncryption(const EncryptionRequest& request) {
    std::lock_guard lock(mutex_);
    const Profile& owner = authenticate(request.caller);
    // Disabled is checked before the key, so any check while encryption is off answers 404.
    if (!owner.encryptionKey) throw Refused{404, "ENCRYPTION_DISABLED"};
    if (request.pubkey != owner.encryptionKey) throw Refused{403, "INVALID_PUBLIC_KEY"};
    return okReply(Tree{{"error", nullptr}});
}

ServerReply ServerState::enableEncryption(const EncryptionRequest& request) {
    std::lock_guard lock(mutex_);
    Profile& owner = authenticate(request.caller);
    if (owner.encryptionKey) throw Refused{403, "ENCRYPTION_ALREADY_ENABLED"};
    const Log& passwords = owner.logs[std::string(kPasswordEntity)];
    // requireMembers made password_offset present for enable and disable; an empty one means
    // position 0.
    const auto position = request.passwordOffset->empty() ? std::optional<size_t>(0)
                                                          : positionOf(passwords, *request.passwordOffset);
    // The enabling device must hold every password: the clear-text log is dropped now.
    if (!position || *position != passwords.items.size()) throw Refused{409, "INVALID_OFFSET"};
    // With 4 passwords in generation 0, only "g0p4" passes. The log is then cleared and becomes
    // generation 1, so g0p4 fails afterwards.
    owner.encryptionKey = request.pubkey;
    dropLog(owner, std::string(kPasswordEntity));
    return okReply(Tree{{"error", nullptr}});
}

ServerReply ServerState::disableEncryption(const EncryptionRequest& request) {
    std::lock_guard lock(mutex_);
    Profile& owner = authenticate(request.caller);
    if (!owner.encryptionKey) throw Refused{404, "ENCRYPTION_DISABLED"};
    const Log& passwords = owner.logs[std::string(kPasswordEntity)];
    const auto position = request.passwordOffset->empty() ? std::optional<size_t>(0)
                                                          : positionOf(passwords, *request.passwordOffset);
    if (!position || *position != passwords.items.size()) throw Refused{409, "INVALID_OFFSET"};
    owner.encryptionKey.reset();
    dropLog(owner, std::string(kPasswordEntity));
    return okReply(Tree{{"error", nullptr}});
}

ServerReply ServerState::resetEncryption(const EncryptionRequest& request) {
    std::lock_guard lock(mutex_);
    Profile& owner = authenticate(request.caller);
    // Unlike disable, reset needs no offset: the passwords are dropped whatever the device has
    // seen.
    if (!owner.encryptionKey) throw Refused{404, "ENCRYPTION_DISABLED"};
    // The key phrase is lost: the enciphered passwords can never be read again.
    owner.encryptionKey.reset();
    dropLog(owner, std::string(kPasswordEntity));
    return okReply(Tree{{"error", nullptr}});
}

ServerState::Profile& ServerState::authenticate(const Caller& caller) {
    const auto found = profiles_.find(caller.profileId);
    // An unknown profile and a wrong token both give the same 401.
    if (found == profiles_.end() || found->second.token != caller.token) throw Refused{401, "UNAUTHORIZED"};
    return found->second;
}

const ServerState::Profile& ServerState::profile(int64_t profileId) const {
    const auto found = profiles_.find(profileId);
    if (found == profiles_.end()) throw std::out_of_range("unknown profile");
    return found->second;
}

// Passwords travel enciphered while encryption is on: the client must send the current key,
// and must send none while it is off.
std::optional<ServerState::Refusal> ServerState::keyRefusal(const Profile& owner, const std::string& entity,
                                                            const std::string& pubkey) const {
    // Only the password entity is keyed; other entities ignore pubkey, even a wrong one.
    if (entity != kPasswordEntity) return std::nullopt;
    if (owner.encryptionKey) {
        // While encryption is on, a push without a key arrives here as "" and so fails against any
        // non-empty stored key.
        if (pubkey != *owner.encryptionKey) return Refusal{403, "INVALID_ENCRYPTION_KEY"};
    } else if (!pubkey.empty()) {
        return Refusal{404, "ENCRYPTION_DISABLED"};
    }
    return std::nullopt;
}

std::string ServerState::offsetText(const Log& log, size_t position) {
    return "g" + std::to_string(log.generation) + "p" + std::to_string(position);
}

std::optional<size_t> ServerState::positionOf(const Log& log, const std::string& offset) {
    const auto separator = offset.find('p');
    // Fewer than four characters cannot hold g, two numbers and p. The first p splits the text, so
    // "g2p15" reads generation 2 and position 15.
    if (offset.size() < 4 || offset[0] != 'g' || separator == std::string::npos) return std::nullopt;
    const auto generation = readNumber(std::string_view(offset).substr(1, separator - 1));
    const auto position = readNumber(std::string_view(offset).substr(separator + 1));
    // A position equal to the log size is the head and is allowed; a larger position, or an older
    // generation after a drop, is refused.
    if (!generation || !position || *generation != log.generation || *position > log.items.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(*position);
}

void ServerState::dropLog(Profile& owner, const std::string& entity) {
    Log& log = owner.logs[entity];
    // The items are cleared but the log is not erased, so the generation survives and stale
    // offsets stay invalid.
    log.items.clear();
    ++log.generation;
}

std::vector<WireItem> ServerState::items(int64_t profileId, const std::string& entity) const {
    std::lock_guard lock(mutex_);
    const auto& logs = profile(profileId).logs;
    const auto found = logs.find(entity);
    // For a profile with no log for the entity, this returns an empty list without creating a log.
    return found == logs.end() ? std::vector<WireItem>{} : found->second.items;
}

std::string ServerState::headOffset(int64_t profileId, const std::string& entity) const {
    std::lock_guard lock(mutex_);
    const auto& logs = profile(profileId).logs;
    const auto found = logs.find(entity);
    // With no log the head is g0p0, the same offset a first pull of that entity returns.
    return found == logs.end() ? offsetText(Log{}, 0) : offsetText(found->second, found->second.items.size());
}

std::optional<std::string> ServerState::encryptionKey(int64_t profileId) const {
    std::lock_guard lock(mutex_);
    return profile(profileId).encryptionKey;
}

void ServerState::setEncryptionKey(int64_t profileId, std::optional<std::string> pubkey) {
    std::lock_guard lock(mutex_);
    // at throws std::out_of_range for an unknown profile; the password log stays as it is.
    profiles_.at(profileId).encryptionKey = std::move(pubkey);
}

void ServerState::appendItems(int64_t profileId, const std::vector<WireItem>& newItems) {
    std::lock_guard lock(mutex_);
    Profile& owner = profiles_.at(profileId);
    // Each item goes to the end of the log of its own entity, with no offset or key check and no
    // change to the generation.
    for (const WireItem& item : newItems)
        owner.logs[item.entity].items.push_back(item);
}

// Plain json sorts the log names, and profiles come out in ascending id because profiles_ is a
// std::map.
nlohmann::json ServerState::toJson() const {
    std::lock_guard lock(mutex_);
    nlohmann::json profiles = nlohmann::json::array();
    for (const auto& [id, owner] : profiles_) {
        nlohmann::json logs = nlohmann::json::object();
        for (const auto& [entity, log] : owner.logs) {
            nlohmann::json entries = nlohmann::json::array();
            for (const WireItem& item : log.items) {
                entries.push_back({{"uuid", item.uuid},
                                   {"entity", item.entity},
                                   {"payload", item.payload},
                                   {"is_deleted", item.isDeleted}});
            }
            // The generation is saved with the items, so offsets handed out before a save still
            // resolve after loadJson.
            logs[entity] = {{"generation", log.generation}, {"items", std::move(entries)}};
        }
        profiles.push_back(
            {{"profile_id", id},
             {"token", owner.token},
             {"encryption_key", owner.encryptionKey ? nlohmann::json(*owner.encryptionKey) : nullptr},
             {"logs", std::move(logs)}});
    }
    return {{"page_size", pageSize_}, {"profiles", std::move(profiles)}};
}

void ServerState::loadJson(const nlohmann::json& state) {
    std::lock_guard lock(mutex_);
    // Every profile is replaced; pageSize_ keeps its current value.
    profiles_.clear();
    for (const auto& each : state.at("profiles")) {
        Profile& owner = profiles_[each.at("profile_id").get<int64_t>()];
        owner.token = each.at("token").get<std::string>();
        if (!each.at("encryption_key").is_null())
            owner.encryptionKey = each.at("encryption_key").get<std::string>();
        for (const auto& [entity, log] : each.at("logs").items()) {
            Log& restored = owner.logs[entity];
            restored.generation = log.at("generation").get<uint64_t>();
            for (const auto& item : log.at("items"))
                restored.items.push_back(itemFromTree(item));
        }
    }
}

}  // namespace kurno::testing::server
