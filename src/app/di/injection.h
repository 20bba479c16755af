#pragma once

#include <memory>

namespace kv {

class AppModule;
class RegistryTable;

// Registers every service of the terminal in the service locator: the application's own services
// (the platform ones from AppModule, network information, the server settings and the background
// services) and each feature's, through its entry point (registerDevice, registerAuth,
// registerDatabase, registerCatalog, registerOrders, registerSync, registerSelling, registerSales,
// registerPurchases). The registrations are made in the registry's one
// fixed order, whichever feature gives them; then the request decorator goes on the shared HTTP
// client and each feature gives the offline queue its routes. Runs once at start-up; the settings
// state holder is registered by start-up right after.
void configureDependencies();

// The application's own part of the registry (the rows 2, 3, 4, 30 and 38 and the background
// services).
void registerAppServices(RegistryTable& table, std::shared_ptr<AppModule> module);

}  // namespace kv
