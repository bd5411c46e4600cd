"""Bot campaigns of the level tools on a Dask cluster: a scheduler and two workers run as processes on
127.0.0.1 (and a cluster of the tool's own, --local), and what they measure is what the local
workers measure, byte for byte, even when a worker dies in the middle; a batch that keeps failing stops the campaign by name; Ctrl-C leaves no
task behind on the cluster.

    python3 campaign_test.py [Class.test_name ...]     (MATCH3: the executable, else build/src/match3)

Exits 77 (a skip for CTest) when this python has no Dask distributed.
"""
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import warnings

try:
    import distributed
except ImportError:
    distributed = None

# Debian's Dask on its tornado warns of an event loop on every client it makes.
warnings.filterwarnings("ignore", category=DeprecationWarning, module="tornado")

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
TOOLS = os.path.join(ROOT, "tools", "levels")
MATCH3 = os.environ.get("MATCH3", os.path.join(ROOT, "build", "src", "match3"))
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
# The campaign of the tests: three levels, both bots, twenty seeds.
SMALL = ["--levels", "1-3", "--seeds", "20"]


def tool(name, *args, **kwargs):
    return subprocess.run([sys.executable, os.path.join(TOOLS, name), "--match3", MATCH3, *args],
                          capture_output=True, text=True, env=ENV, timeout=120, **kwargs)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Cluster:
    """`dask scheduler` and `dask worker ADDRESS` processes on 127.0.0.1, on ports they choose."""

    def __init__(self, workers):
        self.logs = tempfile.TemporaryDirectory(prefix="quorvane-cluster-")
        self.processes = []
        scheduler = self._start("scheduler", "--host", "127.0.0.1", "--port", "0")
        self.address = self._wait_for(scheduler, r"Scheduler at:\s+(tcp://\S+)")
        self.workers = [self._start("worker", self.address, "--host", "127.0.0.1", "--nthreads", "1",
                                    "--no-nanny", "--name", "w%d" % i) for i in range(workers)]
        with distributed.Client(self.address, timeout="20s") as client:
            client.wait_for_workers(workers, timeout=30)

    def _start(self, role, *args):
        log = open(os.path.join(self.logs.name, "%s-%d.log" % (role, len(self.processes))), "w+")
        process = subprocess.Popen([sys.executable, "-m", "dask", role, *args, "--no-dashboard"],
                                   stdout=log, stderr=subprocess.STDOUT, env=ENV)
        process.log = log
        self.processes.append(process)
        return process

    @staticmethod
    def _wait_for(process, pattern):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            process.log.seek(0)
            found = re.search(pattern, process.log.read())
            if found:
                return found.group(1)
            if process.poll() is not None:
                break
            time.sleep(0.1)
        process.log.seek(0)
        raise RuntimeError("the scheduler did not start:\n" + process.log.read())

    def tasks(self):
        with distributed.Client(self.address, timeout="20s") as client:
            return client.run_on_scheduler(lambda dask_scheduler: len(dask_scheduler.tasks))

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
        for p in self.processes:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
            p.log.close()
        self.logs.cleanup()


class ClusterTest(unittest.TestCase):
    """The tests of a class share one cluster of two workers."""

    @classmethod
    def setUpClass(cls):
        cls.cluster = Cluster(2)
        cls.addClassCleanup(cls.cluster.close)

    def setUp(self):
        work = tempfile.TemporaryDirectory(prefix="quorvane-campaign-")
        self.addCleanup(work.cleanup)
        self.dir = work.name

    def path(self, name):
        return os.path.join(self.dir, name)

    def measure_locally(self, name):
        done = tool("measure.py", *SMALL, "--jobs", "2", "--out", self.path(name))
        self.assertEqual(done.returncode, 0, done.stderr)
        return read(self.path(name))


