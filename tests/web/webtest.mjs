#!/usr/bin/env node
// Browser tests of the game's web build, in Debian's headless chromium.
//
// What they check, each case on a tab of one browser with a profile of its own:
//   load     the page opens with no console error, no uncaught exception and no failed request,
//            and goes through the splash into the lobby
//   flow     the whole game for a new player: the lobby with the new record (level 1, 30 coins),
//            Play, the bot clears level 1, the lobby with 120 coins, Build leaves 30 coins and one
//            part of the car (read from the trace's state records)
//   reload   the page opened again without fresh=1 finds the record the flow left
//   touch    a swap made with touch events at the screen points of two neighbouring cells spends a
//            move and changes the board, on the live game
//   pictures the lobby and level 1 at 844 × 390 (device scale 2), 390 × 844 and 1920 × 1080 look
//            as the desktop's offscreen renderer draws the same moment (lib/pictures.mjs says how
//            close is close enough); the high-DPI pictures are also as sharp as the desktop's
//
// The cases run in lanes side by side (the record's three, the touch, one per screen size), each
// lane in a browser window of its own and on a server port, so a storage, of its own; every rule
// of the game is timed by the page's frames, so the machine's load changes nothing but the time
// the whole run takes (about 1.5 minutes on two cores).
//
// The page plays the same headless scripts as `match3 --headless --script`, given as
// index.html?script=FILE&seed=N[&fresh=1][&live=1], writes the trace records into
// <pre id="trace"> and sets data-done on it to the exit status after the last frame.
//
// Run (after `npm ci` here, or through scripts/webtest.sh, which does it):
//   node webtest.mjs [--site DIR] [--match3 FILE] [--out DIR] [--only load,flow,...]
//   --site    the built site (default build-web/site of the repository)
//   --match3  the desktop game for the reference pictures ($MATCH3, default build/src/match3)
//   --out     keep the pictures (web-*, desktop-*, diff-*) in DIR; otherwise a temporary folder
//   --only    the cases to run, by the names above
// Chromium is $CHROMIUM or chromium on PATH. The exit status is 0 when every case passed, 1 when
// one failed, 2 for a bad command line or a missing site, game or browser.
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs, promisify } from 'node:util';

import { Browser, findChromium } from './lib/browser.mjs';
import { boardText, events, Failure, findMove, kSeed, lastState, play, scenes, traceTail } from './lib/game.mjs';
import {
    compare, decodePng, detailShare, downscale, kMaxDifferent, kMaxPatchDifferent, kMinDetail, readPng, writePng,
} from './lib/pictures.mjs';
import { startServer } from './lib/server.mjs';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// ---- scripts (the same text drives the page and, for the pictures, the desktop game)

const kToLobby = 'scene Lobby\n';
const kWholeGame = kToLobby + 'dump\n' +
    'press btnPlay\nscene Game\nbot smart\npress btnClaim\nscene Lobby\nwait 1.5\ndump\n' +
    'press btnBuild\nwait 1.2\ndump\n';
// Level 1 opens with a tutorial page of two phases; each Next steps on, the last resumes the level,
// whose first swap a new player is then guided through (the state's "guided" cells).
const kLevelOneReady = kToLobby + 'press btnPlay\nscene Game\nstable\n' + 'press BtnNext\nstable\n'.repeat(2);
const kMoments = {
    lobby: kToLobby + 'wait 2\n',
    level: kLevelOneReady,
};
const kScreens = [
    { width: 844, height: 390, scale: 2 },
    { width: 390, height: 844, scale: 1 },
    { width: 1920, height: 1080, scale: 1 },
];

// ---- checks

function expect(condition, message) {
    if (!condition) throw new Failure(message);
}

