#!/usr/bin/env bash
# scripts/release from the source tree: both of its builds (two copies of the
# sources at paths of different lengths, two build directories) give
# pelmora.exe of the same bytes, with no link time in its header, and it
# makes the release of them: the zip named after the project's version holds
# the program, the guide and the licence; the program's version resource
# carries the same version; SHA256SUMS checks.
set -u
src=$1
. "$src/tests/e2e/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^project(Pelmora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || e2e_fatal "no project version in CMakeLists.txt"

bash "$src/scripts/release" --out "$work/dist" --jobs 2 >"$work/release.out" 2>&1
rc=$?
e2e_log "$(cat "$work/release.out")"
e2e_check_eq "exit code of scripts/release" 0 "$rc"
mapfile -t sums < <(sed -n 's/^release: pelmora.exe sha256 //p' "$work/release.out")
e2e_check_eq "builds made" 2 "${#sums[@]}"
e2e_check_eq "the second build's bytes" "${sums[0]:-}" "${sums[1]:-none}"

zip=$work/dist/pelmora-$version.zip
e2e_check "pelmora-$version.zip made" test -f "$zip"
e2e_check_eq "the zip's files" "pelmora.exe README-ru.txt LICENSE.txt" \
    "$(LC_ALL=C unzip -Z1 "$zip" 2>&1 | tr '\n' ' ' | sed 's/ $//')"
unzip -q -d "$work/unpacked" "$zip" 2>/dev/null
e2e_check_eq "pelmora.exe in the zip" "${sums[0]:-}" "$(sha256sum <"$work/unpacked/pelmora.exe" | cut -d' ' -f1)"
# No link time: the PE header's TimeDateStamp (8 bytes into the header that
# e_lfanew, at 0x3c, points to) is 0 whatever SOURCE_DATE_EPOCH says.
exe=$work/unpacked/pelmora.exe
pe=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
e2e_check_eq "PE header time stamp" 0 "$(od -An -tu4 -j$((pe + 8)) -N4 "$exe" | tr -d ' ')"
e2e_check "SHA256SUMS checks" bash -c "cd '$work/dist' && sha256sum -c SHA256SUMS"
# The version resource's strings, UTF-16 in the file: each name followed by its value.
resource=$(LC_ALL=C strings -el "$work/unpacked/pelmora.exe" | grep -A1 -x 'FileVersion\|ProductVersion' | grep -v -- '--' | tr '\n' ' ')
e2e_check_eq "version resource" "FileVersion $version.0 ProductVersion $version.0 " "$resource"
e2e_check "the guide is Russian" grep -q 'Как удалить программу' "$work/unpacked/README-ru.txt"
e2e_check "the licence is MIT's, of The Pelmora authors" grep -q 'Copyright (c) .* The Pelmora authors' \
    "$work/unpacked/LICENSE.txt"
e2e_done
