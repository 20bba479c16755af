#!/usr/bin/env bash
# kortiva-demo-printer merchant (scripts/run): the first start puts the demo shop in the receipt
# settings; a later start, or one after the shop saved its own settings, changes nothing.
#
#   demo_merchant_test.sh <kortiva-demo-printer>
set -uo pipefail
exe="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export KORTIVA_HOME="$home" QT_QPA_PLATFORM=offscreen

first="$("$exe" merchant --name "Atlas Market" --address "27 Bd Al Massira" --phone "+212 522 98 76 54")" ||
  fail "the first start failed: $first"
[[ "$first" == "Receipts carry Atlas Market, 27 Bd Al Massira, +212 522 98 76 54" ]] || fail "first start: '$first'"
[ "$(find "$home" -name secure_store.kvs | wc -l)" -eq 1 ] || fail "no store under KORTIVA_HOME"

again="$("$exe" merchant --name "Other Shop" --address "Elsewhere" --phone "0")" || fail "the second start failed"
[[ "$again" == "The receipt settings stay as the shop set them" ]] || fail "second start: '$again'"
