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

# `launch GAME ARGS...`: starts the game; sets $pid, and $window once it has one.
launch() {
  "$@" &
  pid=$!
  window=""
  for _ in $(seq 100); do
    window="$(xdotool search --name '^Rollway' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && return 0
    sleep 0.2
  done
  echo "no window"
  kill "$pid"
  exit 1
}

# `wait_for_menu LOG`: the menu is up once the first frame has paused the fresh run.
wait_for_menu() {
  for _ in $(seq 300); do
    grep -q "Event published. Callback: Game (LevelManager) => Pause" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no menu"
  exit 1
}
