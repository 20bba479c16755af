#pragma once

#include "fake_back_office.h"

namespace kv::fake {

// Two small collections served for the tests of the collection mechanism only (the demo back office
// does not serve them), each answering a request that repeats an "Idempotency-Key" it has seen with
// the reply it gave the first time, without doing the write again:
//
// - "/api/v1/test/notes": integer ids, the reply envelope; a note needs a "title" (else 422 with
//   "errors"); a note titled "slow" is created, but its reply comes after two seconds (a reply
//   that a client with a shorter time-out never sees).
// - "/api/v1/test/tickets": text ids ("T-1", ...), no envelope (replies are the records and the
//   list themselves, as on the purchasing endpoints); POST "<ticket>/payments" adds the payload's
//   "amount" to the ticket's "paid" and answers with the ticket.
//
// The records are the shop's "test_notes" and "test_tickets".
void installTestCollections(FakeBackOffice& server);

}  // namespace kv::fake
