#!/bin/sh
# SPDX-License-Identifier: MIT
# Signs Windows programs in place (Authenticode, SHA-256) with osslsigncode,
# so that Windows names their publisher: with the certificate and private key
# in the PEM files that UDPLAMP_SIGN_CERT and UDPLAMP_SIGN_KEY name, the
# certificate file holding the chain up to (not including) the root. With
# UDPLAMP_SIGN_TIMESTAMP, the URL of an RFC 3161 time-stamping server, the
# signature is countersigned there, and stays valid after the certificate
# expires; without it, nothing is asked of the network.
# osslsigncode signs with any certificate, one not made for signing code
# too, and Windows then rejects the signature: so each signature is verified
# as it is made, against the system's root certificates and those of the
# certificate file (a self-signed one is its own root), and a file whose
# signature fails is left as it was and the script fails, saying why.
# scripts/package.sh runs it on udplamp.exe and the installer, and makensis on
# the uninstaller.
# Usage: sign-windows.sh file.exe...
set -eu
: "${UDPLAMP_SIGN_CERT:?names no certificate (PEM)}" "${UDPLAMP_SIGN_KEY:?names no private key (PEM)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
roots=/etc/ssl/certs/ca-certificates.crt
{ [ ! -f "$roots" ] || cat "$roots"; cat "$UDPLAMP_SIGN_CERT"; } >"$work/trusted.pem"
# osslsigncode 2.6 and later fetch the revocation lists that a certificate's
# distribution points name unless told not to (-ignore-cdp); Debian 12's 2.5
# fetches none and refuses the option, so it is given where osslsigncode has it.
no_fetch=""
if osslsigncode --help 2>&1 | grep -q -- '-ignore-cdp'; then
    no_fetch=-ignore-cdp
fi
for file; do
    rm -f "$file.signed"
    osslsigncode sign -certs "$UDPLAMP_SIGN_CERT" -key "$UDPLAMP_SIGN_KEY" -h sha256 -n udplamp \
        ${UDPLAMP_SIGN_TIMESTAMP:+-ts "$UDPLAMP_SIGN_TIMESTAMP"} -in "$file" -out "$file.signed" >/dev/null
    # No certificate revocation list is fetched: the check is of the
    # signature just made, and asks nothing of the network.
    if ! osslsigncode verify -CAfile "$work/trusted.pem" ${no_fetch:+"$no_fetch"} -in "$file.signed" >"$work/verify.log" 2>&1; then
        rm -f "$file.signed"
        echo "sign-windows.sh: the signature of $file does not verify, so it is left unsigned:" >&2
        if grep -q 'purpose XKU_CODE_SIGN' "$work/verify.log"; then
            echo "$UDPLAMP_SIGN_CERT is no certificate for signing code (its extended key usage lacks codeSigning)" >&2
        fi
        # osslsigncode's own reasons, once each, in its order.
        sed -n 's/^[[:space:]]*//; /^Failed$/d; /error\|unsupported\|failed\|invalid\|mismatch/Ip' "$work/verify.log" |
            awk '!seen[$0]++' >&2
        exit 1
    fi
    mv "$file.signed" "$file"
done
