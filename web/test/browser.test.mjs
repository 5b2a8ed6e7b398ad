// The web build in a real browser: Debian's chromium (software WebGL through SwiftShader) as a
// phone with a touch screen. The page's bot decides the moves (bot=touch) and this test
// performs each one as a real touch on the canvas, so it plays whatever the bot plays; it
// checks that WebGL2 started, that every stage the bot plays completes in level 1, and that no
// error reached the console, and saves screenshots along the way. Part way through the phone
// turns to landscape: the game must re-lay out and the touches still land where it aims.
//
// Every wait is on the page's state (its log and trace lines), never a fixed time: software
// WebGL runs at 5 to 10 frames per second here. The build folder is TF_WEB_BUILD (default
// build/web/web), the screenshots go to TF_WEB_SHOTS (default build/web/screenshots).
// TF_WEB_SLOWDOWN=N has chromium run the page N times slower (CPU throttling),
// TF_WEB_VIEWPORT=WxH sets the phone's portrait size in CSS pixels (default 412x732), and
// TF_WEB_SCALE=R gives the phone a device pixel ratio of R (default 2; more pixels make each
// software-rendered frame slower), to check that the test holds at a few frames per second.
import assert from "node:assert/strict";
import { accessSync, constants, mkdirSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { serve } from "../serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const buildDir = process.env.TF_WEB_BUILD || path.join(repo, "build/web/web");
const shotsDir = process.env.TF_WEB_SHOTS || path.join(repo, "build/web/screenshots");
// Upper bounds for waits that normally end far sooner; reaching one fails the test.
const kLoadTimeout = 180_000;
const kStageTimeout = 600_000;
// Touches made in portrait before the phone turns.
const kTouchesBeforeTurning = 3;
const kSlowdown = Number(process.env.TF_WEB_SLOWDOWN || "1");
const kScale = Number(process.env.TF_WEB_SCALE || "2");
// The phone's screen in CSS pixels, portrait (for example TF_WEB_VIEWPORT=390x844).
const [kViewportWidth, kViewportHeight] = (process.env.TF_WEB_VIEWPORT || "412x732")
  .split("x")
  .map(Number);

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const file = path.join(dir, name);
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  throw new Error(`${name} is not on PATH (tools/deps installs it)`);
}

// The moves the bot made that the test has not performed yet, or, once the game waits in a
// stage the bot does not play (or level 1 is over), a note that play is done.
function nextMovesOrDone(stages) {
  const h = window.toyforge;
  if (h.botMoves.length > 0) return { moves: h.botMoves.splice(0) };
  const last = h.trace.at(-1);
  if (!last) return null;
  const waiting = !["Idle", "Switch", ...stages].includes(last.state);
  if (last.level === 0 && !waiting) return null;
  // The bot reports a stage once it sees the flow leave it, a frame or so later.
  const reported = stages.every(
    (s) => !h.states.includes(s) || h.log.includes(`[info] autoplay: ${s} finished`),
  );
  return reported ? { done: true } : null;
}

