# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that wait: the bounds of their waits, in whole seconds, stretched by
# TAILSUM_TIMEOUT_SCALE (a number, 1 unless set) for a machine slower than the defaults allow.
# Each wait polls for the state it waits on and ends as soon as that holds, so the defaults are
# generous: they hold on a loaded two-core machine.
#
#   tailsum_bound SECONDS   prints SECONDS times the scale, rounded
tailsum_bound() {
    awk -v seconds="$1" -v scale="${TAILSUM_TIMEOUT_SCALE:-1}" \
        'BEGIN { printf "%d\n", seconds * scale + 0.5 }'
}
