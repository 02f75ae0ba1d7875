#!/usr/bin/env bash
# Cross-builds the game, its tools and its tests for arm64 with Debian's multiarch, runs the
# whole suite under qemu-user (offscreen, the dummy audio driver) and makes
# oddword_<version>_arm64.deb, the package a Linux phone or an arm64 desktop installs.
#
#   scripts/cross-arm64.sh [--chroot] [--no-tests]       (JOBS=N: parallel jobs, default 3)
#
# Installs crossbuild-essential-arm64, qemu-user-static, the machine's own Qt tools and the
# :arm64 development packages (scripts/packages.sh). Multiarch wants one version of a
# library for every architecture, so on a machine whose packages are behind the archive apt
# would upgrade installed native packages to match the :arm64 ones. The script never does
# that: when `apt-get -s` shows it would change or remove an installed package (or with
# --chroot), it does all of it in a Debian 12 chroot of its own, made with debootstrap
# (ODDWORD_CHROOT, default /var/tmp/oddword-arm64-root), with this tree mounted into it.
# The suite runs under qemu-user 10 from bookworm-backports where Debian 12's own qemu
# cannot start a process (below). Output: build-arm64/ (the build, its test log, the
# package) and the times it took.
set -euo pipefail
# All of it in one function: bash reads it whole before it runs any of it.
main() {
local root
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-3}
use_chroot=0 tests=1 inside=0
for arg in "$@"; do
  case $arg in
    --chroot) use_chroot=1 ;;
    --no-tests) tests=0 ;;
    --inside) inside=1 ;; # (the script's own call inside the chroot)
    *) echo "usage: $0 [--chroot] [--no-tests]" >&2; exit 2 ;;
  esac
done
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
host_packages=("${build_tools[@]}" qt6-base-dev crossbuild-essential-arm64 qemu-user-static fonts-noto-color-emoji
               "${check_tools[@]}")
arm64_packages=()
for p in "${target_libraries[@]}" qt6-qpa-plugins; do arm64_packages+=("$p:arm64"); done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Whether installing everything here would change or remove a package that is installed.
touches_installed() {
  local had_arm64=0
  dpkg --print-foreign-architectures | grep -qx arm64 && had_arm64=1
  ((had_arm64)) || { "${sudo_cmd[@]}" dpkg --add-architecture arm64 && "${sudo_cmd[@]}" apt-get update -qq; }
  local plan status=0
  plan=$(apt-get -s install --no-install-recommends "${host_packages[@]}" "${arm64_packages[@]}" 2>&1) || status=$?
  # The machine is left with the architectures it had.
  if ((!had_arm64)); then "${sudo_cmd[@]}" dpkg --remove-architecture arm64 && "${sudo_cmd[@]}" apt-get update -qq; fi
  # Not installable as it stands (it would need held or older packages changed), an
  # upgrade of what is installed ("Inst p [old] (new)") or a removal: in the chroot.
  ((status == 0)) || return 0
  grep -qE '^(Remv |Inst [^ ]+ \[)' <<<"$plan"
}

if ((!inside)) && { ((use_chroot)) || touches_installed; }; then
  chroot_dir=${ODDWORD_CHROOT:-/var/tmp/oddword-arm64-root}
  echo "cross-arm64: building in the chroot $chroot_dir (installing here would change installed packages)"
  if [ ! -x "$chroot_dir/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends debootstrap
    "${sudo_cmd[@]}" debootstrap --variant=minbase --include=ca-certificates bookworm "$chroot_dir" http://deb.debian.org/debian
  fi
  mounts=()
  cleanup() { for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do "${sudo_cmd[@]}" umount -l "${mounts[i]}" || true; done; }
  trap cleanup EXIT
  for m in proc sys dev dev/pts; do
    "${sudo_cmd[@]}" mkdir -p "$chroot_dir/$m"
    mountpoint -q "$chroot_dir/$m" || { "${sudo_cmd[@]}" mount --bind "/$m" "$chroot_dir/$m" && mounts+=("$chroot_dir/$m"); }
  done
  "${sudo_cmd[@]}" mkdir -p "$chroot_dir/src"
  mountpoint -q "$chroot_dir/src" || { "${sudo_cmd[@]}" mount --bind "$root" "$chroot_dir/src" && mounts+=("$chroot_dir/src"); }
  "${sudo_cmd[@]}" cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
  args=(--inside)
  ((tests)) || args+=(--no-tests)
  "${sudo_cmd[@]}" chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 JOBS="$jobs" \
    bash /src/scripts/cross-arm64.sh "${args[@]}"
  exit
fi

seconds() { date +%s; }
dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo_cmd[@]}" dpkg --add-architecture arm64
"${sudo_cmd[@]}" dpkg --configure -a # a run stopped while installing
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${host_packages[@]}" "${arm64_packages[@]}" >/dev/null

