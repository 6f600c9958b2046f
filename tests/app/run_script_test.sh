#!/usr/bin/env bash
# scripts/run started from another folder hands the program its file arguments as absolute paths
# of the caller's folder. Runs a copy of the script beside stand-ins for the build and the program.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/tree/build/release/app" "$work/tree/build/release/tarvel" "$work/bin" \
  "$work/caller/designs"
cp "$script" "$work/tree/scripts/run"
cp "$(dirname "$script")/help-first" "$work/tree/scripts/"
printf '#!/usr/bin/env bash\n' > "$work/tree/scripts/install-deps"
: > "$work/tree/scripts/ccache-env"
printf '#!/usr/bin/env bash\n' > "$work/bin/cmake"
for program in app/orvex tarvel/tarvel; do
  printf '#!/usr/bin/env bash\nprintf "%%s\\n" "$@" > "%s/arguments"\n' "$work" > "$work/tree/build/release/$program"
done
chmod +x "$work/tree/scripts/run" "$work/tree/scripts/install-deps" "$work/bin/cmake" \
  "$work/tree/build/release/app/orvex" "$work/tree/build/release/tarvel/tarvel"

fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$work/caller"
PATH="$work/bin:$PATH" "$work/tree/scripts/run" designs/x.rkt
[ "$(cat "$work/arguments")" = "$work/caller/designs/x.rkt" ] || fail "orvex got $(cat "$work/arguments")"

PATH="$work/bin:$PATH" "$work/tree/scripts/run" tarvel ../caller/motors.eng
[ "$(cat "$work/arguments")" = "$work/caller/motors.eng" ] || fail "tarvel got $(cat "$work/arguments")"

PATH="$work/bin:$PATH" "$work/tree/scripts/run" "$work/caller/designs/y.rkt"
[ "$(cat "$work/arguments")" = "$work/caller/designs/y.rkt" ] || fail "an absolute path became $(cat "$work/arguments")"
echo PASS
