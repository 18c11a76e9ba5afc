#!/usr/bin/env bash
# The real game in a window on a virtual display: the mouse clicks Play, then a press, drag and
# release steers the ball; F12 saves the frame, which must show the track, the ball and the score.
set -euo pipefail
game="$1"
check="$2"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
set -euo pipefail
game="$1"; work="$2"
"$game" --data-dir "$work/data" --log "$work/log.txt" &
pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Rollway' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window"; kill "$pid"; exit 1; }
# The menu is up once the first frame has paused the fresh run.
for _ in $(seq 300); do
  grep -q "Event published. Callback: Game (LevelManager) => Pause" "$work/log.txt" 2>/dev/null &&
    break
  sleep 0.1
done
sleep 0.5
# Play sits in the middle of the menu, a little below the centre (the game screen's layout).
xdotool mousemove --window "$window" 360 742 click 1
sleep 1
xdotool mousemove --window "$window" 360 1000 mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --window "$window" $((360 + step * 8)) 1000
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
xdotool key --window "$window" F12
for _ in $(seq 50); do
  ls "$work"/data/screenshot-*.png >/dev/null 2>&1 && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
PLAY
chmod +x "$work/play.sh"

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 800x1400x24" "$work/play.sh" "$game" "$work"

grep -q "Event published. Callback: Game (LevelManager) => Resume" "$work/log.txt" ||
  { echo "the click on Play did not start the run"; exit 1; }
grep -q "^Horizontal move: ([0-9]" "$work/log.txt" ||
  { echo "the drag to the right did not push the ball to the right"; exit 1; }
shot="$(ls "$work"/data/screenshot-*.png 2>/dev/null | head -1)"
[ -n "$shot" ] || { echo "no screenshot"; exit 1; }
"$check" "$shot"