class SameTable(ClusterTest):
    def test_the_cluster_measures_what_the_local_workers_measure(self):
        # Other batch sizes too: the batches may split the seeds in any way.
        cluster = tool("measure.py", *SMALL, "--scheduler", self.cluster.address, "--batch", "3",
                       "--out", self.path("cluster.json"))
        self.assertEqual(cluster.returncode, 0, cluster.stderr)
        local = self.measure_locally("local.json")
        self.assertEqual(read(self.path("cluster.json")), local)
        self.assertIn("campaign: levels 3/3, games 120/120, ", cluster.stderr)
        own = tool("measure.py", *SMALL, "--local", "2", "--batch", "7", "--out", self.path("own.json"))
        self.assertEqual(own.returncode, 0, own.stderr)
        self.assertIn("on a local cluster: 2 workers", own.stderr)
        self.assertEqual(read(self.path("own.json")), local)

        # The games are the game's own: the guard's seeds end as the game's table says.
        with open(self.path("cluster.json")) as f:
            table = json.load(f)
        with open(os.path.join(ROOT, "data", "levels", "difficulty.json")) as f:
            game = json.load(f)
        self.assertEqual([e["level"] for e in table["levels"]], [1, 2, 3])
        for entry in table["levels"]:
            self.assertEqual(entry["guardMovesLeft"], game["levels"][entry["level"] - 1]["guardMovesLeft"])
            self.assertEqual(entry["greedy"]["runs"] + entry["smart"]["runs"], 40)

        # Summed up from batches exactly as match3 sums up a whole run of the same seeds.
        for entry in table["levels"]:
            for bot in ("greedy", "smart"):
                whole = subprocess.run([MATCH3, "--headless", "--level", os.path.join(ROOT, "data", "LevelJson", "%d.json"
                                        % entry["level"]), "--bot", bot, "--runs", "20", "--jobs", "2", "--seed", "1"],
                                       capture_output=True, text=True, env=ENV)
                run = json.loads(whole.stdout)
                wins, losses = run["movesLeftOnWins"], run["goalsLeftOnLosses"]
                self.assertEqual(entry[bot], {
                    "runs": 20, "wins": run["wins"], "winRate": round(run["winRate"], 4),
                    "movesLeftOnWins": None if wins is None else {k: wins[k] for k in ("p10", "p50", "p90")},
                    "goalsLeftOnLosses": None if losses is None else round(losses["mean"], 2),
                    "framesPerGame": round(run["frames"] / 20)}, (entry["level"], bot))

        # The campaign ends in the report's picture.
        chart = subprocess.run([MATCH3, "--headless", "--report", self.path("chart.png"), "--table",
                                self.path("cluster.json")], capture_output=True, text=True, env=ENV)
        self.assertEqual(chart.returncode, 0, chart.stderr)
        self.assertTrue(chart.stdout.startswith("level 1 (intro 90-100 %): greedy "), chart.stdout)
        self.assertTrue(os.path.getsize(self.path("chart.png")) > 0)

    def test_the_tuner_finds_the_same_moves_on_the_cluster(self):
        outputs = {}
        for where, how in (("local", ["--jobs", "2"]), ("cluster", ["--scheduler", self.cluster.address])):
            moves, needs = self.path(where + "-moves.json"), self.path(where + "-needs.json")
            done = tool("tune.py", os.path.join(ROOT, "data", "LevelJson"),
                        os.path.join(ROOT, "data", "levels", "curve.json"), moves, "--levels", "11-12",
                        "--seeds", "20", "--needs", needs, "--batch", "6" if where == "local" else "4", *how)
            self.assertEqual(done.returncode, 0, done.stderr)
            outputs[where] = (read(moves), read(needs))
        self.assertEqual(outputs["cluster"], outputs["local"])
        self.assertEqual(sorted(json.loads(outputs["local"][0])), ["11", "12"])


class WorkerKilled(ClusterTest):
    def test_a_worker_killed_mid_campaign_changes_nothing(self):
        local = self.measure_locally("local.json")
        campaign = subprocess.Popen(
            [sys.executable, os.path.join(TOOLS, "measure.py"), "--match3", MATCH3, *SMALL, "--batch", "2",
             "--scheduler", self.cluster.address, "--out", self.path("cluster.json")],
            stderr=subprocess.PIPE, text=True, env=ENV)
        said = []
        with campaign.stderr:
            for line in campaign.stderr:
                said.append(line)
                if len(said) == 2:  # the first batch is through
                    # Both workers are busy: the dead one's batch is played again on the other.
                    self.cluster.workers[0].kill()
                    self.cluster.workers[0].wait()
        campaign.wait(timeout=120)
        self.assertEqual(campaign.returncode, 0, "".join(said))
        self.assertEqual(said[0], "campaign: 60 batches, 120 games of 3 levels, on the cluster at %s: 2 workers\n"
                         % self.cluster.address)
        self.assertTrue(said[1].startswith("campaign: levels 0/3, games 2/120, "), said[1])
        self.assertIn("campaign: levels 3/3, games 120/120, ", "".join(said))
        self.assertEqual(read(self.path("cluster.json")), local)


