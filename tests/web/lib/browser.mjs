// Headless chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe: JSON
// messages ended by a NUL byte, commands on fd 3, answers and events on fd 4), so no port is opened
// and no client library is needed. One browser per test run, with a profile folder of its own that
// goes when it closes; each page is a tab attached in flat mode (its messages carry a session id).
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

// $CHROMIUM, else chromium on PATH.
export function findChromium() {
    const candidates = process.env.CHROMIUM ? [process.env.CHROMIUM]
        : (process.env.PATH ?? '').split(delimiter).filter(Boolean).map((dir) => join(dir, 'chromium'));
    for (const file of candidates) {
        try {
            accessSync(file, constants.X_OK);
            return file;
        } catch { /* try the next */ }
    }
    throw new Error(process.env.CHROMIUM ? `CHROMIUM=${process.env.CHROMIUM} is not an executable file`
                                         : 'no chromium on PATH (install Debian\'s chromium or set CHROMIUM)');
}

export class Browser {
    static async launch(executable) {
        const profile = mkdtempSync(join(tmpdir(), 'match3-webtest-profile-'));
        const args = [
            '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
            // A tab the harness drives is never in front of a person: keep its timers and frames at full rate.
            '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
            '--disable-backgrounding-occluded-windows',
            `--user-data-dir=${profile}`, '--remote-debugging-pipe',
        ];
        if (process.getuid?.() === 0) args.push('--no-sandbox');
        args.push('about:blank');
        const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
        const browser = new Browser(child, profile);
        const version = await browser.send('Browser.getVersion', {}, undefined, 30000);
        browser.product = version.product;
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = new Map();  // session id -> [callback(method, params)]
        this.stderrTail = [];
        this.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
        this.exited.then(({ code, signal }) => {
            for (const { reject } of this.pending.values())
                reject(new Error(`chromium ended (${signal ?? `status ${code}`}); its last words:\n` +
                                 this.stderrTail.join('\n')));
            this.pending.clear();
        });
        child.stderr.setEncoding('utf8');
        child.stderr.on('data', (text) => {
            this.stderrTail.push(...text.split('\n').filter(Boolean));
            this.stderrTail.splice(0, Math.max(0, this.stderrTail.length - 20));
        });
        let buffered = '';
        child.stdio[4].setEncoding('utf8');
        child.stdio[4].on('data', (text) => {
            buffered += text;
            let end;
            while ((end = buffered.indexOf('\0')) >= 0) {
                this.receive(JSON.parse(buffered.slice(0, end)));
                buffered = buffered.slice(end + 1);
            }
        });
        child.stdio[3].on('error', () => { /* the exit handler above reports it */ });
    }

    receive(message) {
        if (message.id !== undefined) {
            const call = this.pending.get(message.id);
            if (!call) return;
            this.pending.delete(message.id);
            clearTimeout(call.timer);
            if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
            else call.resolve(message.result);
            return;
        }
        for (const callback of this.listeners.get(message.sessionId) ?? []) callback(message.method, message.params);
    }

    send(method, params = {}, sessionId = undefined, timeoutMs = 60000) {
        const id = this.nextId++;
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.pending.delete(id);
                reject(new Error(`${method}: no answer from chromium within ${timeoutMs / 1000} s`));
            }, timeoutMs);
            this.pending.set(id, { resolve, reject, method, timer });
            this.child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
        });
    }

    listen(sessionId, callback) {
        if (!this.listeners.has(sessionId)) this.listeners.set(sessionId, []);
        this.listeners.get(sessionId).push(callback);
    }

    // A tab in a window of its own: a tab behind another gets no animation frames, and the game
    // runs on them.
    async newPage() {
        const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow: true });
        const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
        const page = new Page(this, targetId, sessionId);
        await page.start();
        return page;
    }

    async close() {
        if (this.child.exitCode === null && this.child.signalCode === null) {
            this.send('Browser.close', {}, undefined, 5000).catch(() => {});
            const ended = await Promise.race([this.exited, new Promise((r) => setTimeout(() => r(null), 5000))]);
            if (!ended) {
                this.child.kill('SIGKILL');
                await this.exited;
            }
        }
        rmSync(this.profile, { recursive: true, force: true });
    }
}

// One tab. It keeps what went wrong on it (console errors, uncaught exceptions, failed requests)
// from the moment it was made, for the tests to read.
export class Page {
    constructor(browser, targetId, sessionId) {
        this.browser = browser;
        this.targetId = targetId;
        this.sessionId = sessionId;
        this.problems = [];
        this.requests = new Map();  // request id -> URL
        browser.listen(sessionId, (method, params) => this.event(method, params));
    }

    async start() {
        await Promise.all(['Page.enable', 'Runtime.enable', 'Log.enable', 'Network.enable'].map((m) => this.send(m)));
    }

    send(method, params = {}, timeoutMs = 60000) {
        return this.browser.send(method, params, this.sessionId, timeoutMs);
    }

    event(method, params) {
        switch (method) {
        case 'Runtime.consoleAPICalled':
            if (params.type === 'error' || params.type === 'assert')
                this.problems.push(`console.${params.type}: ` +
                                   params.args.map((a) => a.value ?? a.description ?? a.type).join(' '));
            break;
        case 'Runtime.exceptionThrown': {
            const d = params.exceptionDetails;
            this.problems.push(`uncaught: ${d.exception?.description ?? d.text} (${d.url ?? ''}:${d.lineNumber})`);
            break;
        }
        case 'Log.entryAdded':
            if (params.entry.level === 'error')
                this.problems.push(`log: ${params.entry.text} ${params.entry.url ?? ''}`);
            break;
        case 'Network.requestWillBeSent':
            this.requests.set(params.requestId, params.request.url);
            break;
        case 'Network.responseReceived':
            if (params.response.status >= 400)
                this.problems.push(`request ${params.response.url} answered ${params.response.status}`);
            break;
        case 'Network.loadingFailed':
            if (!params.canceled)
                this.problems.push(`request ${this.requests.get(params.requestId) ?? params.requestId} failed: ` +
                                   params.errorText);
            break;
        }
    }

    async setViewport(width, height, deviceScaleFactor = 1) {
        await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
    }

    async goto(url) {
        const result = await this.send('Page.navigate', { url });
        if (result.errorText) throw new Error(`could not open ${url}: ${result.errorText}`);
    }

    // The value of a page expression (awaited when it is a promise); a thrown error is raised here.
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate',
            { expression, returnByValue: true, awaitPromise: true });
        if (exceptionDetails)
            throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        return result.value;
    }

    // Polls `expression` until it is neither null nor undefined nor false; `what` names it in the
    // error raised after `timeoutMs`, or as soon as `giveUp()` names a reason.
    async waitFor(expression, timeoutMs, what, giveUp = () => null) {
        const until = Date.now() + timeoutMs;
        for (;;) {
            const reason = giveUp();
            if (reason) throw new Error(`${what}: not to come, ${reason}`);
            const value = await this.evaluate(expression).catch(() => undefined);
            if (value !== undefined && value !== null && value !== false) return value;
            if (Date.now() > until) throw new Error(`${what}: not within ${timeoutMs / 1000} s`);
            await new Promise((r) => setTimeout(r, 100));
        }
    }

    async screenshot() {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }

    async close() {
        await this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
    }
}
