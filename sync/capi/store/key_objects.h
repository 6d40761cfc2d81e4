#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sync/data/model/object.h"
#include "sync/store/db/key_file.h"

namespace com::kurno::sync::capi {

// Bytes crossing the interface, most often a database key: the text form never shows them.
class ByteArrayObject final : public util::Object {
public:
    explicit ByteArrayObject(data::db::Bytes bytes) : bytes_(std::move(bytes)) {}

    KURNO_OBJECT_TYPE("ByteArray", util::Object)
    const data::db::Bytes& bytes() const { return bytes_; }
    std::string toString() const override { return "ByteArray"; }

private:
    data::db::Bytes bytes_;
};

// The outcome of protecting key bytes, as the interface's sealed result class.
class CryptResultObject : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.CryptResult", util::Object)
};

// Holds the very byte array it was given, so that the key never passes through a copy the
// host cannot release.
class CryptSuccessObject final : public CryptResultObject {
public:
    explicit CryptSuccessObject(std::shared_ptr<const ByteArrayObject> data) : data_(std::move(data)) {}

    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.CryptResult.Success", CryptResultObject)
    const std::shared_ptr<const ByteArrayObject>& data() const { return data_; }
    bool equals(const Object& other) const override;
    int32_t hashCode() const override;
    std::string toString() const override { return "Success(data=ByteArray)"; }

private:
    std::shared_ptr<const ByteArrayObject> data_;
};

class CryptErrorObject final : public CryptResultObject {
public:
    explicit CryptErrorObject(int32_t code) : code_(code) {}

    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.CryptResult.Error", CryptResultObject)
    int32_t code() const { return code_; }
    bool equals(const Object& other) const override;
    int32_t hashCode() const override { return code_; }
    std::string toString() const override { return "Error(code=" + std::to_string(code_) + ")"; }

private:
    int32_t code_;
};

// The two file modes, one object each for the process.
class FileModeObject : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.FileMode", util::Object)
    virtual data::db::FileMode mode() const = 0;
};

class BinaryFileMode final : public FileModeObject {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.FileMode.Binary", FileModeObject)
    data::db::FileMode mode() const override { return data::db::FileMode::Binary; }
    std::string toString() const override { return "Binary"; }
};

class DefaultFileMode final : public FileModeObject {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.FileMode.Default", FileModeObject)
    data::db::FileMode mode() const override { return data::db::FileMode::Default; }
    std::string toString() const override { return "Default"; }
};

}  // namespace com::kurno::sync::capi
