#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging Sprachwabe need.
# Packages that are already there are skipped, so a second run costs next to nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev libqt6svg6
  qt6-translations-l10n qt6-qpa-plugins
  libgl-dev libxkbcommon-dev libx11-dev libxcb1-dev
  fonts-comic-neue fonts-liberation2 fonts-dejavu-core
  sqlite3 libsqlite3-dev
  # The built-in conjugator: libverbiste-dev for the build (it brings the library,
  # libverbiste-0.1-0v5); its verb and template data under /usr/share/verbiste-0.1
  # ship only in the package verbiste.
  libverbiste-dev verbiste
  # Its translation suggestion: Debian's French-German dictionary, read with zlib.
  dict-freedict-fra-deu zlib1g-dev
  # The learning memory: its progress charts, and reading French aloud offline
  # through speech-dispatcher with the espeak-ng voices.
  # (the speech headers need the QML integration headers of qt6-declarative-dev)
  qt6-charts-dev qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng
  # The class folder: WebDAV through Qt Network (in qt6-base-dev), the password in
  # the desktop's keyring.
  qtkeychain-qt6-dev
)
for arg in "$@"; do
  case "$arg" in
    # The class-folder tests run against a real WebDAV server (Apache with mod_dav)
    # with certificates made by openssl.
    --tests) packages+=(xvfb xauth libbenchmark-dev cups poppler-utils python3 libxml2-utils
                        apache2 apache2-utils openssl) ;;
    # Building the Debian package and checking it: the icon renderer, the library
    # dependency finder and file type probe that cpack uses, lintian and the two validators.
    --package) packages+=(librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian) ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
