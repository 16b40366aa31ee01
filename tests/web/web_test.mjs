// The game in a real browser: Debian's chromium, headless, driven by playwright-core. The page
// must reach the title, show it at a whole multiple of the view on the border colour without
// smoothing, start on a tap, go through the episode and control selections by touch into a
// run and back, and find its saves again after a reload.
//   node web_test.mjs BUILD_DIR NODE_MODULES_DIR
import { createRequire } from 'node:module';
import path from 'node:path';
import { serve } from './serve.mjs';

const [buildDir, modulesDir] = process.argv.slice(2);
const require = createRequire(path.resolve(modulesDir) + '/');
const { chromium } = require('playwright-core');

const kView = { w: 180, h: 320 };
const kSky = '68b8e6';
const kBorder = '141018';

const server = await serve(path.resolve(buildDir));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
const shots = process.env.GLACIMO_SHOTS || '';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const tablet = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

// --- The page as the test sees it ------------------------------------------------------------

class Game {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
  }
  // The page loaded and the game running; with `skipLogo` the logo is played through at once
  // (the game's own steps, without waiting for them) up to the menu.
  async open(skipLogo = false) {
    await this.page.goto(base);
    await this.page.waitForFunction(() => window.Module && Module.calledRun && Module._glacimo_web_screen);
    if (skipLogo) await this.skipLogo();
  }
  async skipLogo() {
    const screen = await this.page.evaluate(() => {
      for (let i = 0; i < 40 && UTF8ToString(Module._glacimo_web_screen()) !== 'menu'; ++i)
        Module._glacimo_web_fast_forward(30);
      return UTF8ToString(Module._glacimo_web_screen());
    });
    if (screen !== 'menu') throw new Error(`20 seconds of the game after the start, the screen is "${screen}"`);
  }
  screen() {
    return this.page.evaluate(() => UTF8ToString(Module._glacimo_web_screen()));
  }
  boxOpen() {
    return this.page.evaluate(() => Module._glacimo_web_box_open() !== 0);
  }
  async waitFor(what, test, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (this.errors.length) throw new Error(`the page failed: ${this.errors.join('; ')}`);
      if (await test()) return;
      if (Date.now() > end) {
        await this.keep(`timeout-${what}`);
        throw new Error(`${what} never came (screen "${await this.screen()}")`);
      }
      await this.page.waitForTimeout(100);
    }
  }
  waitScreen(name, seconds) {
    return this.waitFor(`the ${name} screen`, async () => (await this.screen()) === name, seconds);
  }
  // The canvas' own pixels, as hex colours, and their most frequent one.
  frame() {
    return this.page.evaluate(() => {
      const c = Module.glacimoCanvas;
      const d = Module.glacimoCtx.getImageData(0, 0, c.width, c.height).data;
      const hex = [];
      for (let i = 0; i < d.length; i += 4)
        hex.push(((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]).toString(16).padStart(6, '0'));
      return hex;
    });
  }
  async rect() {
    return this.page.evaluate(() => {
      const b = Module.glacimoCanvas.getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height, dpr: devicePixelRatio,
               vw: innerWidth, vh: innerHeight,
               rendering: getComputedStyle(Module.glacimoCanvas).imageRendering };
    });
  }
  // A touch at view pixel (x, y).
  async tap(x, y) {
    const r = await this.rect();
    await this.page.touchscreen.tap(r.x + ((x + 0.5) * r.w) / kView.w, r.y + ((y + 0.5) * r.h) / kView.h);
    await this.page.waitForTimeout(150);
  }
  // A finger put down at view pixel (x, y), moved, and lifted, through the browser's own
  // touch events.
  async finger(type, x, y) {
    this.cdp = this.cdp || (await this.page.context().newCDPSession(this.page));
    const r = await this.rect();
    const point = { x: r.x + ((x + 0.5) * r.w) / kView.w, y: r.y + ((y + 0.5) * r.h) / kView.h, id: 1 };
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [point] });
  }
  async click(x, y) {
    const r = await this.rect();
    await this.page.mouse.click(r.x + ((x + 0.5) * r.w) / kView.w, r.y + ((y + 0.5) * r.h) / kView.h);
    await this.page.waitForTimeout(150);
  }
  async keep(name) {
    if (shots) await this.page.screenshot({ path: path.join(shots, `${this.name}-${name}.png`) });
  }
  // The files of the save folder and their contents, the lock file aside.
  saves() {
    return this.page.evaluate(() => {
      const out = {};
      for (const f of Module.FS.readdir('/saves')) {
        if (f === '.' || f === '..' || f.startsWith('.glacimo')) continue;
        out[f] = Array.from(Module.FS.readFile('/saves/' + f)).join(',');
      }
      return out;
    });
  }
  // What IndexedDB itself holds for the save folder: file names and their sizes.
  stored() {
    return this.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/saves');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const out = {};
        const tx = db.transaction(['FILE_DATA'], 'readonly');
        const cursor = tx.objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) { db.close(); resolve(out); return; }
          if (c.value.contents) out[c.key.replace('/saves/', '')] = c.value.contents.length;
          c.continue();
        };
      };
    }));
  }
  synced() {
    return this.page.evaluate(() => Module.glacimoSynced || 0);
  }
}

