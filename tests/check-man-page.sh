#!/usr/bin/env bash
# Checks that a man page renders whole: every line starting with a dot or a
# quote is a request of the man macros (a text line such as ".S17 beside"
# would be swallowed as an unknown macro; it needs a leading \&), and man
# itself formats the page without a warning. Usage: check-man-page.sh PAGE
set -euo pipefail
page=$1
status=0
known='TH|SH|SS|TP|PP|LP|P|IP|HP|RS|RE|B|I|BR|BI|IB|IR|RB|RI|SM|SB|nf|fi|br|sp|in|ti|ad|na|hy|nh|ne|EX|EE|UR|UE|MT|ME|\\"'
if grep -nvE "^[.'](${known})([[:space:]]|\$)" "$page" | grep -E "^[0-9]+:[.']"; then
  echo "$page: the lines above start with a dot or a quote but are no request: write \\& before them" >&2
  status=1
fi
command -v man >/dev/null || { echo "man is not installed (package man-db)" >&2; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [[ -n $warnings ]]; then
  echo "$page: man warns:" >&2
  echo "$warnings" >&2
  status=1
fi
exit $status
