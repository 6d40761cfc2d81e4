#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "sync/store/sql/sql_driver.h"

namespace com::kurno::sync::store::sql {

// What the database object and every query object offer besides their statements: running a
// body in one transaction of their driver.
class Transacter {
public:
    explicit Transacter(std::shared_ptr<SqlDriver> driver) : driver_(std::move(driver)) {}
    virtual ~Transacter() = default;

    void transaction(const std::function<void()>& body) const { driver_->transaction(body); }

    void transactionWithPageCache(int64_t kibibytes, const std::function<void()>& body) const {
        driver_->transactionWithPageCache(kibibytes, body);
    }

    template <class Body>
    auto transactionWithResult(Body&& body) const {
        return driver_->transactionWithResult(std::forward<Body>(body));
    }

    const std::shared_ptr<SqlDriver>& driver() const { return driver_; }

protected:
    std::shared_ptr<SqlDriver> driver_;
};

}  // namespace com::kurno::sync::store::sql
