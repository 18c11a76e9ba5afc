# Helpers of the window tests, sourced: `source "$(dirname "$0")/on_display.sh"`.
# `on_display SCRIPT ARGS...` runs a test's own script on a virtual display of 800x1400; in that
# script, `source "$ON_DISPLAY"` gives `launch` and `wait_for_menu`.

for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
ON_DISPLAY="$(realpath "${BASH_SOURCE[0]}")"
export ON_DISPLAY

on_display() {
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 800x1400x24" "$@"
}

# `launch GAME ARGS...`: starts the game; sets $pid, and $window once it has one. A sanitizer
# build on a busy machine can take many seconds to map its window: wait while it lives.
launch() {
  "$@" &
  pid=$!
  window=""
  for _ in $(seq 900); do
    window="$(xdotool search --name '^Rollway' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the game ended before it had a window"; exit 1; }
    sleep 0.1
  done
  echo "no window"
  kill "$pid"
  exit 1
}

# `wait_for_menu LOG`: the menu is up once the first frame has paused the fresh run.
wait_for_menu() {
  for _ in $(seq 900); do
    grep -q "Event published. Callback: Game (LevelManager) => Pause" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no menu"
  exit 1
}
