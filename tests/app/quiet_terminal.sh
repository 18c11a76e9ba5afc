#!/usr/bin/env bash
# The game tells the terminal only what the player asked for. With no usable sound card (ALSA
# asked for one that is not there), one line says that it plays on silently, and nothing of
# ALSA's own; the local service layers' debug lines come only with --verbose.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  SDL_AUDIODRIVER=alsa AUDIODEV=hw:77 "$game" --headless --sound --frames 10 \
    --data-dir "$work/data" "$@" >/dev/null 2>"$work/stderr"
}
fail() {
  echo "$1; stderr was:"
  cat "$work/stderr"
  exit 1
}

run
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "expected one line"
grep -q "^rollway: no sound (.*); playing on silently$" "$work/stderr" || fail "no silent-play line"

run --verbose
grep -q "^games: signed in" "$work/stderr" || fail "--verbose shows no sign-in"
echo "one line without a sound card; debug lines only with --verbose"
