# Sourced by the project's scripts. install_missing PACKAGE... installs those of the Debian packages
# named that are not installed yet; install_packages PACKAGE... installs them all. Both use apt-get,
# as root or through sudo, and print what they install.
install_packages() {
  (($#)) || return 0
  echo "Installing: $*"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  install_packages "${missing[@]}"
}
