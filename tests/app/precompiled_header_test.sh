#!/usr/bin/env bash
# cmake/pch-compile makes a precompiled header with the compiler itself, never through the compiler
# cache (a header kept there names the folders of the checkout that made it: another clone would read
# its own headers again beside it), and writes beside it a sum that two clones of the same headers
# share; every other compile goes on through the cache. For gcc (-x c++-header) and clang (-emit-pch).
set -euo pipefail
launcher="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A compiler cache that notes each command it is given.
mkdir "$work/bin"
cat >"$work/bin/ccache" <<'CACHE'
#!/usr/bin/env bash
echo "$*" >>"$CACHE_LOG"
exec "$@"
CACHE
chmod +x "$work/bin/ccache"
export CACHE_LOG="$work/cache.log"

make_header() { # <compiler> <clone>: the header's command as CMake gives it
  local compiler=$1 dir="$work/$1/$2"
  case "$compiler" in
    g++) "$launcher" "$work/bin/ccache" g++ -std=c++17 -x c++-header -include "$dir/pch.hxx" \
           -o "$dir/pch.hxx.gch" -c "$dir/pch.hxx" ;;
    clang++) "$launcher" "$work/bin/ccache" clang++ -std=c++17 -Xclang -emit-pch -x c++-header \
           -include "$dir/pch.hxx" -o "$dir/pch.hxx.pch" -c "$dir/pch.hxx" ;;
  esac
}

for compiler in g++ clang++; do
  command -v "$compiler" >/dev/null || fail "no $compiler"
  : >"$CACHE_LOG"
  suffix=$([ "$compiler" = g++ ] && echo gch || echo pch)
  for clone in one two; do
    dir="$work/$compiler/$clone"
    mkdir -p "$dir"
    printf '#pragma once\ninline int answer() { return 42; }\n' >"$dir/header.h"
    printf '#include "%s/header.h"\n' "$dir" >"$dir/pch.hxx"
    printf 'int main() { return 0; }\n' >"$dir/main.cpp"
    make_header "$compiler" "$clone" || fail "$compiler: the header of $clone was not made"
    [ -s "$dir/pch.hxx.$suffix" ] || fail "$compiler: no header in $clone"
    [ -s "$dir/pch.hxx.$suffix.sum" ] || fail "$compiler: no sum beside the header in $clone"
  done
  [ ! -s "$CACHE_LOG" ] || fail "$compiler: the header went through the compiler cache: $(cat "$CACHE_LOG")"
  cmp -s "$work/$compiler/one/pch.hxx.$suffix.sum" "$work/$compiler/two/pch.hxx.$suffix.sum" ||
    fail "$compiler: two clones of the same headers made different sums"
  "$launcher" "$work/bin/ccache" "$compiler" -std=c++17 -o "$dir/main.o" -c "$dir/main.cpp"
  grep -q "main.cpp" "$CACHE_LOG" || fail "$compiler: a source did not go through the compiler cache"
done
echo "precompiled headers are made by the compiler, with a sum shared by clones; sources go through the cache"
