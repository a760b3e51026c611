// A picture of the school page for people to look at: the page as Chromium
// draws it, every formula drawn, with the second formula's fraction part lit
// as while it plays and a verdict given; all of it, or its top HEIGHT pixels.
//
//   node picture.mjs OUT.png [HEIGHT]
import { Launch, PageUrl } from './browser.mjs';

const out = process.argv[2];
const top = process.argv[3] ? Number(process.argv[3]) : Infinity;
if (!out || !(top > 0)) {
  process.stderr.write('usage: node picture.mjs OUT.png [HEIGHT]\n');
  process.exit(2);
}
const browser = await Launch();
const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
await page.goto(PageUrl('school.html'));
await page.waitForSelector('body[data-ready="true"]');
await page.evaluate(() => {
  window.reviewPage.renderAll();
  const card = document.querySelectorAll('.formula')[1];
  for (const lit of card.querySelectorAll('.drawing [data-part~="3"], .said[data-parts~="3"]')) lit.classList.add('playing');
  card.querySelector('button.wrong').setAttribute('aria-pressed', 'true');
  card.dataset.verdict = 'wrong';
});
// Formulas far below the view are laid out only when near it, at a height
// guessed until then: a view as tall as the page draws them all, and the
// page's height settles once they are.
let height = 0;
for (let tries = 0; tries < 10; ++tries) {
  const now = await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(document.documentElement.scrollHeight)))));
  if (now === height) break;
  height = now;
  await page.setViewportSize({ width: 1280, height });
}
await page.screenshot({ path: out, clip: { x: 0, y: 0, width: 1280, height: Math.min(height, top) } });
await browser.close();
console.log(`picture of the school page: ${out}`);
