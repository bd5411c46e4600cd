// Comparing the browser's picture of a moment with the desktop renderer's picture of the same one.
//
// The two never agree pixel for pixel: the browser and SDL_ttf rasterise text differently, and art
// scaled by another path lands half a pixel apart at its edges. Neither says the page is wrong. A
// board that sits elsewhere, a picture missing or stretched, or a frame drawn at CSS size and
// blown up on a high-DPI screen are wrong.
//
// Both pictures are first blurred a little (a 3 × 3 box, which melts glyph outlines and edges a
// pixel apart into the same soft ramp); then pixelmatch marks the pixels whose colour still
// differs visibly (YIQ distance above kThreshold) and that its anti-aliasing detection does not
// explain. The page's picture fails when
//   - more than kMaxDifferent (0.5 %) of all its pixels differ: the layout is off, or
//   - more than kMaxPatchDifferent (30 %) of the pixels of some square patch differ, the patch a
//     tenth of the shorter side (a board cell or a button): one picture is missing or wrong.
// Measured on the desktop renderer's own pictures of the lobby and level 1 at 844 × 390: its 2×
// picture scaled down against its 1× one, whose text and art are rasterised apart as a browser's
// are, differs in 0.2 % of the pixels and 12 % of the worst patch; the picture shifted by 2 pixels
// in 5 % and 30-60 %; one chip of the board blanked at 1920 × 1080 in 0.3 % and 49 %.
//
// A high-DPI picture must also keep kMinDetail (75 %) of the desktop picture's fine detail (see
// detail()): scaling a 1× frame up to 2× leaves 45-50 % of it when smooth and none when pixels
// are doubled.
import { readFileSync, writeFileSync } from 'node:fs';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';

export const kThreshold = 0.12;
export const kMaxDifferent = 0.005;
export const kPatch = 0.1;
export const kMaxPatchDifferent = 0.3;
export const kMinDetail = 0.75;

export function readPng(file) {
    return PNG.sync.read(readFileSync(file));
}

export function decodePng(buffer) {
    return PNG.sync.read(buffer);
}

export function writePng(file, picture) {
    writeFileSync(file, PNG.sync.write(picture));
}

function blank(width, height) {
    return { width, height, data: Buffer.alloc(width * height * 4) };
}

// Each pixel the mean of its 3 × 3 neighbourhood (clamped at the borders).
export function boxBlur(picture) {
    const { width, height, data } = picture;
    const out = blank(width, height);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const sum = [0, 0, 0, 0];
            let n = 0;
            for (let dy = -1; dy <= 1; ++dy) {
                const yy = y + dy;
                if (yy < 0 || yy >= height) continue;
                for (let dx = -1; dx <= 1; ++dx) {
                    const xx = x + dx;
                    if (xx < 0 || xx >= width) continue;
                    const i = (yy * width + xx) * 4;
                    for (let c = 0; c < 4; ++c) sum[c] += data[i + c];
                    ++n;
                }
            }
            const o = (y * width + x) * 4;
            for (let c = 0; c < 4; ++c) out.data[o + c] = Math.round(sum[c] / n);
        }
    }
    return out;
}

// The picture at 1 / factor of its size, each pixel the mean of the factor × factor block it
// covers (what a screen showing the device pixels at CSS size would blend them to).
export function downscale(picture, factor) {
    const width = Math.floor(picture.width / factor), height = Math.floor(picture.height / factor);
    const out = blank(width, height);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const sum = [0, 0, 0, 0];
            for (let dy = 0; dy < factor; ++dy)
                for (let dx = 0; dx < factor; ++dx) {
                    const i = ((y * factor + dy) * picture.width + x * factor + dx) * 4;
                    for (let c = 0; c < 4; ++c) sum[c] += picture.data[i + c];
                }
            const o = (y * width + x) * 4;
            for (let c = 0; c < 4; ++c) out.data[o + c] = Math.round(sum[c] / (factor * factor));
        }
    }
    return out;
}

