#!/usr/bin/env bash
# Starts a private WebDAV server for the class-folder tests: Apache 2.4 with mod_dav
# on 127.0.0.1, on free ports, with everything in one folder (build/dav-server by
# default): its configuration, the users' passwords, certificates, data and logs.
# Three addresses serve the same class folders:
#   HTTPS with a certificate for 127.0.0.1 from the folder's own authority (tls/ca.pem),
#   HTTPS with an expired certificate of that authority,
#   plain HTTP.
# Class folders klasse1 … klasse4 (one per test program, so that they can run side
# by side) each hold listen/ and abgaben/<pupil>/ for the pupils anna, ben and carla.
# Rights as a school sets them: the teacher "lehrer" writes the class folder and
# reads everything; a pupil reads klasse.json and listen/ and writes only his own
# folder; a refused right is answered 403 (AuthzSendForbiddenOnFailure). Carla's
# quota is full: writing into her folder is answered 507. The folder bench/ is the
# benchmark's class, which only the teacher reads.
#
#   tools/start-dav-server.sh [folder]   starts it (stopping one left in the folder);
#                                        a restart keeps the ports and the data
#   tools/stop-dav-server.sh [folder]    stops it
# It writes folder/server.env with the addresses, for the tests.
#
# Needs apache2, apache2-utils, openssl and python3 (tools/install-deps.sh --tests).
# Runs as root (the server then runs as www-data) or as any user.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$tools/../build/dav-server}"
mkdir -p "$root"
root="$(cd "$root" && pwd)"
modules=/usr/lib/apache2/modules

for need in apache2 htpasswd openssl python3; do
  if ! command -v "$need" >/dev/null && [ ! -x "/usr/sbin/$need" ]; then
    echo "start-dav-server: $need is missing (tools/install-deps.sh --tests)" >&2
    exit 1
  fi
done
"$tools/stop-dav-server.sh" "$root"

mkdir -p "$root/conf" "$root/tls" "$root/log" "$root/run" "$root/data"
chmod 0755 "$root"

# Ports: the ones of the last start when there was one, so that a restart keeps the
# addresses; otherwise three free ones.
if [ ! -s "$root/ports" ]; then
  python3 - >"$root/ports" <<'PY'
import socket
socks = [socket.socket() for _ in range(3)]
for s in socks:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in socks))
PY
fi
read -r https expired http <"$root/ports"

