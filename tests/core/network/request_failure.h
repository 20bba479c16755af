#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "core/network/http_client.h"
#include "test_env.h"

namespace kv::test {

// The error a request ends with, or nothing when it succeeded.
inline std::optional<HttpException> failureOf(QCoro::Task<HttpResponse>&& task) {
    try {
        test::await(std::move(task));
    } catch (const HttpException& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace kv::test
