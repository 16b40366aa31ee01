// The autoplayer's frame costs in headless chromium (web/bench.html), printed beside the
// desktop build's for the same runs, so the two can be set side by side.
//   node bench.mjs BUILD_WEB NODE_MODULES DESKTOP_AUTOPLAY [autoplay options...]
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { serve } from './serve.mjs';

const [buildDir, modulesDir, desktop, ...options] = process.argv.slice(2);
const args = options.length ? options : ['--episode', '1', '--runs', '3', '--seed', '11', '--upgrades', 'all'];
const require = createRequire(path.resolve(modulesDir) + '/');
const { chromium } = require('playwright-core');

const server = await serve(path.resolve(buildDir));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox'],
});
const page = await browser.newPage();
const query = new URLSearchParams();
for (let i = 0; i < args.length; ++i) {
  if (args[i].startsWith('--') && i + 1 < args.length && !args[i + 1].startsWith('--')) query.append(args[i], args[++i]);
  else query.append(args[i], '');
}
await page.goto(`http://127.0.0.1:${server.address().port}/bench.html?${query}`);
await page.waitForFunction(() => window.benchOutput !== undefined, null, { timeout: 600000 });
const web = await page.evaluate(() => [window.benchStatus, window.benchOutput]);
await browser.close();
server.close();

console.log(`--- headless chromium: autoplay ${args.join(' ')}`);
console.log(web[1]);
if (desktop) {
  console.log(`--- desktop: ${desktop} ${args.join(' ')}`);
  console.log(execFileSync(desktop, args, { encoding: 'utf8' }));
}
process.exit(web[0] === 0 ? 0 : 1);