function mostColour(frame) {
  const count = new Map();
  for (const p of frame) count.set(p, (count.get(p) || 0) + 1);
  return [...count.entries()].sort((a, b) => b[1] - a[1])[0][0];
}

// The title once it has landed: the menu's sky, the white name in the upper half of the view
// and the white band asking for a touch across the lower half.
function showsTitle(frame) {
  let white = 0;
  for (let i = 0; i < (kView.w * kView.h) / 2; ++i) if (frame[i] === 'ffffff') ++white;
  let band = false;
  for (let y = kView.h / 2; y < kView.h && !band; ++y) {
    let row = 0;
    for (let x = 0; x < kView.w; ++x) if (frame[y * kView.w + x] === 'ffffff') ++row;
    band = row > kView.w * 0.8;
  }
  return mostColour(frame) === kSky && white > 300 && band;
}

// The episode selection over the menu's sky: the four episodes' pictures in a row low down.
function showsEpisodes(frame) {
  let other = 0;
  for (let y = 236; y < 272; ++y)
    for (let x = 0; x < kView.w; ++x) if (frame[y * kView.w + x] !== kSky) ++other;
  return mostColour(frame) === kSky && other > 2500;
}

// A page of the game in a browser of its own; all but the tests of the start itself skip the
// logo.
async function newGame(device, name, options = {}, before = null, skipLogo = true) {
  const context = await browser.newContext({ ...device, ...options });
  if (before) await context.addInitScript(before);
  const game = new Game(await context.newPage(), name);
  await game.open(skipLogo);
  return { context, game };
}

// From the title into a run by touch, through the episode selection (and the control
// selection before a player's first run, the menu's play icon after it). True when the control selection came. After a
// reload the month's welcome (October and December grant an episode) must not come again.
async function startRun(game, newPlayer, tick = null) {
  await game.waitFor('the title', async () => showsTitle(await game.frame()));
  await game.keep(newPlayer ? 'title' : 'title-again');
  await game.tap(90, 160);
  await game.waitFor('the episode selection', async () =>
    (await game.boxOpen()) || showsEpisodes(await game.frame()), 5);
  await game.page.waitForTimeout(1500);
  if (await game.boxOpen()) {
    if (!newPlayer) throw new Error('the month\'s welcome came again after a reload');
    await game.tap(90, 160);
    await game.waitFor('the welcome to close', async () => !(await game.boxOpen()), 5);
  }
  await game.keep(newPlayer ? 'episodes' : 'episodes-again');
  await game.tap(36, 256);  // the first episode
  await game.tap(90, 292);  // GO!
  if (!newPlayer) {
    // A player who has played already goes back to the menu, and starts there.
    await game.page.waitForTimeout(1000);
    await game.keep('menu-again');
    await game.tap(70, 277);  // the play icon
  }
  await game.waitFor('the control selection or the run', async () =>
    ['controlselect', 'level'].includes(await game.screen()), 5);
  const choseControls = (await game.screen()) === 'controlselect';
  if (choseControls) {
    await game.keep('controls');
    if (tick) await game.tap(...tick);
    await game.tap(90, 292);  // GO!
    await game.waitScreen('level', 5);
  }
  return choseControls;
}

