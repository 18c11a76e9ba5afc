#!/usr/bin/env bash
# The real game in a window on a virtual display: the mouse clicks Play, then a press, drag and
# release steers the ball; F12 saves the frame, which must show the track, the ball and the score.
set -euo pipefail
game="$1"
check="$2"
source "$(dirname "$0")/on_display.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
set -euo pipefail
game="$1"; work="$2"
source "$ON_DISPLAY"
launch "$game" --data-dir "$work/data" --log "$work/log.txt"
wait_for_menu "$work/log.txt"
sleep 0.5
# Play sits above the ball, 550 pixels from the top (the game screen's layout at 720x1280).
xdotool mousemove --window "$window" 360 550 click 1
sleep 1
xdotool mousemove --window "$window" 360 1000 mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --window "$window" $((360 + step * 8)) 1000
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
xdotool key --window "$window" F12
for _ in $(seq 900); do
  ls "$work"/data/screenshot-*.png >/dev/null 2>&1 && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
PLAY
chmod +x "$work/play.sh"

on_display "$work/play.sh" "$game" "$work"

grep -q "Event published. Callback: Game (LevelManager) => Resume" "$work/log.txt" ||
  { echo "the click on Play did not start the run"; exit 1; }
grep -q "^Horizontal move: ([0-9]" "$work/log.txt" ||
  { echo "the drag to the right did not push the ball to the right"; exit 1; }
shot="$(ls "$work"/data/screenshot-*.png 2>/dev/null | head -1)"
[ -n "$shot" ] || { echo "no screenshot"; exit 1; }
"$check" "$shot"
