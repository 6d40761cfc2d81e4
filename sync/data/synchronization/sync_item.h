#pragma once

#include <any>
#include <memory>
#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::synchronization {

// The unit exchanged with the server and kept as synchronized state: one item of one kind of
// data as an opaque payload text under its id. The payload is never parsed here.
class SyncItem final : public util::Record<SyncItem> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.synchronization.SyncItem";

    SyncItem(std::string uuid, std::string entity, std::string payload, bool isDeleted = false)
        : uuid_(std::move(uuid)),
          entity_(std::move(entity)),
          payload_(std::move(payload)),
          isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{
            field("uuid", &SyncItem::uuid_), field("entity", &SyncItem::entity_),
            field("payload", &SyncItem::payload_, {.masked = true}),
            field("isDeleted", &SyncItem::isDeleted_, {.jsonKey = "is_deleted", .optional = true})};
    }

    const std::string& uuid() const { return uuid_; }
    // One of the entity names of EntityTypeName.
    const std::string& entity() const { return entity_; }
    // The entity's payload JSON text, or its enciphered form; may be empty for a deletion.
    const std::string& payload() const { return payload_; }
    bool isDeleted() const { return isDeleted_; }

    // The same item with another payload (the encrypter swaps payloads this way); it carries no
    // reading of the old payload.
    SyncItem withPayload(std::string payload) const { return with<2>(std::move(payload)); }

    // The payload as already read into its entity, when whoever read it first kept the reading on
    // the item; none when it did not, or when the reading is not an Entity. Not part of the
    // item's value: a pulled payload is read once, for its identity check, and reused where it is
    // applied.
    template <class Entity>
    const Entity* payloadReadAs() const {
        return payloadReading_ ? std::any_cast<Entity>(payloadReading_.get()) : nullptr;
    }
    // The same item keeping `reading`, which must be what its payload reads as.
    SyncItem withPayloadReading(std::any reading) && {
        payloadReading_ = std::make_shared<const std::any>(std::move(reading));
        return std::move(*this);
    }

    // Three lines, the payload masked: a sync item's text can reach log lines.
    //   SyncItem(
    //   uuid='u', entity='bookmark', payload=<masked>, isDeleted=false
    //   )
    std::string toString() const override {
        std::string out = "SyncItem(\nuuid='";
        out += uuid_;
        out += "', entity='";
        out += entity_;
        out += "', payload=";
        out += util::kMaskedText;
        out += ", isDeleted=";
        out += isDeleted_ ? "true" : "false";
        out += "\n)";
        return out;
    }

private:
    std::string uuid_;
    std::string entity_;
    std::string payload_;
    bool isDeleted_;
    // Shared by the item's copies; never changed once set.
    std::shared_ptr<const std::any> payloadReading_;
};

}  // namespace com::kurno::sync::data::synchronization
