#!/usr/bin/env bash
# Starts (or stops) the local services that the tests use: none yet beyond the loopback servers that
# the tests start themselves.
set -euo pipefail
case "${1:-}" in
  start|stop) ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
