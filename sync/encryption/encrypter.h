/*
 * Declares the text cipher used by encryption and its one implementation, which hands each call
 * straight to the host's PlatformEncrypter. Callers depend on the abstract Encrypter, so a test or
 * another cipher can take its place. EncrypterImpl adds no checks: what the host returns or throws
 * reaches the caller unchanged.
 */
#pragma once

#include <memory>
#include <string>

#include "sync/data/model/object.h"
#include "sync/platform/platform_encrypter.h"

namespace com::kurno::sync::encryption {

// Text-level cipher operations over the host's cipher; keys and cipher texts are opaque texts.
class Encrypter : public util::Object {
public:
    // Registers the type name and Object as its parent, matching the record defined in
    // encrypter.cpp.
    KURNO_OBJECT_TYPE("com.kurno.sync.encryption.Encrypter", util::Object)

    virtual std::string decrypt(const std::string& text, const std::string& privateKey,
                                const std::string& publicKey) = 0;
    // Both halves of the key pair go with every encrypt and decrypt call.
    virtual std::string encrypt(const std::string& text, const std::string& privateKey,
                                const std::string& publicKey) = 0;
    // Derives the public key from the private key alone; the same private key gives the same
    // public key, as the tests check.
    virtual std::string generatePublicKey(const std::string& privateKey) = 0;
};

// Forwards every call unchanged to the host's cipher; failures pass through.
class EncrypterImpl final : public Encrypter {
public:
    // Registered with Encrypter as its parent, so it is known as an Encrypter too.
    KURNO_OBJECT_TYPE("com.kurno.sync.encryption.EncrypterImpl", Encrypter)

    explicit EncrypterImpl(std::shared_ptr<platform::PlatformEncrypter> platformEncrypter)
        : platformEncrypter_(std::move(platformEncrypter)) {}

    std::string decrypt(const std::string& text, const std::string& privateKey,
                        const std::string& publicKey) override {
        return platformEncrypter_->decrypt(text, privateKey, publicKey);
    }
    std::string encrypt(const std::string& text, const std::string& privateKey,
                        const std::string& publicKey) override {
        return platformEncrypter_->encrypt(text, privateKey, publicKey);
    }
    std::string generatePublicKey(const std::string& privateKey) override {
        return platformEncrypter_->generatePublicKey(privateKey);
    }

private:
    // Shared with other owners; it must be non-null, since every method dereferences it without a
    // check.
    std::shared_ptr<platform::PlatformEncrypter> platformEncrypter_;
};

}  // namespace com::kurno::sync::encryption