function expectEqual(actual, expected, what) {
    expect(JSON.stringify(actual) === JSON.stringify(expected),
           `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// The state records of a run, at least `count` of them.
function states(records, count) {
    const found = events(records, 'state').filter((r) => r.lobby || r.cells);
    expect(found.length >= count, `the trace has ${found.length} state records, expected ${count}:\n` +
                                  traceTail(records));
    return found;
}

// ---- cases

const flowResult = {};  // what the flow left, for the reload after it

const cases = [
    {
        id: 'load',
        lane: 'record',
        name: 'the page opens without a console error or a failed request and goes through the splash into the lobby',
        async run(ctx, page) {
            const { records } = await play(ctx, page, 'load', kToLobby + 'wait 1\n', { fresh: true });
            expect(page.problems.length === 0, `the page reported:\n  ${page.problems.join('\n  ')}`);
            const opened = scenes(records);
            const splash = opened.indexOf('Splash'), lobby = opened.findIndex((s) => s.startsWith('Lobby'));
            expect(splash >= 0 && lobby > splash, `scenes opened: ${opened.join(', ')}; expected Splash, then Lobby`);
        },
    },
    {
        id: 'flow',
        lane: 'record',
        name: 'a new player wins level 1 with the bot, is paid 90 coins and builds the first part of the car',
        timeoutMs: 240000,
        async run(ctx, page) {
            const { records } = await play(ctx, page, 'whole-game', kWholeGame, { fresh: true, timeoutMs: 230000 });
            const [start, won, built] = states(records, 3);
            expectEqual([start.user?.gid, start.lobby?.coins, start.lobby?.play?.label], [1, 30, '1'],
                        'a new player\'s level, coins and Play label');
            expect(events(records, 'popup').some((r) => r.name === 'PopupGameClear'),
                   `the bot did not clear level 1:\n${traceTail(records)}`);
            expectEqual([won.user?.gid, won.lobby?.coins, won.lobby?.build?.shown], [2, 120, true],
                        'after level 1: the level, coins and whether Build shows');
            expectEqual([built.lobby?.coins, built.lobby?.carSteps, built.user?.carstep], [30, 1, 2],
                        'after Build: coins, parts of the car shown and the stored step');
            flowResult.user = built.user;
            flowResult.page = page;
        },
        keepPage: true,
    },
    {
        id: 'reload',
        lane: 'record',
        name: 'the page opened again without fresh=1 finds the record the game left',
        // The flow's own tab, opened again on another script: what a reload by the player does.
        page: () => flowResult.page,
        async run(ctx, page) {
            expect(flowResult.user, 'not run: it reopens what the flow case left, and that did not pass');
            const { records } = await play(ctx, page, 'lobby-again', kToLobby + 'wait 1.5\ndump\n');
            const [lobby] = states(records, 1);
            expectEqual(lobby.user, flowResult.user, 'the stored record after the reload');
            expectEqual([lobby.lobby?.coins, lobby.lobby?.carSteps], [30, 1],
                        'the lobby\'s coins and parts of the car after the reload');
        },
    },
    {
        id: 'touch',
        lane: 'touch',
        name: 'a swap made with touches on two neighbouring cells spends a move and changes the board',
        async run(ctx, page) {
            // A phone held sideways: the hook's points are CSS pixels, the canvas has twice as many.
            await page.setViewport(844, 390, 2);
            await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
            const { records } = await play(ctx, page, 'touch', kLevelOneReady + 'dump\n', { fresh: true, live: true });
            const before = states(records, 1).at(-1);
            expect(before.running, `level 1 does not take input after its tutorial:\n${traceTail(records)}`);
            const move = before.guided
                ? { a: { x: before.guided[0], y: before.guided[1] }, b: { x: before.guided[2], y: before.guided[3] } }
                : findMove(before.cells);
            expect(move, 'no swap on level 1\'s board makes a line (the board in the trace is not a playable one)');
            const point = async ({ x, y }) => {
                const p = await page.evaluate(`window.match3Hook.cellCenter(${x}, ${y})`);
                expect(p && Number.isFinite(p.x) && Number.isFinite(p.y),
                       `match3Hook.cellCenter(${x}, ${y}) gave ${JSON.stringify(p)}`);
                return p;
            };
            const from = await point(move.a), to = await point(move.b);
            const nextFrame = () => page.evaluate('new Promise((r) => requestAnimationFrame(() => r(true)))');
            const touch = (type, p) => page.send('Input.dispatchTouchEvent',
                { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }] });
            await touch('touchStart', from);
            await nextFrame();
            const steps = 4;  // a drag across the cell, as a finger makes it
            for (let i = 1; i <= steps; ++i) {
                const along = i / steps;
                await touch('touchMove', { x: from.x + (to.x - from.x) * along, y: from.y + (to.y - from.y) * along });
                await nextFrame();
            }
            await touch('touchEnd', to);
            // The live game runs on; ask it for its state every few frames until the move is spent.
            const kFrames = 600, kEvery = 10;
            let after = null;
            for (let frame = 0; frame < kFrames && !(after && after.moves < before.moves); frame += kEvery) {
                for (let i = 0; i < kEvery; ++i) await nextFrame();
                await page.evaluate('window.match3Hook.dump()');
                after = await lastState(page);
                expect(after?.cells, `match3Hook.dump() wrote no state record of the level: ${JSON.stringify(after)}`);
            }
            const at = (p) => `(${p.x.toFixed(1)}, ${p.y.toFixed(1)})`;
            expect(after.moves === before.moves - 1,
                   `swapping (${move.a.x}, ${move.a.y}) with (${move.b.x}, ${move.b.y}) by touch from ${at(from)} to ` +
                   `${at(to)}: moves ${before.moves} → ${after.moves} after ${kFrames} frames`);
            expect(boardText(after.cells) !== boardText(before.cells), 'a move was spent but the board is as before');
        },
    },
    ...kScreens.flatMap((screen) => Object.keys(kMoments).map((moment) => ({
        id: 'pictures',
        lane: `screen ${screen.width}x${screen.height}`,
        name: `${moment === 'lobby' ? 'the lobby' : 'level 1'} at ${screen.width} × ${screen.height}` +
              `${screen.scale > 1 ? ` (device scale ${screen.scale})` : ''} looks as the desktop draws it`,
        async run(ctx, page) {
            await page.setViewport(screen.width, screen.height, screen.scale);
            const tag = `${moment}-${screen.width}x${screen.height}@${screen.scale}`;
            // The desktop picture at the device's pixels: what a sharp high-DPI page shows.
            const reference = desktopPicture(ctx, kMoments[moment], screen.width * screen.scale,
                                             screen.height * screen.scale, join(ctx.outDir, `desktop-${tag}.png`));
            reference.catch(() => {});  // awaited below; a failure of the page's run comes first
            await play(ctx, page, `picture-${tag}`, kMoments[moment], { fresh: true });
            const shot = await page.screenshot();
            const web = decodePng(shot);
            writePng(join(ctx.outDir, `web-${tag}.png`), web);
            const desktop = readPng(await reference);
            const diffFile = join(ctx.outDir, `diff-${tag}.png`);
            const where = ctx.keepOut ? ` (the differences in red: ${diffFile})` : ' (--out DIR keeps the pictures)';
            const expectClose = (actual, expected, scale) => {
                const { share, patch, diff } = compare(actual, expected);
                if (scale === 1) writePng(diffFile, diff);
                const at = scale > 1 ? ` at CSS size` : '';
                expect(share <= kMaxDifferent, `${(share * 100).toFixed(2)} % of the pixels differ from the ` +
                       `desktop's picture${at}, more than ${kMaxDifferent * 100} %: is the layout off?${where}`);
                expect(patch.share <= kMaxPatchDifferent, `${(patch.share * 100).toFixed(0)} % of the pixels of ` +
                       `the ${patch.size} px square at (${patch.x}, ${patch.y}) differ from the desktop's ` +
                       `picture${at}, more than ${kMaxPatchDifferent * 100} %: a picture missing or wrong ` +
                       `there?${where}`);
            };
            expectClose(web, desktop, 1);
            if (screen.scale > 1) {
                const share = detailShare(web, desktop);
                expect(share >= kMinDetail, `the page's picture has ${(share * 100).toFixed(0)} % of the desktop's ` +
                       `fine detail at ${screen.scale}× (at least ${kMinDetail * 100} %): drawn at CSS size and ` +
                       `scaled up?${where}`);
                // The same moment seen at CSS size, as a person at arm's length sees it.
                expectClose(downscale(web, screen.scale), downscale(desktop, screen.scale), screen.scale);
            }
        },
    }))),
];

