// Plays the browser build in headless Chromium (SwiftShader's WebGL 2) through the DevTools
// protocol, as a phone would: touches only. Serves build/web on a loopback port of its own.
//   node browser-test.mjs [--width 640 --height 360] [--shots DIR] [--frames-seconds S]
import CDP from 'chrome-remote-interface';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const opt = (name, fallback) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const width = Number(opt('width', 640));
const height = Number(opt('height', 360));
const shots = opt('shots', process.env.BRIMHAUL_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'brim-web-shots-')));
const fpsSeconds = Number(opt('frames-seconds', 5));
const webDir = path.resolve(opt('dir', path.join(here, '..', '..', 'build', 'web')));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  ok ? passes++ : failures++;
  return ok;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// Decodes an 8-bit RGB or RGBA PNG (what DevTools screenshots are) into its pixel rows.
function decodePng(buf) {
  let pos = 8, w = 0, h = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      w = data.readUInt32BE(0); h = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6)) throw new Error('unexpected PNG format');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * channels, out = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = src[x];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      out[y * stride + x] = v & 255;
    }
  }
  return { w, h, channels, px: out };
}

function distinctColours(png) {
  const seen = new Set();
  for (let i = 0; i < png.px.length; i += png.channels * 7) seen.add((png.px[i] << 16) | (png.px[i + 1] << 8) | png.px[i + 2]);
  return seen.size;
}

