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
  # The Lernkartei: its progress charts, and reading French aloud offline
  # through speech-dispatcher with the espeak-ng voices (spoken to over its socket).
  # Qt Charts' CMake files ask for Qt OpenGL's, which Debian ships apart.
  qt6-charts-dev libqt6opengl6-dev speech-dispatcher speech-dispatcher-espeak-ng
  # The memory model's fit to a pupil's answers: NLopt's minimisers.
  libnlopt-dev
  # The class folder: WebDAV through Qt Network (in qt6-base-dev), the password in
  # the desktop's keyring.
  qtkeychain-qt6-dev
)
tests=false
for arg in "$@"; do
  case "$arg" in
    --tests)
      tests=true
      # xdotool types into the real program on a private X display. The class-folder
      # tests run against a real WebDAV server (Apache with mod_dav) with certificates
      # made by openssl. The French voice is recorded through ALSA's file plugin and
      # measured by sox.
      packages+=(xvfb xauth xdotool libbenchmark-dev cups poppler-utils python3 libxml2-utils
                 apache2 apache2-utils openssl sox)
      # The memory model's tests compare with reference implementations that run on
      # Node.js; Debian's, unless the machine has a Node.js already.
      command -v node >/dev/null || packages+=(nodejs npm) ;;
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
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The reference implementations themselves: npm packages of the tests alone, at the
# versions tests/reference/package-lock.json pins, installed beside it. A copy of the
# lock file marks what is installed, so an unchanged one costs nothing. "npm install
# --no-save" rather than "npm ci": the lock holds only this platform's build of the
# optimiser's binding, which "npm ci" takes for a lock out of step.
if $tests; then
  reference="$(cd "$(dirname "$0")/../tests/reference" && pwd)"
  if ! cmp -s "$reference/package-lock.json" "$reference/node_modules/.installed-lock.json"; then
    echo "Installing the tests' npm packages in $reference"
    (cd "$reference" && npm install --no-save --no-audit --no-fund --loglevel=error)
    cp "$reference/package-lock.json" "$reference/node_modules/.installed-lock.json"
  fi
fi
