// The page: files in, options from the converter's own tables, the preview,
// the downloads. Decoding and converting run in a worker (worker.js); the
// page's thread only lays out controls, draws the preview and zips files.
'use strict';

const language = (new URLSearchParams(location.search).get('lang') || navigator.language || 'en')
  .toLowerCase().startsWith('ja') ? 'ja' : 'en';
const $ = (id) => document.getElementById(id);

const state = {
  tables: null,
  texts: {},
  files: [],        // {file, name, result, generation, state}
  selected: -1,
  generation: 0,    // a new set of options or files: older results are stale
  showSource: false,
};

const tr = (english) => state.texts[english] || english;

// --- The worker: one conversion at a time. A new request while one runs
// ends that worker and starts another, so a click never waits for a
// conversion nobody wants any more. The compiled module is handed over, so a
// fresh worker starts at once.
const wasmModule = WebAssembly.compileStreaming(fetch('pixmill.wasm'));
let worker = null;
let running = null;   // the conversion in flight: {id, resolve, reject}
let nextId = 1;
let workerReady = null;

// A fresh worker; resolves with the tables once its module runs.
function startWorker() {
  worker = new Worker('worker.js');
  const mine = worker;
  return new Promise((resolve, reject) => {
    worker.onmessage = (event) => {
      const reply = event.data;
      if (reply.tables) {
        resolve(reply);
        return;
      }
      if (!running || reply.id !== running.id || mine !== worker) return;
      const done = running;
      running = null;
      if (reply.failed) {
        // The module failed in itself: the next file gets a fresh one.
        restartWorker();
        done.reject(new Error(reply.failed));
      } else {
        done.resolve(reply);
      }
    };
    worker.onerror = (event) => {
      reject(new Error(event.message));
      if (running && mine === worker) {
        const done = running;
        running = null;
        restartWorker();
        done.reject(new Error(event.message));
      }
    };
    wasmModule.then((module) => mine.postMessage({init: module, language}), reject);
  });
}

function restartWorker() {
  worker.terminate();
  workerReady = startWorker();
}

// Ends the conversion in flight, if any, and the worker running it.
function cancelRunning() {
  if (!running) return;
  const cancelled = running;
  running = null;
  restartWorker();
  cancelled.reject(new Error('cancelled'));
}

async function ask(request) {
  await workerReady;
  return new Promise((resolve, reject) => {
    running = {id: nextId++, resolve, reject};
    worker.postMessage({...request, id: running.id});
  });
}

// --- Controls, made from the tables.
const controls = {};  // flag -> element

function option(select, value, caption) {
  const o = document.createElement('option');
  o.value = value;
  o.textContent = caption;
  select.append(o);
  return o;
}

function addRow(labelText, element, flag) {
  const label = document.createElement('label');
  label.textContent = labelText;
  label.htmlFor = element.id = 'opt' + flag;
  $('controls').append(label, element);
  controls[flag] = element;
  element.addEventListener('change', optionsChanged);
}

function buildControls() {
  const t = state.tables;
  const screen = document.createElement('select');
  for (const mode of t.modes) option(screen, mode.word, mode.caption);
  screen.value = t.defaultMode;
  addRow(tr('Screen mode'), screen, '--screen');
  const colours = document.createElement('select');
  addRow(tr('Colours'), colours, '--colors');
  for (const choice of t.choices) {
    const select = document.createElement('select');
    if (choice.default === null) option(select, '', tr('(default)'));
    for (const value of choice.values) {
      option(select, value.word, value.caption === value.word ? value.word : `${value.caption} (${value.word})`);
    }
    select.value = choice.default === null ? '' : choice.default;
    addRow(choice.label, select, choice.flag);
  }
  const background = document.createElement('input');
  background.type = 'color';
  background.value = '#000000';
  addRow(tr('Background'), background, '--background');
  const lines = document.createElement('input');
  lines.type = 'number';
  lines.min = 1;
  lines.max = 256;
  lines.placeholder = tr('(default)');
  addRow(tr('Lines'), lines, '--lines');
  for (const s of t.switches) {
    const label = document.createElement('label');
    label.className = 'check';
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = s.default;
    box.id = 'opt' + s.on;
    box.addEventListener('change', optionsChanged);
    label.append(box, ' ' + s.label);
    $('controls').append(label);
    controls[s.on] = box;
  }
  fitControlsToMode();
}

function currentMode() {
  return state.tables.modes.find((m) => m.word === controls['--screen'].value);
}

