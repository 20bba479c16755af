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

    // However a scale trickles its answer (a byte now and then restarts no time limit):
    ms exchange{5000};   // one request and its reply: a weight, a PLU record, a CAS read-back request
    ms listRead{60000};  // read-back, XML and raw label: the whole list
    // The quiet a scale keeps before the next PLU record or read-back request goes out: what it says
    // meanwhile (a late or second answer) is dropped, never taken for the next record's reply.
    ms replySettle{30};
};

}  // namespace kv
