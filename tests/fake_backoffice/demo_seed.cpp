#include "demo_shop.h"

namespace kv::fake {

DemoShop DemoShop::demo() {
    DemoShop shop;
    return shop;
}

}  // namespace kv::fake
