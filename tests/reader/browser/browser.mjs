// The one way the tests and the measurement start Chromium and open a page.
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { root } from './pages.mjs';

export const pagesDir = resolve(process.env.REVIEW_PAGES ?? join(root, 'build/review-page/out'));

export function PageUrl(name) {
  return pathToFileURL(join(pagesDir, name)).href;
}

export function Launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    // As root Chromium needs --no-sandbox. The autoplay policy is left as
    // people have it: sound starts from the click on Play, as it must for
    // them.
    args: ['--no-sandbox', '--disable-gpu'],
  });
}
