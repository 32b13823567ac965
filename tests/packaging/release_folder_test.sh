#!/usr/bin/env bash
# Installs the build into an awkward folder, compiles a batch from there with the installed
# kestrune-cli, then adds and removes the menu entry and checks every line it wrote.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/Kestrune 6 \$HOME \"q\" 100% a\\b"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Installed in one place and moved, as an unpacked archive is: the folder must not remember
# where it was made.
cmake --install "$build" --prefix "$work/stage" >/dev/null
mv "$work/stage" "$folder"
for f in kestrune-cli kestrune.desktop install-desktop-entry icons/kestrune.svg icons/kestrune-48.png \
  README.md man/man1/kestrune.1 man/man1/kestrune-cli.1 bash-completion/kestrune-cli; do
  [ -e "$folder/$f" ] || fail "missing $f"
done
for d in DATA SCRIPTS LISP help; do
  [ -d "$folder/$d" ] || fail "missing folder $d"
done
[ ! -e "$folder/DATA/.keep" ] || fail "placeholder shipped"

# The installed program works from its own folder: a queue, a script and a compile.
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8
mkdir -p "$work/dwg" && : >"$work/dwg/A-101.dwg"
out="$work/out.scr"
"$folder/kestrune-cli" settings set Paths OutputAlt "$out" >/dev/null
"$folder/kestrune-cli" settings set Startup OutputToDefaultPath 0 >/dev/null
"$folder/kestrune-cli" queue add "$work/dwg/A-101.dwg" >/dev/null
printf 'ZOOM\r\nE' | "$folder/kestrune-cli" script set - >/dev/null
"$folder/kestrune-cli" compile >/dev/null
grep -q "A-101.dwg" "$out" || fail "the compile from the release folder wrote no drawing"
ls "$folder/DATA/"*-list.tmp >/dev/null 2>&1 || fail "the working state did not go to the release folder's DATA"

# The menu entry needs a program file; the windowed program may not be part of this build.
[ -x "$folder/kestrune" ] || { printf '#!/bin/sh\n' >"$folder/kestrune"; chmod +x "$folder/kestrune"; }
export XDG_DATA_HOME="$work/xdg"
"$folder/install-desktop-entry" >/dev/null
entry="$XDG_DATA_HOME/applications/kestrune.desktop"
want_exec='Exec="'"$work"'/Kestrune 6 \\$HOME \\"q\\" 100%% a\\\\b/kestrune"'
want_path='Path='"$work"'/Kestrune 6 $HOME "q" 100% a\\b'
grep -qxF -- "$want_exec" "$entry" || fail "Exec line: $(grep '^Exec=' "$entry")"
grep -qxF -- "$want_path" "$entry" || fail "Path line: $(grep '^Path=' "$entry")"
[ "$(grep -c '^Exec=' "$entry")" = 1 ] || fail "more than one Exec line"
grep -qx 'Icon=kestrune' "$entry" || fail "Icon line"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"

# The manual pages render without a complaint of the formatter.
for page in kestrune kestrune-cli; do
  warnings=$(MANWIDTH=80 man --warnings -l "$folder/man/man1/$page.1" 2>&1 >/dev/null) || fail "man $page.1 failed"
  [ -z "$warnings" ] || fail "man $page.1: $warnings"
done
MANWIDTH=80 man -l "$folder/man/man1/kestrune-cli.1" 2>/dev/null | grep -q 'kestrune-cli queue ACTION' \
  || fail "kestrune-cli.1 lacks the help of queue"
[ -f "$XDG_DATA_HOME/icons/hicolor/48x48/apps/kestrune.png" ] || fail "icon not installed"
# Any folder name a user may choose makes a valid entry whose Exec names the program.
for name in "My Apps 100%" "a 'b' \`c\` %f%%" "ü ß;é=x"; do
  other="$work/$name"
  cp -a "$folder" "$other"
  XDG_DATA_HOME="$work/xdg-other" "$other/install-desktop-entry" >/dev/null
  desktop-file-validate "$work/xdg-other/applications/kestrune.desktop" || fail "desktop-file-validate, folder '$name'"
  rm -rf "$other"
done
"$folder/install-desktop-entry" --uninstall >/dev/null
[ ! -e "$entry" ] || fail "entry left after --uninstall"
[ ! -e "$XDG_DATA_HOME/icons/hicolor/48x48/apps/kestrune.png" ] || fail "icon left after --uninstall"
set +e
"$folder/install-desktop-entry" --bogus 2>/dev/null
[ $? = 2 ] || fail "unknown argument is no usage error"
echo "release folder: all checks passed"
