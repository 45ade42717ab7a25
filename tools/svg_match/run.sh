#!/usr/bin/env bash
# Match rate of the SVG import and the renderer against reference pictures.
#   tools/svg_match/run.sh SUITE_DIR [CASE_LIST] [OUT_DIR]
# SUITE_DIR holds NAME.svg beside its reference NAME-ref.png (or NAME.png); CASE_LIST
# names the cases to take, one NAME a line ("#" starts a comment; default: every SVG
# that has a reference). A case matches when at most 3 % of its pixels differ (see
# svg_match.cpp). The W3C SVG 1.1 cases with reference pictures come with Debian's
# librsvg2-tests package (fixtures/reftests/svg1.1); w3c-cases.txt lists those in the
# categories the import reads. Each case runs in its own process with a time limit, so
# a crash or a hang is counted, not fatal.
set -uo pipefail
SUITE=${1:?suite folder}
LIST=${2:-}
OUT=${3:-}
BIN=${SVG_MATCH:-$(dirname "$0")/../../build/bin/svg_match}
[[ -n $OUT ]] && mkdir -p "$OUT"
if [[ -n $LIST ]]; then
  mapfile -t CASES < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$LIST" | grep -v '^$')
else
  mapfile -t CASES < <(cd "$SUITE" && ls *.svg | sed 's/\.svg$//')
fi
declare -A total match
all=0 ok=0 crashed=0
for c in "${CASES[@]}"; do
  svg=$SUITE/$c.svg
  ref=$SUITE/$c-ref.png
  [[ -f $ref ]] || ref=$SUITE/$c.png
  [[ -f $svg && -f $ref ]] || { echo "missing: $c" >&2; continue; }
  cat=$(echo "$c" | cut -d- -f1-2)
  args=("$svg" "$ref")
  [[ -n $OUT ]] && args+=("$OUT/$c.png")
  line=$(timeout 60 "$BIN" "${args[@]}" 2>/dev/null)
  rc=$?
  frac=$(echo "$line" | awk '{print $3}')
  verdict=differs
  if ((rc != 0 && rc != 2)); then
    verdict="crashed($rc)"; crashed=$((crashed + 1))
  elif awk -v f="${frac:-1}" 'BEGIN { exit !(f <= 0.03) }'; then
    verdict=matches; ok=$((ok + 1)); match[$cat]=$(( ${match[$cat]:-0} + 1 ))
  fi
  all=$((all + 1)); total[$cat]=$(( ${total[$cat]:-0} + 1 ))
  printf '%-36s %-10s %s\n' "$c" "${frac:--}" "$verdict"
done
echo
for k in $(printf '%s\n' "${!total[@]}" | sort); do
  printf '%-24s %3d of %3d\n' "$k" "${match[$k]:-0}" "${total[$k]}"
done
awk -v o="$ok" -v a="$all" -v c="$crashed" 'BEGIN { printf "match rate: %d of %d (%.1f %%), crashes or hangs: %d\n", o, a, a ? 100 * o / a : 0, c }'
