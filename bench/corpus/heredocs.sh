#!/bin/sh
# Heredocs hold text that is not shell code, apostrophes included.
name="world"
cat <<EOF
It's $name's turn: don't stop.
EOF
echo "after the first: $name"
cat <<-'END'
	Can't expand $name here.
	END
if [ -n "$name" ]; then
  printf '%s\n' "hello ${name}"
fi
cat <<"QUOTED" | sed 's/a/b/'
won't "change"
QUOTED
exit 0