// A run by touch, paused and quit, back to the menu.
async function playOneRun(game, newPlayer) {
  const choseControls = await startRun(game, newPlayer);
  await game.page.waitForTimeout(1000);
  await game.keep('run');
  await game.tap(156, 24);  // the pause button
  await game.waitFor('the pause screen', async () => mostColour(await game.frame()) !== kSky, 3);
  await game.page.waitForTimeout(500);
  await game.keep('pause');
  await game.tap(90, 280);  // QUIT
  await game.waitFor('the end of the run', async () =>
    ['menu', 'newtopscore'].includes(await game.screen()), 10);
  if ((await game.screen()) === 'newtopscore') {
    await game.page.waitForTimeout(1500);
    await game.tap(70, 202);  // its back icon
  }
  await game.waitScreen('menu', 10);
  await game.keep('menu');
  return choseControls;
}

// --- The tests --------------------------------------------------------------------------------

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('the view is shown whole at a whole multiple, centred, unsmoothed, on the border', async () => {
  await Promise.all([['phone', phone], ['tablet', tablet], ['desktop', desktop]].map(async ([name, device]) => {
    const { context, game } = await newGame(device, `layout-${name}`);
    await game.waitFor('the title', async () => showsTitle(await game.frame()));
    const r = await game.rect();
    const scale = Math.min(Math.floor((r.vw * r.dpr) / kView.w), Math.floor((r.vh * r.dpr) / kView.h));
    const got = (r.w * r.dpr) / kView.w;
    if (Math.abs(got - scale) > 1e-6 || Math.abs((r.h * r.dpr) / kView.h - scale) > 1e-6)
      throw new Error(`${name}: the view is shown ${got} times over, not ${scale}`);
    if (Math.abs(r.x - (r.vw - r.w) / 2) > 1 || Math.abs(r.y - (r.vh - r.h) / 2) > 1)
      throw new Error(`${name}: the view is not centred (${JSON.stringify(r)})`);
    // The screenshot's pixels in the view are the canvas' own colours, every one of them
    // (smoothing would mix new ones), and the corner outside it is the border.
    const png = await game.page.screenshot({ clip: { x: 0, y: 0, width: r.vw, height: r.vh } });
    const shown = await game.page.evaluate(async ([b64, r]) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      const hex = (x, y) => {
        const d = ctx.getImageData(x, y, 1, 1).data;
        return ((d[0] << 16) | (d[1] << 8) | d[2]).toString(16).padStart(6, '0');
      };
      const inside = new Set();
      const x0 = Math.round(r.x * r.dpr), y0 = Math.round(r.y * r.dpr);
      const w = Math.round(r.w * r.dpr), h = Math.round(r.h * r.dpr);
      const d = ctx.getImageData(x0, y0, w, h).data;
      for (let i = 0; i < d.length; i += 4) inside.add(((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]).toString(16).padStart(6, '0'));
      return { corner: hex(0, 0), inside: [...inside] };
    }, [png.toString('base64'), r]);
    const own = new Set(await game.frame());
    const foreign = shown.inside.filter((c) => !own.has(c));
    if (foreign.length > 4)  // the title may move between the two readings
      throw new Error(`${name}: ${foreign.length} colours on screen that the frame does not have (smoothed?)`);
    if (r.w < r.vw && shown.corner !== kBorder)
      throw new Error(`${name}: the border is #${shown.corner}, not #${kBorder}`);
    await game.keep('title');
    await context.close();
  }));
});

