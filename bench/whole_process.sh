#!/usr/bin/env bash
# Whole-process timings on a household of 100,000 transactions, each beside what a JavaScript
# engine takes for the same work: `quorrel doc migrate` against node parsing and writing the
# document, one `quorrel op transactions` create, `quorrel household`, `quorrel export json` against
# node parsing the document and writing it indented, a 25,000-entry createBatch, and
# `quorrel --version` against `node -e 0`. Runs on the release build (`make bench` builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
quorrel=$build/quorrel
generate=$build/bench/quorrel_generate_household
count=${TRANSACTIONS:-100000}
runs=${RUNS:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUORREL_NOW=2026-12-15T08:30:00+02:00

# Median wall time of a command in milliseconds over $runs runs (after one warm-up).
median_ms() {
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  local times=()
  for ((run = 0; run < runs; run++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

"$generate" document "$count" >"$work/household.json"
"$generate" skeleton "$count" >"$work/skeleton.json"
echo "household: $count transactions, $(($(stat -c %s "$work/household.json") / 1048576)) MB of JSON"

# Every run reads its input itself: a redirection would be used up by the first run.
node_parse_write=$(median_ms node -e \
  'const fs=require("fs");process.stdout.write(JSON.stringify(JSON.parse(fs.readFileSync(process.argv[1],"utf8"))))' \
  "$work/household.json")
node_parse_write_indented=$(median_ms node -e \
  'const fs=require("fs");process.stdout.write(JSON.stringify({app:"Quorrel",exportedAt:new Date().toISOString(),data:JSON.parse(fs.readFileSync(process.argv[1],"utf8"))},null,2))' \
  "$work/household.json")
migrate() { "$quorrel" doc migrate <"$work/household.json"; }
quorrel_migrate=$(median_ms migrate)

# The household in device storage: its accounts restored, then its entries in batches of 25,000.
data=$work/data
printf '{"op":"restore","export":%s}' "$(cat "$work/skeleton.json")" >"$work/restore.json"
"$quorrel" --data-dir "$data" op data - <"$work/restore.json" >/dev/null
batch_ms=""
for ((first = 0; first < count; first += 25000)); do
  "$generate" drafts "$count" "$first" 25000 >"$work/batch.json"
  start=$(date +%s%N)
  "$quorrel" --data-dir "$data" op transactions - <"$work/batch.json" >/dev/null
  end=$(date +%s%N)
  batch_ms="$batch_ms $(((end - start) / 1000000))"
done

create() {
  "$quorrel" --data-dir "$data" op transactions \
    '{"op":"create","type":"payment","method":"card","date":"2026-12-01","amount":"3.50","category":"dining"}'
}
household() { "$quorrel" --data-dir "$data" household; }
export_json() { "$quorrel" --data-dir "$data" export json; }
quorrel_create=$(median_ms create)
quorrel_household=$(median_ms household)
quorrel_export_json=$(median_ms export_json)
node_start=$(median_ms node -e 0)
quorrel_version=$(median_ms "$quorrel" --version)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
cat <<REPORT
node: parse and write the document      ${node_parse_write} ms
quorrel doc migrate                     ${quorrel_migrate} ms  ($(ratio "$quorrel_migrate" "$node_parse_write") of node; goal at most 0.50)
quorrel op transactions create          ${quorrel_create} ms  ($(ratio "$quorrel_create" "$node_parse_write") of node; goal at most 0.40)
quorrel household                       ${quorrel_household} ms
node: parse and write it indented       ${node_parse_write_indented} ms
quorrel export json                     ${quorrel_export_json} ms  ($(ratio "$quorrel_export_json" "$node_parse_write_indented") of node; goal under 1)
createBatch of 25,000 (each batch, ms)  ${batch_ms# }  (goal under 1500 each)
node -e 0                               ${node_start} ms
quorrel --version                       ${quorrel_version} ms  ($(ratio "$quorrel_version" "$node_start") of node; goal at most 0.50)
REPORT
