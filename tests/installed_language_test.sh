#!/bin/sh
# Usage: installed_language_test.sh CMAKE BUILD_DIR
# Installs the build in a fresh prefix, moves the prefix away and asks the
# moved dicelab for a Japanese message.
set -eu
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/first" >/dev/null
test -f "$work/first/share/locale/ja/LC_MESSAGES/dicelab.mo"
mv "$work/first" "$work/moved"
status=0
message=$(env -i LANG=ja_JP.UTF-8 "$work/moved/bin/dicelab" simulate 4x6 2>&1) ||
  status=$?
expected="dicelab simulate: '4x6' は 4d6、4d6e1、4d6e1r のような設定ではありません
使い方は 'dicelab simulate --help' で表示されます。"
if [ "$status" -ne 2 ] || [ "$message" != "$expected" ]; then
  printf 'status %s, message:\n%s\n' "$status" "$message" >&2
  exit 1
fi
