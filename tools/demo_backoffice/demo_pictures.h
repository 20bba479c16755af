#pragma once

#include "demo_shop.h"

namespace kv::fake {

// Gives the demo shop's products pictures: a picture for each product drawn from a colour emoji on
// a soft ground in its category's colour, stored in the shop's public storage as
// "products/<id>.png" and named in the product's "image". Needs a QGuiApplication (fonts).
void addDemoPictures(DemoShop& shop);

}  // namespace kv::fake
