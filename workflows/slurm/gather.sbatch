#!/bin/bash
# After every array task of run_one.sbatch: the tables merged and the runs
# compared (METRIC, by the tag BY: living by treatment unless they say).
#SBATCH --job-name=quorin-gather
#SBATCH --cpus-per-task=1
#SBATCH --time=00:30:00
#SBATCH --output=quorin-gather-%j.out
set -euo pipefail
exec /usr/bin/python3 sheet.py gather "${1:-example_sheet.csv}"