async function main() {
  if (!fs.existsSync(path.join(webDir, 'brimhaul.html'))) throw new Error(`no browser build in ${webDir}; run scripts/build-web`);
  fs.mkdirSync(shots, { recursive: true });
  const server = spawn('python3', [path.join(here, '..', 'serve.py'), '--dir', webDir, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, BRIMHAUL_SERVE_QUIET: '1' } });
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = d.toString().match(/(http:\/\/\S+)/); if (m) resolve(m[1]); });
    server.on('exit', () => reject(new Error('serve.py stopped')));
  });

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brim-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    `--window-size=${width},${height}`, 'about:blank'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const chrome = spawn(findChromium(), args, { stdio: 'ignore' });
  const cleanup = () => { chrome.kill(); server.kill(); try { fs.rmSync(profile, { recursive: true, force: true }); } catch { /* chromium may still write */ } };
  process.on('exit', cleanup);

  let port;
  for (let i = 0; i < 200 && !port; i++) {
    await sleep(100);
    try { port = Number(fs.readFileSync(path.join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]); } catch { /* not yet */ }
  }
  if (!port) throw new Error('chromium did not start');
  const client = await CDP({ port });
  const { Page, Runtime, Emulation, Input } = client;
  const logs = [];
  Runtime.consoleAPICalled((e) => logs.push(e.args.map((a) => a.value ?? a.description).join(' ')));
  Runtime.exceptionThrown((e) => logs.push('exception: ' + (e.exceptionDetails.exception?.description ?? e.exceptionDetails.text)));
  await Runtime.enable();
  await Page.enable();
  await Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: 1, mobile: true });
  await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });

  const evaluate = async (expression) => (await Runtime.evaluate({ expression, returnByValue: true })).result.value;
  const state = async () => {
    const s = await evaluate("typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('brim_page_state', 'string') : ''");
    return s ? JSON.parse(s) : null;
  };
  const waitFor = async (what, test, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const s = await state();
      if (s && test(s)) return s;
      if (Date.now() > end) { check(false, `${what} (last state ${JSON.stringify(s)})`); return null; }
      await sleep(250);
    }
  };
  const shot = async (name) => {
    const { data } = await Page.captureScreenshot({ format: 'png' });
    const file = path.join(shots, name + '.png');
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return decodePng(Buffer.from(data, 'base64'));
  };
  const touch = (type, points) => Input.dispatchTouchEvent({ type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  // Finds a control by scanning the canvas for it with the game's own hit test.
  const findControl = async (name) => {
    for (let gy = 0.05; gy < 1; gy += 0.05)
      for (let gx = 0.025; gx < 1; gx += 0.025)
        if (await evaluate(`Module.ccall('brim_control_at', 'string', ['number', 'number'], [${gx}, ${gy}])`) === name)
          return [gx * width, gy * height];
    return null;
  };
  const tap = async (name) => {
    const at = await findControl(name);
    if (!check(at !== null, `the ${name} control is on the screen`)) return false;
    await touch('touchStart', [at]);
    await sleep(120);
    await touch('touchEnd', []);
    return true;
  };

  const loadStart = Date.now();
  await Page.navigate({ url: `${url}?seed=7` });
  const first = await waitFor('the game starts and shows its main menu', (s) => s.state === 'standby', 120);
  if (first) {
    const startup = (Date.now() - loadStart) / 1000;
    check(await evaluate("typeof GLctx !== 'undefined' && GLctx instanceof WebGL2RenderingContext"), 'the game draws with WebGL 2');
    await sleep(2000);
    const menu = await shot('main-menu');
    check(distinctColours(menu) > 40, `the main menu is drawn (${distinctColours(menu)} colours in ${menu.w}x${menu.h})`);
    console.log(`figure: start to main menu ${startup.toFixed(1)} s`);

    // The free gift is due on a first run: it gives coins to keep across a reload.
    const coinsBefore = first.coins;
    const audioBefore = await evaluate("typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'");
    if (await tap('GiftButton')) {
      await sleep(300);
      const audio = await evaluate("typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'");
      check(audio === 'running', `sound runs after the first touch (${audioBefore} before it, ${audio} after)`);
      // The gift waits for the network date; keep asking for it until it pays.
      let paid = false;
      for (let i = 0; i < 20 && !paid; i++) {
        await sleep(1000);
        if (i === 0) await shot('gift');
        // The panel's Get Gift opens the gift window; its big coin pays.
        for (const name of ['PanelGetGiftButton', 'BigMoney']) {
          const at = await findControl(name);
          if (at) { await touch('touchStart', [at]); await sleep(120); await touch('touchEnd', []); await sleep(500); }
        }
        paid = (await state()).coins > coinsBefore;
      }
      check(paid, 'the free gift pays coins');
      await sleep(1500);
      await shot('gift-taken');
      await tap('GiftBackButton');
      await sleep(800);
      if (await findControl('GiftPanelBackButton')) await tap('GiftPanelBackButton');
      await sleep(1000);
    }

    if (await tap('StartGameButton')) {
      const playing = await waitFor('a touch on Start starts a match', (s) => s.state === 'playing', 30);
      if (playing) {
        // A first match opens with the tutorial's pages; each closes after a second.
        for (let page = 0; page < 8; page++) {
          await sleep(1300);
          const end = await findControl('EndButton');
          if (!end) break;
          if (page === 0) await shot('tutorial');
          await touch('touchStart', [end]); await sleep(120); await touch('touchEnd', []);
        }
        await sleep(1000);
        const before = await state();
        await touch('touchStart', [[width * 0.85, height * 0.6]]);
        await sleep(600);
        const holding = await state();
        check(holding.steer > 0.5, `a held touch on the right half steers right (steer ${holding.steer})`);
        // Sum the heading's small steps, so a turn past half a circle still counts.
        let turned = 0, last = holding.heading;
        for (let i = 0; i < 9; i++) {
          await sleep(200);
          const now = (await state()).heading;
          turned += ((now - last + 540) % 360) - 180;
          last = now;
        }
        await touch('touchEnd', []);
        check(turned > 5, `the car turns right while the right half is held (heading ${before.heading} -> ${last}, ${turned.toFixed(1)} degrees clockwise)`);
        await shot('match');
        // Frame rate over a stretch of the match.
        const s0 = await state(), n0 = await evaluate('performance.now()');
        await sleep(fpsSeconds * 1000);
        const s1 = await state(), n1 = await evaluate('performance.now()');
        console.log(`figure: ${width}x${height} ${((s1.frames - s0.frames) * 1000 / (n1 - n0)).toFixed(1)} frames per second in a match`);
      }
    }

    const coins = (await state()).coins;
    await Page.reload();
    const again = await waitFor('the game starts again after a reload', (s) => s.state === 'standby', 120);
    if (again) {
      check(again.coins === coins && coins > coinsBefore, `a reload keeps the coins (${coins} before, ${again.coins} after)`);
      // Turned upright on a sharp screen: the canvas follows the window and its pixel ratio.
      await Emulation.setDeviceMetricsOverride({ width: height, height: width, deviceScaleFactor: 2, mobile: true,
        screenOrientation: { type: 'portraitPrimary', angle: 0 } });
      await sleep(2500);
      const canvas = await evaluate("[Module.canvas.width, Module.canvas.height]");
      check(canvas[0] === height * 2 && canvas[1] === width * 2, `the canvas follows a turn to portrait at pixel ratio 2 (${canvas.join('x')})`);
      const upright = await shot('main-menu-portrait');
      check(distinctColours(upright) > 40, 'the main menu is drawn upright');
    }
  }

  for (const line of logs.filter((l) => /exception|Aborted|error/i.test(l))) console.log('page: ' + line);
  await client.close();
  console.log(`screenshots in ${shots}`);
  console.log(`${passes} passed, ${failures} failed`);
  cleanup();
  process.exit(failures ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
