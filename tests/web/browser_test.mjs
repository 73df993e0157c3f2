// The game in a real browser, played as a person plays it on a phone: headless chromium (the
// system's, driven by playwright-core) in a phone's emulation (touch, a pixel ratio of 3, portrait
// then landscape) on the page that scripts/serve-web serves on 127.0.0.1. A tap on Next car, the
// paint, a tap on Play, the touch controls held to drive (two fingers at once) into the crash and
// on to the run end, the menu, then a reload that keeps the paint; a screenshot of each step in
// OUT, each checked for a colour in a region. The session is recorded in the browser and
// replayed by the web build under node and by the native program, whose scene-hash checks must
// all agree.
//
//   node tests/web/browser_test.mjs NATIVE_CARCRASH OUT_DIR
//
// playwright-core is found through NODE_PATH (scripts/browser-test installs it); chromium on
// PATH, or where CHROMIUM says.
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const [nativeProgram, outDir] = process.argv.slice(2);
if (!nativeProgram || !outDir) {
  console.error('usage: node tests/web/browser_test.mjs NATIVE_CARCRASH OUT_DIR');
  process.exit(2);
}
const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
mkdirSync(outDir, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what);
  if (!ok) {
    failures++;
  }
  return ok;
}

// --- PNG pictures (the screenshots): RGBA rows from the PNG's own zlib stream. -------------------
function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || (colourType !== 2 && colourType !== 6) || body[12] !== 0) {
        throw new Error('a PNG this test does not read');
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let p = line[i];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = p & 255;
    }
    row.copy(previous);
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) pixels[(y * width + x) * 4 + k] = row[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
  }
  return { width, height, pixels };
}

// The share of pixels in a region (fractions of the picture) that pass `test(r, g, b)`.
function share(picture, region, test) {
  const x0 = Math.floor(region.x * picture.width), x1 = Math.ceil((region.x + region.w) * picture.width);
  const y0 = Math.floor(region.y * picture.height), y1 = Math.ceil((region.y + region.h) * picture.height);
  let n = 0, hits = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      const i = (y * picture.width + x) * 4;
      n++;
      if (test(picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2])) hits++;
    }
  }
  return n ? hits / n : 0;
}
const red = (r, g, b) => r > 120 && r > 2 * g && r > 2 * b;
// Where the car stands in the portrait garage: the showroom's camera lifts it into the upper part
// of a portrait picture, above the car buttons.
const garageCar = { x: 0.1, y: 0.12, w: 0.8, h: 0.3 };
// The car's share of that place: a tenth of it, half in shade, seen from the front or the back;
// nothing else there is red.
const redCar = 0.01;
const notBlack = (r, g, b) => r + g + b > 60;

