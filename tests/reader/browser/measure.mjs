// How fast the review page is on large batches, in Chromium: for each size
// (1,000 and 10,000 formulas: the corpus's spoken ones, again and again),
// the time speak --html takes to write the page, the time the page takes to
// open against its floor (a page of the same data that runs and draws
// nothing), and the time the filter takes to hide the formulas judged right
// and to show them again. Each run opens the pages in fresh
// profiles; the median of the runs is reported. Nothing is asserted: this
// is a measurement, run by run.sh unless REVIEW_MEASURE=0.
//
//   node measure.mjs [RUNS]          REVIEW_MEASURE_SIZES=1000,10000,50000
//   REVIEW_MEASURE_COMPARE=MODULE node measure.mjs
//                                    the same of pages that compare the
//                                    module with MODULE (--compare), with
//                                    REVIEW_BANK a bank of both modules'
//                                    clips; both sides judged right
//
// "open" is the time from the start of navigation to the second animation
// frame after the page says it is ready: the page is on screen and answers
// clicks. "filter" is the time from the click on the filter's box to the
// second animation frame after it; "clicked" the same through the test
// driver's click, which first waits for the box to be still and hit, as an
// upper bound of what a person waits. Half the formulas are judged right
// as the page's first stores kept verdicts (by place), which the page takes
// over on opening.
import { mkdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Launch, PageUrl, pagesDir } from './browser.mjs';
import { DataElements, PageData, Speak } from './pages.mjs';

const runs = Number(process.argv[2] ?? 5);
const sizes = (process.env.REVIEW_MEASURE_SIZES ?? '1000,10000').split(',').map(Number);
const kBank = process.env.REVIEW_BANK ?? join(pagesDir, '../bank');
const kCompare = process.env.REVIEW_MEASURE_COMPARE ? ['--compare', process.env.REVIEW_MEASURE_COMPARE] : [];

// The page of `count` formulas and its floor; the time speak took.
function WritePages(count) {
  const spoken = PageData(join(pagesDir, 'corpus.html')).formulas.filter((f) => !f.error).map((f) => f.formula);
  const lines = Array.from({ length: count }, (_, i) => spoken[i % spoken.length]);
  mkdirSync(join(pagesDir, 'measure'), { recursive: true });
  const formulas = join(pagesDir, 'measure', `big-${count}.txt`);
  writeFileSync(formulas, `${lines.join('\n')}\n`);
  const page = join(pagesDir, 'measure', `big-${count}.html`);
  Speak(['--flat', 'x']);  // wine started, so that the time is speak's own
  const started = performance.now();
  Speak(['--html', page, ...kCompare, '--clips', kBank, '--file', formulas], { status: [0, 2] });
  const seconds = (performance.now() - started) / 1000;
  // The floor: the page's data in a page without the template's script
  // and styles.
  writeFileSync(join(pagesDir, 'measure', `floor-${count}.html`),
    `<!DOCTYPE html><html lang="es"><head><meta charset="utf-8"><title>floor</title></head><body>${DataElements(page)}</body></html>`);
  return { seconds, formulas: lines };
}

const Frames = () => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now()))));

async function OpenTime(browser, name) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  const page = await context.newPage();
  await page.goto(PageUrl(name));
  if (!name.includes('floor')) await page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
  const ms = await page.evaluate(Frames);
  await context.close();
  return ms;
}

// Half the formulas judged right, as a reviewer's browser keeps them: given
// in the form of the page's first stores (by place, under the file's stem),
// which a page of today takes over when it opens.
function SeedVerdicts([key, formulas]) {
  if (localStorage.getItem(key) !== null) return;
  const kept = {};
  formulas.forEach((formula, i) => {
    if (i % 2 === 0) kept[i] = { formula, verdict: 'right', comment: '' };
  });
  localStorage.setItem(key, JSON.stringify(kept));
}

// The same on a compare page, in its store: both sides of every other
// formula's text judged right.
function SeedCompareVerdicts([key, formulas]) {
  if (localStorage.getItem(key) !== null) return;
  const judged = [...new Set(formulas.filter((_, i) => i % 2 === 0))].map((text) => [text, { v: 'right', c: '' }]);
  localStorage.setItem(key, JSON.stringify({ sides: { 'estándar': judged, ampliado: judged } }));
}

async function FilterTimes(browser, name, formulas) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  if (kCompare.length > 0) {
    const key = `formula-review:compare:${PageData(join(pagesDir, name)).batch.id}`;
    await context.addInitScript(SeedCompareVerdicts, [key, formulas]);
  } else {
    await context.addInitScript(SeedVerdicts, [`formula-review:${name.replace(/^.*\//, '').replace(/\.html$/, '')}`, formulas]);
  }
  const page = await context.newPage();
  await page.goto(PageUrl(name));
  await page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
  await page.reload();  // a second opening: the verdicts are the page's own
  await page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
  const Toggle = () => page.evaluate(() => new Promise((resolve) => {
    const started = performance.now();
    document.getElementById('only-open').click();
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - started)));
  }));
  const hide = await Toggle();
  const shown = await page.evaluate(() => [...document.querySelectorAll('.formula')]
    .filter((card) => card.getClientRects().length > 0).length);
  const show = await Toggle();
  // The same as a person's click, through the browser's input (with the
  // checks of a click that the test driver makes: the box in view, hit).
  const Click = async () => {
    const started = performance.now();
    await page.click('#only-open');
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    return performance.now() - started;
  };
  const clicked = [await Click(), await Click()];
  await context.close();
  return { hide, show, shown, clicked };
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const List = (values) => values.map((t) => t.toFixed(0)).join(' ');
const Mib = (name) => (statSync(join(pagesDir, name)).size / 1048576).toFixed(1);

const browser = await Launch();
for (const count of sizes) {
  const { seconds, formulas } = WritePages(count);
  const big = `measure/big-${count}.html`;
  const floor = `measure/floor-${count}.html`;
  console.log(`speak --html: ${count} formulas written in ${seconds.toFixed(2)} s (${Mib(big)} MiB)`);
  const times = { big: [], floor: [], hide: [], show: [], clicked: [] };
  let shown = 0;
  for (let run = 0; run < runs; ++run) {
    times.big.push(await OpenTime(browser, big));
    times.floor.push(await OpenTime(browser, floor));
    const filter = await FilterTimes(browser, big, formulas);
    times.hide.push(filter.hide);
    times.show.push(filter.show);
    times.clicked.push(...filter.clicked);
    shown = filter.shown;
  }
  const open = Median(times.big);
  console.log(`  opens in ${open.toFixed(0)} ms (median of ${runs}; runs ${List(times.big)}); ` +
    `floor ${Median(times.floor).toFixed(0)} ms (${Mib(floor)} MiB), ratio ${(open / Median(times.floor)).toFixed(2)}`);
  console.log(`  filter: hides the ${count - shown} judged right in ${Median(times.hide).toFixed(0)} ms ` +
    `(runs ${List(times.hide)}), shows them again in ${Median(times.show).toFixed(0)} ms (runs ${List(times.show)}); ` +
    `clicked through the test driver ${Median(times.clicked).toFixed(0)} ms (runs ${List(times.clicked)})`);
}
await browser.close();
