#!/usr/bin/env bash
# The version header names the commit of a git checkout, and "unbekannt" for
# sources without one: an unpacked tarball, also one unpacked inside some
# other repository. Called by ctest with the source tree and the version.
set -euo pipefail
quelle=$(cd "$1" && pwd)
version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kalmo-version.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
commit_von() {  # the header's commit for sources in $1
  cmake -DQUELLE="$1" -DZIEL="$tmp/kopf.h" -DVERSION="$version" \
    -P "$quelle/cmake/write_version_header.cmake"
  grep -q "^#define KALMO_VERSION \"$version\"$" "$tmp/kopf.h" || fail "version: $(cat "$tmp/kopf.h")"
  sed -n 's/^#define KALMO_COMMIT "\(.*\)"$/\1/p' "$tmp/kopf.h"
}

mkdir "$tmp/tarball"
[ "$(commit_von "$tmp/tarball")" = unbekannt ] || fail "a tarball got a commit"
git -C "$tmp" init -q andere
mkdir "$tmp/andere/kalmo"
[ "$(commit_von "$tmp/andere/kalmo")" = unbekannt ] || fail "sources inside another repository"

if git -C "$quelle" rev-parse --show-toplevel >/dev/null 2>&1; then
  kopf=$(git -C "$quelle" rev-parse --short=12 HEAD)
  commit=$(commit_von "$quelle")
  [[ $commit == "$kopf" || $commit == "$kopf-dirty" ]] || fail "commit $commit, HEAD is $kopf"
fi
# The header is rewritten only when its text changes (no needless rebuild).
touch -d '2001-01-01' "$tmp/kopf.h"
commit_von "$quelle" >/dev/null
[ "$(date -r "$tmp/kopf.h" +%Y)" = 2001 ] || fail "the same text was written again"
echo "version header ok"