test('a touch device plays by touch from the title into a run, and its saves survive a reload', async () => {
  const { context, game } = await newGame(phone, 'phone', {}, null, false);  // the start as a player sees it
  if (!(await playOneRun(game, true))) throw new Error('the first run did not ask for the controls');
  const before = await game.saves();
  if (Object.keys(before).length === 0) throw new Error('nothing was saved');
  // Saved in the browser itself, not only in the page's memory.
  const synced = await game.synced();
  await game.waitFor('the copy to IndexedDB', async () => {
    const stored = await game.stored();
    return Object.keys(before).every((f) => stored[f] === before[f].split(',').length);
  }, 5);
  await game.page.reload();
  await game.page.waitForFunction(() => window.Module && Module.calledRun && Module._glacimo_web_screen);
  await game.skipLogo();
  const after = await game.saves();
  for (const [f, contents] of Object.entries(before))
    if (after[f] !== contents) throw new Error(`${f} changed or went with the reload`);
  // The game knows the player again: no control selection before the second run.
  if (await playOneRun(game, false)) throw new Error('after a reload the game asked for the controls again');
  if (synced < 1) throw new Error('no copy to IndexedDB was made');
  await context.close();
});

// How each control scheme of a phone steers: `right` and `left` hold the steering one way
// for a while and let go; `tick` is the scheme's tickbox on the control selection.
const kSchemes = [
  {
    name: 'tilt',  // ticked already on a phone
    tick: null,
    steer: async (game, way) => {
      const tilt = (gamma) => game.page.evaluate((gamma) => window.dispatchEvent(
        new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: 0, gamma })), gamma);
      await tilt(40 * way);  // the right edge down for the right
      await game.page.waitForTimeout(300);
      await tilt(0);
    },
  },
  {
    name: 'touch',  // a finger held on the half of the screen to go to
    tick: [138, 89],
    steer: async (game, way) => {
      await game.finger('touchStart', way > 0 ? 150 : 30, 200);
      await game.page.waitForTimeout(300);
      await game.finger('touchEnd');
    },
  },
  {
    name: 'swipe',  // a finger put down on the left part and dragged
    tick: [138, 107],
    steer: async (game, way) => {
      await game.finger('touchStart', 60, 200);
      for (let d = 5; d <= 30; d += 5) {
        await game.finger('touchMove', 60 + d * way, 200);
        await game.page.waitForTimeout(20);
      }
      await game.page.waitForTimeout(50);  // a full drag runs at full speed
      await game.finger('touchEnd');
    },
  },
];

test('a run is steered by tilt, by touch and by swipe', async () => {
  await Promise.all(kSchemes.map(async (scheme) => {
    const { context, game } = await newGame(phone, `steer-${scheme.name}`);
    await startRun(game, true, scheme.tick);
    await game.page.waitForTimeout(1000);  // the tilt's sensitivity eases in at the start of a run
    // How far the penguin goes while steered. The shaft wraps round at its sides, so its way
    // is added up in the page frame by frame, each frame's step the shorter way round: a
    // slow machine's long steer cannot read as a step the other way.
    await game.page.evaluate(() => {
      const track = (window.penguinTrack = { way: 0, last: Module._glacimo_web_penguin_x() });
      const follow = () => {
        const x = Module._glacimo_web_penguin_x();
        if (!Number.isNaN(x) && !Number.isNaN(track.last)) track.way += ((x - track.last + 270) % 180) - 90;
        track.last = x;
        requestAnimationFrame(follow);
      };
      requestAnimationFrame(follow);
    });
    const way = () => game.page.evaluate(() => window.penguinTrack.way);
    const moved = async (direction) => {
      const from = await way();
      await scheme.steer(game, direction);
      await game.page.waitForTimeout(100);
      return (await way()) - from;
    };
    const right = await moved(1);
    const left = await moved(-1);
    await game.keep('run');
    await context.close();
    if (!(right > 10) || !(left < -10))
      throw new Error(`${scheme.name}: steering right, then left, moved the penguin by ${right}, then ${left}`);
  }));
});

test('the first tap starts the sound; a hidden page pauses the run, silences it and saves', async () => {
  const { context, game } = await newGame(phone, 'hidden');
  const page = game.page;
  await startRun(game, true);
  await page.waitForTimeout(1000);
  const audio = await page.evaluate(() => [Module.glacimoWeb.audio?.state, Module.glacimoWeb.pulls || 0]);
  if (audio[0] !== 'running' || audio[1] < 5)
    throw new Error(`the sound is ${audio[0]} with ${audio[1]} buffers from the mixer`);

  const synced = await game.synced();
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => hidden ? 'hidden' : 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  await game.waitFor('the pause screen', async () => mostColour(await game.frame()) !== kSky, 3);
  await game.waitFor('a copy to IndexedDB', async () => (await game.synced()) > synced, 3);
  if ((await page.evaluate(() => Module.glacimoWeb.audio.state)) !== 'suspended')
    throw new Error('the sound plays on while the page is hidden');
  await hide(false);
  await game.waitFor('the sound again', async () =>
    (await page.evaluate(() => Module.glacimoWeb.audio.state)) === 'running', 3);
  await game.keep('hidden-pause');
  await context.close();
});

