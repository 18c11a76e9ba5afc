#!/usr/bin/env bash
# The real game in a window on a virtual display, played with keys only: Enter starts the run,
# Esc pauses it, Enter resumes it, Esc and R restart it; F12 on the way leaves dated
# screenshots. Ctrl+Q quits, and the window's place is remembered for the next launch.
set -euo pipefail
game="$1"
source "$(dirname "$0")/on_display.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
set -euo pipefail
game="$1"; work="$2"
log="$work/log.txt"
published() { grep -c "^Event published. Callback: Game (LevelManager) => $1\$" "$log" || true; }
wait_for() {  # until the count of a LevelManager event reaches $2
  for _ in $(seq 900); do
    [ "$(published "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "no $1 number $2"; return 1
}
source "$ON_DISPLAY"
launch "$game" --data-dir "$work/data" --log "$log"
key() { xdotool key --window "$window" "$@"; }
wait_for Pause 1
key Return; wait_for Resume 1
sleep 1; key F12; sleep 0.5
key Escape; wait_for Pause 2
key F12; sleep 0.5
key Return; wait_for Resume 2
sleep 0.5
key Escape; wait_for Pause 3
key r
for _ in $(seq 900); do
  grep -q "^Unsubscribed: Game (LevelManager) => Pause" "$log" && break
  sleep 0.1
done
wait_for Resume 3  # the restarted scene runs from its first frame
key ctrl+q
wait "$pid"
PLAY
chmod +x "$work/play.sh"

on_display "$work/play.sh" "$game" "$work"

grep -q "^Unsubscribed: Game (LevelManager) => Pause" "$work/log.txt" ||
  { echo "R on the pause menu did not restart the run"; exit 1; }
shots=$(ls "$work"/data/screenshot-????-??-??-??????*.png 2>/dev/null | wc -l)
[ "$shots" -eq 2 ] || { echo "expected 2 dated screenshots, found $shots"; exit 1; }
grep -q "^width=720$" "$work/data/window.ini" ||
  { echo "the window's size was not remembered"; cat "$work/data/window.ini"; exit 1; }
echo "started, paused, resumed and restarted with keys; $shots screenshots"
