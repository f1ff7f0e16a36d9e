// The page in a real browser (Debian's chromium, headless), against the
// command line built from the same sources: the bytes the page offers for
// download, and its preview, must be the command line's.
// Usage: node browser-test.mjs SITE-DIR PIXMILL-CLI
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [site, cli] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !cli) {
  console.error('usage: node browser-test.mjs SITE-DIR PIXMILL-CLI');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pixmill-web-'));

// --- Pictures, made here.
function bmp24(w, h, pixel) {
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
  out.writeUInt32LE(row * h, 34);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const [r, g, b] = pixel(x, y);
      const at = 54 + (h - 1 - y) * row + x * 3;
      out[at] = b;
      out[at + 1] = g;
      out[at + 2] = r;
    }
  }
  return out;
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}
function png(w, h, pixel) {
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) raw.set(pixel(x, y), y * (w * 3 + 1) + 1 + x * 3);
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;  // bits
  ihdr[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// Smooth ramps, hard edges and a few saturated patches: every converter
// has choices to make.
const scene = (x, y) => {
  const r = (x * 255 / 255) & 255;
  const g = (y * 255 / 211) & 255;
  const b = (128 + 127 * Math.sin(x / 11 + y / 17)) & 255;
  if ((x >> 5) % 3 === 0 && (y >> 5) % 2 === 1) return [230, 40, 30];
  return [r, g, b];
};
const files = {
  classic: path.join(work, 'scene.bmp'),
  png: path.join(work, 'exact.png'),
  jpeg: path.join(work, 'photo.jpg'),
  gif: path.join(work, 'drawing.gif'),
  notPicture: path.join(work, 'notes.txt'),
  damaged: path.join(work, 'damaged.png'),
  huge: path.join(work, 'huge.bmp'),
  large: path.join(work, 'large.jpg'),
};
// 256 x 192: a size every mode takes as it is, the MSX1 ones too.
fs.writeFileSync(files.classic, bmp24(256, 192, scene));
fs.writeFileSync(files.png, png(256, 192, scene));
execFileSync('convert', [files.png, '-resize', '320x240!', '-quality', '90', files.jpeg]);
execFileSync('convert', [files.png, '-resize', '200x150!', '-colors', '64', files.gif]);
fs.writeFileSync(files.notPicture, 'not a picture\n');
// Past the largest file read, without taking the disk space (sparse).
fs.writeFileSync(files.huge, 'BM');
fs.truncateSync(files.huge, 257 * 1024 * 1024);
fs.writeFileSync(files.damaged, Buffer.concat([fs.readFileSync(files.png).subarray(0, 60), Buffer.alloc(200, 0x5A)]));
execFileSync('convert', ['-size', '4000x3000', 'gradient:#204080-#f0c020', '-quality', '85', files.large]);

// --- The command line.
function cliOutputs(file, words, env = {}) {
  const folder = fs.mkdtempSync(path.join(work, 'cli-'));
  let failure = null;
  try {
    // Run beside the file and given its bare name, as the page names it.
    execFileSync(cli, [...words, '-q', '-d', folder, path.basename(file)],
      {cwd: path.dirname(file), env: {...process.env, ...env}, stdio: 'pipe'});
  } catch (error) {
    failure = String(error.stdout) + String(error.stderr);
  }
  const outputs = {};
  for (const name of fs.readdirSync(folder)) outputs[name] = fs.readFileSync(path.join(folder, name));
  return {folder, outputs, failure};
}

// --- A static server of the site on 127.0.0.1.
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = path.join(site, name === '/' ? 'index.html' : name);
  if (!file.startsWith(site) || !fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage'],
});

let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passes++;
  } else {
    failures++;
    console.error(`FAIL: ${what}${detail ? `\n  ${detail}` : ''}`);
  }
}

async function openPage(query = '') {
  const page = await browser.newPage();
  page.on('pageerror', (error) => check(false, 'no script error on the page', String(error)));
  await page.goto(address + query);
  await page.waitForSelector('html[data-ready=true]', {timeout: 60000});
  return page;
}

async function idle(page) {
  await page.waitForFunction(() => document.documentElement.dataset.idle === 'true' &&
    [...document.querySelectorAll('#files li')].every((li) => li.dataset.state === 'done' || li.dataset.state === 'failed'),
  {timeout: 120000});
}

async function addFile(page, file) {
  const input = await page.$('#file-input');
  await input.uploadFile(file);
}

async function selectFile(page, name) {
  await page.evaluate((name) => {
    const li = [...document.querySelectorAll('#files li')].find((l) => l.querySelector('.name').textContent === name);
    li.click();
  }, name);
}

async function setOption(page, flag, value) {
  await page.select(`[id="opt${flag}"]`, value);
}

