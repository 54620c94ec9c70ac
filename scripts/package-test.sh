#!/usr/bin/env bash
# The Debian package of a build tree: builds it with cpack, checks its
# dependencies, unpacks it into a temporary root (dpkg-deb -x) and runs the
# unpacked programs there: kalmo --version, every program's --help, and a
# short headless run of the demo through kalmo-demo. lintian must find no
# error in it. Called by ctest with the build tree, the project's version and
# the cpack to use.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
cpack=${3:-cpack}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kalmo-paket.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/paket" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack"
fi
deb=$(echo "$tmp"/paket/kalmo_"$version"_*.deb)
[ -f "$deb" ] || fail "no package kalmo_${version}_*.deb in: $(ls "$tmp/paket")"

root=$tmp/wurzel
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
for f in kalmo kalmo-demo kalmo-sim kalmo-piezo-emulator kalmo-demo-plant \
         share/kalmo/demo/DefBild.kal share/man/man1/kalmo.1.gz \
         share/doc/kalmo/examples/Kalmo.ini lib/systemd/system/kalmo@.service; do
  case $f in
    */*) [ -e "$root/usr/$f" ] || fail "missing /usr/$f" ;;
    *) [ -x "$bin/$f" ] || fail "missing /usr/bin/$f" ;;
  esac
done
unit=$root/usr/lib/systemd/system/kalmo@.service
grep -qx "ExecStart=/usr/bin/kalmo \$KALMO_OPTIONEN" "$unit" || fail "the unit does not start /usr/bin/kalmo"
# systemd reads the unit without a complaint (with the program where it lies here).
if command -v systemd-analyze >/dev/null; then
  mkdir "$tmp/units"
  sed "s|^ExecStart=/usr/bin/kalmo|ExecStart=$bin/kalmo|" "$unit" >"$tmp/units/kalmo@.service"
  meldung=$(systemd-analyze verify --man=no "$tmp/units/kalmo@.service" 2>&1) ||
    fail "systemd-analyze verify: $meldung"
  [ -z "$meldung" ] || fail "systemd-analyze verify: $meldung"
  rm -r "$tmp/units"
fi

# The dependencies come from the shared libraries the programs link: the
# package of every library a program needs is among them.
depends=$(dpkg-deb -f "$deb" Depends)
pakete=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends")
bibliotheken=$(ldconfig -p)
for program in "$bin"/kalmo*; do
  file -b "$program" | grep -q '^ELF' || continue
  for lib in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    pfad=$(awk -v l="$lib" '$1 == l && /x86-64|64bit/ { print $NF }' <<<"$bibliotheken" | head -n1)
    paket=""
    for p in "$pfad" "$(readlink -f "$pfad")"; do
      [ -n "$paket" ] || paket=$(dpkg -S "$p" 2>/dev/null | sed -n '1s/:.*//p') || true
    done
    [ -n "$paket" ] || fail "no package holds $lib ($pfad), needed by $(basename "$program")"
    grep -qxF "$paket" <<<"$pakete" ||
      fail "$(basename "$program") needs $lib of $paket, which Depends lacks: $depends"
  done
done

cd "$tmp"
out=$("$bin/kalmo" --version)
[[ $out == "kalmo $version (Commit "* ]] || fail "kalmo --version said: $out"
for program in "$bin"/kalmo*; do
  "$program" --help >"$tmp/hilfe.txt" || fail "$(basename "$program") --help failed"
  [ -s "$tmp/hilfe.txt" ] || fail "$(basename "$program") --help printed nothing"
done
rest=$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name paket ! -name wurzel ! -name cpack.log \
  ! -name hilfe.txt)
[ -z "$rest" ] || fail "--help or --version left files behind: $rest"

# The demo, copied into a fresh home and run headless with -b (picture
# switches logged): into the first picture and back, then the end from the menu.
printf 'waittext ins Men\nkey 1\nwait 1500\nkey Esc\nwaittext Anzeigen\nkey F3\n' >"$tmp/demo.skript"
status=0
HOME=$tmp/home KALMO_DISPLAY=headless KALMO_PRN='' KALMO_SCRIPT=$tmp/demo.skript LC_ALL=C.UTF-8 \
  XDG_DATA_HOME='' XDG_CONFIG_HOME=$tmp/home/.config \
  timeout 60 "$bin/kalmo-demo" -- -b >"$tmp/demo.txt" 2>&1 </dev/null || status=$?
