# trov for bash and zsh: after TROV ends, the shell is in the directory TROV
# was left in. Source this file from ~/.bashrc or ~/.zshrc:
#
#     . /usr/share/trov/trov.sh
#
# The function takes the place of the command of the same name; `command trov`
# still runs the program alone.

trov() {
    local trov_lastdir trov_dir trov_status
    trov_lastdir=$(mktemp "${TMPDIR:-/tmp}/trov-lastdir.XXXXXX") || {
        command trov "$@"
        return
    }
    TROV_LASTDIR=$trov_lastdir command trov "$@"
    trov_status=$?
    # TROV writes the path without a line end; the x keeps any line end that
    # ends the name itself from being cut off.
    trov_dir=$(cat -- "$trov_lastdir" 2>/dev/null; printf x)
    trov_dir=${trov_dir%x}
    rm -f -- "$trov_lastdir"
    if [ -n "$trov_dir" ] && [ -d "$trov_dir" ] && [ "$trov_dir" != "$PWD" ]; then
        cd -- "$trov_dir" || return
    fi
    return "$trov_status"
}
