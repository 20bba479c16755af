// The whole terminal as a shop runs it: provisioned against a fake back office that asks for the
// terminal's credentials, started, and its window shown at 1366 x 768.
#pragma once

#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "fake_back_office.h"
#include "features/device/provisioning.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

namespace kv::test {

// Fails the calling test (ASSERT) when the back office does not start or provisioning is refused;
// `window` is then left empty.
inline void startProvisionedTerminal(fake::FakeBackOffice& server, std::unique_ptr<MainWindow>& window) {
    const Json terminal = server.shop().terminal;
    server.requireCredentials(QString::fromStdString(terminal.value("api_token", "")),
                              QString::fromStdString(terminal.value("tenant_id", "")));
    ASSERT_NE(server.start(), 0);
    QString record = QString::fromStdString(terminal.dump());
    QTextStream in(&record);
    QString said;
    QTextStream told(&said);
    ASSERT_EQ(runProvisionCommand({QStringLiteral("--server"), server.baseUrl()}, in, told, told,
                                  *SodiumFileStore::openDefault()),
              0)
        << said.toStdString();
    window = std::make_unique<MainWindow>();
    test::await(startApplication(*window));
    window->showNormal();
    window->resize(1366, 768);
}

}  // namespace kv::test
