#!/usr/bin/env bash
# Sets up, builds the application (only its own target and what it links, no test) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh BrimwellApp
exec build/Sources/BrimwellApp/Brimwell "$@"
