#include "sync/synchronization/entity_synchronizer.h"

#include <algorithm>
#include <cstdio>

#include "sync/data/adapter/payload_identity.h"

namespace com::kurno::sync::synchronization {
namespace {

using platform::ServerRefusal;

// Stack traces of caught failures go to standard error, not to the host's logger.
void printStackTrace(const std::exception& error) {
    const std::string trace = util::exceptionStackTrace(error);
    std::fwrite(trace.data(), 1, trace.size(), stderr);
}

bool hasKey(const std::optional<std::string>& key) {
    return key && !key->empty();
}

// The refusals that leave the run, whichever exchange got them.
void throwIfKeyRefused(ServerRefusal refusal) {
    if (refusal == ServerRefusal::KeyRejected) throw EntitySynchronizerBase::InvalidEncryptionKeyException();
    if (refusal == ServerRefusal::EncryptionDisabled)
        throw EntitySynchronizerBase::EncryptionKeyDeletedException();
}

}  // namespace

EntitySynchronizerBase::RunException::RunException(const std::string& message, const std::string& simpleName)
    : KurnoException(message, "com.kurno.sync.synchronization.EntitySynchronizer." + simpleName) {}

EntitySynchronizerBase::PushConflictException::PushConflictException()
    : RunException("Data conflict. Pull changes first.", "PushConflictException") {}

EntitySynchronizerBase::InvalidOffsetException::InvalidOffsetException()
    : RunException("Invalid offset. Clear all data and restart the process.", "InvalidOffsetException") {}

EntitySynchronizerBase::InvalidEncryptionKeyException::InvalidEncryptionKeyException()
    : RunException("Valid encryption key has not been sent with a sync request.",
                   "InvalidEncryptionKeyException") {}

EntitySynchronizerBase::EncryptionKeyDeletedException::EncryptionKeyDeletedException()
    : RunException("Encryption has been deleted remotely.", "EncryptionKeyDeletedException") {}

EntitySynchronizerBase::IOException::IOException(const std::string& message)
    : RunException(message, "IOException") {}

EntitySynchronizerBase::EntitySynchronizerBase(std::shared_ptr<data::api::ProfileApiClient> profileApiClient,
                                               std::string entity,
                                               std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter)
    : profileApiClient_(std::move(profileApiClient)),
      entity_(std::move(entity)),
      itemEncrypter_(std::move(itemEncrypter)),
      protocol_(*profileApiClient_) {}

void EntitySynchronizerBase::inOneTransaction(const std::function<void()>& steps) const {
    if (stateStore_) {
        stateStore_->transaction(steps);
    } else {
        steps();
    }
}

std::optional<EntitySynchronizerBase::PulledState> EntitySynchronizerBase::pullAll() {
    std::optional<std::string> offset = currentOffset();
    std::vector<SyncItem> items;
    const std::string pubkey = getEntityPublicKey().value_or("");
    const auto pullFailed = [this] { client::logWarning("Pull failed for " + toString() + "."); };
    std::unordered_set<std::string> sentOffsets;
    size_t emptyPagesInARow = 0;
    size_t heldBytes = 0;
    while (true) {
        const std::string sentOffset = offset.value_or("");
        sentOffsets.insert(sentOffset);
        const auto page = protocol_.pull(entity_, sentOffset, pubkey);
        if (!page.reply) {
            pullFailed();
            return std::nullopt;
        }
        if (page.refusal == ServerRefusal::StaleOffset) throw InvalidOffsetException();
        throwIfKeyRefused(page.refusal);
        if (page.refusal == ServerRefusal::Other) {
            client::logWarning("Response has error = [" + page.error()->toString() + "].");
            pullFailed();
            return std::nullopt;
        }
        const size_t itemsBefore = items.size();
        if (const auto& pageItems = page.reply->response())
            heldBytes += appendItemsOfThisEntity(*pageItems, items);
        emptyPagesInARow = items.size() == itemsBefore ? emptyPagesInARow + 1 : 0;
        if (heldBytes > pulledBytesLimit_) {
            client::logWarning("Pull passed the limit of " + std::to_string(pulledBytesLimit_) +
                               " bytes held for " + toString() + ".");
            pullFailed();
            return std::nullopt;
        }
        offset = page.reply->offset();
        if (!page.reply->hasMoreItems()) break;
        if (!pullMayContinue(offset.value_or(""), sentOffset, sentOffsets, emptyPagesInARow)) {
            pullFailed();
            return std::nullopt;
        }
    }
    return PulledState{withoutPayloadsNamingAnotherId(decrypted(std::move(items))), std::move(offset)};
}

// An item of another kind would otherwise still act on this kind's data: a deletion removes by
// uuid whatever its kind. It is left out before decryption, whose failure would end every run
// that pulls it.
size_t EntitySynchronizerBase::appendItemsOfThisEntity(const std::vector<SyncItem>& pageItems,
                                                       std::vector<SyncItem>& items) const {
    size_t bytes = 0;
    for (const SyncItem& item : pageItems) {
        if (item.entity() == entity_) {
            bytes += item.uuid().size() + item.payload().size();
            items.push_back(item);
        } else {
            client::logWarning("Skipping a pulled item of another entity for " + toString() + ", uuid = [" +
                               item.uuid() + "].");
        }
    }
    return bytes;
}

// An item travels under the id its payload names. One that names another (a payload copied under
// a new id) would let the merge take it for the item it names and undo or duplicate that item on
// the host and, through the push, on every device. The items left keep their payload's reading,
// which the merge then takes instead of reading the payload again.
std::vector<EntitySynchronizerBase::SyncItem> EntitySynchronizerBase::withoutPayloadsNamingAnotherId(
    std::vector<SyncItem> items) const {
    for (SyncItem& item : items)
        item = data::adapter::withPayloadRead(std::move(item));
    std::erase_if(items, [this](const SyncItem& item) {
        const auto namedId = data::adapter::idNamedByPayload(item);
        if (!namedId || *namedId == item.uuid()) return false;
        client::logWarning("Skipping a pulled item whose payload names another id for " + toString() +
                           ", uuid = [" + item.uuid() + "].");
        return true;
    });
    return items;
}

// A server that asks for more from an offset this run has already pulled would be asked forever,
// and so would one whose pages never end. So would one that keeps saying there is more while
// handing out a new offset and nothing else: a server pages through a log of items, and even one
// that leaves some out of a page has no reason to answer many pages in a row with none.
bool EntitySynchronizerBase::pullMayContinue(const std::string& nextOffset, const std::string& sentOffset,
                                             const std::unordered_set<std::string>& sentOffsets,
                                             size_t emptyPagesInARow) const {
    if (nextOffset == sentOffset) {
        client::logWarning("Pull did not advance the offset for " + toString() + ".");
        return false;
    }
    if (sentOffsets.contains(nextOffset)) {
        client::logWarning("Pull went back to an offset already pulled in this run for " + toString() + ".");
        return false;
    }
    if (emptyPagesInARow > kMaxEmptyPagesInARow) {
        client::logWarning("Pull got " + std::to_string(emptyPagesInARow) +
                           " pages in a row without items that still had more for " + toString() + ".");
        return false;
    }
    if (sentOffsets.size() >= pullPageLimit_) {
        client::logWarning("Pull reached the limit of " + std::to_string(pullPageLimit_) + " pages for " +
                           toString() + ".");
        return false;
    }
    return true;
}

std::vector<EntitySynchronizerBase::SyncItem> EntitySynchronizerBase::decrypted(std::vector<SyncItem> items) {
    const auto publicKey = getEntityPublicKey();
    const auto privateKey = getEntityPrivateKey();
    if (!hasKey(publicKey) || !hasKey(privateKey) || !itemEncrypter_) return items;
    for (SyncItem& item : items)
        item = itemEncrypter_->decrypt(item, privateKey, publicKey);
    return items;
}

std::optional<std::optional<std::string>> EntitySynchronizerBase::pushAll(
    const std::vector<SyncItem>& items, std::optional<std::string> pulledOffset) {
    const std::span<const SyncItem> all(items);
    return pushAll(
        all.size(), [all](size_t first, size_t count) { return all.subspan(first, count); },
        std::move(pulledOffset));
}

std::optional<std::optional<std::string>> EntitySynchronizerBase::pushAll(
    size_t itemCount, const PushWindowSource& windowOf, std::optional<std::string> pulledOffset) {
    std::optional<std::string> offset = std::move(pulledOffset);
    try {
        for (size_t first = 0; first < itemCount; first += kPushWindowSize) {
            offset = pushWindow(windowOf(first, std::min(kPushWindowSize, itemCount - first)), offset);
        }
    } catch (const PushConflictException&) {
        client::logInfo("Synchronization conflict occurred for " + toString() + ".");
        return std::nullopt;
    } catch (const IOException& error) {
        client::logWarning("Push failed for " + toString() + ": [" + error.toString() + "].");
        printStackTrace(error);
        return std::nullopt;
    }
    return offset;
}

std::optional<std::string> EntitySynchronizerBase::pushWindow(std::span<const SyncItem> window,
                                                              const std::optional<std::string>& offset) {
    const auto bodyPubkey = getEntityPublicKey();
    const auto publicKey = getEntityPublicKey();
    const auto privateKey = getEntityPrivateKey();
    const bool enciphering = hasKey(publicKey) && hasKey(privateKey) && itemEncrypter_;
    if (wouldLeaveInClear(window, enciphering)) requireEncryptionOffOnServer();
    std::optional<platform::ProtocolReply<data::synchronization::PushResponse>> exchange;
    try {
        if (enciphering) {
            std::vector<SyncItem> enciphered;
            enciphered.reserve(window.size());
            for (const SyncItem& item : window)
                enciphered.push_back(itemEncrypter_->encrypt(item, privateKey, publicKey));
            exchange = protocol_.push(entity_, enciphered, offset, bodyPubkey);
        } else {
            exchange = protocol_.push(entity_, window, offset, bodyPubkey);
        }
    } catch (const std::exception& error) {
        printStackTrace(error);
        client::logWarning("Push error: [" + util::exceptionText(error) + "].");
    }
    if (!exchange) throw IOException("Cannot parse push response. See logs for details.");
    if (const auto& error = exchange->response.error())
        throw IOException("Push response error: [" + error->toString() + "]");
    if (exchange->refusal != ServerRefusal::None) onPushRefused();
    if (exchange->refusal == ServerRefusal::StaleOffset) throw PushConflictException();
    throwIfKeyRefused(exchange->refusal);
    if (exchange->refusal == ServerRefusal::Other)
        throw IOException("Push response has error: [" + exchange->error()->toString() + "]");
    if (!exchange->reply) throw IOException("Cannot parse push response. See logs for details.");
    client::logInfo("New offset for " + entity_ + " is [" + exchange->reply->offset().value_or("null") +
                    "].");
    return exchange->reply->offset();
}

bool EntitySynchronizerBase::wouldLeaveInClear(std::span<const SyncItem> window, bool enciphering) const {
    if (!itemEncrypter_ || enciphering) return false;
    // A deletion carries no content, only the uuid that always travels in clear.
    return std::any_of(window.begin(), window.end(),
                       [](const SyncItem& item) { return !item.payload().empty(); });
}

// Another device may have switched encryption on since this run pulled. The server refuses a
// push in clear then, but only once it has received it: so it is asked first, without a key
// (refused while encryption is on, answered or "disabled" while it is off). A refusal is the
// one a push would get; an answer that says neither keeps the items here.
void EntitySynchronizerBase::requireEncryptionOffOnServer() const {
    std::optional<platform::ProtocolReply<data::encryption::EncryptionResponse>> status;
    try {
        status = protocol_.checkEncryption("");
    } catch (const std::exception& error) {
        printStackTrace(error);
        client::logWarning("Encryption status error: [" + util::exceptionText(error) + "].");
    }
    if (!status || !status->reply)
        throw IOException("Cannot tell whether encryption is off before a push in clear.");
    if (status->refusal == ServerRefusal::KeyRejected) throw InvalidEncryptionKeyException();
    if (status->refusal == ServerRefusal::Other)
        throw IOException("Encryption status response has error: [" + status->error()->toString() + "]");
}

}  // namespace com::kurno::sync::synchronization
