#!/usr/bin/env bash
# The windowed game's own file, whatever is there: a window.ini that never ends (a link to
# /dev/zero, a FIFO) is passed over with one line and the window opens; one saved on a taller
# display is fitted to this one, keeping its shape. A hang-up quits as a close does, and the
# window's place is written.
set -euo pipefail
game="$1"
source "$(dirname "$0")/on_display.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
set -euo pipefail
game="$1"; work="$2"
source "$ON_DISPLAY"
# `play NAME`: opens the game on $work/NAME, waits for its menu, hangs up, checks it quit cleanly.
# The size the window had is what it writes.
play() {
  "$game" --data-dir "$work/$1" --log "$work/$1.log" &
  local pid=$!
  wait_for_menu "$work/$1.log"
  kill -HUP "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "$1: a hang-up ended the game with $status"; exit 1; }
  [ -f "$work/$1/window.ini" ] || { echo "$1: the window's place was not written"; exit 1; }
}
for name in zero fifo taller; do mkdir -p "$work/$name"; done
ln -s /dev/zero "$work/zero/window.ini"
mkfifo "$work/fifo/window.ini"
printf 'width=720\nheight=1600\nx=40\ny=0\n' >"$work/taller/window.ini"
for name in zero fifo taller; do play "$name"; done
PLAY
chmod +x "$work/play.sh"

on_display "$work/play.sh" "$game" "$work"

for name in zero fifo; do
  expected="[error] Ignoring '$work/$name/window.ini': not a regular file; using the defaults"
  [ "$(grep -cxF "$expected" "$work/$name.log")" -eq 1 ] ||
    { echo "$name: not the one line about window.ini"; grep -F window.ini "$work/$name.log"; exit 1; }
done
# 720x1600 on 800x1400: shrunk to 90 % of the height, the same shape, in the middle.
grep -qx "width=567" "$work/taller/window.ini" && grep -qx "height=1260" "$work/taller/window.ini" ||
  { echo "the taller window was not fitted to 567x1260"; cat "$work/taller/window.ini"; exit 1; }
