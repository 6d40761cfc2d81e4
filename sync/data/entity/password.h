#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// One saved password. Its text form masks the secret so that it can go into a log; its JSON
// form (the payload) carries it in full.
class Password final : public util::Record<Password> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.Password";

    Password(std::string uuid, std::string host, std::string login, std::string password, int64_t updatedAtMs)
        : uuid_(std::move(uuid)),
          host_(std::move(host)),
          login_(std::move(login)),
          password_(std::move(password)),
          updatedAtMs_(updatedAtMs) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &Password::uuid_), field("host", &Password::host_),
                          field("login", &Password::login_),
                          field("password", &Password::password_, {.masked = true}),
                          field("updatedAtMs", &Password::updatedAtMs_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& host() const { return host_; }
    const std::string& login() const { return login_; }
    const std::string& password() const { return password_; }
    int64_t updatedAtMs() const { return updatedAtMs_; }

private:
    std::string uuid_;
    std::string host_;
    std::string login_;
    std::string password_;
    int64_t updatedAtMs_;
};

}  // namespace com::kurno::sync::data::entity
