#!/usr/bin/env bash
# Gathers the program's texts and brings po/ja.po up to date with them: new
# texts come in untranslated (give each its msgstr), changed ones marked fuzzy.
# Texts are every string of core/Messages.h and every literal handed to
# msg::Tr or msg::Fill elsewhere.
# Usage: tools/update-po.sh            update po/ja.po
#        tools/update-po.sh --pot F    only write the gathered texts to F
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--from-code=UTF-8 --language=C++ --add-comments --no-location --package-name=pixmill)
xgettext "${common[@]}" --extract-all -o "$work/header.pot" core/Messages.h
mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -vE '^(core/Messages\.h|tests/|bench/|fuzz/)')
xgettext "${common[@]}" --keyword= --keyword=Tr --keyword=Fill:1 --keyword=Mark -o "$work/calls.pot" "${sources[@]}" || true
pots=("$work/header.pot")
[[ -f $work/calls.pot ]] && pots+=("$work/calls.pot")
msgcat --use-first -o "$work/pixmill.pot" "${pots[@]}"
sed -i 's/charset=CHARSET/charset=UTF-8/' "$work/pixmill.pot"
if [[ ${1:-} == --pot ]]; then
  cp "$work/pixmill.pot" "${2:?--pot needs a file}"
  exit 0
fi
msgmerge --quiet --update --backup=none --no-location po/ja.po "$work/pixmill.pot"
echo "po/ja.po updated; untranslated: $(msgattrib --untranslated --no-obsolete po/ja.po | grep -c '^msgid ' || true)"
