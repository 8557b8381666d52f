#!/usr/bin/env bash
# Whole-command cost of quartel beside the yardstick floor-probe, in one run:
# the CPU time (user + system, median of RUNS) and the peak memory (largest
# resident set) of each command, and the CPU time as a multiple of the probe's.
#   bench/command_bench.sh [BUILD_DIR[,BUILD_DIR...] [RUNS [PROBE_SOURCE]]]
# BUILD_DIR defaults to build/, RUNS to 10, PROBE_SOURCE to
# ../shared/tools/floor-probe.c beside the checkout. Needs cc and giflib.
# Several build folders (say, before and after a change) are measured in the
# same run, each command on each build in turn.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
IFS=, read -r -a builds <<<"${1:-$here/build}"
for i in "${!builds[@]}"; do builds[i]="$(cd "${builds[i]}" && pwd)"; done
runs="${2:-10}"
probe_src="${3:-$here/../shared/tools/floor-probe.c}"
[ -f "$probe_src" ] || { echo "no floor-probe source at $probe_src" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 "$probe_src" -lgif -o "$work/floor-probe"
# runstat CMD...: runs CMD and prints its exit status, CPU time (user + sys,
# microseconds) and peak resident set (KB), from wait4 (/usr/bin/time rounds
# the CPU time to 10 ms).
cat >"$work/runstat.c" <<'C'
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char **argv) {
    if (argc < 2) return 2;
    pid_t pid = fork();
    if (pid == 0) { execv(argv[1], argv + 1); _exit(127); }
    int status = 0;
    struct rusage ru;
    if (pid < 0 || wait4(pid, &status, 0, &ru) < 0) return 2;
    long us = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000L + ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
    fprintf(stderr, "%d %ld %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128, us, ru.ru_maxrss);
    return 0;
}
C
cc -O2 "$work/runstat.c" -o "$work/runstat"

# Designs: one the layout refuses (boards of length 0) and a 100 x 100 m floor
# (1 px of a design is 0.083334 / 3 ft, so 11811 px is 100 m).
printf 'UNIFORMAT\r\n[PK]\r\n0.083334,3,1\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n30,30,390,30\r\n390,30,390,318\r\n390,318,30,318\r\n30,318,30,30\r\n[ENDSEC]\r\n[CONSUMER]\r\n0,7.5984,8,23.55,7.5,22,1\r\n[ENDSEC]\r\n' >"$work/refused.pk1"
printf 'UNIFORMAT\r\n[PK]\r\n0.083334,3,1\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n30,30,11841,30\r\n11841,30,11841,11841\r\n11841,11841,30,11841\r\n30,11841,30,30\r\n[ENDSEC]\r\n[CONSUMER]\r\n47.6377,7.5984,8,23.55,7.5,22,1\r\n[ENDSEC]\r\n' >"$work/floor100m.pk1"

probe_us=""
# measure_in BUILD NAME CMD...: runs CMD RUNS times from BUILD's program folder.
measure_in() {
  local build="$1" name="$2"; shift 2
  local cpu=() peak=0 status=0
  for ((i = 0; i < runs; i++)); do
    (cd "$build/bin" && "$work/runstat" "$@" >/dev/null 2>"$work/err")
    read -r status us rss < <(tail -n 1 "$work/err")
    cpu+=("$us")
    ((rss > peak)) && peak=$rss
  done
  local median
  median="$(printf '%s\n' "${cpu[@]}" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')"
  [ -n "$probe_us" ] || probe_us="$median"
  awk -v n="$name" -v m="$median" -v p="$peak" -v b="$probe_us" -v s="$status" \
    'BEGIN { printf "%-44s %8.1f ms %8.1f MB %7.2fx  exit %d\n", n, m / 1000, p / 1024, (b > 0 ? m / b : 0), s }'
}

echo "$(date -u +%FT%TZ) $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $runs runs each; CPU = user + sys, median"
printf '%-44s %11s %11s %8s\n' command CPU "peak mem" "x probe"
for i in "${!builds[@]}"; do echo "build $((i + 1)): ${builds[i]}"; done
measure_in "${builds[0]}" "floor-probe (2400 x 1700, 4 colours, giflib)" "$work/floor-probe" "$work/probe.gif"
# quartel CMD...: measures CMD on each build ("[N]" after the name for the
# Nth build when there are several); the output files are the run's own.
quartel() {
  local name="$1"; shift
  for i in "${!builds[@]}"; do
    local tag="$name"
    ((${#builds[@]} > 1)) && tag="$name [$((i + 1))]"
    measure_in "${builds[i]}" "$tag" "${builds[i]}/bin/quartel" "$@"
  done
}
quartel "--layout #example1 --gif" --layout '#example1.pk1' --gif "$work/ex1.gif"
quartel "--layout #example1 --no-gif" --layout '#example1.pk1' --no-gif
quartel "--layout #example1 --plan installer --gif" --layout '#example1.pk1' --plan installer --gif "$work/ex1i.gif"
quartel "refused design (boards of length 0)" --layout "$work/refused.pk1" --gif "$work/refused.gif"
quartel "100 x 100 m classic --gif --cut-list" --layout "$work/floor100m.pk1" --gif "$work/big.gif" --cut-list "$work/big.csv"
quartel "100 x 100 m installer --gif --cut-list" --layout "$work/floor100m.pk1" --plan installer --gif "$work/bigi.gif" --cut-list "$work/bigi.csv"
