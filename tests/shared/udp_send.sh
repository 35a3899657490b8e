# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# shellcheck disable=SC2154 # $work, the caller's
# The one way the test scripts send a datagram to the program's UDP 4000 on
# 127.0.0.1; sourced by them. The caller sets $work (a scratch folder) first.
#
# A sender must either send or say that it did not: a datagram that never
# left would read as the program missing it. So the payload comes from a
# regular file (never a pipe a sender may find empty), one datagram of its
# bytes whatever they are (none, or up to 65,507), and the network
# namespace's own count of UDP datagrams sent (/proc/net/snmp, which every
# test that sends has to itself) must have grown.

# The namespace's Udp OutDatagrams, found by its column's name.
udp_datagrams_sent() {
    awk '$1 == "Udp:" && !names { for (i = 2; i <= NF; i++) if ($i == "OutDatagrams") column = i; names = 1; next }
        $1 == "Udp:" && column { print $column; found = 1; exit } END { exit !found }' /proc/net/snmp
}

# A file's bytes as one datagram to 127.0.0.1:4000, from the given local
# address (any of the machine's when none is given); fails the test when it
# could not send, or sent nothing.
send_file() { # file [from-address]
    udp_before=$(udp_datagrams_sent) || { echo "FAIL: no count of UDP datagrams sent in /proc/net/snmp"; exit 1; }
    # shellcheck disable=SC2016 # Perl's variables
    perl -MSocket -e 'open(my $f, "<:raw", $ARGV[0]) or die "$ARGV[0]: $!\n"; local $/; my $bytes = <$f> // "";
        socket(my $s, PF_INET, SOCK_DGRAM, 0) or die "socket: $!\n";
        bind($s, sockaddr_in(0, inet_aton($ARGV[1]))) or die "bind to $ARGV[1]: $!\n";
        defined(send($s, $bytes, 0, sockaddr_in(4000, inet_aton("127.0.0.1")))) or die "send: $!\n";' \
        "$1" "${2:-0.0.0.0}" || { echo "FAIL: could not send $1 from ${2:-any address}"; exit 1; }
    udp_after=$(udp_datagrams_sent)
    [ "$udp_after" -gt "$udp_before" ] || { echo "FAIL: the sender sent nothing ($1, UDP OutDatagrams $udp_before before and after)"; exit 1; }
}

# A text as it is (printf %s) as one datagram, as send_file sends it.
send_text() { # text [from-address]
    printf %s "$1" >"$work/datagram"
    send_file "$work/datagram" "${2:-}"
}
