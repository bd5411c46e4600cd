"""A batch of bot games: one level, one bot and a range of seeds, played by the match3 executable.

This is the one way the level tools play games, whether a local worker or a Dask worker on
another machine runs the batch: `play_batch` needs nothing but the executable and what the batch
carries (the level's document travels with it, so a worker needs no copy of data/LevelJson).

Each game is a `match3 --headless --level DOC --bot BOT --runs 1 --seed S` of its own: the summary
of one game tells everything of it (won, moves left, goals left, frames), so batches of any size,
finished in any order, add up to the same figures.
"""
import collections
import json
import os
import subprocess
import tempfile


# (typing.NamedTuple would do, but the workers get these classes by value, which it does not survive.)
class Batch(collections.namedtuple("Batch", "level bot first count document")):
    """level: the level's number, for names and messages; bot: "greedy" or "smart"; seeds first ..
    first + count - 1; document: the level document's text, as match3 --level reads it."""
    __slots__ = ()

    def seeds(self):
        return range(self.first, self.first + self.count)

    def name(self):
        last = self.first + self.count - 1
        seeds = "seed %d" % self.first if self.count == 1 else "seeds %d-%d" % (self.first, last)
        return "level %d, %s bot, %s" % (self.level, self.bot, seeds)


# moves_left on a win (0 on a loss); goals_left: the goal counts still open, summed, on a loss
# (0 on a win).
Game = collections.namedtuple("Game", "seed won moves_left goals_left frames")


def split(level, bot, seeds, size, document):
    """The batches of at most `size` seeds that play `seeds` (a range) on one level with one bot."""
    return [Batch(level, bot, start, min(size, seeds.stop - start), document)
            for start in range(seeds.start, seeds.stop, size)]


class BatchFailed(RuntimeError):
    """A game of the batch could not be played; the message names the batch and the seed."""


def _game(match3, path, batch, seed):
    command = [match3, "--headless", "--level", path, "--bot", batch.bot, "--runs", "1", "--jobs", "1",
               "--seed", str(seed)]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    try:
        out = subprocess.run(command, capture_output=True, text=True, env=env)
    except OSError as e:
        raise BatchFailed("%s: cannot run %s here: %s" % (batch.name(), match3, e.strerror)) from None
    if out.returncode != 0:
        said = out.stderr.strip().splitlines()
        raise BatchFailed("%s: seed %d: %s exited with status %d%s" % (
            batch.name(), seed, match3, out.returncode, ": " + said[-1] if said else ""))
    try:
        summary = json.loads(out.stdout)
        won = summary["wins"] == 1
        return Game(seed, won,
                    summary["movesLeftOnWins"]["p50"] if won else 0,
                    0 if won else round(summary["goalsLeftOnLosses"]["mean"]),
                    summary["frames"])
    except (ValueError, KeyError, TypeError):
        raise BatchFailed("%s: seed %d: %s printed no game summary" % (batch.name(), seed, match3)) from None


def play_batch(match3, batch):
    """Plays the batch's games one after another: a list of Game in seed order. Raises BatchFailed.
    Batch and games travel as plain tuples: a Dask worker holds these classes by value, not by
    the name of a module it may not have."""
    batch = Batch(*batch)
    with tempfile.TemporaryDirectory(prefix="quorvane-batch-") as tmp:
        # The file's name is the level's number, so a look at the processes says what is played.
        path = os.path.join(tmp, "%d.json" % batch.level)
        with open(path, "w") as f:
            f.write(batch.document)
        return [tuple(_game(match3, path, batch, seed)) for seed in batch.seeds()]
