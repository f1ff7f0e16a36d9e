// The page's conversion against the command line's, run by hand:
//   make build web && node bench/web-bench.mjs [build-web] [build/pixmill-cli]
// Converts one 256 x 212 picture in SCREEN 5 and 12, in chromium headless
// (the page's worker: the bitmap read, the conversion and the files copied
// out) and with the command line (the whole process), and prints the median
// and the fastest of each run and their ratios. Then the processor time of
// each, which a machine others share disturbs far less than the clock: the
// module's under Node.js (the same engine as chromium's) and the command
// line's whole process (perf stat, Debian's linux-perf). The npm packages are the browser tests' (web/tests).
import {execFileSync, spawnSync} from 'node:child_process';
import {createRequire} from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from '../web/tests/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';

const site = path.resolve(process.argv[2] || 'build-web');
const cli = path.resolve(process.argv[3] || 'build/pixmill-cli');
const runs = 15;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pixmill-web-bench-'));

// A 24-bit bitmap of ramps, a wave and patches: the converters' usual work.
function picture(w, h) {
  const row = Math.ceil((w * 3) / 4) * 4;
  const out = Buffer.alloc(54 + row * h);
  out.write('BM', 0);
  out.writeUInt32LE(out.length, 2);
  out.writeUInt32LE(54, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(w, 18);
  out.writeInt32LE(h, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(24, 28);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const at = 54 + (h - 1 - y) * row + x * 3;
      const patch = (x >> 5) % 3 === 0 && (y >> 5) % 2 === 1;
      out[at + 2] = patch ? 230 : x;
      out[at + 1] = patch ? 40 : (y * 255 / 211) | 0;
      out[at] = patch ? 30 : (128 + 127 * Math.sin(x / 11 + y / 17)) | 0;
    }
  }
  return out;
}
const source = path.join(work, 'bench.bmp');
fs.writeFileSync(source, picture(256, 212));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const summary = (values) => ({median: median(values), fastest: Math.min(...values)});

function cliMilliseconds(mode) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const started = process.hrtime.bigint();
    execFileSync(cli, ['-q', '-s', mode, '-d', work, source]);
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  return summary(times);
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://x').pathname;
  const file = path.join(site, name === '/' ? 'index.html' : name);
  if (!file.startsWith(site) || !fs.existsSync(file)) return response.writeHead(404).end();
  response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox']});
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('html[data-ready=true]');
  const bytes = fs.readFileSync(source).toString('base64');
  console.log('mode  page median / fastest (ms)  command line median / fastest (ms)  ratio median / fastest');
  for (const mode of ['5', '12']) {
    const page_ms = await page.evaluate(async (bytes, mode, runs) => {
      const file = new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], 'bench.bmp');
      const worker = new Worker('worker.js');
      const module = await WebAssembly.compileStreaming(fetch('pixmill.wasm'));
      const reply = () => new Promise((resolve) => { worker.onmessage = (e) => resolve(e.data); });
      worker.postMessage({init: module, language: 'en'});
      await reply();
      const times = [];
      for (let i = 0; i <= runs; i++) {  // the first run warms up
        worker.postMessage({id: i, file, name: 'bench.bmp', words: ['--screen', mode]});
        const {result} = await reply();
        if (i > 0) times.push(result.milliseconds);
      }
      worker.terminate();
      return times;
    }, bytes, mode, runs);
    const web = summary(page_ms);
    const native = cliMilliseconds(mode);
    const f = (v) => v.toFixed(1);
    console.log(`${mode.padStart(4)}  ${f(web.median)} / ${f(web.fastest)}  ${f(native.median)} / ${f(native.fastest)}  ` +
      `${(web.median / native.median).toFixed(2)} / ${(web.fastest / native.fastest).toFixed(2)}`);
  }
} finally {
  await browser.close();
  server.close();
}

// Processor time: the module's conversions under Node.js, given the .wasm
// bytes, and the command line's whole process under perf stat.
const createPixmill = createRequire(import.meta.url)(path.join(site, 'pixmill.js'));
const pixmill = await createPixmill({wasmBinary: fs.readFileSync(path.join(site, 'pixmill.wasm'))});
const text = (t) => {
  const size = pixmill.lengthBytesUTF8(t) + 1;
  const at = pixmill._pm_alloc(size);
  pixmill.stringToUTF8(t, at, size);
  return at;
};
pixmill._pm_language(text('en'));
const bytes = fs.readFileSync(source);
const at = pixmill._pm_alloc(bytes.length);
pixmill.HEAPU8.set(bytes, at);
console.log('mode  module CPU median / fastest (ms)  command line CPU (ms)  ratio median');
for (const mode of ['5', '12']) {
  const words = text(`--screen\n${mode}`);
  const times = [];
  for (let i = 0; i <= runs; i++) {
    const before = process.cpuUsage();
    pixmill._pm_convert(at, bytes.length, 0, 0, text('bench.bmp'), words);
    const used = process.cpuUsage(before);
    if (i > 0) times.push((used.user + used.system) / 1000);
  }
  const module = summary(times);
  const perf = spawnSync('perf', ['stat', '-r', String(runs), '-x,', '-e', 'task-clock', cli, '-q', '-s', mode, '-d', work,
    source], {encoding: 'utf8'});
  const native = perf.status === 0 ? Number(perf.stderr.trim().split('\n').pop().split(',')[0]) : NaN;
  console.log(`${mode.padStart(4)}  ${module.median.toFixed(1)} / ${module.fastest.toFixed(1)}  ` +
    `${Number.isNaN(native) ? '(no perf)' : native.toFixed(1)}  ${(module.median / native).toFixed(2)}`);
}
fs.rmSync(work, {recursive: true, force: true});
