#!/usr/bin/env python3
"""A UDP stream across a test link, measured at the receiving end.

  udp_probe.py receive PORT SECONDS      waits for one stream (at most SECONDS), then prints its figures
  udp_probe.py send HOST PORT COUNT RATE SIZE   sends COUNT datagrams of SIZE bytes, RATE a second

Each datagram carries its number, the stream's length and the monotonic clock at sending. Both ends run
on one machine (in two network namespaces), so they share that clock and the receiver reads each
datagram's one-way delay. The receiver stops half a second after the stream's last datagram, after two quiet
seconds, or when SECONDS have passed, and prints one line of key=value figures (delays in ms):
  received=N sent=N lost_pct=P delay_mean=M delay_min=M delay_max=M reordered=N bytes_per_s=B
bytes_per_s counts the UDP payloads received over the sender's time span.
"""
import socket
import struct
import sys
import time

HEADER = struct.Struct("!IIq")  # number, stream length, sending time in ns


def receive(port, seconds):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("0.0.0.0", port))
    deadline = time.monotonic() + seconds
    delays = []
    payload = 0
    count = 0
    last_number = -1
    reordered = 0
    first_sent = last_sent = None
    stop_at = deadline
    while True:
        left = min(deadline, stop_at) - time.monotonic()
        if left <= 0:
            break
        sock.settimeout(left)
        try:
            data = sock.recv(65536)
        except socket.timeout:
            break
        now = time.monotonic_ns()
        if len(data) < HEADER.size:
            continue
        number, count, sent = HEADER.unpack_from(data)
        delays.append((now - sent) / 1e6)
        payload += len(data)
        if number < last_number:
            reordered += 1
        last_number = max(last_number, number)
        first_sent = sent if first_sent is None else min(first_sent, sent)
        last_sent = sent if last_sent is None else max(last_sent, sent)
        # The stream's end: its last datagram, or (when that is lost) two quiet seconds.
        stop_at = time.monotonic() + (0.5 if number == count - 1 else 2.0)
    received = len(delays)
    span = (last_sent - first_sent) / 1e9 if received > 1 else 0.0
    figures = {
        "received": received,
        "sent": count,
        "lost_pct": round(100.0 * (count - received) / count, 2) if count else 100.0,
        "delay_mean": round(sum(delays) / received, 2) if received else 0,
        "delay_min": round(min(delays), 2) if received else 0,
        "delay_max": round(max(delays), 2) if received else 0,
        "reordered": reordered,
        "bytes_per_s": round(payload / span) if span > 0 else 0,
    }
    print(" ".join(f"{key}={value}" for key, value in figures.items()), flush=True)
    return 0 if received else 1


def send(host, port, count, rate, size):
    if size < HEADER.size:
        sys.exit(f"udp_probe: SIZE must be at least {HEADER.size}")
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    start = time.monotonic()
    for number in range(count):
        due = start + number / rate
        pause = due - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        data = HEADER.pack(number, count, time.monotonic_ns()).ljust(size, b"\0")
        sock.sendto(data, (host, port))
    return 0


def main(args):
    if len(args) == 3 and args[0] == "receive":
        return receive(int(args[1]), float(args[2]))
    if len(args) == 6 and args[0] == "send":
        return send(args[1], int(args[2]), int(args[3]), float(args[4]), int(args[5]))
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