test('sharing: the share sheet with the picture where there is one, else the clipboard and a download', async () => {
  const { context, game } = await newGame(phone, 'share', { acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
  const page = game.page;
  await playOneRun(game, true);
  await game.tap(30, 278);  // the settings icon
  await game.waitScreen('options', 5);
  await game.tap(90, 186);  // STATS
  await game.waitScreen('statistics', 5);
  await game.keep('statistics');

  // A browser without the Web Share API.
  await page.evaluate(() => {
    Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: undefined });
  });
  const download = page.waitForEvent('download', { timeout: 5000 });
  await game.tap(26, 291);  // the share icon
  const file = await download;
  const stored = await page.evaluate(() => Array.from(Module.FS.readFile('/saves/stats.png')));
  const got = [...(await (await import('node:fs')).promises.readFile(await file.path()))];
  if (file.suggestedFilename() !== 'stats.png' || got.join() !== stored.join())
    throw new Error(`the download is ${file.suggestedFilename()}, ${got.length} bytes, not the stats picture`);
  if (got.slice(1, 4).map((c) => String.fromCharCode(c)).join('') !== 'PNG')
    throw new Error('the stats picture is not a PNG file');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  if (!/games/.test(copied)) throw new Error(`the clipboard holds "${copied}"`);
  await game.waitFor('the message saying what was done', () => game.boxOpen(), 3);
  await game.keep('share-fallback');
  await game.tap(90, 160);  // the message closes
  await game.waitFor('the message to close', async () => !(await game.boxOpen()), 3);

  // A browser that shares files: the sheet gets the text and the picture, and says the rest.
  await page.evaluate(() => {
    window.shared = null;
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: (d) => !!d.files });
    Object.defineProperty(navigator, 'share', { configurable: true, value: (d) => {
      window.shared = { text: d.text, files: d.files.map((f) => [f.name, f.type, f.size]) };
      return Promise.resolve();
    } });
  });
  await game.tap(26, 291);
  await game.waitFor('the share sheet', () => page.evaluate(() => window.shared !== null), 3);
  const shared = await page.evaluate(() => window.shared);
  if (!/games/.test(shared.text) || shared.files.length !== 1 || shared.files[0][0] !== 'stats.png' ||
      shared.files[0][1] !== 'image/png' || shared.files[0][2] !== stored.length)
    throw new Error(`the share sheet got ${JSON.stringify(shared)}`);
  await page.waitForTimeout(300);
  if (await game.boxOpen()) throw new Error('a message came on top of the share sheet');
  await context.close();
});

test('a run by touch is kept as a replay, and WATCH plays it back to the same end without saving', async () => {
  const { context, game } = await newGame(phone, 'replay');
  const page = game.page;
  const said = [];
  page.on('console', (m) => said.push(m.text()));
  await playOneRun(game, true);
  const kept = await page.evaluate(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('/saves/replay1.txt')); } catch { return ''; }
  });
  const result = /\nresult (\d+) (\d+) (\d+) /.exec(kept);
  if (!result) throw new Error('the run left no replay');
  await game.tap(30, 278);  // the settings icon
  await game.waitScreen('options', 5);
  await game.tap(90, 186);  // STATS
  await game.waitScreen('statistics', 5);
  await game.page.waitForTimeout(500);
  await game.keep('statistics');
  const files = () => page.evaluate(() => Module.FS.readdir('/saves').filter((f) => !f.startsWith('.'))
    .map((f) => f + ':' + Array.from(Module.FS.readFile('/saves/' + f)).reduce((h, b) => (h * 31 + b) >>> 0, 7)).join(' '));
  const before = await files();
  await game.tap(90, 250);  // WATCH
  await game.waitScreen('level', 5);
  await game.page.waitForTimeout(1000);
  await game.keep('replay');
  await game.finger('touchStart', 90, 160);  // a held finger fast-forwards
  await game.waitScreen('statistics', 60);
  await game.finger('touchEnd', 90, 160);
  await game.page.waitForTimeout(500);
  await game.keep('statistics-after');
  if (await game.boxOpen()) throw new Error('the replay was said to end otherwise');
  const line = said.find((t) => /replay of episode 1 ended/.test(t));
  const want = `depth ${result[1]} score ${result[2]} kills ${result[3]};`;
  if (!line || !line.includes(`ended: ${want}`) || !line.includes('the same'))
    throw new Error(`the replay's end: "${line}", the run's: ${want}`);
  if ((await files()) !== before) throw new Error('watching changed the saves');
  await context.close();
});