// The downloads offered for a file: name -> bytes.
async function downloads(page, name) {
  const list = await page.evaluate(async (name) => {
    const li = [...document.querySelectorAll('#files li')].find((l) => l.querySelector('.name').textContent === name);
    const out = [];
    for (const a of li.querySelectorAll('.downloads a')) {
      const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      out.push([a.download, btoa(text)]);
    }
    return out;
  }, name);
  return Object.fromEntries(list.map(([n, b]) => [n, Buffer.from(b, 'base64')]));
}

function sameFiles(page, cliFiles, what) {
  const a = Object.keys(page).sort();
  const b = Object.keys(cliFiles).sort();
  check(a.join() === b.join(), `${what}: the same files`, `page ${a} / command line ${b}`);
  for (const name of b) {
    if (page[name]) check(page[name].equals(cliFiles[name]), `${what}: ${name} byte for byte`);
  }
}

// The preview canvas against `pixmill-cli view` of the command line's
// file: each preview pixel shows the picture pixel under it as the viewer
// decodes it (one pixel a screen pixel), over the picture's area.
async function samePreviewAsViewer(page, screenFile, what) {
  const pngFile = path.join(work, 'view.png');
  execFileSync(cli, ['view', '--scale', '1', '-o', pngFile, screenFile], {stdio: 'pipe'});
  const viewed = fs.readFileSync(pngFile).toString('base64');
  const result = await page.evaluate(async (viewed) => {
    const bytes = Uint8Array.from(atob(viewed), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes]), {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const off = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = off.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const want = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const canvas = document.getElementById('preview');
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const width = Number(canvas.dataset.width);  // the picture's size in screen pixels
    const height = Number(canvas.dataset.height);
    if (width > bitmap.width || height > bitmap.height) return `picture ${width} x ${height} beyond the screen`;
    for (let y = 0; y < canvas.height; y++) {
      for (let x = 0; x < canvas.width; x++) {
        const from = 4 * (Math.floor(y * height / canvas.height) * bitmap.width + Math.floor(x * width / canvas.width));
        const at = 4 * (y * canvas.width + x);
        for (let c = 0; c < 3; c++) {
          if (want[from + c] !== got[at + c]) return `first difference at (${x}, ${y}): ${got[at + c]} not ${want[from + c]}`;
        }
      }
    }
    return '';
  }, viewed);
  check(result === '', `${what}: preview equals the viewer's picture`, result);
}

