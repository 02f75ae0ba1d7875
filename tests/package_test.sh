#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it as a user's system would see it:
# what it installs, what it depends on, that the installed program runs, and that
# desktop-file-validate, appstreamcli and lintian accept it.
#
#   tests/package_test.sh BUILD_DIR      (exit 77: a tool it needs is missing)
set -euo pipefail
build=$(cd "$1" && pwd)
missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian readelf; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "skipped: not installed: ${missing[*]} (scripts/setup.sh installs them)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/oddword_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no oddword_*.deb made"
app_id=$(sed -n 's/^ODDWORD_APP_ID:STRING=//p' "$build/CMakeCache.txt")

# What it installs.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
expected=(
  /usr/games/oddword
  /usr/lib/oddword/modules/oddword-alsa-audio.so
  /usr/lib/oddword/oddword-fetch
  /usr/share/oddword/fonts/OddwordSans-Regular.otf
  /usr/share/oddword/fonts/OddwordSans-Bold.otf
  /usr/share/oddword/pages/help.html
  /usr/share/oddword/pages/privacy.html
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/doc/oddword/copyright
  /usr/share/doc/oddword/changelog.gz
  /usr/share/man/man6/oddword.6.gz
)
for size in 16 32 48 64 128 256 512; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
for f in "${expected[@]}"; do grep -qxF "$f" "$work/files" || fail "the package lacks $f"; done
# Nothing outside the usual places, nothing of the build tree.
outside() { grep -vE '^/usr/(games|share|lib/oddword)/' "$work/files" | grep -vxE '/usr/|/usr/(games|share|lib)/'; }
if outside | grep -q .; then
  fail "files outside /usr/games, /usr/lib/oddword and /usr/share: $(outside | tr '\n' ' ')"
fi

# Dependencies: what shlibdeps found in the binary and its modules, and what it loads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libcurl4 libfontconfig1 libasound2 libvorbisfile3 qt6-qpa-plugins; do
  [[ $depends == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland (a Wayland session would fall back to XWayland)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

# The unpacked program runs from where it is installed.
dpkg-deb -x "$deb" "$work/root"
# libcurl and its TLS stack come with the fetch program, a child process of one request, not
# with the game (readelf reads the program of any architecture).
if readelf -d "$work/root/usr/games/oddword" | grep -E 'NEEDED.*\[lib(curl|ssl|crypto|gnutls)'; then
  fail "the program itself links libcurl or a TLS library"
fi
readelf -d "$work/root/usr/lib/oddword/oddword-fetch" | grep -q 'NEEDED.*\[libcurl' || fail "the fetch program does not link libcurl"
if readelf -d "$work/root/usr/lib/oddword/oddword-fetch" | grep -E 'NEEDED.*\[libQt'; then
  fail "the fetch program links Qt"
fi
# A cross-built package's program runs under the emulator the build names (empty: natively).
read -r -a emulator <<<"${ODDWORD_EMULATOR:-}"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "${emulator[@]}" "$work/root/usr/games/oddword" --version)
[ "$version" = "oddword $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"
# It finds its sound module where it is installed (without it, it would say it plays silently).
started=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen ODDWORD_AUDIO_DEVICE=null XDG_RUNTIME_DIR="$work" \
  ODDWORD_REPORT_FIRST_PAINT=quit "${emulator[@]}" "$work/root/usr/games/oddword" --data-dir "$work/data" --houseads off 2>"$work/run.log") ||
  { cat "$work/run.log"; fail "the installed program does not start"; }
[ "$started" = first-paint ] || { cat "$work/run.log"; fail "the installed program painted nothing"; }
if grep -q "playing silently" "$work/run.log"; then cat "$work/run.log"; fail "the installed program does not find its sound module"; fi
# The copyright file carries the font's licence text.
grep -q "SIL OPEN FONT LICENSE Version 1.1" "$work/root/usr/share/doc/oddword/copyright" ||
  fail "the copyright file lacks the font's licence"

# The validators.
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
grep -q '^Name\[ja\]=' "$work/root/usr/share/applications/$app_id.desktop" || fail "no Japanese name in the menu entry"
grep -q '^Categories=Game;' "$work/root/usr/share/applications/$app_id.desktop" || fail "menu entry not in Game"
grep -qx 'Exec=/usr/games/oddword' "$work/root/usr/share/applications/$app_id.desktop" || fail "menu entry does not start /usr/games/oddword"
grep -qx 'X-Purism-FormFactor=Workstation;Mobile;' "$work/root/usr/share/applications/$app_id.desktop" ||
  fail "menu entry does not say it fits a phone"
metainfo="$work/root/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# A phone's software centre offers the game only if it says it fits the screen and the input.
grep -q '<display_length compare="ge">360</display_length>' "$metainfo" || fail "metainfo does not require a 360-pixel display"
for control in touch keyboard pointing; do
  grep -q "<control>$control</control>" "$metainfo" || fail "metainfo does not declare $control"
done
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian finds errors or warnings"; }
echo "ok: $(basename "$deb") ($(wc -l <"$work/files") entries)"