test('a second tab reads the saves but leaves them alone; a browser that keeps none says so', async () => {
  const { context, game: first } = await newGame(phone, 'first-tab');
  await first.waitFor('the title', async () => showsTitle(await first.frame()));
  const second = new Game(await context.newPage(), 'second-tab');
  await second.open(true);
  await second.waitFor('the notice that this tab will not save', () => second.boxOpen());
  await second.keep('notice');
  if (await first.boxOpen()) throw new Error('the first tab was told it cannot save');
  await context.close();

  const { context: broken, game } = await newGame(phone, 'no-indexeddb', {}, () => {
    indexedDB.open = () => { throw new Error('IndexedDB is switched off'); };
  });
  await game.waitFor('the notice that nothing is saved', () => game.boxOpen());
  await game.keep('notice');
  await broken.close();
});

test('the assist screen slows a run to 70 % in the browser too, and keeps the choice', async () => {
  const { context, game } = await newGame(phone, 'assist');
  await playOneRun(game, true);
  // Fixed steps a second, measured over the page's own frames for a while.
  const rate = async () => {
    const steps = () => game.page.evaluate(() => [Module._glacimo_web_steps(), performance.now()]);
    const [s0, t0] = await steps();
    await game.page.waitForTimeout(3000);
    const [s1, t1] = await steps();
    return ((s1 - s0) * 1000) / (t1 - t0);
  };
  const menu = await rate();
  await game.tap(30, 278);  // the settings icon
  await game.waitScreen('options', 5);
  await game.page.waitForTimeout(500);
  await game.tap(90, 61);  // ASSIST
  await game.waitScreen('assist', 5);
  await game.page.waitForTimeout(500);
  await game.tap(138, 194);  // SPEED 70%
  await game.keep('assist');
  const saved = await game.page.evaluate(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('/saves/options.txt')); } catch { return ''; }
  });
  if (!saved.includes('game_speed=70')) throw new Error(`options.txt does not hold the speed: ${saved}`);
  await game.tap(90, 292);  // BACK to the settings
  await game.waitScreen('options', 5);
  await game.page.waitForTimeout(500);
  await game.tap(90, 292);  // BACK to the menu
  await game.waitScreen('menu', 5);
  await game.page.waitForTimeout(1000);
  await game.tap(90, 278);  // the play icon
  await game.waitScreen('level', 5);
  const run = await rate();
  await game.keep('slow-run');
  await context.close();
  // The menus keep their pace; the run plays 42 steps a second where they play 60.
  if (!(menu > 50 && menu < 66)) throw new Error(`the menu ran ${menu.toFixed(1)} steps a second`);
  if (!(Math.abs(run / menu - 0.7) < 0.08))
    throw new Error(`the run ran ${run.toFixed(1)} steps a second against the menu's ${menu.toFixed(1)}`);
});

