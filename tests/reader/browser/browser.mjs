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

// An init script: the audio clock and the page's timers run `scale` times
// faster, so that playback is checked by its order in little time.
export function InstallFastClock(scale) {
  const time = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'currentTime');
  Object.defineProperty(BaseAudioContext.prototype, 'currentTime', {
    configurable: true,
    get() { return time.get.call(this) * scale; },
  });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    return start.call(this, when / scale, ...rest);
  };
  const timeout = window.setTimeout;
  window.setTimeout = (callback, ms = 0, ...rest) => timeout(callback, ms / scale, ...rest);
}
