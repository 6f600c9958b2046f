#!/usr/bin/env bash
# scripts/check-fresh-clone, given no target, builds every target of the release preset in both
# clones, and the targets named where some are. Runs a copy of the script in a repository of its
# own beside a stand-in for cmake that records its builds.
set -euo pipefail
scripts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$scripts/check-fresh-clone" "$scripts/help-first" "$work/tree/scripts/"
: > "$work/tree/scripts/ccache-env"
cat > "$work/bin/cmake" <<STANDIN
#!/usr/bin/env bash
# A build records its arguments and leaves an empty record of the cache.
if [ "\$1" = --build ]; then
  printf '%s\n' "\$*" >> "$work/builds"
  : > "\$CCACHE_STATSLOG"
fi
STANDIN
chmod +x "$work/bin/cmake"
git -C "$work/tree" init -q
git -C "$work/tree" add scripts
git -C "$work/tree" -c user.name=test -c user.email=test@example.invalid -c commit.gpgsign=false commit -qm scripts

fail() { echo "FAIL: $*" >&2; exit 1; }

PATH="$work/bin:$PATH" bash "$work/tree/scripts/check-fresh-clone" > "$work/answer" || fail "$(cat "$work/answer")"
[ "$(cat "$work/builds")" = "$(printf '%s\n' "--build --preset release -j 3 --target all" \
  "--build --preset release -j 3 --target all")" ] || fail "with no target named it built: $(cat "$work/builds")"

rm "$work/builds"
PATH="$work/bin:$PATH" bash "$work/tree/scripts/check-fresh-clone" release view3d tarvel > "$work/answer" ||
  fail "$(cat "$work/answer")"
[ "$(cat "$work/builds")" = "$(printf '%s\n' "--build --preset release -j 3 --target view3d tarvel" \
  "--build --preset release -j 3 --target view3d tarvel")" ] || fail "with two targets named it built: $(cat "$work/builds")"
echo PASS
