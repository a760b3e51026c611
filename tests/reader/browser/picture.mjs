// A picture of the fixture page for people to look at: the whole page as
// Chromium draws it, with the second formula's fraction part lit as while
// it plays.
//
//   node picture.mjs OUT.png
import { Launch, PageUrl } from './browser.mjs';

const out = process.argv[2];
if (!out) {
  process.stderr.write('usage: node picture.mjs OUT.png\n');
  process.exit(2);
}
const browser = await Launch();
const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
await page.goto(PageUrl('school.html'));
await page.waitForSelector('body[data-ready="true"]');
await page.evaluate(() => {
  const card = document.querySelectorAll('.formula')[1];
  for (const lit of card.querySelectorAll('.drawing [data-part~="3"], tr[data-row="3"]')) lit.classList.add('playing');
  card.querySelector('button.wrong').setAttribute('aria-pressed', 'true');
  card.dataset.verdict = 'wrong';
});
// Formulas far below the view are laid out only when near it: a view as tall
// as the page draws them all.
const height = await page.evaluate(() => document.documentElement.scrollHeight);
await page.setViewportSize({ width: 1280, height });
await page.waitForFunction((h) => document.documentElement.scrollHeight === h, height);
await page.screenshot({ path: out, fullPage: true });
await browser.close();
console.log(`picture of the fixture page: ${out}`);
