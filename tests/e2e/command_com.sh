# A small COMMAND.COM for DIRMEND's tmux tests: filler, the directory search with its mask
# 10h, and 10h 15 bytes on. Writes it as $1/COMMAND.COM and a copy as $2.
e2e_make_command_com() {
  {
    head -c 1000 /dev/zero
    printf '\x8b\xd4\xb9\x10\x00\xb4\x4e\xcd\x21\x72\x2c\xe8\x34\x12\x90\x10'
    head -c 500 /dev/zero
  } >"$1/COMMAND.COM"
  cp "$1/COMMAND.COM" "$2"
}
