#pragma once

class QWidget;

namespace kv {

// For start-up measurements: when the environment variable KORTIVA_FIRST_PAINT_STAMP names a file,
// the monotonic clock's reading (nanoseconds, as CLOCK_MONOTONIC gives it to every process) is
// written into it when `window` receives its first paint event. Without the variable, nothing is
// watched.
void stampFirstPaint(QWidget& window);

}  // namespace kv
