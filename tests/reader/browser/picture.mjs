// A picture of a review page for people to look at: the page as Chromium
// draws it, every formula drawn, with the second formula's fraction part lit
// as while it plays and a verdict given (on a compare page, the first
// formula that the modules read otherwise: the extended side's first part
// lit, the standard side judged wrong and the extended right);
// all of it, or its top HEIGHT pixels. PAGE is school.html unless given.
//
//   node picture.mjs OUT.png [HEIGHT [PAGE]]
import { Launch, PageUrl } from './browser.mjs';

const out = process.argv[2];
const top = process.argv[3] ? Number(process.argv[3]) : Infinity;
const name = process.argv[4] ?? 'school.html';
if (!out || !(top > 0)) {
  process.stderr.write('usage: node picture.mjs OUT.png [HEIGHT [PAGE]]\n');
  process.exit(2);
}
const browser = await Launch();
const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
await page.goto(PageUrl(name));
await page.waitForSelector('body[data-ready="true"]');
await page.evaluate(() => {
  window.reviewPage.renderAll();
  const cards = [...document.querySelectorAll('.formula')];
  const compared = cards.find((card) => card.querySelectorAll('.side[data-side]').length > 1);
  const card = compared ?? cards[1];
  const Judge = (holder, verdict) => {
    holder.querySelector(`button.${verdict}`).setAttribute('aria-pressed', 'true');
    holder.dataset.verdict = verdict;
  };
  const Light = (holder, part) => {
    const lit = [...card.querySelectorAll(`.drawing [data-part~="${part}"]`),
      ...holder.querySelectorAll(`.said[data-parts~="${part}"]`)];
    for (const element of lit) element.classList.add('playing');
  };
  if (compared) {
    const [standard, extended] = card.querySelectorAll('.side[data-side]');
    Light(extended, extended.querySelector('.said[data-parts]').dataset.parts.split(' ')[0]);
    Judge(standard, 'wrong');
    Judge(extended, 'right');
  } else {
    Light(card, 3);
    Judge(card, 'wrong');
  }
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
console.log(`picture of ${name}: ${out}`);
