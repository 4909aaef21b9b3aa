#!/usr/bin/env bash
# Installs the build tree under a scratch prefix and packs it as a .deb,
# then checks what each holds: the program, its help file, the man page
# and both completions; the .deb's declared dependencies, its copyright
# file and changelog; that lintian finds no error in it (its warnings are
# listed); and that the unpacked program runs demo, run-info, plot and
# report (from its figure module) from a directory of its own.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for f in bin/quorin share/quorin/quorin.hlp share/man/man1/quorin.1.gz \
         share/bash-completion/completions/quorin share/doc/quorin/LICENSE; do
  [ -f "$scratch/prefix/$f" ] || fail "cmake --install left out $f"
done
ls "$scratch"/prefix/share/zsh/*/_quorin >/dev/null 2>&1 || fail "no zsh completion installed"
# The figure module, in LIBDIR/quorin (lib/ or lib/<triplet>/ by the prefix).
[ -n "$(find "$scratch/prefix" -path '*/lib*/quorin/quorin-plots.so')" ] ||
  fail "cmake --install left out the figure module"
MANWIDTH=80 man -l "$scratch/prefix/share/man/man1/quorin.1.gz" 2>/dev/null | grep -q '^   run-info' ||
  fail "man -l of the installed page shows no run-info"

(cd "$build" && cpack --config CPackConfig.cmake -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/quorin_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/quorin ./usr/share/quorin/quorin.hlp ./usr/share/man/man1/quorin.1.gz \
         ./usr/share/bash-completion/completions/quorin ./usr/share/doc/quorin/LICENSE \
         ./usr/share/doc/quorin/copyright ./usr/share/doc/quorin/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || fail "the .deb lacks $f"
done
grep -q '/_quorin$' <<<"$contents" || fail "the .deb lacks the zsh completion"
grep -q ' \./usr/lib/.*quorin/quorin-plots\.so$' <<<"$contents" || fail "the .deb lacks the figure module"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libgif libncursesw zlib1g libdeflate0 libcairo2 libpango-1.0 libnettle8 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^version: //p' "$(dirname "$0")/../../CITATION.cff")" ] ||
  fail "the package version is not CITATION.cff's"

# Debian's own checks of a package: no error (E:) may be left; the
# warnings are listed. lintian fails by itself only on errors.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup installs it)"
lint_status=0
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>"$scratch/lintian.err" || lint_status=$?
sed 's/^/check_package: lintian: /' "$scratch/lintian.txt"
if grep -q '^E: ' "$scratch/lintian.txt"; then
  fail "lintian finds errors in $(basename "$deb")"
fi
[ "$lint_status" = 0 ] || fail "lintian failed (status $lint_status): $(grep -v 'root privileges' "$scratch/lintian.err")"

dpkg-deb -x "$deb" "$scratch/root"
mkdir "$scratch/work"
cd "$scratch/work"
"$scratch/root/usr/bin/quorin" demo --events 2000 . >/dev/null || fail "quorin demo failed"
"$scratch/root/usr/bin/quorin" run-info ovrana/rd | grep -q '^wrote .*run_info$' || fail "quorin run-info failed"
# The unpacked program finds its figure module from its own path.
"$scratch/root/usr/bin/quorin" plot diversity --output d.svg ovrana/rd >/dev/null && [ -s d.svg ] ||
  fail "quorin plot failed"
"$scratch/root/usr/bin/quorin" report --genebank ovrana/gb --output r.html ovrana/rd &&
  grep -q '<svg' r.html || fail "quorin report failed"
"$scratch/root/usr/bin/quorin" --version | grep -q ', cairo [0-9]' || fail "quorin --version names no cairo"
echo "check_package: $(basename "$deb") holds $(wc -l <<<"$contents") entries; Depends: $depends"