demo=$tmp/home/.local/share/kalmo/demo
[ "$status" = 0 ] || { cat "$tmp/demo.txt" >&2; fail "the demo run ended with $status"; }
[ -f "$demo/Fehler.kal" ] || fail "the demo run wrote no Fehler.kal in $demo"
log=$(iconv -f CP437 -t UTF-8 "$demo/Fehler.kal")
grep -q "Fehler- File End" <<<"$log" || fail "Fehler.kal has no end line: $log"
grep -q "Es wurde das Bild:    0  aufgeschaltet" <<<"$log" || fail "no picture was shown: $log"
if grep -q "ppexit" <<<"$log"; then fail "the demo run ended with an error: $log"; fi
grep -q "kalmo-demo: demo installation copied to $demo" "$tmp/demo.txt" ||
  fail "kalmo-demo did not say where the demo went: $(cat "$tmp/demo.txt")"

# A second run uses the copy that is there (with the user's changes), and
# takes a folder of its own when one is named; a wrong word is refused.
echo "# meins" >>"$demo/AbLauf.Kal"
printf 'waittext ins Men\nkey F3\n' >"$tmp/ende.skript"
for ziel in "" "$tmp/zweite"; do
  HOME=$tmp/home KALMO_DISPLAY=headless KALMO_PRN='' KALMO_SCRIPT=$tmp/ende.skript XDG_DATA_HOME='' \
    XDG_CONFIG_HOME=$tmp/home/.config timeout 60 "$bin/kalmo-demo" ${ziel:+"$ziel"} >"$tmp/demo.txt" 2>&1 \
    </dev/null || fail "kalmo-demo $ziel: $(cat "$tmp/demo.txt")"
done
grep -q "# meins" "$demo/AbLauf.Kal" || fail "the second run copied the demo again"
grep -q "copied" "$tmp/demo.txt" || fail "no copy into a named folder"
cmp -s "$root/usr/share/kalmo/demo/DefKKS.kal" "$tmp/zweite/DefKKS.kal" || fail "no demo in $tmp/zweite"
status=0
"$bin/kalmo-demo" --bunt 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "kalmo-demo --bunt ended with $status, not 2"

# A station as the unit runs it: its environment and its words, in a copy of
# the demo as its state directory; SIGTERM (systemctl stop) ends it in order.
station=$tmp/state/kalmo/station
mkdir -p "$station"
cp -R "$root/usr/share/kalmo/demo/." "$station/"
(
  unset DISPLAY WAYLAND_DISPLAY KALMO_SCRIPT
  while IFS= read -r zeile; do
    case $zeile in
      Environment=*)
        wert=${zeile#Environment=}
        wert=${wert//%S/$tmp/state}
        export "${wert//%i/station}"
        ;;
    esac
  done <"$unit"
  cd "$station"
  # shellcheck disable=SC2086 # systemd splits $KALMO_OPTIONEN into words too
  "$bin/kalmo" $KALMO_OPTIONEN >"$tmp/station.txt" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 50); do
    grep -qs "ASB Start" Fehler.kal && break
    sleep 0.1
  done
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "the station ended with $status: $(cat "$tmp/station.txt")"
)
log=$(iconv -f CP437 -t UTF-8 "$station/Fehler.kal")
grep -q "Es wurden folgende Optionen gewählt:  BILD=0" <<<"$log" || fail "the station's words: $log"
grep -q "ASB Start" <<<"$log" || fail "the station ran no cycle: $log"
grep -q "Fehler- File End" <<<"$log" || fail "the station did not end in order: $log"

if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" >"$tmp/lintian.txt" 2>&1 ||
    { cat "$tmp/lintian.txt" >&2; fail "lintian found errors"; }
  cat "$tmp/lintian.txt"
else
  echo "lintian is not installed: the package's lint check was skipped"
fi
echo "package $(basename "$deb") ok"
