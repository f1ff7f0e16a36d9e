// docs/web.png: the page with two pictures converted, a drawing in SCREEN 5
// with its palette and a photograph the browser decoded (WebP).
// Usage: make web && node tools/web-screenshot.mjs DRAWING.bmp PHOTO OUT.png
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from '../web/tests/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';

const [drawing, photo, out] = process.argv.slice(2);
const site = path.resolve('build-web');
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
const page = await browser.newPage();
await page.setViewport({width: 1280, height: 760});
await page.goto(`http://127.0.0.1:${server.address().port}/?lang=en`);
await page.waitForSelector('html[data-ready=true]');
await page.select('[id="opt--screen"]', '5');
await page.select('[id="opt--dither"]', 'floyd');
await (await page.$('#file-input')).uploadFile(path.resolve(photo), path.resolve(drawing));
const idle = () => page.waitForFunction(() => document.documentElement.dataset.idle === 'true' &&
  [...document.querySelectorAll('#files li')].every((li) => li.dataset.state === 'done'), {timeout: 120000});
await idle();
await page.evaluate(() => document.querySelectorAll('#files li')[1].click());
await idle();
await page.screenshot({path: out});
await browser.close();
server.close();