# Certificates: an authority of the test's own, a valid one for 127.0.0.1 and an
# expired one, made once per folder.
tls="$root/tls"
if [ ! -s "$tls/expired.pem" ]; then
  rm -rf "$tls"/*
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$tls/ca.key" -out "$tls/ca.pem" -days 3650 \
    -subj "/CN=Sprachwabe Test-CA" 2>/dev/null
  for name in server expired; do
    openssl req -newkey rsa:2048 -nodes -keyout "$tls/$name.key" -out "$tls/$name.csr" \
      -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" 2>/dev/null
  done
  mkdir -p "$tls/new"
  : >"$tls/index.txt"
  echo 1000 >"$tls/serial"
  cat >"$tls/ca.cnf" <<CNF
[ ca ]
default_ca = test
[ test ]
database = $tls/index.txt
new_certs_dir = $tls/new
serial = $tls/serial
default_md = sha256
policy = anything
copy_extensions = copy
unique_subject = no
[ anything ]
commonName = supplied
CNF
  openssl ca -batch -config "$tls/ca.cnf" -cert "$tls/ca.pem" -keyfile "$tls/ca.key" -in "$tls/server.csr" \
    -out "$tls/server.pem" -days 3650 -notext 2>/dev/null
  openssl ca -batch -config "$tls/ca.cnf" -cert "$tls/ca.pem" -keyfile "$tls/ca.key" -in "$tls/expired.csr" \
    -out "$tls/expired.pem" -startdate 20200101000000Z -enddate 20210101000000Z -notext 2>/dev/null
fi

# The users and their passwords (test passwords, known to the tests).
htpasswd -cb "$root/conf/htpasswd" lehrer Lehrer-Passwort-1 2>/dev/null
for pupil in anna ben carla; do
  htpasswd -b "$root/conf/htpasswd" "$pupil" "${pupil^}-Passwort-1" 2>/dev/null
done

user=""
owner=""
if [ "$(id -u)" -eq 0 ]; then
  user=$'User www-data\nGroup www-data'
  owner="www-data:www-data"
fi

classes=""
for n in 1 2 3 4; do
  class="$root/data/klasse$n"
  mkdir -p "$class/listen"
  for pupil in anna ben carla; do
    mkdir -p "$class/abgaben/$pupil"
    classes+="
<Directory \"$class/abgaben/$pupil\">
  <RequireAny>
    Require user $pupil
    <RequireAll>
      Require user lehrer
      Require method GET HEAD OPTIONS PROPFIND
    </RequireAll>
  </RequireAny>
</Directory>"
  done
  classes+="
<Directory \"$class\">
  <RequireAny>
    Require user lehrer
    <RequireAll>
      Require valid-user
      Require method GET HEAD OPTIONS PROPFIND
    </RequireAll>
  </RequireAny>
</Directory>
<Directory \"$class/abgaben\">
  <RequireAny>
    Require user lehrer
    <RequireAll>
      Require valid-user
      Require method OPTIONS
    </RequireAll>
  </RequireAny>
</Directory>
<Directory \"$class/abgaben/carla\">
  Options FollowSymLinks
  RewriteEngine On
  RewriteCond %{REQUEST_METHOD} ^(PUT|MOVE|MKCOL|COPY)\$
  RewriteRule ^ - [R=507]
</Directory>"
done
# The benchmark's class of 30 pupils: the teacher reads it, the benchmark lays its
# day files down on disk.
mkdir -p "$root/data/bench/abgaben"
classes+="
<Directory \"$root/data/bench\">
  Require user lehrer
</Directory>"
[ -n "$owner" ] && chown -R "$owner" "$root/data" "$root/run"

cat >"$root/conf/httpd.conf" <<CONF
ServerRoot "$root"
ServerName 127.0.0.1
PidFile "$root/run/httpd.pid"
DefaultRuntimeDir "$root/run"
Mutex file:$root/run default
$user
Listen 127.0.0.1:$https
Listen 127.0.0.1:$expired
Listen 127.0.0.1:$http
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule authn_socache_module $modules/mod_authn_socache.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
LoadModule rewrite_module $modules/mod_rewrite.so
LoadModule socache_shmcb_module $modules/mod_socache_shmcb.so
LoadModule ssl_module $modules/mod_ssl.so
ErrorLog "$root/log/error.log"
LogLevel warn
LogFormat "%h %u %t \"%r\" %>s %b" short
CustomLog "$root/log/access.log" short
StartServers 1
ServerLimit 4
ThreadsPerChild 25
MaxRequestWorkers 100
KeepAlive On
DavLockDB "$root/run/DavLock"
SSLSessionCache none
# A checked password is remembered for a while, as a school's server does: otherwise
# every file of a listing costs its own password hash.
AuthnCacheSOCache shmcb
DocumentRoot "$root/data"
<Directory />
  AllowOverride None
  Require all denied
</Directory>
<Directory "$root/data">
  Options None
  AllowOverride None
  Dav On
  AuthType Basic
  AuthName "Klasse"
  AuthBasicProvider socache file
  AuthnCacheProvideFor file
  AuthnCacheContext klasse
  AuthUserFile "$root/conf/htpasswd"
  AuthzSendForbiddenOnFailure On
  Require valid-user
</Directory>
$classes
<VirtualHost 127.0.0.1:$https>
  SSLEngine on
  SSLCertificateFile "$tls/server.pem"
  SSLCertificateKeyFile "$tls/server.key"
</VirtualHost>
<VirtualHost 127.0.0.1:$expired>
  SSLEngine on
  SSLCertificateFile "$tls/expired.pem"
  SSLCertificateKeyFile "$tls/expired.key"
</VirtualHost>
<VirtualHost 127.0.0.1:$http>
</VirtualHost>
CONF

apache2 -f "$root/conf/httpd.conf" -k start
for _ in $(seq 100); do
  if [ -s "$root/run/httpd.pid" ] && python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 1)" "$https" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if [ ! -s "$root/run/httpd.pid" ]; then
  echo "start-dav-server: the server did not start; see $root/log" >&2
  exit 1
fi
cat >"$root/server.env" <<ENV
DAV_HTTPS=https://127.0.0.1:$https
DAV_EXPIRED=https://127.0.0.1:$expired
DAV_HTTP=http://127.0.0.1:$http
DAV_CA=$tls/ca.pem
DAV_DATA=$root/data
ENV
echo "SPRACHWABE_DAV_SERVER=$root"
