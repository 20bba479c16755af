#pragma once

// Marks a translation key written in one place and looked up in another: a key kept in a table, a
// struct or a list of choices, or handed to a function that looks it up later. The marker is how
// the extraction (scripts/update_translations) finds the key; it expands to the key itself.
//
//     constexpr Tab kTabs[] = {{KV_TR_NOOP("general"), "tune"}, ...};
//     ...
//     label->setText(kv::tr(tab.key));
#define KV_TR_NOOP(key) key

// The same for a key whose text has plural forms, looked up later with a count.
#define KV_TR_N_NOOP(key) key
