#!/usr/bin/env bash
# Checks what the program says to its command line. The argument is the program.
set -u
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
status=0

fail() {
  echo "FAILED: $*"
  status=1
}

# refuses <words of the one line it should print> <command>...
refuses() {
  local words=$1 said
  shift
  said=$(timeout 20 "$@" 2>&1 >/dev/null)
  [[ $? == 1 && $said == "pompom: "*"$words"* && $said != *$'\n'* ]] || fail "$* said: $said"
}

refuses --colour "$program" --colour
refuses --seed "$program" --seed many
refuses "such as 1334x750" "$program" --window 800
refuses "such as 1334x750" "$program" --window 0x0
refuses "no screen nowhere" "$program" --open nowhere
refuses "no display" "$program"
mkdir "$home/bin" && cp "$program" "$home/bin/pompom"
refuses "resources are missing" "$home/bin/pompom"

help=$("$program" --help) || fail "--help failed"
for option in --window --open --list --seed --device; do
  [[ $help == *"$option"* ]] || fail "--help leaves out $option"
done

screens=$("$program" --list) || fail "--list failed"
grep -qx memory/story1 <<<"$screens" || fail "--list leaves out the scenes of books"
refuses "no display" "$program" --open "${screens%%$'\n'*}"
[[ -z $(find "$home" -path "$home/data/*" -type f) ]] || fail "a start that failed saved something"

# Installed, and then moved elsewhere, it finds its libraries and its resources.
cmake --install "$(dirname "$program")" --prefix "$home/installed" >/dev/null || fail "no install"
mv "$home/installed" "$home/moved"
for file in applications/pompom.desktop icons/hicolor/256x256/apps/pompom.png; do
  [[ -s $home/moved/share/$file ]] || fail "the install has no $file"
done
grep -qx memory/story1 <<<"$("$home/moved/bin/pompom" --list)" ||
  fail "the installed program does not find its resources"
exit $status