// Only the options the mode uses are offered; the others keep their value.
function fitControlsToMode() {
  const mode = currentMode();
  const colours = controls['--colors'];
  const kept = colours.value;
  colours.replaceChildren();
  option(colours, '', tr('(default)'));
  for (let n = mode.minColors; n <= mode.maxColors; n++) option(colours, String(n), String(n));
  colours.value = [...colours.options].some((o) => o.value === kept) ? kept : '';
  const show = (flag, on) => {
    const element = controls[flag];
    element.disabled = !on;
    const row = element.closest('label.check') || element;
    row.hidden = !on;
    if (!element.closest('label.check')) document.querySelector(`label[for="${element.id}"]`).hidden = !on;
  };
  show('--colors', mode.maxColors > 0);
  for (const flag of ['--method', '--force-white', '--tile', '--black0']) show(flag, mode.paletteOptions);
  show('--interlace', mode.interlace);
  show('--msx1-palette', mode.msx1);
  show('--tiles', mode.tiles);
  const format = state.tables.choices.find((c) => c.flag === '--format');
  const takesLines = format.values.find((v) => v.word === controls['--format'].value).takesLines;
  show('--lines', takesLines);
}

// The command line's words for the options set: only those that differ
// from the start values, so that the words read as a user would type them.
function words() {
  const out = ['--screen', controls['--screen'].value];
  if (!controls['--colors'].disabled && controls['--colors'].value) out.push('--colors', controls['--colors'].value);
  for (const choice of state.tables.choices) {
    const element = controls[choice.flag];
    if (element.disabled || element.value === '' || element.value === choice.default) continue;
    out.push(choice.flag, element.value);
  }
  const background = controls['--background'].value.slice(1);
  if (background !== '000000') out.push('--background', background);
  if (!controls['--lines'].disabled && controls['--lines'].value) out.push('--lines', controls['--lines'].value);
  for (const s of state.tables.switches) {
    const box = controls[s.on];
    if (box.disabled || box.checked === s.default) continue;
    if (box.checked) out.push(s.on);
    else if (s.off) out.push(s.off);
  }
  return out;
}

// --- Files and conversions.
function optionsChanged(event) {
  if (event && (event.target === controls['--screen'] || event.target === controls['--format'])) fitControlsToMode();
  state.generation++;
  $('usage').textContent = '';
  convertAll();
}

function addFiles(list) {
  for (const file of list) state.files.push({file, name: file.name, result: null, generation: -1, state: 'waiting'});
  if (state.selected < 0 && state.files.length) state.selected = 0;
  renderFiles();
  convertAll();
}

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

let converting = false;
let again = false;

// Converts the selected file first, then the others, each once a generation.
async function convertAll() {
  if (converting) {
    again = true;
    cancelRunning();
    return;
  }
  converting = true;
  try {
    do {
      again = false;
      const generation = state.generation;
      const order = state.files.map((_, i) => i);
      if (state.selected >= 0) order.unshift(...order.splice(state.selected, 1));
      for (const i of order) {
        const entry = state.files[i];
        if (!entry || entry.generation === generation) continue;
        if (again || generation !== state.generation) break;
        entry.state = 'working';
        renderFiles();
        setBusy(true);
        let reply;
        try {
          reply = await ask({file: entry.file, name: entry.name, words: words()});
        } catch (error) {
          if (error.message === 'cancelled') break;
          reply = {result: {message: error.message, files: []}};
        }
        // Each step of taking a result in its own task, so that none of them
        // holds the page up long.
        await nextTask();
        if (generation !== state.generation || !state.files.includes(entry)) break;
        forgetResult(entry);
        entry.result = reply.result;
        entry.generation = generation;
        entry.state = reply.result.usage ? 'waiting' : reply.result.message ? 'failed' : 'done';
        if (reply.result.usage) {
          $('usage').textContent = reply.result.message;
          break;
        }
        renderFiles();
        await nextTask();
        if (state.files.indexOf(entry) === state.selected) showResult();
      }
    } while (again || state.files.some((f) => f.generation !== state.generation && !$('usage').textContent));
  } finally {
    converting = false;
    setBusy(false);
    renderFiles();
  }
}

function setBusy(busy) {
  $('busy').hidden = !busy;
  document.documentElement.dataset.idle = busy ? 'false' : 'true';
}

// A download's address, made once for the file's bytes and given back
// when its result is replaced.
function downloadLink(file) {
  if (!file.url) file.url = URL.createObjectURL(file.blob);
  const a = document.createElement('a');
  a.href = file.url;
  a.download = file.name;
  a.textContent = file.name;
  a.addEventListener('click', (e) => e.stopPropagation());
  return a;
}

function forgetResult(entry) {
  for (const file of (entry.result && entry.result.files) || []) {
    if (file.url) URL.revokeObjectURL(file.url);
  }
  entry.result = null;
}

function renderFiles() {
  const list = $('files');
  list.replaceChildren();
  state.files.forEach((entry, i) => {
    const li = document.createElement('li');
    li.dataset.state = entry.generation === state.generation ? entry.state : entry.state === 'working' ? 'working' : 'waiting';
    if (i === state.selected) li.className = 'selected';
    const name = document.createElement('div');
    name.className = 'name';
    name.textContent = entry.name;
    const line = document.createElement('div');
    line.className = 'state';
    const r = entry.result;
    line.textContent = li.dataset.state === 'working' ? tr('Converting...') : r && !r.usage ? (r.message || r.note || '') : '';
    li.append(name, line);
    if (r && !r.message && entry.generation === state.generation) {
      const downloads = document.createElement('div');
      downloads.className = 'downloads';
      for (const file of r.files) downloads.append(downloadLink(file));
      li.append(downloads);
    }
    li.addEventListener('click', () => {
      state.selected = i;
      renderFiles();
      showResult();
      convertAll();
    });
    list.append(li);
  });
  const ready = state.files.length > 0 && state.files.every((f) => f.generation === state.generation && f.result);
  $('zip').disabled = !ready || !state.files.some((f) => f.result && f.result.files.length);
}

