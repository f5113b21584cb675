# shellcheck shell=bash
# Shared by scripts/release and the reproducibility test (source it): the
# program built from a copy of the source tree in a build directory of its
# own, as a release is built.

# release_copy_sources SRC DEST: the files of the source tree SRC (what git
# tracks or would track; without git, everything but build trees and git's
# own files) copied into DEST.
release_copy_sources() {
    local src=$1 dest=$2
    mkdir -p -- "$dest" || return 1
    if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # A tracked file deleted in the work tree is left out.
        git -C "$src" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' f; do [ -e "$src/$f" ] && printf '%s\0' "$f"; done |
            tar -C "$src" --null -T - -cf - | tar -xf - -C "$dest"
    else
        tar -C "$src" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -xf - -C "$dest"
    fi
}

# release_build SRC BUILD JOBS: configures a Release cross build of SRC in
# BUILD and builds pelmora.exe alone; its output goes to BUILD/release.log.
release_build() {
    local src=$1 build=$2 jobs=$3
    mkdir -p -- "$build" || return 1
    {
        cmake -S "$src" -B "$build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release &&
            cmake --build "$build" -j "$jobs" --target pelmora
    } >"$build/release.log" 2>&1 || {
        tail -n 20 "$build/release.log" >&2
        return 1
    }
}

# release_version BUILD: the version a configured build took from the project.
release_version() {
    sed -n 's/^#define PELMORA_VERSION "\(.*\)"$/\1/p' "$1/generated/pelmora_version.h"
}

# release_pack EXE SRC ZIP EPOCH: the user's zip of the program, the Russian
# guide and the licence, both texts with Windows line ends (the guide in UTF-8
# with a byte order mark, which Notepad reads in any locale). Every entry
# carries the time EPOCH and no owner or permissions: the same inputs give
# the same bytes.
release_pack() {
    python3 - "$@" <<'PY'
import sys, time, zipfile

exe, src, out, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
# Zip times start in 1980 and are taken as they stand, without a time zone.
stamp = time.gmtime(max(epoch, 315532800))[:6]

def text(path, bom):
    with open(path, encoding="utf-8") as f:
        body = f.read().replace("\r\n", "\n").replace("\n", "\r\n")
    return ("\ufeff" if bom else "") + body

entries = [
    ("pelmora.exe", open(exe, "rb").read()),
    ("README-ru.txt", text(src + "/docs/README-ru.txt", True).encode("utf-8")),
    ("LICENSE.txt", text(src + "/LICENSE", False).encode("utf-8")),
]
with zipfile.ZipFile(out, "w") as z:
    for name, data in entries:
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.create_system = 0
        info.external_attr = 0
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data, compresslevel=9)
PY
}
