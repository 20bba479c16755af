#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <ostream>

#include "core/errors/error_helpers.h"
#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "test_env.h"

namespace kv::test {

// The five sources over one client, talking to the fake back office with the demo shop.
class RemoteSourcesTest : public ::testing::Test {
protected:
    TempHome home;
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    std::shared_ptr<HttpClient> client;

    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
    }

    // The error a call ends with (nullptr when it succeeded).
    template <class T>
    static std::exception_ptr errorOf(QCoro::Task<T>&& task) {
        try {
            await(std::move(task));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // The text form of an error.
    static QString textOf(std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return errorText(e);
        }
        return {};
    }

    template <class E>
    static bool is(std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

}  // namespace kv::test