// --- The preview.
function showResult() {
  const entry = state.files[state.selected];
  const canvas = $('preview');
  const r = entry && entry.result;
  $('line').textContent = r && !r.usage ? r.line : '';
  if (!r || !r.previewWidth) {
    canvas.width = canvas.height = 0;
    $('palette').replaceChildren();
    return;
  }
  canvas.width = r.previewWidth;
  canvas.height = r.previewHeight;
  // The picture's size in screen pixels, which the preview shows enlarged.
  canvas.dataset.width = r.width;
  canvas.dataset.height = r.height;
  const pixels = state.showSource ? r.source : r.preview;
  // A canvas kept in memory, not on the graphics processor: drawing the
  // preview is then a copy, and reading it back (the tests do) too.
  canvas.getContext('2d', {willReadFrequently: true}).putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length), r.previewWidth, r.previewHeight), 0, 0);
  applyZoom();
  showPalette(r);
}

// A whole zoom: every preview pixel the same number of screen pixels, so
// the dots stay square and sharp.
function applyZoom() {
  const canvas = $('preview');
  let zoom = Number($('zoom').value);
  if (!zoom) {
    const room = Math.max(200, $('view').clientWidth - 4);
    zoom = Math.max(1, Math.floor(room / Math.max(1, canvas.width)));
  }
  const pixel = zoom / (window.devicePixelRatio || 1);
  canvas.style.width = `${canvas.width * pixel}px`;
  canvas.style.height = `${canvas.height * pixel}px`;
}

function showPalette(r) {
  const strip = $('palette');
  strip.replaceChildren();
  if (!r.colours) return;
  const heading = document.createElement('div');
  heading.textContent = tr('Palette');
  heading.style.flexBasis = '100%';
  strip.append(heading);
  r.colours.forEach((c, i) => {
    const slot = document.createElement('div');
    slot.className = 'slot';
    const swatch = document.createElement('div');
    swatch.className = 'swatch';
    swatch.style.background = `rgb(${c[0]},${c[1]},${c[2]})`;
    const text = document.createElement('div');
    text.textContent = r.levels ? `${i}: ${r.levels[i].join('')}` : String(i);
    slot.title = r.levels ? `R${r.levels[i][0]} G${r.levels[i][1]} B${r.levels[i][2]}` : `#${i}`;
    slot.append(swatch, text);
    strip.append(slot);
  });
}

function downloadZip() {
  const files = [];
  for (const entry of state.files) {
    if (entry.result && !entry.result.message) files.push(...entry.result.files);
  }
  const zip = storedZip(files);
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([zip], {type: 'application/zip'}));
  a.download = 'pixmill.zip';
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

// --- Start.
async function start() {
  document.documentElement.lang = language;
  workerReady = startWorker();
  const reply = await workerReady;
  state.tables = reply.tables;
  state.texts = reply.tables.texts;
  $('tagline').textContent = tr('MSX screen pictures from BMP, PNG, JPEG and GIF files');
  $('drop-text').textContent = tr('Drop files here (several at once)');
  $('open').textContent = tr('Open...');
  $('clear').textContent = tr('Clear');
  $('zip').textContent = tr('Download all (zip)');
  $('privacy').textContent = tr('The pictures never leave this computer: the conversion runs in the page.');
  $('show-source-text').textContent = tr('Source');
  $('zoom-text').textContent = tr('Zoom');
  $('busy').textContent = tr('Converting...');
  option($('zoom'), '0', 'Auto');
  for (const z of [1, 2, 3, 4]) option($('zoom'), String(z), `${z}x`);
  buildControls();

  const drop = $('drop');
  drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    addFiles(e.dataTransfer.files);
  });
  $('open').addEventListener('click', () => $('file-input').click());
  $('file-input').addEventListener('change', (e) => {
    addFiles(e.target.files);
    e.target.value = '';
  });
  $('clear').addEventListener('click', () => {
    cancelRunning();
    state.files.forEach(forgetResult);
    state.files = [];
    state.selected = -1;
    state.generation++;
    renderFiles();
    showResult();
  });
  $('zip').addEventListener('click', downloadZip);
  $('show-source').addEventListener('change', (e) => { state.showSource = e.target.checked; showResult(); });
  $('zoom').addEventListener('change', applyZoom);
  window.addEventListener('resize', applyZoom);
  setBusy(false);
  document.documentElement.dataset.ready = 'true';
}

start().catch((error) => { $('usage').textContent = String(error); });
