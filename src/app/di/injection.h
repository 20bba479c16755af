#pragma once

namespace kv {

// Registers every service of the terminal in the service locator, in a fixed order, then attaches
// the request decorator to the shared HTTP client and registers the background services. Runs once
// at start-up; the settings state holder is registered by start-up right after.
void configureDependencies();

}  // namespace kv
