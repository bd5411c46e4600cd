// The game's page as the tests play it: a script of headless commands handed to the page through
// its URL, the trace records the page writes into <pre id="trace">, the status it ends with, and
// the board as a state record lists it.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const kSeed = 1;

// A check that failed: its message says all, no stack needed.
export class Failure extends Error {}

// Writes `script` as NAME.txt where the server serves /webtest-scripts/, and the page's URL that
// plays it.
export function scriptUrl(ctx, name, script, { fresh = false, live = false, seed = kSeed } = {}) {
    writeFileSync(join(ctx.scriptsDir, `${name}.txt`), script);
    const query = new URLSearchParams({ script: `webtest-scripts/${name}.txt`, seed: String(seed) });
    if (fresh) query.set('fresh', '1');
    if (live) query.set('live', '1');
    return `${ctx.server.origin}/index.html?${query}`;
}

// The trace's records so far; a line that is not JSON is an error naming it.
export async function readTrace(page) {
    const text = await page.evaluate("document.getElementById('trace')?.textContent ?? null");
    if (text === null) throw new Failure('the page has no <pre id="trace">');
    return text.split('\n').filter((line) => line.trim()).map((line, i) => {
        try {
            return JSON.parse(line);
        } catch {
            throw new Failure(`trace line ${i + 1} is not a JSON record: ${line.slice(0, 200)}`);
        }
    });
}

// The trace's last state record, or null; read in the page, as the trace of a live game grows long.
export async function lastState(page) {
    const line = await page.evaluate(`(() => {
        const text = document.getElementById('trace')?.textContent ?? '';
        const at = text.lastIndexOf('{"event":"state"');
        return at < 0 ? null : text.slice(at, text.indexOf('\\n', at) < 0 ? undefined : text.indexOf('\\n', at));
    })()`);
    if (line === null) return null;
    try {
        return JSON.parse(line);
    } catch {
        throw new Failure(`the trace's last state record is not JSON: ${line.slice(0, 200)}`);
    }
}

// The trace's records without the sounds, shortened, for a failure message.
export function traceTail(records, count = 8) {
    if (!records.length) return '  (nothing)';
    return records.filter((r) => r.event !== 'sound').slice(-count)
        .map((r) => '  ' + JSON.stringify(r).slice(0, 300)).join('\n');
}

// Opens the page on `script` and waits for its end; {status, records}. A run that does not end
// with status 0 is an error with the trace's last records.
export async function play(ctx, page, name, script, options = {}) {
    await page.goto(scriptUrl(ctx, name, script, options));
    const done = await page.waitFor("document.getElementById('trace')?.getAttribute('data-done') ?? null",
                                    options.timeoutMs ?? ctx.caseTimeoutMs, `the script "${name}" ending (data-done)`,
                                    () => page.problems.find((p) => p.startsWith('uncaught')))
        .catch(async (error) => {
            const records = await readTrace(page).catch(() => []);
            throw new Failure(`${error.message}; the trace ends:\n${traceTail(records)}`);
        });
    const records = await readTrace(page);
    const status = Number(done);
    if (status !== 0)
        throw new Failure(`the script "${name}" ended with status ${done}; the trace ends:\n${traceTail(records)}`);
    return { status, records };
}

export const events = (records, event) => records.filter((r) => r.event === event);

// "Lobby:VISIT", "Game:START", "Splash", ... in the order the scenes opened.
export const scenes = (records) => events(records, 'scene').map((r) => (r.state ? `${r.name}:${r.state}` : r.name));

// A neighbouring pair of chips whose swap lines up three or more of a colour, as {a, b}, or null.
// Only plain chips with nothing over them are taken: a swap the board refuses proves nothing.
export function findMove(cells) {
    const colour = new Map();
    for (const c of cells)
        if (c.base && /Chip$/.test(c.base.type) && !c.layered) colour.set(`${c.x},${c.y}`, c.base.type);
    const at = (x, y) => colour.get(`${x},${y}`);
    const lineThrough = (x, y, get) => {
        const type = get(x, y);
        const run = (dx, dy) => {
            let n = 0;
            while (get(x + dx * (n + 1), y + dy * (n + 1)) === type) ++n;
            return n;
        };
        return 1 + run(1, 0) + run(-1, 0) >= 3 || 1 + run(0, 1) + run(0, -1) >= 3;
    };
    for (const c of cells) {
        for (const [dx, dy] of [[1, 0], [0, 1]]) {
            const a = { x: c.x, y: c.y }, b = { x: c.x + dx, y: c.y + dy };
            if (!at(a.x, a.y) || !at(b.x, b.y) || at(a.x, a.y) === at(b.x, b.y)) continue;
            const swapped = (x, y) => (x === a.x && y === a.y ? at(b.x, b.y)
                                       : x === b.x && y === b.y ? at(a.x, a.y) : at(x, y));
            if (lineThrough(a.x, a.y, swapped) || lineThrough(b.x, b.y, swapped)) return { a, b };
        }
    }
    return null;
}

// The cells' contents as one comparable text.
export const boardText = (cells) => cells.map((c) => `${c.x},${c.y}:${c.base?.type ?? '-'}`).join(' ');
