#!/usr/bin/env bash
# The bash completion of kestrune-cli, run as bash runs it: COMP_WORDS as typed, the
# function's COMPREPLY compared with what the built program says.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8
export PATH="$build/bin:$PATH"
# shellcheck source=/dev/null
source "$source/packaging/completion/kestrune-cli.bash"
complete -p kestrune-cli | grep -q _kestrune_cli || fail "no completion registered"

# complete WORD...: what the completion offers for the last word, one a line, sorted.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _kestrune_cli 2>/dev/null
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() { # expect WANTED GOT WHAT
    [ "$1" = "$2" ] || fail "$3: wanted
$1
got
$2"
}
contains() { grep -qxF -- "$2" <<<"$1" || fail "'$2' not offered in: $(tr '\n' ' ' <<<"$1")"; }

got=$(complete_words kestrune-cli '')
for w in settings script compile run queue wizard capture scan preview help --help --version; do contains "$got" "$w"; done
expect "compile" "$(complete_words kestrune-cli co)" "command prefix"
expect "queue" "$(complete_words kestrune-cli help q)" "help COMMAND"

got=$(complete_words kestrune-cli settings '')
for w in list get set reset path-map; do contains "$got" "$w"; done

# Sections, then every key of the section as settings list has it, blanks quoted.
expect "$(kestrune-cli settings list | cut -f1 | sort -u)" "$(complete_words kestrune-cli settings set '')" "sections"
keys=$(kestrune-cli settings list Paths | cut -f2 | while IFS= read -r k; do printf '%q\n' "$k"; done | sort)
[ "$(wc -l <<<"$keys")" -gt 5 ] || fail "too few Paths keys: $keys"
expect "$keys" "$(complete_words kestrune-cli settings set Paths '')" "settings set Paths <TAB>"
expect 'Application\ Path' "$(complete_words kestrune-cli settings set Paths 'Application\ P')" "a key with a blank"
expect "Encoding" "$(complete_words kestrune-cli settings get startup Enc)" "section without regard to case"
expect "" "$(complete_words kestrune-cli settings set Paths OutputAlt '')" "no keys for the value"

got=$(complete_words kestrune-cli queue '')
for w in list add add-tree sort reverse upper lower dedupe verify clear save load; do contains "$got" "$w"; done
got=$(complete_words kestrune-cli run --)
for w in --console --jobs --timeout --print-commands --sessions --help; do contains "$got" "$w"; done
got=$(complete_words kestrune-cli queue add --)
contains "$got" --null

# Paths elsewhere.
mkdir -p "$work/dw g" && : >"$work/dw g/A-101.dwg"
expect "$work/dw g/A-101.dwg" "$(complete_words kestrune-cli queue add "$work/dw g/A")" "file names"
echo "completion: all checks passed"
