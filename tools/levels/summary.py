"""A bot's figures on a level from its games, summed up exactly as `match3 --runs` sums them up.

The difficulty table's figures were first taken from match3's own summary of a whole run; they
are now summed up here from the games of many batches, and must come out the same to the last
digit. So the rounding is the game's: its summaries round to three decimals half away from zero
(std::round), and the percentiles are nearest-rank over the sorted list, with the rank worked out
in the same floating-point steps.
"""
import math

from batches import Game


def _round_half_away(x):
    """std::round for x >= 0 (x - floor(x) is exact for the sizes here)."""
    whole = math.floor(x)
    return whole + 1 if x - whole >= 0.5 else whole


def game_rounded(value):
    """The game's summaries' rounding to three decimals: std::round(value * 1000) / 1000."""
    return _round_half_away(value * 1000.0) / 1000.0


def nearest_rank(values, p):
    """The smallest value with at least p % of the sorted list at or below it."""
    k = math.ceil(p / 100.0 * len(values))
    return values[min(max(k, 1), len(values)) - 1]


def figures(games):
    """The table's figures of one bot on one level from its games (Game or plain tuples)."""
    games = [Game(*g) for g in games]
    runs = len(games)
    wins = sorted(g.moves_left for g in games if g.won)
    losses = [g.goals_left for g in games if not g.won]
    return {
        "runs": runs,
        "wins": len(wins),
        "winRate": round(game_rounded(len(wins) / runs), 4),
        "movesLeftOnWins": {"p10": nearest_rank(wins, 10), "p50": nearest_rank(wins, 50),
                            "p90": nearest_rank(wins, 90)} if wins else None,
        "goalsLeftOnLosses": round(game_rounded(float(sum(losses)) / len(losses)), 2) if losses else None,
        "framesPerGame": round(sum(g.frames for g in games) / runs),
    }
