#!/usr/bin/env bash
# scripts/install-deps.sh against a stub apt-get: an install that finds the
# package lock held waits for it, says so once and goes on; any other failure
# of apt-get ends the script with apt-get's status at once.
set -euo pipefail
script="$1/scripts/install-deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Every package but libmpfr-dev is installed; the script runs as root.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[ "${@: -1}" = libmpfr-dev ] && exit 1
echo "install ok installed"
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
printf '#!/bin/sh\necho "$*" >>"$WORK/slept"\n' >"$work/bin/sleep"
# apt-get fails LOCKED_CALLS times with the lock held, then does what
# AFTER says: "ok", or "fail" with another error.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$WORK/calls"
n=$(wc -l <"$WORK/calls")
if [ "$n" -le "$LOCKED_CALLS" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
if [ "$AFTER" = fail ]; then
    echo "E: Unable to locate package libmpfr-dev" >&2
    exit 100
fi
STUB
chmod +x "$work/bin/"*
export WORK="$work" PATH="$work/bin:$PATH"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The lock held for three calls: the script waits, says so once, then installs.
LOCKED_CALLS=3 AFTER=ok "$script" >"$work/out" 2>"$work/err" || fail "a held lock ended the script: $(cat "$work/err")"
[ "$(grep -c 'waiting for it to end' "$work/err")" -eq 1 ] || fail "the wait is not said once: $(cat "$work/err")"
grep -q 'held by process 4242 (apt-get)' "$work/err" || fail "the lock's holder is not named"
grep -q 'Could not get lock' "$work/err" && fail "apt-get's lock error shown as a failure"
[ "$(wc -l <"$work/slept")" -eq 3 ] || fail "expected three waits, got $(wc -l <"$work/slept")"
tail -1 "$work/calls" | grep -q 'install .*libmpfr-dev' || fail "the missing package was not installed"

# Another failure is not waited for: the script stops with apt-get's status.
rm -f "$work/calls" "$work/slept"
status=0
LOCKED_CALLS=0 AFTER=fail "$script" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 100 ] || fail "expected status 100, got $status"
grep -q 'Unable to locate package' "$work/err" || fail "apt-get's error was not shown"
[ ! -e "$work/slept" ] || fail "waited on an error that is no lock"
echo "ok"
