#!/usr/bin/env bash
# Kills the real program at random moments while it starts and while a child changes its language
# again and again, each change saving the settings, and checks after each kill that every file it
# keeps is whole: the one from before the change or the one after, never empty or cut short. The
# argument is the program. It runs in a virtual X server, and is skipped (77) without one.
set -u
program=$1
kills=${POMPOM_KILLS:-200}
languages=(de en es la fr it pt ru)
for tool in Xvfb xdotool python3; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

home=$(mktemp -d)
xvfb='' app='' clicker=''
stop() {
  for pid in $clicker $app; do kill -KILL "$pid" 2>/dev/null; done
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
}
trap 'stop; rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home HOME=$home
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
data=$XDG_DATA_HOME/pompom

Xvfb -displayfd 3 -screen 0 1334x750x24 -nolisten tcp 3>"$home/display" 2>/dev/null &
xvfb=$!
for _ in {1..50}; do [[ -s $home/display ]] && break; sleep 0.1; done
[[ -s $home/display ]] || { echo "skipped: the X server did not start"; exit 77; }
export DISPLAY=:$(<"$home/display")

# Opens the languages from the title's globe and picks one, until killed.
changeLanguages() {
  while :; do
    xdotool mousemove 1262 68 click 1 2>/dev/null
    sleep 0.7
    xdotool mousemove 667 $((120 + 64 * (RANDOM % ${#languages[@]}))) click 1 2>/dev/null
    sleep 0.$((5 + RANDOM % 3))
  done
}

# whole <folder> <folder before>: says what is wrong with any file there, and nothing if all is well.
whole() {
  python3 - "$1" "$2" "${languages[@]}" <<'PYTHON'
import json, os, sys, xml.etree.ElementTree as xml
folder, before, languages = sys.argv[1], sys.argv[2], sys.argv[3:]
roots = {".cfg": "config", ".lib": "item"}
for name in sorted(os.listdir(folder)):
    path = os.path.join(folder, name)
    if name.startswith(".draft-") or not os.path.isfile(path):
        continue
    data = open(path, "rb").read()
    old = os.path.join(before, name)
    if os.path.exists(old) and open(old, "rb").read() == data:
        continue
    try:
        if name.startswith("damaged-"):
            raise ValueError("the app found it damaged and set it aside")
        extension = os.path.splitext(name)[1]
        if extension == ".json":
            if not isinstance(json.loads(data), dict):
                raise ValueError("not an object")
        elif extension in roots:
            root = xml.fromstring(data)
            if root.tag != roots[extension]:
                raise ValueError("its element is " + root.tag)
            language = root.findtext("language")
            if extension == ".cfg" and language not in languages:
                raise ValueError(f"it names the language {language!r}")
        else:
            raise ValueError("it is not a file that the app writes")
    except Exception as error:
        print(f"{name} is not whole ({error}): {data[:80]!r}")
PYTHON
}

status=0
changes=0
mkdir -p "$home/before"
for ((kill = 1; kill <= kills; ++kill)); do
  "$program" --window 1334x750 --open scenes.licensesplash --seed "$kill" >/dev/null 2>&1 &
  app=$!
  changeLanguages &
  clicker=$!
  # Half the kills fall while it starts and writes its first files; the others once the language
  # has changed, at any moment of the changes that follow, each of which takes a second and a half.
  if ((kill % 2)); then
    sleep "$((RANDOM % 3)).$((RANDOM % 10))"
  else
    for _ in {1..150}; do
      cmp -s "$data/options.cfg" "$home/before/options.cfg" 2>/dev/null || break
      sleep 0.1
    done
    sleep "$((RANDOM % 2)).$((RANDOM % 10))"
  fi
  kill -KILL "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  kill -KILL "$clicker" 2>/dev/null
  wait "$clicker" 2>/dev/null
  app='' clicker=''
  [[ -d $data ]] || continue
  problems=$(whole "$data" "$home/before")
  if [[ -n $problems ]]; then
    echo "FAILED after kill $kill: $problems"
    status=1
    break
  fi
  cmp -s "$data/options.cfg" "$home/before/options.cfg" 2>/dev/null || changes=$((changes + 1))
  rm -rf "$home/before" && cp -r "$data" "$home/before"
done
drafts=$(find "$data" -name '.draft-*' 2>/dev/null | wc -l)
echo "$((kill > kills ? kills : kill)) kills, after which the settings had changed $changes times; $drafts drafts left"
((changes >= kills / 2)) || { echo "FAILED: too few kills fell after a change"; status=1; }
exit $status
