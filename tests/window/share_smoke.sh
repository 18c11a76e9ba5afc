#!/usr/bin/env bash
# Share in the real window on a virtual display: the picture lands in the pictures folder as a
# copy of the shared screenshot, once with XDG_PICTURES_DIR and once falling back to ~/Pictures.
# Driven by keys (Enter plays, Esc pauses, S shares) and paced by the game's log, not by sleeps.
set -euo pipefail
game="$1"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/share.sh" <<'SHARE'
#!/usr/bin/env bash
set -euo pipefail
trap 'echo "share.sh: line $LINENO failed ($BASH_COMMAND)"' ERR
game="$1"; run="$2"; pictures="$3"
log="$run/log.txt"
"$game" --data-dir "$run/data" --log "$log" &
pid=$!
window=""
for _ in $(seq 900); do
  window="$(xdotool search --name '^Rollway' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended before it had a window"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window"; kill "$pid"; exit 1; }
count() { grep -c -F "$1" "$log" 2>/dev/null || true; }
# Waits (up to 90 s) until the log holds at least COUNT lines with TEXT.
logged() {
  for _ in $(seq 900); do
    [ "$(count "$2")" -ge "$1" ] && return 0
    sleep 0.1
  done
  echo "the log never had $1 times: $2"
  return 1
}
key() { xdotool key --window "$window" "$1"; }
pause="Event published. Callback: Game (LevelManager) => Pause"
resume="Event published. Callback: Game (LevelManager) => Resume"
logged 1 "$pause"
key Return
logged 1 "$resume"
# The menu offers Share only after a tenth of a second of play: wait for the next course piece.
logged $(($(count "Spawned: ") + 1)) "Spawned: "
key Escape
logged 2 "$pause"
key s
for _ in $(seq 900); do
  ls "$pictures"/rollway-*.png >/dev/null 2>&1 && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
SHARE
chmod +x "$work/share.sh"

for where in variable fallback; do
  run="$work/$where"
  mkdir -p "$run/home"
  if [ "$where" = variable ]; then
    pictures="$run/pictures"
    env=(XDG_PICTURES_DIR="$pictures")
  else
    pictures="$run/home/Pictures"
    env=(-u XDG_PICTURES_DIR)
  fi
  env -u XDG_CONFIG_HOME "${env[@]}" HOME="$run/home" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 800x1400x24" "$work/share.sh" "$game" "$run" "$pictures"
  picture="$(ls "$pictures"/rollway-*.png 2>/dev/null | head -1 || true)"
  if [ -z "$picture" ]; then
    echo "$where: no picture in $pictures; the data folder holds: $(ls "$run/data")"
    tail -n 5 "$run/log.txt"
    exit 1
  fi
  cmp -s "$picture" "$run/data/share.png" ||
    { echo "$where: the picture is not the shared screenshot"; exit 1; }
done