// The desktop game's last frame of `script` at width × height, saved as `file`.
async function desktopPicture(ctx, script, width, height, file) {
    const home = mkdtempSync(join(ctx.workDir, 'home-'));
    const scriptFile = join(home, 'script.txt');
    writeFileSync(scriptFile, script);
    try {
        await promisify(execFile)(ctx.match3, ['--headless', '--screen', `${width}x${height}`, '--data-home', home,
                                               '--seed', String(kSeed), '--script', scriptFile, '--screenshot', file],
                                  { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
                                    timeout: 60000 });
    } catch (error) {
        throw new Error(`the desktop game could not draw the reference: ${error.message.trim()}`);
    }
    return file;
}

// ---- the run

function usage(message) {
    console.error(`webtest: ${message}\nusage: node webtest.mjs [--site DIR] [--match3 FILE] [--out DIR] ` +
                  `[--only ${[...new Set(cases.map((c) => c.id))].join(',')}]`);
    process.exit(2);
}

function readOptions() {
    let parsed;
    try {
        parsed = parseArgs({ options: { site: { type: 'string' }, match3: { type: 'string' }, out: { type: 'string' },
                                        only: { type: 'string' } } }).values;
    } catch (error) {
        usage(error.message);
    }
    const known = new Set(cases.map((c) => c.id));
    const only = parsed.only ? parsed.only.split(',').map((s) => s.trim()) : [...known];
    for (const id of only) if (!known.has(id)) usage(`--only: no case "${id}"`);
    const site = resolve(parsed.site ?? join(repository, 'build-web/site'));
    if (!existsSync(join(site, 'index.html')))
        usage(`no index.html in ${site} (build the web version with scripts/web.sh, or name a site with --site)`);
    const match3 = resolve(parsed.match3 ?? process.env.MATCH3 ?? join(repository, 'build/src/match3'));
    if (only.includes('pictures') && !(existsSync(match3) && statSync(match3).isFile()))
        usage(`no desktop game at ${match3} for the reference pictures (build it, or name it with --match3 or MATCH3)`);
    return { site, match3, out: parsed.out && resolve(parsed.out), only };
}