class Stopped(ClusterTest):
    def test_a_batch_failing_three_times_stops_the_campaign_by_name(self):
        # A match3 that fails one batch, level 2's smart games on seeds 6-10, and keeps a line a batch.
        log, fake = self.path("games.log"), self.path("match3")
        with open(fake, "w") as f:
            f.write('#!/bin/sh\necho "$*" >> %s\ncase "$*" in\n  *"/2.json --bot smart --runs 5 --jobs 1 --seed 6 --games")'
                    ' echo "match3: the board fell over" >&2; exit 3;;\nesac\nexec %s "$@"\n' % (log, MATCH3))
        os.chmod(fake, 0o755)
        for where, how in (("local", ["--jobs", "2"]), ("cluster", ["--scheduler", self.cluster.address])):
            with self.subTest(where):
                if os.path.exists(log):
                    os.remove(log)
                out = self.path(where + ".json")
                done = subprocess.run([sys.executable, os.path.join(TOOLS, "measure.py"), "--match3", fake, *SMALL,
                                       "--batch", "5", "--out", out, *how], capture_output=True, text=True, env=ENV,
                                      timeout=120)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn("measure: the campaign stopped: level 2, smart bot, seeds 6-10 failed 3 times: "
                              "level 2, smart bot, seeds 6-10: %s exited with status 3: "
                              "match3: the board fell over" % fake, done.stderr)
                with open(log) as f:
                    tries = [line for line in f if line.rstrip().endswith("/2.json --bot smart --runs 5 --jobs 1 --seed 6 --games")]
                self.assertEqual(len(tries), 3)
                self.assertFalse(os.path.exists(out))

    def test_a_match3_that_is_not_there_is_named(self):
        missing = self.path("no-match3")
        done = subprocess.run([sys.executable, os.path.join(TOOLS, "measure.py"), "--match3", missing, *SMALL,
                               "--scheduler", self.cluster.address, "--out", self.path("cluster.json")],
                              capture_output=True, text=True, env=ENV, timeout=120)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertRegex(done.stderr, r"measure: the campaign stopped: level \d, (greedy|smart) bot, seeds \d+-\d+ failed "
                                      r"3 times: .*: cannot run %s here: No such file or directory" % re.escape(missing))

    def test_an_interrupted_campaign_leaves_no_task_on_the_cluster(self):
        campaign = subprocess.Popen(
            [sys.executable, os.path.join(TOOLS, "measure.py"), "--match3", MATCH3, "--levels", "1-3", "--seeds", "300",
             "--scheduler", self.cluster.address, "--out", self.path("cluster.json")],
            stderr=subprocess.PIPE, text=True, env=ENV)
        with campaign.stderr:
            campaign.stderr.readline()  # where it is played
            first = campaign.stderr.readline()
            self.assertTrue(first.startswith("campaign: levels 0/3"), first)
            campaign.send_signal(signal.SIGINT)
            rest = campaign.stderr.read()
        campaign.wait(timeout=60)
        self.assertEqual(campaign.returncode, 130, rest)
        self.assertIn("measure: interrupted; the campaign's games were cancelled", rest)
        self.assertFalse(os.path.exists(self.path("cluster.json")))
        deadline = time.monotonic() + 20
        while self.cluster.tasks() and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(self.cluster.tasks(), 0)


if __name__ == "__main__":
    if distributed is None:
        print("skipped: Dask distributed (Debian's python3-distributed, which scripts/setup.sh installs) "
              "is missing for %s" % sys.executable)
        sys.exit(77)
    unittest.main()
