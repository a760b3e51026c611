// How long the 1,000-formula page takes to open in Chromium, against the
// floor: a page of the same data island that runs and draws nothing. Each
// run opens both in fresh profiles, alternating; the median is reported.
//
//   node measure.mjs [RUNS]
//
// "open" is the time from the start of navigation to the second animation
// frame after the page's script has drawn every formula: the page is on
// screen and answers clicks.
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { Launch, PageUrl, pagesDir } from './browser.mjs';
import { bigCount } from './pages.mjs';

const runs = Number(process.argv[2] ?? 7);

async function OpenTime(browser, name) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  const page = await context.newPage();
  await page.goto(PageUrl(name));
  const ms = await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))));
  const formulas = await page.locator('.formula').count();
  await context.close();
  return { ms, formulas };
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const browser = await Launch();
const times = { big: [], floor: [] };
for (let run = 0; run < runs; ++run) {
  for (const name of ['big', 'floor']) {
    const { ms, formulas } = await OpenTime(browser, `${name}.html`);
    if (name === 'big' && formulas !== bigCount) throw new Error(`big.html shows ${formulas} formulas`);
    times[name].push(ms);
  }
}
await browser.close();

const big = Median(times.big);
const floor = Median(times.floor);
const mib = (name) => (statSync(join(pagesDir, name)).size / 1048576).toFixed(1);
console.log(`review page of ${bigCount} formulas (${mib('big.html')} MiB): opens in ${big.toFixed(0)} ms ` +
  `(median of ${runs}; runs ${times.big.map((t) => t.toFixed(0)).join(' ')})`);
console.log(`floor, the same data not drawn (${mib('floor.html')} MiB): ${floor.toFixed(0)} ms; ` +
  `ratio ${(big / floor).toFixed(2)}`);