try {
  const page = await openPage('?lang=en');
  const modes = await page.evaluate(() => [...document.getElementById('opt--screen').options].map((o) => o.value));
  check(modes.length >= 9, 'every mode offered', modes.join());

  // The classic bitmap and an exact-size PNG in every mode: the page's bytes
  // are the command line's, and so is its preview.
  for (const [file, name] of [[files.classic, 'scene.bmp'], [files.png, 'exact.png']]) {
    await addFile(page, file);
    await idle(page);
    await selectFile(page, name);
    for (const mode of modes) {
      await setOption(page, '--screen', mode);
      await idle(page);
      const cliRun = cliOutputs(file, ['-s', mode]);
      sameFiles(await downloads(page, name), cliRun.outputs, `${name} in SCREEN ${mode}`);
      const first = Object.keys(cliRun.outputs).sort()[0];
      if (first && !first.includes('.S61') && !first.includes('.S71')) {
        await samePreviewAsViewer(page, path.join(cliRun.folder, first), `${name} in SCREEN ${mode}`);
      }
    }
  }

  // Options from the tables reach the converter: a dither, a method, the
  // MSX names and the test bitmap, checked against the same words typed.
  await selectFile(page, 'scene.bmp');
  await setOption(page, '--screen', '5');
  await setOption(page, '--dither', 'floyd');
  await setOption(page, '--method', 'E');
  await setOption(page, '--names', 'msx');
  await page.click('[id="opt--test-bmp"]');
  await idle(page);
  sameFiles(await downloads(page, 'scene.bmp'),
    cliOutputs(files.classic, ['-s', '5', '--dither', 'floyd', '-m', 'E', '--names', 'msx', '--test-bmp']).outputs,
    'scene.bmp with a dither, method E, MSX names and the test bitmap');
  await page.click('[id="opt--test-bmp"]');
  // SCREEN 2 with its tiles shared and 15 colours chosen for the picture.
  await setOption(page, '--screen', '2');
  await setOption(page, '--tiles', 'unique');
  await setOption(page, '--msx1-palette', 'picture');
  await idle(page);
  sameFiles(await downloads(page, 'scene.bmp'),
    cliOutputs(files.classic, ['-s', '2', '--dither', 'floyd', '--tiles', 'unique', '--msx1-palette', 'picture']).outputs,
    'scene.bmp in SCREEN 2 with shared tiles and its own colours');
  await setOption(page, '--tiles', 'each');
  await setOption(page, '--msx1-palette', 'msx2');
  await setOption(page, '--screen', '5');
  await setOption(page, '--dither', 'none');
  await setOption(page, '--method', 'A');
  await setOption(page, '--names', 'classic');

  // A new choice while a conversion runs: the one in flight is dropped and
  // the result is the last choice's.
  await setOption(page, '--screen', '12');
  await setOption(page, '--screen', '8');
  await idle(page);
  sameFiles(await downloads(page, 'scene.bmp'), cliOutputs(files.classic, ['-s', '8', '--dither', 'none']).outputs,
    'the last of two quick choices');
  await setOption(page, '--dither', '');

  // A JPEG and a GIF are decoded by the browser and converted.
  for (const [file, name] of [[files.jpeg, 'photo.jpg'], [files.gif, 'drawing.gif']]) {
    await addFile(page, file);
    await idle(page);
    const state = await page.evaluate((name) => {
      const li = [...document.querySelectorAll('#files li')].find((l) => l.querySelector('.name').textContent === name);
      return [li.dataset.state, li.querySelectorAll('.downloads a').length];
    }, name);
    check(state[0] === 'done' && state[1] === 1, `${name} converted`, state.join());
  }

  // A file that is not a picture and one too large to be read show the
  // command line's message, a damaged PNG the command line's words before
  // the reason (the decoder's own), and the page goes on with the others.
  const refused = [[files.notPicture, 'notes.txt', true], [files.damaged, 'damaged.png', false],
    [files.huge, 'huge.bmp', true]];
  for (const [file, name, whole] of refused) {
    await addFile(page, file);
    await idle(page);
    const [state, shown] = await page.evaluate((name) => {
      const li = [...document.querySelectorAll('#files li')].find((l) => l.querySelector('.name').textContent === name);
      return [li.dataset.state, li.querySelector('.state').textContent];
    }, name);
    const cliMessage = cliOutputs(file, ['-s', '8']).failure || '';
    const expected = whole ? shown : shown.slice(0, shown.indexOf(': ') + 2);
    check(state === 'failed' && shown !== '' && cliMessage.includes(expected), `${name} shows its message`,
      `${state}: ${shown} / ${cliMessage}`);
  }
  await selectFile(page, 'scene.bmp');
  await setOption(page, '--screen', '7');
  await idle(page);
  sameFiles(await downloads(page, 'scene.bmp'), cliOutputs(files.classic, ['-s', '7']).outputs,
    'scene.bmp after the refused file');

  // All of it as one zip: every entry present, its CRC right.
  const zipped = await page.evaluate(async () => {
    const all = [];
    for (const li of document.querySelectorAll('#files li')) {
      for (const a of li.querySelectorAll('.downloads a')) {
        all.push({name: a.download, bytes: new Uint8Array(await (await fetch(a.href)).arrayBuffer())});
      }
    }
    const zip = storedZip(all);
    let text = '';
    for (const b of zip) text += String.fromCharCode(b);
    return [btoa(text), all.map((f) => f.name)];
  });
  const zipFile = path.join(work, 'all.zip');
  fs.writeFileSync(zipFile, Buffer.from(zipped[0], 'base64'));
  const listed = execFileSync('python3', ['-c',
    'import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\nprint("\\n".join(z.namelist()))',
    zipFile]).toString().trim().split('\n');
  check(listed.join() === zipped[1].join() && listed.length >= 5, 'the zip holds every download, CRCs right',
    listed.join());
  await page.close();

  // Japanese: the page's texts and the messages follow the browser's language.
  const ja = await openPage('?lang=ja');
  await addFile(ja, files.notPicture);
  await idle(ja);
  const jaMessage = await ja.evaluate(() => document.querySelector('#files li .state').textContent);
  const jaCli = cliOutputs(files.notPicture, ['-s', '8'], {LANGUAGE: 'ja', LANG: 'ja_JP.UTF-8', LC_ALL: 'ja_JP.UTF-8'});
  check(jaMessage !== '' && jaCli.failure.includes(jaMessage) && /[\u3040-\u30ff]/.test(jaMessage), 'the message in Japanese',
    `${jaMessage} / ${jaCli.failure}`);
  await ja.close();

  // A 4000 x 3000 JPEG: the page's thread never stops for 100 ms or more
  // while the worker decodes, scales and converts it.
  const large = await openPage('?lang=en');
  await large.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
    }).observe({type: 'longtask'});
  });
  await addFile(large, files.large);
  await idle(large);
  const [longest, largeState] = await large.evaluate(() => [window.longest, document.querySelector('#files li').dataset.state]);
  check(largeState === 'done', 'the 4000 x 3000 JPEG converted', largeState);
  check(longest < 100, 'the page never froze while it converted', `longest task ${longest} ms`);
  await large.close();
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
console.log(`browser tests: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