test("level 1 plays by touch in headless chromium", { timeout: 30 * 60_000 }, async (t) => {
  mkdirSync(shotsDir, { recursive: true });
  const { server, url } = await serve(buildDir);
  t.after(() => server.close());
  const browser = await chromium.launch({
    executablePath: findOnPath("chromium"),
    // Software WebGL; and none of the browser's own network traffic (this machine has none).
    args: [
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
      "--no-first-run",
    ],
  });
  t.after(() => browser.close());
  const context = await browser.newContext({
    isMobile: true,
    hasTouch: true,
    viewport: { width: kViewportWidth, height: kViewportHeight },
    deviceScaleFactor: kScale,
  });
  const page = await context.newPage();
  const errors = [];
  const log = [];
  page.on("console", (m) => {
    log.push(m.text());
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("crash", () => errors.push("the page crashed"));
  const touch = await context.newCDPSession(page);
  if (kSlowdown > 1) await touch.send("Emulation.setCPUThrottlingRate", { rate: kSlowdown });

  await page.goto(`${url}?bot=touch`);
  await page.waitForFunction(
    () => window.toyforge && (window.toyforge.firstFrameMs !== null || window.toyforge.status === "failed"),
    null,
    { timeout: kLoadTimeout },
  );
  const started = await page.evaluate(() => ({
    status: window.toyforge.status,
    error: window.toyforge.error,
    webgl2: window.toyforge.webgl2,
    firstFrameMs: window.toyforge.firstFrameMs,
  }));
  assert.equal(started.status, "running", started.error || "the game did not start");
  assert.ok(started.webgl2, "the page found no WebGL2");
  assert.ok(
    log.some((line) => /Window \d+x\d+ pixels .*WebGL 2\.0/.test(line)),
    "the game's window did not report a WebGL2 context",
  );
  await page.screenshot({ path: path.join(shotsDir, "01-start.png") });

  const stages = await page.evaluate(() => window.toyforge.botStages());
  assert.ok(stages.includes("Unpack"), `the bot plays ${JSON.stringify(stages)}`);

  // Play: each of the bot's moves becomes a touch, aimed where its object is now.
  let touches = 0;
  let touching = false;  // a finger is on the screen
  let turned = false;
  const shotStages = new Set();
  for (;;) {
    const next = await page.waitForFunction(nextMovesOrDone, stages, {
      timeout: kStageTimeout,
      polling: "raf",
    });
    const { moves, done } = await next.jsonValue();
    if (done) break;
    for (const [i, m] of moves.entries()) {
      // A finger cannot hover: the bot's pointer moves count only while it is down.
      if (m.kind !== "down" && !touching) continue;
      // Of moves waiting in a row only the last counts: each touch takes the browser about a
      // frame to deliver, and replaying every step of a slide would fall behind the bot.
      if (m.kind === "move" && moves[i + 1]?.kind === "move") continue;
      let { x, y } = m;
      if (m.target) {
        // Followed only when the name is one object's: a part that came out of the frame may
        // still be falling away under the same name as the one the bot reaches for.
        const named = await page.evaluate(
          (name) => window.toyforge.objects(name).filter((o) => o.name === name),
          m.target,
        );
        if (named.length === 1 && m.targetX !== undefined) {
          x += named[0].x - m.targetX;
          y += named[0].y - m.targetY;
        }
      }
      const type = { down: "touchStart", move: "touchMove", up: "touchEnd", cancel: "touchCancel" }[m.kind];
      const points = m.kind === "up" || m.kind === "cancel" ? [] : [{ x, y, id: 0 }];
      await touch.send("Input.dispatchTouchEvent", { type, touchPoints: points });
      touching = m.kind === "down" || m.kind === "move";
      if (m.kind === "down") touches++;
    }
    if (touches === kTouchesBeforeTurning && !touching && !turned) {
      turned = true;
      await page.setViewportSize({ width: kViewportHeight, height: kViewportWidth });
      await page.waitForFunction(
        (size) => window.toyforge.log.some((l) => l.includes(`Window resized to ${size} pixels`)),
        `${Math.round(kViewportHeight * kScale)}x${Math.round(kViewportWidth * kScale)}`,
        { timeout: kStageTimeout, polling: "raf" },
      );
      await page.screenshot({ path: path.join(shotsDir, "02-landscape.png") });
    }
    const state = await page.evaluate(() => window.toyforge.trace.at(-1)?.state);
    if (state && !shotStages.has(state)) {
      shotStages.add(state);
      await page.screenshot({ path: path.join(shotsDir, `02-${state.toLowerCase()}.png`) });
    }
  }
  await page.screenshot({ path: path.join(shotsDir, "03-end.png") });

  const report = await page.evaluate(() => {
    const h = window.toyforge;
    const times = h.frameTimes.slice(-120);
    return {
      logLines: h.log,
      states: h.states,
      frameMs: times.length > 1 ? (times.at(-1) - times[0]) / (times.length - 1) : null,
      frames: h.traceCount,
      firstFrameMs: h.firstFrameMs,
    };
  });
  console.log(
    `web: first frame ${report.firstFrameMs.toFixed(0)} ms after the page started; ` +
      `${report.frames} frames, ${report.frameMs.toFixed(1)} ms each lately; ${touches} touches; ` +
      `states ${report.states.join(" > ")}`,
  );
  assert.ok(touches > 0, "the bot made no move");
  for (const stage of stages) {
    if (!report.states.includes(stage)) continue;  // level 1 does not have it
    assert.ok(
      report.logLines.includes(`[info] autoplay: ${stage} finished`),
      `the ${stage} stage did not complete`,
    );
  }
  assert.ok(report.states.includes("Unpack"), "level 1 never reached its unpacking stage");
  assert.deepEqual(errors, [], "errors reached the console");
});

test("a browser without WebGL2 gets a plain message instead of the game", async (t) => {
  const { server, url } = await serve(buildDir);
  t.after(() => server.close());
  const browser = await chromium.launch({
    executablePath: findOnPath("chromium"),
    args: ["--disable-background-networking", "--disable-component-update", "--no-first-run"],
  });
  t.after(() => browser.close());
  const page = await browser.newPage();
  // As a browser that has WebGL but not WebGL2 answers.
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.toyforge && window.toyforge.status === "failed", null, {
    timeout: kLoadTimeout,
  });
  const message = await page.textContent("#message");
  assert.match(message, /needs WebGL2/);
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game was loaded");
});
