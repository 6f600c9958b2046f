#!/usr/bin/env bash
# Each command answers --help with its opening comment before it installs, configures or builds
# anything: run from a copy of the scripts with nothing but bash, sed and dirname to call.
set -euo pipefail
scripts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$scripts/help-first" "$work/tree/scripts/"
for tool in bash sed dirname; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
bash="$(command -v bash)"

fail() { echo "FAIL: $*" >&2; exit 1; }

for command in test run bench fuzz check-fresh-clone; do
  cp "$scripts/$command" "$work/tree/scripts/"
  for option in --help -h; do
    answer="$(cd "$work" && env -i PATH="$work/bin" "$bash" "$work/tree/scripts/$command" "$option" 2>&1)" ||
      fail "$command $option: $answer"
    first="$(sed -n '2s/^# //p' "$scripts/$command")"
    [ "$(printf '%s\n' "$answer" | head -n 1)" = "$first" ] || fail "$command $option began: $answer"
  done
done
echo "every command answered --help before building"
