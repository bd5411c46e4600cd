"""Where a campaign's batches are played: on local workers, or on a Dask cluster.

    --match3 PATH        the match3 executable, at this path on every worker (default: the
                         build's, build/src/match3 beside the tools)
    --jobs J             local workers (without --scheduler or --local)
    --scheduler ADDRESS  a Dask scheduler (tcp://HOST:PORT): its workers play the batches
    --local N            a Dask cluster of N worker processes on this machine, for this campaign
    --batch B            seeds a batch (default 25)

Both ways play every batch with batches.play_batch and hand each result back as it finishes; the
caller keys them by batch, so the order they finish in changes nothing. A batch that fails is
played again, up to three times in all (on a cluster by Dask's retries, and a batch whose worker
died is played again elsewhere), then the campaign stops and names it. Progress goes to standard
error; Ctrl-C cancels what is still queued or running.
"""
import concurrent.futures
import os
import sys
import time
import uuid

import batches
import options

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ATTEMPTS = 3

OPTIONS = {"--match3": os.path.join(ROOT, "build", "src", "match3"), "--scheduler": "", "--local": "",
           "--batch": "25"}


class CampaignStopped(Exception):
    """A batch failed ATTEMPTS times; the message names it and why."""


class Progress:
    """One line on standard error as batches finish: levels done, games done, games a second."""

    def __init__(self, plan, stream=sys.stderr):
        self.stream = stream
        self.games = sum(b.count for b in plan)
        self.open = {}
        for b in plan:
            self.open[b.level] = self.open.get(b.level, 0) + 1
        self.levels = len(self.open)
        self.batches = len(plan)
        self.played = 0
        self.start = time.monotonic()

    def begin(self, where):
        self.start = time.monotonic()  # a cluster of one's own has taken its time to start
        print("campaign: %d batches, %d games of %d levels, %s" % (self.batches, self.games, self.levels, where),
              file=self.stream, flush=True)

    def done(self, batch):
        """Counts the batch in; True when it was its level's last."""
        self.played += batch.count
        self.open[batch.level] -= 1
        finished = sum(1 for left in self.open.values() if left == 0)
        rate = self.played / max(time.monotonic() - self.start, 1e-6)
        print("campaign: levels %d/%d, games %d/%d, %.0f games/s"
              % (finished, self.levels, self.played, self.games, rate), file=self.stream, flush=True)
        return self.open[batch.level] == 0


def _stopped(batch, error):
    return CampaignStopped("%s failed %d times: %s" % (batch.name(), ATTEMPTS, error))


def _run_local(match3, plan, jobs, finished, progress):
    progress.begin("on %d local workers" % jobs)
    attempts = {}
    with concurrent.futures.ThreadPoolExecutor(max(1, jobs)) as pool:
        running = {pool.submit(batches.play_batch, match3, b): b for b in plan}
        try:
            while running:
                done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    batch = running.pop(future)
                    error = future.exception()
                    if error is None:
                        finished(batch, future.result())
                        continue
                    attempts[batch] = attempts.get(batch, 1) + 1
                    if attempts[batch] > ATTEMPTS:
                        raise _stopped(batch, error)
                    running[pool.submit(batches.play_batch, match3, batch)] = batch
        finally:
            # Stopped or interrupted: the batches not begun are dropped; those under way end
            # with their current game (Ctrl-C reaches those match3 processes too).
            for future in running:
                future.cancel()


def _distributed():
    try:
        import distributed
    except ImportError:
        raise SystemExit("--scheduler and --local need Dask distributed (Debian's python3-distributed) "
                         "for %s" % sys.executable) from None
    return distributed


def _run_dask(client, match3, plan, finished, progress, where):
    distributed = _distributed()
    workers = len(client.scheduler_info()["workers"])
    progress.begin("on %s: %s" % (where, "%d workers" % workers if workers else "no worker yet, the batches wait for one"))
    import cloudpickle
    # The workers get the batch code with the task, so they need no copy of tools/levels.
    cloudpickle.register_pickle_by_value(batches)
    campaign = uuid.uuid4().hex[:8]
    futures = {}
    for b in plan:
        key = "batch-%s-level%d-%s-%d" % (campaign, b.level, b.bot, b.first)
        futures[client.submit(batches.play_batch, match3, tuple(b), key=key, retries=ATTEMPTS - 1, pure=False)] = b
    try:
        for future in distributed.as_completed(list(futures)):
            batch = futures[future]
            if future.status == "error":
                raise _stopped(batch, future.exception())
            if future.status == "cancelled":
                raise CampaignStopped("%s was cancelled on the cluster" % batch.name())
            finished(batch, future.result())
            future.release()
    finally:
        client.cancel(list(futures))


def run(opts, plan, finished, progress):
    """Plays the batches of `plan` where the options say, calling finished(batch, games) as each
    finishes (games: play_batch's list); `progress` (a Progress of the plan) is told where. Raises
    CampaignStopped."""
    match3 = os.path.abspath(opts["--match3"]) if not opts["--scheduler"] else opts["--match3"]
    if opts["--scheduler"] and opts["--local"]:
        raise SystemExit("--scheduler and --local are two different clusters; give one")
    if not opts["--scheduler"] and not opts["--local"]:
        return _run_local(match3, plan, options.number(opts, "--jobs"), finished, progress)
    distributed = _distributed()
    if opts["--scheduler"]:
        try:
            client = distributed.Client(opts["--scheduler"], timeout="20s")
        except OSError as e:
            raise SystemExit("cannot reach the scheduler %s: %s" % (opts["--scheduler"], e)) from None
        with client:
            return _run_dask(client, match3, plan, finished, progress, "the cluster at " + opts["--scheduler"])
    workers = options.number(opts, "--local")
    with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        return _run_dask(client, match3, plan, finished, progress, "a local cluster")


def batch_size(opts):
    return options.number(opts, "--batch")


def play(tool, opts, plan, finished, progress, interrupted=""):
    """run(), ending as a tool ends: 0 when every batch is through; 1 when the campaign stopped,
    and 130 on Ctrl-C (`interrupted` says what else was left undone), each said on standard
    error under the tool's name."""
    try:
        run(opts, plan, finished, progress)
    except CampaignStopped as e:
        print("%s: the campaign stopped: %s" % (tool, e), file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("%s: interrupted; the campaign's games were cancelled%s" % (tool, interrupted), file=sys.stderr)
        return 130
    return 0
