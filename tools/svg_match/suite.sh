#!/usr/bin/env bash
# Match rate of the SVG import against the shared reference suite.
#   tools/svg_match/suite.sh [SUITE_DIR] [OUT_DIR]
# SUITE_DIR (default ../shared/svg-suite beside the checkout) holds
# <category>/<feature>/<case>.svg beside <case>.png and the fonts the references were
# drawn with in fonts/. Those fonts are made known to svg_match through a private
# fontconfig file for the run only, the generic families mapped as the references map
# them. Each case runs in its own process with a time limit, so a crash or a hang is
# counted, not fatal; cases run in parallel (QV_JOBS, all cores by default). Prints
# every case's fraction of differing pixels and verdict, then the rate per
# category/feature, per category and overall.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SUITE=$(cd "${1:-$HERE/../../../shared/svg-suite}" && pwd) || { echo "no suite folder" >&2; exit 1; }
OUT=${2:-}
BIN=${SVG_MATCH:-$HERE/../../build/bin/svg_match}
[[ -x $BIN ]] || { echo "svg_match is not built: $BIN" >&2; exit 1; }
[[ -n $OUT ]] && mkdir -p "$OUT"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$SUITE/fonts</dir>
  <cachedir>$work/cache</cachedir>
  <alias binding="strong"><family>sans-serif</family><prefer><family>Noto Sans</family></prefer></alias>
  <alias binding="strong"><family>serif</family><prefer><family>Noto Serif</family></prefer></alias>
  <alias binding="strong"><family>monospace</family><prefer><family>Noto Mono</family></prefer></alias>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf

one() {
  local svg=$1 suite=$2 out=$3 bin=$4
  local rel=${svg#"$suite"/}
  local name=${rel%.svg}
  local ref=${svg%.svg}.png
  local args=("$svg" "$ref")
  [[ -n $out ]] && { mkdir -p "$out/$(dirname "$name")"; args+=("$out/$name.png"); }
  local line rc frac verdict
  line=$(timeout 60 "$bin" "${args[@]}" 2>/dev/null)
  rc=$?
  frac=$(echo "$line" | awk '{print $3}')
  if ((rc != 0 && rc != 2)); then
    verdict="crashed($rc)"
  elif ((rc == 2)); then
    verdict=refused
  elif awk -v f="${frac:-1}" 'BEGIN { exit !(f <= 0.03) }'; then
    verdict=matches
  else
    verdict=differs
  fi
  printf '%s %s %s\n' "$name" "${frac:--}" "$verdict"
}
export -f one

find "$SUITE" -name '*.svg' -not -path "$SUITE/fonts/*" | sort |
  xargs -P "${QV_JOBS:-$(nproc)}" -I{} bash -c 'one "$@"' _ {} "$SUITE" "$OUT" "$BIN" |
  sort > "$work/results"

awk '{ printf "%-64s %-10s %s\n", $1, $2, $3 }' "$work/results"
echo
awk '
  { n = split($1, p, "/"); feature = p[1] "/" p[2]; category = p[1]
    total[feature]++; totalc[category]++; all++
    if ($3 == "matches") { ok[feature]++; okc[category]++; good++ }
    else if ($3 == "refused") refused++
    else if ($3 ~ /^crashed/) crashed++
    else differs++ }
  END {
    for (f in total) printf "%-40s %3d of %3d\n", f, ok[f], total[f] | "sort"
    close("sort")
    print ""
    for (c in totalc) printf "%-40s %3d of %3d (%.1f %%)\n", c, okc[c], totalc[c], 100 * okc[c] / totalc[c] | "sort"
    close("sort")
    printf "\nmatch rate: %d of %d (%.1f %%); %d differ, %d refused, %d crashed or hung\n", good, all, all ? 100 * good / all : 0, differs, refused, crashed
  }' "$work/results"