build=$root/build-arm64
mkdir -p "$build"
# The emulator must let an emulated program start another: Qt starts a process with
# clone(CLONE_PIDFD), and Debian 12's qemu-user (7.2) refuses that flag (EINVAL, "fork
# failure"), so a test that starts the game, the driver, nginx or a second launch would fail.
# A small arm64 program that does that clone tells; when the archive's qemu fails it, the
# script takes qemu-user from bookworm-backports (10.0, whose programs are static), unpacked
# into the build folder with a private apt list: no apt source is added and no installed
# package changes, here or in the chroot.
qemu=$(command -v qemu-aarch64-static)
probe=$build/qemu-probe
cat >"$probe.c" <<'C'
#define _GNU_SOURCE
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
/* Starts a child as Qt does (clone with CLONE_PIDFD) and waits for its exit code. */
int main(void) {
    int pidfd = -1, status = 0;
    long pid = syscall(SYS_clone, (unsigned long)(CLONE_PIDFD | SIGCHLD), 0, &pidfd, 0, 0);
    if (pid < 0) { perror("clone(CLONE_PIDFD)"); return 1; }
    if (pid == 0) _exit(7);
    if (waitpid((pid_t)pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 7 || pidfd < 0) {
        fprintf(stderr, "the child was not seen to exit with 7\n");
        return 1;
    }
    return 0;
}
C
aarch64-linux-gnu-gcc -static -O -o "$probe" "$probe.c"
# One unpacked by an earlier run is taken again.
if ! "$qemu" "$probe" 2>/dev/null && [ -x "$build/qemu/usr/bin/qemu-aarch64" ] && "$build/qemu/usr/bin/qemu-aarch64" "$probe"; then
  qemu=$build/qemu/usr/bin/qemu-aarch64
elif ! "$qemu" "$probe"; then
  echo "cross-arm64: $("$qemu" --version | head -1) cannot start a process as Qt does; taking qemu-user from bookworm-backports"
  fetch=$(mktemp -d)
  echo "deb http://deb.debian.org/debian bookworm-backports main" >"$fetch/sources.list"
  mkdir -p "$fetch/lists/partial" "$fetch/archives/partial"
  apt_private=(-o Dir::Etc::SourceList="$fetch/sources.list" -o Dir::Etc::SourceParts=/nonexistent
               -o Dir::State::Lists="$fetch/lists" -o Dir::Cache::Archives="$fetch/archives"
               -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User="$(id -un)")
  apt-get "${apt_private[@]}" update -qq
  (cd "$fetch" && apt-get "${apt_private[@]}" download -qq qemu-user/bookworm-backports)
  rm -rf "$build/qemu"
  dpkg-deb -x "$fetch"/qemu-user_*.deb "$build/qemu"
  rm -rf "$fetch"
  qemu=$build/qemu/usr/bin/qemu-aarch64
  "$qemu" "$probe" || { echo "cross-arm64: $("$qemu" --version | head -1) cannot either" >&2; exit 1; }
fi
echo "cross-arm64: the emulator is $("$qemu" --version | head -1)"

suite_failed=0
started=$(seconds)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/Toolchain-arm64.cmake" \
  -DODDWORD_QEMU="$qemu" >/dev/null
cmake --build "$build" -j "$jobs"
built=$(seconds)
echo "cross-arm64: built in $((built - started)) s with $jobs jobs"
file "$build/bin/oddword"

if ((tests)); then
  # Each test program's own start under the emulator takes seconds: the suite's timeouts
  # are given room.
  # (In a session of its own: a test whose child never started must not end this script.)
  (cd "$build" && QT_QPA_PLATFORM=offscreen ODDWORD_AUDIO_DEVICE=null CI=true \
    setsid --wait ctest -j "$jobs" --timeout 1500 --output-junit "$build/ctest.xml" >"$build/ctest.log" 2>&1) || true
  tested=$(seconds)
  echo "cross-arm64: the suite ran in $((tested - built)) s under qemu-user"
  tail -3 "$build/ctest.log"
  # The failures are listed, those where a program could not be started apart (an
  # emulator that refuses CLONE_PIDFD, above); the package is made all the same.
  python3 - "$build/ctest.xml" <<'PY' || suite_failed=1
import sys, xml.etree.ElementTree as ET
failed = [c.get("name") for c in ET.parse(sys.argv[1]).getroot().iter("testcase") if c.find("failure") is not None]
forks = [c.get("name") for c in ET.parse(sys.argv[1]).getroot().iter("testcase")
         if c.find("failure") is not None and "fork failure" in "".join(e.text or "" for e in c.iter("system-out"))]
print(f"cross-arm64: {len(failed)} tests failed, {len(forks)} of them saying that a program could not be started (fork failure):")
for name in failed:
    print(("  [fork] " if name in forks else "  ") + name)
sys.exit(1 if failed else 0)
PY
fi

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/oddword_*_arm64.deb)
dpkg-deb -f "$deb" Package Version Architecture Depends
echo "cross-arm64: $deb"
((!suite_failed)) || exit 1
}
main "$@"
