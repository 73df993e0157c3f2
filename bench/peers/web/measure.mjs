// Measures the page (see run): sizes, cold load to the first frame, frames per second.
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [page, out, seconds] = process.argv.slice(2);
const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

const gz = (file) => gzipSync(readFileSync(join(page, file)), { level: 9 }).length;
const raw = (file) => readFileSync(join(page, file)).length;
const chromiumPath = process.env.CHROMIUM ||
  (process.env.PATH || '').split(':').map((d) => join(d, 'chromium')).find((p) => existsSync(p));

const server = spawn(join(root, 'scripts', 'serve-web'), ['--port', '0', '--dir', page], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((done) => server.stdout.once('data', (l) => done(/serving (\S+)/.exec(String(l))[1])));
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  const tab = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const asked = Date.now();
  await tab.goto(url + '?seed=1');
  await tab.waitForFunction(() => window.carcrashPage && window.carcrashPage.started, null, { timeout: 60000 });
  const firstFrame = (Date.now() - asked) / 1000;
  // Frames the browser shows in `seconds`: the game draws one per animation frame.
  const fps = () => tab.evaluate((s) => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = (now) => { frames++; now - start < s * 1000 ? requestAnimationFrame(count) : done(frames / ((now - start) / 1000)); };
    requestAnimationFrame(count);
  }), Number(seconds));
  await tab.waitForTimeout(1000);
  const garage = await fps();
  const play = await tab.evaluate(() => Module.ccall('carcrash_where', 'string', ['string'], ['Canvas/Play']));
  const [x, y, w, h] = play.split(' ').map(Number);
  const ratio = await tab.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  await tab.mouse.click((x + w / 2) / ratio, (y + h / 2) / ratio);
  await tab.waitForFunction(() => document.title === 'carcrash: Sehir', null, { timeout: 30000 });
  await tab.waitForTimeout(1000);
  const sehir = await fps();
  const entry = {
    name: 'web:Page', run_name: 'web:Page', run_type: 'iteration', iterations: 1,
    wasm_bytes: raw('carcrash.wasm'), wasm_gzip_bytes: gz('carcrash.wasm'),
    js_gzip_bytes: gz('carcrash.js'), content_bytes: raw('carcrash.data'),
    content_gzip_bytes: gz('carcrash.data'),
    wasm_content_gzip_bytes: gz('carcrash.wasm') + gz('carcrash.data'),
    download_gzip_bytes: gz('carcrash.wasm') + gz('carcrash.js') + gz('carcrash.data') + gz('carcrash.html'),
    first_frame: firstFrame, garage_fps: garage, sehir_fps: sehir,
  };
  writeFileSync(out, JSON.stringify({ context: { browser: browser.version() }, benchmarks: [entry] }, null, 1));
  console.error(JSON.stringify(entry));
} finally {
  await browser.close();
  server.kill();
}
