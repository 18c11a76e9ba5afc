#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the game, its desktop entry and its icon land where a
# desktop looks for them, and the entry names that binary and that icon.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/rollway.desktop"
for file in "$prefix/bin/rollway" "$entry" "$prefix/share/icons/hicolor/scalable/apps/rollway.svg"; do
  [ -f "$file" ] || { echo "not installed: ${file#"$prefix"/}"; exit 1; }
done
[ -x "$prefix/bin/rollway" ] || { echo "bin/rollway is not executable"; exit 1; }
grep -qx "Exec=rollway" "$entry" || { echo "the entry does not start bin/rollway"; exit 1; }
grep -qx "Icon=rollway" "$entry" || { echo "the entry does not name the installed icon"; exit 1; }
desktop-file-validate "$entry"
"$prefix/bin/rollway" --help | grep -q -- "--headless" || { echo "the installed game has no --help"; exit 1; }
echo "installed: bin/rollway, the desktop entry and the icon"
