# What the tests of the scripts share, sourced by each: a scratch folder removed at exit, the count of
# failed checks, the interpreter and the closing line.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
# The interpreter the scripts are run on (tests/CMakeLists.txt): python3 when run by hand.
PYTHON=${ZTEST_PYTHON:-python3}

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# finish <script>: exits 1 after a failed check, else says the script behaves.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1 behaves"
}
