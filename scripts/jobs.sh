#!/usr/bin/env bash
# Prints how many compile jobs to run: one per core, but no more than the available memory
# holds at about half a gigabyte a job (the compiler is killed on a machine that runs short),
# and always at least one. Without a MemAvailable figure it is one per core.
#   GLACIMO_MEMINFO=FILE reads FILE in place of /proc/meminfo, for trying out small machines.
set -euo pipefail
cores=$(nproc)
meminfo=${GLACIMO_MEMINFO:-/proc/meminfo}
available_kb=$(awk '$1 == "MemAvailable:" { print $2; exit }' "$meminfo" 2>/dev/null || true)
jobs=$cores
if [[ $available_kb =~ ^[0-9]+$ ]]; then
  by_memory=$((available_kb / (512 * 1024)))
  if ((by_memory < 1)); then by_memory=1; fi
  if ((by_memory < jobs)); then
    jobs=$by_memory
    echo "building with $jobs of $cores cores: $((available_kb / 1024)) MB of memory available" >&2
  fi
fi
echo "$jobs"
