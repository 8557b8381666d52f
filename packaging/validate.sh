#!/usr/bin/env bash
# Checks the desktop-integration files with the freedesktop.org and AppStream
# validators and man. A tool that is not installed is skipped with a note;
# any complaint from a tool that runs fails the check.
#   packaging/validate.sh [PACKAGING_DIR]
set -uo pipefail
dir="${1:-$(dirname "$0")}"
id=io.github.plankora.Plankora
failed=0

have() { command -v "$1" >/dev/null 2>&1; }
skip() { echo "SKIP: $1 is not installed"; }
# Runs a check; fails on a non-zero status or on any output (the validators
# print hints and warnings while still exiting 0).
check() {
  local name="$1"; shift
  local out
  out="$("$@" 2>&1)"
  local rc=$?
  if [ $rc -ne 0 ] || [ -n "$out" ]; then
    echo "FAIL: $name (status $rc)"
    [ -n "$out" ] && printf '%s\n' "$out"
    failed=1
  else
    echo "ok: $name"
  fi
}

for f in "$id.desktop" "$id.xml" "$id.svg" "$id-256.png" "$id.metainfo.xml" quartel.1; do
  if [ ! -f "$dir/$f" ]; then echo "FAIL: $dir/$f is missing"; failed=1; fi
done
[ $failed -eq 0 ] || exit 1

if have desktop-file-validate; then
  check desktop-file-validate desktop-file-validate "$dir/$id.desktop"
else
  skip desktop-file-validate
fi

if have appstreamcli; then
  # Prints a success line; only its status counts.
  if out="$(appstreamcli validate --no-net "$dir/$id.metainfo.xml" 2>&1)"; then
    echo "ok: appstreamcli validate"
  else
    echo "FAIL: appstreamcli validate"; printf '%s\n' "$out"; failed=1
  fi
else
  skip appstreamcli
fi

if have xmllint; then
  check "xmllint (mime, metainfo, icon)" xmllint --noout "$dir/$id.xml" "$dir/$id.metainfo.xml" "$dir/$id.svg"
else
  skip xmllint
fi

if have update-mime-database; then
  tmp="$(mktemp -d)"
  mkdir -p "$tmp/mime/packages"
  cp "$dir/$id.xml" "$tmp/mime/packages/"
  # Malformed packages are reported on stderr; the type must reach the database.
  check update-mime-database env XDG_DATA_HOME="$tmp" XDG_DATA_DIRS="$tmp" update-mime-database "$tmp/mime"
  if ! grep -q '^application/x-plankora-design$' "$tmp/mime/types" 2>/dev/null ||
     ! grep -q 'application/x-plankora-design:\*\.pk1' "$tmp/mime/globs2" 2>/dev/null ||
     ! grep -aq 'UNIFORMAT' "$tmp/mime/magic" 2>/dev/null; then
    echo "FAIL: the MIME database lacks application/x-plankora-design, its glob or its magic"
    failed=1
  fi
  rm -rf "$tmp"
else
  skip update-mime-database
fi

if have man; then
  # The page itself is thrown away; groff's warnings arrive on stderr.
  check "man -l --warnings" sh -c 'MANWIDTH=80 man --warnings -l "$1" >/dev/null' sh "$dir/quartel.1"
else
  skip man
fi

if [ $failed -ne 0 ]; then exit 1; fi
echo "all checks passed"
