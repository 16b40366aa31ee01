// Screenshots of the page at a phone's and a tablet's size, driven by touch: the title, the
// episode selection, a run of each episode, the pause, the end of a run and the shop.
//   node shots.mjs BUILD_DIR NODE_MODULES_DIR OUT_DIR [SAVES_DIR]
// SAVES_DIR: save files (the desktop's, same format) put into the page's storage first, for
// a player who has the episodes open and coins to spend.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';

const [buildDir, modulesDir, outDir, savesDir] = process.argv.slice(2);
const require = createRequire(path.resolve(modulesDir) + '/');
const { chromium } = require('playwright-core');
const kView = { w: 180, h: 320 };

const server = await serve(path.resolve(buildDir));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
fs.mkdirSync(outDir, { recursive: true });

const sizes = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};
const only = process.env.SHOTS_SIZES ? process.env.SHOTS_SIZES.split(',') : Object.keys(sizes);

async function shoot(size) {
  const context = await browser.newContext(sizes[size]);
  const page = await context.newPage();
  const screen = () => page.evaluate(() => UTF8ToString(Module._glacimo_web_screen()));
  const ready = () => page.waitForFunction(() => window.Module && Module.calledRun && Module._glacimo_web_screen);
  const skipLogo = () => page.evaluate(() => {
    for (let i = 0; i < 40 && UTF8ToString(Module._glacimo_web_screen()) !== 'menu'; ++i) Module._glacimo_web_fast_forward(30);
  });
  const tap = async (x, y, wait = 600) => {
    const r = await page.evaluate(() => { const b = Module.glacimoCanvas.getBoundingClientRect(); return { x: b.left, y: b.top, w: b.width, h: b.height }; });
    await page.touchscreen.tap(r.x + ((x + 0.5) * r.w) / kView.w, r.y + ((y + 0.5) * r.h) / kView.h);
    await page.waitForTimeout(wait);
  };
  const shot = async (name) => {
    const file = path.join(outDir, `${size}-${name}.png`);
    await page.screenshot({ path: file });
    console.log(`${file} (screen "${await screen()}")`);
  };
  const waitScreen = async (names, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    while (!names.includes(await screen())) {
      if (Date.now() > end) throw new Error(`${size}: no ${names.join('/')} screen, still "${await screen()}"`);
      await page.waitForTimeout(100);
    }
  };

  await page.goto(base);
  await ready();
  if (savesDir) {
    const files = Object.fromEntries(fs.readdirSync(savesDir).filter((f) => !f.startsWith('.'))
      .map((f) => [f, [...fs.readFileSync(path.join(savesDir, f))]]));
    await page.evaluate((files) => new Promise((resolve) => {
      for (const [name, bytes] of Object.entries(files)) Module.FS.writeFile('/saves/' + name, new Uint8Array(bytes));
      Module.FS.syncfs(false, resolve);
    }), files);
    await page.reload();
    await ready();
  }
  await skipLogo();
  await page.waitForTimeout(2500);  // the title lands
  await shot('1-title');
  // The menu's icons along the bottom after a run: settings, share, play, episodes, shop.
  const kIcons = { play: [90, 278], episodes: [120, 278], shop: [150, 278] };
  const play = async () => {
    for (const at of [kIcons.play, [70, 277]]) {
      if ((await screen()) !== 'menu') break;
      await tap(...at, 1500);
    }
    if ((await screen()) === 'controlselect') await tap(90, 292);
    await waitScreen(['level']);
  };
  await tap(90, 160, 1500);  // the title
  for (let episode = 1; episode <= 4; ++episode) {
    if (episode > 1) await tap(...kIcons.episodes, 1500);
    if (episode === 1) await shot('2-episodes');
    await tap(36 + (episode - 1) * 36, 256);
    await tap(90, 292, 1500);  // GO!
    if (await screen() !== 'level') await play();
    await page.waitForTimeout(2500);
    await shot(`3-run-episode${episode}`);
    if (episode === 1) {
      // Tipped one way and the other, the penguin runs off the ledges and falls for a score.
      for (let i = 0; i < 8; ++i) {
        await page.evaluate((gamma) => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',
          { alpha: 0, beta: 0, gamma })), i % 4 < 2 ? 35 : -35);
        await page.waitForTimeout(500);
      }
    }
    if ((await screen()) === 'level') {
      await tap(156, 24, 700);  // pause
      if (episode === 1) await shot('4-pause');
      await tap(90, 280, 1500);  // QUIT
    }
    await waitScreen(['menu', 'newtopscore'], 20);
    await page.waitForTimeout(1500);
    await shot(`5-after-episode${episode}`);
    if ((await screen()) === 'newtopscore') {
      await tap(70, 202, 1500);
      await waitScreen(['menu']);
      await shot(`5-menu-after-episode${episode}`);
    }
  }
  await tap(...kIcons.shop, 1500);
  await shot('6-shop');
  await tap(100, 150, 1000);  // an item of the shop
  await shot('7-shop-item');
  await context.close();
}

for (const size of only) await shoot(size);
await browser.close();
server.close();
