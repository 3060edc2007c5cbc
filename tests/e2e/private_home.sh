# Runs an end-to-end script with per-user folders of its own, so that the program never
# writes into the user's: bash private_home.sh <script> <arguments...>
home=$(mktemp -d "${TMPDIR:-/tmp}/plindar-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
bash "$@"
