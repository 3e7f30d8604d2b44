#!/usr/bin/env python3
"""A stand-in for the network game's handshake, to try the two-game harness without the game.

  stub_peer.py host PORT           binds PORT (0: any free one), prints "port P, code C", and answers a
                                   "join C" datagram with "welcome" (a wrong code with "refused")
  stub_peer.py join HOST PORT CODE sends "join CODE" until an answer comes, then prints
                                   "joined HOST:PORT in N ms" (N: the last try's round trip) or "refused"

Each ends after its answer or within 20 s; the joiner's exit code is 0 when welcomed.
"""
import secrets
import socket
import sys
import time

ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
LIFETIME = 20.0


def host(port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("0.0.0.0", port))
    code = "".join(secrets.choice(ALPHABET) for _ in range(8))
    print(f"port {sock.getsockname()[1]}, code {code}", flush=True)
    deadline = time.monotonic() + LIFETIME
    while (left := deadline - time.monotonic()) > 0:
        sock.settimeout(left)
        try:
            data, peer = sock.recvfrom(512)
        except socket.timeout:
            break
        welcome = data == f"join {code}".encode()
        sock.sendto(b"welcome" if welcome else b"refused", peer)
        print(f"{'welcomed' if welcome else 'refused'} {peer[0]}", flush=True)
        if welcome:
            return 0
    return 1


def join(address, port, code):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    deadline = time.monotonic() + LIFETIME
    while time.monotonic() < deadline:
        sent = time.monotonic()
        sock.sendto(f"join {code}".encode(), (address, port))
        sock.settimeout(0.5)
        try:
            answer = sock.recv(512)
        except socket.timeout:
            continue
        if answer == b"welcome":
            print(f"joined {address}:{port} in {(time.monotonic() - sent) * 1000:.1f} ms", flush=True)
            return 0
        print("refused", flush=True)
        return 1
    return 1


def main(args):
    if len(args) == 2 and args[0] == "host":
        return host(int(args[1]))
    if len(args) == 4 and args[0] == "join":
        return join(args[1], int(args[2]), args[3])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
