#!/bin/sh
# Compile launcher of the tests' precompiled header: removes the compile's output (the argument after
# -o) first, then runs the rest of the line. The header compile names the header whose .gch it writes,
# so GCC would read the old .gch while making the new one and ccache would hash it; GCC's .gch bytes
# differ from one compile to the next, so the header would never be found in the cache again, and
# with it no test file, after any change to one of its headers or a mere touch.
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then rm -f "$arg"; fi
  prev=$arg
done
exec "$@"
