#!/usr/bin/env python3
"""The game as a client of our game-services server, measured: the time from a successful
sign-in to the board shown, the bytes a game sends and receives, and the wall time of a headless
game while the server stalls or is down against the same game without a server.

Usage: bench/services_client.py BUILD_DIR [--runs N]
Starts a PostgreSQL cluster of its own (scripts/pg-cluster) in BUILD_DIR/services-client-bench,
the real server on it, and a byte-counting TCP relay in front of the server that can also hold
every connection without answering (a stalled server). Each run is a fresh device (data
directory) playing level 1 with the bot, then opening the board.
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PLAY_AND_OPEN = """bot on
expect 400 bot: level 1 *
bot off
press HomeButton
wait 2 seconds
press LeaderboardButton
expect 20000 game services: board all_time shown*
"""
PLAY_MINUTE = "bot on\nwait 60 seconds\n"


class Relay:
    """Forwards 127.0.0.1:port to the server, counting bytes; `stall` holds new connections."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.sent = 0
        self.received = 0
        self.stall = False
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        self.held = []
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            client, _ = self.listener.accept()
            if self.stall:
                self.held.append(client)  # never read, never answered
                continue
            server = socket.create_connection(("127.0.0.1", self.target_port))
            threading.Thread(target=self.pump, args=(client, server, "sent"), daemon=True).start()
            threading.Thread(target=self.pump, args=(server, client, "received"), daemon=True).start()

    def pump(self, source, sink, counter):
        try:
            while data := source.recv(65536):
                setattr(self, counter, getattr(self, counter) + len(data))
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for end in (source, sink):
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


def run_game(build, data_dir, script, services):
    """The game's output lines with the moment each arrived, and the whole run's wall time."""
    script_file = data_dir.with_suffix(".script")
    script_file.write_text(script)
    args = [str(build / "src/pillstorm"), "--headless", "--seed", "2", "--data-dir", str(data_dir), "--script",
            str(script_file)]
    if services:
        args += ["--services", services]
    env = dict(os.environ, XDG_CONFIG_HOME=str(data_dir.parent / "config"))
    start = time.monotonic()
    game = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    lines = [(time.monotonic(), line.rstrip("\n")) for line in game.stdout]
    game.wait()
    return lines, time.monotonic() - start, game.returncode


def moment(lines, prefix):
    return next(t for t, line in lines if line.startswith(prefix))


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    build = Path(options.build).resolve()
    work = build / "services-client-bench"
    shutil.rmtree(work, ignore_errors=True)
    (work / "config").mkdir(parents=True)
    cluster = work / "cluster"
    subprocess.run([ROOT / "scripts/pg-cluster", "start", cluster], check=True, stdout=subprocess.DEVNULL)
    server = None
    try:
        address = subprocess.run([ROOT / "scripts/pg-cluster", "address", cluster], check=True, text=True,
                                 capture_output=True).stdout.strip()
        subprocess.run(["psql", address + " dbname=postgres", "-qc", "CREATE DATABASE bench"], check=True)
        server = subprocess.Popen([build / "src/pillstorm-services", "--assets", build / "assets", "--port", "0"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                  env=dict(os.environ, PILLSTORM_SERVICES_DATABASE=address + " dbname=bench"))
        port = int(server.stdout.readline().rsplit(":", 1)[1])
        relay = Relay(port)
        url = f"http://127.0.0.1:{relay.port}"

        to_board, sent, received = [], [], []
        for run in range(options.runs):
            before = (relay.sent, relay.received)
            lines, _, status = run_game(build, work / f"device{run}", PLAY_AND_OPEN, url)
            if status != 0:
                sys.exit("the game failed:\n" + "\n".join(line for _, line in lines[-20:]))
            to_board.append(moment(lines, "game services: board all_time shown") -
                            moment(lines, "game services: signed in"))
            sent.append(relay.sent - before[0])
            received.append(relay.received - before[1])
        print(f"runs: {options.runs} (a new device each: account, sign-in, name, a level with the bot, the board)")
        print(f"sign-in to board shown, ms: median {median(to_board) * 1000:.0f}, worst {max(to_board) * 1000:.0f}")
        print(f"bytes per game: sent median {median(sent)}, received median {median(received)}")

        _, alone, _ = run_game(build, work / "alone", PLAY_MINUTE, None)
        relay.stall = True
        _, stalled, _ = run_game(build, work / "stalled", PLAY_MINUTE, url)
        _, down, _ = run_game(build, work / "down", PLAY_MINUTE, "http://127.0.0.1:1")
        print(f"a headless minute of bot play, wall s: without a server {alone:.2f}, "
              f"server stalled {stalled:.2f}, server down {down:.2f}")
    finally:
        if server:
            server.terminate()
            server.wait()
        subprocess.run([ROOT / "scripts/pg-cluster", "stop", cluster], stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
