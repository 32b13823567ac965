# bash completion for kestrune-cli: commands, their words and options, and the sections and
# keys of the settings table. Everything is asked of the program itself (its help texts and
# `settings list`), so the completion never falls behind the program it completes.
# Install: copy to ~/.local/share/bash-completion/completions/kestrune-cli, or source it.

_kestrune_cli_words() {
    # The words of a command's help: "  word ..." rows and "kestrune-cli CMD word" usage lines.
    "$1" help "$2" 2>/dev/null | sed -n -e 's/^  \([a-z][a-z0-9-]*\) | \([a-z][a-z0-9-]*\).*/\1\n\2/p' \
        -e 's/^  \([a-z][a-z0-9-]*\)\( .*\)\{0,1\}$/\1/p' \
        -e "s/^.*kestrune-cli $2 \\([a-z][a-z0-9-]*\\).*/\\1/p" | sort -u
}

_kestrune_cli_options() {
    "$1" help "$2" 2>/dev/null | grep -o -e '--[a-z][a-z0-9-]*' | sort -u
    printf '%s\n' --help
}

# Adds the candidates of $1 (one a line) that start with the current word; names with blanks
# ("Application Path") are quoted as the shell needs them.
_kestrune_cli_reply() {
    local cur=$2 line
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        case $line in
        "$cur"*) COMPREPLY+=("$(printf '%q' "$line")") ;;
        esac
    done <<<"$1"
}

_kestrune_cli_dequote() {
    local w=${1//\\/}
    w=${w//\'/}
    printf '%s' "${w//\"/}"
}

_kestrune_cli() {
    local prog=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]}
    # The word being completed with its quoting undone (never evaluated), so that
    # Application\ P<TAB> and 'Application P<TAB> both find "Application Path".
    cur=$(_kestrune_cli_dequote "$cur")
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        _kestrune_cli_reply "$("$prog" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z0-9-]*\)  .*/\1/p')
--help
--version" "$cur"
        return
    fi
    local command=${COMP_WORDS[1]}
    case $cur in
    -*)
        _kestrune_cli_reply "$(_kestrune_cli_options "$prog" "$command")" "$cur"
        return
        ;;
    esac
    if [ "$command" = settings ] && [ "$COMP_CWORD" -ge 3 ]; then
        local sub=${COMP_WORDS[2]}
        case $sub in
        get | set | list) ;;
        *) return ;;
        esac
        local table
        table=$("$prog" settings list 2>/dev/null)
        if [ "$COMP_CWORD" -eq 3 ]; then
            _kestrune_cli_reply "$(cut -f1 <<<"$table" | sort -u)" "$cur"
        elif [ "$COMP_CWORD" -eq 4 ] && [ "$sub" != list ]; then
            local section
            section=$(_kestrune_cli_dequote "${COMP_WORDS[3]}")
            _kestrune_cli_reply "$(awk -F '\t' -v s="$section" 'tolower($1) == tolower(s) { print $2 }' <<<"$table")" "$cur"
        fi
        return
    fi
    case $command in
    help)
        [ "$COMP_CWORD" -eq 2 ] &&
            _kestrune_cli_reply "$("$prog" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z0-9-]*\)  .*/\1/p')" "$cur"
        return
        ;;
    settings | queue | wizard | script)
        if [ "$COMP_CWORD" -eq 2 ]; then
            _kestrune_cli_reply "$(_kestrune_cli_words "$prog" "$command")" "$cur"
            return
        fi
        ;;
    esac
    # Paths everywhere else: drawings, folders, history files.
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
}

complete -F _kestrune_cli kestrune-cli
