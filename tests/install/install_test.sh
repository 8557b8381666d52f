#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere and
# runs the installed program from an empty working directory with an empty
# home: it must find its libraries, canvas, support files, examples and help
# pages in the prefix alone.
#   install_test.sh BUILD_DIR DATADIRS_PROBE WITH_GUI(0|1)
set -euo pipefail
build="$(cd "$1" && pwd)"
probe="$2"
with_gui="$3"

work="$build/install_test"
rm -rf "$work"
mkdir -p "$work/empty" "$work/home"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/stage" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
# A relocated prefix must work as well as the one installed to.
mv "$work/stage" "$work/prefix"
p="$work/prefix"
share="$p/share/plankora"

for f in bin/quartel share/plankora/quartel.dll share/plankora/lcolours.qvp share/plankora/lcolorT.qvp \
         share/plankora/defcube5.pic share/plankora/logo.bmp share/plankora/help/pkcreate.htm \
         share/plankora/help/vastrel70.htm share/plankora/help/help.css "share/plankora/#example1.pk1" \
         "share/plankora/#example2.pk1" "share/plankora/#example3.pk1" \
         share/applications/io.github.plankora.Plankora.desktop share/man/man1/quartel.1; do
  [ -f "$p/$f" ] || fail "$f is not installed"
done
if [ "$with_gui" = 1 ]; then [ -x "$p/bin/imgview" ] || fail "bin/imgview is not installed"; fi
for lib in libplatform.so libcommon.so librastout.so; do
  ls "$p"/lib*/"$lib" >/dev/null 2>&1 || fail "$lib is not installed under $p/lib*"
done
if [ "$with_gui" = 1 ]; then
  ls "$p"/lib*/libquartel_window.so >/dev/null 2>&1 || fail "libquartel_window.so is not installed under $p/lib*"
fi
# Qt comes with the window library only: the headless layout never loads it.
if readelf -d "$p/bin/quartel" | grep -q 'NEEDED.*libQt'; then fail "the program itself needs Qt"; fi
if grep -q "$build/bin" < <(readelf -d "$p/bin/quartel"); then fail "the installed program still points at the build tree"; fi

# A clean environment: no XDG variables, no library path, an empty home;
# the sanitizer settings pass through when the build has them.
run_installed() {
  local keep=()
  for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    if [ -n "${!v:-}" ]; then keep+=("$v=${!v}"); fi
  done
  (cd "$work/empty" && env -i PATH=/usr/bin:/bin HOME="$work/home" "${keep[@]}" "$@")
}

if ldd_out="$(run_installed ldd "$p/bin/quartel")" && grep -q "not found" <<<"$ldd_out"; then
  echo "$ldd_out"; fail "the installed program misses a library"
fi

# The estimate of the installed example equals that of the build tree.
expected="$(cd "$build/bin" && ./quartel --layout '#example1.pk1' --no-gif)"
out="$(run_installed "$p/bin/quartel" --layout "$share/#example1.pk1")" || fail "the installed quartel --layout failed"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 5 ] || { echo "$out"; fail "not five lines"; }
grep -q '^Boards: [1-9]' <<<"$out" || { echo "$out"; fail "no boards"; }
[ "$out" = "$expected" ] || { printf 'installed:\n%s\nbuild tree:\n%s\n' "$out" "$expected"; fail "the estimates differ"; }
[ "$(head -c 4 "$work/empty/fdraw.gif")" = "GIF8" ] || fail "no drawing written in the working directory"
echo "ok: installed layout"

# The window library, loaded for --pdf alone, is found in the prefix.
if [ "$with_gui" = 1 ]; then
  run_installed "$p/bin/quartel" --layout "$share/#example1.pk1" --no-gif --pdf report.pdf >/dev/null ||
    fail "the installed quartel --pdf failed"
  [ "$(head -c 5 "$work/empty/report.pdf")" = "%PDF-" ] || fail "no PDF written by the installed program"
  echo "ok: installed PDF"
fi

# Where the installed program finds its files and help pages.
for name in quartel.dll lcolours.qvp lcolorT.qvp defcube5.pic logo.bmp; do
  got="$(run_installed "$probe" "$p/bin/quartel" data "$name")"
  [ "$got" = "$share/$name" ] || fail "$name found as '$got', not in $share"
done
for page in pkcreate.htm vastrel70.htm vastrel71.htm vastrel72.htm; do
  got="$(run_installed "$probe" "$p/bin/quartel" help "$page")"
  [ "$got" = "$share/help/$page" ] || fail "help page $page found as '$got'"
done
echo "ok: support files and help pages"

# The installed canvas is the one read: an unreadable one fails the layout.
mv "$share/quartel.dll" "$work/quartel.dll.good"
echo "not a bitmap" >"$share/quartel.dll"
rm -f "$work/empty/fdraw.gif"
if run_installed "$p/bin/quartel" --layout "$share/#example1.pk1" >/dev/null 2>"$work/err.txt"; then
  fail "an unreadable installed canvas was not read"
fi
[ ! -e "$work/empty/fdraw.gif" ] || fail "a drawing was written after a failure"
mv "$work/quartel.dll.good" "$share/quartel.dll"
echo "ok: the installed canvas is read"

rm -rf "$work"
echo "install test passed"
