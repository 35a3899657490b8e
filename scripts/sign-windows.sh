#!/bin/sh
# SPDX-License-Identifier: MIT
# Signs Windows programs in place (Authenticode, SHA-256) with osslsigncode,
# so that Windows names their publisher: with the certificate and private key
# in the PEM files that UDPLAMP_SIGN_CERT and UDPLAMP_SIGN_KEY name, the
# certificate file holding the chain up to (not including) the root. With
# UDPLAMP_SIGN_TIMESTAMP, the URL of an RFC 3161 time-stamping server, the
# signature is countersigned there, and stays valid after the certificate
# expires; without it, nothing is asked of the network.
# scripts/package.sh runs it on udplamp.exe and the installer, and makensis on
# the uninstaller.
# Usage: sign-windows.sh file.exe...
set -eu
: "${UDPLAMP_SIGN_CERT:?names no certificate (PEM)}" "${UDPLAMP_SIGN_KEY:?names no private key (PEM)}"
for file; do
    rm -f "$file.signed"
    osslsigncode sign -certs "$UDPLAMP_SIGN_CERT" -key "$UDPLAMP_SIGN_KEY" -h sha256 -n udplamp \
        ${UDPLAMP_SIGN_TIMESTAMP:+-ts "$UDPLAMP_SIGN_TIMESTAMP"} -in "$file" -out "$file.signed" >/dev/null
    mv "$file.signed" "$file"
done