// Twice the picture's size, bilinear, pixel centres kept in place.
function upscale2(picture) {
    const { width, height, data } = picture;
    const out = blank(width * 2, height * 2);
    for (let y = 0; y < out.height; ++y) {
        const fy = Math.min(height - 1, Math.max(0, (y + 0.5) / 2 - 0.5));
        const y0 = Math.floor(fy), y1 = Math.min(height - 1, y0 + 1), ay = fy - y0;
        for (let x = 0; x < out.width; ++x) {
            const fx = Math.min(width - 1, Math.max(0, (x + 0.5) / 2 - 0.5));
            const x0 = Math.floor(fx), x1 = Math.min(width - 1, x0 + 1), ax = fx - x0;
            for (let c = 0; c < 4; ++c) {
                const at = (xx, yy) => data[(yy * width + xx) * 4 + c];
                out.data[(y * out.width + x) * 4 + c] = Math.round(
                    (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) +
                    (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay);
            }
        }
    }
    return out;
}

// Two measures of the detail that only a frame drawn at the device's full resolution has, each the
// mean size of a colour channel's departure:
//   lost     from the picture brought to half size and back (bilinear): a frame drawn at half
//            size and scaled up smoothly has little to lose
//   inBlocks from the mean of each 2 × 2 block: a frame scaled up by doubling pixels has none
// Each is compared with the desktop picture's own, which is drawn at the full resolution.
export function detail(picture) {
    const { width, height, data } = picture;
    const back = upscale2(downscale(picture, 2));
    let lost = 0, inBlocks = 0;
    for (let y = 0; y + 1 < height; y += 2) {
        for (let x = 0; x + 1 < width; x += 2) {
            for (let c = 0; c < 3; ++c) {
                const i = [(y * width + x) * 4 + c, (y * width + x + 1) * 4 + c,
                           ((y + 1) * width + x) * 4 + c, ((y + 1) * width + x + 1) * 4 + c];
                const mean = (data[i[0]] + data[i[1]] + data[i[2]] + data[i[3]]) / 4;
                for (const j of i) {
                    inBlocks += Math.abs(data[j] - mean);
                    lost += Math.abs(data[j] - back.data[j]);
                }
            }
        }
    }
    const n = Math.floor(width / 2) * Math.floor(height / 2) * 12;
    return { lost: lost / n, inBlocks: inBlocks / n };
}

// The smaller of the two measures' shares of the reference's: 1 as sharp, 0 no fine detail at all.
export function detailShare(actual, reference) {
    const a = detail(actual), r = detail(reference);
    return Math.min(a.lost / r.lost, a.inBlocks / r.inBlocks);
}

// {share, patch, diff}: the share of pixels that differ after the blur, the square patch (a tenth
// of the picture's shorter side) where they are densest ({x, y, size, share}), and a picture of
// where they are (red on a faded copy). Pictures of different sizes are an error, not a difference.
export function compare(actual, expected) {
    if (actual.width !== expected.width || actual.height !== expected.height)
        throw new Error(`the pictures' sizes differ: ${actual.width} × ${actual.height} against ` +
                        `${expected.width} × ${expected.height}`);
    const { width, height } = actual;
    const a = boxBlur(actual).data, b = boxBlur(expected).data;
    const diff = blank(width, height);
    const different = pixelmatch(a, b, diff.data, width, height,
                                 { threshold: kThreshold, includeAA: false, alpha: 0.3 });
    const mask = blank(width, height);
    pixelmatch(a, b, mask.data, width, height, { threshold: kThreshold, includeAA: false, diffMask: true,
                                               aaColor: [0, 0, 0], diffColor: [255, 0, 0] });
    return { share: different / (width * height), patch: densestPatch(mask), diff };
}

// The square of side a tenth of the shorter side with the most red pixels of `mask`, by a table of
// running sums (every position, not a grid, so a small wrong picture is not split between tiles).
function densestPatch(mask) {
    const { width, height, data } = mask;
    const size = Math.max(8, Math.round(Math.min(width, height) * kPatch));
    const stride = width + 1;
    const sums = new Float64Array(stride * (height + 1));
    for (let y = 0; y < height; ++y) {
        let row = 0;
        for (let x = 0; x < width; ++x) {
            const i = (y * width + x) * 4;
            if (data[i + 3] && data[i] === 255 && data[i + 1] === 0) ++row;
            sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
        }
    }
    const best = { x: 0, y: 0, size, share: 0 };
    for (let y = 0; y + size <= height; ++y) {
        for (let x = 0; x + size <= width; ++x) {
            const n = sums[(y + size) * stride + x + size] - sums[y * stride + x + size] -
                      sums[(y + size) * stride + x] + sums[y * stride + x];
            if (n > best.share * size * size) Object.assign(best, { x, y, share: n / (size * size) });
        }
    }
    return best;
}
