#!/usr/bin/env bash
# No compile line of the release and fuzz builds defines a text holding the checkout's path: the
# compiler cache makes the paths of a line's arguments relative to the checkout, never a path inside a
# definition, so such a line is new in every fresh clone and its object compiled again. Configures each
# preset into a folder of its own and reads its compile lines.
set -euo pipefail
source="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

for preset in release fuzz; do
  cmake -S "$source" -B "$work/$preset" --preset "$preset" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/$preset.log" 2>&1 ||
    fail "$preset: $(cat "$work/$preset.log")"
  lines="$work/$preset/compile_commands.json"
  [ -s "$lines" ] || fail "$preset: no compile lines"
  defined="$(grep -o -- "-D[A-Za-z_0-9]*=[^ ]*$source[^ ]*" "$lines" | sort -u || true)"
  [ -z "$defined" ] || fail "$preset defines texts holding $source:"$'\n'"$defined"
done
echo "no compile line of the release and fuzz builds defines a text holding the checkout's path"