function withTimeout(promise, ms, what) {
    let timer;
    return Promise.race([promise, new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Failure(`${what}: did not finish within ${ms / 1000} s`)), ms);
    })]).finally(() => clearTimeout(timer));
}

// Runs `laneCases` one after another, each on a page of its own unless it names one; {passed, failed}.
async function runLane(ctx, browser, laneCases) {
    let passed = 0, failed = 0;
    for (const c of laneCases) {
        const started = Date.now();
        let page = null;
        try {
            page = c.page?.() ?? await browser.newPage();
            const running = c.run(ctx, page);
            running.catch(() => {});  // one that ends after its time is up has been reported already
            await withTimeout(running, c.timeoutMs ?? ctx.caseTimeoutMs + 10000, c.name);
            ++passed;
            console.log(`ok    ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        } catch (error) {
            ++failed;
            const detail = error instanceof Failure ? error.message : error.stack ?? String(error);
            const noticed = page && page.problems.length && !detail.includes(page.problems[0])
                ? `\n  the page also reported:\n    ${page.problems.slice(0, 5).join('\n    ')}` : '';
            console.log(`FAIL  ${c.name}\n  ${detail.replace(/\n/g, '\n  ')}${noticed}`);
        } finally {
            if (page && !c.keepPage) await page.close();
        }
    }
    return { passed, failed };
}

async function main() {
    const options = readOptions();
    let chromium;
    try {
        chromium = findChromium();
    } catch (error) {
        usage(error.message);
    }
    const workDir = mkdtempSync(join(tmpdir(), 'match3-webtest-'));
    const scriptsDir = join(workDir, 'scripts');
    mkdirSync(scriptsDir);
    const outDir = options.out ?? join(workDir, 'pictures');
    mkdirSync(outDir, { recursive: true });
    // The page's own frames run at the browser's frame rate whatever the machine's load, so the
    // lanes run side by side, each in a window of its own. Each lane has a server (an origin, and
    // so a browser storage) of its own: one lane's fresh start never clears another's player.
    const lanes = new Map();
    for (const c of cases.filter((c) => options.only.includes(c.id))) {
        if (!lanes.has(c.lane)) lanes.set(c.lane, []);
        lanes.get(c.lane).push(c);
    }
    const servers = [];
    let browser;
    let passed = 0, failed = 0;
    try {
        for (let i = 0; i < lanes.size; ++i) servers.push(await startServer(options.site, scriptsDir));
        browser = await Browser.launch(chromium);
        console.log(`webtest: ${browser.product}, site ${options.site}, ${lanes.size} lane(s) side by side`);
        const results = await Promise.all([...lanes.values()].map((laneCases, i) => runLane(
            { server: servers[i], scriptsDir, workDir, outDir, keepOut: Boolean(options.out), match3: options.match3,
              caseTimeoutMs: 90000 }, browser, laneCases)));
        for (const r of results) {
            passed += r.passed;
            failed += r.failed;
        }
    } finally {
        if (browser) await browser.close();
        for (const server of servers) await server.close();
        if (options.out) console.log(`webtest: pictures in ${outDir}`);
        rmSync(workDir, { recursive: true, force: true });
    }
    console.log(`${passed} passed, ${failed} failed`);
    process.exitCode = failed ? 1 : 0;
}

await main();
