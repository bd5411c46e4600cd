// A static server for the site folder on 127.0.0.1 and a port the system picks. Scripts the tests
// write are served from a folder of their own under /webtest-scripts/, so the site folder is only read.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.txt': 'text/plain; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.ttf': 'font/ttf',
    '.woff2': 'font/woff2',
    '.ogg': 'audio/ogg',
    '.wav': 'audio/wav',
    '.mp3': 'audio/mpeg',
};

// The file under `root` that a URL path names, or null for one that climbs out of it.
function fileUnder(root, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath);
    } catch {
        return null;  // a malformed escape names no file
    }
    const relative = normalize(decoded).replace(/^[/\\]+/, '');
    if (relative.split(sep).includes('..')) return null;
    const file = join(root, relative || 'index.html');
    return file.startsWith(root) ? file : null;
}

export async function startServer(siteDir, scriptsDir) {
    const server = createServer((req, res) => {
        const url = new URL(req.url, 'http://127.0.0.1');
        const onScripts = url.pathname.startsWith('/webtest-scripts/');
        const file = onScripts ? fileUnder(scriptsDir, url.pathname.slice('/webtest-scripts'.length))
                               : fileUnder(siteDir, url.pathname);
        let size = -1;
        try {
            if (file && statSync(file).isFile()) size = statSync(file).size;
        } catch { /* a missing file answers 404 below */ }
        if (size < 0) {
            res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        res.writeHead(200, {
            'Content-Type': kTypes[extname(file).toLowerCase()] ?? 'application/octet-stream',
            'Content-Length': size,
            'Cache-Control': 'no-store',
        });
        if (req.method === 'HEAD') res.end();
        else createReadStream(file).pipe(res);
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    const { port } = server.address();
    return {
        origin: `http://127.0.0.1:${port}`,
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(() => resolve());
        }),
    };
}