test('the daily shaft takes its day from the browser\'s clock, in UTC, and keeps its bests', async () => {
  // The page's clock moved to noon UTC of another day than today's (it goes on ticking).
  const day = 22782;  // 2032-05-17
  const { context, game } = await newGame(phone, 'daily', {},
    `{ const now = Date.now; const shift = ${day} * 86400000 + 43200000 - now(); Date.now = () => now() + shift; }`);
  await game.waitFor('the title', async () => showsTitle(await game.frame()));
  await game.tap(90, 160);
  await game.waitFor('the episode selection', async () =>
    (await game.boxOpen()) || showsEpisodes(await game.frame()), 5);
  await game.page.waitForTimeout(1500);
  if (await game.boxOpen()) {  // the month's welcome
    await game.tap(90, 160);
    await game.waitFor('the welcome to close', async () => !(await game.boxOpen()), 5);
  }
  await game.keep('daily-episodes');
  await game.tap(36, 256);   // the first episode
  await game.page.waitForTimeout(300);
  await game.tap(130, 290);  // DAILY
  await game.waitScreen('controlselect', 5);
  await game.tap(90, 292);   // GO!
  await game.waitScreen('level', 5);
  await game.page.waitForTimeout(1500);
  await game.keep('daily-run');
  await game.tap(156, 24);  // the pause button, then QUIT
  await game.waitFor('the pause screen', async () => mostColour(await game.frame()) !== kSky, 3);
  await game.page.waitForTimeout(500);
  await game.tap(90, 280);
  await game.waitFor('the end of the run', async () =>
    ['menu', 'newtopscore'].includes(await game.screen()), 10);
  const file = (name) => game.page.evaluate((name) =>
    new TextDecoder().decode(Module.FS.readFile('/saves/' + name)), name);
  const daily = await file('daily.txt');
  if (!daily.includes(`\nday ${day}\nepisode 1 depth `))
    throw new Error(`daily.txt holds "${daily}"`);
  if (!(await file('ghost1.txt')).startsWith(`glacimo ghost 1\nday ${day}\nepisode 1\n`))
    throw new Error('no ghost of that day was kept');
  // The day's second attempt: the same shaft, with the first attempt's ghost beside the penguin.
  if ((await game.screen()) === 'newtopscore') {
    await game.page.waitForTimeout(1500);
    await game.tap(70, 202);  // its back icon
  }
  await game.waitScreen('menu', 10);
  await game.page.waitForTimeout(1000);
  await game.tap(120, 277);  // the episodes icon
  await game.waitScreen('levelselect', 5);
  await game.page.waitForTimeout(1000);
  await game.tap(36, 256);
  await game.page.waitForTimeout(300);
  await game.tap(130, 290);  // DAILY
  await game.waitScreen('level', 5);
  await game.waitFor('the ghost', () => game.page.evaluate(() => Module._glacimo_web_ghost_shown() === 1), 3);
  await game.keep('daily-ghost');
  await context.close();
});

test('the mouse is the first finger on a desktop browser', async () => {
  const { context, game } = await newGame(desktop, 'desktop');
  await game.waitFor('the title', async () => showsTitle(await game.frame()));
  await game.click(90, 160);
  await game.waitFor('the episode selection', async () =>
    (await game.boxOpen()) || showsEpisodes(await game.frame()), 5);
  await context.close();
});

// The files a progress file carries, by name, as byte lists like saves() gives.
function progressFiles(text) {
  const lines = text.split('\n');
  const files = {};
  let name = null;
  let coded = '';
  const done = () => {
    if (name !== null) files[name] = Array.from(Buffer.from(coded, 'base64')).join(',');
  };
  for (const line of lines.slice(1)) {
    if (line.startsWith('file ') || line.startsWith('end ')) {
      done();
      name = line.startsWith('file ') ? line.split(' ')[1] : null;
      coded = '';
    } else {
      coded += line;
    }
  }
  return files;
}

