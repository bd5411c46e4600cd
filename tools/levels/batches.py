"""A batch of bot games: one level, one bot and a range of seeds, played by the match3 executable.

This is the one way the level tools play games, whether a local worker or a Dask worker on
another machine runs the batch: `play_batch` needs nothing but the executable and what the batch
carries (the level's document travels with it, so a worker needs no copy of data/LevelJson).

A batch is one `match3 --headless --level DOC --bot BOT --runs N --seed S --games`, which prints one
line per game (won, moves left, goals left, frames) in seed order: games, not a summary, so batches
of any size, finished in any order, add up to the same figures.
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


def _games(match3, path, batch):
    command = [match3, "--headless", "--level", path, "--bot", batch.bot, "--runs", str(batch.count),
               "--jobs", "1", "--seed", str(batch.first), "--games"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    try:
        out = subprocess.run(command, capture_output=True, text=True, env=env)
    except OSError as e:
        raise BatchFailed("%s: cannot run %s here: %s" % (batch.name(), match3, e.strerror)) from None
    games = []
    for line in out.stdout.splitlines():
        try:
            game = json.loads(line)
            seed = game["seed"]
            if game.get("error"):
                raise BatchFailed("%s: seed %d: %s" % (batch.name(), seed, game["error"]))
            won = bool(game["won"])
            games.append(Game(seed, won, game["movesLeft"] if won else 0,
                              0 if won else sum(count for _, count in game["goals"]), game["frames"]))
        except (ValueError, KeyError, TypeError):
            raise BatchFailed("%s: %s printed a line that is no game: %r" % (batch.name(), match3, line[:80])) from None
    if out.returncode != 0 or [g.seed for g in games] != list(batch.seeds()):
        said = out.stderr.strip().splitlines()
        raise BatchFailed("%s: %s exited with status %d%s" % (
            batch.name(), match3, out.returncode, ": " + said[-1] if said else ""))
    return games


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
        return [tuple(game) for game in _games(match3, path, batch)]
