#!/usr/bin/env bash
# The Japanese catalogue holds every text the program hands to msg::Tr or
# msg::Fill, each translated and none fuzzy; the texts of core/Messages.h
# are English (the catalogue gives the Japanese).
set -euo pipefail
root=${1:?usage: check-catalogue.sh SOURCE-DIR}
pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
"$root/tools/update-po.sh" --pot "$pot"
if ! msgcmp "$root/po/ja.po" "$pot"; then
  echo "po/ja.po lacks texts above: run tools/update-po.sh and translate them" >&2
  exit 1
fi
if grep -nP '"[^"]*[^\x00-\x7F][^"]*"' "$root/core/Messages.h"; then
  echo "core/Messages.h holds texts that are not English: their translations go into po/ja.po" >&2
  exit 1
fi
echo "message catalogue: 1 passed, 0 failed"
