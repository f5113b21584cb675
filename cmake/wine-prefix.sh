# Shared by the Wine wrapper, scripts/run and the end-to-end tests (source it).
# A template prefix is made once per Wine version and copied for every run:
# making one takes about ten seconds, copying it well under one.

pelmora_wine_env() {
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
    # Wine takes its ANSI code page from the locale: ru_RU gives 1251.
    export LANG=ru_RU.UTF-8
    unset LC_ALL
}

# Starts a private Xvfb; sets PELMORA_XVFB_PID and DISPLAY.
pelmora_start_xvfb() {
    local fifo dir
    dir=$(mktemp -d)
    fifo="$dir/displayfd"
    mkfifo "$fifo"
    local screen=1024x768
    [ -n "${PELMORA_LOGPIXELS:-}" ] && screen=$(pelmora_screen_for "$PELMORA_LOGPIXELS")
    Xvfb -displayfd 9 -screen 0 "${PELMORA_SCREEN:-${screen}x24}" -nolisten tcp -noreset \
        9>"$fifo" >/dev/null 2>&1 &
    PELMORA_XVFB_PID=$!
    local num
    read -r -t 20 num <"$fifo" || num=""
    rm -rf "$dir"
    if [ -z "$num" ]; then
        echo "wine: Xvfb did not start" >&2
        kill "$PELMORA_XVFB_PID" 2>/dev/null
        return 1
    fi
    export DISPLAY=":$num"
}

pelmora_stop_xvfb() {
    if [ -n "${PELMORA_XVFB_PID:-}" ]; then
        kill "$PELMORA_XVFB_PID" 2>/dev/null
        wait "$PELMORA_XVFB_PID" 2>/dev/null
        PELMORA_XVFB_PID=""
    fi
}

# Prints the path of Wine's Marlett font, where there is one: Wine's own
# fonts folder (Debian's fonts-wine) or the copy scripts/setup takes from
# that package. The system draws the caption buttons, the scroll and up-down
# arrows and the check marks with it; without it Wine shows stand-in letters.
pelmora_marlett_font() {
    local f
    for f in /usr/share/wine/fonts/marlett.ttf /opt/wine*/share/wine/fonts/marlett.ttf \
        /usr/local/share/pelmora/fonts/marlett.ttf; do
        [ -f "$f" ] && { printf '%s\n' "$f"; return 0; }
    done
    return 1
}

# pelmora_prefix_fonts PREFIX: Marlett in the prefix's Windows fonts folder,
# whose fonts Wine loads at every start. Quiet and harmless without the font.
pelmora_prefix_fonts() {
    local font dir="$1/drive_c/windows/Fonts"
    font=$(pelmora_marlett_font) || return 0
    [ -f "$dir/marlett.ttf" ] && return 0
    mkdir -p "$dir" && cp "$font" "$dir/marlett.ttf"
}

# Prints the path of the template prefix, making it first if needed. Its
# name carries the Wine version and what the recipe below puts in, so that
# a template made by an older recipe is not taken for this one.
pelmora_template_prefix() {
    local cache version tmpl
    cache="${PELMORA_WINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pelmora}"
    version=$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' '_')
    tmpl="$cache/template-$version"
    pelmora_marlett_font >/dev/null && tmpl="$tmpl-marlett"
    mkdir -p "$cache"
    (
        flock 8
        if [ ! -f "$tmpl/.ready" ]; then
            rm -rf "$tmpl"
            mkdir -p "$tmpl"
            pelmora_wine_env
            export WINEPREFIX="$tmpl"
            local own_display=""
            if [ -z "${DISPLAY:-}" ]; then
                pelmora_start_xvfb >&2 || exit 1
                own_display=1
            fi
            wineboot -i >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f >/dev/null 2>&1
            wineserver -w
            pelmora_prefix_fonts "$tmpl"
            [ -n "$own_display" ] && pelmora_stop_xvfb
            touch "$tmpl/.ready"
        fi
    ) 8>"$cache/template.lock" || return 1
    printf '%s\n' "$tmpl"
}

# The screen's size for a scale: 1024 x 768 at 100%, as many more pixels at
# another scale as a screen made for it has (2048 x 1536 at 200%).
pelmora_screen_for() {
    echo "$((1024 * $1 / 96))x$((768 * $1 / 96))"
}

# pelmora_set_logpixels PREFIX DPI: the screen's scale of a prefix whose
# wineserver is not running, as Windows keeps it for the user
# (HKCU\Control Panel\Desktop LogPixels: 96 is 100%, 120, 144, 192 are 125%,
# 150%, 200%), and the Wine desktop as large as a screen of that scale.
# Every process started in the prefix afterwards lays out at it.
pelmora_set_logpixels() {
    local reg="$1/user.reg" hex
    hex=$(printf '%08x' "$2")
    sed -i "s/^\"Default\"=\"[0-9]*x[0-9]*\"\$/\"Default\"=\"$(pelmora_screen_for "$2")\"/" "$reg"
    awk -v value="\"LogPixels\"=dword:$hex" '
        /^\[/ { if (inside && !done) { print value; done = 1 } inside = ($0 ~ /^\[Control Panel\\\\Desktop\]/) }
        inside && /^"LogPixels"=/ { next }
        inside && !done && /^$/ { print value; done = 1 }
        { print }
        END { if (!done) { if (!inside) print "[Control Panel\\\\Desktop]"; print value } }
    ' "$reg" >"$reg.new" && mv "$reg.new" "$reg"
}

# Makes a fresh prefix copied from the template; prints its path. With
# PELMORA_LOGPIXELS set, the prefix's screen is at that scale.
pelmora_new_prefix() {
    local tmpl dir
    tmpl=$(pelmora_template_prefix) || return 1
    dir=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-prefix.XXXXXX")
    cp -a "$tmpl/." "$dir/"
    rm -f "$dir/.ready"
    [ -n "${PELMORA_LOGPIXELS:-}" ] && pelmora_set_logpixels "$dir" "$PELMORA_LOGPIXELS"
    printf '%s\n' "$dir"
}