test('EXPORT downloads the progress and IMPORT through the file picker brings it into another browser', async () => {
  const from = await newGame(phone, 'export', { acceptDownloads: true });
  await playOneRun(from.game, true);
  await from.game.tap(30, 277);  // the settings icon
  await from.game.waitScreen('options', 5);
  await from.game.keep('settings');
  const [download] = await Promise.all([from.game.page.waitForEvent('download'), from.game.tap(52, 250)]);
  const name = download.suggestedFilename();
  if (!/^glacimo-progress-\d{4}-\d\d-\d\d\.txt$/.test(name)) throw new Error(`the download is named ${name}`);
  const fs = await import('node:fs');
  const text = fs.readFileSync(await download.path(), 'utf8');
  if (!text.startsWith('GLACIMO PROGRESS 1\n')) throw new Error('the download is no progress file');
  await from.game.waitFor('the message', () => from.game.boxOpen(), 3);
  await from.game.keep('exported');
  const records = await from.game.saves();
  await from.context.close();
  const carried = progressFiles(text);
  for (const f of Object.keys(records).filter((f) => f.endsWith('.vkd')))
    if (carried[f] !== records[f]) throw new Error(`the export's ${f} is not the saved one`);

  const to = await newGame(phone, 'import');
  await playOneRun(to.game, true);
  await to.game.tap(30, 277);
  await to.game.waitScreen('options', 5);
  const [chooser] = await Promise.all([to.game.page.waitForEvent('filechooser'), to.game.tap(128, 250)]);
  await chooser.setFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
  await to.game.waitFor('the message', () => to.game.boxOpen(), 5);
  await to.game.keep('imported');
  const after = await to.game.saves();
  for (const [f, contents] of Object.entries(carried))
    if (after[f] !== contents) throw new Error(`${f} is not the imported one`);
  if (!Object.keys(after).some((f) => f.endsWith('.before-import')))
    throw new Error('the browser\'s own progress was not kept aside');
  await to.context.close();
});

// The tests run side by side, each in browser contexts of its own: most of their time is the
// game's own pace, spent waiting.
// Full screen needs a browser with a window: chromium under the X display web_test.sh starts.
test('a phone fills the screen and keeps it awake, and a tap brings full screen back', async () => {
  if (!process.env.DISPLAY) throw new Error('no X display for a browser with a window (Xvfb missing?)');
  const headed = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: false,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const state = (game) => game.page.evaluate(() => ({
      full: !!document.fullscreenElement,
      awake: !!(Module.glacimoWeb.wakeLock && !Module.glacimoWeb.wakeLock.released),
    }));
    const open = async (device, name) => {
      const context = await headed.newContext(device);
      await context.grantPermissions(['screen-wake-lock'], { origin: base });
      const game = new Game(await context.newPage(), name);
      await game.open(true);
      await game.waitFor('the title', async () => showsTitle(await game.frame()));
      return game;
    };
    const game = await open(phone, 'fullscreen');
    await game.tap(90, 160);
    await game.waitFor('full screen and the wake lock', async () => {
      const s = await state(game);
      return s.full && s.awake;
    }, 5);
    await game.keep('fullscreen');
    // The player leaves full screen (the back gesture); the next tap asks for it again.
    await game.page.evaluate(() => document.exitFullscreen());
    await game.waitFor('full screen to end', async () => !(await state(game)).full, 3);
    await game.tap(90, 160);
    await game.waitFor('full screen again', async () => (await state(game)).full, 3);

    const pc = await open(desktop, 'windowed');
    await pc.click(90, 160);
    await pc.page.waitForTimeout(500);
    const s = await state(pc);
    if (s.full || s.awake) throw new Error(`a desktop browser went full screen or kept awake: ${JSON.stringify(s)}`);
  } finally {
    await headed.close();
  }
});

let failed = 0;
const started = Date.now();
// The tests run side by side, as many at a time as the machine has cores to spare (each page
// plays at the game's own pace, and a starved one would miss its moments); GLACIMO_WEB_ONLY
// picks the tests whose names hold its text.
const os = await import('node:os');
const picked = tests.filter((t) => !process.env.GLACIMO_WEB_ONLY || t.name.includes(process.env.GLACIMO_WEB_ONLY));
const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
const atOnce = Math.max(1, Math.min(picked.length, Number(process.env.GLACIMO_WEB_JOBS) || cores - 1));
let next = 0;
await Promise.all(Array.from({ length: atOnce }, async () => {
  while (next < picked.length) {
    const t = picked[next++];
    const t0 = Date.now();
    try {
      await t.fn();
      console.log(`ok   ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${t.name}: ${e.message}`);
    }
  }
}));
console.log(`${picked.length - failed} of ${picked.length} browser tests passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
