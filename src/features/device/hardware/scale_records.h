#pragma once

#include <QString>

#include <chrono>
#include <cstdint>

namespace kv {

// One weight read from a scale, with the unit the scale wrote after it ("kg", "lb", "g", ...; empty
// when the reply names none).
struct ScaleWeight {
    double value = 0;
    QString unit;

    bool operator==(const ScaleWeight&) const = default;
};

// One PLU record read back from a scale.
struct ScalePluEntry {
    std::int64_t plu = 0;
    QString name;
    double price = 0;
    QString unit = QStringLiteral("kg");

    bool operator==(const ScalePluEntry&) const = default;
    // "PLU 7 — Cheese @ 4.2"
    QString toString() const;
};

// The outcome of one PLU push. Every selected product is counted once: accepted by the scale
// (`sent`), refused or not sent (`failed`), or written without the scale confirming it
// (`unconfirmed`: no reply, an empty reply, or a protocol that never replies).
struct ScaleSyncResult {
    int sent = 0;
    int failed = 0;
    int unconfirmed = 0;
    std::chrono::microseconds elapsed{0};

    // "ScaleSyncResult(sent: 3, failed: 1, unconfirmed: 2, elapsed: 812ms)"
    QString toString() const;
};

}  // namespace kv
