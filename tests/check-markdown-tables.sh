#!/usr/bin/env bash
# Finds Markdown tables that do not render as one table: a row cut off from
# its table by a blank or other line (it shows as a line of pipes), a header
# without its delimiter row, and rows whose cell count differs from the
# header's. Fenced code blocks are skipped. Usage: check-markdown-tables.sh FILE...
set -euo pipefail
status=0
for file in "$@"; do
  awk -v file="$file" '
    # Cells of a row: unescaped pipes split it, the outer pipes are optional.
    function cells(line,   s) {
      s = line
      gsub(/\\\\/, "", s)
      gsub(/\\\|/, "", s)
      sub(/^[ \t]*\|/, "", s)
      sub(/\|[ \t]*$/, "", s)
      return gsub(/\|/, "", s) + 1
    }
    function is_row(line) { return line ~ /^[ \t]*\|/ }
    function is_delimiter(line) { return line ~ /^[ \t]*\|?([ \t]*:?-+:?[ \t]*\|)*[ \t]*:?-+:?[ \t]*\|?[ \t]*$/ }
    function fail(at, message) { printf "%s:%d: %s\n", file, at, message; bad = 1 }
    function lone_row() {
      fail(pending, "a table row outside any table: a blank or other line parts it from its table, or its header has no delimiter row")
      pending = 0
    }
    /^[ \t]*(```|~~~)/ { if (pending) lone_row(); fenced = !fenced; in_table = 0; next }
    fenced { next }
    in_table && is_row($0) {
      if (cells($0) != width) fail(NR, sprintf("a row of %d cells in a table of %d", cells($0), width))
      next
    }
    { in_table = 0 }
    is_row($0) {
      if (pending && is_delimiter($0)) {
        width = cells(header)
        if (cells($0) != width) fail(NR, sprintf("a delimiter row of %d cells under a header of %d", cells($0), width))
        in_table = 1
        pending = 0
        next
      }
      if (pending) lone_row()
      pending = NR
      header = $0
      next
    }
    pending { lone_row() }
    END { if (pending) lone_row(); exit bad }
  ' "$file" || status=1
done
exit $status
