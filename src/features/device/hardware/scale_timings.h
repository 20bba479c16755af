#pragma once

#include <chrono>

namespace kv {

// How long the scale operations wait for a network scale. The defaults are the terminal's; tests
// make them short.
struct ScaleTimings {
    using ms = std::chrono::milliseconds;

    ms weightConnect{3000};  // weight reading: the connection
    ms weightSilence{3000};  // weight reading: the longest gap in the reply

    ms pushConnect{5000};      // PLU push: the connection
    ms casReplySilence{1000};  // PLU push, CAS: the longest wait for a record's reply
    ms xmlReplySilence{1200};  // PLU push, XML: the same
    ms rawLabelPause{50};      // PLU push, raw label: the pause after each record

    ms casReadConnect{5000};
    ms casReadSilence{800};  // read-back, CAS: the longest wait for one reply
    ms xmlReadConnect{5000};
    ms xmlReadSilence{10000};  // read-back, XML: the longest gap in the reply
    ms rawReadConnect{4000};
    ms rawReadSilence{3000};  // read-back, raw label: the longest gap in the reply

    ms write{10000};  // any request: until its bytes have left
};

}  // namespace kv
