// Decoding and converting, away from the page's thread. Messages in:
//   {init: WebAssembly.Module, language}   start; answers {tables}
//   {id, file, name, words}                convert a file with the command line's options
// Answers {id, result} with the files, the preview and the source picture
// as transferred buffers, or {id, failed}.
'use strict';
importScripts('pixmill.js');

let pixmill = null;

function utf8(text) {
  const size = pixmill.lengthBytesUTF8(text) + 1;
  const at = pixmill._pm_alloc(size);
  pixmill.stringToUTF8(text, at, size);
  return at;
}

const copyOut = (at, size) => pixmill.HEAPU8.slice(at, at + size);

// The browser's decoding of a picture: pixels as the file holds them, no
// colour management and no premultiplied alpha. Null when it cannot.
async function decode(file) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(file, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  } catch (error) {
    return null;
  }
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
  return {rgba: pixels.data, width: pixels.width, height: pixels.height};
}

// The last file's picture, kept while options change.
let lastFile = null;
let lastInput = null;

// A bitmap goes to our own reader as bytes, so a classic 24-bit one keeps
// its exact bytes; so does any file with the classic input stage, which
// takes bitmaps alone, and any file the browser cannot decode (the
// converter then says why).
async function input(file, words) {
  if (file === lastFile && lastInput.classic === words.includes('--classic-input')) return lastInput;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const classic = words.includes('--classic-input');
  const isBitmap = bytes.length >= 2 && bytes[0] === 0x42 && bytes[1] === 0x4D;
  let picture = classic || isBitmap ? null : await decode(file);
  if (!picture) picture = {bytes, width: 0, height: 0};
  lastFile = file;
  lastInput = {...picture, classic};
  return lastInput;
}

function tooLarge(name) {
  const text = utf8(name);
  const result = JSON.parse(pixmill.UTF8ToString(pixmill._pm_too_large(text)));
  pixmill._pm_free(text);
  return {result, transfer: []};
}

async function convert(request) {
  if (request.file.size > pixmill._pm_max_file_bytes()) return tooLarge(request.name);
  const picture = await input(request.file, request.words);
  const data = picture.rgba || picture.bytes;
  const at = pixmill._pm_alloc(data.length);
  pixmill.HEAPU8.set(data, at);
  const name = utf8(request.name);
  const words = utf8(request.words.join('\n'));
  let result;
  try {
    result = JSON.parse(pixmill.UTF8ToString(
      pixmill._pm_convert(at, data.length, picture.width, picture.height, name, words)));
  } finally {
    pixmill._pm_free(at);
    pixmill._pm_free(name);
    pixmill._pm_free(words);
  }
  const transfer = [];
  (result.files || []).forEach((file, i) => {
    file.bytes = copyOut(pixmill._pm_file(i), file.size);
    // Made here, the download's blob costs the page's thread nothing.
    file.blob = new Blob([file.bytes], {type: 'application/octet-stream'});
    transfer.push(file.bytes.buffer);
  });
  if (result.previewWidth) {
    const size = result.previewWidth * result.previewHeight * 4;
    result.preview = copyOut(pixmill._pm_preview(), size);
    result.source = copyOut(pixmill._pm_source(), size);
    transfer.push(result.preview.buffer, result.source.buffer);
  }
  return {result, transfer};
}

self.onmessage = async (event) => {
  const request = event.data;
  if (request.init) {
    pixmill = await createPixmill({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(request.init, imports).then((instance) => receive(instance, request.init));
        return {};
      },
    });
    const language = utf8(request.language);
    pixmill._pm_language(language);
    pixmill._pm_free(language);
    self.postMessage({tables: JSON.parse(pixmill.UTF8ToString(pixmill._pm_tables()))});
    return;
  }
  try {
    const started = performance.now();
    const {result, transfer} = await convert(request);
    result.milliseconds = performance.now() - started;
    self.postMessage({id: request.id, result}, transfer);
  } catch (error) {
    // The module's own failure (memory beyond its limit): the page shows
    // it on the file's line and goes on with the next.
    self.postMessage({id: request.id, failed: String(error)});
  }
};
