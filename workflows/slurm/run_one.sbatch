#!/bin/bash
# One run of the sheet per array task, for clusters without snakemake:
#   n=$(( $(wc -l < sheet.csv) - 1 ))
#   job=$(sbatch --parsable --array=1-$n slurm/run_one.sbatch sheet.csv)
#   sbatch --dependency=afterok:$job slurm/gather.sbatch sheet.csv
# Submit from workflows/ (or a copy of it). QUORIN, RESULTS and EVERY as
# sheet.py says; the task's commands are the Snakefile's for that row.
#SBATCH --job-name=quorin-run
#SBATCH --cpus-per-task=2
#SBATCH --time=01:00:00
#SBATCH --output=quorin-run-%A_%a.out
set -euo pipefail
exec /usr/bin/python3 sheet.py run "${1:-example_sheet.csv}" "${SLURM_ARRAY_TASK_ID:?run as an array job}"
