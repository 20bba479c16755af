/*
 * Asks for a catalogue pull and turns its answer into the out-of-date flag, which decides whether
 * a later trigger pulls again.
 */
#include "features/catalog/backoffice/catalogue_freshness.h"

#include <utility>

namespace kv {

CatalogueFreshness::CatalogueFreshness(CataloguePull pull) : pull_(std::move(pull)) {}

void CatalogueFreshness::pullAfterUnknownOutcome() {
    pull();
}

void CatalogueFreshness::pullIfOutOfDate() {
    if (outOfDate_) pull();
}

void CatalogueFreshness::readAgainOnReturn(Broadcast<bool>& online) {
    returns_ = online.listen([weak = weak_from_this()](bool back) {
        if (const auto freshness = weak.lock(); back && freshness) freshness->pullIfOutOfDate();
    });
}

void CatalogueFreshness::pull() {
    if (!pull_) return;
    // The weak pointer lets an answer that outlives this object be dropped.
    pull_([weak = weak_from_this()](bool pulled) {
        if (const auto freshness = weak.lock()) freshness->setOutOfDate(!pulled);
    });
}

// The flag changes before the emit, so listeners reading mayBeOutOfDate see the new value.
void CatalogueFreshness::setOutOfDate(bool outOfDate) {
    if (outOfDate == outOfDate_) return;
    outOfDate_ = outOfDate;
    changes_.emit(outOfDate);
}

}  // namespace kv