// --- The page and the browser. ------------------------------------------------------------------
function findChromium() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (folder && existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

function serve() {
  return new Promise((done, failed) => {
    const server = spawn(join(root, 'scripts', 'serve-web'), ['--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.once('data', (line) => {
      const url = /serving (\S+)/.exec(String(line));
      url ? done({ server, url: url[1] }) : failed(new Error('serve-web said: ' + line));
    });
    server.once('exit', (code) => failed(new Error('serve-web ended with ' + code)));
  });
}

const phone = { width: 390, height: 844, deviceScaleFactor: 3 };
const { server, url } = await serve();
check(/^http:\/\/127\.0\.0\.1:/.test(url), 'the page is served on 127.0.0.1 only: ' + url);
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const context = await browser.newContext({
  viewport: { width: phone.width, height: phone.height },
  deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const problems = [];
const log = [];
// What WebGL refuses, and the program's own OpenGL errors (its error stream is the console's
// warnings), come as warnings: a refused draw shows only as a black picture.
const glTrouble = /INVALID_|OpenGL error|does not (compile|link)/;
page.on('console', (m) => {
  log.push(m.text());
  if (m.type() === 'error' || (m.type() === 'warning' && glTrouble.test(m.text()))) problems.push(m.text());
});
page.on('pageerror', (e) => problems.push(String(e)));
const cdp = await context.newCDPSession(page);

async function open(query) {
  const started = Date.now();
  await page.goto(url + query);
  await page.waitForFunction(() => window.carcrashPage && window.carcrashPage.started, null, { timeout: 60000 });
  return Date.now() - started;
}
const scene = () => page.evaluate(() => document.title.replace(/^carcrash: /, ''));
async function waitScene(name, seconds = 30) {
  await page.waitForFunction((n) => document.title === 'carcrash: ' + n, name, { timeout: seconds * 1000 });
}
// Where a widget ("Canvas/Play") or a touch control ("touch/Throttle") lies, in CSS pixels:
// its middle, and its rectangle. A person waits for a thing to show: a panel opened by the last
// tap comes with the next frames, which software rendering may draw slowly.
async function where(name, seconds = 10) {
  const answer = await page.waitForFunction((n) => {
    const text = Module.ccall('carcrash_where', 'string', ['string'], [n]);
    if (!text) return null;
    const [x, y, w, h] = text.split(' ').map(Number);
    const ratio = Module.canvas.width / Module.canvas.clientWidth;
    return { x: x / ratio, y: y / ratio, w: w / ratio, h: h / ratio };
  }, name, { timeout: seconds * 1000, polling: 100 }).catch(() => null);
  const rect = answer && await answer.jsonValue();
  if (!rect) throw new Error(name + ' is not on screen');
  return { x: rect.x + rect.w / 2, y: rect.y + rect.h / 2, rect };
}
// A strip of a control's rectangle under its mark, as fractions of the page.
function underMark(at, size) {
  const r = at.rect;
  return { x: (r.x + r.w * 0.3) / size.width, y: (r.y + r.h * 0.82) / size.height,
           w: (r.w * 0.4) / size.width, h: (r.h * 0.08) / size.height };
}
const light = (r, g, b) => r > 140 && g > 140 && b > 140;
const dark = (r, g, b) => r + g + b < 330;
const logged = (text) => log.some((line) => line.includes(text));
async function tap(name) {
  const at = await where(name);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(300);
}
// Fingers held on touch controls (several at once, `at` maps their names to where they are), as
// the device reports them.
async function hold(names, at) {
  const points = names.map((name, i) => ({ x: at[name].x, y: at[name].y, id: i + 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
}
async function controlsAt() {
  const at = {};
  for (const name of ['Left', 'Right', 'Brake', 'Throttle']) at[name] = await where('touch/' + name);
  return at;
}
async function lift() {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
let step = 0;
async function shot(name) {
  step++;
  const file = join(outDir, String(step).padStart(2, '0') + '-' + name + '.png');
  const png = await page.screenshot({ path: file });
  return decodePng(png);
}

try {
  // The garage, in portrait.
  const loadMs = await open('?record&seed=7');
  console.log(`first frame ${loadMs} ms after the page was asked for`);
  check(await scene() === 'menu', 'the page starts in the garage and its title names it');
  let picture = await shot('garage-portrait');
  check(picture.width === phone.width * phone.deviceScaleFactor,
        'the page draws at the phone\'s pixel ratio (' + picture.width + ' pixels across)');
  check(share(picture, { x: 0.2, y: 0.3, w: 0.6, h: 0.4 }, notBlack) > 0.9, 'the garage is drawn');

  await tap('Canvas/NextCar');
  picture = await shot('next-car');
  check(share(picture, { x: 0.2, y: 0.3, w: 0.6, h: 0.4 }, notBlack) > 0.9, 'the next car is shown');

  await tap('Canvas/ColourButton');
  await tap('Canvas/ColourPanel/Red');
  await page.waitForTimeout(500);
  picture = await shot('painted-red');
  const redGarage = share(picture, garageCar, red);
  check(redGarage > redCar, `the car is painted red (${(100 * redGarage).toFixed(1)}% red)`);

  await tap('Canvas/Play');
  await waitScene('Sehir');
  await page.waitForTimeout(500);
  picture = await shot('level-portrait');
  const size = { width: phone.width, height: phone.height };
  let at = await controlsAt();
  check(share(picture, underMark(at.Throttle, size), dark) > 0.8 && share(picture, underMark(at.Left, size), dark) > 0.8,
        'the level shows the touch controls, none held');

  // Two fingers at once, the car standing: brake and throttle show held.
  await hold(['Brake', 'Throttle'], at);
  await page.waitForTimeout(200);
  picture = await shot('brake-and-throttle-held');
  const braking = share(picture, underMark(at.Brake, size), light), pressing = share(picture, underMark(at.Throttle, size), light);
  check(braking > 0.8 && pressing > 0.8 && share(picture, underMark(at.Left, size), dark) > 0.8,
        `brake and throttle held at once show held (${(100 * braking).toFixed(0)}%, ${(100 * pressing).toFixed(0)}%)`);
  await lift();
  // Full throttle, straight on.
  await hold(['Throttle'], at);
  // The phone turns to landscape while the car drives on into the oncoming car.
  await page.setViewportSize({ width: phone.height, height: phone.width });
  await page.waitForTimeout(100);
  at = await controlsAt(); // the thumb finds the throttle where it is now
  await hold(['Throttle'], at);
  for (let waited = 0; waited < 90000 && !logged('isAI değeri: True'); waited += 100) {
    await page.waitForTimeout(100);
  }
  picture = await shot('crash-landscape');
  check(logged('isAI değeri: True'), 'the car crashes into the oncoming car');
  check(picture.width === phone.height * phone.deviceScaleFactor, 'the page follows the rotation to landscape');
  check(share(picture, { x: 0.2, y: 0.2, w: 0.6, h: 0.6 }, notBlack) > 0.9, 'the level is drawn in landscape');
  at = await controlsAt();
  await hold(['Throttle'], at);
  await page.waitForFunction(() => Module.ccall('carcrash_where', 'string', ['string'], ['Canvas/RunEnd/Menu']) !== '' ||
                                   Module.ccall('carcrash_where', 'string', ['string'], ['Canvas/RunEnd/MenuAds']) !== '',
                             null, { timeout: 120000 }); // a slow frame steps the game less
  await lift();
  picture = await shot('run-end');
  check(true, 'the run end is reached');
  // Steering while holding throttle, with two fingers, in landscape.
  at = await controlsAt();
  const wide = { width: phone.height, height: phone.width };
  await hold(['Throttle', 'Left'], at);
  await page.waitForTimeout(300);
  picture = await shot('steer-while-throttle-landscape');
  const both = [share(picture, underMark(at.Throttle, wide), light), share(picture, underMark(at.Left, wide), light)];
  check(both[0] > 0.8 && both[1] > 0.8,
        `throttle and left held at once show held (${both.map((v) => (100 * v).toFixed(0) + '%').join(', ')})`);
  await lift();
  await tap('Canvas/RunEnd/Menu');
  await waitScene('menu');
  await page.setViewportSize({ width: phone.width, height: phone.height });
  await page.waitForTimeout(500);
  picture = await shot('back-in-the-garage');
  check(share(picture, garageCar, red) > redCar, 'back in the garage the car is still red');

  // The end of the session, as Quit to desktop ends it: its recording, replayed natively.
  await page.evaluate(() => Module.ccall('carcrash_close', null, [], []));
  await page.waitForFunction(() => window.carcrashPage.ended, null, { timeout: 10000 });
  const recording = await page.evaluate(() => Module.carcrashReadFile('/tmp/session.rec'));
  check(recording !== null && /\nend \d+ [0-9a-f]+\n$/.test(recording), 'the browser wrote a whole recording');
  const recordingFile = join(outDir, 'browser-session.rec');
  writeFileSync(recordingFile, recording || '');
  const lastLines = (run) => (run.stderr || run.stdout || String(run.error)).split('\n').slice(-3).join(' | ');
  const webReplay = spawnSync(process.execPath,
                              ['--no-experimental-fetch', join(root, 'build', 'web', 'carcrash.js'),
                               '--content', join(root, 'content'), 'replay', recordingFile],
                              { encoding: 'utf8' });
  writeFileSync(join(outDir, 'web-replay.log'), webReplay.stdout + webReplay.stderr);
  check(webReplay.status === 0, 'the web build replays the browser\'s session with every scene-hash check agreeing' +
        (webReplay.status === 0 ? '' : ': ' + lastLines(webReplay)));
  const replay = spawnSync(nativeProgram, ['replay', recordingFile], { encoding: 'utf8' });
  writeFileSync(join(outDir, 'native-replay.log'), replay.stdout + replay.stderr);
  check(replay.status === 0, 'the native program replays the browser\'s session with every scene-hash check agreeing' +
        (replay.status === 0 ? '' : ': ' + lastLines(replay)));

  // A reload keeps the paint: the settings live in the browser's storage.
  await open('');
  picture = await shot('reloaded');
  const stored = await page.evaluate(() => Module.carcrashReadFile('/settings/settings.txt'));
  check(stored !== null && /^SecilenRenk=#ff0000$/im.test(stored),
        'the stored settings hold the paint after a reload' + (stored === null ? ' (none)' : ''));
  check(share(picture, garageCar, red) > redCar, 'after a reload the car is red');
  check(problems.length === 0, 'the page reported no error' + (problems.length ? ': ' + problems.slice(0, 5).join(' | ') : ''));
} catch (e) {
  check(false, 'the browser session went through: ' + e.message);
  await shot('where-it-stopped').catch(() => {});
} finally {
  await browser.close();
  server.kill();
}
console.log(failures === 0 ? 'browser test passed' : `${failures} checks failed (screenshots in ${outDir})`);
process.exit(failures === 0 ? 0 : 1);
