#!/usr/bin/env python3
"""Plays the built-in engine (through xquci) against a UCI xiangqi engine at fixed depths.

    python3 tools/xquci/match.py --depths 9,11 --games 20 --jobs 4

Each depth plays --games games: every opening position twice, the built-in engine red in one
game and black in the other. The opponent's own move generator ("go perft 1") decides what is
legal, so an illegal move of the built-in engine is caught and counted (it loses the game). A
game ends with mate or no legal move (a loss for the side to move), a position seen for the
third time (a draw: perpetual check and chase are not judged here), or the ply limit (a draw).
Printed per depth: the score of the built-in engine, wins/draws/losses, illegal moves, the
percentiles of its move time, and the share of its moves that reached its full depth.
"""
import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys

OPENINGS = [
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1",
    # central cannon against screen horses
    "r1bakab1r/9/1cn4c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R w - - 0 1",
    # elephant opening
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2B2C1/9/RN1AKABNR b - - 0 1",
    # pawn opening
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/2P6/P3P1P1P/1C5C1/9/RNBAKABNR b - - 0 1",
    # horse opening
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C4NC1/9/RNBAKAB1R b - - 0 1",
    # cannons crossed
    "rnbakabnr/9/4c2c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 0 1",
]


class Uci:
    def __init__(self, command):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def until(self, prefix):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            line = line.strip()
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except Exception:
            self.proc.kill()


def play(args, opening, ours_red, depth):
    ours = Uci([args.engine])
    ours.send("uci")
    ours.until("uciok")
    ours.send(f"setoption name Difficulty value {args.difficulty}")
    ours.send(f"setoption name ThinkTime value {args.think}")
    other = Uci([args.opponent])
    other.send("uci")
    other.until("uciok")
    other.send("setoption name UCI_Variant value xiangqi")
    other.send("setoption name Threads value 1")
    other.send("setoption name Hash value 16")
    other.send("isready")
    other.until("readyok")

    red_to_move = opening.split()[1] == "w"
    moves, seen, times, full = [], {}, [], 0
    result, illegal = None, 0  # result: 1 ours won, 0.5 draw, 0 lost
    try:
        for ply in range(args.max_plies):
            position = f"position fen {opening}" + (" moves " + " ".join(moves) if moves else "")
            other.send(position)
            other.send("go perft 1")
            legal = {l.split(":")[0] for l in other.until("Nodes searched") if ":" in l
                     and not l.startswith("Nodes")}
            ours_turn = red_to_move == ours_red
            if not legal:
                result = 0 if ours_turn else 1
                break
            other.send("d")
            fen = next(l for l in other.until("Checkers") if l.startswith("Fen:"))
            key = " ".join(fen.split()[1:3])
            seen[key] = seen.get(key, 0) + 1
            if seen[key] >= 3:
                result = 0.5
                break
            if ours_turn:
                ours.send(position)
                ours.send("go")
                out = ours.until("bestmove")
                info = next(l for l in out if l.startswith("info depth")).split()
                times.append(int(info[info.index("time") + 1]))
                full += int(info[info.index("depth") + 1]) >= args.difficulty
                move = out[-1].split()[1]
            else:
                other.send(f"go depth {depth}")
                move = other.until("bestmove")[-1].split()[1]
            if move not in legal:
                if ours_turn:
                    illegal += 1
                result = 0 if ours_turn else 1
                break
            moves.append(move)
            red_to_move = not red_to_move
        if result is None:
            result = 0.5
    finally:
        ours.close()
        other.close()
    return result, illegal, times, full


def percentile(values, p):
    if not values:
        return 0
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", default=os.path.join(root, "build/release/bin/xquci"))
    parser.add_argument("--opponent", default="/usr/games/fairy-stockfish")
    parser.add_argument("--difficulty", type=int, default=8)
    parser.add_argument("--think", type=int, default=1)
    parser.add_argument("--depths", default="9,10,11")
    parser.add_argument("--games", type=int, default=12, help="games per depth")
    parser.add_argument("--max-plies", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    args = parser.parse_args()
    for path in (args.engine, args.opponent):
        if not os.access(path, os.X_OK):
            sys.exit(f"match: {path} is not an executable (build the release tree; install "
                     "the opponent with scripts/setup.sh --optional)")

    for depth in [int(d) for d in args.depths.split(",")]:
        games = [(OPENINGS[(i // 2) % len(OPENINGS)], i % 2 == 0) for i in range(args.games)]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda g: play(args, g[0], g[1], depth), games))
        score = sum(r[0] for r in results)
        times = [t for r in results for t in r[2]]
        full = sum(r[3] for r in results)
        wins = sum(1 for r in results if r[0] == 1)
        draws = sum(1 for r in results if r[0] == 0.5)
        print(f"depth {depth}: score {100 * score / len(results):.1f}% "
              f"(+{wins} ={draws} -{len(results) - wins - draws}), "
              f"illegal moves {sum(r[1] for r in results)}, "
              f"move time ms p50 {percentile(times, 50)} p99 {percentile(times, 99)} "
              f"max {max(times) if times else 0}, "
              f"full depth on {100 * full / max(1, len(times)):.1f}% of {len(times)} moves",
              flush=True)


if __name__ == "__main__":
    main()
